/*
 * Turns event records into the JSON pieces from which larger documents are assembled. boardHead
 * describes a board and nests the result of deal when the record has one; resultLine describes one
 * traveller line, passing its values through side, orNull, adjustedText and twoDecimals. No state
 * is kept between calls, so their order is free. Missing data appears either as null or as an
 * absent key, and a reader of the JSON must handle both.
 */
#include "webui/PageJson.h"

#include "event/EventRecord.h"
#include "present/EventTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace PageJson {

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

double twoDecimals(double v)
{
    // Scales, rounds and scales back: 66.6667 becomes 666.667 tenths, or 6666.67 hundredths, then
    // 6667, then 66.67.
    return std::round(v * 100.0) / 100.0;
}

QString scoringName(Scoring s)
{
    // Every scoring other than Matchpoints comes out as "imp".
    return s == Scoring::Matchpoints ? QStringLiteral("mp") : QStringLiteral("imp");
}

QJsonValue side(const std::vector<int32_t> &players)
{
    // {7} gives the bare number 7, {3, 12} gives [3, 12], and an empty list gives [].
    if (players.size() == 1)
        return players[0];
    QJsonArray a;
    for (const int32_t p : players)
        a.append(p);
    return a;
}

QJsonValue orNull(const std::optional<int32_t> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QString adjustedText(const TravellerLine &l)
{
    // A line with a score of its own is never shown as adjusted, so its records are not examined.
    if (l.nsScore)
        return QString();
    const std::optional<std::pair<int, int>> a = AdjustedPercents(l.records);
    return a ? QStringLiteral("%1%-%2%").arg(a->first).arg(a->second) : QString();
}

QJsonObject deal(const BoardDeal &d)
{
    static const char *const seats[] = {"N", "E", "S", "W"};
    QJsonObject hands;
    // The loop index is both the label's position and the Seat value, so seats must keep the
    // enum's order.
    for (int h = 0; h < 4; ++h) {
        QJsonArray suits;
        for (int s = 0; s < 4; ++s)
            suits.append(suitText(d.deal.at(Seat(h), Suit(s))));
        hands.insert(QLatin1String(seats[h]), suits);
    }
    QJsonObject deal{{QStringLiteral("hands"), hands}};
    if (d.dd) {
        // Same order as Strain, with NT last; the lookup below takes the strain first, then the
        // seat.
        static const char *const strains[] = {"S", "H", "D", "C", "NT"};
        QJsonObject dd;
        for (int h = 0; h < 4; ++h) {
            QJsonObject row;
            for (int s = 0; s < 5; ++s)
                row.insert(QLatin1String(strains[s]), d.dd->at(Strain(s), Seat(h)));
            dd.insert(QLatin1String(seats[h]), row);
        }
        deal.insert(QStringLiteral("dd"), dd);
    }
    if (d.par) {
        QJsonArray contracts;
        for (const ParContract &c : d.par->contracts)
            contracts.append(EventTexts::parContract(c));
        deal.insert(QStringLiteral("par"),
                    QJsonObject{{QStringLiteral("score"), d.par->score}, {QStringLiteral("contracts"), contracts}});
    }
    return deal;
}

QJsonObject resultLine(const TravellerLine &l, const ScoredResult &s, bool isPairs)
{
    const LineSides sides = SidesOf(l, isPairs);
    QJsonObject line{{QStringLiteral("table"), l.table.trimmed()},
                     {QStringLiteral("round"), l.cell.round},
                     {QStringLiteral("ns"), side(sides.ns)},
                     {QStringLiteral("ew"), side(sides.ew)},
                     {QStringLiteral("contract"), l.contract},
                     {QStringLiteral("declarer"), l.declarer},
                     {QStringLiteral("result"), l.result},
                     {QStringLiteral("lead"), l.lead},
                     {QStringLiteral("score"), orNull(l.nsScore)}};
    const QString adjusted = adjustedText(l);
    if (!adjusted.isEmpty())
        line.insert(QStringLiteral("adjusted"), adjusted);
    // Unscored lines omit these keys, so a zero here is a real result.
    if (s.scored) {
        line.insert(QStringLiteral("mpNs"), twoDecimals(s.mpNs));
        line.insert(QStringLiteral("mpEw"), twoDecimals(s.mpEw));
        line.insert(QStringLiteral("impNs"), twoDecimals(s.impNs));
        line.insert(QStringLiteral("impEw"), twoDecimals(s.impEw));
    }
    return line;
}

QJsonObject boardHead(const EventRecord &record, int32_t board)
{
    QJsonObject head{{QStringLiteral("board"), board},
                     {QStringLiteral("dealer"), QString(seatLetter(record.dealerOf(board)))},
                     {QStringLiteral("vulnerable"), vulnerabilityCode(record.vulnerabilityOf(board))},
                     {QStringLiteral("vulnerableText"), EventTexts::vulnerability(record.vulnerabilityOf(board))}};
    // Without a deal the pointer is null and the key is left out.
    if (const BoardDeal *d = record.deal(board))
        head.insert(QStringLiteral("deal"), deal(*d));
    return head;
}

} // namespace PageJson
