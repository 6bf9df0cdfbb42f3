#pragma once

class StatusGrid;

// The status grid in pixels: how the window and the grid are sized for an
// event, what colour a cell has, and which cell a right click chooses. The
// grid's data (event/StatusGrid.h) knows none of it.

// Sizes of the main window and the grid for a grid of `rows` x `columns`
// cells, headers included (pixels).
struct GridLayout
{
    int windowLeft = 1;
    int windowTop = 1;
    int windowWidth = 0;
    int windowHeight = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    bool verticalScroll = false;
    bool horizontalScroll = false;
};
GridLayout LayoutGrid(int rows, int columns);

// Data cells are light green when they hold text, yellow when empty.
enum class CellColour { Header, Filled, Empty };
CellColour CellColourOf(const StatusGrid &grid, int column, int row);

// A cell of the grid: column and row, headers included.
struct GridCell
{
    int column = 1;
    int row = 1;
    bool operator==(const GridCell &) const = default;
};

// A right click on the grid, before its menu opens. `column` and `row` are
// the cell under the mouse, -1 where the mouse is beyond the last column or
// row. The column of a data cell becomes the current column, the row of a
// data cell the current row, each on its own (a click on a row header still
// moves the current row). A header or beyond on either axis clears
// cellClickValid: the menu's next command then only sets it again, so that
// a menu opened from a header acts on nothing. Returns the new current cell.
GridCell RightClickOnGrid(const StatusGrid &grid, GridCell current, int column, int row, bool &cellClickValid);
