/*
 * Checks the slip rules, the traveller, the cell details, the counts and the change journal, down
 * to the Polish texts shown to the director. The slip tests build traveller lines from short
 * strings and hand them straight to MarkLikelySlips, with no database. The event tests enter rows
 * through a database handle of their own, run a pass on the session, and then read its record.
 * That order matters: a new row shows in the record after the next pass, and a correction
 * likewise. Each event test builds its own event, so none depends on what another left behind.
 */
#include "tests/support/event/OpenedEvent.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/slips/ClubSessions.h"

#include "base/BrixError.h"
#include "base/MessageTexts.h"
#include "base/RunSettings.h"
#include "base/TournamentFiles.h"
#include "event/ClearMarks.h"
#include "event/CorrectResult.h"
#include "event/EventSession.h"
#include "event/EventState.h"
#include "event/Journal.h"
#include "event/ScriptedPrompts.h"
#include "event/Traveller.h"
#include "files/deals/PbnReader.h"
#include "files/tournament/TournamentState.h"
#include "present/EventTexts.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

// "4 S N +1 450" or "4 S N +1 450 !" for a line the rules must mark, "PASS 0",
// "SPLIT" for a split score (no contract, no score).
std::vector<TravellerLine> board(const QStringList &results)
{
    std::vector<TravellerLine> lines;
    int table = 0;
    for (const QString &text : results) {
        const QStringList f = text.split(QLatin1Char(' '));
        TravellerLine l;
        // The table number goes up before the split check, so a split line uses one too. Line i of
        // the result belongs to table i + 1, whatever the row says.
        l.cell = CellId{1, ++table, 1, 1};
        if (f.at(0) == QLatin1String("SPLIT")) {
            // Pushed with the contract and the score unset. The empty nsScore tells a split score
            // from a real score of 0, as on a passed-out board.
            lines.push_back(l);
            continue;
        }
        // A contract is two words, a pass only one, and k says where the next field starts. "4 S N
        // +1 450" gives contract "4 S", declarer "N", result "+1" and score 450 from field 4;
        // "PASS 0" takes its score from field 1 and leaves declarer and result empty.
        l.contract = f.at(0) == QLatin1String("PASS") ? f.at(0) : f.at(0) + QLatin1Char(' ') + f.at(1);
        const int k = f.at(0) == QLatin1String("PASS") ? 1 : 2;
        if (k == 2) {
            l.declarer = f.at(2);
            l.result = f.at(3);
        }
        l.nsScore = f.at(k == 2 ? 4 : 1).toInt();
        lines.push_back(l);
    }
    return lines;
}

// Needs the strings with " !" still on them. The list has one entry a string in the same order, so
// it can be compared with the marks by position.
QList<bool> expectedMarks(const QStringList &results)
{
    QList<bool> marks;
    for (const QString &text : results)
        marks << text.endsWith(QLatin1String(" !"));
    return marks;
}

// An event whose tables play 3 of its 4 board sets: each table meets one set
// not at all, a cell outside the movement.
struct Event : OpenedEvent
{
    // Four tables, three rounds and two boards a set: one round expects 8 results, and board set 2
    // is boards 3 and 4.
    Event() : OpenedEvent(1, 4, 3, 2) {}
    // Returns the ID of the new row, which field() and the journal checks use to find it again.
    // The default lead HK is why the journal texts expected below end in "HK".
    qlonglong add(int table, int round, int board, const QString &contract, const QString &declarer,
                  const QString &result, const QString &lead = QStringLiteral("HK"))
    {
        auto db = ev.open();
        return EventFixture::addResult(*db, 1, table, round, board, contract, declarer, result, lead);
    }
    // The cell at a place of the grid, and what its tool tip says.
    CellId at(int column, int row) const { return CellAt(session.record(), {column, row}).value_or(CellId{}); }
    // The column is the board and the row is the table, the reverse of the order in add():
    // details(3, 2) is board 3 at table 2. When CellAt finds no cell, at() falls back to a default
    // CellId rather than reading an empty optional.
    QString details(int column, int row) const { return EventTexts::cellDetails(session.record(), at(column, row)); }
    QString field(qlonglong id, const QString &column)
    {
        auto db = ev.open();
        // A column name cannot be bound as a parameter, so it is put into the text, while the ID
        // is bound. Pass only column names written in the test. "<no row>" keeps a missing row
        // from looking like an empty field.
        QSqlQuery q = db->exec(QStringLiteral("SELECT [%1] FROM [ReceivedData] WHERE [ID]=?").arg(column), {id});
        return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }
    // Builds a new Journal on the event's path at each call, apart from the one the session uses.
    QList<JournalEntry> journal() const { return Journal(TournamentFiles(ev.base(), true)).entries(); }
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class TestConsole : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot first, and a failure here stops the run before any other test.
    void initTestCase() { QVERIFY(QDir().exists(QDir::tempPath())); }

