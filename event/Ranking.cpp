/*
 * Turns the result lines of each board into percentages and IMPs and totals them into ranking
 * lists. RankEvent drives this: board by board it counts the tables, takes the traveller and has
 * ScoreBoard score it, then RankBoards adds everything up per pair or player. Lines and scores run
 * in parallel by index, so a line that cannot be scored keeps its place with scored false.
 * NorthSouthLine decides whether there are one or two lists.
 */
#include "event/Ranking.h"

#include "event/EventRecord.h"
#include "files/results/ResultFiles.h"
#include "files/tournament/TournamentState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

std::optional<std::pair<int, int>> AdjustedPercents(const RowRecords &records)
{
    const uint8_t kind = records.contract.bytes[0];
    // Either mark is enough for an average. A split carries its two percentages in the score word
    // itself.
    if (records.scoreWord == ScoreWords::Average || kind == ContractKind::Average)
        return std::pair<int, int>{50, 50};
    if (kind == ContractKind::Split)
        return DecodeSplitScore(records.scoreWord);
    return std::nullopt;
}

int ImpsFor(int32_t difference)
{
    // The lowest difference of each step of the WBF table.
    static constexpr std::array<int32_t, 24> steps = {20,   50,   90,   130,  170,  220,  270,  320,
                                                      370,  430,  500,  600,  750,  900,  1100, 1300,
                                                      1500, 1750, 2000, 2250, 2500, 3000, 3500, 4000};
    const int32_t d = std::abs(difference);
    // Counts the steps not above the difference: 10 gives 0, 20 gives 1, 420 passes nine steps and
    // gives 9, and 4000 or more gives 24.
    const int imps = int(std::upper_bound(steps.begin(), steps.end(), d) - steps.begin());
    return difference < 0 ? -imps : imps;
}

std::vector<ScoredResult> ScoreBoard(const std::vector<TravellerLine> &lines, int tables)
{
    std::vector<ScoredResult> scored(lines.size());
    std::vector<size_t> real;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines with a score are compared with each other afterwards. Adjusted ones are settled at
        // once and stay out of that comparison; a line with neither stays unscored.
        if (lines[i].nsScore) {
            real.push_back(i);
        } else if (const std::optional<std::pair<int, int>> adjusted = AdjustedPercents(lines[i].records)) {
            ScoredResult &s = scored[i];
            s.scored = true;
            s.mpNs = adjusted->first;
            s.mpEw = adjusted->second;
            // Three IMPs for each ten percent away from 50, each side by itself: 60/40 gives 3 and
            // -3, but 60/60 gives both sides 3.
            s.impNs = (adjusted->first - 50) * 0.3;
            s.impEw = (adjusted->second - 50) * 0.3;
        }
    }
    const int n = int(real.size());
    if (n == 0)
        return scored;
    // More results than the movement has tables only where the movement
    // is not known: then the results are the field.
    const int field = std::max(tables, n);
    // Two points for each other table of the field: 8 tables make a top of 14.
    const double top = 2.0 * (field - 1);
    for (const size_t i : real) {
        const int32_t score = *lines[i].nsScore;
        int mp = 0;
        int impSum = 0;
        for (const size_t j : real) {
            if (j == i)
                continue;
            const int32_t other = *lines[j].nsScore;
            mp += score > other ? 2 : score == other ? 1 : 0;
            impSum += ImpsFor(score - other);
        }
        ScoredResult &s = scored[i];
        s.scored = true;
        // With a field of one the top is 0 and the division below would fail.
        if (field == 1) {
            s.mpNs = 50;
        } else {
            // Scales a board with results missing up to the full field. The best of 6 results in a
            // field of 8 has 10 points, so (10 + 1) * 8 / 6 - 1 = 13.67 of 14, or 97.6 percent; a
            // lone result gets 7 of 14, which is 50.
            const double scaled = n < field ? (mp + 1.0) * field / n - 1.0 : double(mp);
            s.mpNs = scaled / top * 100.0;
        }
        s.mpEw = 100.0 - s.mpNs;
        // The mean over the other results actually present, not over the field.
        s.impNs = n > 1 ? double(impSum) / (n - 1) : 0.0;
        s.impEw = -s.impNs;
    }
    return scored;
}

LineSides SidesOf(const TravellerLine &line, bool isPairs)
{
    LineSides sides;
    if (isPairs) {
        sides.ns = {line.nsPair};
        sides.ew = {line.ewPair};
    } else {
        sides.ns = {line.nsPair, line.south};
        sides.ew = {line.ewPair, line.west};
    }
    // The numbers change sides while the scores stay, so the pair recorded as East-West is
    // credited with the North-South score.
    if (line.wrongLines)
        std::swap(sides.ns, sides.ew);
    return sides;
}

