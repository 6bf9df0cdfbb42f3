/*
 * Builds the director's JSON from the record, its ranking and the room's pace. The boards are
 * walked first: their lines become results, and the cells of marked lines are collected in a set.
 * The grid comes second because it reads that set to tell a slip from an ordinary result. Both
 * steps take the seatings from one cache, and the pace supplies the round that decides how a cell
 * without a result is described.
 */
#include "webui/DirectorPage.h"

#include "event/EventRecord.h"
#include "event/GridMapping.h"
#include "files/tournament/TournamentState.h"
#include "present/EventTexts.h"
#include "webui/LivePage.h"
#include "webui/PageJson.h"

#include <QJsonArray>
#include <map>
#include <set>

using namespace PageJson;

namespace {

QJsonObject paceJson(const RoomPace &pace)
{
    QJsonArray tables;
    for (const TablePace &t : pace.tables) {
        QJsonArray boards;
        for (const int32_t b : t.roundBoards)
            boards.append(b);
        tables.append(QJsonObject{{QStringLiteral("name"), t.name},
                                  {QStringLiteral("section"), t.section},
                                  {QStringLiteral("table"), t.table},
                                  {QStringLiteral("round"), t.round},
                                  {QStringLiteral("boards"), boards},
                                  {QStringLiteral("cells"), QJsonArray::fromStringList(EventTexts::paceCells(t))},
                                  {QStringLiteral("behind"), t.behind}});
    }
    return QJsonObject{{QStringLiteral("summary"), EventTexts::paceSummary(pace)},
                       {QStringLiteral("round"), pace.round},
                       {QStringLiteral("tables"), tables}};
}

// The seat on declarer's left, who leads: "N" gives "E".
std::optional<Seat> leaderOf(const QString &declarer)
{
    // Anything but a single letter after trimming, an empty declarer included, gives no seat; " n
    // " still counts as N.
    const QString d = declarer.trimmed().toUpper();
    const std::optional<Seat> s = d.size() == 1 ? seatFromLetter(d.at(0)) : std::nullopt;
    return s ? std::optional<Seat>(nextSeat(*s)) : std::nullopt;
}

// Extends the line that resultLine makes for the room, so the shared keys stay the same in both.
// The keys dd, leadFrom and leadOk are absent, not null, when their value is unknown.
QJsonObject directorLine(const TravellerLine &l, const ScoredResult &s, bool isPairs)
{
    QJsonObject line = resultLine(l, s, isPairs);
    line.insert(QStringLiteral("section"), l.cell.section);
    QJsonArray slips;
    for (const SlipReason r : l.reasons)
        slips.append(EventTexts::slip(r, l));
    line.insert(QStringLiteral("slips"), slips);
    if (l.ddTricks)
        line.insert(QStringLiteral("dd"), *l.ddTricks);
    if (l.leadHolder) {
        line.insert(QStringLiteral("leadFrom"), QString(seatLetter(*l.leadHolder)));
        // With declarer N the leader is E, so a lead card held by S gives leadOk false. It is also
        // false when the declarer cannot be read, as no leader is known then.
        const std::optional<Seat> leader = leaderOf(l.declarer);
        line.insert(QStringLiteral("leadOk"), leader && *leader == *l.leadHolder);
    }
    return line;
}

// The round each table plays now, by (section, table): a table yet to start
// should be playing the room's.
std::map<std::pair<int32_t, int32_t>, int32_t> roundsNow(const RoomPace &pace)
{
    std::map<std::pair<int32_t, int32_t>, int32_t> rounds;
    for (const TablePace &t : pace.tables)
        rounds[{t.section, t.table}] = t.started ? t.round : pace.round;
    return rounds;
}

// The order of the tests matters: a shown result wins over everything, and an erased cell is
// reported as erased even when its round is long past.
QString cellState(const EventRecord &record, const EventRecord::Seating &seat, const std::set<CellId> &slips,
                  int32_t roundNow, int closedRound)
{
    if (seat.shown)
        return slips.count(seat.cell) ? QStringLiteral("slip") : QStringLiteral("in");
    if (record.erased(seat.cell))
        return QStringLiteral("erased");
    // With roundNow 3 and closedRound 2, an empty cell of round 2 is missing, one of round 3
    // playing and one of round 4 later. Were closedRound 3, the cell of round 3 would be missing
    // too, although its table is still in that round.
    if (seat.cell.round < roundNow || seat.cell.round <= closedRound)
        return QStringLiteral("missing");
    if (seat.cell.round == roundNow)
        return QStringLiteral("playing");
    return QStringLiteral("later");
}

} // namespace

