#pragma once

#include "base/TournamentFiles.h"

#include <QString>
#include <cstdint>
#include <vector>

// Where and against whom one board set is played in one slot. Pair and
// player numbers are Tarn's; 0 means nobody.
struct MovementSlot
{
    int32_t nsPair = 0;  // pairs: North-South pair; individual: player North
    int32_t ewPair = 0;  // pairs: East-West pair; individual: player East
    int32_t sPlayer = 0; // individual: player South; 0 for pairs
    int32_t wPlayer = 0; // individual: player West; 0 for pairs
    int32_t round = 0;
    int32_t table = 0;

    bool operator==(const MovementSlot &) const = default;
};

// Everything that belongs to the open tournament and the open .bws. The main
// window owns one; the logic gets it by reference. The three lists are
// indexed from 1: index 0 is present and not used.
struct TournamentState
{
    QString tournamentBase; // path without extension

    int32_t tableCount = 0;     // tables of each regular section = board sets
    int32_t roundCount = 0;
    int32_t boardsPerRound = 0;
    int32_t totalTables = 0;    // sectionCount * tableCount + extraTables
    int32_t boardCount = 0;
    int32_t pairListLength = 0;
    int32_t resultsPerBoard = 0;
    int32_t sectionCount = 0;
    int32_t extraTables = 0;
    int32_t extraSectors = 0;
    int32_t percentDefault = 2;

    bool isPairs = true;
    bool playerIdsOn = false;

    std::vector<int32_t> boardNumbers;            // 0..boardCount
    std::vector<int32_t> pairNumbers;             // 0..pairListLength
    std::vector<std::vector<MovementSlot>> movement; // [0..tableCount][0..S*R+E]

    // The tournament's files: tournamentBase and isPairs as one value.
    TournamentFiles files() const { return {tournamentBase, isPairs}; }

    // Checked access for code that works with numbers read from files.
    MovementSlot &slot(int64_t boardSet, int64_t p);
    const MovementSlot &slot(int64_t boardSet, int64_t p) const;
    int32_t pairNumber(int64_t index) const;
    int32_t boardNumber(int64_t ordinal) const;
    // A board's ordinal (1..boardCount: its column of the grid and of the
    // result files) by its printed number; 0 when the event has no such
    // board. Ordinals the numbers list leaves out are printed as themselves.
    int ordinalOf(int32_t board) const;
};

