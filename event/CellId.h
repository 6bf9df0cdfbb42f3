#pragma once

#include <cstdint>
#include <tuple>

// A result's place in the event as the players and the director name it: the
// section and table where it was played, the round, and the board by its
// printed number. It is what the terminals store with every result, and what
// the session's commands and the record's readers take; only the grid's view
// speaks of columns and rows.
struct CellId
{
    int32_t section = 0, table = 0, round = 0, board = 0;
    bool operator==(const CellId &) const = default;
    bool operator<(const CellId &o) const
    {
        return std::tie(section, table, round, board) < std::tie(o.section, o.table, o.round, o.board);
    }
};
