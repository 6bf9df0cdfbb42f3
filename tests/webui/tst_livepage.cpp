#include "tests/support/event/OpenedEvent.h"

#include "base/RunSettings.h"
#include "event/EventSession.h"
#include "event/LoadDeals.h"
#include "files/deals/PbnReader.h"
#include "files/tournament/TournamentState.h"
#include "webui/LivePage.h"
#include "webui/LiveResults.h"
#include "webui/QrCode.h"
#include "event/Pace.h"
#include "present/EventTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

QJsonObject parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", json.constData());
    return d.object();
}

// A Mitchell of three tables and three rounds, a board a round: board 1 is
// played at table 1 in round 1, table 3 in round 2, table 2 in round 3.
// North-South pairs 1-3 stay, East-West pairs 4-6 move.
struct Event : OpenedEvent
{
    Event() : OpenedEvent(1, 3, 3, 1) {}
    void play(int table, int round, const char *contract, const char *declarer, const char *result,
              const char *lead = "", int board = 1)
    {
        {
            auto db = ev.open();
            EventFixture::addResult(*db, 1, table, round, board, contract, declarer, result, lead);
        }
        session.pass();
    }
};

} // namespace

class TestLivePage : public QObject
{
    Q_OBJECT

private slots:
    // What the room may see: the ranking at once, a board's traveller only
    // once every table has played it (or the director closed the round of
    // the one missing), a pair's lines only of such boards.
    void finishedBoardsOnly()
    {
        Event e;
        e.play(1, 1, "4 S", "N", "=", "HK");
        e.play(3, 2, "4 S", "N", "+1", "D2");
        e.session.record().namesRead({{3, QStringLiteral("J Kowalski – A Nowak")}});
        LiveContext context;
        context.title = QStringLiteral("LIGA");
        context.version = "r-1";
        std::shared_ptr<LiveDocuments> docs = MakeLiveDocuments(e.session.record(), {}, context);

        const QJsonObject ranking = parse(docs->ranking);
        QCOMPARE(ranking.value("provisional").toBool(), true);
        QCOMPARE(ranking.value("scoring").toString(), QStringLiteral("mp"));
        const QJsonArray lists = ranking.value("lists").toArray();
        QCOMPARE(lists.size(), 2);
        QCOMPARE(lists[0].toObject().value("title").toString(), QStringLiteral("Linia NS"));
        const QJsonObject top = lists[0].toObject().value("rows").toArray().first().toObject();
        QCOMPARE(top.value("rank").toInt(), 1);
        QCOMPARE(top.value("pair").toInt(), 3);
        QCOMPARE(top.value("names").toString(), QStringLiteral("J Kowalski – A Nowak"));
        QCOMPARE(top.value("percent").toDouble(), 87.5); // Neuberg: 2 of 3 tables
        QCOMPARE(top.value("boards").toInt(), 1);

        QCOMPARE(parse(docs->boards).value("boards").toArray(), QJsonArray());
        QVERIFY(docs->board.empty());
        QCOMPARE(parse(docs->pair.at(3)).value("boards").toArray(), QJsonArray());
        const QJsonObject progress = parse(docs->progress);
        QCOMPARE(progress.value("rounds").toObject().value("begun").toInt(), 2);
        QCOMPARE(progress.value("rounds").toObject().value("total").toInt(), 3);
        QCOMPARE(progress.value("results").toObject().value("in").toInt(), 2);
        QCOMPARE(progress.value("results").toObject().value("event").toInt(), 9);
        QVERIFY(progress.value("lastResult").isNull());

        // The director closes round 3: the board shows though table 2 has
        // not played it.
        LiveOptions closed;
        closed.closedRound = 3;
        docs = MakeLiveDocuments(e.session.record(), closed, context);
        QCOMPARE(parse(docs->boards).value("boards").toArray(), QJsonArray{1});

        // Table 2 plays it: finished for everyone.
        e.play(2, 3, "3 NT", "N", "-1", "S5");
        docs = MakeLiveDocuments(e.session.record(), {}, context);
        QCOMPARE(parse(docs->boards).value("boards").toArray(), QJsonArray{1});
        const QJsonObject board = parse(docs->board.at(1));
        QCOMPARE(board.value("board").toInt(), 1);
        QCOMPARE(board.value("dealer").toString(), QStringLiteral("N"));
        QCOMPARE(board.value("vulnerable").toString(), QStringLiteral("None"));
        QCOMPARE(board.value("vulnerableText").toString(), QStringLiteral("po partii: nikt"));
        QVERIFY(!board.contains("deal"));
        const QJsonArray results = board.value("results").toArray();
        QCOMPARE(results.size(), 3);
        const QJsonObject best = results[0].toObject();
        QCOMPARE(best.value("table").toString(), QStringLiteral("3"));
        QCOMPARE(best.value("round").toInt(), 2);
        QCOMPARE(best.value("ns").toInt(), 3);
        QCOMPARE(best.value("ew").toInt(), 6);
        QCOMPARE(best.value("contract").toString(), QStringLiteral("4 S"));
        QCOMPARE(best.value("declarer").toString(), QStringLiteral("N"));
        QCOMPARE(best.value("result").toString(), QStringLiteral("+1"));
        QCOMPARE(best.value("lead").toString(), QStringLiteral("D2"));
        QCOMPARE(best.value("score").toInt(), 450);
        QCOMPARE(best.value("mpNs").toDouble(), 100.0);
        QCOMPARE(best.value("mpEw").toDouble(), 0.0);

        // The pair's own page: its side, its opponents, its own score.
        const QJsonObject pair = parse(docs->pair.at(5));
        QCOMPARE(pair.value("list").toString(), QStringLiteral("Linia EW"));
        const QJsonObject line = pair.value("boards").toArray().first().toObject();
        QCOMPARE(line.value("side").toString(), QStringLiteral("EW"));
        QCOMPARE(line.value("against").toInt(), 2);
        QCOMPARE(line.value("score").toInt(), 50);
        QCOMPARE(line.value("percent").toDouble(), 100.0);

        // IMPs across the field when the director chooses them.
        LiveOptions imps;
        imps.scoring = Scoring::Imps;
        docs = MakeLiveDocuments(e.session.record(), imps, context);
        const QJsonObject first = parse(docs->ranking).value("lists").toArray()[0].toObject()
                                      .value("rows").toArray().first().toObject();
        QCOMPARE(first.value("pair").toInt(), 3);
        QCOMPARE(first.value("imps").toDouble(), 6.0); // +1 and +11, averaged
        QVERIFY(!first.contains("percent"));

        const QJsonObject live = parse(docs->live);
        QCOMPARE(live.value("version").toString(), QStringLiteral("r-1"));
        QCOMPARE(live.value("title").toString(), QStringLiteral("LIGA"));
        QCOMPARE(live.value("pairs").toBool(), true);
        QCOMPARE(live.value("boards").toArray(), QJsonArray{1});
    }

