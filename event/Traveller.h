#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// One board's results, table by table, as the director reads them on a
// traveller: who played it, what was played and what North-South scored,
// with the lines that look like slips at a terminal marked and the reason
// given.
struct TravellerLine
{
    int32_t round = 0;
    QString table;    // the grid's row header: " 3", "A3", "H1"
    QString players;  // "12-7" (NS-EW), individual "1-2-3-4" (N-E-S-W)
    QString contract; // as the terminal sent it: "4 S x", "PASS", empty for a split score
    QString declarer; // "N", "E", "S", "W"
    QString result;   // "=", "+1", "-2"
    QString lead;     // "HK"
    QString score;    // North-South's score as brix scored it: "420", "-50", "0", "średnia", "35%-60%"
    // The score as a number where a contract was played or passed; none for
    // averages, split scores and what brix cannot score.
    std::optional<int32_t> nsScore;
    // The grid cell of this result, for "Popraw zapis".
    int column = 0;
    int row = 0;
    QStringList reasons; // why it looks like a slip; empty for a line that looks right

    bool marked() const { return !reasons.isEmpty(); }
};

// The reasons, the window's and brixcli's words.
namespace SlipReason {
inline const QString SidesSwapped = QStringLiteral("rozgrywa inna linia niż przy większości stołów w tym kolorze (zamienione NS i EW?)");
inline const QString TricksFarOff = QStringLiteral("liczba lew o 3 lub więcej różna od każdego innego stołu w tym kontrakcie");
inline const QString ScoreFarOff = QStringLiteral("zapis daleko poza zapisami pozostałych stołów");
}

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
// each group by table.
void SortTraveller(std::vector<TravellerLine> &lines);
