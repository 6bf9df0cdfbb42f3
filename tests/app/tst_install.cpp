// The install rules, run for real: cmake --install into a fresh prefix, then
// the installed programs, not the ones in the build folder.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one program run. exitCode stays -1 unless the program ended by itself.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
    // The texts go in with one two-argument arg(), so a %3 inside stdout is left as it is and not
    // replaced by stderr.
    QString describe() const { return QStringLiteral("exit %1\nstdout: %2\nstderr: %3").arg(exitCode).arg(out, err); }
};

// Starts the program and waits for it, up to two minutes. One that cannot be started takes the
// same way out as one that runs too long, with exitCode -1 and a message in err.
Run run(const QString &program, const QStringList &args)
{
    QProcess p;
    // Nothing from the build folder may help the installed program start.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(120'000)) {
        p.kill();
        p.waitForFinished();
        r.err = program + QStringLiteral(" did not finish");
        return r;
    }
    // After a crash exitCode() means nothing, hence -1, which fails the tests' comparison with 0.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private:
    // Filled once by initTestCase and read by the tests after it; the folder is deleted with the
    // object.
    QTemporaryDir m_prefix;

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const QString build = qEnvironmentVariable("BRIX_BUILD_ROOT");
        const QString cmake = qEnvironmentVariable("BRIX_CMAKE");
        // Started by hand without them, the test stops here, and the other functions do not run.
        QVERIFY2(!build.isEmpty() && !cmake.isEmpty(), "BRIX_BUILD_ROOT and BRIX_CMAKE come from CTest");
        const Run install = run(cmake, {QStringLiteral("--install"), build, QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.describe()));
    }

    void programsAndExamplesInstalled_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("brixcli") << "bin/brixcli";
        QTest::newRow("bmsim") << "bin/bmsim";
        QTest::newRow("brix") << "bin/brix";
        QTest::newRow("brixset") << "bin/brixset";
        QTest::newRow("bwsbridge") << "bin/bwsbridge";
        QTest::newRow("pairs example") << "share/brix/examples/pairs/LIGA.INF";
        QTest::newRow("individual example") << "share/brix/examples/individual/INDY.IND";
        QTest::newRow("pattern example") << "share/brix/examples/nontypical/RESERWA.bmt";
    }

    void programsAndExamplesInstalled()
    {
        QFETCH(QString, file);
        const QFileInfo info(m_prefix.filePath(file));
        QVERIFY2(info.isFile(), qPrintable(info.filePath() + QStringLiteral(" is missing")));
        // Just the programs need the right to be run; the examples under share only have to be
        // files.
        if (file.startsWith(QLatin1String("bin/")))
            QVERIFY2(info.isExecutable(), qPrintable(info.filePath() + QStringLiteral(" cannot be run")));
    }

    void installedBrixcliRuns()
    {
        const QString brixcli = m_prefix.filePath(QStringLiteral("bin/brixcli"));
        const Run help = run(brixcli, {QStringLiteral("--help")});
        QVERIFY2(help.exitCode == 0, qPrintable(help.describe()));
        QVERIFY2(help.out.contains(QLatin1String("score")), qPrintable(help.describe()));

        // Four spades doubled, made with an overtrick, vulnerable: 990.
        const Run score = run(brixcli, {QStringLiteral("score"), QStringLiteral("2"), QStringLiteral("4 S x"),
                                        QStringLiteral("N"), QStringLiteral("+1")});
        QVERIFY2(score.exitCode == 0, qPrintable(score.describe()));
        // 240 for the doubled tricks, 500 for the game, 50 for making a doubled contract and 200
        // for the overtrick. Not vulnerable it would be 690, so the vulnerability is tested as
        // well.
        QCOMPARE(score.out.trimmed(), QStringLiteral("990"));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
