/*
 * Translates between a place in the grid and the CellId of a result, both ways. The grid gives
 * section, table and shown round, and the record gives the board of a column. PlaceOf asks the
 * movement's placement first and falls back on the plain row and column.
 */
#include "event/GridMapping.h"

#include "event/EventRecord.h"
#include "event/GridRows.h"
#include "event/Placement.h"
#include "files/tournament/TournamentState.h"

std::optional<CellId> CellAt(const EventRecord &record, GridPlace place)
{
    const StatusGrid &grid = record.grid();
    // Data cells start at column 1 and row 1: with a columnCount of 25, columns 1 to 24 pass.
    if (place.column < 1 || place.column >= grid.columnCount() || place.row < 1 || place.row >= grid.rowCount())
        return std::nullopt;
    const GridRowPlace rowPlace = grid.rowPlace(place.row);
    const int32_t board = record.boardAt(place.column);
    if (!rowPlace.table || *rowPlace.table <= 0 || rowPlace.section <= 0 || board <= 0)
        return std::nullopt;
    CellId id{rowPlace.section, *rowPlace.table, 0, board};
    // The round stays 0 when neither the grid nor the seating gives one.
    if (const std::optional<int32_t> round = grid.round(place.column, place.row))
        id.round = *round;
    else if (const RoundDataRow *seat = record.seatingRow(place, std::nullopt))
        id.round = seat->round;
    return id;
}

GridPlace PlaceOf(const EventRecord &record, const CellId &cell)
{
    const TournamentState &state = record.state();
    if (record.hasMovement()) {
        const Placement p = PlaceResult(state, record.movement(), cell.section, cell.table, cell.round, cell.board);
        if (p.inGrid(state))
            return {p.column, p.row};
    }
    // Before the movement is read: the board by its printed number.
    const int32_t row = GridRowFor(state, cell.section, cell.table);
    const int column = record.columnOfBoard(cell.board);
    // The default GridPlace is 0, 0, which valid() refuses.
    if (row < 1 || row >= record.grid().rowCount() || column < 1)
        return {};
    return {column, int(row)};
}
