/*
 * Keeps what is known of the open event in memory and tells changes through one signal. Two stores
 * must be read together: m_grid holds the round of each result shown, m_cells the last row placed
 * at each place. Emptying a cell removes only its round, and the m_cells entry left behind tells
 * an emptied result from one never placed. reset() sizes the grid and drops the movement, so
 * setMovement() must follow before seats or expected counts can be given. Feeders update the
 * stores before they signal, so a listener can query at once.
 */
#include "event/EventRecord.h"

#include "base/BrixError.h"
#include "event/GridRows.h"
#include "files/results/ResultFiles.h"
#include "files/tournament/TournamentState.h"

#include <algorithm>
#include <limits>

// Only a reference to the state is kept, so the state must outlive the record.
EventRecord::EventRecord(const TournamentState &state, QObject *parent) : QObject(parent), m_state(state) {}

// Feeders may call this without checking: a pass that took nothing and did not finish gives an
// empty change, and no signal goes out.
void EventRecord::tell(const EventChange &change)
{
    if (!change.empty())
        emit changed(change);
}

void EventRecord::reset(const Journal &journal)
{
    // Comes first because it can throw; the old movement, cells and journal are then still
    // untouched.
    m_grid.build(m_state);
    m_movement.reset();
    m_cells.clear();
    m_corrected.clear();
    m_deals.clear();
    m_names.clear();
    m_lastPass = QDateTime();
    m_journalPath = journal.path();
    m_journal.clear();
    try {
        m_journal = journal.entries();
    } catch (const BrixError &) {
        // A journal that cannot be read costs only the word "poprawiony" in
        // the tool tips and its lines in the dialog; writing it says what is
        // wrong.
    }
    // Corrections made in earlier runs are known only from the journal, so their row IDs are
    // collected before any row is placed.
    for (const JournalEntry &e : std::as_const(m_journal))
        if (e.what == JournalKind::Correction && e.id > 0)
            m_corrected.insert(e.id);
    EventChange change;
    change.rebuilt = true;
    change.everyCell = true;
    change.counts = true;
    change.journal = true;
    change.lastPass = true;
    tell(change);
}

// Sends no signal: front ends see the new seats when the next change makes them ask.
void EventRecord::setMovement(RoundDataIndex movement)
{
    m_movement = std::move(movement);
}

// Columns count from 1, so entry 0 of boardNumbers is never read. A column past the end of that
// list stands for the board of the same number; 0 means outside the grid.
int32_t EventRecord::boardAt(int column) const
{
    if (column < 1 || column >= m_grid.columnCount())
        return 0;
    return column < int(m_state.boardNumbers.size()) ? m_state.boardNumbers[size_t(column)] : column;
}

// Gives 0 for a board whose ordinal lies beyond the grid; callers treat anything below 1 as no
// column.
int EventRecord::columnOfBoard(int32_t board) const
{
    const int column = m_state.ordinalOf(board);
    return column < m_grid.columnCount() ? column : 0;
}

// Finds the movement row behind a cell. With 2 boards per round, column 5 lies in set (5 - 1) / 2
// + 1 = 3. A known round picks the row of that round; without one, the set alone decides. Null
// when there is no movement, or the place is no table's data cell.
const RoundDataRow *EventRecord::seatingRow(GridPlace place, std::optional<int32_t> round) const
{
    if (!m_movement || place.column < 1 || place.column >= m_grid.columnCount() || place.row < 1
        || place.row >= m_grid.rowCount() || m_state.boardsPerRound <= 0)
        return nullptr;
    const GridRowPlace rowPlace = m_grid.rowPlace(place.row);
    if (!rowPlace.table)
        return nullptr;
    const int32_t boardSet = (place.column - 1) / m_state.boardsPerRound + 1;
    if (round)
        return m_movement->findInSet(rowPlace.section, *rowPlace.table, *round, boardSet);
    return m_movement->findBySet(rowPlace.section, *rowPlace.table, boardSet);
}

