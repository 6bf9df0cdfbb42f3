#include "tests/support/event/OpenedEvent.h"
#include "tests/support/forms/FormTest.h"
#include "tests/support/ToolRun.h"

#include "gui/event/EventDialogs.h"

#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// "Tempo sali" on an evening of 4 tables: two finished round 1, one is two
// boards behind, one has not begun. The lines as the director reads them,
// the tables behind painted rose, and the minutes moving on at the timer's
// tick.
class TestPaceDialog : public QObject
{
    Q_OBJECT

private slots:
    void theTablesBehindStandOut()
    {
        OpenedEvent e(1, 4, 4, 3);
        const QDateTime evening(QDate(2026, 12, 18), QTime(19, 0));
        {
            auto db = e.ev.open();
            const int minutes[3][3] = {{7, 14, 21}, {8, 15, 22}, {9, 0, 0}};
            for (int t = 1; t <= 3; ++t)
                for (int k = 0; k < 3; ++k)
                    if (minutes[t - 1][k])
                        EventFixture::addResultAt(*db, 1, t, 1, e.ev.firstBoardOf(e.ev.boardSetAt(t, 1)) + k,
                                                  evening.addSecs(60 * minutes[t - 1][k]));
        }
        e.session.pass();
        QDateTime now = evening.addSecs(60 * 23);
        PaceDialog dialog(e.session.record(), [&] { return now; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableWidget *table = dialog.findChild<QTableWidget *>("PaceTable");
        QVERIFY(table);
        const auto line = [&](int row) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(row, c)->text();
            return cells.join('|');
        };
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(line(0), QString("1|1|3 z 3|2 min temu||"));
        QCOMPARE(line(2), QString("3|1|1 z 3|14 min temu|2 rozd.|za wolno"));
        QCOMPARE(line(3), QString("4|1|0 z 3|brak wyników|3 rozd.|za wolno"));
        QCOMPARE(dialog.findChild<QLabel *>("PaceSummary")->text(),
                 QString("Runda 1: rundę skończyło 2 z 3 stołów, 7,0 min na rozdanie."));

        const QImage painted = table->viewport()->grab().toImage();
        const auto colourAt = [&](int row) {
            const QRect cell = table->visualItemRect(table->item(row, 0));
            return painted.pixel(cell.left() + 2, cell.center().y()) & 0xFFFFFF;
        };
        QCOMPARE(colourAt(2), PaceDialog::BehindColour);
        QVERIFY(colourAt(0) != PaceDialog::BehindColour);
        saveScreenshot(&dialog, "pace");

        // Half an hour later, at the timer's tick: the finished tables wait
        // for the move, table 3 is silent.
        now = evening.addSecs(60 * 53);
        QCOMPARE(dialog.timer()->objectName(), QString("PaceTimer"));
        QVERIFY(dialog.timer()->isActive());
        dialog.reload();
        QCOMPARE(line(0), QString("1|1|3 z 3|32 min temu||"));
        QCOMPARE(line(2), QString("3|1|1 z 3|44 min temu|2 rozd.|za wolno"));
    }

    // A simulated evening: bmsim plays a Mitchell of 4 tables from 19:00 at 7
    // minutes a board, table 3 at twice that, and stops at 19:40. brixcli
    // and the window read the same terminals' times and say the same.
    void brixcliAndTheWindowAgree()
    {
        OpenedEvent e(1, 4, 4, 3);
        const ToolRun sim = runTool("bmsim", {e.ev.bwsPath(), "--seed", "4", "--erase-rate", "0", "--reenter-rate", "0",
                                              "--clock", "2026-12-18 19:00", "--slow", "1:3", "--until",
                                              "2026-12-18 19:40"});
        QVERIFY2(sim.exitCode == 0, qPrintable(sim.describe()));
        e.session.pass();
        const QDateTime now(QDate(2026, 12, 18), QTime(19, 40));
        PaceDialog dialog(e.session.record(), [&] { return now; });
        QTableWidget *table = dialog.findChild<QTableWidget *>("PaceTable");
        QVERIFY(table);
        const ToolRun cli = runTool("brixcli", {"pace", e.ev.bwsPath(), "--at", "2026-12-18 19:40"});
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.describe()));
        const QStringList lines = cli.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), table->rowCount());
        QStringList window;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(row, c)->text();
            window << cells.join('|');
            // brixcli's line worded as the window words it.
            const QStringList f = lines[row].split('\t');
            QCOMPARE(f.size(), 8);
            const QStringList worded{f[1],
                                     f[2],
                                     f[3] + " z " + f[4],
                                     f[5].isEmpty() ? QString("brak wyników") : f[5] + " min temu",
                                     f[6] == "0" ? QString() : f[6] + " rozd.",
                                     f[7] == "behind" ? QString("za wolno") : QString()};
            QCOMPARE(worded.join('|'), window.last());
        }
        // Round 2 began at 19:23 (3 boards of 7 minutes and 2 to move):
        // boards at 19:30 and 19:37. Table 3 played round 1's at 19:14 and
        // 19:28; its third is due at 19:42.
        QCOMPARE(window, (QStringList{"1|2|2 z 3|3 min temu||", "2|2|2 z 3|3 min temu||",
                                      "3|1|2 z 3|12 min temu|3 rozd.|za wolno", "4|2|2 z 3|3 min temu||"}));
    }
};

QTEST_MAIN(TestPaceDialog)
#include "tst_pacedialog.moc"