    // Boards with known slips and boards of ordinary bridge; " !" marks the
    // lines the rules must mark, every other line must stay quiet.
    void likelySlips_data()
    {
        // The name and type here must match the QFETCH in likelySlips(). Scores are from
        // North-South's side, so a contract made by East or West is negative.
        QTest::addColumn<QStringList>("results");
        // Four tables play spades from North or South and one from East. That lone declarer on the
        // other side is the line to mark.
        QTest::newRow("sides swapped in a part score") << QStringList{
            "2 S N = 110", "2 S S +1 140", "2 S N = 110", "2 S N -1 -50", "2 S E = -110 !"};
        QTest::newRow("sides swapped in a game") << QStringList{
            "4 H S = 420", "4 H N +1 450", "4 H S = 420", "4 H W = -420 !", "4 H N -1 -50"};
        // The marked line has -2 for -100 where three other tables have +2 for 480: the same
        // contract and declarer, with only the sign different.
        QTest::newRow("sign typed wrong: +2 as -2") << QStringList{
            "4 S N +2 480", "4 S N +1 450", "4 S S +2 480", "4 S N -2 -100 !", "4 S N +2 480"};
        // 3 NT needs nine tricks, so -4 is five tricks against nine or ten elsewhere, four from
        // the nearest. The next row has -3, six tricks and three from the nearest, and must stay
        // quiet. Together they fix the limit.
        QTest::newRow("tricks four away from every other table") << QStringList{
            "3 NT N +1 430", "3 NT S = 400", "3 NT N +1 430", "3 NT N -4 -200 !", "3 NT S +1 430"};
        QTest::newRow("ordinary: one table three tricks from the others") << QStringList{
            "3 NT N +1 430", "3 NT S = 400", "3 NT N +1 430", "3 NT N -3 -150", "3 NT S +1 430"};
        QTest::newRow("ordinary: a slam bid and made at two tables") << QStringList{
            "4 S N +2 480", "6 S N = 980", "4 S S +2 480", "6 S S = 980", "4 S N +1 450", "4 S N +2 480"};
        // West three down gives North-South 300, which is 1070 below the others, yet distance in
        // score alone must not mark it.
        QTest::newRow("ordinary: the other side goes down where the rest bid a slam") << QStringList{
            "6 D N = 1370", "6 D S = 1370", "6 D N = 1370", "6 D N = 1370", "6 D S = 1370", "1 H W -3 300"};
        // 6 NT made by East is -1440, and the lowest of the other scores is -50, a gap of 1390.
        QTest::newRow("score far outside") << QStringList{
            "4 S N = 420", "4 S N +1 450", "4 S S = 420", "4 S N = 420", "6 NT E = -1440 !", "4 S N -1 -50"};
        QTest::newRow("ordinary: overtricks and undertricks") << QStringList{
            "4 S N = 420", "4 S N +1 450", "4 S S +2 480", "4 S N -1 -50", "4 S N -2 -100", "4 S S = 420"};
        QTest::newRow("ordinary: one table goes down in the game") << QStringList{
            "3 NT N = 400", "3 NT S +1 430", "3 NT N = 400", "3 NT N -2 -100", "3 NT S = 400"};
        QTest::newRow("ordinary: part scores in different strains") << QStringList{
            "2 S N = 110", "3 C E = -110", "2 H N +1 140", "1 NT S +1 120", "3 D W -1 50", "2 S N -1 -50"};
        QTest::newRow("ordinary: a doubled sacrifice") << QStringList{
            "4 S N = 420", "5 H E x -2 300", "4 S N = 420", "4 S S +1 450", "5 H W x -3 500", "4 S N = 420"};
        QTest::newRow("ordinary: a slam bid at one table") << QStringList{
            "4 S N +2 480", "6 S N = 980", "4 S S +2 480", "4 S N +1 450", "4 S N +2 480"};
        QTest::newRow("two results: never a flag") << QStringList{"6 NT N = 990", "6 NT E -3 300"};
        // The shape of a swapped side, but with only two other tables to compare with.
        // travellerOfAnEvent() relies on the same limit.
        QTest::newRow("three results of one strain: too few to swap") << QStringList{
            "4 H N = 420", "4 H N = 420", "4 H E = -420"};
        QTest::newRow("passed out and a split score") << QStringList{
            "PASS 0", "1 NT N = 90", "PASS 0", "1 NT S -1 -50", "2 C W = -90", "SPLIT"};
    }
    void likelySlips()
    {
        QFETCH(QStringList, results);
        QStringList cleaned;
        // The two characters of " !" come off before parsing, so the rules see nothing of the
        // expected answer. The uncut strings go to expectedMarks() later.
        for (const QString &r : results)
            cleaned << (r.endsWith(QLatin1String(" !")) ? r.chopped(2) : r);
        std::vector<TravellerLine> lines = board(cleaned);
        // Marks the lines in place, without a deal. The comparison below is by position, so the
        // lines must keep their order.
        MarkLikelySlips(lines);
        QList<bool> marks;
        QStringList why;
        // The reasons are gathered only for the failure message: "|" parts the reasons of one
        // line, " / " parts the lines.
        for (const TravellerLine &l : lines) {
            marks << l.marked();
            QStringList reasons;
            for (const SlipReason r : l.reasons)
                reasons << EventTexts::slip(r, l);
            why << reasons.join(QLatin1Char('|'));
        }
        QVERIFY2(marks == expectedMarks(results), qPrintable(why.join(QStringLiteral(" / "))));
    }

