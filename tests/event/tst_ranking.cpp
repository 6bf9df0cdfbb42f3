#include "tests/support/event/EventFixture.h"

#include "base/RunSettings.h"
#include "event/EventSession.h"
#include "event/Ranking.h"
#include "files/results/ResultFiles.h"
#include "files/tournament/TournamentState.h"

#include <QTest>

namespace {

// A line of a board from its score as a director writes it: "420", "-50",
// "40-60" (a split score), "avg" (an average).
TravellerLine line(const QString &text, int32_t ns = 0, int32_t ew = 0)
{
    TravellerLine l;
    l.nsPair = ns;
    l.ewPair = ew;
    if (text == QLatin1String("avg")) {
        l.records.scoreWord = ScoreWords::Average;
        l.records.contract.bytes[0] = ContractKind::Average;
    } else if (text.contains(QLatin1Char('-')) && !text.startsWith(QLatin1Char('-'))) {
        const QStringList p = text.split(QLatin1Char('-'));
        l.records.scoreWord = ScoreWord(EncodeSplitScore(p[0].toInt(), p[1].toInt()));
        l.records.contract.bytes[0] = ContractKind::Split;
    } else {
        l.nsScore = text.toInt();
        l.records.scoreWord = ScoreWord(text.toInt());
        l.records.contract.bytes[0] = 4;
    }
    return l;
}

std::vector<TravellerLine> lines(const QStringList &scores)
{
    std::vector<TravellerLine> out;
    for (const QString &s : scores)
        out.push_back(line(s));
    return out;
}

QString shown(const std::vector<ScoredResult> &scored, bool imps)
{
    QStringList out;
    for (const ScoredResult &s : scored)
        out << (s.scored ? QString::number(imps ? s.impNs : s.mpNs, 'f', 3) + QLatin1Char('/')
                               + QString::number(imps ? s.impEw : s.mpEw, 'f', 3)
                         : QStringLiteral("-"));
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestRanking : public QObject
{
    Q_OBJECT

private slots:
    // Worked by hand: matchpoints (2 a result beaten, 1 a tie, in percent of
    // 2 (N - 1)), Neuberg's (MP + 1) x N / n - 1 where fewer results than
    // tables came in, adjusted scores as their percentages, IMPs across the
    // field as the mean of each comparison.
    void scoresOfABoard_data()
    {
        QTest::addColumn<int>("tables");
        QTest::addColumn<QStringList>("scores");
        QTest::addColumn<QString>("matchpoints"); // NS/EW percent, each line
        QTest::addColumn<QString>("imps");        // NS/EW IMPs, each line

        QTest::newRow("every table, a tie")
            << 5 << QStringList{"420", "420", "450", "170", "-50"}
            << "62.500/37.500 62.500/37.500 100.000/0.000 25.000/75.000 0.000/100.000"
            << "3.750/-3.750 3.750/-3.750 5.000/-5.000 -3.250/3.250 -9.250/9.250";
        QTest::newRow("Neuberg: four results of five tables")
            << 5 << QStringList{"420", "450", "170", "-50"}
            << "65.625/34.375 96.875/3.125 34.375/65.625 3.125/96.875"
            << "5.000/-5.000 6.333/-6.333 -2.333/2.333 -9.000/9.000";
        QTest::newRow("an adjusted score takes no part, the others Neuberg'd")
            << 5 << QStringList{"420", "40-60", "450", "170", "-50"}
            << "65.625/34.375 40.000/60.000 96.875/3.125 34.375/65.625 3.125/96.875"
            << "5.000/-5.000 -3.000/3.000 6.333/-6.333 -2.333/2.333 -9.000/9.000";
        QTest::newRow("an average, and a split that gives both sides less")
            << 3 << QStringList{"avg", "40-40", "100"} << "50.000/50.000 40.000/40.000 50.000/50.000"
            << "0.000/0.000 -3.000/-3.000 0.000/0.000";
        QTest::newRow("a lone result of three tables")
            << 3 << QStringList{"-1100"} << "50.000/50.000" << "0.000/0.000";
        QTest::newRow("a board one table plays") << 1 << QStringList{"620"} << "50.000/50.000" << "0.000/0.000";
        QTest::newRow("more results than the movement knows: the results are the field")
            << 0 << QStringList{"100", "200"} << "0.000/100.000 100.000/0.000" << "-3.000/3.000 3.000/-3.000";
        QTest::newRow("nothing scorable") << 3 << QStringList{} << "" << "";
    }

    void scoresOfABoard()
    {
        QFETCH(int, tables);
        QFETCH(QStringList, scores);
        QFETCH(QString, matchpoints);
        QFETCH(QString, imps);
        const std::vector<ScoredResult> scored = ScoreBoard(lines(scores), tables);
        QCOMPARE(shown(scored, false), matchpoints);
        QCOMPARE(shown(scored, true), imps);
    }

    void impTable()
    {
        const std::pair<int, int> cases[] = {{0, 0},     {10, 0},    {20, 1},     {40, 1},     {50, 2},
                                             {80, 2},    {90, 3},    {490, 10},   {500, 11},   {590, 11},
                                             {600, 12},  {1090, 14}, {1100, 15},  {2490, 20},  {2500, 21},
                                             {3990, 23}, {4000, 24}, {7600, 24},  {-30, -1},   {-1100, -15}};
        for (const auto &[difference, imps] : cases)
            QCOMPARE(ImpsFor(difference), imps);
    }

    // A pair's percent is the mean of its boards', its IMPs their sum;
    // equal as shown shares a place; a pair that sat in the wrong lines
    // gets the side it sat at; in a Mitchell each line is its own list.
    void ranksFromTheBoards()
    {
        ScoredBoard one;
        one.lines = {line("420", 1, 11), line("450", 2, 12), line("-50", 3, 13)};
        ScoredBoard two;
        two.lines = {line("100", 1, 12), line("100", 2, 13), line("-100", 3, 11)};
        two.lines[2].wrongLines = true; // pair 11 sat North-South, pair 3 East-West
        for (ScoredBoard *b : {&one, &two})
            b->scores = ScoreBoard(b->lines, 3);

        const std::vector<RankingList> mitchell =
            RankBoards({one, two}, Scoring::Matchpoints, true, std::set<int32_t>{1, 2, 3});
        QCOMPARE(mitchell.size(), size_t(2));
        QCOMPARE(mitchell[0].kind, RankingList::Kind::NorthSouth);
        QStringList ns, ew;
        for (const RankingRow &r : mitchell[0].rows)
            ns << QStringLiteral("%1:%2=%3/%4").arg(r.rank).arg(r.number).arg(r.value).arg(r.boards);
        for (const RankingRow &r : mitchell[1].rows)
            ew << QStringLiteral("%1:%2=%3/%4").arg(r.rank).arg(r.number).arg(r.value).arg(r.boards);
        // Board two, North-South seats: 100, 100 (ties: 75% each) and pair
        // 11's -100 (0%); pair 3 at East-West there: 100%.
        QCOMPARE(ns, (QStringList{"1:2=87.5/2", "2:1=62.5/2", "3:3=50/2"}));
        QCOMPARE(ew, (QStringList{"1:13=62.5/2", "2:11=25/2", "3:12=12.5/2"}));

        const std::vector<RankingList> howell = RankBoards({one, two}, Scoring::Imps, true, std::nullopt);
        QCOMPARE(howell.size(), size_t(1));
        QCOMPARE(howell[0].kind, RankingList::Kind::Everyone);
        QCOMPARE(howell[0].rows.size(), size_t(6));
        QCOMPARE(howell[0].rows.front().number, 2);
        // Pair 2: +6 IMPs on board one (+1, +11), +2.5 on board two (0, +5).
        QCOMPARE(howell[0].rows.front().value, 8.5);

        // An individual event: North and South share North-South's score.
        TravellerLine solo = line("420", 1, 2);
        solo.south = 3;
        solo.west = 4;
        ScoredBoard three;
        three.lines = {solo, line("-50", 5, 6)};
        three.lines[1].south = 7;
        three.lines[1].west = 8;
        three.scores = ScoreBoard(three.lines, 2);
        const std::vector<RankingList> players = RankBoards({three}, Scoring::Matchpoints, false, std::nullopt);
        QStringList top;
        for (const RankingRow &r : players[0].rows)
            top << QStringLiteral("%1:%2").arg(r.rank).arg(r.number);
        QCOMPARE(top, (QStringList{"1:1", "1:3", "1:6", "1:8", "5:2", "5:4", "5:5", "5:7"}));
    }

    // From the record of a running Mitchell of three tables: a board is
    // finished when all three have played it, or when the director closed
    // the round its missing table plays it in; until then fewer results are
    // Neuberg'd against three tables.
    void rankedFromTheRecord()
    {
        EventFixture ev(1, 3, 3, 1);
        TournamentState st;
        RunSettings settings;
        EventSession session(st, settings);
        {
            auto db = ev.open();
            st = ev.loadState(*db);
            // Board 1: table 1 in round 1, table 3 in round 2, table 2 in round 3.
            EventFixture::addResult(*db, 1, 1, 1, 1, "4 S", "N", "=");
            EventFixture::addResult(*db, 1, 3, 2, 1, "4 S", "N", "+1");
            session.open(std::move(db));
        }
        session.refresh();
        session.pass();
        Ranking r = RankEvent(session.record(), Scoring::Matchpoints);
        QCOMPARE(r.boards.size(), size_t(3));
        QCOMPARE(r.boards[0].tables, 3);
        QCOMPARE(r.boards[0].results, 2);
        QVERIFY(!r.boards[0].finished);
        QVERIFY(!RankEvent(session.record(), Scoring::Matchpoints, 2).boards[0].finished);
        QVERIFY(RankEvent(session.record(), Scoring::Matchpoints, 3).boards[0].finished);
        QVERIFY(!RankEvent(session.record(), Scoring::Matchpoints, 3).boards[1].finished); // nobody played it yet
        QCOMPARE(r.lists.size(), size_t(2));
        QCOMPARE(r.lists[0].rows.front().number, 3); // 450: (2 + 1) x 3 / 2 - 1 of 4
        QCOMPARE(r.lists[0].rows.front().value, 87.5);

        {
            auto db = ev.open();
            EventFixture::addResult(*db, 1, 2, 3, 1, "3 NT", "N", "-1");
        }
        session.pass();
        r = RankEvent(session.record(), Scoring::Matchpoints);
        QVERIFY(r.boards[0].finished);
        QStringList ns;
        for (const RankingRow &row : r.lists[0].rows)
            ns << QStringLiteral("%1=%2").arg(row.number).arg(row.value);
        QCOMPARE(ns, (QStringList{"3=100", "1=50", "2=0"}));
        QCOMPARE(r.lists[1].rows.front().number, 5); // East-West against the -50
    }
};

QTEST_GUILESS_MAIN(TestRanking)
#include "tst_ranking.moc"
