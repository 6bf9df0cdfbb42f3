/*
 * Turns the text fields of one board's result lines into numbers and marks the lines that look
 * mistyped, by comparing the tables with each other and with the double-dummy table.
 * MarkLikelySlips runs in stages: it parses each line and checks the lead, then applies the
 * contract rules table against table, then the score rule over the whole board. The parsed
 * contracts sit in a vector parallel to the lines, so one index means the same table in both, and
 * a line that does not parse is neither compared nor marked. SortTraveller is independent of the
 * marking and only orders the lines.
 */
#include "event/Traveller.h"

#include "base/Numbers.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// A contract as the slip rules compare it.
struct Played
{
    int level = 0;    // 1..7
    Strain strain = Strain::NoTrump;
    Seat declarer = Seat::North;
    bool northSouth = false;
    int tricks = 0;   // taken by the declarer
};

// "4 S x" by "N" with result "-1" gives level 4, spades, North and 6 + 4 - 1 = 9 tricks. Words
// after the strain are ignored, so doubling plays no part in the rules. "PASS" has a single word
// and gives nothing, as does an unreadable declarer or result.
std::optional<Played> playedOf(const TravellerLine &line)
{
    const QStringList parts = line.contract.simplified().toUpper().split(QLatin1Char(' '));
    if (parts.size() < 2)
        return std::nullopt;
    const std::optional<int32_t> level = ToInt32(parts.at(0), NumberRule::Token);
    if (!level || *level < 1 || *level > 7)
        return std::nullopt;
    // The list follows the order of Strain, because the index found is cast straight to that enum.
    static const QStringList strains{QStringLiteral("S"), QStringLiteral("H"), QStringLiteral("D"), QStringLiteral("C"),
                                     QStringLiteral("NT")};
    const int strain = int(strains.indexOf(parts.at(1)));
    if (strain < 0)
        return std::nullopt;
    const QString declarer = line.declarer.trimmed().toUpper();
    const std::optional<Seat> seat = declarer.size() == 1 ? seatFromLetter(declarer.at(0)) : std::nullopt;
    if (!seat)
        return std::nullopt;
    const QString result = line.result.trimmed();
    const std::optional<int32_t> delta = result == QLatin1String("=") ? std::optional<int32_t>(0)
                                                                      : ToInt32(result, NumberRule::Token);
    if (!delta)
        return std::nullopt;
    Played p;
    p.level = *level;
    p.strain = Strain(strain);
    p.declarer = *seat;
    p.northSouth = *seat == Seat::North || *seat == Seat::South;
    p.tricks = 6 + *level + *delta;
    return p;
}

// The lead as the terminals send it ("HK", "C10"): its suit and rank.
std::optional<std::pair<Suit, int>> leadOf(const TravellerLine &line)
{
    const QString lead = line.lead.trimmed().toUpper();
    if (lead.size() < 2)
        return std::nullopt;
    const int suit = QStringLiteral("SHDC").indexOf(lead.at(0));
    const int rank = rankFromText(lead.mid(1));
    if (suit < 0 || rank == 0)
        return std::nullopt;
    return std::pair(Suit(suit), rank);
}

// Takes its own copy, so sorting leaves the caller's order alone. The vector must not be empty;
// the callers check the size first. Of 8, 9, 10, 10 it gives 9.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

