#pragma once

#include "bws/ReceivedData.h"
#include "event/GridRows.h"
#include "event/Placement.h"
#include "event/TransferPass.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class BwsDatabase;
struct TournamentState;

// The grid of tables against boards as data: row 0 and column 0 hold the
// headers; a data cell holds the round in which that table played that board
// once its result has been taken over, or nothing. The window draws it; the
// command line prints it. Plain data: what changed in it is told by the
// event's record (EventRecord::changed).
class StatusGrid
{
public:

    // Sizes the grid (totalTables + 1 rows, boardCount + 1 columns) and writes
    // the headers; every data cell is empty. Throws BrixError when the
    // tournament's numbers ask for more cells than any event can have (the
    // grid is then left as it was).
    void build(const TournamentState &state);

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    QString cell(int column, int row) const;
    // Any text in a cell: what the view draws there. A data cell written so
    // holds no round.
    void setCell(int column, int row, const QString &text);
    // The round of the result taken over into a data cell (none: empty), its
    // text the round's number.
    std::optional<int32_t> round(int column, int row) const;
    void setRound(int column, int row, std::optional<int32_t> round);
    void clearData();
    // Shows a result taken over in its cell: its round, or nothing for an
    // erased one. Placed results only.
    void showTaken(const TransferredResult &t);
    void showTaken(const Placement &p, const ReceivedRow &row);
    // Every result a pass took over, in order.
    void showPass(const PassOutcome &outcome);
    // The section and table a data row stands for (see GridRows.h); a row
    // outside the grid stands for none.
    GridRowPlace rowPlace(int row) const;

    // Plain text: one line per row, cells separated by spaces, "." for an
    // empty data cell.
    QString toText() const;

private:
    void setCellQuietly(int column, int row, const QString &text);
    void assign(int column, int row, const QString &text, std::optional<int32_t> round);

    int m_rows = 0;
    int m_columns = 0;
    std::vector<QString> m_cells;
    std::vector<std::optional<int32_t>> m_rounds; // one a cell, headers' empty
    std::vector<GridRowPlace> m_places;           // element r - 1 for row r
};

// The results already taken over (this copy's processed mark set) that have
// a place in the grid, in ID order: the last for a cell is what it shows (an
// erased one empties it).
std::vector<std::pair<Placement, ReceivedRow>> TakenResults(const TournamentState &state, BwsDatabase &db,
                                                            int32_t processedSlot, const RoundDataIndex &roundData);
// Fills the data cells from the results already taken over.
void RefreshGrid(const TournamentState &state, BwsDatabase &db, StatusGrid &grid, int32_t processedSlot);
