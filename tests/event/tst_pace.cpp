#include "tests/support/event/OpenedEvent.h"

#include "event/Pace.h"

#include <QDateTime>
#include <QTest>

namespace {
const QDateTime Evening(QDate(2026, 12, 18), QTime(19, 0));

// A result of the k-th board (from 1) of a table's round, stored `minute`
// minutes after 19:00.
void enter(OpenedEvent &e, int section, int table, int round, int k, int minute, bool erased = false)
{
    auto db = e.ev.open();
    const int board = e.ev.firstBoardOf(e.ev.boardSetAt(table, round)) + k - 1;
    EventFixture::addResultAt(*db, section, table, round, board, Evening.addSecs(60 * minute), erased);
}
} // namespace

// The room's pace from the terminals' times, as a table of cases. Each event
// has 4 tables a section playing 4 rounds of 3 boards (board set t + r - 1 at
// table t in round r); a result is written "section.table.round.k@minute":
// the k-th board of that table's round, stored that many minutes after
// 19:00, "x" after it for a row that erases the board again.
class TestPace : public QObject
{
    Q_OBJECT

private slots:
    void tables_data()
    {
        QTest::addColumn<int>("sections");
        QTest::addColumn<QString>("results");
        QTest::addColumn<int>("now");       // minutes after 19:00
        QTest::addColumn<QString>("table"); // the table checked: "section.table"
        // round, done, boards, minutes since the last result (-1: none), behind by boards, behind
        QTest::addColumn<QList<int>>("expected");

        // Tables 1 and 2 finished round 1 at 7 minutes a board.
        const QString two = "1.1.1.1@7 1.1.1.2@14 1.1.1.3@21 1.2.1.1@8 1.2.1.2@15 1.2.1.3@22 ";
        QTest::newRow("a table that has not started: no times, a round behind")
            << 1 << two + "1.3.1.1@8 1.3.1.2@15 1.3.1.3@22" << 25 << "1.4" << QList<int>{1, 0, 3, -1, 3, 1};
        QTest::newRow("a finished table waits for the move: not behind")
            << 1 << two << 40 << "1.1" << QList<int>{1, 3, 3, 19, 0, 0};
        QTest::newRow("two boards behind the median table")
            << 1 << two + "1.3.1.1@9" << 23 << "1.3" << QList<int>{1, 1, 3, 14, 2, 1};
        QTest::newRow("one board behind and playing: not behind")
            << 1 << two + "1.3.1.1@9 1.3.1.2@17" << 23 << "1.3" << QList<int>{1, 2, 3, 6, 1, 0};
        QTest::newRow("silent for more than two boards' time")
            << 1 << two + "1.3.1.1@9 1.3.1.2@17" << 33 << "1.3" << QList<int>{1, 2, 3, 16, 1, 1};
        QTest::newRow("a board entered again counts once, its later time")
            << 1 << two + "1.3.1.1@9 1.3.1.1@12 1.3.1.2@18" << 20 << "1.3" << QList<int>{1, 2, 3, 2, 1, 0};
        QTest::newRow("an erased board is not done")
            << 1 << two + "1.3.1.1@9 1.3.1.2@16 1.3.1.2@17x" << 20 << "1.3" << QList<int>{1, 1, 3, 11, 2, 1};
        QTest::newRow("the next round: against the tables of that round")
            << 1 << two + "1.1.2.1@30 1.1.2.2@37 1.2.2.1@31" << 38 << "1.2" << QList<int>{2, 1, 3, 7, 0, 0};
        QTest::newRow("a round behind the room: its boards left and the room's")
            << 1 << two + "1.3.1.1@9 1.3.1.2@20 1.1.2.1@30 1.1.2.2@37 1.2.2.1@31 1.2.2.2@38" << 40 << "1.3"
            << QList<int>{1, 2, 3, 20, 3, 1};
        QTest::newRow("two sections: each table its own, one room")
            << 2 << two + "2.1.1.1@8 2.1.1.2@16 2.1.1.3@23 2.2.1.1@9" << 24 << "2.2"
            << QList<int>{1, 1, 3, 15, 2, 1};
    }

    void tables()
    {
        QFETCH(int, sections);
        QFETCH(QString, results);
        QFETCH(int, now);
        QFETCH(QString, table);
        QFETCH(QList<int>, expected);

        OpenedEvent e(sections, 4, 4, 3);
        for (const QString &r : results.split(' ', Qt::SkipEmptyParts)) {
            const QStringList at = r.split('@');
            const QStringList place = at[0].split('.');
            enter(e, place[0].toInt(), place[1].toInt(), place[2].toInt(), place[3].toInt(),
                  QString(at[1]).remove('x').toInt(), at[1].endsWith('x'));
        }
        e.session.pass();
        const RoomPace room = PaceOf(e.session.record(), Evening.addSecs(60 * now));
        QCOMPARE(int(room.tables.size()), 4 * sections);
        const TablePace *p = nullptr;
        for (const TablePace &t : room.tables)
            if (QString("%1.%2").arg(t.section).arg(t.table) == table)
                p = &t;
        QVERIFY(p);
        const QList<int> got{p->round,        p->done, p->boards, p->sinceLast.value_or(-1),
                             p->behindBoards, p->behind ? 1 : 0};
        QCOMPARE(got, expected);
        QCOMPARE(p->sinceLast.has_value(), p->started);
    }

    // The room: the round most tables play, its median minutes a board, and
    // how many tables have finished that round.
    void theRoom()
    {
        OpenedEvent e(1, 4, 4, 3);
        const int minutes[4][3] = {{7, 14, 21}, {8, 16, 24}, {9, 19, 0}, {0, 0, 0}};
        for (int t = 1; t <= 4; ++t)
            for (int k = 1; k <= 3; ++k)
                if (minutes[t - 1][k - 1])
                    enter(e, 1, t, 1, k, minutes[t - 1][k - 1]);
        QCOMPARE(PaceOf(e.session.record(), Evening).round, 0); // nothing taken over yet
        e.session.pass();
        const RoomPace room = PaceOf(e.session.record(), Evening.addSecs(60 * 25));
        QCOMPARE(room.round, 1);
        QCOMPARE(room.inRound, 3);
        QCOMPARE(room.finished, 2);
        QVERIFY(room.minutesPerBoard);
        QCOMPARE(*room.minutesPerBoard, 8.0); // 7, 8 and 10 minutes a board
        QCOMPARE(room.tables[1].name, QString("2"));
    }
};

QTEST_GUILESS_MAIN(TestPace)
#include "tst_pace.moc"
