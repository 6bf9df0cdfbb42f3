#pragma once

#include "files/tournament/TournamentState.h"

#include <QString>
#include <cstdint>

// Checked access to the lists of the tournament being read. Every index and
// size here comes from one of Tarn's files, so a failure is an error of that
// file: the text names it (the director opens that file to see what is wrong).
namespace tournamentdata {

// Caps on what we allocate for numbers read from a file: far above any real
// event, far below a mistake that would take all memory.
constexpr int64_t MaxMovementSlots = 2'000'000; // over all board sets
constexpr int32_t MaxListLength = 100'000;      // pair/player list, boards
constexpr int64_t MaxGridCells = 2'000'000;     // tables x boards of the status grid
constexpr int64_t MaxResultRecords = 4'000'000; // result places of all boards

// The tournament file of the state: tournamentBase + ".inf" or ".ind",
// whatever the case of the existing file's name.
QString tournamentFile(const TournamentState &state);

// A count read from `file` that must lie in 0..max.
int32_t count(int32_t value, int32_t max, const QString &what, const QString &file);

// The header counts every reader allocates from (tables, rounds, sections,
// boards, the pair or player list), each within its cap.
void checkHeaderCounts(const TournamentState &state, const QString &file);

// Sizes `movement` to boardSets + 1 lists of slotCount + 1 zeroed slots each.
void sizeMovement(TournamentState &state, int32_t boardSets, int32_t slotCount, const QString &file);
// Sizes `pairNumbers` to length + 1 zeros.
void sizePairList(TournamentState &state, int32_t length, const QString &file);

MovementSlot &slot(TournamentState &state, int64_t boardSet, int64_t p, const QString &file);
const MovementSlot &slot(const TournamentState &state, int64_t boardSet, int64_t p, const QString &file);
int32_t pair(const TournamentState &state, int64_t index, const QString &file);

// Brings a position into 1..n by adding or subtracting n once, as Tarn's
// movements do; a position still outside is an error of the file (a round
// offset or step too large for the section).
int32_t wrapOnce(int64_t position, int32_t n, const QString &what, const QString &file);

} // namespace tournamentdata
