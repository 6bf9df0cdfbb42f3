/*
 * Checks how a stored result is corrected, from the row in [ReceivedData] through the form and
 * back into the row, and then how the next transfer pass scores it. The database tests work on an
 * Event of their own, so rows and marks do not carry over between them. A pass marks the rows it
 * has taken. BeginCorrection then fills a form from the row behind a cell, AcceptCorrection checks
 * and tidies the typed text, and ApplyCorrection writes it and takes the mark off, so that a
 * further pass reads the row again. The tests of the form alone need no database.
 */
#include "tests/support/event/EventFixture.h"

#include "event/Corrections.h"
#include "event/ScriptedPrompts.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"
#include "tests/support/ToolRun.h"

#include <QTest>

namespace {
// Members are initialised in the order they are declared: the database is opened from ev, the
// state is loaded from the database, and the grid is built from the state in the constructor's
// body. Moving a member up would make it use one that does not exist yet.
struct Event
{
    EventFixture ev{1, 4, 4, 2};
    std::unique_ptr<BwsDatabase> db = ev.open();
    TournamentState st = ev.loadState(*db);
    StatusGrid grid;
    Event() { grid.build(st); }
    // The 0 selects the plain [Processed] column for the marks. The transfer object is new at each
    // call, so what a second pass skips is decided by the marks in the database.
    void pass() { grid.showPass(ResultTransfer(st, 0).PollResults(*db)); }
    // The column name is put into the SQL text because a bound value cannot stand for a column. A
    // missing row gives a text of its own, so it is not taken for an empty or null field, which
    // reads as "".
    QString field(qlonglong id, const QString &column)
    {
        QSqlQuery q = db->exec(QStringLiteral("SELECT [%1] FROM [ReceivedData] WHERE [ID]=?").arg(column), {id});
        return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }
};
} // namespace

