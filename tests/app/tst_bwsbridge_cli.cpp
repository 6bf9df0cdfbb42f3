/*
 * Plays one pairs session from end to end through the command line programs, each step working on
 * files that earlier steps have left in one folder: the movement gives the size of the empty score
 * file, then the .bws is built, filled by bmsim, transferred, corrected, transferred again, given
 * names and checked. The order is therefore fixed, and the steps form one test. The driver choice
 * and the settings folder are set in initTestCase, before a program is started.
 */
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include "base/UserSettings.h"
#include "bws/BwsDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The whole job of a session, every .bws (and the player database) reached
// through bwsbridge, as it is for an Access file on Windows: the programs
// run with BRIX_BWS_DRIVER=bridge.
class TestBwsBridgeCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static ToolRun brixcli(const QStringList &args) { return runTool(QStringLiteral("brixcli"), args); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A missing program fails initTestCase, and Qt Test then runs none of the other functions.
        QVERIFY2(QFile::exists(toolPath("brixcli")) && QFile::exists(toolPath("bmsim")), "brixcli and bmsim are built");
        qputenv("BRIX_BWS_DRIVER", "bridge");
        // The player database's setting, for this run only.
        keepSettingsIn(m_dir.filePath(QStringLiteral("config")));
        // Written after keepSettingsIn, so that it lands in the store under m_dir. bmsim gets the
        // same players.db by option, while the names command is given no path and has to find it.
        UserSettings(QStringLiteral("QVX"), QStringLiteral("Ludex"))
            .setValue(QStringLiteral("DatabaseName"), m_dir.filePath(QStringLiteral("players.db")));
    }

    void sessionThroughTheBridge()
    {
        const QString examples = qEnvironmentVariable("BRIX_TEST_DATA") + QStringLiteral("/../../examples/pairs");
        const QString dir = m_dir.filePath(QStringLiteral("Liga sobotnia"));
        QDir().mkpath(dir);
        for (const char *name : {"LIGA.INF", "LIGA.INR"})
            QVERIFY(QFile::copy(examples + QLatin1Char('/') + QLatin1String(name), dir + QLatin1Char('/') + QLatin1String(name)));
        const QString tour = dir + QStringLiteral("/LIGA.INF");
        const QString bws = dir + QStringLiteral("/LIGA.bws");

        // Tarn's empty score file, as big as the movement says.
        ToolRun r = brixcli({"movement", tour});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        // A dot matches no line break here, so both numbers have to come from one line of the
        // output.
        const QRegularExpressionMatch size = QRegularExpression(" boards=(\\d+) .* results=(\\d+)").match(r.out);
        QVERIFY2(size.hasMatch(), qPrintable(r.out));
        const QRegularExpressionMatch first = QRegularExpression("# boardNumbers: (\\d+)").match(r.out);
        QVERIFY(first.hasMatch());
        // One record for each board and each possible result of it: 10 boards with 5 results would
        // make 50 records.
        writeEmptyScoreFile(dir + QStringLiteral("/LIGA.ZAP"), size.captured(1).toInt() * size.captured(2).toInt());

        r = brixcli({"build", tour, "--overwrite"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        r = runTool(QStringLiteral("bmsim"), {bws, "--seed", "7", "--erase-rate", "4", "--reenter-rate", "6", "--ids",
                                              "--player-db", m_dir.filePath(QStringLiteral("players.db"))},
                    {}, 300'000);
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));

        r = brixcli({"transfer", bws});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        const QRegularExpressionMatch total = QRegularExpression("total: (\\d+) result").match(r.out);
        // The lower bound keeps the later steps from passing on a nearly empty event.
        QVERIFY2(total.hasMatch() && total.captured(1).toInt() > 20, qPrintable(r.out));

        const QString cell = QStringLiteral("1:") + first.captured(1);
        // A split score longer than its column is refused, with the column named.
        r = brixcli({"correct", bws, "--cell", cell, "--contract", "35%-60%" + QString(300, QLatin1Char('x'))});
        QVERIFY2(r.exitCode == 1 && r.err.contains("[Remarks]"), qPrintable(r.describe()));
        r = brixcli({"correct", bws, "--cell", cell, "--declarer", "N", "--tricks", "=", "--contract", "3 NT", "--lead", "HK"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        r = brixcli({"transfer", bws});
        // The corrected result alone is taken over again; those of the first transfer stay marked
        // as done.
        QVERIFY2(r.exitCode == 0 && r.out.contains("total: 1 result(s) transferred"), qPrintable(r.describe()));

        r = brixcli({"names", bws, "--overwrite"});
        QVERIFY2(r.exitCode == 0 && r.out.contains("player database"), qPrintable(r.describe()));
        QVERIFY(QFile::exists(dir + QStringLiteral("/LIGA.LU2")) && QFile::exists(dir + QStringLiteral("/LIGA.LUC")));

        r = brixcli({"check", bws});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));

        // The road really is the bridge: without it nothing opens.
        qputenv("BRIX_BWSBRIDGE", QFile::encodeName(m_dir.filePath(QStringLiteral("none/bwsbridge"))));
        r = brixcli({"grid", bws});
        // Unset before the check, because a failing QVERIFY2 returns from the function at once and
        // would leave the variable set.
        qunsetenv("BRIX_BWSBRIDGE");
        QVERIFY2(r.exitCode == 1 && r.err.contains("bwsbridge"), qPrintable(r.describe()));
    }
};

QTEST_GUILESS_MAIN(TestBwsBridgeCli)
#include "tst_bwsbridge_cli.moc"
