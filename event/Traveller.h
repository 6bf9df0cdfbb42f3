#pragma once

#include "event/CellId.h"
#include "files/deals/BoardDeal.h"
#include "files/results/RowRecords.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Why a line of a traveller looks like a slip at a terminal, the strongest
// first.
enum class SlipReason {
    LeadNotInHand,      // the lead card is not in the hand on declarer's left (the deal known)
    SidesSwapped,       // the other side declares this strain at most tables
    SignSwapped,        // the result with its sign turned is what the board gives (+2 typed as -2?)
    TricksFarOff,       // 4 or more tricks from every other table in this contract
    ScoreFarOff,        // the score lies far outside the others', and its side is the odd one
    FarFromDoubleDummy, // 4 or more tricks from double dummy, with few tables to compare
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
    // With the deal known: the tricks declarer takes double dummy in the
    // contract's strain, and the seat that holds the lead card.
    std::optional<int> ddTricks;
    std::optional<Seat> leadHolder;
    std::vector<SlipReason> reasons; // empty for a line that looks right, the strongest first

    bool marked() const { return !reasons.empty(); }
};

// The rules, quiet on ordinary club bridge: a different contract explains a
// different score, and a result a few tricks from double dummy is bridge,
// not a slip, unless more speaks against it.
//  - lead not in hand (the deal known): the lead card is held by another seat
//    than the one on declarer's left; either the declarer or the lead was
//    typed wrong;
//  - sides swapped: at least 3 other tables declared the same strain and
//    three quarters of them from the other side; with the deal known, only
//    when the declarer typed lies 3 or more tricks from double dummy;
//  - sign swapped: the result lies 3 or more tricks from double dummy (the
//    deal unknown: from every other table in the same contract, at least 2)
//    and with its sign turned ("-2" as "+2") within one trick of it (of the
//    others' middle result);
//  - tricks far off (the deal unknown): at least 2 other tables played the
//    same level and strain, and this one took 4 or more tricks more or fewer
//    than every one of them;
//  - score far off (the deal unknown): at least 5 results with a score, this
//    one at least max(1000, 5 x the median absolute deviation) from the
//    median, declared by the side that declares at no more than a quarter of
//    the other tables, and scoring for the other side than the median does;
//  - far from double dummy (the deal known): 4 or more tricks from double
//    dummy on a board with fewer than 3 other results in the same strain.
// `deal` may be nothing (no deal loaded) or lack its analysis; the rules that
// need it then stay quiet and the others speak. Each line's ddTricks and
// leadHolder are filled.
void MarkLikelySlips(std::vector<TravellerLine> &lines, const BoardDeal *deal = nullptr);

// The tricks the line's declarer takes double dummy in its contract's strain;
// nothing for a line without a played contract.
std::optional<int> DoubleDummyTricks(const TravellerLine &line, const DdTable &table);

// Sorts by North-South's score, highest first; lines without a number last,
// each group by section and table.
void SortTraveller(std::vector<TravellerLine> &lines);