void MarkLikelySlips(std::vector<TravellerLine> &lines, const BoardDeal *deal)
{
    const DdTable *dd = deal && deal->dd ? &*deal->dd : nullptr;
    std::vector<std::optional<Played>> played;
    for (TravellerLine &l : lines) {
        // An entry is added even for a line that does not parse, which keeps the indexes of both
        // vectors in step. The earlier marks are cleared before the parse is tested, so marking
        // the same lines again leaves nothing stale.
        played.push_back(playedOf(l));
        l.reasons.clear();
        l.ddTricks.reset();
        l.leadHolder.reset();
        const std::optional<Played> &p = played.back();
        if (!p)
            continue;
        if (dd)
            l.ddTricks = dd->at(p->strain, p->declarer);
        if (deal) {
            if (const auto lead = leadOf(l)) {
                l.leadHolder = deal->deal.holder(lead->first, lead->second);
                // The opening lead comes from the seat after declarer, clockwise. A card that no
                // hand holds gives no holder and so no reason.
                if (l.leadHolder && *l.leadHolder != nextSeat(p->declarer))
                    l.reasons.push_back(SlipReason::LeadNotInHand);
            }
        }
    }
    // How far a line lies from double dummy; nothing without the analysis.
    auto offDoubleDummy = [&](size_t i) -> std::optional<int> {
        // ddTricks is set only for a line that parsed, so played[i] holds a value once this test
        // is passed.
        if (!lines[i].ddTricks)
            return std::nullopt;
        return std::abs(played[i]->tricks - *lines[i].ddTricks);
    };

    for (size_t i = 0; i < lines.size(); ++i) {
        if (!played[i])
            continue;
        const Played &me = *played[i];
        int sameStrain = 0, otherSide = 0;
        std::vector<double> sameContract; // the other tables' tricks in this contract
        for (size_t k = 0; k < lines.size(); ++k) {
            if (k == i || !played[k] || played[k]->strain != me.strain)
                continue;
            ++sameStrain;
            if (played[k]->northSouth != me.northSouth)
                ++otherSide;
            if (played[k]->level == me.level)
                sameContract.push_back(played[k]->tricks);
        }
        const std::optional<int> off = offDoubleDummy(i);
        // Three quarters is tested in whole numbers: of 5 other tables in the strain, 4 from the
        // other side are enough (16 >= 15) and 3 are not (12 < 15).
        if (sameStrain >= 3 && otherSide * 4 >= sameStrain * 3 && (!off || *off >= 3))
            lines[i].reasons.push_back(SlipReason::SidesSwapped);

        // How far this result lies from every other table in its contract.
        int nearest = 99;
        // With no other table in the contract the starting value stays, but the rules that read it
        // also ask for at least two such tables.
        for (const double t : sameContract)
            nearest = std::min(nearest, std::abs(int(t) - me.tricks));
        const int made = 6 + me.level;
        const int turned = made - (me.tricks - made); // the result with its sign turned
        // A contract made exactly has no sign to turn, and a turned result must be a possible
        // number of tricks: one down in 7 NT would turn into 14 and is passed over.
        if (me.tricks != made && turned >= 0 && turned <= 13) {
            // For 4 S typed as "-2", made is 10, the tricks are 8 and turned is 12. If double
            // dummy gives 12, the line is 4 off as typed and 0 off when turned, so it is marked.
            // Without the analysis, the size test stands before the median, which needs a
            // non-empty list.
            const bool swapped = off ? *off >= 3 && std::abs(turned - *lines[i].ddTricks) <= 1
                                     : sameContract.size() >= 2 && nearest >= 3
                                           && std::abs(turned - median(sameContract)) <= 1;
            if (swapped)
                lines[i].reasons.push_back(SlipReason::SignSwapped);
        }
        if (!off && sameContract.size() >= 2 && nearest >= 4)
            lines[i].reasons.push_back(SlipReason::TricksFarOff);
        if (off && *off >= 4 && sameStrain < 3)
            lines[i].reasons.push_back(SlipReason::FarFromDoubleDummy);
    }

    std::vector<double> scores;
    for (const TravellerLine &l : lines)
        if (l.nsScore)
            scores.push_back(*l.nsScore);
    if (scores.size() >= 5) {
        const double m = median(scores);
        std::vector<double> deviations;
        for (double s : scores)
            deviations.push_back(std::abs(s - m));
        // The floor matters where most tables agree. Scores of 420, 420, 420, 450 and -1100 have
        // median 420 and median deviation 0, so the limit is 1000 and only -1100, which lies 1520
        // away, reaches it.
        const double limit = std::max(1000.0, 5 * median(deviations));
        for (size_t i = 0; i < lines.size(); ++i) {
            TravellerLine &l = lines[i];
            if (!l.nsScore || std::abs(*l.nsScore - m) < limit || !played[i])
                continue;
            // A different contract explains a different score: only a line
            // declared by the side that declares at few other tables. With
            // the deal known the rules above see further.
            if (offDoubleDummy(i))
                continue;
            int others = 0, sameSide = 0;
            for (size_t k = 0; k < lines.size(); ++k)
                if (k != i && played[k]) {
                    ++others;
                    if (played[k]->northSouth == played[i]->northSouth)
                        ++sameSide;
                }
            // ... and whose score goes the other way: a side that goes down
            // where the others score gives them a plus all the same.
            const bool otherWay = (*l.nsScore > 0) != (m > 0) && m != 0;
            // At most a quarter of the other tables may have declared from this side. With no
            // other parsed table the quarter test would hold trivially as 0 <= 0, hence the check
            // on others.
            const bool odd = others > 0 && sameSide * 4 <= others && otherWay;
            if (odd)
                l.reasons.push_back(SlipReason::ScoreFarOff);
        }
    }
    // The order of SlipReason's values is the order of strength, so a plain sort puts the
    // strongest first; moving an enumerator changes what is shown first.
    for (TravellerLine &l : lines)
        std::sort(l.reasons.begin(), l.reasons.end());
}

// The result text must be readable too, since playedOf rejects the whole line otherwise.
std::optional<int> DoubleDummyTricks(const TravellerLine &line, const DdTable &table)
{
    const std::optional<Played> p = playedOf(line);
    if (!p)
        return std::nullopt;
    return table.at(p->strain, p->declarer);
}

void SortTraveller(std::vector<TravellerLine> &lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const TravellerLine &a, const TravellerLine &b) {
        if (a.nsScore.has_value() != b.nsScore.has_value())
            return a.nsScore.has_value();
        // Both lines have a score or both lack one by now, so testing one of them is enough.
        if (a.nsScore && *a.nsScore != *b.nsScore)
            return *a.nsScore > *b.nsScore;
        return std::pair(a.cell.section, a.cell.table) < std::pair(b.cell.section, b.cell.table);
    });
}
