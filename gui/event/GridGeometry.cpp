/*
 * Sizes the status grid and its window, classes cells by colour and resolves right clicks, in free
 * functions that keep no state: the caller passes in the current cell and the click flag.
 */
#include "gui/event/GridGeometry.h"

#include "event/StatusGrid.h"

#include <algorithm>

GridLayout LayoutGrid(int rows, int columns)
{
    constexpr int w = 18 + 1; // default column width + grid line
    constexpr int h = 18 + 1; // default row height + grid line
    GridLayout g;
    int r = std::min(rows, 33);
    g.windowHeight = r * h + 169;
    int c = std::min(columns, 50);
    g.windowWidth = std::max(c * w + 113, 460);
    int verticalReserve = 0;
    if (rows > r) {
        verticalReserve = 16;
        g.verticalScroll = true;
        // The bar takes one column's room: 40 rows by 50 columns leaves c at 49, so the columns
        // test below then adds the horizontal bar too.
        if (c == 50)
            c = 49;
    }
    g.gridWidth = c * w + verticalReserve + 14;
    int horizontalReserve = 0;
    if (columns > c) {
        horizontalReserve = 16;
        g.horizontalScroll = true;
        if (r == 33)
            r = 32;
    }
    g.gridHeight = r * h + horizontalReserve + 4;
    return g;
}

CellColour CellColourOf(const StatusGrid &grid, int column, int row)
{
    if (column == 0 || row == 0)
        return CellColour::Header;
    // Text of spaces alone counts as empty.
    return grid.cell(column, row).trimmed().isEmpty() ? CellColour::Empty : CellColour::Filled;
}

GridCell RightClickOnGrid(const StatusGrid &grid, GridCell current, int column, int row, bool &cellClickValid)
{
    // Catches -1 as well as header 0; the flag is only ever cleared here, so an earlier clear
    // stays.
    if (column < 1 || column >= grid.columnCount())
        cellClickValid = false;
    else
        current.column = column;
    if (row < 1 || row >= grid.rowCount())
        cellClickValid = false;
    else
        current.row = row;
    return current;
}