QByteArray MakeDirectorDocument(const EventRecord &record, const Ranking &ranking, const RoomPace &pace,
                                const LiveOptions &options, const LiveContext &context, const QJsonObject &progress)
{
    const TournamentState &st = record.state();
    const auto rounds = roundsNow(pace);
    const auto roundOf = [&](const CellId &cell) {
        const auto r = rounds.find({cell.section, cell.table});
        // A table absent from the pace gets round 0, so its empty cells in rounds from 1 up read
        // as later unless closedRound reaches them.
        return r == rounds.end() ? 0 : r->second;
    };

    // Who plays each board where, read once for the travellers and the grid.
    std::map<int32_t, std::vector<EventRecord::Seating>> seatings;
    // Returning a reference is sound because a std::map does not move its elements when other
    // boards are added.
    const auto seatingsOf = [&](int32_t board) -> const std::vector<EventRecord::Seating> & {
        auto it = seatings.find(board);
        if (it == seatings.end())
            it = seatings.emplace(board, record.seatingsOf(board)).first;
        return it->second;
    };

    // Every board's traveller, and the tables it waits for.
    std::set<CellId> slips;
    QJsonArray boards;
    for (const ScoredBoard &b : ranking.boards) {
        QJsonArray results;
        // Lines and scores run in parallel: entry i of one belongs to entry i of the other.
        for (size_t i = 0; i < b.lines.size(); ++i) {
            results.append(directorLine(b.lines[i], b.scores[i], st.isPairs));
            if (b.lines[i].marked())
                slips.insert(b.lines[i].cell);
        }
        QJsonArray waiting;
        // Only shown is asked here, so a table whose result was erased is waited for as well.
        for (const EventRecord::Seating &seat : seatingsOf(b.board))
            if (!seat.shown)
                waiting.append(QJsonObject{{QStringLiteral("table"), record.tableName(seat.cell)},
                                           {QStringLiteral("round"), seat.cell.round}});
        QJsonObject board = boardHead(record, b.board);
        board.insert(QStringLiteral("finished"), b.finished);
        board.insert(QStringLiteral("results"), results);
        board.insert(QStringLiteral("waiting"), waiting);
        boards.append(board);
    }

    // The grid: a row a table, a cell a board in the grid's order.
    const StatusGrid &grid = record.grid();
    // Row 0 and column 0 are not data, so grid row r is kept at index r - 1. Without the max, a
    // grid of no rows would turn -1 into a huge size_t.
    std::vector<QJsonArray> cells(size_t(std::max(0, grid.rowCount() - 1)));
    QJsonArray columns;
    for (int column = 1; column < grid.columnCount(); ++column) {
        const int32_t board = record.boardAt(column);
        columns.append(board);
        // Seatings are first placed by row, because every row must then receive exactly one value
        // per column, null included. That keeps entry k of a row's cells in line with entry k of
        // the columns.
        std::map<int, QJsonValue> byRow;
        for (const EventRecord::Seating &seat : seatingsOf(board))
            byRow[PlaceOf(record, seat.cell).row] =
                QJsonObject{{QStringLiteral("s"), cellState(record, seat, slips, roundOf(seat.cell), options.closedRound)},
                            {QStringLiteral("r"), seat.cell.round}};
        for (int row = 1; row < grid.rowCount(); ++row) {
            const auto it = byRow.find(row);
            cells[size_t(row - 1)].append(it == byRow.end() ? QJsonValue(QJsonValue::Null) : it->second);
        }
    }
    QJsonArray rows;
    for (int row = 1; row < grid.rowCount(); ++row)
        rows.append(QJsonObject{{QStringLiteral("name"), grid.rowPlace(row).header.trimmed()},
                                {QStringLiteral("cells"), cells[size_t(row - 1)]}});

    QJsonArray journal;
    const QList<JournalEntry> &entries = record.journal();
    // The index is signed so that an empty journal starts at -1 and ends at once. With 45 entries
    // and a limit of 30, the loop takes 44 down to 15.
    for (qsizetype i = entries.size() - 1; i >= 0 && journal.size() < DirectorJournalLines; --i) {
        const JournalEntry &e = entries[i];
        journal.append(QJsonObject{{QStringLiteral("time"), e.time.toString(QStringLiteral("HH:mm:ss"))},
                                   {QStringLiteral("what"), e.what},
                                   {QStringLiteral("cell"), e.cell},
                                   {QStringLiteral("before"), e.before},
                                   {QStringLiteral("after"), e.after}});
    }

    return compact(QJsonObject{
        {QStringLiteral("version"), QString::fromLatin1(context.version)},
        {QStringLiteral("title"), context.title},
        {QStringLiteral("pairs"), st.isPairs},
        {QStringLiteral("scoring"), scoringName(options.scoring)},
        {QStringLiteral("progress"), progress},
        {QStringLiteral("pace"), paceJson(pace)},
        {QStringLiteral("grid"), QJsonObject{{QStringLiteral("boards"), columns}, {QStringLiteral("rows"), rows}}},
        {QStringLiteral("boards"), boards},
        {QStringLiteral("journal"), journal}});
}