std::vector<RankingList> RankBoards(const std::vector<ScoredBoard> &boards, Scoring scoring, bool isPairs,
                                    const std::optional<std::set<int32_t>> &northSouth)
{
    struct Total
    {
        double sum = 0;
        int boards = 0;
    };
    std::map<int32_t, Total> totals;
    for (const ScoredBoard &b : boards)
        for (size_t i = 0; i < b.lines.size() && i < b.scores.size(); ++i) {
            const ScoredResult &s = b.scores[i];
            if (!s.scored)
                continue;
            const LineSides sides = SidesOf(b.lines[i], isPairs);
            // In an individual event both partners get the side's full score. Number 0 is an empty
            // seat and gets no total.
            for (const int32_t p : sides.ns)
                if (p != 0) {
                    totals[p].sum += scoring == Scoring::Matchpoints ? s.mpNs : s.impNs;
                    ++totals[p].boards;
                }
            for (const int32_t p : sides.ew)
                if (p != 0) {
                    totals[p].sum += scoring == Scoring::Matchpoints ? s.mpEw : s.impEw;
                    ++totals[p].boards;
                }
        }

    std::vector<RankingList> lists;
    if (northSouth) {
        lists.resize(2);
        lists[0].kind = RankingList::Kind::NorthSouth;
        lists[1].kind = RankingList::Kind::EastWest;
    } else {
        lists.resize(1);
    }
    for (const auto &[pair, total] : totals) {
        RankingRow row;
        row.number = pair;
        row.boards = total.boards;
        // Matchpoints are averaged, IMPs summed: 60 and 50 percent rank as 55, 3 and -1 IMPs as 2.
        // The division is sound because a total exists only once a board has been added to it.
        row.value = scoring == Scoring::Matchpoints ? total.sum / total.boards : total.sum;
        const bool eastWest = northSouth && !northSouth->count(pair);
        lists[eastWest ? 1 : 0].rows.push_back(row);
    }
    // Equal as shown (two decimals) is equal.
    const auto shown = [](double v) { return std::llround(v * 100.0); };
    for (RankingList &list : lists) {
        std::sort(list.rows.begin(), list.rows.end(), [&](const RankingRow &a, const RankingRow &b) {
            // Comparing the rounded values keeps the order in step with the ranks below: 54.321
            // and 54.324 are level, and the lower number comes first.
            if (shown(a.value) != shown(b.value))
                return shown(a.value) > shown(b.value);
            return a.number < b.number;
        });
        // Level rows share a rank and the next one skips ahead: 1, 2, 2, 4.
        for (size_t i = 0; i < list.rows.size(); ++i)
            list.rows[i].rank = i > 0 && shown(list.rows[i].value) == shown(list.rows[i - 1].value)
                ? list.rows[i - 1].rank
                : int(i) + 1;
    }
    return lists;
}

std::optional<std::set<int32_t>> NorthSouthLine(const EventRecord &record)
{
    if (!record.state().isPairs)
        return std::nullopt;
    std::set<int32_t> ns, ew;
    const TournamentState &st = record.state();
    for (int32_t ordinal = 1; ordinal <= st.boardCount; ++ordinal)
        for (const EventRecord::Seating &s : record.seatingsOf(st.boardNumber(ordinal))) {
            if (s.nsPair != 0)
                ns.insert(s.nsPair);
            if (s.ewPair != 0)
                ew.insert(s.ewPair);
        }
    // One pair seated in both directions anywhere in the movement is enough to give a single list.
    for (const int32_t p : ns)
        if (ew.count(p))
            return std::nullopt;
    return ns;
}

Ranking RankEvent(const EventRecord &record, Scoring scoring, int closedRound)
{
    Ranking ranking;
    ranking.scoring = scoring;
    const TournamentState &st = record.state();
    for (int32_t ordinal = 1; ordinal <= st.boardCount; ++ordinal) {
        ScoredBoard b;
        b.board = st.boardNumber(ordinal);
        int missing = 0;
        for (const EventRecord::Seating &s : record.seatingsOf(b.board)) {
            // A table with an empty side plays no match, so it does not enlarge the field.
            if (s.nsPair == 0 || s.ewPair == 0)
                continue;
            ++b.tables;
            // A seating not shown holds the board open only when its round comes after
            // closedRound.
            if (!s.shown && s.cell.round > closedRound)
                ++missing;
        }
        b.lines = record.traveller(b.board);
        b.results = int(b.lines.size());
        // A board without results is not finished, even when nothing is missing.
        b.finished = b.results > 0 && missing == 0;
        b.scores = ScoreBoard(b.lines, b.tables);
        ranking.boards.push_back(std::move(b));
    }
    ranking.lists = RankBoards(ranking.boards, scoring, st.isPairs, NorthSouthLine(record));
    return ranking;
}
