#include "event/BwsWatch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The watcher's decisions, with a stand-in pass and the file written by hand:
// when the file changed around a pass, whether another pass is asked for.
// The file system's own notices are not waited for: changed() is what they
// call.
class TestBwsWatch : public QObject
{
    Q_OBJECT

private slots:
    void passesAroundWrites_data();
    void passesAroundWrites();
    void noPassWhileOneRuns();
};

namespace {
void append(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(bytes);
}
} // namespace

void TestBwsWatch::passesAroundWrites_data()
{
    QTest::addColumn<bool>("passWrites");   // the pass sets its marks in the file
    QTest::addColumn<bool>("serverWrites"); // the server stores a row while the pass runs
    QTest::addColumn<int>("passes");        // passes in all, the first included

    QTest::newRow("nothing written: one pass") << false << false << 1;
    // The server's row came after the pass read: one more pass takes it.
    QTest::newRow("the server wrote during the pass") << false << true << 2;
    // The pass's own marks: one more pass, which finds nothing and writes
    // nothing, and then the watcher rests.
    QTest::newRow("the pass wrote its marks") << true << false << 2;
    QTest::newRow("both") << true << true << 2;
}

void TestBwsWatch::passesAroundWrites()
{
    QFETCH(bool, passWrites);
    QFETCH(bool, serverWrites);
    QFETCH(int, passes);

    QTemporaryDir dir;
    const QString bws = dir.filePath(QStringLiteral("event.bws"));
    append(bws, "start");

    int ran = 0;
    BwsWatch *self = nullptr;
    BwsWatch watch([] { return false; }, [&] {
        self->passStarting();
        ++ran;
        // Only the first pass meets writes; the follow-up finds the file still.
        if (ran == 1 && passWrites)
            append(bws, "marks");
        if (ran == 1 && serverWrites)
            append(bws, "row");
        self->passRan();
    });
    self = &watch;
    watch.start(bws);

    append(bws, "first row");
    watch.changed();
    QVERIFY(watch.delay()->isActive());
    // Every delay that was started runs out, as long as there are any: the
    // follow-up is asked for by the pass's end, whatever notices come.
    for (int guard = 0; watch.delay()->isActive() && guard < 10; ++guard) {
        watch.delay()->stop();
        watch.delayElapsed();
    }
    // The notices of those writes, late: the file is as the last pass found
    // it, so no pass.
    watch.changed();
    watch.delay()->stop();
    watch.delayElapsed();
    QCOMPARE(ran, passes);
    QVERIFY(!watch.delay()->isActive());

    // Still watching: the server's next row brings the next pass.
    append(bws, "next row");
    watch.changed();
    watch.delay()->stop();
    watch.delayElapsed();
    QCOMPARE(ran, passes + 1);
}

void TestBwsWatch::noPassWhileOneRuns()
{
    QTemporaryDir dir;
    const QString bws = dir.filePath(QStringLiteral("event.bws"));
    append(bws, "start");
    bool underWay = true;
    int ran = 0;
    BwsWatch watch([&] { return underWay; }, [&] { ++ran; });
    watch.start(bws);
    append(bws, "row");
    watch.changed();
    watch.delay()->stop();
    watch.delayElapsed();
    QCOMPARE(ran, 0);
    QVERIFY(watch.delay()->isActive()); // tried again after the pass under way
    underWay = false;
    watch.delay()->stop();
    watch.delayElapsed();
    QCOMPARE(ran, 1);
}

QTEST_GUILESS_MAIN(TestBwsWatch)
#include "tst_bwswatch.moc"
