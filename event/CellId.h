#pragma once

#include <cstdint>

// A result's place in the event as the players and the director name it: the
// section and table where it was played, the round, and the board by its
// printed number. It is what the terminals store with every result, and what
// the session's commands and the record's readers take; only the grid's view
// speaks of columns and rows.
struct CellId
{
    int32_t section = 0;
    int32_t table = 0;
    int32_t round = 0;
    int32_t board = 0;

    auto operator<=>(const CellId &) const = default;
};
