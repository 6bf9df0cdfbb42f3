#pragma once

#include "event/CellId.h"

#include <optional>
#include <tuple>

class EventRecord;

// A place in the grid of tables against boards: its column (the board's
// ordinal) and its row (the table's). The grid's views map a result to its
// place and back here, as a table model's index() does; everything else
// names a result by its CellId.
struct GridPlace
{
    int column = 0;
    int row = 0;

    bool valid() const { return column > 0 && row > 0; }
    bool operator==(const GridPlace &) const = default;
    bool operator<(const GridPlace &o) const { return std::tie(column, row) < std::tie(o.column, o.row); }
};

// The result a data cell stands for: its table and board, and the round of
// the result it shows or, while it is empty, the round the movement plays it
// in. Nothing outside the movement and the grid's data cells.
std::optional<CellId> CellAt(const EventRecord &record, GridPlace place);
// Where a result stands in the grid; an invalid place for none.
GridPlace PlaceOf(const EventRecord &record, const CellId &cell);
