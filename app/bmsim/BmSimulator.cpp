/*
 * Plans a whole event as rows in memory and then writes them to the database as received results.
 * run() reads RoundData into places grouped by round, planRound() turns each chosen round into
 * rows in the order of entry, and timeRows() stamps and sorts them again when a clock is given.
 * Only then does writing begin: identifiers first, then the results in batches, with an optional
 * exclusive lock half-way. Since the plan is complete before the first result is stored, waiting
 * for a busy database cannot change which rows come out.
 */
#include "app/bmsim/BmSimulator.h"

#include "app/bmsim/PlayerRoster.h"
#include "app/bmsim/SimRandom.h"
#include "base/BrixError.h"
#include "bws/BwsDatabase.h"
#include "bws/ReceivedData.h"
#include "bws/RoundData.h"
#include "bws/Tables.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QSqlRecord>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <map>

namespace {

// A board set played at one table has a handful of boards; a longer span is
// a RoundData row no tournament makes.
constexpr int MaxBoardsPerRow = 1000;
// Checked in run() before a round is planned, so an oversized movement fails before its rows take
// up memory. The check counts the round's first entries; its corrections come on top.
constexpr int64_t MaxPlannedRows = 1'000'000;
// The server waits for brix as long as it must; this is for a database that
// never comes free again.
constexpr int BusyGiveUpMs = 120'000;

int intOf(const std::optional<int32_t> &v) { return v.value_or(0); }

// A later row for a place already entered, waiting for its turn.
struct Later
{
    // Measured in rows of the plan, not in time: the entry may go out once that many rows stand
    // before it.
    int64_t due;
    // Counts up with every scheduled row, so entries with the same `due` go out in the order they
    // were scheduled.
    int64_t order;
    BmSimulator::Row row;
};

// Reads and writes the way the server does, retrying while another program
// holds the database: a busy database is never a reason to lose a row.
class Writer
{
public:
    explicit Writer(BwsDatabase &db) : m_db(db) {}

    // Runs `statements` in one transaction and starts over when the database is busy at any point,
    // the commit included. `statements` can therefore run several times and must set its outputs
    // afresh instead of adding to them; counting belongs after the call. Other errors pass
    // straight through.
    template <typename Statements>
    void transaction(Statements statements)
    {
        QDeadlineTimer deadline(BusyGiveUpMs);
        for (;;) {
            try {
                BwsDatabase::Transaction transaction(m_db);
                statements();
                transaction.commit();
                return;
            } catch (const BrixBusyError &e) {
                if (deadline.hasExpired())
                    throw BrixError(e.text() + QStringLiteral(" (still locked after %1 s)").arg(BusyGiveUpMs / 1000));
                QThread::msleep(100);
            }
        }
    }

private:
    BwsDatabase &m_db;
};

} // namespace

