#pragma once

#include "TournamentState.h"

#include <array>
#include <bitset>
#include <cstdint>

class Prompts;

// The rounds (0..255) in which the N-S and E-W partnerships of every table of
// an individual tournament exchange directions.
using SwitchRounds = std::bitset<256>;

// The kinds of non-typical sector the director can choose from (the modal
// results of the chooser).
enum SectorKind : int {
    KindReservoirHowell = 501, // one reservoir Howell sector, no couplings
    KindBigHowell = 502,       // one big Howell, scored by table number
    KindBarometer = 503,       // a barometer, scored by table number
    KindOther = 504,           // something else: the director fills the grid
};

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
bool ResolveNonTypicalPairs(TournamentState &state, int32_t roundOffset, Prompts &prompts);

// The same for an individual tournament, whose extra slots already hold
// player numbers: sub-sectors played like regular sections when
// extraSectors > 0, otherwise the barometer question and the check grid.
bool ResolveNonTypicalIndividual(TournamentState &state, int32_t roundOffset, int32_t stepN,
                                 const SwitchRounds &switchRounds, Prompts &prompts);
