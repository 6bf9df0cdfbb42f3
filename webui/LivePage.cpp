#include "webui/LivePage.h"

#include "event/EventRecord.h"
#include "files/tournament/TournamentState.h"
#include "present/EventTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace {

double twoDecimals(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QString scoringName(Scoring s)
{
    return s == Scoring::Matchpoints ? QStringLiteral("mp") : QStringLiteral("imp");
}

QString listTitle(RankingList::Kind kind, bool isPairs)
{
    switch (kind) {
    case RankingList::Kind::NorthSouth:
        return QStringLiteral("Linia NS");
    case RankingList::Kind::EastWest:
        return QStringLiteral("Linia EW");
    case RankingList::Kind::Everyone:
        break;
    }
    return isPairs ? QStringLiteral("Klasyfikacja") : QStringLiteral("Klasyfikacja indywidualna");
}

// A side of a line: a pair's number, or in an individual event the two players'.
QJsonValue side(const std::vector<int32_t> &players)
{
    if (players.size() == 1)
        return players[0];
    QJsonArray a;
    for (const int32_t p : players)
        a.append(p);
    return a;
}

QJsonObject dealJson(const BoardDeal &d)
{
    static const char *const seats[] = {"N", "E", "S", "W"};
    QJsonObject hands;
    for (int h = 0; h < 4; ++h) {
        QJsonArray suits;
        for (int s = 0; s < 4; ++s)
            suits.append(suitText(d.deal.at(Seat(h), Suit(s))));
        hands.insert(QLatin1String(seats[h]), suits);
    }
    QJsonObject deal{{QStringLiteral("hands"), hands}};
    if (d.dd) {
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

QString adjustedText(const TravellerLine &l)
{
    if (l.nsScore)
        return QString();
    const std::optional<std::pair<int, int>> a = AdjustedPercents(l.records);
    return a ? QStringLiteral("%1%-%2%").arg(a->first).arg(a->second) : QString();
}

QJsonValue orNull(const std::optional<int32_t> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

void putValue(QJsonObject &o, Scoring scoring, double value)
{
    o.insert(scoring == Scoring::Matchpoints ? QStringLiteral("percent") : QStringLiteral("imps"), twoDecimals(value));
}

} // namespace

std::shared_ptr<LiveDocuments> MakeLiveDocuments(const EventRecord &record, const LiveOptions &options,
                                                 const LiveContext &context)
{
    const TournamentState &st = record.state();
    const Ranking ranking = RankEvent(record, options.scoring, options.closedRound);
    auto docs = std::make_shared<LiveDocuments>();
    docs->version = context.version;
    const auto nameOf = [&](int32_t number) { return context.names.count(number) ? context.names.at(number) : QString(); };

    // The ranking, and where each pair stands in it.
    struct Standing
    {
        QString list;
        int rank = 0;
        double value = 0;
    };
    std::map<int32_t, Standing> standings;
    QJsonArray lists;
    for (const RankingList &list : ranking.lists) {
        const QString title = listTitle(list.kind, st.isPairs);
        QJsonArray rows;
        for (const RankingRow &r : list.rows) {
            QJsonObject row{{QStringLiteral("rank"), r.rank},
                            {QStringLiteral("pair"), r.number},
                            {QStringLiteral("names"), nameOf(r.number)},
                            {QStringLiteral("boards"), r.boards}};
            putValue(row, options.scoring, r.value);
            rows.append(row);
            standings[r.number] = {title, r.rank, r.value};
        }
        lists.append(QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("rows"), rows}});
    }
    const QJsonObject rankingJson{{QStringLiteral("provisional"), true},
                                  {QStringLiteral("scoring"), scoringName(options.scoring)},
                                  {QStringLiteral("lists"), lists}};
    docs->ranking = compact(rankingJson);

    // The finished boards, their travellers, and each pair's lines of them.
    QJsonArray finished;
    std::map<int32_t, QJsonArray> pairLines;
    for (const ScoredBoard &b : ranking.boards) {
        if (!b.finished)
            continue;
        finished.append(b.board);
        QJsonArray results;
        for (size_t i = 0; i < b.lines.size(); ++i) {
            const TravellerLine &l = b.lines[i];
            const ScoredResult &s = b.scores[i];
            const LineSides sides = SidesOf(l, st.isPairs);
            const QString adjusted = adjustedText(l);
            QJsonObject line{{QStringLiteral("table"), l.table.trimmed()},
                             {QStringLiteral("round"), l.cell.round},
                             {QStringLiteral("ns"), side(sides.ns)},
                             {QStringLiteral("ew"), side(sides.ew)},
                             {QStringLiteral("contract"), l.contract},
                             {QStringLiteral("declarer"), l.declarer},
                             {QStringLiteral("result"), l.result},
                             {QStringLiteral("lead"), l.lead},
                             {QStringLiteral("score"), orNull(l.nsScore)}};
            if (!adjusted.isEmpty())
                line.insert(QStringLiteral("adjusted"), adjusted);
            if (s.scored) {
                line.insert(QStringLiteral("mpNs"), twoDecimals(s.mpNs));
                line.insert(QStringLiteral("mpEw"), twoDecimals(s.mpEw));
                line.insert(QStringLiteral("impNs"), twoDecimals(s.impNs));
                line.insert(QStringLiteral("impEw"), twoDecimals(s.impEw));
            }
            results.append(line);

            // The same line as each of its pairs (players) sees it.
            for (const bool north : {true, false}) {
                const std::vector<int32_t> &own = north ? sides.ns : sides.ew;
                const std::vector<int32_t> &other = north ? sides.ew : sides.ns;
                QJsonObject mine{{QStringLiteral("board"), b.board},
                                 {QStringLiteral("round"), l.cell.round},
                                 {QStringLiteral("table"), l.table.trimmed()},
                                 {QStringLiteral("side"), north ? QStringLiteral("NS") : QStringLiteral("EW")},
                                 {QStringLiteral("against"), side(other)},
                                 {QStringLiteral("contract"), l.contract},
                                 {QStringLiteral("declarer"), l.declarer},
                                 {QStringLiteral("result"), l.result},
                                 {QStringLiteral("lead"), l.lead},
                                 {QStringLiteral("score"),
                                  l.nsScore ? QJsonValue(north ? *l.nsScore : -*l.nsScore) : QJsonValue(QJsonValue::Null)}};
                if (!adjusted.isEmpty())
                    mine.insert(QStringLiteral("adjusted"), adjusted);
                if (s.scored) {
                    if (options.scoring == Scoring::Matchpoints)
                        putValue(mine, options.scoring, north ? s.mpNs : s.mpEw);
                    else
                        putValue(mine, options.scoring, north ? s.impNs : s.impEw);
                }
                for (const int32_t p : own)
                    if (p != 0)
                        pairLines[p].append(mine);
            }
        }
        QJsonObject board{{QStringLiteral("board"), b.board},
                          {QStringLiteral("dealer"), QString(seatLetter(record.dealerOf(b.board)))},
                          {QStringLiteral("vulnerable"), vulnerabilityCode(record.vulnerabilityOf(b.board))},
                          {QStringLiteral("results"), results}};
        if (const BoardDeal *d = record.deal(b.board))
            board.insert(QStringLiteral("deal"), dealJson(*d));
        docs->board[b.board] = compact(board);
    }
    docs->boards = compact(QJsonObject{{QStringLiteral("boards"), finished}});

    for (const auto &[number, standing] : standings) {
        QJsonObject pair{{QStringLiteral("pair"), number},
                         {QStringLiteral("names"), nameOf(number)},
                         {QStringLiteral("list"), standing.list},
                         {QStringLiteral("rank"), standing.rank},
                         {QStringLiteral("boards"), pairLines[number]}};
        putValue(pair, options.scoring, standing.value);
        docs->pair[number] = compact(pair);
    }

    // How far the event is.
    const EventRecord::Counts counts = record.counts();
    int begun = 0;
    int event = 0;
    for (const ScoredBoard &b : ranking.boards) {
        event += b.tables;
        for (const TravellerLine &l : b.lines)
            begun = std::max(begun, l.cell.round);
    }
    const QJsonObject progress{
        {QStringLiteral("rounds"), QJsonObject{{QStringLiteral("begun"), begun}, {QStringLiteral("total"), st.roundCount}}},
        {QStringLiteral("results"), QJsonObject{{QStringLiteral("in"), counts.taken},
                                                {QStringLiteral("expected"), counts.expected},
                                                {QStringLiteral("event"), event}}},
        {QStringLiteral("boards"), QJsonObject{{QStringLiteral("finished"), finished.size()},
                                               {QStringLiteral("total"), int(ranking.boards.size())}}},
        {QStringLiteral("lastResult"), context.lastResult.isValid()
                                           ? QJsonValue(context.lastResult.toString(QStringLiteral("HH:mm:ss")))
                                           : QJsonValue(QJsonValue::Null)}};
    docs->progress = compact(progress);

    docs->live = compact(QJsonObject{{QStringLiteral("version"), QString::fromLatin1(context.version)},
                                     {QStringLiteral("title"), context.title},
                                     {QStringLiteral("pairs"), st.isPairs},
                                     {QStringLiteral("scoring"), scoringName(options.scoring)},
                                     {QStringLiteral("ranking"), rankingJson},
                                     {QStringLiteral("progress"), progress},
                                     {QStringLiteral("boards"), finished}});
    return docs;
}