    // A finished board whose deal is loaded shows it, double dummy and par.
    // Given the last documents' board parts and the boards a change named,
    // only those boards are made anew; without the boards, every one.
    void onlyTheBoardsChangedAreMadeAgain()
    {
        Event e;
        for (int round = 1; round <= 3; ++round) {
            e.play((3 - round + 1) % 3 + 1, round, "3 NT", "S", "=", "", 1);
            e.play((3 - round + 2) % 3 + 1, round, "2 H", "E", "-1", "", 2);
        }
        LiveBoardParts parts;
        const std::shared_ptr<LiveDocuments> first = MakeLiveDocuments(e.session.record(), {}, {}, &parts);
        QCOMPARE(first->board.size(), size_t(2));
        QCOMPARE(parts.size(), size_t(2));
        parts[1].document = "kept";
        parts[2].document = "kept";

        const std::set<int32_t> second{2};
        std::shared_ptr<LiveDocuments> docs = MakeLiveDocuments(e.session.record(), {}, {}, &parts, &second);
        QCOMPARE(docs->board.at(1), QByteArray("kept"));
        QCOMPARE(docs->board.at(2), first->board.at(2));
        // A pair's lines still come from every finished board.
        QCOMPARE(docs->pair.at(1), first->pair.at(1));

        parts[1].document = "kept";
        docs = MakeLiveDocuments(e.session.record(), {}, {}, &parts, nullptr);
        QCOMPARE(docs->board.at(1), first->board.at(1));
    }

    void theDealOfAFinishedBoard()
    {
        Event e;
        const QByteArray pbn = "[Board \"1\"]\n[Deal \"N:2.T98.K752.KJT84 5.J7642.986.9763 AQ8.AQ5.QJT.AQ52 "
                               "KJT97643.K3.A43.\"]\n\n";
        const DealsPlan plan = PlanDeals(e.st, ReadPbn(pbn, QStringLiteral("T.pbn")));
        LoadDeals(e.session, plan, AnalyseDeals({plan.boards[0].deal}), QStringLiteral("T.pbn"));
        for (const auto &[table, round] : {std::pair{1, 1}, {3, 2}, {2, 3}})
            e.play(table, round, "4 S", "W", "=");
        const std::shared_ptr<LiveDocuments> docs = MakeLiveDocuments(e.session.record(), {}, {});
        const QJsonObject deal = parse(docs->board.at(1)).value("deal").toObject();
        QCOMPARE(deal.value("hands").toObject().value("W").toArray(),
                 (QJsonArray{"KJT97643", "K3", "A43", ""}));
        QCOMPARE(deal.value("dd").toObject().value("N").toObject().keys().size(), 5);
        QVERIFY(deal.value("par").toObject().contains("score"));
        QVERIFY(!deal.value("par").toObject().value("contracts").toArray().isEmpty());
    }

