/*
 * Runs the brixcli program as a child process on small generated tournaments and checks its exit
 * code, its output and the .bws it leaves behind. tournament() supplies the .inf text, run()
 * starts the tool, and BwsDatabase then reads back what was stored. The settings test goes another
 * way: it calls OpenExistingBws in this process with the prompts of CliAnswers, which is compiled
 * in from its .cpp. The test functions share one temporary folder, so those that build use file
 * names of their own; a second build over the same name would be refused.
 */
#include "base/RunSettings.h"
#include "bws/BwsDatabase.h"
#include "bws/Clients.h"
#include "event/OpenBws.h"
#include "files/tournament/TournamentState.h"
// The command line's answers to the logic's questions, tested in this
// process where no command reaches them with the data the test needs.
#include "app/brixcli/CliAnswers.cpp"

#include "tests/support/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/ToolRun.h"

namespace {

// The full path serves the check that the tool was built; run() hands over the bare name.
QString brixcli() { return toolPath(QStringLiteral("brixcli")); }

ToolRun run(const QStringList &args) { return runTool(QStringLiteral("brixcli"), args); }

// One Mitchell section of 5 tables and 3 rounds, 2 boards a round, and a
// non-typical sector of 2 tables played as a big Howell when asked.
QByteArray tournament(int extraTables)
{
    const int T = 5, R = 3, E = extraTables;
    const int L = 2 * T + 2 * E;
    // The text carries no labels, so the position of each number matters. tournament(0) gives L =
    // 10 and R + E = 3, tournament(2) gives L = 14 and R + E = 5.
    QList<int> n = {T, R, 2, 1, 0, R, 0, L, R + E, 0, 0, 0, 0, 2 * T, E};
    for (int i = 1; i <= L; ++i)
        n << i;
    if (E < 1) {
        n << 1;
    } else {
        // Five blocks follow, each with E and a zero and then four numbers for each extra table.
        // For E = 2 these are 1 0 3 0 and 2 0 4 0.
        for (int j = 1; j <= T; ++j) {
            n << E << 0;
            for (int e = 1; e <= E; ++e)
                n << e << 0 << E + e << 0;
        }
    }
    QByteArray text;
    for (int v : n)
        text += QByteArray::number(v) + "\r\n";
    return text;
}

} // namespace

class TestBuildBwsCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips the whole class, so a build tree without the tool reports a
        // skip and not a row of failures.
        if (!QFile::exists(brixcli()))
            QSKIP("brixcli is not built");
    }

    void buildsBesideTheTournament()
    {
        const QString inf = m_dir.filePath("LIGA.INF");
        writeFileBytes(inf, tournament(0));
        const ToolRun r = run({"build", inf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString bws = m_dir.filePath("LIGA.bws");
        QVERIFY(r.out.contains("file: " + bws + "\n"));
        // Five tables over three rounds give 5 x 3 = 15 rows of RoundData.
        QVERIFY2(r.out.contains("sections: 1 (A)\n") && r.out.contains("tables: 5\n")
                     && r.out.contains("RoundData rows: 15\n"),
                 qPrintable(r.out));

        // Registered as the server of every table, the settings as built.
        const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
        const QList<QSqlRecord> clients = db->rows("SELECT [ID],[Computer] FROM [Clients]");
        QCOMPARE(clients.size(), 1);
        QCOMPARE(clients[0].value(1).toString(), ComputerName());
        // Counted through the ID of the one client, so a table left with another ComputerID would
        // bring the number below 5.
        QCOMPARE(db->queryInt("SELECT COUNT(*) FROM [Tables] WHERE [ComputerID] = ?", {clients[0].value(0)}), 5);
        const QSqlRecord s = db->rows("SELECT * FROM [Settings]").first();
        QCOMPARE(s.value("AutopoweroffTime").toInt(), 10);
        QCOMPARE(s.value("VerificationTime").toInt(), 1);
        QCOMPARE(s.value("ScorePoints").toInt(), 0);
        QVERIFY(s.value("LeadCard").toBool());
        QVERIFY(s.value("ShowPercentage").toBool());
        QVERIFY(s.value("custom_pairs").toBool());
    }

    void existingFileNeedsOverwrite()
    {
        const QString inf = m_dir.filePath("OLD.inf");
        writeFileBytes(inf, tournament(0));
        QCOMPARE(run({"build", inf}).exitCode, 0);
        const QString bws = m_dir.filePath("OLD.bws");
        {
            // The added row marks the old database. The inner scope closes the connection before
            // the bytes are read for the comparison.
            const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
            db->exec("INSERT INTO [ReceivedData] ([Section]) VALUES (1)");
        }
        const QByteArray before = readFileBytes(bws);

        const ToolRun refused = run({"build", inf});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(bws) && refused.err.contains("--overwrite"), qPrintable(refused.err));
        // A refused build must leave the file as it was, byte for byte, the added row included.
        QCOMPARE(readFileBytes(bws), before);

        QCOMPARE(run({"build", inf, "--overwrite"}).exitCode, 0);
        const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
        // The added row is gone, so the file was made anew and not reused.
        QCOMPARE(db->queryInt("SELECT COUNT(*) FROM [ReceivedData]"), 0);
    }

    void nonTypicalSectorNeedsItsKind()
    {
        const QString inf = m_dir.filePath("NT.inf");
        writeFileBytes(inf, tournament(2));
        const ToolRun asked = run({"build", inf});
        QCOMPARE(asked.exitCode, 1);
        QVERIFY2(asked.err.contains("--sector-kind"), qPrintable(asked.err));
        // The refusal comes before a .bws is created, which is why the next build under the same
        // name needs no --overwrite.
        QVERIFY(!QFile::exists(m_dir.filePath("NT.bws")));

        const ToolRun built = run({"build", inf, "--sector-kind", "bighowell"});
        QVERIFY2(built.exitCode == 0, qPrintable(built.err));
        // The first section still gives 15 rows; the 10 more match the five blocks of two tables
        // that tournament(2) writes.
        QVERIFY2(built.out.contains("sections: 2 (A, B)\n") && built.out.contains("tables: 7\n")
                     && built.out.contains("RoundData rows: 25\n"),
                 qPrintable(built.out));
    }

    // Opening a .bws whose times are out of range: the dialog cannot close
    // on "Nie", so the command line answers like its close box: nothing is
    // stored, Bridgemate Pro Control is not started, and a notice says why.
    void settingsAnswerLikeTheDialog_data()
    {
        // Answer 7 is "Nie" and 2 is the close box; an empty notice means that none is expected.
        // The times 25 and 3 keep both limits, and each of the other rows breaks just one, so its
        // notice can be tied to one field.
        QTest::addColumn<int>("autopoweroff");
        QTest::addColumn<int>("verification");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("notice");
        QTest::newRow("valid times: Nie") << 25 << 3 << 7 << QString();
        QTest::newRow("3 seconds off") << 3 << 1 << 2 << "AutopoweroffTime \"3\" is not 5 to 60 seconds";
        QTest::newRow("verification 9") << 10 << 9 << 2 << "VerificationTime \"9\" is not 1 to 7 seconds";
    }
    void settingsAnswerLikeTheDialog()
    {
        QFETCH(int, autopoweroff);
        QFETCH(int, verification);
        QFETCH(int, answer);
        QFETCH(QString, notice);
        // The times make the names SET253, SET31 and SET109, so no row finds the .bws of another
        // in the shared folder, where its build would end with 1.
        const QString name = QStringLiteral("SET%1%2").arg(autopoweroff).arg(verification);
        const QString inf = m_dir.filePath(name + ".INF");
        writeFileBytes(inf, tournament(0));
        QCOMPARE(run({"build", inf}).exitCode, 0);
        const QString bws = m_dir.filePath(name + ".bws");
        {
            const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
            // ScorePoints 5 shows the box unchecked, which stores 1.
            db->exec("UPDATE [Settings] SET [AutopoweroffTime] = ?, [VerificationTime] = ?, [ScorePoints] = ?",
                     {autopoweroff, verification, 5});
        }

        TournamentState state;
        RunSettings settings;
        CliAnswers answers;
        const OpenBwsOutcome outcome = OpenExistingBws(state, settings, bws, answers.prompts());
        QVERIFY(settings.openedExisting);
        QCOMPARE(int(outcome.dialogResult), answer);
        QVERIFY(!outcome.launchAttempted);
        QCOMPARE(answers.prompts().notices(), notice.isEmpty() ? QStringList() : QStringList{"the terminal settings were not stored: " + notice});

        const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
        const QSqlRecord s = db->rows("SELECT * FROM [Settings]").first();
        // The times read the same after either answer, since "Nie" writes back the values shown
        // and the close box writes nothing. ScorePoints below tells the two apart.
        QCOMPARE(s.value("AutopoweroffTime").toInt(), autopoweroff);
        QCOMPARE(s.value("VerificationTime").toInt(), verification);
        // "Nie" stores every control as the dialog shows it; the close box stores nothing.
        QCOMPARE(s.value("ScorePoints").toInt(), answer == 7 ? 1 : 5);
    }

    // `open` takes an existing .bws as the window's tool bar command does: the
    // file found in any letter case, this computer registered, and the
    // settings the database holds kept (a new database would have the
    // percentage shown).
    void opensAnExistingDatabase()
    {
        const QString inf = m_dir.filePath("ISTN.INF");
        writeFileBytes(inf, tournament(0));
        QCOMPARE(run({"build", inf}).exitCode, 0);
        const QString bws = m_dir.filePath("ISTN.bws");
        {
            const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
            db->exec("UPDATE [Settings] SET [ShowResults] = ?, [ShowPercentage] = ?", {true, false});
            // Undoes the registration made by the build, so that the client and the five
            // ComputerID values checked below can come only from the open command.
            db->exec("UPDATE [Tables] SET [ComputerID] = 0");
            db->exec("DELETE FROM [Clients]");
        }

        const ToolRun r = run({"open", m_dir.filePath("istn.BWS")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Each of the five tables has its own set of two boards in a round, hence 5 x 2 = 10
        // boards. The path is compared by the file system's rule for letter case, as it was asked
        // for in other letters.
        QVERIFY2(r.out.contains("file: " + bws + "\n", FileNameCase) && r.out.contains("tournament: pairs\n")
                     && r.out.contains("tables: 5\n") && r.out.contains("boards: 10\n")
                     && r.out.contains("terminal settings: stored as they stand\n"),
                 qPrintable(r.out));

        const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
        const QList<QSqlRecord> clients = db->rows("SELECT [ID],[Computer] FROM [Clients]");
        QCOMPARE(clients.size(), 1);
        QCOMPARE(db->queryInt("SELECT COUNT(*) FROM [Tables] WHERE [ComputerID] = ?", {clients[0].value(0)}), 5);
        const QSqlRecord s = db->rows("SELECT * FROM [Settings]").first();
        QVERIFY(s.value("ShowResults").toBool());
        QVERIFY(!s.value("ShowPercentage").toBool());

        // A file that is not there ends with 1, like a refused build; wrong arguments end with 2.
        const ToolRun missing = run({"open", m_dir.filePath("NIE_MA.bws")});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY2(missing.err.contains("NIE_MA.bws"), qPrintable(missing.err));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        // The files named here are not created by the test. Exit code 2 and not 1 shows that the
        // arguments themselves were refused.
        QTest::newRow("no file") << QStringList{"build"};
        QTest::newRow("unknown option") << QStringList{"build", "X.inf", "--force"};
        QTest::newRow("bad sector kind") << QStringList{"build", "X.inf", "--sector-kind", "round"};
        QTest::newRow("open without a file") << QStringList{"open"};
        QTest::newRow("open with two files") << QStringList{"open", "A.bws", "B.bws"};
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QCOMPARE(run(args).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestBuildBwsCli)
#include "tst_buildbws_cli.moc"