    // With the deal known: the lead must come from the hand on declarer's
    // left. Every hand one suit here: North holds the spades, East the
    // hearts, South the diamonds, West the clubs.
    void leadFromTheRightHand_data()
    {
        QTest::addColumn<QString>("declarer");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<bool>("withDeal");
        QTest::addColumn<QString>("holder"); // the seat named when marked
        // With North declaring, East leads and holds the hearts, so HA is quiet while C10 belongs
        // to West. With East declaring, the leader is South, who holds the diamonds, so C5 is
        // again in West's hand.
        QTest::newRow("from the hand on declarer's left") << "N" << "HA" << true << "";
        QTest::newRow("from that hand's partner") << "N" << "C10" << true << "W";
        QTest::newRow("from declarer's own hand") << "N" << "SK" << true << "N";
        QTest::newRow("from dummy, East declaring") << "E" << "C5" << true << "W";
        QTest::newRow("no lead entered") << "N" << "" << true << "";
        QTest::newRow("no deal loaded") << "N" << "C10" << false << "";
    }
    void leadFromTheRightHand()
    {
        QFETCH(QString, declarer);
        QFETCH(QString, lead);
        QFETCH(bool, withDeal);
        QFETCH(QString, holder);
        BoardDeal deal;
        // One index serves for both seat and suit, which gives each hand a single suit. 0x7FFC
        // sets bits 2 to 14, thirteen cards, with the ace at bit 14.
        for (int seat = 0; seat < 4; ++seat)
            deal.deal.at(Seat(seat), Suit(seat)) = 0x7FFC; // the deuce to the ace
        TravellerLine l;
        l.contract = QStringLiteral("2 S");
        l.declarer = declarer;
        l.result = QStringLiteral("=");
        l.lead = lead;
        std::vector<TravellerLine> lines{l};
        // The null pointer stands for a board without a deal. The C10 lead that is marked with the
        // deal must then pass unmarked.
        MarkLikelySlips(lines, withDeal ? &deal : nullptr);
        QCOMPARE(lines[0].marked(), !holder.isEmpty());
        // An empty holder means no mark is expected. The return is needed because front() on an
        // empty list of reasons is undefined.
        if (holder.isEmpty())
            return;
        QCOMPARE(lines[0].reasons.front(), SlipReason::LeadNotInHand);
        const QString text = EventTexts::slip(lines[0].reasons.front(), lines[0]);
        QVERIFY2(text.startsWith(QStringLiteral("wist ") + lead + QStringLiteral(" jest w ręce ") + holder), qPrintable(text));
    }

