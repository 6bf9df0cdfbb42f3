#include "tests/support/event/EventFixture.h"

#include "base/BrixError.h"
#include "base/RunSettings.h"
#include "event/ClearMarks.h"
#include "event/EventSession.h"
#include "event/GridMapping.h"
#include "event/Journal.h"
#include "event/Placement.h"
#include "event/ScriptedPrompts.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
TournamentState shape(int sections, int tables, int extraTables, int extraSectors, bool pairs)
{
    TournamentState st;
    st.sectionCount = sections;
    st.tableCount = tables;
    st.extraTables = extraTables;
    st.extraSectors = extraSectors;
    st.isPairs = pairs;
    return st;
}
} // namespace

class TestGrid : public QObject
{
    Q_OBJECT
private slots:
    void rowHeaders_data()
    {
        QTest::addColumn<int>("sections");
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("subSectors");
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("one section and extra tables")
            << 1 << 8 << 4 << 0 << true
            << QStringList{" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", "H1", "H2", "H3", "H4"};
        QTest::newRow("only extra tables") << 0 << 5 << 3 << 0 << true << QStringList{" 1", " 2", " 3"};
        QTest::newRow("two sections and extra tables")
            << 2 << 2 << 2 << 0 << true << QStringList{"A1", "A2", "B1", "B2", "C1", "C2"};
        QTest::newRow("individual sub-sectors")
            << 3 << 5 << 6 << 2 << false
            << QStringList{"A1", "A2", "A3", "A4", "A5", "B1", "B2", "B3", "B4", "B5",
                           "C1", "C2", "C3", "C4", "C5", "D1", "D2", "D3", "E1", "E2", "E3"};
        QTest::newRow("individual, one section, sub-sectors")
            << 1 << 2 << 4 << 2 << false << QStringList{"A1", "A2", "B1", "B2", "C1", "C2"};
    }
    void rowHeaders()
    {
        QFETCH(int, sections);
        QFETCH(int, tables);
        QFETCH(int, extra);
        QFETCH(int, subSectors);
        QFETCH(bool, pairs);
        QFETCH(QStringList, headers);
        QCOMPARE(RowHeaders(shape(sections, tables, extra, subSectors, pairs)), headers);
    }

    void gridRowsFollowTheHeaders()
    {
        // the row a result is placed in carries the header of its section and table
        TournamentState st = shape(3, 5, 6, 2, false);
        const QStringList headers = RowHeaders(st);
        QCOMPARE(headers.at(GridRowFor(st, 2, 4) - 1), QString("B4"));
        QCOMPARE(headers.at(GridRowFor(st, 5, 3) - 1), QString("E3"));
        QCOMPARE(headers.at(GridRowFor(st, 4, 1) - 1), QString("D1"));
        TournamentState pairs = shape(1, 8, 4, 0, true);
        QCOMPARE(RowHeaders(pairs).at(GridRowFor(pairs, 2, 3) - 1), QString("H3"));
        QCOMPARE(GridRowFor(pairs, 2147483647, 2147483647), 0); // absurd numbers are no row
        // SQLite hands over 64-bit numbers: one whose product with the table
        // count wraps round to a small row is still no row
        QCOMPARE(GridRowFor(shape(1, 4, 0, 0, true), (int64_t(1) << 62) + 1, 1), 0);
    }

