#pragma once

#include "event/Traveller.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class EventRecord;

// How the provisional ranking scores the boards.
enum class Scoring {
    // Matchpoints in percent of the top: 2 for each result beaten, 1 for each
    // tie, across every result of the board in the event.
    Matchpoints,
    // IMPs across the field: each result against every other, averaged.
    Imps,
};

// One result of a board as the ranking scores it, in the order of the lines
// it was made from.
struct ScoredResult
{
    bool scored = false; // false: nothing to score (a result not recognised)
    double mpNs = 0;     // percent of the top, North-South's and East-West's
    double mpEw = 0;
    double impNs = 0;    // IMPs, North-South's and East-West's
    double impEw = 0;
};

// The percentages an adjusted score gives (an average 50-50, a split score
// such as 40-60); nothing for a played board or an empty slot.
std::optional<std::pair<int, int>> AdjustedPercents(const RowRecords &records);

// IMPs for a difference of scores (the WBF table; negative for a negative
// difference).
int ImpsFor(int32_t difference);

// Scores every line of one board against the others. `tables` is how many
// tables play the board in the movement, N: with fewer real results n, each
// result's matchpoints MP are scaled by Neuberg's formula, (MP + 1) x N / n
// - 1, against the top of N tables, 2 (N - 1). Adjusted scores count as
// their percentages, and as (percent - 50) x 0.3 IMPs (60% is 3 IMPs); they
// take no part in the comparison. A lone result scores 50% and 0 IMPs.
std::vector<ScoredResult> ScoreBoard(const std::vector<TravellerLine> &lines, int tables);

// One place of a ranking list.
struct RankingRow
{
    int rank = 0;       // equal values share the rank of the first of them
    int32_t number = 0; // Tarn's pair number, or player number in an individual event
    double value = 0;   // percent (matchpoints) or IMPs
    int boards = 0;     // boards scored
};

struct RankingList
{
    enum class Kind { Everyone, NorthSouth, EastWest };
    Kind kind = Kind::Everyone;
    std::vector<RankingRow> rows; // best first; only pairs with a board scored
};

// One board's results, scored, and where the ranking takes them from.
struct ScoredBoard
{
    int32_t board = 0;  // printed number
    int tables = 0;     // tables that play it in the movement
    int results = 0;    // results in Tarn's files
    // It has results, and every table that plays it has one, or has none
    // where the director closed its round: the room may see its traveller.
    bool finished = false;
    std::vector<TravellerLine> lines;  // the traveller, sorted by North-South's score
    std::vector<ScoredResult> scores;  // for each line
};

struct Ranking
{
    Scoring scoring = Scoring::Matchpoints;
    // One list where some pair plays both directions, or in an individual
    // event; otherwise North-South's and East-West's.
    std::vector<RankingList> lists;
    std::vector<ScoredBoard> boards; // every board of the tournament, in its order
};

// Scores every board of the event from the record and ranks the pairs (the
// players): matchpoints as the mean of the boards' percentages, IMPs as
// their sum. A pair that sat in the wrong lines (Tarn's mark) gets the side
// it sat at. `closedRound`: the director closed the rounds up to this one,
// so that a board whose only missing results lie in them counts as finished.
Ranking RankEvent(const EventRecord &record, Scoring scoring, int closedRound = 0);

// Ranks from boards already scored, `isPairs` as the event. `northSouth`:
// the pairs that sit North-South in the movement, for two lists; nothing for
// one list.
std::vector<RankingList> RankBoards(const std::vector<ScoredBoard> &boards, Scoring scoring, bool isPairs,
                                    const std::optional<std::set<int32_t>> &northSouth);

// The pairs that sit North-South in the movement when no pair plays both
// directions (a Mitchell); nothing when some pair does (a Howell, a switch
// round) or in an individual event.
std::optional<std::set<int32_t>> NorthSouthLine(const EventRecord &record);

// Who gets which side of a line: the pairs (the players N and S, E and W)
// credited with North-South's and East-West's result.
struct LineSides
{
    std::vector<int32_t> ns;
    std::vector<int32_t> ew;
};
LineSides SidesOf(const TravellerLine &line, bool isPairs);
