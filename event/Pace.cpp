/*
 * Measures how each table keeps up with the room. PaceOf gathers the boards each table should play
 * from the movement and those it has played from the shown results, derives the room's minutes per
 * board, and describes each table. Only then can it pick the room's round and, in a last loop,
 * compare the tables with it, because that comparison needs the counts of them all.
 */
#include "event/Pace.h"

#include "event/EventRecord.h"
#include "event/Placement.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {
// One table's results in one round. The times stay invalid while no result with a valid time has
// come, though boards may already be filled.
struct RoundSeen
{
    std::set<int32_t> boards;
    QDateTime first, last;
};

// Whole minutes from `from` to `to`; a clock that went back counts as none.
int minutesBetween(const QDateTime &from, const QDateTime &to)
{
    // Seconds are cut off, not rounded: 119 seconds are 1 minute.
    return int(std::max<qint64>(0, from.secsTo(to)) / 60);
}

// The middle value, or the lower of the two middle ones: 2, 5, 6, 9 gives index (4 - 1) / 2 = 1,
// so 5. The vector must not be empty, as size() - 1 would wrap round.
template <class T>
T lowerMedian(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) / 2];
}
} // namespace

RoomPace PaceOf(const EventRecord &record, const QDateTime &now)
{
    RoomPace room;
    if (!record.hasMovement())
        return room;
    using Table = std::pair<int32_t, int32_t>; // section, table
    // The movement: every table's rounds, and its boards in each.
    std::map<Table, std::map<int32_t, std::vector<int32_t>>> boardsIn;
    for (const RoundDataRow *r : record.movement().rows()) {
        // Rows without a real section, table or round would otherwise show up as tables of the
        // room.
        if (r->section <= 0 || r->table <= 0 || r->round <= 0)
            continue;
        std::vector<int32_t> boards;
        if (r->lowBoard && r->highBoard)
            for (int64_t b = *r->lowBoard; b <= *r->highBoard && b - *r->lowBoard < 1000; ++b)
                boards.push_back(int32_t(b));
        // emplace keeps the first row when a table has the same round twice.
        boardsIn[{r->section, r->table}].emplace(r->round, std::move(boards));
    }
    // The results in Tarn's files, by table and round.
    std::map<Table, std::map<int32_t, RoundSeen>> seen;
    for (const EventRecord::CellResult *c : record.shownResults()) {
        // The entry is made before the time is checked, so a result without a valid time still
        // counts as played and its table as started.
        RoundSeen &s = seen[{c->cell.section, c->cell.table}][c->cell.round];
        s.boards.insert(c->cell.board);
        const QDateTime &at = c->received.entered;
        if (!at.isValid())
            continue;
        if (!s.first.isValid() || at < s.first)
            s.first = at;
        if (!s.last.isValid() || at > s.last)
            s.last = at;
    }

    std::vector<double> perBoard;
    // The first result closes a board whose start is unknown, so n boards span n - 1 intervals: 4
    // boards entered over 21 minutes give 21 / 3 = 7 minutes a board. Rounds with a single board
    // or no time span say nothing about pace.
    for (const auto &[table, rounds] : seen)
        for (const auto &[round, s] : rounds)
            if (s.boards.size() >= 2 && s.first.isValid() && s.last > s.first)
                perBoard.push_back(double(s.first.secsTo(s.last)) / 60.0 / double(s.boards.size() - 1));
    if (!perBoard.empty()) {
        std::sort(perBoard.begin(), perBoard.end());
        const size_t n = perBoard.size();
        // The median keeps one long break from shifting the pace. With no usable round
        // minutesPerBoard stays unset, and the steps that need it are skipped.
        room.minutesPerBoard = n % 2 ? perBoard[n / 2] : (perBoard[n / 2 - 1] + perBoard[n / 2]) / 2;
    }

    std::map<int32_t, int> tablesIn;
    for (const auto &[table, rounds] : boardsIn) {
        TablePace p;
        p.section = table.first;
        p.table = table.second;
        p.name = record.tableName(CellId{table.first, table.second, 0, 0});
        const auto s = seen.find(table);
        if (s != seen.end() && !s->second.empty()) {
            p.started = true;
            // The map is ordered by round, so its last element is the highest round with a result.
            const auto &[round, last] = *s->second.rbegin();
            p.round = round;
            p.done = int(last.boards.size());
            if (last.first.isValid())
                p.sinceRoundStart = minutesBetween(last.first, now);
            // Looked for over all rounds, since a result of an earlier round may have been entered
            // last.
            QDateTime latest;
            for (const auto &[r, one] : s->second)
                if (one.last.isValid() && (!latest.isValid() || one.last > latest))
                    latest = one.last;
            if (latest.isValid())
                p.sinceLast = minutesBetween(latest, now);
        } else {
            // A table without results stands at its first round; each table in boardsIn has at
            // least one.
            p.round = rounds.begin()->first;
        }
        if (const auto b = rounds.find(p.round); b != rounds.end())
            p.roundBoards = b->second;
        p.boards = int(p.roundBoards.size());
        if (p.started)
            ++tablesIn[p.round];
        room.tables.push_back(p);
    }
    // With no table started there is no room's round to compare with.
    if (tablesIn.empty())
        return room;
    // The round most tables play; of two as many, the later.
    int most = 0;
    // Rounds come in ascending order, so >= lets the later of two equal counts win: 3 tables in
    // round 2 and 3 in round 3 give round 3.
    for (const auto &[round, count] : tablesIn)
        if (count >= most) {
            most = count;
            room.round = round;
        }

    std::map<int32_t, std::vector<int>> doneIn;
    for (const TablePace &p : room.tables)
        if (p.started)
            doneIn[p.round].push_back(p.done);
    // Always found: room.round comes from tablesIn, which counts the same started tables as
    // doneIn.
    const auto roomDone = doneIn.find(room.round);
    for (TablePace &p : room.tables) {
        if (p.round < room.round) {
            // Left behind by the room: what it has yet to play of its round
            // and of the rounds between, and what the room's median table
            // has played of the room's round.
            const auto &rounds = boardsIn.at({p.section, p.table});
            // A table with 1 of 3 boards done in round 2, while the room is in round 4 with a
            // median of 2 done, owes 2 + 2 = 4; the loop adds the 3 boards of round 3, making 7.
            p.behindBoards = std::max(0, p.boards - p.done) + lowerMedian(roomDone->second);
            for (auto r = rounds.upper_bound(p.round); r != rounds.end() && r->first < room.round; ++r)
                p.behindBoards += int(r->second.size());
        } else if (const auto peers = doneIn.find(p.round); peers != doneIn.end()) {
            // Against the tables that play its round.
            p.behindBoards = std::max(0, lowerMedian(peers->second) - p.done);
        }
        // 7 boards at 6.5 minutes are 45.5, which lround takes to 46.
        if (p.behindBoards > 0 && room.minutesPerBoard)
            p.behindMinutes = int(std::lround(p.behindBoards * *room.minutesPerBoard));
        // A table that finished its round waits for the move: not silent.
        const bool playing = p.boards <= 0 || p.done < p.boards;
        // At 7 minutes a board a table turns silent once more than 14 whole minutes have passed
        // since its last result. One with no timed result has no sinceLast and is not called
        // silent.
        const bool silent =
            playing && room.minutesPerBoard && p.sinceLast && *p.sinceLast > 2 * *room.minutesPerBoard;
        // One board behind is tolerated; two or more, or silence, mark the table.
        p.behind = p.behindBoards > 1 || silent;
        // inRound and finished count started tables only, so a table yet to send its first result
        // is in neither.
        if (p.started && p.round == room.round) {
            ++room.inRound;
            if (p.boards > 0 && p.done >= p.boards)
                ++room.finished;
        }
    }
    return room;
}