    // On boards dealt and played as a club plays them, with slips planted:
    // the slips caught and the clean lines left alone, with and without the
    // deals (bench_slips prints the figures).
    void slipsOfClubSessions()
    {
        const std::vector<ClubBoard> boards = ClubSessions(testDataPath(QStringLiteral("deals")));
        const SlipFigures dealt = MarkAndCount(boards, true);
        // Makes sure there are enough clean lines for the next limit to mean something; with none
        // at all, 0 <= 0 would pass.
        QVERIFY(dealt.clean >= 1000);
        // At most 3 false alarms in 1000 clean lines. Both sides are multiplied because an integer
        // division would cut the ratio down to 0. The limits below work the same way: 6 in 10 for
        // the sign slips, 85 in 100 for the sides.
        QVERIFY2(dealt.falseAlarms * 1000 <= 3 * dealt.clean, qPrintable(QString::number(dealt.falseAlarms)));
        QCOMPARE(dealt.sideWithLeadCaught, dealt.sideWithLead);
        QVERIFY2(dealt.signCaught2 * 10 >= 6 * dealt.signSlips2,
                 qPrintable(QStringLiteral("%1/%2").arg(dealt.signCaught2).arg(dealt.signSlips2)));
        // The same boards without their deals. The lead rule has nothing to go by here, and the
        // limit for false alarms is wider, 5 in 1000.
        const SlipFigures blind = MarkAndCount(boards, false);
        QVERIFY2(blind.falseAlarms * 1000 <= 5 * blind.clean, qPrintable(QString::number(blind.falseAlarms)));
        QVERIFY2(blind.sideCaught * 100 >= 85 * blind.sideSlips,
                 qPrintable(QStringLiteral("%1/%2").arg(blind.sideCaught).arg(blind.sideSlips)));
    }

    void travellerIsSortedByScore()
    {
        std::vector<TravellerLine> lines = board({"4 S N = 420", "SPLIT", "4 S N -1 -50", "4 S N +1 450"});
        // Best score for North-South first, and the line without a score last: 420, none, -50, 450
        // becomes 450, 420, -50, none.
        SortTraveller(lines);
        QCOMPARE(lines[0].nsScore, std::optional<int32_t>(450));
        QCOMPARE(lines[1].nsScore, std::optional<int32_t>(420));
        QCOMPARE(lines[2].nsScore, std::optional<int32_t>(-50));
        QVERIFY(!lines[3].nsScore);
    }

    // What a cell's tool tip says, from what the pass and the refresh read.
    void cellDetails()
    {
        Event e;
        // Table 2 plays board set 2 (boards 3-4) in round 1, set 3 in round 2.
        e.add(2, 1, 3, "4 S", "N", "+1", "HK");
        e.session.pass();
        const QString filled = e.details(3, 2);
        QCOMPARE(filled, QStringLiteral("Stół 2, rozdanie 3, runda 1\nPary: NS 2, EW 6\n"
                                        "Kontrakt 4 S, rozgrywa N, wynik +1, wist HK\nZapis NS: 450"));
        // Board 4 belongs to the set in play but has no result, so the text names the pairs due to
        // play it.
        QCOMPARE(e.details(4, 2), QStringLiteral("Stół 2, rozdanie 4, runda 1\nBrak wyniku; grają pary: NS 2, EW 6"));
        QCOMPARE(e.details(5, 2), QStringLiteral("Stół 2, rozdanie 5, runda 2\nBrak wyniku; grają pary: NS 2, EW 6"));
        // Table 2 never meets board set 1: outside the movement.
        QCOMPARE(e.details(1, 2), QString());

        // Entered again at the table, then corrected: both said.
        e.add(2, 1, 3, "4 S", "N", "=", "HK");
        // The second row for the same cell replaces the first in the text, 420 instead of 450, and
        // the number of entries goes up to 2.
        e.session.pass();
        QVERIFY(e.details(3, 2).endsWith(QStringLiteral("Zapis NS: 420\nWprowadzony 2 razy")));
        ScriptedPrompts none;
        // The callback stands in for the dialog: it edits the form, and what it returns decides
        // whether the correction is stored. The correction does not count as another entry, since
        // the text checked below still says 2.
        QCOMPARE(CorrectResult(e.session, e.at(3, 2), [](CorrectionForm &f) { return f.selectTrick(QStringLiteral("+2")); }),
                 Correction::Stored);
        e.session.pass();
        QVERIFY2(e.details(3, 2).endsWith(QStringLiteral("wynik +2, wist HK\nZapis NS: 480\nWynik poprawiony\n"
                                                                    "Wprowadzony 2 razy")),
                 qPrintable(e.details(3, 2)));

        // A new session over the same event knows the correction from the journal.
        TournamentState again;
        const RunSettings settings;
        EventSession later(again, settings);
        auto db = e.ev.open();
        again = e.ev.loadState(*db);
        // One handle loads the state and then passes to the session, so db must not be used after
        // the move. Only refresh() runs here, no pass, and this session never saw the correction
        // being made.
        later.open(std::move(db));
        later.refresh();
        QVERIFY(EventTexts::cellDetails(later.record(), *CellAt(later.record(), {3, 2})).contains(QStringLiteral("Wynik poprawiony")));
    }

