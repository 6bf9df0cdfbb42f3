#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class BwsDatabase;
struct TournamentState;

// The grid of tables against boards as data: row 0 and column 0 hold the
// headers; a data cell holds the round in which that table played that board
// once its result has been taken over, or nothing. The window draws it; the
// command line prints it.
class StatusGrid
{
public:
    // Sizes the grid (totalTables + 1 rows, boardCount + 1 columns) and writes
    // the headers; every data cell is empty. Throws BrixError when the
    // tournament's numbers ask for more cells than any event can have.
    void build(const TournamentState &state);

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    void clearData();

    // Plain text: one line per row, cells separated by spaces, "." for an
    // empty data cell.
    QString toText() const;

private:
    int m_rows = 0;
    int m_columns = 0;
    std::vector<QString> m_cells;
};

// The row headers: a section character and the table number within the
// section (" 1".." 8" then "H1".. for one section with extra tables, "A1"..
// for several sections, sub-sectors of an individual tournament lettered on).
QStringList RowHeaders(const TournamentState &state);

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

// Fills the data cells from the results already taken over (this copy's
// processed mark set); an erased result shows as an empty cell, and a later
// row for the same cell overwrites an earlier one.
void RefreshGrid(const TournamentState &state, BwsDatabase &db, StatusGrid &grid);

// Data cells are light green when they hold text, yellow when empty.
enum class CellColour { Header, Filled, Empty };
CellColour CellColourOf(const StatusGrid &grid, int column, int row);
