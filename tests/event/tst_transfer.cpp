#include "tests/support/event/EventFixture.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/TestFiles.h"

#include "base/BrixError.h"
#include "base/RunSettings.h"
#include "bws/Clients.h"
#include "event/EventSession.h"
#include "event/EventState.h"
#include "event/OpenBws.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {
QByteArray knt(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes)
        b.append(char(v));
    return b;
}

int marked(BwsDatabase &db, const QString &column)
{
    return db.queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [%1]<>0").arg(column));
}

// A pass, and what it took over shown in a grid as the record shows it.
PassOutcome passInto(ResultTransfer &transfer, BwsDatabase &db, StatusGrid &grid)
{
    const PassOutcome out = transfer.PollResults(db);
    grid.showPass(out);
    return out;
}
} // namespace

// One section, 4 tables, 4 rounds, 2 boards a round: board set j is at table t
// in round r when j = t + r - 1 (cyclically); result slot = round; 4 results a
// board, so board b's slot s is record (b - 1) * 4 + s - 1.
class TestTransfer : public QObject
{
    Q_OBJECT
private slots:
    void transfersNewResultsIntoTheirSlotsAndMarksThem()
    {
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        StatusGrid grid;
        grid.build(st);
        // table 1 round 1 plays boards 1-2; table 1 round 2 plays boards 3-4
        EventFixture::addResult(*db, 1, 1, 1, 2, "4 S x", "N", "+1", "HK");
        EventFixture::addResult(*db, 1, 1, 2, 3, "3 NT", "E", "-2", "D10");
        EventFixture::addResult(*db, 1, 2, 1, 4, "PASS", "", "");
        EventFixture::addResult(*db, 1, 3, 1, 5, "", "", "", "", "Not played");
        EventFixture::addResult(*db, 1, 4, 1, 7, "", "", "", "", "35%-60%");

        ResultTransfer transfer(st, 0);
        const PassOutcome out = passInto(transfer, *db, grid);
        QCOMPARE(out.transferred.size(), 5);
        QCOMPARE(out.skipped, 0);
        QVERIFY(!transfer.busy());

        QCOMPARE(ev.scoreAt(4), qint16(990)); // board 2, slot 1
        QCOMPARE(ev.contractAt(4), knt({4, 3, 1, 0, 2, 12, 1, 0}));
        QCOMPARE(ev.scoreAt(9), qint16(200)); // board 3 slot 2: East vulnerable two down
        QCOMPARE(ev.contractAt(9), knt({3, 4, 0, 1, 1, 9, 0xFE, 0xFF}));
        QCOMPARE(ev.scoreAt(12), qint16(0)); // board 4 slot 1: passed out
        QCOMPARE(ev.contractAt(12), knt({0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(ev.scoreAt(16), qint16(10000)); // board 5: "Not played" is an average
        QCOMPARE(ev.contractAt(16).at(0), char(8));
        QCOMPARE(ev.scoreAt(24), qint16(9939)); // board 7: split 35%-60%
        QCOMPARE(ev.contractAt(24), knt({10, 0, 0, 0, 0, 0, char(9939 & 0xFF), char(9939 >> 8)}));
        QCOMPARE(ev.scoreAt(0), qint16(30000)); // untouched slots stay empty
        QCOMPARE(ev.contractAt(0).at(0), char(9));

        QCOMPARE(grid.cell(2, 1), QString("1"));
        QCOMPARE(grid.cell(3, 1), QString("2"));
        QCOMPARE(marked(*db, "Processed"), 5);
        QCOMPARE(marked(*db, "Processed1"), 0);

        // nothing new: the next pass writes nothing
        writeFileBytes(ev.scorePath(), readFileBytes(ev.scorePath())); // same bytes
        QCOMPARE(passInto(transfer, *db, grid).transferred.size(), 0);
    }

    void laterEntriesAndErasuresOverwriteInIdOrder()
    {
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        StatusGrid grid;
        grid.build(st);
        ResultTransfer transfer(st, 0);
        EventFixture::addResult(*db, 1, 1, 1, 1, "2 H", "S", "=", "C2");
        EventFixture::addResult(*db, 1, 1, 1, 1, "2 H", "S", "+1", "C2"); // changed on the terminal
        passInto(transfer, *db, grid);
        QCOMPARE(ev.scoreAt(0), qint16(140));
        QCOMPARE(grid.cell(1, 1), QString("1"));

        EventFixture::addResult(*db, 1, 1, 1, 1, "2 H", "S", "+1", "C2", "", true); // deleted on the terminal
        passInto(transfer, *db, grid);
        QCOMPARE(ev.scoreAt(0), qint16(30000));
        QCOMPARE(ev.contractAt(0), knt({9, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(grid.cell(1, 1), QString());

        // "*": the pairs sat in the wrong lines, one point more
        EventFixture::addResult(*db, 1, 1, 1, 1, "4 S", "N", "=", "", "*");
        passInto(transfer, *db, grid);
        QCOMPARE(ev.scoreAt(0), qint16(421));
    }

    void rowsThatCannotBePlacedStayNewAndUntouched()
    {
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        ResultTransfer transfer(st, 0);
        const QByteArray scoresBefore = readFileBytes(ev.scorePath());
        db->exec("INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board],[Contract],[NS/EW],[Result]) "
                 "VALUES (NULL,1,1,1,'1 C','N','=')");
        EventFixture::addResult(*db, 9, 1, 1, 1, "1 C", "N", "=");          // unknown section
        EventFixture::addResult(*db, 1, 1, 1, 3, "1 C", "N", "=");          // board of another set
        EventFixture::addResult(*db, 1, 1, 7, 1, "1 C", "N", "=");          // round not in the movement
        EventFixture::addResult(*db, 1, 2147483647, 1, 1, "1 C", "N", "="); // absurd table
        EventFixture::addResult(*db, -5, -5, -5, -5, "1 C", "N", "=");
        db->exec("INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board]) VALUES (1,1,1,99999999999)");
        for (int pass = 0; pass < 2; ++pass) {
            const PassOutcome out = transfer.PollResults(*db);
            QCOMPARE(out.transferred.size(), 0);
            QCOMPARE(out.skipped, 7);
        }
        QCOMPARE(readFileBytes(ev.scorePath()), scoresBefore);
        QCOMPARE(marked(*db, "Processed"), 0);
    }

    void aSlotBeyondTheBoardsResultsIsNotPlaced()
    {
        // custom_Tarn above resultsPerBoard would land among the next board's results
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        db->exec("UPDATE [RoundData] SET [custom_Tarn]=5 WHERE [Table]=1 AND [Round]=1");
        TournamentState st = ev.loadState(*db);
        ResultTransfer transfer(st, 0);
        EventFixture::addResult(*db, 1, 1, 1, 1, "1 C", "N", "=");
        const PassOutcome out = transfer.PollResults(*db);
        QCOMPARE(out.transferred.size(), 0);
        QCOMPARE(out.skipped, 1);
        QCOMPARE(ev.scoreAt(4), qint16(30000));
    }

    void aFailingPassKeepsWhatItWroteAndTheNextPassGoesOn()
    {
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        ResultTransfer transfer(st, 0);
        EventFixture::addResult(*db, 1, 1, 1, 1, "1 NT", "N", "=");  // record 0
        EventFixture::addResult(*db, 1, 1, 2, 4, "1 NT", "N", "+1"); // board 4 slot 2: record 13
        EventFixture::addResult(*db, 1, 2, 1, 3, "1 NT", "N", "+2"); // board 3 slot 1: record 8
        // Tarn's score file ends after board 3's first results
        const QByteArray full = readFileBytes(ev.scorePath());
        writeFileBytes(ev.scorePath(), full.left(2 * 10));

        try {
            transfer.PollResults(*db);
            QFAIL("a record beyond the end of the score file must fail the pass");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains("LIGA.ZAP"), qPrintable(e.text()));
        }
        QVERIFY(!transfer.busy()); // the next pass is not blocked
        QCOMPARE(transfer.lastOutcome().transferred.size(), 1);
        QCOMPARE(ev.scoreAt(0), qint16(90));
        QCOMPARE(readFileBytes(ev.scorePath()).size(), 20); // never extended
        QCOMPARE(db->queryInt("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0 AND [ID]=1"), 1);
        QCOMPARE(marked(*db, "Processed"), 1); // the failing row and the one after it stay new

        writeFileBytes(ev.scorePath(), full);
        const PassOutcome out = transfer.PollResults(*db);
        QCOMPARE(out.transferred.size(), 2);
        QCOMPARE(ev.scoreAt(13), qint16(120));
        QCOMPARE(ev.scoreAt(8), qint16(150));
        QCOMPARE(marked(*db, "Processed"), 3);
    }

    // The window's pass (the session's): a failure is shown while the pass
    // still counts as under way, and a tick meanwhile does nothing.
    void theWindowsPassHoldsTheFlagWhileItsErrorIsShown()
    {
        EventFixture ev(1, 4, 4, 2);
        TournamentState st;
        {
            auto db = ev.open();
            st = ev.loadState(*db);
            EventFixture::addResult(*db, 1, 1, 1, 1, "1 NT", "N", "=");
        }
        const RunSettings settings;
        EventSession session(st, settings);
        session.open(ev.bwsPath());
        QVERIFY(QFile::rename(ev.kntPath(), ev.base() + ".away"));

        int reports = 0;
        PassOutcome duringReport;
        const PassOutcome out = session.pass([&](const BrixError &e) {
            ++reports;
            QVERIFY(e.text().contains("LIGA.KNT"));
            QVERIFY(session.passUnderWay());
            duringReport = session.pass([](const BrixError &) {}); // a tick while the error box is open
        });
        QCOMPARE(reports, 1);
        QCOMPARE(duringReport.status, PassOutcome::Status::Busy);
        QCOMPARE(out.status, PassOutcome::Status::Failed);
        QVERIFY(out.error.contains("LIGA.KNT"));
        QVERIFY(!session.passUnderWay()); // released once the director has read it

        QVERIFY(QFile::rename(ev.base() + ".away", ev.kntPath()));
        const PassOutcome next = session.pass([](const BrixError &) { QFAIL("no error expected"); });
        QCOMPARE(next.status, PassOutcome::Status::Done);
        QCOMPARE(next.transferred.size(), 1);
        QCOMPARE(ev.scoreAt(0), qint16(90));
    }

    void aMissingResultFileIsReportedByName_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("score file") << ".ZAP";
        QTest::newRow("contract file") << ".KNT";
    }
    void aMissingResultFileIsReportedByName()
    {
        QFETCH(QString, extension);
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        ResultTransfer transfer(st, 0);
        EventFixture::addResult(*db, 1, 1, 1, 1, "1 NT", "N", "=");
        QVERIFY(QFile::rename(ev.base() + extension, ev.base() + ".away"));
        try {
            transfer.PollResults(*db);
            QFAIL("a missing result file must fail the pass");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains("LIGA" + extension), qPrintable(e.text()));
        }
        QVERIFY(!QFile::exists(ev.base() + extension)); // never created
        QCOMPARE(marked(*db, "Processed"), 0);
        QVERIFY(!transfer.busy());
    }

    void aReadOnlyResultFileFailsThePass()
    {
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        ResultTransfer transfer(st, 0);
        EventFixture::addResult(*db, 1, 1, 1, 1, "1 NT", "N", "=");
        const QByteArray before = readFileBytes(ev.kntPath());
        {
            ReadOnlyFile readOnly(ev.scorePath());
            if (!readOnly.isReadOnly())
                QSKIP("the score file cannot be made read-only here");
            QVERIFY_THROWS_EXCEPTION(BrixError, transfer.PollResults(*db));
        }
        QCOMPARE(marked(*db, "Processed"), 0);
        QCOMPARE(readFileBytes(ev.kntPath()), before); // neither file written
        QVERIFY(!transfer.busy());
        QCOMPARE(transfer.PollResults(*db).transferred.size(), 1); // writable again: taken over
    }

    void aDatabaseLockedMidPassIsTriedAgain()
    {
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open(300);
        TournamentState st = ev.loadState(*db);
        ResultTransfer transfer(st, 0);
        EventFixture::addResult(*db, 1, 1, 1, 1, "3 NT", "S", "=");
        EventFixture::addResult(*db, 1, 2, 1, 3, "4 H", "W", "-1");

        // The terminals' server is in the middle of a write: readers may read,
        // nobody else may write until it commits.
        {
            HeldDatabase server(ev.bwsPath(), HeldDatabase::Hold::Writing);
            QVERIFY(server.isHeld());

            QVERIFY_THROWS_EXCEPTION(BrixBusyError, transfer.PollResults(*db));
            QVERIFY(!transfer.busy());
            QCOMPARE(ev.scoreAt(0), qint16(400)); // written, just not yet marked
        }
        QCOMPARE(marked(*db, "Processed"), 0);

        const PassOutcome out = transfer.PollResults(*db);
        QCOMPARE(out.transferred.size(), 2); // written again, the same records
        QCOMPARE(ev.scoreAt(0), qint16(400));
        QCOMPARE(ev.scoreAt(8), qint16(100));
        QCOMPARE(marked(*db, "Processed"), 2);
    }

    // The window's tick while the terminals' server holds the database: no
    // error box, the flag is free at once, nothing is marked, and the next
    // tick takes the results. Each way the server can hold it: in the middle
    // of a write (the pass reads, writes Tarn's files, and cannot mark), or
    // locked outright (the pass cannot even read).
    void theWindowsPassGivesUpOnALockWithoutAReport_data()
    {
        QTest::addColumn<int>("hold");
        QTest::addColumn<bool>("filesWritten");
        QTest::newRow("server writing") << int(HeldDatabase::Hold::Writing) << true;
        QTest::newRow("server holds it exclusively") << int(HeldDatabase::Hold::Exclusive) << false;
    }
    void theWindowsPassGivesUpOnALockWithoutAReport()
    {
        QFETCH(int, hold);
        QFETCH(bool, filesWritten);
        EventFixture ev(1, 4, 4, 2);
        {
            auto setup = ev.open();
            EventFixture::addResult(*setup, 1, 1, 1, 1, "3 NT", "S", "=");
            EventFixture::addResult(*setup, 1, 2, 1, 3, "4 H", "W", "-1");
        }
        TournamentState st;
        {
            auto setup = ev.open();
            st = ev.loadState(*setup);
        }
        // The window's session: its pass connection, opened at the first
        // pass, waits PollingBusyTimeoutMs for a lock.
        const RunSettings settings;
        EventSession session(st, settings);
        session.open(ev.bwsPath());
        int reports = 0;
        auto report = [&](const BrixError &) { ++reports; };
        {
            HeldDatabase server(ev.bwsPath(), HeldDatabase::Hold(hold));
            QVERIFY(server.isHeld());
            const PassOutcome out = session.pass(report);
            QCOMPARE(out.status, PassOutcome::Status::Locked);
            QVERIFY2(out.error.contains(ev.bwsPath()), qPrintable(out.error));
            QCOMPARE(reports, 0);
            QVERIFY(!session.passUnderWay());
            QCOMPARE(ev.scoreAt(0), qint16(filesWritten ? 400 : 30000));
        }
        auto db = ev.open();
        QCOMPARE(marked(*db, "Processed"), 0);

        const PassOutcome next = session.pass(report);
        QCOMPARE(next.status, PassOutcome::Status::Done);
        QCOMPARE(next.transferred.size(), 2);
        QCOMPARE(reports, 0);
        QCOMPARE(ev.scoreAt(0), qint16(400));
        QCOMPARE(ev.scoreAt(8), qint16(100));
        QCOMPARE(session.record().grid().cell(1, 1), QString("1"));
        QCOMPARE(marked(*db, "Processed"), 2);
    }

    void aPassAskedForDuringAPassChangesNothing()
    {
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        ResultTransfer transfer(st, 0);
        EventFixture::addResult(*db, 1, 1, 1, 1, "3 NT", "S", "=");
        EventFixture::addResult(*db, 1, 2, 1, 3, "4 H", "W", "-1");
        // A pass asked for while the first one writes its first result.
        std::optional<PassOutcome> nested;
        transfer.setOnWritten([&](const TransferredResult &) {
            if (nested)
                return;
            QVERIFY(transfer.busy());
            nested = transfer.PollResults(*db);
        });
        const PassOutcome out = transfer.PollResults(*db);
        QVERIFY(nested.has_value());
        QCOMPARE(nested->status, PassOutcome::Status::Busy);
        QCOMPARE(nested->transferred.size(), 0);
        // The first pass went on as if nothing had been asked.
        QCOMPARE(out.status, PassOutcome::Status::Done);
        QCOMPARE(out.transferred.size(), 2);
        QCOMPARE(marked(*db, "Processed"), 2);
        QVERIFY(!transfer.busy());
    }

    void twoCopiesEachTransferEveryResultOnceIntoTheirOwnFiles()
    {
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState first = ev.loadState(*db);
        TournamentState second = ev.loadState(*db);
        // the second copy keeps its own copy of Tarn's files
        const QString otherBase = ev.base() + "_2";
        for (const char *ext : {".inf", ".ZAP", ".KNT"})
            QVERIFY(QFile::copy(ev.base() + ext, otherBase + ext));
        second.tournamentBase = otherBase;
        ResultTransfer a(first, 0), b(second, 2);
        EventFixture::addResult(*db, 1, 1, 1, 1, "3 NT", "S", "=");
        EventFixture::addResult(*db, 1, 3, 2, 7, "2 S", "E", "=");
        QCOMPARE(a.PollResults(*db).transferred.size(), 2);
        EventFixture::addResult(*db, 1, 4, 1, 8, "1 C", "W", "-1");
        QCOMPARE(b.PollResults(*db).transferred.size(), 3);
        QCOMPARE(a.PollResults(*db).transferred.size(), 1);
        QCOMPARE(a.PollResults(*db).transferred.size(), 0);
        QCOMPARE(b.PollResults(*db).transferred.size(), 0);
        QCOMPARE(readFileBytes(ev.scorePath()), readFileBytes(otherBase + ".ZAP"));
        QCOMPARE(readFileBytes(ev.kntPath()), readFileBytes(otherBase + ".KNT"));
        QCOMPARE(marked(*db, "Processed"), 3);
        QCOMPARE(marked(*db, "Processed2"), 3);
        QCOMPARE(marked(*db, "Processed1"), 0);
    }

    // Yes/no columns reach the program as booleans, integers (1, or -1 as
    // Access stores True) or, through the bridge and an ODBC driver that does
    // not know the column's type, as text: "1", "-1", "True".
    void yesNoValuesInEveryFormTheDriversGive_data()
    {
        QTest::addColumn<bool>("bridge");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("erased");
        QTest::newRow("integer 1") << false << QVariant(1) << true;
        QTest::newRow("Access's -1") << false << QVariant(-1) << true;
        QTest::newRow("text True") << false << QVariant("True") << true;
        QTest::newRow("text yes") << false << QVariant("yes") << true;
        QTest::newRow("text False") << false << QVariant("False") << false;
        QTest::newRow("NULL") << false << QVariant() << false;
        QTest::newRow("bridge, 1") << true << QVariant(1) << true;
        QTest::newRow("bridge, -1") << true << QVariant(-1) << true;
        QTest::newRow("bridge, text true") << true << QVariant("true") << true;
        QTest::newRow("bridge, 0") << true << QVariant(0) << false;
    }
    void yesNoValuesInEveryFormTheDriversGive()
    {
        QFETCH(bool, bridge);
        QFETCH(QVariant, stored);
        QFETCH(bool, erased);
        EventFixture ev(1, 4, 4, 2);
        {
            auto setup = ev.open();
            const qlonglong id = EventFixture::addResult(*setup, 1, 1, 1, 1, "3 NT", "S", "=");
            setup->exec("UPDATE [ReceivedData] SET [Erased]=? WHERE [ID]=?", {stored, id});
            setup->exec("UPDATE [Settings] SET [custom_pairs]=?", {stored});
        }
        auto db = BwsDatabase::open(ev.bwsPath(), bridge ? BwsDatabase::Driver::Bridge : BwsDatabase::Driver::Native);
        // custom_pairs read the same way: an individual event only where it
        // says no; NULL counts as a pairs event
        QCOMPARE(ReadIsPairs(*db), erased || stored.isNull());
        db->exec("UPDATE [Settings] SET [custom_pairs]=1");
        TournamentState st = ev.loadState(*db);
        StatusGrid grid;
        grid.build(st);
        const PassOutcome out = ResultTransfer(st, 0).PollResults(*db);
        grid.showPass(out);
        QCOMPARE(out.transferred.size(), 1);
        QCOMPARE(out.transferred.first().erased, erased);
        QCOMPARE(ev.scoreAt(0), qint16(erased ? 30000 : 400));
        QCOMPARE(ev.contractAt(0).at(0), char(erased ? 9 : 3));
        QCOMPARE(marked(*db, "Processed"), 1);

        StatusGrid refreshed;
        refreshed.build(st);
        RefreshGrid(st, *db, refreshed, 0);
        QCOMPARE(refreshed.cell(1, 1), erased ? QString() : QString("1"));
    }

    void aRowChangedDuringThePassIsNotMarkedAndIsWrittenAgain()
    {
        // Another program (a second brixcli correcting a result) changes a
        // row after this pass has read it: the pass writes what it read, but
        // must not mark the row, or the correction would never reach Tarn.
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        const qlonglong first = EventFixture::addResult(*db, 1, 1, 1, 1, "3 NT", "S", "=");
        const qlonglong second = EventFixture::addResult(*db, 1, 2, 1, 3, "4 H", "W", "-1");
        auto other = ev.open();
        ResultTransfer transfer(st, 0);
        transfer.setOnWritten([&](const TransferredResult &t) {
            if (t.id == first)
                other->exec("UPDATE [ReceivedData] SET [Contract]='4 S',[Result]='+1',[Processed]=0 WHERE [ID]=?",
                            {first});
        });
        const PassOutcome out = transfer.PollResults(*db);
        QCOMPARE(out.transferred.size(), 2);
        QCOMPARE(ev.scoreAt(0), qint16(400)); // what was read
        QCOMPARE(db->queryInt("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0 AND [ID]=?", {first}), 0);
        QCOMPARE(db->queryInt("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0 AND [ID]=?", {second}), 1);

        transfer.setOnWritten({});
        const PassOutcome again = transfer.PollResults(*db);
        QCOMPARE(again.transferred.size(), 1);
        QCOMPARE(again.transferred.first().id, first);
        QCOMPARE(ev.scoreAt(0), qint16(450)); // the correction: 4 S +1 by South, nobody vulnerable
        QCOMPARE(marked(*db, "Processed"), 2);
    }

    void aFileThatIsNoDatabaseIsAClearError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("LIGA.bws");
        writeFileBytes(path, "this is Tarn's note, not a database\n");
        try {
            BwsDatabase::open(path);
            QFAIL("a text file must not open as a .bws");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains(path), qPrintable(e.text()));
        }
    }
};

QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