    // The director sees what the room does not: every board, played by every
    // table or not, with the slips and the lead check; the grid of tables
    // against boards; the pace; the journal, newest first.
    void theDirectorSeesEveryBoard()
    {
        Event e;
        const QByteArray pbn = "[Board \"1\"]\n[Deal \"N:2.T98.K752.KJT84 5.J7642.986.9763 AQ8.AQ5.QJT.AQ52 "
                               "KJT97643.K3.A43.\"]\n\n";
        const DealsPlan plan = PlanDeals(e.st, ReadPbn(pbn, QStringLiteral("T.pbn")));
        LoadDeals(e.session, plan, AnalyseDeals({plan.boards[0].deal}), QStringLiteral("T.pbn"));
        e.play(1, 1, "4 S", "N", "=", "HK");  // West holds the king: a slip
        e.play(3, 2, "4 S", "N", "+1", "HJ"); // East leads his own jack
        {
            auto db = e.ev.open();
            EventFixture::addResult(*db, 1, 2, 1, 2, "2 H", "E", "-1");
            EventFixture::addResult(*db, 1, 2, 1, 2, "", "", "", "", "", true); // erased at the terminal
        }
        e.session.pass();

        const RoomPace pace = PaceOf(e.session.record(), QDateTime::currentDateTime());
        LiveContext context;
        context.version = "d-1";
        context.pace = &pace;
        context.director = true;
        const std::shared_ptr<LiveDocuments> docs = MakeLiveDocuments(e.session.record(), {}, context);
        QVERIFY(docs->board.empty()); // the room: no board finished
        const QJsonObject d = parse(docs->director);
        QCOMPARE(d.value("version").toString(), QStringLiteral("d-1"));

        const QJsonArray boards = d.value("boards").toArray();
        QCOMPARE(boards.size(), 3);
        const QJsonObject one = boards[0].toObject();
        QCOMPARE(one.value("finished").toBool(), false);
        QVERIFY(one.value("deal").toObject().contains("dd"));
        QCOMPARE(one.value("waiting").toArray(),
                 (QJsonArray{QJsonObject{{"table", "2"}, {"round", 3}}}));
        QJsonObject slip, fine;
        for (const QJsonValue &v : one.value("results").toArray())
            (v.toObject().value("table").toString() == "1" ? slip : fine) = v.toObject();
        QCOMPARE(slip.value("leadOk").toBool(), false);
        QCOMPARE(slip.value("leadFrom").toString(), QStringLiteral("W"));
        // The strongest reason first (far from double dummy may follow).
        QVERIFY(slip.value("slips").toArray()[0].toString().startsWith("wist HK jest w ręce W"));
        QVERIFY(slip.contains("dd"));
        QCOMPARE(fine.value("leadOk").toBool(), true);
        for (const QJsonValue &reason : fine.value("slips").toArray())
            QVERIFY(!reason.toString().startsWith("wist"));
        QCOMPARE(fine.value("score").toInt(), 450);
        QCOMPARE(boards[2].toObject().value("results").toArray(), QJsonArray()); // nobody played board 3
        QCOMPARE(boards[2].toObject().value("waiting").toArray().size(), 3);

        // The grid: table 1 in round 1 (board 1, a slip), table 2 yet to
        // start (board 2 erased; the room plays round 2), table 3 in round 2
        // (board 1 in, its board 3 of round 1 missing).
        const QJsonObject grid = d.value("grid").toObject();
        QCOMPARE(grid.value("boards").toArray(), (QJsonArray{1, 2, 3}));
        QStringList states;
        for (const QJsonValue &row : grid.value("rows").toArray()) {
            QStringList cells;
            for (const QJsonValue &c : row.toObject().value("cells").toArray())
                cells << QStringLiteral("%1%2").arg(c.toObject().value("s").toString()).arg(c.toObject().value("r").toInt());
            states << row.toObject().value("name").toString() + ":" + cells.join(' ');
        }
        const QString third = fine.value("slips").toArray().isEmpty() ? "in2" : "slip2";
        QCOMPARE(states,
                 (QStringList{"1:slip1 later2 later3", "2:later3 erased1 playing2", "3:" + third + " later3 missing1"}));

        const QJsonObject paced = d.value("pace").toObject();
        QCOMPARE(paced.value("summary").toString(), EventTexts::paceSummary(pace));
        QCOMPARE(paced.value("tables").toArray().size(), 3);
        const QJsonObject table3 = paced.value("tables").toArray()[2].toObject();
        QCOMPARE(table3.value("boards").toArray(), QJsonArray{1});
        QCOMPARE(table3.value("cells").toArray(), QJsonArray::fromStringList(EventTexts::paceCells(pace.tables[2])));

        const QJsonArray journal = d.value("journal").toArray();
        QVERIFY(!journal.isEmpty());
        QCOMPARE(journal.first().toObject().value("what").toString(), e.session.record().journal().last().what);

        // Not asked for: not made.
        context.director = false;
        QVERIFY(MakeLiveDocuments(e.session.record(), {}, context)->director.isEmpty());
    }