    void placementThroughRoundData()
    {
        EventFixture ev(2, 4, 3, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        const RoundDataIndex rd = RoundDataIndex::load(*db);
        // section 2, table 3, round 2: board set 4 (boards 7-8), slot 3 + 2 = 5
        Placement p = PlaceResult(st, rd, 2, 3, 2, 8);
        QCOMPARE(p.row, 7);
        QCOMPARE(p.column, 8);
        QCOMPARE(p.slot, 5);
        QVERIFY(p.transferable(st));
        p = PlaceResult(st, rd, 2, 3, 2, 6); // a board of another set
        QCOMPARE(p.column, 0);
        QCOMPARE(p.slot, 5);
        QVERIFY(!p.transferable(st));
        p = PlaceResult(st, rd, 2, 3, 9, 8); // no such round
        QCOMPARE(p.slot, -1);
        QCOMPARE(p.column, 0);

        // a set whose board columns cannot be read: the board found by its printed number
        db->exec("UPDATE [RoundData] SET [custom_Komp]=NULL WHERE [Section]=2 AND [Table]=3 AND [Round]=2");
        p = PlaceResult(st, RoundDataIndex::load(*db), 2, 3, 2, 6);
        QCOMPARE(p.column, 6);
        QCOMPARE(p.slot, 5);
    }

    void aRoundDataRowWithAbsurdNumbersHidesNoRealOne()
    {
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        // a damaged row first in the table, then the real row for table 1 round 1
        db->exec("UPDATE [RoundData] SET [Section]=2097153 WHERE [Section]=1 AND [Table]=1 AND [Round]=1");
        db->exec("INSERT INTO [RoundData] ([Section],[Table],[Round],[NSPair],[EWPair],[LowBoard],[HighBoard],"
                 "[custom_Tarn],[custom_Komp],[custom_S],[custom_W]) VALUES (1,1,1,1,5,1,2,1,1,0,0)");
        const Placement p = PlaceResult(st, RoundDataIndex::load(*db), 1, 1, 1, 2);
        QCOMPARE(p.column, 2);
        QCOMPARE(p.slot, 1);
        QVERIFY(p.transferable(st));
    }

    void roundDataWithoutTheBoardSetColumnPlacesByBoardNumber()
    {
        // a .bws not made by brix: RoundData has no custom_Komp
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        db->exec("ALTER TABLE [RoundData] DROP COLUMN [custom_Komp]");
        QVERIFY(!db->hasColumn("RoundData", "custom_Komp"));
        const Placement p = PlaceResult(st, RoundDataIndex::load(*db), 1, 2, 3, 7);
        QCOMPARE(p.column, 7);
        QCOMPARE(p.slot, 3);

        EventFixture::addResult(*db, 1, 2, 3, 7, "3 NT", "S", "=");
        StatusGrid grid;
        grid.build(st);
        const PassOutcome out = ResultTransfer(st, 0).PollResults(*db);
        grid.showPass(out);
        QCOMPARE(out.transferred.size(), 1);
        QCOMPARE(ev.scoreAt((7 - 1) * 4 + 3 - 1), qint16(600)); // board 7: both vulnerable
        QCOMPARE(grid.cell(7, 2), QString("3"));
    }

    void aDamagedHeaderGivesAnErrorNotAHugeGrid()
    {
        TournamentState st = shape(100, 9999, 0, 0, true);
        st.totalTables = 999'900;
        st.boardCount = 100'000;
        StatusGrid grid;
        QVERIFY_THROWS_EXCEPTION(BrixError, grid.build(st));
    }

    // What a front end is told by the record of an event: a new event; each
    // changed cell once, with its board; one notice when every cell may have
    // changed; the counts, the journal and the end of a pass as they change.
    void theRecordTellsWhatChanged()
    {
        EventFixture ev(1, 4, 4, 2);
        TournamentState st;
        {
            auto db = ev.open();
            st = ev.loadState(*db);
        }
        const RunSettings settings;
        EventSession session(st, settings);
        QStringList heard;
        std::vector<EventChange> changes;
        QObject::connect(&session.record(), &EventRecord::changed, [&](const EventChange &c) {
            changes.push_back(c);
            if (c.rebuilt) {
                heard << "new event";
                return;
            }
            QStringList parts;
            if (c.everyCell)
                parts << "every cell";
            for (const CellId &cell : c.cells)
                parts << QString("table %1-%2 board %3 round %4").arg(cell.section).arg(cell.table).arg(cell.board).arg(cell.round);
            for (const int32_t board : c.boards)
                parts << QString("board %1").arg(board);
            if (c.counts)
                parts << "counts";
            if (c.journal)
                parts << "journal";
            if (c.lastPass)
                parts << "pass";
            if (c.deals)
                parts << "deals";
            heard << parts.join(", ");
        });
        session.open(ev.bwsPath());
        QCOMPARE(heard, QStringList{"new event"});
        heard.clear();
        session.refresh();
        QCOMPARE(heard, QStringList{"every cell, counts, deals"}); // one notice; no deal loaded: every board's none

        {
            auto db = ev.open();
            EventFixture::addResult(*db, 1, 1, 1, 2, "4 S", "N", "=");
            EventFixture::addResult(*db, 1, 3, 2, 7, "3 NT", "S", "+1");
            EventFixture::addResult(*db, 1, 1, 1, 2, "4 S", "N", "+1"); // the same cell, the same round
        }
        heard.clear();
        changes.clear();
        QCOMPARE(session.pass().transferred.size(), 3);
        QCOMPARE(heard, (QStringList{"table 1-1 board 2 round 1, table 1-3 board 7 round 2, board 2, board 7, counts, pass",
                                     "journal"}));

        heard.clear();
        session.pass(); // nothing new
        QCOMPARE(heard, QStringList{"pass"});

        heard.clear();
        QVERIFY(ClearResultMark(session, CellId{1, 3, 2, 7}));
        // the cell empties: the round is the movement's
        QCOMPARE(heard, (QStringList{"journal", "table 1-3 board 7 round 2, board 7, counts"}));
        QVERIFY(!session.record().result(CellId{1, 3, 2, 7}));
        QVERIFY(session.record().result(CellId{1, 1, 1, 2}));

        heard.clear();
        ScriptedPrompts prompts;
        ClearEveryMark(session, prompts);
        QCOMPARE(heard, (QStringList{"journal", "every cell, counts"}));
        QCOMPARE(session.record().grid().round(2, 1), std::nullopt);
    }

    // The grid's mapping: a data cell stands for its row's section and table
    // and its column's board, with the round of the result it shows; and
    // back from a result to its place.
    void cellsAndTheirPlaces()
    {
        TournamentState st = shape(1, 3, 2, 0, true);
        st.boardsPerRound = 2;
        st.boardCount = 4;
        st.totalTables = 5;
        st.boardNumbers = {0, 11, 12, 13, 14};
        QTemporaryDir dir;
        EventRecord record(st);
        record.reset(Journal(TournamentFiles(dir.filePath("T"), true)));
        PassOutcome taken;
        TransferredResult t;
        t.section = 1, t.table = 2, t.round = 4, t.board = 13, t.column = 3, t.row = 2;
        taken.transferred.append(t);
        record.tookPass(taken, true);

        QCOMPARE(CellAt(record, {3, 2}), std::optional<CellId>(CellId{1, 2, 4, 13})); // " 2", board 13
        QVERIFY(record.result(CellId{1, 2, 4, 13}));
        QCOMPARE(record.tableName(CellId{1, 2, 4, 13}), QString("2"));
        // "H2": the extra tables after one section; empty, and no movement read: no round
        QCOMPARE(CellAt(record, {1, 5}), std::optional<CellId>(CellId{2, 2, 0, 11}));
        QCOMPARE(record.tableName(CellId{2, 2, 0, 11}), QString("H2"));
        QCOMPARE(CellAt(record, {0, 2}), std::optional<CellId>()); // a header
        QCOMPARE(CellAt(record, {5, 1}), std::optional<CellId>()); // beyond the last board
        QCOMPARE(PlaceOf(record, CellId{1, 2, 4, 13}), (GridPlace{3, 2}));
        QCOMPARE(PlaceOf(record, CellId{2, 2, 1, 14}), (GridPlace{4, 5}));
        QVERIFY(!PlaceOf(record, CellId{1, 2, 4, 99}).valid()); // no such board
        QVERIFY(!PlaceOf(record, CellId{1, 9, 4, 13}).valid()); // no such table
        QVERIFY(!record.result(CellId{1, 9, 4, 13}));

        st = shape(2, 2, 0, 0, true);
        st.boardsPerRound = 2;
        st.boardCount = 4;
        st.totalTables = 4;
        st.boardNumbers = {0, 1, 2, 3, 4};
        record.reset(Journal(TournamentFiles(dir.filePath("T"), true)));
        QCOMPARE(CellAt(record, {1, 3}), std::optional<CellId>(CellId{2, 1, 0, 1})); // "B1"
    }

    void refreshShowsTakenOverResultsOnly()
    {
        EventFixture ev(1, 4, 4, 2);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        EventFixture::addResult(*db, 1, 1, 1, 1, "3 NT", "S", "=");
        EventFixture::addResult(*db, 1, 2, 3, 1, "3 NT", "S", "=");
        ResultTransfer(st, 0).PollResults(*db);
        EventFixture::addResult(*db, 1, 2, 3, 1, "3 NT", "S", "=", "", "", true); // erased, taken over
        EventFixture::addResult(*db, 1, 1, 2, 3, "1 C", "N", "=");                // not yet taken over
        ResultTransfer(st, 0).PollResults(*db);
        db->exec("UPDATE [ReceivedData] SET [Processed]=0 WHERE [ID]=4");

        StatusGrid grid;
        grid.build(st);
        RefreshGrid(st, *db, grid, 0);
        QCOMPARE(grid.rowCount(), 5);
        QCOMPARE(grid.columnCount(), 9);
        QCOMPARE(grid.cell(1, 0), QString("1"));
        QCOMPARE(grid.cell(0, 2), QString(" 2"));
        QCOMPARE(grid.cell(1, 1), QString("1"));
        QCOMPARE(grid.cell(1, 2), QString()); // erased: empty, yellow
        QCOMPARE(grid.cell(3, 1), QString());
        QCOMPARE(grid.round(1, 1), std::optional<int32_t>(1));
        QCOMPARE(grid.round(1, 2), std::nullopt);
        QVERIFY(grid.toText().startsWith("   1 2 3 4 5 6 7 8\n 1 1 . . . . . . .\n"));
    }
};

QTEST_GUILESS_MAIN(TestGrid)
#include "tst_grid.moc"
