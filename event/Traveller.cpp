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
    QString strain;   // "C", "D", "H", "S", "NT"
    bool northSouth = false;
    int tricks = 0;   // taken by the declarer
};

std::optional<Played> playedOf(const TravellerLine &line)
{
    const QStringList parts = line.contract.simplified().toUpper().split(QLatin1Char(' '));
    if (parts.size() < 2)
        return std::nullopt;
    const std::optional<int32_t> level = ToInt32(parts.at(0), NumberRule::Token);
    if (!level || *level < 1 || *level > 7)
        return std::nullopt;
    static const QStringList strains{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("H"), QStringLiteral("S"),
                                     QStringLiteral("NT")};
    if (!strains.contains(parts.at(1)))
        return std::nullopt;
    const QString declarer = line.declarer.trimmed().toUpper();
    if (declarer.size() != 1 || !QStringLiteral("NESW").contains(declarer))
        return std::nullopt;
    const QString result = line.result.trimmed();
    const std::optional<int32_t> delta = result == QLatin1String("=") ? std::optional<int32_t>(0)
                                                                      : ToInt32(result, NumberRule::Token);
    if (!delta)
        return std::nullopt;
    Played p;
    p.level = *level;
    p.strain = parts.at(1);
    p.northSouth = declarer == QLatin1String("N") || declarer == QLatin1String("S");
    p.tricks = 6 + *level + *delta;
    return p;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

void MarkLikelySlips(std::vector<TravellerLine> &lines)
{
    std::vector<std::optional<Played>> played;
    for (const TravellerLine &l : lines)
        played.push_back(playedOf(l));

    for (size_t i = 0; i < lines.size(); ++i) {
        if (!played[i])
            continue;
        const Played &me = *played[i];
        int sameStrain = 0, otherSide = 0, sameContract = 0, nearInTricks = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (k == i || !played[k] || played[k]->strain != me.strain)
                continue;
            ++sameStrain;
            if (played[k]->northSouth != me.northSouth)
                ++otherSide;
            if (played[k]->level == me.level) {
                ++sameContract;
                if (std::abs(played[k]->tricks - me.tricks) < 3)
                    ++nearInTricks;
            }
        }
        if (sameStrain >= 3 && otherSide * 4 >= sameStrain * 3)
            lines[i].reasons.push_back(SlipReason::SidesSwapped);
        if (sameContract >= 2 && nearInTricks == 0)
            lines[i].reasons.push_back(SlipReason::TricksFarOff);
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
        const double limit = std::max(1000.0, 5 * median(deviations));
        for (TravellerLine &l : lines)
            if (l.nsScore && std::abs(*l.nsScore - m) >= limit)
                l.reasons.push_back(SlipReason::ScoreFarOff);
    }
}

void SortTraveller(std::vector<TravellerLine> &lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const TravellerLine &a, const TravellerLine &b) {
        if (a.nsScore.has_value() != b.nsScore.has_value())
            return a.nsScore.has_value();
        if (a.nsScore && *a.nsScore != *b.nsScore)
            return *a.nsScore > *b.nsScore;
        return std::pair(a.cell.section, a.cell.table) < std::pair(b.cell.section, b.cell.table);
    });
}
