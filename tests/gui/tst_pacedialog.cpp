#include "tests/support/event/OpenedEvent.h"
#include "tests/support/forms/FormTest.h"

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
};

QTEST_MAIN(TestPaceDialog)
#include "tst_pacedialog.moc"
