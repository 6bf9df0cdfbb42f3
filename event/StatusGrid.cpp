/*
 * Keeps the grid as two parallel arrays, cell texts and rounds, both stored row by row and
 * addressed by the same index. build sizes them and must run before anything can be shown, as
 * writes outside the current size are ignored. Results reach the cells through showTaken, either
 * one by one from a pass or from the marked rows of the database, and end in assign, which sets
 * text and round together so that they cannot disagree.
 */
#include "event/StatusGrid.h"

#include "base/BrixError.h"
#include "bws/BwsDatabase.h"
#include "bws/ReceivedData.h"
#include "event/Placement.h"
#include "files/tournament/TournamentState.h"

#include <algorithm>

void StatusGrid::build(const TournamentState &state)
{
    // The sizes come from the tournament file: a damaged header must give an
    // error, not an attempt to hold billions of cells.
    constexpr int64_t MaxCells = 4'000'000;
    // Negative counts are taken as 0, leaving just the headers. The product is formed in 64 bits,
    // where two 32-bit counts cannot overflow it: 100 tables and 30 boards give 101 x 31 = 3131
    // cells.
    const int64_t rows = int64_t(std::max(0, state.totalTables)) + 1;
    const int64_t columns = int64_t(std::max(0, state.boardCount)) + 1;
    if (rows * columns > MaxCells)
        throw BrixError(QStringLiteral("%1: %2 stołów i %3 rozdań to za dużo na tabelę wyników (najwyżej %4 pól)")
                            .arg(state.tournamentBase)
                            .arg(state.totalTables)
                            .arg(state.boardCount)
                            .arg(MaxCells));
    std::vector<QString> headerTexts;
    headerTexts.reserve(size_t(columns));
    for (int c = 1; c < int(columns); ++c)
        headerTexts.push_back(QString::number(state.boardNumber(c))); // may throw: nothing changed yet
    m_rows = int(rows);
    m_columns = int(columns);
    // Replaces all the old contents, so results shown before a rebuild have to be filled in again.
    m_cells.assign(size_t(m_rows) * size_t(m_columns), QString());
    m_rounds.assign(m_cells.size(), std::nullopt);
    for (int c = 1; c < m_columns; ++c)
        setCellQuietly(c, 0, headerTexts[size_t(c - 1)]);
    m_places = GridRowPlaces(state);
    // Bounded by both sizes: a row without a place keeps an empty header, and places beyond the
    // last row are not shown.
    for (int r = 1; r < m_rows && r - 1 < int(m_places.size()); ++r)
        setCellQuietly(0, r, m_places[size_t(r - 1)].header);
}

QString StatusGrid::cell(int column, int row) const
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return QString();
    // Row by row: with 31 columns, column 3 of row 2 is element 2 x 31 + 3 = 65.
    return m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
}

// Neither checks the range nor touches the round, so callers must pass a cell inside the grid;
// build uses it for headers only.
void StatusGrid::setCellQuietly(int column, int row, const QString &text)
{
    m_cells[size_t(row) * size_t(m_columns) + size_t(column)] = text;
}

std::optional<int32_t> StatusGrid::round(int column, int row) const
{
    // Starts at 1 where cell starts at 0, because header cells carry no round.
    if (column < 1 || column >= m_columns || row < 1 || row >= m_rows)
        return std::nullopt;
    return m_rounds[size_t(row) * size_t(m_columns) + size_t(column)];
}

void StatusGrid::setRound(int column, int row, std::optional<int32_t> round)
{
    if (column < 1 || column >= m_columns || row < 1 || row >= m_rows)
        return;
    assign(column, row, round ? QString::number(*round) : QString(), round);
}

GridRowPlace StatusGrid::rowPlace(int row) const
{
    if (row < 1 || row >= m_rows || row > int(m_places.size()))
        return {};
    return m_places[size_t(row - 1)];
}

void StatusGrid::setCell(int column, int row, const QString &text)
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return;
    // Headers may be written too. Passing no round drops the one the cell held, so round() no
    // longer reports a result there.
    assign(column, row, text, std::nullopt);
}

void StatusGrid::assign(int column, int row, const QString &text, std::optional<int32_t> round)
{
    const size_t at = size_t(row) * size_t(m_columns) + size_t(column);
    m_rounds[at] = round;
    m_cells[at] = text;
}

void StatusGrid::clearData()
{
    // Goes through setRound to empty text and round together; headers and row places stay.
    for (int r = 1; r < m_rows; ++r)
        for (int c = 1; c < m_columns; ++c)
            setRound(c, r, std::nullopt);
}

QString StatusGrid::toText() const
{
    // At least 1 wide, to leave room for the dot of an empty cell.
    std::vector<int> width(size_t(m_columns), 1);
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r)
            width[size_t(c)] = std::max<int>(width[size_t(c)], int(cell(c, r).size()));
    QString out;
    for (int r = 0; r < m_rows; ++r) {
        QStringList line;
        for (int c = 0; c < m_columns; ++c) {
            QString text = cell(c, r);
            if (r > 0 && c > 0 && text.trimmed().isEmpty())
                text = QStringLiteral(".");
            // Row headers line up on the left, the rest on the right: under board 12, round 3
            // prints as a space and 3.
            line << (c == 0 ? text.leftJustified(width[0]) : text.rightJustified(width[size_t(c)]));
        }
        out += line.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return out;
}

void StatusGrid::showTaken(const TransferredResult &t)
{
    // An erased result clears the cell even if an earlier one had put a round there.
    setRound(t.column, t.row, t.erased ? std::nullopt : std::optional<int32_t>(t.round));
}

void StatusGrid::showTaken(const Placement &p, const ReceivedRow &row)
{
    // Placed, so the round is a 32-bit whole number.
    setRound(p.column, p.row, row.result.erased ? std::nullopt : std::optional<int32_t>(row.round.toInt()));
}

void StatusGrid::showPass(const PassOutcome &outcome)
{
    // Order matters when a pass took over two results for one cell: the later one stays.
    for (const TransferredResult &t : outcome.transferred)
        showTaken(t);
}

std::vector<std::pair<Placement, ReceivedRow>> TakenResults(const TournamentState &state, BwsDatabase &db,
                                                            int32_t processedSlot, const RoundDataIndex &roundData)
{
    std::vector<std::pair<Placement, ReceivedRow>> taken;
    for (ReceivedRow &row : ReceivedData::marked(db, processedSlot)) {
        const Placement p = PlaceReceived(state, roundData, row.section, row.table, row.round, row.board);
        // The placement is worked out before the row is moved into the list; after the move the
        // row must not be read.
        if (p.inGrid(state))
            taken.emplace_back(p, std::move(row));
    }
    return taken;
}

void RefreshGrid(const TournamentState &state, BwsDatabase &db, StatusGrid &grid, int32_t processedSlot)
{
    // Does not clear first: a cell with no marked result keeps what it showed, so a full refresh
    // needs build or clearData before it.
    for (const auto &[p, row] : TakenResults(state, db, processedSlot, RoundDataIndex::load(db)))
        grid.showTaken(p, row);
}
