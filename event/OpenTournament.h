#pragma once

#include <QString>

class TournamentPrompts;
struct TournamentState;

// Opening a Tarn tournament for an event, after the director chose
// `chosenFile` (a file whose extension is ".IND" in any case is an individual
// tournament): reads it (TournamentReading), and makes Tarn's contract file
// tournamentBase + ".KNT" when it is missing, once the header is read and
// checked and before anything else is read or asked. On success the
// tournament's part of `state` is the tournament read (tournamentBase without
// extension, isPairs, percentDefault, the header's counts, board numbers, pair
// list, movement) and true is returned: a database may be built. False when
// the director abandoned the opening (non-typical sector); BrixError naming
// the file on input that cannot be used. Either way `state` is then as it was.
bool OpenTournament(TournamentState &state, const QString &chosenFile, TournamentPrompts &prompts);