// QTest runs the private slots as tests; a slot ending in _data runs first and supplies the rows
// for the test of the same name.
class TestCorrections : public QObject
{
    Q_OBJECT
private slots:
    void acceptingTheDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // This is the text left in the form, for refused input too: two blanks come back as "",
        // while "4S" comes back as typed.
        QTest::addColumn<QString>("stored");
        QTest::newRow("lower case no-trump doubled") << "3 nt x" << true << "3 NT x";
        QTest::newRow("upper case redouble") << "4 S XX" << true << "4 S xx";
        QTest::newRow("plain") << " 2 c " << true << "2 C";
        QTest::newRow("pass any case") << "pAsS" << true << "PASS";
        QTest::newRow("level above 7") << "8 S" << false << "8 S";
        QTest::newRow("no space after level") << "4S" << false << "4S";
        QTest::newRow("doubling glued to NT") << "3 NTx" << false << "3 NTx";
        QTest::newRow("N without T") << "3 N" << false << "3 N";
        QTest::newRow("triple") << "2 H xxx" << false << "2 H xxx";
        QTest::newRow("empty") << "  " << false << "";
        QTest::newRow("split with spaces") << "35% - 60%" << true << "35%-60%";
        QTest::newRow("average") << "50%-50%" << true << "50%-50%";
        QTest::newRow("split not in steps of 5") << "33%-60%" << false << "33%-60%";
        QTest::newRow("split above 100") << "105%-0%" << false << "105%-0%";
    }
    void acceptingTheDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        CorrectionForm f;
        f.contract = typed;
        // Declarer, lead, tricks and the wrong-lines box are filled beforehand, so that it shows
        // whether accepting clears them.
        f.selectDeclarer("S");
        f.selectLead("HK");
        f.selectTrick("+1");
        f.wrongLines = true;
        QCOMPARE(AcceptCorrection(f), accepted);
        QCOMPARE(f.contract, stored);
        QCOMPARE(f.contractFocus, !accepted);
        // a split score clears the other fields before it is checked; PASS once accepted
        const bool clears = stored.contains('%') || (accepted && stored == "PASS");
        // For example "33%-60%" is refused and still loses its declarer, because it holds a
        // percent sign; the refused "4S" keeps it.
        QCOMPARE(f.declarerText().isEmpty(), clears);
        QCOMPARE(f.trickText().isEmpty(), clears);
        if (stored.contains('%'))
            QVERIFY(!f.wrongLines);
    }

    // The list follows from the level: 3 NT needs 6+3=9 tricks, which leaves 4 possible overtricks
    // and 9 undertricks. At level 7 all 13 are needed, so there is no "+1" and the list runs down
    // to "-13".
    void tricksOfferedForTheLevel()
    {
        CorrectionForm f;
        f.contract = "3 NT";
        QVERIFY(f.selectTrick("-5"));
        RebuildTricksList(f);
        QCOMPARE(f.tricks, (QStringList{"=", "+1", "-1", "+2", "-2", "+3", "-3", "+4", "-4", "-5", "-6", "-7",
                                        "-8", "-9"}));
        QCOMPARE(f.trickText(), QString("-5")); // still offered: kept
        f.contract = "7 C xx";
        RebuildTricksList(f);
        QCOMPARE(f.tricks.first(), QString("="));
        QVERIFY(!f.tricks.contains("+1"));
        QCOMPARE(f.tricks.last(), QString("-13"));
        QCOMPARE(f.trickText(), QString("-5"));
        // "=" is a valid choice until the list is rebuilt for PASS; the list is then empty and the
        // selected index must fall back to -1.
        f.selectTrick("=");
        f.contract = "PASS";
        RebuildTricksList(f);
        QVERIFY(f.tricks.isEmpty());
        QCOMPARE(f.trick, -1);
    }

    void correctsTheNewestValidRowInPlace()
    {
        Event e;
        // table 2 round 1 plays boards 3-4
        EventFixture::addResult(*e.db, 1, 2, 1, 3, "4 H", "S", "=", "C2");
        // The same board is entered twice; this later row, with another result, another lead and
        // the "*" remark, is the one the form must show.
        const qlonglong newest = EventFixture::addResult(*e.db, 1, 2, 1, 3, "4 H", "S", "-1", "C3", "*");
        EventFixture::addResult(*e.db, 1, 2, 1, 4, "1 C", "N", "="); // another board
        e.pass();
        QCOMPARE(e.grid.cell(3, 2), QString("1"));

        // The cell is given as section, table, round and board, the order addResult takes them in
        // too.
        auto s = BeginCorrection(e.st, *e.db, CellId{1, 2, 1, 3});
        QVERIFY(s.has_value());
        QCOMPARE(s->id, newest);
        QCOMPARE(s->form.labelRound, QString("Runda 1"));
        QCOMPARE(s->form.labelTable, QString("Stół A2(0-0)"));
        QCOMPARE(s->form.labelBoard, QString("Rozdanie 3"));
        QCOMPARE(s->form.contract, QString("4 H"));
        QCOMPARE(s->form.declarerText(), QString("S"));
        QCOMPARE(s->form.leadText(), QString("C3"));
        QCOMPARE(s->form.trickText(), QString("-1"));
        QVERIFY(s->form.wrongLines);

        s->form.contract = "4 s x";
        // The list is rebuilt before the choice is made, since only a result in the list can be
        // selected.
        RebuildTricksList(s->form);
        s->form.selectTrick("+1");
        s->form.wrongLines = false;
        QVERIFY(AcceptCorrection(s->form));
        // The count is taken before storing, to show that the correction changes the existing row
        // and adds none.
        const int rowsBefore = e.db->queryInt("SELECT COUNT(*) FROM [ReceivedData]");
        ApplyCorrection(*e.db, *s, 0);
        QCOMPARE(e.db->queryInt("SELECT COUNT(*) FROM [ReceivedData]"), rowsBefore);
        QCOMPARE(e.field(newest, "Contract"), QString("4 S x"));
        QCOMPARE(e.field(newest, "Result"), QString("+1"));
        QCOMPARE(e.field(newest, "Remarks"), QString(""));
        QCOMPARE(e.field(newest, "Board"), QString("3"));
        QCOMPARE(e.field(newest, "Processed"), QString("0"));

        // the next pass writes the corrected result into the same slot
        e.grid.clearData();
        e.pass();
        // 4 S doubled with one overtrick, not vulnerable: 240 for the tricks, 300 for game, 50 for
        // the doubled contract and 100 for the overtrick make 690.
        QCOMPARE(e.ev.scoreAt(8), qint16(690)); // board 3: East-West vulnerable, South declares
        QCOMPARE(e.grid.cell(3, 2), QString("1"));
    }

    void aSplitScoreAndWrongLinesAreStoredAsTheWindowDoes()
    {
        Event e;
        const qlonglong id = EventFixture::addResult(*e.db, 1, 1, 1, 1, "4 S", "N", "=", "HA");
        e.pass();
        auto s = BeginCorrection(e.st, *e.db, CellId{1, 1, 1, 1});
        QVERIFY(s);
        // A split score has no contract: storing moves the text to [Remarks] without its blanks
        // and empties the contract, the declarer and the lead.
        s->form.contract = "35% - 60%";
        QVERIFY(AcceptCorrection(s->form));
        ApplyCorrection(*e.db, *s, 0);
        QCOMPARE(e.field(id, "Contract"), QString(""));
        QCOMPARE(e.field(id, "Remarks"), QString("35%-60%"));
        QCOMPARE(e.field(id, "NS/EW"), QString(""));
        QCOMPARE(e.field(id, "LeadCard"), QString(""));
        e.pass();
        QCOMPARE(e.ev.scoreAt(0), qint16(9939));

        // The form is read anew from the row, so this also checks that a stored split score finds
        // its way back.
        s = BeginCorrection(e.st, *e.db, CellId{1, 1, 1, 1});
        QVERIFY(s);
        QCOMPARE(s->form.contract, QString("35%-60%")); // a split score shows in the contract box
        s->form.contract = "4 S";
        // Declarer and result have to be chosen again, because the split score emptied them.
        s->form.selectDeclarer("N");
        s->form.selectTrick("=");
        s->form.wrongLines = true;
        QVERIFY(AcceptCorrection(s->form));
        ApplyCorrection(*e.db, *s, 0);
        QCOMPARE(e.field(id, "Remarks"), QString("*"));
        e.pass();
        // 4 S made exactly with nobody vulnerable is 420; with the wrong-lines mark the score kept
        // is 421.
        QCOMPARE(e.ev.scoreAt(0), qint16(421));
    }

    // The form takes a split score whatever follows it; a text that its
    // column cannot hold is refused with the column named, and nothing of
    // the correction is stored.
    void aCorrectionLongerThanItsColumnIsRefused()
    {
        Event e;
        const qlonglong id = EventFixture::addResult(*e.db, 1, 1, 1, 1, "4 S", "N", "=", "HA");
        e.pass();
        auto s = BeginCorrection(e.st, *e.db, CellId{1, 1, 1, 1});
        QVERIFY(s);
        // 7 characters and 300 more make 307, over the column's 255.
        s->form.contract = "35%-60%" + QString(300, QLatin1Char('x'));
        QVERIFY(AcceptCorrection(s->form));
        const QString text = brixErrorText([&] { ApplyCorrection(*e.db, *s, 0); });
        QVERIFY2(text.contains(QStringLiteral("[Remarks]")) && text.contains(QStringLiteral("255")), qPrintable(text));
        QCOMPARE(e.field(id, "Contract"), QString("4 S"));
        QCOMPARE(e.field(id, "Remarks"), QString(""));
        // The mark set by the pass is still there, so the refused correction did not release the
        // row for another transfer either.
        QCOMPARE(e.db->queryInt("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0"), 1);
    }

    void nothingToCorrectWhereTheNewestRowWasErasedOrTheCellIsEmpty()
    {
        Event e;
        EventFixture::addResult(*e.db, 1, 1, 1, 1, "4 S", "N", "=");
        e.pass();
        // The last argument enters the row as erased. It is now the newest row for the cell, and
        // the older valid row must not be offered in its place.
        EventFixture::addResult(*e.db, 1, 1, 1, 1, "4 S", "N", "=", "", "", true);
        // the grid still shows the round until the next pass; the command finds nothing
        QVERIFY(!BeginCorrection(e.st, *e.db, CellId{1, 1, 1, 1}));
        QVERIFY(!BeginCorrection(e.st, *e.db, CellId{1, 1, 0, 5})); // a cell that shows no result
        // a table, round and board set that the movement does not have
        QVERIFY(!BeginCorrection(e.st, *e.db, CellId{1, 1, 1, 5}));
        QVERIFY(!BeginCorrection(e.st, *e.db, CellId{1, 1, 1, 99})); // no such board
    }

    void clearingOneMarkAndAllMarks()
    {
        Event e;
        const qlonglong a = EventFixture::addResult(*e.db, 1, 1, 1, 1, "4 S", "N", "=");
        const qlonglong b = EventFixture::addResult(*e.db, 1, 1, 2, 3, "2 C", "E", "=");
        EventFixture::addResult(*e.db, 1, 1, 2, 3, "2 C", "E", "=", "", "", true);
        // The marks of a second copy are set as well, to show below that clearing one column
        // leaves the other.
        e.db->exec("UPDATE [ReceivedData] SET [Processed3]=1");
        e.pass();

        QVERIFY(!ClearMark(e.st, *e.db, CellId{1, 1, 2, 1}, 0)); // not the round it was played in
        QVERIFY(ClearMark(e.st, *e.db, CellId{1, 1, 1, 1}, 0));
        QCOMPARE(e.field(a, "Processed"), QString("0"));
        QCOMPARE(e.field(b, "Processed"), QString("1"));
        // Only row a has lost its mark, so one row is taken; this poll marks it again.
        QCOMPARE(ResultTransfer(e.st, 0).PollResults(*e.db).transferred.size(), 1);

        ScriptedPrompts prompts;
        ClearAllMarks(*e.db, 0, prompts);
        QCOMPARE(prompts.askedTexts(), QStringList{"Czuwanie uruchom teraz ręcznie."});
        QCOMPARE(e.db->queryInt("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0"), 0);
        QCOMPARE(e.db->queryInt("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed3]<>0"), 3);
        // every result is transferred again, erased ones included, in ID order
        QCOMPARE(ResultTransfer(e.st, 0).PollResults(*e.db).transferred.size(), 3);
        // The erased row has a higher ID than b for the same board, so it is handled after b and
        // its value is the one that stays.
        QCOMPARE(e.ev.scoreAt(9), qint16(30000));
    }

    void clearingAllMarksOfAnotherCopyLeavesOursAlone()
    {
        Event e;
        EventFixture::addResult(*e.db, 1, 1, 1, 1, "4 S", "N", "=");
        e.pass();
        e.db->exec("UPDATE [ReceivedData] SET [Processed3]=1");
        ScriptedPrompts prompts;
        // With 3 the marks are those in [Processed3]; the mark that the pass set in [Processed]
        // must survive.
        ClearAllMarks(*e.db, 3, prompts);
        QCOMPARE(e.db->queryInt("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed3]<>0"), 0);
        QCOMPARE(e.db->queryInt("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0"), 1);
    }

    // No pass is run here, so the rows are unmarked: the commands depend on a row that is not
    // erased, and the round in the cell does not matter.
    void menuItemsOfferedForACell()
    {
        Event e;
        EventFixture::addResult(*e.db, 1, 1, 3, 5, "4 S", "N", "="); // table 1 round 3: boards 5-6
        QVERIFY(CellCommandsEnabled(*e.db, CellId{1, 1, 0, 5})); // marked or not, any round
        QVERIFY(!CellCommandsEnabled(*e.db, CellId{1, 1, 0, 6}));
        EventFixture::addResult(*e.db, 1, 1, 3, 6, "4 S", "N", "=", "", "", true);
        QVERIFY(!CellCommandsEnabled(*e.db, CellId{1, 1, 0, 6})); // only an erased row
    }
};

QTEST_GUILESS_MAIN(TestCorrections)
#include "tst_corrections.moc"