const EventRecord::CellResult *EventRecord::resultAt(GridPlace place) const
{
    // The grid decides: an entry in m_cells may belong to a result since emptied and must not be
    // returned as shown.
    if (!m_grid.round(place.column, place.row))
        return nullptr;
    const auto it = m_cells.find(place);
    return it == m_cells.end() ? nullptr : &it->second;
}

const EventRecord::CellResult *EventRecord::result(const CellId &cell) const
{
    return resultAt(PlaceOf(*this, cell));
}

bool EventRecord::erased(const CellId &cell) const
{
    const GridPlace place = PlaceOf(*this, cell);
    return m_cells.count(place) > 0 && !m_grid.round(place.column, place.row);
}

std::optional<EventRecord::Seating> EventRecord::seatingAt(GridPlace place) const
{
    // For an empty cell the grid gives no round, so the one in the answer comes from the movement
    // row.
    const RoundDataRow *seat = seatingRow(place, m_grid.round(place.column, place.row));
    if (!seat)
        return std::nullopt;
    const GridRowPlace rowPlace = m_grid.rowPlace(place.row);
    return Seating{CellId{rowPlace.section, rowPlace.table.value_or(0), seat->round, boardAt(place.column)},
                   seat->nsPair, seat->ewPair, seat->south, seat->west, resultAt(place) != nullptr};
}

std::optional<EventRecord::Seating> EventRecord::seating(const CellId &cell) const
{
    return seatingAt(PlaceOf(*this, cell));
}

// The pointers lead into m_cells, which reset() and refreshed() clear, so they must not be kept
// across a change.
std::vector<const EventRecord::CellResult *> EventRecord::shownResults() const
{
    std::vector<const CellResult *> shown;
    for (const auto &[place, c] : m_cells)
        if (m_grid.round(place.column, place.row))
            shown.push_back(&c);
    return shown;
}

QString EventRecord::tableName(const CellId &cell) const
{
    const int32_t row = GridRowFor(m_state, cell.section, cell.table);
    return row >= 1 && row < m_grid.rowCount() ? m_grid.rowPlace(row).header.trimmed() : QString();
}

std::vector<EventRecord::Seating> EventRecord::seatingsOf(int32_t board) const
{
    std::vector<Seating> seats;
    const int column = columnOfBoard(board);
    if (column < 1)
        return seats;
    for (int row = 1; row < m_grid.rowCount(); ++row)
        if (std::optional<Seating> s = seatingAt({column, row}))
            seats.push_back(std::move(*s));
    return seats;
}

EventRecord::Counts EventRecord::counts() const
{
    Counts counts;
    int32_t started = 0;
    for (int r = 1; r < m_grid.rowCount(); ++r)
        for (int c = 1; c < m_grid.columnCount(); ++c)
            if (const std::optional<int32_t> round = m_grid.round(c, r)) {
                ++counts.taken;
                // The highest round in the grid counts as started for all tables: once one result
                // of round 3 is in, all of round 3 is expected and nothing of round 4.
                started = std::max(started, *round);
            }
    if (!m_movement)
        return counts;
    // A set, so that movement rows leading to the same cell count it once.
    std::set<GridPlace> expected;
    for (const RoundDataRow *r : m_movement->rows()) {
        if (r->round > started || r->table <= 0 || !r->lowBoard || !r->highBoard)
            continue;
        // The cap keeps a row with a huge board range from running on; a low board above the high
        // one adds nothing.
        for (int64_t b = *r->lowBoard; b <= *r->highBoard && b - *r->lowBoard < 1000; ++b) {
            const Placement p = PlaceResult(m_state, *m_movement, r->section, r->table, r->round, b);
            if (p.inGrid(m_state))
                expected.insert(GridPlace{p.column, p.row});
        }
    }
    counts.expected = int(expected.size());
    return counts;
}