    void countsInTheRoundsBegun()
    {
        Event e;
        QCOMPARE(e.session.record().counts().taken, 0);
        QCOMPARE(e.session.record().counts().expected, 0); // nothing begun
        e.add(1, 1, 1, "3 NT", "N", "=");
        e.add(3, 1, 5, "3 NT", "N", "=");
        e.session.pass();
        // Two tables have sent in a board each, but the whole of round 1 is expected as soon as it
        // has begun.
        QCOMPARE(e.session.record().counts().taken, 2);
        QCOMPARE(e.session.record().counts().expected, 8); // round 1: 4 tables x 2 boards
        e.add(1, 2, 3, "3 NT", "N", "=");
        e.session.pass();
        QCOMPARE(e.session.record().counts().taken, 3);
        // A single result in round 2 begins that round for all the tables: 2 rounds x 8 boards =
        // 16.
        QCOMPARE(e.session.record().counts().expected, 16);
        QVERIFY(e.session.record().lastPass().isValid());
    }

    void travellerOfAnEvent()
    {
        Event e;
        // Board 1 (set 1): tables 1, 4 and 3 in rounds 1, 2 and 3.
        e.add(1, 1, 1, "4 H", "S", "=");
        e.add(4, 2, 1, "4 H", "W", "=");
        e.add(3, 3, 1, "4 H", "N", "+1");
        e.session.pass();
        const std::vector<TravellerLine> lines = e.session.record().traveller(1);
        QCOMPARE(int(lines.size()), 3);
        // The lines come back by score, not in order of entry: 450 from table 3, then 420 from
        // table 1, then -420, where West made the contract.
        QCOMPARE(EventTexts::score(lines[0].records, lines[0].wrongLines), QStringLiteral("450"));
        QCOMPARE(lines[0].table.trimmed(), QStringLiteral("3"));
        QCOMPARE(EventTexts::players(lines[0], true), QStringLiteral("3-7"));
        QCOMPARE(lines[0].cell.round, 3);
        QCOMPARE(EventTexts::score(lines[2].records, lines[2].wrongLines), QStringLiteral("-420"));
        // PlaceOf goes the other way from CellAt, from the cell back to column 1 (the board) and
        // row 3 (the table).
        QCOMPARE(PlaceOf(e.session.record(), lines[0].cell), (GridPlace{1, 3}));
        // Three results are too few to call the West declarer a slip.
        QVERIFY(!lines[2].marked());

        // Pairs in the wrong lines: Tarn's mark (one added to the score
        // word) is no part of the score shown.
        {
            auto db = e.ev.open();
            EventFixture::addResult(*db, 1, 2, 1, 3, "2 C", "W", "-1", "D5", "*");
        }
        e.session.pass();
        // Three slots a board, counted from zero: board 3 starts at 2 * 3 = 6. The stored word is
        // 100 + 1 = 101, and the record must give back 100.
        QCOMPARE(e.ev.scoreAt(2 * 3 + 0), qint16(101)); // board 3, slot 1: 100 (East-West vulnerable) and the mark
        QCOMPARE(e.session.record().traveller(3).at(0).nsScore, std::optional<int32_t>(100));
        const TravellerLine wrong = e.session.record().traveller(3).at(0);
        QCOMPARE(EventTexts::score(wrong.records, wrong.wrongLines), QStringLiteral("100 (złe linie)"));
        QVERIFY(e.details(3, 2).endsWith(QStringLiteral("Zapis NS: 100 (złe linie)")));
    }

