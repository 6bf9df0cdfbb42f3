/*
 * Runs event passes by hand against a fixture event and checks which signals and reports come out,
 * and in what order. The first test logs signals and the failure report into one list, so their
 * relative order is compared as well as their number. The others check that stopping leaves the
 * timers idle and that a session with no open event stays silent.
 */
#include "tests/support/event/OpenedEvent.h"

#include "base/BrixError.h"
#include "event/EventWatch.h"

#include <QFile>
#include <QTest>
#include <QTimer>

// The passes as every front end runs them: each told before and after, a
// failure reported while the pass still counts as under way (a pass asked
// for meanwhile is Busy), and the next pass trying again.
class TestEventWatch : public QObject
{
    Q_OBJECT

private slots:
    void passesAreToldAndAFailureIsReportedOnce()
    {
        OpenedEvent e(1, 4, 4, 2);
        EventWatch watch(e.session);
        QStringList heard;
        connect(&watch, &EventWatch::passStarting, [&] { heard << "starting"; });
        connect(&watch, &EventWatch::passEnded, [&](const PassOutcome &o) {
            heard << QString("ended %1, %2 taken").arg(int(o.status)).arg(o.transferred.size());
        });
        PassOutcome meanwhile;
        watch.setReport([&](const BrixError &error) {
            heard << "reported";
            // A failed QVERIFY returns from this lambda only, so the nested pass would be skipped
            // while the test function runs on.
            QVERIFY(error.text().contains(QStringLiteral(".ZAP"), Qt::CaseInsensitive));
            meanwhile = watch.pass(); // a tick during the error box
        });
        {
            auto db = e.ev.open();
            EventFixture::addResult(*db, 1, 1, 1, 1, "3 NT", "S", "=");
        }
        const QString zap = e.ev.scorePath();
        // With the score file moved away the pass must fail, yet the result added above has to
        // stay available for the retry.
        QVERIFY(QFile::rename(zap, zap + ".away"));
        QCOMPARE(watch.pass().status, PassOutcome::Status::Failed);
        QCOMPARE(meanwhile.status, PassOutcome::Status::Busy);
        const int failed = int(PassOutcome::Status::Failed), busy = int(PassOutcome::Status::Busy),
                  done = int(PassOutcome::Status::Done);
        // The nested pass ends before the outer one and adds no second "starting", because a Busy
        // pass announces only its end.
        QCOMPARE(heard, (QStringList{"starting", "reported", QString("ended %1, 0 taken").arg(busy),
                                     QString("ended %1, 0 taken").arg(failed)}));

        heard.clear();
        QVERIFY(QFile::rename(zap + ".away", zap));
        QCOMPARE(watch.pass().transferred.size(), 1);
        QCOMPARE(heard, (QStringList{"starting", QString("ended %1, 1 taken").arg(done)}));
        // Index 0 is board 1 in the first slot: 3 NT just made, not vulnerable, is 100 + 300 =
        // 400.
        QCOMPARE(e.ev.scoreAt(0), qint16(400));
    }

    void startAndStop()
    {
        OpenedEvent e(1, 4, 4, 2);
        EventWatch watch(e.session);
        QVERIFY(!watch.running());
        watch.start(5000, true);
        QVERIFY(watch.running());
        QVERIFY(watch.timer()->isActive());
        QCOMPARE(watch.timer()->interval(), 5000);
        watch.stop();
        QVERIFY(!watch.running());
        QVERIFY(!watch.timer()->isActive());
        // Both timers must be idle, since an active QTimer would still fire after the stop.
        QVERIFY(!watch.watchDelay()->isActive());
    }

    void nothingWhileNoEventIsOpen()
    {
        TournamentState st;
        RunSettings settings;
        EventSession session(st, settings);
        EventWatch watch(session);
        int told = 0;
        connect(&watch, &EventWatch::passStarting, [&] { ++told; });
        connect(&watch, &EventWatch::passEnded, [&] { ++told; });
        // The session was never opened, so the outcome is empty and neither signal may raise the
        // counter.
        QCOMPARE(watch.pass().transferred.size(), 0);
        QCOMPARE(told, 0);
    }
};

QTEST_GUILESS_MAIN(TestEventWatch)
#include "tst_eventwatch.moc"