    // The page follows the record: a pass asks for new documents once the
    // program is free (many changes, one set), each with a new version,
    // and the server has them.
    void followsTheRecord()
    {
        Event e;
        LiveResults live(e.session.record());
        QVERIFY(!live.running());
        LiveServer::Options o;
        o.port = 0;
        live.start(o);
        QVERIFY(live.running());
        const QByteArray first = live.documents()->version;
        QVERIFY(!first.isEmpty());
        // The director's document with every set, behind a token of 128
        // bits made for this start.
        QVERIFY(!live.documents()->director.isEmpty());
        const QString director = live.directorUrl();
        QVERIFY2(QRegularExpression("^http://127\\.0\\.0\\.1:\\d+/sedzia/\\?t=[0-9a-f]{32}$").match(director).hasMatch(),
                 qPrintable(director));
        QVERIFY(live.paceTimer()->isActive());

        e.play(1, 1, "4 S", "N", "=");
        QVERIFY(live.publishTimer()->isActive());
        QCOMPARE(live.documents()->version, first);
        int published = 0;
        connect(&live, &LiveResults::published, this, [&] { ++published; });
        live.publishNow();
        QCOMPARE(published, 1);
        QVERIFY(!live.publishTimer()->isActive());
        QVERIFY(live.documents()->version != first);
        QCOMPARE(parse(live.documents()->progress).value("results").toObject().value("in").toInt(), 1);
        QVERIFY(!parse(live.documents()->progress).value("lastResult").isNull());

        LiveOptions imps;
        imps.scoring = Scoring::Imps;
        live.setOptions(imps);
        QCOMPARE(published, 2);
        QCOMPARE(parse(live.documents()->ranking).value("scoring").toString(), QStringLiteral("imp"));

        // The pace's tick: the director's document of a new moment, the
        // room's documents as they were.
        const std::shared_ptr<const LiveDocuments> before = live.documents();
        live.publishPace();
        QCOMPARE(published, 3);
        QVERIFY(live.documents()->version != before->version);
        QCOMPARE(live.documents()->live, before->live);
        QCOMPARE(parse(live.documents()->director).value("version").toString().toLatin1(), live.documents()->version);

        live.stop();
        QVERIFY(!live.running());
        QVERIFY(!live.paceTimer()->isActive());
        e.play(3, 2, "4 S", "N", "=");
        QVERIFY(!live.publishTimer()->isActive()); // off: nothing to publish
        live.start(o);
        QVERIFY(live.directorUrl() != director); // a new token at every start
        live.stop();
    }

    // The address as a QR code a phone reads: square, finder patterns in
    // three corners, larger for a longer address.
    void qrCodeOfTheAddress()
    {
        const QrCode qr = MakeQrCode("http://192.168.1.20:8080/");
        QVERIFY(qr.size >= 21);
        QCOMPARE(qr.dark.size(), size_t(qr.size) * size_t(qr.size));
        for (const auto &[x, y] : {std::pair{0, 0}, {qr.size - 7, 0}, {0, qr.size - 7}}) {
            QVERIFY(qr.at(x, y) && qr.at(x + 6, y + 6) && qr.at(x + 3, y + 3)); // the ring and the eye
            QVERIFY(!qr.at(x + 1, y + 1));                                       // the white ring
        }
        QVERIFY(MakeQrCode(QByteArray(300, 'a')).size > qr.size);
    }
};

QTEST_GUILESS_MAIN(TestLivePage)
#include "tst_livepage.moc"