    // Every change a director makes is in the journal; a pass only when it
    // took results.
    // The words a deal is shown in: the tricks in their Polish forms, a
    // hand with a void, par with a sacrifice.
    void dealTexts()
    {
        // One trick is "lewa", 2 to 4 are "lewy", the rest "lew". 12 and 13 take "lew" although
        // they end in 2 and 3, while 22 goes back to "lewy".
        const std::pair<int, const char *> counts[] = {{0, "0 lew"}, {1, "1 lewa"},  {2, "2 lewy"},
                                                        {4, "4 lewy"}, {5, "5 lew"}, {12, "12 lew"},
                                                        {13, "13 lew"}, {22, "22 lewy"}};
        for (const auto &[count, text] : counts)
            QCOMPARE(EventTexts::tricks(count), QString::fromUtf8(text));

        // PBN lists the hands clockwise from the seat before the colon, and the suits of a hand as
        // spades, hearts, diamonds, clubs between dots. The second hand is therefore East's, with
        // an empty spade suit before its first dot.
        const std::vector<PbnBoard> boards =
            ReadPbn("[Board \"1\"]\n[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\n",
                    QStringLiteral("t.pbn"));
        QCOMPARE(boards.size(), size_t(1));
        QCOMPARE(EventTexts::hand(boards[0].deal, Seat::East), QStringLiteral("♠— ♥AKQJT98765432 ♦— ♣—"));

        // The par is filled in by hand, so only its wording is tested. The last two numbers of a
        // contract are the overtricks and the undertricks: 0, 4 prints "-4" and 1, 0 prints "+1".
        ParResult par;
        par.score = -1100;
        par.contracts.push_back(ParContract{6, Strain::Hearts, false, {Seat::East, Seat::West}, 0, 0});
        par.contracts.push_back(ParContract{7, Strain::Clubs, true, {Seat::North}, 0, 4});
        QCOMPARE(EventTexts::par(par), QStringLiteral("-1100 (6♥ EW; 7♣x N -4)"));
        par = ParResult{420, {ParContract{3, Strain::NoTrump, false, {Seat::South}, 1, 0}}};
        QCOMPARE(EventTexts::par(par), QStringLiteral("+420 (3BA S +1)"));
    }

    void journalOfChanges()
    {
        Event e;
        const qlonglong id = e.add(1, 1, 1, "4 H", "S", "=");
        e.session.pass();
        e.session.pass(); // nothing new: no line
        QCOMPARE(CorrectResult(e.session, e.at(1, 1),
                                   [](CorrectionForm &f) {
                                       f.contract = QStringLiteral("4 S");
                                       return AcceptCorrection(f);
                                   }),
                 Correction::Stored);
        // The correction leaves the row to be taken again, so this pass does write a line. The
        // passes after the cleared mark and before ClearEveryMark work alike: the last one puts
        // back the single mark that the final command then clears and counts.
        e.session.pass();
        QVERIFY(ClearResultMark(e.session, e.at(1, 1)));
        e.session.pass();
        ScriptedPrompts prompts;
        ClearEveryMark(e.session, prompts);
        QCOMPARE(prompts.askedTexts(), QStringList{Msg::StartWatchingManually});

        const QList<JournalEntry> lines = e.journal();
        QStringList kinds;
        for (const JournalEntry &l : lines)
            kinds << l.what;
        // The order is that of the calls above, without the empty second pass. The indexes used
        // below rest on it: 1 is the correction, 3 the cleared mark, 5 the clearing of all marks.
        QCOMPARE(kinds, (QStringList{JournalKind::Pass, JournalKind::Correction, JournalKind::Pass,
                                      JournalKind::MarkCleared, JournalKind::Pass, JournalKind::AllMarksCleared}));
        QCOMPARE(lines[1].id, id);
        QCOMPARE(lines[1].cell, QStringLiteral("stół 1, rozdanie 1, runda 1"));
        QCOMPARE(lines[1].before, QStringLiteral("4 H S = HK"));
        QCOMPARE(lines[1].after, QStringLiteral("4 S S = HK"));
        QVERIFY(!lines[1].computer.isEmpty());
        QVERIFY(lines[1].time.isValid());
        QCOMPARE(lines[0].after, QStringLiteral("wyniki przeniesione do Tarna: 1"));
        QCOMPARE(lines[3].before, QStringLiteral("4 S S = HK (w Tarnie)"));
        QCOMPARE(lines[5].before, QStringLiteral("zaznaczonych wierszy: 1"));
        // Plain UTF-8 text, one line a change.
        const QString text = QString::fromUtf8(readFileBytes(TournamentFiles(e.ev.base(), true).journal()));
        QCOMPARE(text.count(QLatin1Char('\n')), 6);
        QVERIFY(text.contains(QStringLiteral("stół 1")));
    }

