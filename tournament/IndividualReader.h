#pragma once

#include "TournamentState.h"

class Prompts;

// Reads the body of an individual tournament (.IND) and builds its movement:
// for every board set and every round of every regular section the table and
// the four players; an extra block (non-typical part) is resolved with the
// director's help. state.tournamentBase holds the chosen file name, still
// with its extension. Returns true when a database may be built, false when
// the director abandoned the opening. Throws BrixError naming the file on
// input it cannot use.
bool ReadIndividualTournament(TournamentState &state, Prompts &prompts);