std::vector<TravellerLine> EventRecord::traveller(int32_t board) const
{
    std::vector<TravellerLine> lines;
    const int column = columnOfBoard(board);
    if (column < 1)
        return lines;
    for (int row = 1; row < m_grid.rowCount(); ++row) {
        const CellResult *c = resultAt({column, row});
        if (!c)
            continue;
        TravellerLine l;
        l.cell = c->cell;
        l.table = m_grid.rowPlace(row).header;
        // Without a movement row the line is still listed, only without its players.
        if (const std::optional<Seating> seat = seatingAt({column, row})) {
            l.nsPair = seat->nsPair;
            l.ewPair = seat->ewPair;
            l.south = seat->south;
            l.west = seat->west;
        }
        // A split score has no contract to show; its line gets its score from the records below.
        if (!NormalisedRemarks(c->received.remarks).contains(QLatin1Char('%'))) {
            l.contract = c->received.contract.trimmed();
            l.declarer = c->received.declarer.trimmed();
            l.result = c->received.result.trimmed();
            l.lead = c->received.lead.trimmed();
        }
        l.records = c->records;
        l.wrongLines = IsWrongLines(c->received.remarks);
        l.nsScore = NsScore(c->records, l.wrongLines);
        lines.push_back(l);
    }
    // One deal serves the lines of all sections: deal() is asked without a section and gives the
    // first it finds, or nullptr.
    MarkLikelySlips(lines, deal(board));
    SortTraveller(lines);
    return lines;
}

void EventRecord::refreshed(const std::vector<std::pair<Placement, ReceivedRow>> &rows,
                            const std::vector<StoredDeal> &deals)
{
    m_cells.clear();
    for (const auto &[p, row] : rows) {
        m_grid.showTaken(p, row);
        // Rows for the same cell overwrite each other but add up in `rows`: after IDs 5 and 9 the
        // cell holds row 9 and both IDs. An erased row gets an entry too, which is what erased()
        // relies on.
        CellResult &c = m_cells[GridPlace{p.column, p.row}];
        c.cell = CellId{row.section.toInt(), row.table.toInt(), row.round.toInt(), row.board.toInt()};
        c.id = row.id;
        c.received = row.result;
        c.records = BuildRowRecords(row.result);
        c.rows.insert(row.id);
        c.corrected = m_corrected.count(row.id) > 0;
    }
    // Replaces all deals, while dealsStored() adds to them.
    m_deals.clear();
    for (const StoredDeal &d : deals)
        m_deals[{d.board, d.section}] = d.deal;
    EventChange change;
    change.everyCell = true;
    change.counts = true;
    change.deals = true; // of every board
    tell(change);
}

