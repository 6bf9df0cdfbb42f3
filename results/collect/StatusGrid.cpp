#include "StatusGrid.h"

#include "BrixError.h"
#include "BwsDatabase.h"
#include "Placement.h"
#include "TournamentState.h"
#include "YesNo.h"

#include <algorithm>

StatusGrid::~StatusGrid()
{
    const std::vector<StatusGridListener *> listeners = m_listeners;
    m_listeners.clear();
    for (StatusGridListener *l : listeners)
        l->gridDestroyed();
}

void StatusGrid::addListener(StatusGridListener *listener)
{
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void StatusGrid::removeListener(StatusGridListener *listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

template <typename Call>
void StatusGrid::tell(Call call)
{
    // A listener may remove itself while it is told.
    const std::vector<StatusGridListener *> listeners = m_listeners;
    for (StatusGridListener *l : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end())
            call(l);
}

StatusGrid::Batch::Batch(StatusGrid &grid) : m_grid(grid)
{
    ++m_grid.m_batches;
}

StatusGrid::Batch::~Batch()
{
    if (--m_grid.m_batches > 0 || !m_grid.m_changedInBatch)
        return;
    m_grid.m_changedInBatch = false;
    m_grid.tell([](StatusGridListener *l) { l->dataChanged(); });
}

void StatusGrid::build(const TournamentState &state)
{
    // The sizes come from the tournament file: a damaged header must give an
    // error, not an attempt to hold billions of cells.
    constexpr int64_t MaxCells = 4'000'000;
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
    m_cells.assign(size_t(m_rows) * size_t(m_columns), QString());
    for (int c = 1; c < m_columns; ++c)
        setCellQuietly(c, 0, headerTexts[size_t(c - 1)]);
    const QStringList headers = RowHeaders(state);
    for (int r = 1; r < m_rows && r - 1 < headers.size(); ++r)
        setCellQuietly(0, r, headers.at(r - 1));
    m_changedInBatch = false;
    tell([](StatusGridListener *l) { l->gridReset(); });
}

QString StatusGrid::cell(int column, int row) const
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return QString();
    return m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
}

void StatusGrid::setCellQuietly(int column, int row, const QString &text)
{
    m_cells[size_t(row) * size_t(m_columns) + size_t(column)] = text;
}

void StatusGrid::setCell(int column, int row, const QString &text)
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return;
    QString &current = m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
    if (current == text)
        return;
    current = text;
    if (m_batches > 0)
        m_changedInBatch = true;
    else
        tell([column, row](StatusGridListener *l) { l->cellChanged(column, row); });
}

void StatusGrid::clearData()
{
    Batch batch(*this);
    for (int r = 1; r < m_rows; ++r)
        for (int c = 1; c < m_columns; ++c)
            setCell(c, r, QString());
}

QString StatusGrid::toText() const
{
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
            line << (c == 0 ? text.leftJustified(width[0]) : text.rightJustified(width[size_t(c)]));
        }
        out += line.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return out;
}

QStringList RowHeaders(const TournamentState &state)
{
    QStringList headers;
    QChar ch = (state.sectionCount > 1 || state.extraSectors > 0) ? QLatin1Char('A') : QLatin1Char(' ');
    for (int s = 1; s <= state.sectionCount; ++s) {
        for (int t = 1; t <= state.tableCount; ++t)
            headers << ch + QString::number(t);
        ch = QChar(ch.unicode() + 1);
    }
    if (state.isPairs || state.extraSectors == 0) {
        if (state.sectionCount == 0)
            ch = QLatin1Char(' ');
        else if (state.sectionCount == 1)
            ch = QLatin1Char('H');
        for (int t = 1; t <= state.extraTables; ++t)
            headers << ch + QString::number(t);
    } else {
        const int perSector = state.extraSectors > 0 ? state.extraTables / state.extraSectors : 0;
        for (int f = 1; f <= state.extraSectors; ++f) {
            for (int t = 1; t <= perSector; ++t)
                headers << ch + QString::number(t);
            ch = QChar(ch.unicode() + 1);
        }
    }
    return headers;
}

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

void RefreshGrid(const TournamentState &state, BwsDatabase &db, StatusGrid &grid)
{
    const RoundDataIndex roundData = RoundDataIndex::load(db);
    const QString mark = bq(ProcessedColumn(state.processedSlot));
    QSqlQuery q = db.exec(QStringLiteral("SELECT [Section],[Table],[Round],[Board],[Erased] FROM [ReceivedData] WHERE ")
                          + mark + QStringLiteral("<>0 ORDER BY [ID]"));
    StatusGrid::Batch batch(grid);
    while (q.next()) {
        const Placement p = PlaceReceived(state, roundData, q.value(0), q.value(1), q.value(2), q.value(3));
        if (!p.inGrid(state))
            continue;
        const bool erased = ReadYesNo(q.value(4));
        grid.setCell(p.column, p.row, erased ? QString() : QString::number(q.value(2).toLongLong()));
    }
}

CellColour CellColourOf(const StatusGrid &grid, int column, int row)
{
    if (column == 0 || row == 0)
        return CellColour::Header;
    return grid.cell(column, row).trimmed().isEmpty() ? CellColour::Empty : CellColour::Filled;
}

GridCell RightClickOnGrid(const StatusGrid &grid, GridCell current, int column, int row, bool &cellClickValid)
{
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