// Adds one row per step: a correction that has come due goes first, otherwise a randomly drawn
// table enters its next board. The length of `out` is the clock for corrections. The random stream
// is tied to the seed and the round, so a round comes out the same whichever other rounds are
// planned.
std::vector<BmSimulator::Row> BmSimulator::planRound(int round, const std::vector<Place> &places) const
{
    SimRandom random(m_options.seed, 0x7e5u, uint64_t(round));
    ResultMaker maker(random);

    // Every table works through its boards in order; the tables finish them
    // in no fixed order among each other.
    struct Table
    {
        const Place *place;
        int nextBoard;
    };
    std::vector<Table> tables;
    // A place whose low board lies above its high board has nothing to play and stays out of the
    // draw; the loop below relies on every table in it having a board left.
    for (const Place &p : places)
        if (p.lowBoard <= p.highBoard)
            tables.push_back({&p, p.lowBoard});

    std::vector<Row> out;
    std::vector<Later> later;
    int64_t order = 0;
    auto schedule = [&](int64_t due, const Row &row) { later.push_back({due, order++, row}); };
    // Moves the earliest waiting row to `out` and tells whether it did. Without `all` the row must
    // be due; with `all` its due number only decides the order.
    auto takeDue = [&](int64_t now, bool all) -> bool {
        auto it = std::min_element(later.begin(), later.end(), [](const Later &a, const Later &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (it == later.end() || (!all && it->due > now))
            return false;
        out.push_back(it->row);
        later.erase(it);
        return true;
    };

    while (!tables.empty()) {
        const int64_t now = int64_t(out.size());
        if (takeDue(now, false))
            continue;
        const size_t k = size_t(random.below(int(tables.size())));
        Table &t = tables[k];
        Row row;
        row.section = t.place->section;
        row.table = t.place->table;
        row.round = round;
        row.board = t.nextBoard;
        row.pairNS = t.place->pairNS;
        row.pairEW = t.place->pairEW;
        row.result = maker.fresh();
        out.push_back(row);
        // `t` refers into `tables`, so it must not be used after the erase; everything below works
        // on the copy in `row`.
        if (t.nextBoard == t.place->highBoard)
            tables.erase(tables.begin() + std::ptrdiff_t(k));
        else
            ++t.nextBoard;

        const int64_t after = now + 1;
        // Due numbers count from `after`, the plan's length with this row in it. For a row at
        // index 10, `after` is 11, its erasure is due at 12 to 23, and a new entry 1 to 4 rows
        // after the erasure.
        if (random.percent(m_options.eraseRate)) {
            // Deleted on the terminal a little later, and often entered anew.
            Row erasure = row;
            // Only the result is blanked: section, table, round, board and pairs stay, so the
            // erasure still names the board it deletes.
            erasure.result = TerminalResult();
            erasure.erased = true;
            const int64_t erasedAt = after + 1 + random.below(12);
            schedule(erasedAt, erasure);
            if (random.below(10) < 6) {
                Row again = row;
                again.result = maker.changed(row.result);
                again.again = true;
                // Due later than the erasure by at least one, so the new entry cannot overtake it,
                // not even when the leftovers are flushed at the end.
                schedule(erasedAt + 1 + random.below(4), again);
            }
        } else if (random.percent(m_options.reenterRate)) {
            // Entered again with another result; now and then changed twice.
            Row again = row;
            again.result = maker.changed(row.result);
            again.again = true;
            const int64_t at = after + 1 + random.below(12);
            schedule(at, again);
            if (random.below(4) == 0) {
                Row third = again;
                // Changed from the second entry, not the first, so it can return to the first
                // result: "=", then "+1", then "=" again.
                third.result = maker.changed(again.result);
                schedule(at + 1 + random.below(6), third);
            }
        }
    }
    // Corrections are made before the pairs move on.
    while (takeDue(0, true)) {
    }
    return out;
}

// Works in two passes: the first finds how long each round lasts for the room, the second walks
// the plan and moves each table's own clock forward. It needs the rounds in ascending order and
// each correction behind its board, as run() and planRound() leave them.
void BmSimulator::timeRows(std::vector<Row> &plan) const
{
    const SimOptions &o = m_options;
    using Table = std::pair<int, int>;
    constexpr int MoveMinutes = 2;
    // A round starts for the room when the one before ends at its normal
    // tables; a slow table starts it when it has finished its own.
    std::map<int, int> boardsIn; // the most boards a table plays in each round
    std::map<std::pair<Table, int>, int> boardsAt;
    for (const Row &r : plan)
        if (!r.erased && !r.again)
            boardsIn[r.round] = std::max(boardsIn[r.round], ++boardsAt[{{r.section, r.table}, r.round}]);
    std::map<int, QDateTime> roundStart;
    QDateTime start = o.clock;
    for (const auto &[round, boards] : boardsIn) {
        roundStart[round] = start;
        // Three boards of 7 minutes make a round of 23 minutes, so a round starting at 19:00 is
        // followed by one at 19:23.
        start = start.addSecs(60 * (boards * o.boardMinutes + MoveMinutes));
    }
    std::map<Table, QDateTime> free;   // when a table has finished its last round
    std::map<Table, QDateTime> latest; // its last row's time
    std::map<std::pair<Table, int>, int> done;
    for (Row &r : plan) {
        const Table t{r.section, r.table};
        if (r.erased || r.again) {
            // A correction comes 30 seconds after the table's latest row and leaves `free` alone,
            // so it does not delay the next board.
            r.at = latest[t].addSecs(30);
        } else {
            int &k = done[{t, r.round}];
            if (k == 0) {
                const auto f = free.find(t);
                // The table starts with the room or one minute after its own last board, whichever
                // is later. In the 23-minute round above a slow table needs 42 minutes, so it
                // starts the next round at minute 43 instead of 23.
                const QDateTime begin = f != free.end() && f->second.addSecs(60) > roundStart[r.round]
                    ? f->second.addSecs(60)
                    : roundStart[r.round];
                free[t] = begin;
            }
            ++k;
            const int minutes = o.boardMinutes * (o.slowTables.count(t) ? 2 : 1);
            r.at = free[t].addSecs(60 * minutes);
            free[t] = r.at;
        }
        latest[t] = r.at;
    }
    // Stable, so rows with equal times keep their plan order. The cut at `until` depends on this
    // sort, as it drops everything from the first later row on; a row at exactly `until` stays.
    std::stable_sort(plan.begin(), plan.end(), [](const Row &a, const Row &b) { return a.at < b.at; });
    if (o.until.isValid())
        plan.erase(std::find_if(plan.begin(), plan.end(), [&](const Row &r) { return r.at > o.until; }), plan.end());
}

SimSummary BmSimulator::run()
{
    const SimOptions &o = m_options;
    SimSummary summary;
    std::unique_ptr<BwsDatabase> db = BwsDatabase::open(o.bwsPath);
    if (o.holdLockMs > 0 && db->engine() != BwsDatabase::Engine::Sqlite)
        throw BrixError(o.bwsPath + QStringLiteral(": --hold-lock works on a SQLite .bws only"));

    // The movement, round by round. Empty slots and tables where a pair sits
    // out (pair number 0) get no results.
    Writer writer(*db);
    std::vector<RoundDataRow> movement;
    writer.transaction([&] { movement = RoundData::read(*db, RoundData::Order::Play); });
    std::map<int, std::vector<Place>> rounds;
    for (const RoundDataRow &r : movement) {
        Place p{r.section, r.table, r.round, r.nsPair, r.ewPair, intOf(r.lowBoard), intOf(r.highBoard)};
        if (p.table < 1 || p.round < 1 || p.pairNS < 1 || p.pairEW < 1)
            continue;
        // Subtracted in 64 bits so that extreme board numbers cannot overflow. Boards 1 to 1000
        // pass, 1 to 1001 throw.
        if (int64_t(p.highBoard) - p.lowBoard >= MaxBoardsPerRow)
            throw BrixError(o.bwsPath + QStringLiteral(": RoundData: section %1 table %2 round %3 spans boards %4..%5")
                                            .arg(p.section).arg(p.table).arg(p.round).arg(p.lowBoard).arg(p.highBoard));
        rounds[p.round].push_back(p);
    }
    if (rounds.empty())
        throw BrixError(o.bwsPath + QStringLiteral(": RoundData holds no table to play at"));
    summary.firstRound = o.firstRound > 0 ? o.firstRound : rounds.begin()->first;
    summary.lastRound = o.lastRound > 0 ? o.lastRound : rounds.rbegin()->first;

    // Both searches meet when no round lies in the range: with rounds 1, 2 and 5, asking for 3-4
    // finds round 5 both times.
    if (rounds.lower_bound(summary.firstRound) == rounds.upper_bound(summary.lastRound))
        throw BrixError(o.bwsPath + QStringLiteral(": RoundData has rounds %1-%2, none of them in %3-%4")
                                        .arg(rounds.begin()->first)
                                        .arg(rounds.rbegin()->first)
                                        .arg(summary.firstRound)
                                        .arg(summary.lastRound));

    std::vector<Row> plan;
    for (const auto &[round, places] : rounds) {
        if (round < summary.firstRound || round > summary.lastRound)
            continue;
        int64_t boards = 0;
        for (const Place &p : places)
            boards += std::max<int64_t>(0, int64_t(p.highBoard) - p.lowBoard + 1);
        if (int64_t(plan.size()) + boards > MaxPlannedRows)
            throw BrixError(o.bwsPath + QStringLiteral(": the movement asks for more than %1 results").arg(MaxPlannedRows));
        std::vector<Row> rows = planRound(round, places);
        plan.insert(plan.end(), rows.begin(), rows.end());
    }
    // Comes before the row limit because it reorders the plan; cutting first would keep different
    // rows.
    if (o.clock.isValid())
        timeRows(plan);
    if (o.maxRows >= 0 && int64_t(plan.size()) > o.maxRows)
        plan.resize(size_t(o.maxRows));

    // Called after a commit, so no transaction is open while it sleeps.
    auto pause = [&] {
        if (o.paceMs > 0)
            QThread::msleep(unsigned(o.paceMs));
    };

    // Identifiers first: the players type them when they sit down.
    QList<SimPlayer> players;
    if (o.identifiers || !o.playerDatabase.isEmpty()) {
        PlayerRoster roster(o.seed);
        std::vector<SeatNumber> seats;
        writer.transaction([&] { seats = PlayerNumbers::seats(*db); });
        // N, E, S, W at each table, as the players sit down.
        std::vector<std::tuple<int, int, int, QString>> order;
        for (const SeatNumber &s : seats) {
            const int rank = QStringLiteral("NESW").indexOf(s.direction.left(1).toUpper());
            order.emplace_back(s.section.toInt(), s.table.toInt(), rank < 0 ? 4 : rank, s.direction);
        }
        std::sort(order.begin(), order.end());
        PlayerNumbers::Typist typist(*db);
        std::vector<std::tuple<int, int, QString, int>> typed;
        for (const auto &[section, table, rank, direction] : order) {
            Q_UNUSED(rank);
            // All identifiers are drawn before the first one is written, so a repeated transaction
            // types the same ones again.
            typed.emplace_back(section, table, direction, roster.newIdentifier());
        }
        for (size_t i = 0; i < typed.size();) {
            // `batch` must be at least 1, or `i` would never move on; parse() sees to that.
            const size_t end = std::min(typed.size(), i + size_t(o.batch));
            writer.transaction([&] {
                for (size_t k = i; k < end; ++k) {
                    const auto &[section, table, direction, id] = typed[k];
                    typist.type({section, table, direction, QString::number(id)});
                }
            });
            for (size_t k = i; k < end; ++k) {
                players.append(roster.playerFor(std::get<3>(typed[k])));
                ++summary.identifiers;
                pause();
            }
            i = end;
        }
    }

    auto appender = std::make_unique<ReceivedData::Appender>(*db);
    // Five rows give 2: two rows, the lock, then three rows. An empty plan gives 0, and the loop
    // below still runs once to hold the lock.
    const size_t lockAt = plan.size() / 2;
    auto holdLock = [&] {
        // What a busy server looks like to a reader: nobody gets in.
        QDeadlineTimer deadline(BusyGiveUpMs);
        std::unique_ptr<BwsDatabase::Transaction> exclusive;
        // Only getting the lock is retried. This runs between batches, when the program has no
        // write transaction of its own open.
        while (!exclusive) {
            try {
                exclusive = std::make_unique<BwsDatabase::Transaction>(*db, BwsDatabase::Transaction::Lock::Exclusive);
            } catch (const BrixBusyError &) {
                if (deadline.hasExpired())
                    throw;
                QThread::msleep(100);
            }
        }
        QThread::msleep(unsigned(o.holdLockMs));
        exclusive->commit();
        summary.lockHeld = true;
    };

    for (size_t i = 0; i < plan.size() || (o.holdLockMs > 0 && !summary.lockHeld);) {
        if (o.holdLockMs > 0 && !summary.lockHeld && i >= lockAt) {
            holdLock();
            continue;
        }
        // Up to the lock first, then on to the end.
        const size_t limit = o.holdLockMs > 0 && !summary.lockHeld ? lockAt : plan.size();
        const size_t end = std::min(limit, i + size_t(o.batch));
        writer.transaction([&] {
            // Read inside the repeated part, so the stamp is that of the attempt that succeeds.
            // The whole batch shares it, cut to full seconds.
            const QDate date = QDate::currentDate();
            const QTime now = QTime::currentTime();
            const QTime time(now.hour(), now.minute(), now.second());
            for (size_t k = i; k < end; ++k) {
                const Row &r = plan[k];
                const TerminalResult &t = r.result;
                appender->append({r.section, r.table, r.round, r.board, r.pairNS, r.pairEW,
                                  t.declarerPair(r.pairNS, r.pairEW), t.declarer, t.contract, t.result, t.leadCard,
                                  t.remarks, r.at.isValid() ? r.at.date() : date, r.at.isValid() ? r.at.time() : time,
                                  r.erased});
            }
        });
        // Counted after the commit, so a repeated attempt adds nothing. planRound() never sets
        // both `erased` and `again`, so the two counts do not overlap.
        for (size_t k = i; k < end; ++k) {
            ++summary.rows;
            if (plan[k].erased)
                ++summary.erased;
            else if (plan[k].again)
                ++summary.reentered;
            pause();
        }
        i = end;
    }
    appender.reset();

    if (!o.playerDatabase.isEmpty())
        PlayerRoster::writeDatabase(o.playerDatabase, players);
    return summary;
}
