#pragma once

#include "files/tournament/TournamentPrompts.h"
#include "files/tournament/TournamentState.h"

#include <array>
#include <bitset>
#include <cstdint>

// The rounds (0..255) in which the N-S and E-W partnerships of every table of
// an individual tournament exchange directions.
using SwitchRounds = std::bitset<256>;

// The options of the chooser that a pairs tournament offers: enabled[k] is
// option 501 + k.
std::array<bool, 4> SectorKindsOffered(const TournamentState &state, int32_t roundOffset);

// Turns the raw extra block of a pairs tournament (movement positions of the
// extra pairs in the slots after the regular sections) into complete slots,
// asking the director which kind of sector it is and, where needed, for the
// tables and rounds in the sector check grid. roundOffset is the seventh
// number of the .INF header. Returns false when the director abandoned the
// opening. Throws BrixError naming the tournament file when a position lies
// outside the pair list or the data do not have the structure the derivation
// needs.
bool ResolveNonTypicalPairs(TournamentState &state, int32_t roundOffset, TournamentPrompts &prompts);

// The same for an individual tournament, whose extra slots already hold
// player numbers: sub-sectors played like regular sections when
// extraSectors > 0, otherwise the barometer question and the check grid.
bool ResolveNonTypicalIndividual(TournamentState &state, int32_t roundOffset, int32_t stepN,
                                 const SwitchRounds &switchRounds, TournamentPrompts &prompts);
