/*
 * Drives brixcli as a separate process against small events and checks its exit code, its output
 * and what is left in the .bws and the score file. Exit code 0 stands for success, 1 for a command
 * that ran and found something wrong, 2 for wrong arguments. Results are put straight into the
 * .bws, or played by bmsim in the individual event, and have to be transferred before check is
 * satisfied. Each test builds its own event, so their order does not matter.
 */
#include "tests/support/event/EventFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include "event/Traveller.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTime>

namespace {
ToolRun run(const QStringList &args) { return runTool(QStringLiteral("brixcli"), args); }
} // namespace

// The result commands of brixcli on a small event: one section of 4 tables,
// 4 rounds, 2 boards a round (table t plays boards 2t-1, 2t in round 1).
class TestCollectCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QFile::exists(toolPath("brixcli")))
            QSKIP("brixcli is not built");
    }

    void wrongArgumentsAreUsageErrorsAndChangeNothing_data()
    {
        QTest::addColumn<QStringList>("args"); // "BWS" stands for the event's .bws
        QTest::newRow("grid, a second file") << QStringList{"grid", "BWS", "other.bws"};
        QTest::newRow("transfer, a second file") << QStringList{"transfer", "BWS", "other.bws"};
        QTest::newRow("check, a second file") << QStringList{"check", "BWS", "other.bws"};
        QTest::newRow("correct, a second file") << QStringList{"correct", "BWS", "other.bws", "--clear-all-marks"};
        QTest::newRow("transfer, watch under 5 s") << QStringList{"transfer", "BWS", "--watch", "3"};
        // The file does not exist, yet the test wants exit code 2: the range of the slot has to be
        // checked before the file is opened.
        QTest::newRow("slot out of range, file missing")
            << QStringList{"correct", "missing.bws", "--slot", "7", "--clear-all-marks"};
        QTest::newRow("clear-mark with a field")
            << QStringList{"correct", "BWS", "--cell", "1:1", "--clear-mark", "--contract", "1 C"};
        QTest::newRow("clear-all-marks with a cell")
            << QStringList{"correct", "BWS", "--clear-all-marks", "--cell", "1:1"};
        QTest::newRow("clear-all-marks with a field")
            << QStringList{"correct", "BWS", "--clear-all-marks", "--wrong-lines"};
        QTest::newRow("wrong and right lines")
            << QStringList{"correct", "BWS", "--cell", "1:1", "--wrong-lines", "--right-lines"};
        QTest::newRow("no cell") << QStringList{"correct", "BWS", "--contract", "3 NT"};
    }
    void wrongArgumentsAreUsageErrorsAndChangeNothing()
    {
        QFETCH(QStringList, args);
        EventFixture ev(1, 4, 4, 2);
        {
            // The inner block closes this connection before brixcli opens the same file.
            auto db = ev.open();
            EventFixture::addResult(*db, 1, 1, 1, 1, "4 S", "N", "=");
            // With the mark set, a command that clears marks in spite of its wrong arguments shows
            // up in the count below.
            db->exec("UPDATE [ReceivedData] SET [Processed]=1");
        }
        // The match is case-sensitive and works inside each string: BWS becomes the path, while
        // other.bws and missing.bws stay as they are.
        args.replaceInStrings(QStringLiteral("BWS"), ev.bwsPath());
        const ToolRun r = run(args);
        QVERIFY2(r.exitCode == 2, qPrintable(r.describe()));
        QCOMPARE(r.errLines().size(), 1);
        auto db = ev.open();
        QCOMPARE(db->queryInt("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0 AND [Contract]='4 S'"), 1);
        // An untouched record reads 30000; a different value would mean that a transfer took
        // place.
        QCOMPARE(ev.scoreAt(0), qint16(30000));
    }

    void transferCorrectGridAndCheck()
    {
        EventFixture ev(1, 4, 4, 2);
        {
            auto db = ev.open();
            EventFixture::addResult(*db, 1, 1, 1, 1, "4 S", "N", "=", "HK");
            EventFixture::addResult(*db, 1, 2, 1, 4, "3 NT", "E", "-1", "C10");
        }
        ToolRun r = run({"check", ev.bwsPath()});
        QVERIFY2(r.exitCode == 1, qPrintable(r.describe()));
        QCOMPARE(r.errLines().size(), 1); // nothing taken over yet

        r = run({"transfer", ev.bwsPath()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3); // a line per result and the total
        // 4 S just made, not vulnerable on board 1: 4 x 30 for the tricks and 300 for the game
        // make 420.
        QVERIFY2(lines.at(0).startsWith("#1 table 1 round 1 board 1 -> slot 1 record 0: 420"), qPrintable(lines.at(0)));
        QCOMPARE(lines.at(2), QString("total: 2 result(s) transferred"));
        QCOMPARE(ev.scoreAt(0), qint16(420));

        r = run({"grid", ev.bwsPath()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        // Rows are tables and columns boards: table 2 has its 1 under board 4, the second of the
        // boards 3-4 it plays in round 1.
        QVERIFY2(r.out.startsWith("   1 2 3 4 5 6 7 8\n 1 1 . . . . . . .\n 2 . . . 1 . . . .\n"), qPrintable(r.out));

        r = run({"correct", ev.bwsPath(), "--cell", "1:1", "--contract", "35% - 60%"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        QVERIFY2(r.out.contains("stored: 35%-60%\n"), qPrintable(r.out));
        // After the correction the .bws and the score file differ again, so check ends with 1
        // until the next transfer.
        r = run({"check", ev.bwsPath()});
        QVERIFY2(r.exitCode == 1, qPrintable(r.describe()));
        r = run({"transfer", ev.bwsPath()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        QCOMPARE(ev.scoreAt(0), qint16(9939));
        r = run({"check", ev.bwsPath()});
        QVERIFY2(r.exitCode == 0 && r.errLines().isEmpty(), qPrintable(r.describe()));
    }

    // The console's commands: a cell's details, the counts, a traveller
    // with a slip marked, and the journal of what changed.
    void cellTravellerAndJournal()
    {
        EventFixture ev(1, 4, 4, 2);
        {
            // Board 1 at all four tables (rounds 1, 4, 3, 2): 4 S by North
            // or South, but table 2 entered East.
            auto db = ev.open();
            EventFixture::addResult(*db, 1, 1, 1, 1, "4 S", "N", "=", "HK");
            // Table t plays board set t + r - 1 in round r, less 4 when that exceeds 4. Table 2 in
            // round 4 gives 5, thus set 1, which holds board 1. As the second row added, this is
            // the #2 of the journal below.
            EventFixture::addResult(*db, 1, 2, 4, 1, "4 S", "E", "=", "HK");
            EventFixture::addResult(*db, 1, 3, 3, 1, "4 S", "S", "+1", "HK");
            EventFixture::addResult(*db, 1, 4, 2, 1, "4 S", "N", "=", "D2");
        }
        ToolRun r = run({"transfer", ev.bwsPath()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));

        r = run({"grid", ev.bwsPath(), "--cell", "3:1"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        QCOMPARE(r.out, QStringLiteral("Stół 3, rozdanie 1, runda 3\nPary: NS 3, EW 7\n"
                                       "Kontrakt 4 S, rozgrywa S, wynik +1, wist HK\nZapis NS: 450\n"));
        r = run({"grid", ev.bwsPath(), "--counts"});
        // 8 boards at 4 tables make 32 possible results, of which 4 are in.
        QVERIFY2(r.out.endsWith("wyniki: 4/32\n"), qPrintable(r.out));

        r = run({"traveller", ev.bwsPath(), "1"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QStringLiteral("runda\tstół\tpary\tkontrakt\trozgrywa\twynik\twist\tzapis NS\tna widne\tuwagi"));
        QCOMPARE(lines.at(1), QStringLiteral("3\t3\t3-7\t4 S\tS\t+1\tHK\t450\t\t"));
        // East making 4 S counts as -420 for North-South and stands last. The remark comes from
        // comparing the sides: three of the four tables have North or South as declarer.
        QCOMPARE(lines.at(4), QStringLiteral("4\t2\t2-6\t4 S\tE\t=\tHK\t-420\t\trozgrywa inna linia niż przy większości stołów "
                                                 "w tym kolorze (zamienione NS i EW?)"));
        // The arguments are well formed and only the board is unknown, hence 1 and not 2.
        r = run({"traveller", ev.bwsPath(), "99"});
        QVERIFY2(r.exitCode == 1 && r.err.contains("no board 99"), qPrintable(r.describe()));

        // Each table one board of two in its round, entered at 19:05.
        {
            auto db = ev.open();
            db->exec("UPDATE [ReceivedData] SET [DateLog]=?,[TimeLog]=?", {QDate(2026, 12, 18), QTime(19, 5)});
        }
        r = run({"pace", ev.bwsPath(), "--at", "2026-12-18 19:20"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        // Table 2 plays round 4, the latest: the others are that far behind
        // (table 1: a board of round 1, the 4 of rounds 2 and 3, and the
        // board table 2 played of round 4).
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts),
                 (QStringList{"1\t1\t1\t1\t2\t15\t6\tbehind", "1\t2\t4\t1\t2\t15\t0\t",
                              "1\t3\t3\t1\t2\t15\t2\tbehind", "1\t4\t2\t1\t2\t15\t4\tbehind"}));
        r = run({"pace", ev.bwsPath(), "--at", "19:20"});
        QVERIFY2(r.exitCode == 2, qPrintable(r.describe()));

        r = run({"correct", ev.bwsPath(), "--cell", "2:1", "--declarer", "N"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        r = run({"journal", ev.bwsPath()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        const QStringList journal = r.out.split('\n', Qt::SkipEmptyParts);
        // One entry for the transfer and one for the correction; grid, traveller and pace leave
        // none.
        QCOMPARE(journal.size(), 2);
        QVERIFY2(journal.at(0).contains("\tprzebieg\t\t\t\twyniki przeniesione do Tarna: 4"), qPrintable(journal.at(0)));
        QVERIFY2(journal.at(1).endsWith("\tpoprawka\tstół 2, rozdanie 1, runda 4\t#2\t4 S E = HK\t4 S N = HK"),
                 qPrintable(journal.at(1)));
    }

    // An individual event (the example: 5 tables of four players, 5 rounds
    // of 3 boards) played by bmsim from 19:00 at 7 minutes a board, table 2
    // at twice that: at 19:40 the others have 2 boards of round 2 (19:30,
    // 19:37), table 2 two of round 1 (19:14, 19:28), 3 boards behind.
    void paceOfAnIndividualEvent()
    {
        QTemporaryDir dir;
        const QDir from(testDataPath("../../examples/individual"));
        for (const QString &f : from.entryList(QDir::Files))
            QVERIFY(QFile::copy(from.filePath(f), dir.filePath(f)));
        // 5 rounds of 3 boards make 15 boards, each with room for 5 tables: 75 records.
        writeEmptyScoreFile(dir.filePath("INDY.ZAI"), 15 * 5);
        const QString bws = dir.filePath("INDY.bws");
        ToolRun r = run({"build", dir.filePath("INDY.IND")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        // With both rates at 0 no result is erased or entered anew, which would disturb the times.
        // A normal table ends round 1 at 19:21 and enters its next board at 19:30: 7 minutes of
        // play after 2 between the rounds.
        r = runTool("bmsim", {bws, "--seed", "3", "--erase-rate", "0", "--reenter-rate", "0", "--clock",
                              "2026-12-18 19:00", "--slow", "1:2", "--until", "2026-12-18 19:40"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        r = run({"transfer", bws});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        r = run({"pace", bws, "--at", "2026-12-18 19:40"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        // The others entered last at 19:37, 3 minutes ago. Table 2 entered at 19:28, 12 minutes
        // ago, and lacks the last board of round 1 and two of round 2.
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts),
                 (QStringList{"1\t1\t2\t2\t3\t3\t0\t", "1\t2\t1\t2\t3\t12\t3\tbehind", "1\t3\t2\t2\t3\t3\t0\t",
                              "1\t4\t2\t2\t3\t3\t0\t", "1\t5\t2\t2\t3\t3\t0\t"}));
    }
};

QTEST_GUILESS_MAIN(TestCollectCli)
#include "tst_collect_cli.moc"