void EventRecord::tookPass(const PassOutcome &outcome, bool completed)
{
    EventChange change;
    std::vector<GridPlace> places; // in the order first taken over
    for (const TransferredResult &t : outcome.transferred) {
        const GridPlace place{t.column, t.row};
        m_grid.showTaken(t);
        CellResult &c = m_cells[place];
        c.cell = CellId{t.section, t.table, t.round, t.board};
        c.id = t.id;
        c.received = t.received;
        // The pass has already made the score word and contract, so they are taken over here;
        // refreshed() has to build them from the row.
        c.records = RowRecords{t.scoreWord, t.contract};
        c.rows.insert(t.id);
        c.corrected = m_corrected.count(t.id) > 0;
        // A cell entered twice in one pass is told once.
        if (std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(place);
        change.boards.insert(boardAt(t.column));
    }
    // Cells are named only after all results are placed, so each carries the round it finally
    // shows.
    for (const GridPlace place : places)
        if (const std::optional<CellId> cell = CellAt(*this, place))
            change.cells.push_back(*cell);
    change.counts = !outcome.transferred.isEmpty();
    // A pass that broke off still shows what it took, but leaves the time of the last full pass
    // alone.
    if (completed) {
        m_lastPass = QDateTime::currentDateTime();
        change.lastPass = true;
    }
    tell(change);
}

void EventRecord::emptied(const CellId &cell, std::optional<int64_t> corrected)
{
    const GridPlace place = PlaceOf(*this, cell);
    if (corrected) {
        // Remembered beyond the cell, so that the next pass marks the row as corrected when it
        // takes it over again.
        m_corrected.insert(*corrected);
        const auto it = m_cells.find(place);
        if (it != m_cells.end() && it->second.id == *corrected)
            it->second.corrected = true;
    }
    // Only the round goes; the m_cells entry stays, so erased() now answers true. The cell is
    // named after this, which gives it the movement's round.
    m_grid.setRound(place.column, place.row, std::nullopt);
    EventChange change;
    if (const std::optional<CellId> now = CellAt(*this, place))
        change.cells.push_back(*now);
    change.boards.insert(cell.board);
    change.counts = true;
    tell(change);
}

// Leaves m_cells alone, so cells that held a result now count as erased until a pass fills them
// again.
void EventRecord::allEmptied()
{
    m_grid.clearData();
    EventChange change;
    change.everyCell = true;
    change.counts = true;
    tell(change);
}

const BoardDeal *EventRecord::deal(int32_t board, int32_t section) const
{
    if (section > 0) {
        const auto it = m_deals.find({board, section});
        if (it != m_deals.end())
            return &it->second;
    }
    // Falls back to the board's lowest section: with deals for (14, 1) and (14, 2), section 3 gets
    // that of (14, 1). If board 14 has none, the search may land on board 15, hence the test of
    // the number.
    const auto it = m_deals.lower_bound({board, std::numeric_limits<int32_t>::min()});
    return it != m_deals.end() && it->first.first == board ? &it->second : nullptr;
}

std::vector<int32_t> EventRecord::dealtBoards() const
{
    std::vector<int32_t> boards;
    // The map is sorted by board before section, so comparing with the last one added is enough to
    // list each board once.
    for (const auto &[key, d] : m_deals)
        if (boards.empty() || boards.back() != key.first)
            boards.push_back(key.first);
    return boards;
}

// A deal may be loaded without a dealer, so the rotation stands in for the missing field as well
// as for a missing deal; vulnerabilityOf() does the same.
Seat EventRecord::dealerOf(int32_t board) const
{
    const BoardDeal *d = deal(board);
    return d && d->dealer ? *d->dealer : dealerOfBoard(board);
}

Vulnerability EventRecord::vulnerabilityOf(int32_t board) const
{
    const BoardDeal *d = deal(board);
    return d && d->vulnerable ? *d->vulnerable : vulnerabilityOfBoard(board);
}

void EventRecord::dealsStored(const std::vector<StoredDeal> &deals)
{
    EventChange change;
    change.deals = true;
    for (const StoredDeal &d : deals) {
        m_deals[{d.board, d.section}] = d.deal;
        change.boards.insert(d.board);
    }
    tell(change);
}

void EventRecord::namesRead(std::map<int32_t, QString> names)
{
    // Reading the same names again must not make front ends repaint.
    if (names == m_names)
        return;
    m_names = std::move(names);
    EventChange change;
    change.names = true;
    tell(change);
}

void EventRecord::journalRead(const QList<JournalEntry> &entries)
{
    m_journal = entries;
    // IDs are only added: a correction made in this run stays known even if the lines read do not
    // name it.
    for (const JournalEntry &e : entries)
        if (e.what == JournalKind::Correction && e.id > 0)
            m_corrected.insert(e.id);
    EventChange change;
    change.journal = true;
    tell(change);
}

// Adds the line alone; a corrected row becomes known as such through emptied().
void EventRecord::journaled(const JournalEntry &entry)
{
    m_journal.append(entry);
    EventChange change;
    change.journal = true;
    tell(change);
}