    // A journal that cannot be written stops the change.
    void noJournalNoChange()
    {
        Event e;
        const qlonglong id = e.add(1, 1, 1, "4 H", "S", "=");
        e.session.pass();
        // The removal succeeds only if the pass has already written a journal. The folder then
        // made under the same name cannot be opened as a file for writing.
        QVERIFY(QFile::remove(TournamentFiles(e.ev.base(), true).journal()));
        QVERIFY(QDir().mkpath(TournamentFiles(e.ev.base(), true).journal() + QStringLiteral("/x"))); // a folder in its place
        try {
            CorrectResult(e.session, e.at(1, 1), [](CorrectionForm &f) { return f.selectTrick(QStringLiteral("+1")); });
            QFAIL("the correction went on without its journal");
        } catch (const BrixError &err) {
            QVERIFY2(err.text().contains(QStringLiteral("dziennika zmian")), qPrintable(err.text()));
        }
        // The row keeps its old result and its mark, and the grid still shows round 1. A change
        // must therefore fail on the journal before it touches the data.
        QCOMPARE(e.field(id, "Result"), QStringLiteral("="));
        QCOMPARE(e.field(id, "Processed").toInt() != 0, true);
        QCOMPARE(e.session.record().grid().round(1, 1), std::optional<int32_t>(1));
        QVERIFY_THROWS_EXCEPTION(BrixError, ClearResultMark(e.session, e.at(1, 1)));
        QCOMPARE(e.field(id, "Processed").toInt() != 0, true);
    }

    // The window's commands try in short steps while the terminals' server
    // holds the file, and give up with one message, having changed nothing.
    void aCommandThatCannotGetTheFile()
    {
        // Sets up the session by hand instead of using Event, because the test needs its own wait
        // callback and has to hold the file itself.
        EventFixture ev(1, 4, 3, 2);
        TournamentState st;
        {
            auto db = ev.open();
            st = ev.loadState(*db);
            EventFixture::addResult(*db, 1, 1, 1, 1, "4 H", "S", "=");
        }
        const RunSettings settings;
        EventSession session(st, settings);
        session.open(ev.bwsPath());
        int waits = 0;
        // The callback counts the waits instead of sleeping, so the test loses no time. It also
        // checks that each step has the agreed length.
        session.setCommandWait([&](int ms) {
            ++waits;
            QCOMPARE(ms, EventSession::CommandStepMs);
        },
                               300);
        session.refresh();
        session.pass();
        // Taken after the pass, which had to write the mark this test tries to clear. The optional
        // lets reset() free the file halfway through the test.
        std::optional<HeldDatabase> server(std::in_place, ev.bwsPath(), HeldDatabase::Hold::Exclusive);
        QVERIFY(server->isHeld());
        try {
            ClearResultMark(session, *CellAt(session.record(), {1, 1}));
            QFAIL("the mark was cleared under the server's lock");
        } catch (const BrixBusyError &) {
            QFAIL("a lock must end in the command's own message");
        } catch (const BrixError &err) {
            QVERIFY2(err.text().startsWith(Msg::BwsBusyNothingChanged), qPrintable(err.text()));
        }
        QVERIFY(waits >= 1);
        QCOMPARE(session.record().grid().round(1, 1), std::optional<int32_t>(1));
        // The exclusive hold has to go before the test opens the file to look at the rows.
        server.reset();
        auto db = ev.open();
        QCOMPARE(db->queryInt("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0"), 1);
        QVERIFY(Journal(TournamentFiles(ev.base(), true)).entries().size() == 1); // the pass, nothing more
        // The same command works once the file is free, so the failed attempt left nothing behind
        // that blocks it.
        QVERIFY(ClearResultMark(session, *CellAt(session.record(), {1, 1})));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include has to follow the class
// because Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
