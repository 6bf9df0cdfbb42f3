#pragma once

#include "event/CellId.h"
#include "files/results/RowRecords.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Why a line of a traveller looks like a slip at a terminal.
enum class SlipReason {
    SidesSwapped, // the other side declares this strain at most tables
    TricksFarOff, // 3 or more tricks from every other table in this contract
    ScoreFarOff,  // the score lies far outside the others'
};

// One board's results, table by table, as the director reads them on a
// traveller: who played it, what was played and what North-South scored,
// with the lines that look like slips at a terminal marked and the reason
// given. Data only: the front ends word it.
struct TravellerLine
{
    CellId cell;   // where and in which round it was played: "Popraw zapis" corrects it
    QString table; // the grid's row header: " 3", "A3", "H1"
    // Who played it: the pairs NS and EW, or in an individual event the
    // players N, E (in nsPair, ewPair), S and W.
    int32_t nsPair = 0;
    int32_t ewPair = 0;
    int32_t south = 0;
    int32_t west = 0;
    QString contract; // as the terminal sent it: "4 S x", "PASS", empty for a split score
    QString declarer; // "N", "E", "S", "W"
    QString result;   // "=", "+1", "-2"
    QString lead;     // "HK"
    // What brix wrote into Tarn's files for it, and whether the pairs sat in
    // the wrong lines (Tarn's mark: the score word one more).
    RowRecords records;
    bool wrongLines = false;
    // North-South's score as a number where a contract was played or passed;
    // none for averages, split scores and what brix cannot score.
    std::optional<int32_t> nsScore;
    std::vector<SlipReason> reasons; // empty for a line that looks right

    bool marked() const { return !reasons.empty(); }
};

// The rules, quiet on boards with few results:
//  - sides swapped: at least 3 other tables declared the same strain and
//    three quarters of them from the other side;
//  - tricks far off: at least 2 other tables played the same level and strain,
//    and this one took 3 or more tricks more or fewer than every one of them;
//  - score far off: at least 5 results with a score, and this one lies at
//    least max(1000, 5 x the median absolute deviation) from the median.
// An overtrick or an undertrick more than the others, one table going down in
// the contract the others make, part scores in different strains, a sacrifice
// doubled: none of these is far enough to be marked.
void MarkLikelySlips(std::vector<TravellerLine> &lines);

// Sorts by North-South's score, highest first; lines without a number last,
// each group by section and table.
void SortTraveller(std::vector<TravellerLine> &lines);
