#include "base/BrixError.h"
#include "base/RunSettings.h"
#include "bws/BwsDatabase.h"
#include "event/BuildBws.h"
#include "files/tournament/TournamentState.h"

#include "event/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include "tests/support/ToolRun.h"
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two Mitchell sections of 5 tables and 5 rounds, 3 boards a round, the
// boards numbered from 101 by the .INR.
void writeTournament(const QString &base)
{
    QList<int> n = {5, 5, 3, 2, 0, 5, 0, 20, 10, 0, 0, 0, 0, 15, 0};
    for (int i = 1; i <= 20; ++i)
        n << i;
    n << 1 << 0 << 0; // East-West step; no two-section rules
    QByteArray text;
    for (int v : n)
        text += QByteArray::number(v) + "\r\n";
    writeFileBytes(base + ".inf", text);
    writeFileBytes(base + ".INR", "100\r\n");
}

QString buildBws(const QString &dir, const QString &name)
{
    const QString base = dir + "/" + name;
    QFile::remove(base + ".bws");
    writeTournament(base);
    TournamentState state;
    RunSettings settings;
    ScriptedPrompts prompts;
    BuildBwsOptions options;
    options.engine = BwsDatabase::Engine::Sqlite;
    options.openAfterBuild = false;
    if (!BuildBwsFromTournament(state, settings, base + ".inf", prompts, options))
        throw BrixError("fixture not built");
    return base + ".bws";
}

QString bmsimPath() { return toolPath(QStringLiteral("bmsim")); }

ToolRun bmsim(const QStringList &args) { return runTool(QStringLiteral("bmsim"), args, {}, 300'000); }

// The figures of bmsim's summary line.
QMap<QString, int> summaryOf(const QString &line)
{
    static const QRegularExpression re(
        "^bmsim: (\\d+) rows written to \\S+ \\(rounds \\d+-\\d+\\), (\\d+) erased, (\\d+) re-entered, (\\d+) identifiers");
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return {};
    return {{"rows", m.captured(1).toInt()},
            {"erased", m.captured(2).toInt()},
            {"reentered", m.captured(3).toInt()},
            {"ids", m.captured(4).toInt()}};
}

const char ReceivedColumns[] = "[ID],[Section],[Table],[Round],[Board],[PairNS],[PairEW],[Declarer],[NS/EW],[Contract],"
                               "[Result],[LeadCard],[Remarks],[DateLog],[TimeLog],[Erased]";

QList<QSqlRecord> received(const QString &bws)
{
    const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
    return db->rows(QString("SELECT %1 FROM [ReceivedData] ORDER BY [ID]").arg(ReceivedColumns));
}

// A row as the tables entered it: everything but its number and time.
QStringList content(const QSqlRecord &r)
{
    QStringList out;
    for (const char *c : {"Section", "Table", "Round", "Board", "PairNS", "PairEW", "Declarer", "NS/EW", "Contract",
                          "Result", "LeadCard", "Remarks", "Erased"})
        out << r.value(c).toString();
    return out;
}

QList<QStringList> contents(const QList<QSqlRecord> &rows)
{
    QList<QStringList> out;
    for (const QSqlRecord &r : rows)
        out << content(r);
    return out;
}

} // namespace

class TestBmsim : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        if (!QFile::exists(bmsimPath()))
            QSKIP("bmsim is not built");
    }

    void rowsFollowTheMovement()
    {
        const QString bws = buildBws(m_dir.path(), "M");
        const ToolRun run = bmsim({bws, "--seed", "5", "--erase-rate", "15", "--reenter-rate", "15"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QMap<QString, int> summary = summaryOf(run.out.trimmed());
        QVERIFY2(!summary.isEmpty(), qPrintable(run.out));

        // The movement: (section, table, round) -> pairs and boards.
        struct Place
        {
            int ns, ew, low, high;
        };
        QMap<QList<int>, Place> places;
        {
            const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
            for (const QSqlRecord &r : db->rows("SELECT [Section],[Table],[Round],[NSPair],[EWPair],[LowBoard],[HighBoard] FROM [RoundData]"))
                places.insert({r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt()},
                              {r.value(3).toInt(), r.value(4).toInt(), r.value(5).toInt(), r.value(6).toInt()});
        }
        QCOMPARE(places.size(), 50);

        const QList<QSqlRecord> rows = received(bws);
        QCOMPARE(rows.size(), summary["rows"]);
        static const QRegularExpression contract("^(PASS|([1-7]) (C|D|H|S|NT)( x| xx)?)$");
        static const QRegularExpression result("^(=|[+-]([1-9]|1[0-3]))$");
        static const QRegularExpression lead("^[CDHS]([2-9]|10|J|Q|K|A)$");
        static const QRegularExpression split("^\\d{1,3}%-\\d{1,3}%$");

        int lastId = 0;
        int erased = 0;
        QSet<QList<int>> entered; // (section, table, round, board) with a result
        QMap<QList<int>, QSet<QString>> resultsOfBoard;
        for (const QSqlRecord &r : rows) {
            const int id = r.value("ID").toInt();
            QVERIFY(id > lastId);
            lastId = id;
            const QList<int> place = {r.value("Section").toInt(), r.value("Table").toInt(), r.value("Round").toInt()};
            QVERIFY2(places.contains(place), qPrintable(content(r).join(' ')));
            const Place &p = places[place];
            const int board = r.value("Board").toInt();
            QVERIFY(board >= p.low && board <= p.high);
            QVERIFY(board > 100); // the .INR numbering
            QCOMPARE(r.value("PairNS").toInt(), p.ns);
            QCOMPARE(r.value("PairEW").toInt(), p.ew);
            const QList<int> key = place + QList<int>{board};
            QVERIFY(!r.value("DateLog").toString().isEmpty());
            if (r.value("Erased").toBool()) {
                // An erasure follows the result it deletes.
                QVERIFY(entered.contains(key));
                ++erased;
                continue;
            }
            entered.insert(key);
            const QString remarks = r.value("Remarks").toString();
            const QString c = r.value("Contract").toString();
            if (c.isEmpty()) {
                // An arbitral score instead of a contract.
                QVERIFY2(remarks == "Not played" || split.match(remarks).hasMatch(), qPrintable(remarks));
                continue;
            }
            QVERIFY(remarks.isEmpty() || remarks == "*");
            const QRegularExpressionMatch m = contract.match(c);
            QVERIFY2(m.hasMatch(), qPrintable(c));
            if (c == "PASS") {
                QCOMPARE(r.value("Result").toString(), QString());
                continue;
            }
            const QString seat = r.value("NS/EW").toString();
            QVERIFY(QStringList({"N", "E", "S", "W"}).contains(seat));
            QCOMPARE(r.value("Declarer").toInt(), seat == "N" || seat == "S" ? p.ns : p.ew);
            const QString res = r.value("Result").toString();
            QVERIFY2(result.match(res).hasMatch(), qPrintable(res));
            const int tricks = m.captured(2).toInt() + 6 + (res == "=" ? 0 : res.toInt());
            QVERIFY(tricks >= 0 && tricks <= 13);
            QVERIFY2(lead.match(r.value("LeadCard").toString()).hasMatch(), qPrintable(r.value("LeadCard").toString()));
            resultsOfBoard[key] << c + " " + seat + " " + res;
        }
        // Every board of every table and round got a result.
        QCOMPARE(entered.size(), 50 * 3);
        QCOMPARE(erased, summary["erased"]);
        QVERIFY(erased > 0);
        // Some boards were entered again with another result.
        QVERIFY(summary["reentered"] > 0);
        int changed = 0;
        for (const QSet<QString> &r : std::as_const(resultsOfBoard))
            changed += r.size() > 1 ? 1 : 0;
        QVERIFY(changed > 0);
    }

    void sameSeedSameRows()
    {
        const QString one = buildBws(m_dir.path(), "S1");
        const QString two = buildBws(m_dir.path(), "S2");
        const QString three = buildBws(m_dir.path(), "S3");
        QCOMPARE(bmsim({one, "--seed", "77"}).exitCode, 0);
        // Batching changes the writes, not the rows.
        QCOMPARE(bmsim({two, "--seed=77", "--batch", "9"}).exitCode, 0);
        QCOMPARE(bmsim({three, "--seed", "78"}).exitCode, 0);
        const QList<QStringList> a = contents(received(one));
        QVERIFY(a.size() >= 150);
        QCOMPARE(contents(received(two)), a);
        QVERIFY(contents(received(three)) != a);
    }

    void roundsLimitTheRows()
    {
        const QString all = buildBws(m_dir.path(), "R1");
        const QString some = buildBws(m_dir.path(), "R2");
        QCOMPARE(bmsim({all, "--seed", "3"}).exitCode, 0);
        const ToolRun run = bmsim({some, "--seed", "3", "--rounds", "2-3"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("(rounds 2-3)"), qPrintable(run.out));
        const QList<QStringList> limited = contents(received(some));
        QVERIFY(!limited.isEmpty());
        // A round's rows do not depend on which other rounds are played.
        QList<QStringList> expected;
        for (const QStringList &r : contents(received(all)))
            if (r[2] == "2" || r[2] == "3")
                expected << r;
        QCOMPARE(limited, expected);
    }

    void resultsStopAfterN()
    {
        const QString bws = buildBws(m_dir.path(), "N");
        const ToolRun run = bmsim({bws, "--results", "17"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(summaryOf(run.out.trimmed())["rows"], 17);
        QCOMPARE(received(bws).size(), 17);
    }

    void identifiersAndPlayerDatabase()
    {
        const QString bws = buildBws(m_dir.path(), "I");
        const QString players = m_dir.filePath("players.db");
        const ToolRun run = bmsim({bws, "--player-db", players, "--results", "0"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(summaryOf(run.out.trimmed())["ids"], 40);

        const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
        const QList<QSqlRecord> seats = db->rows("SELECT [Number] FROM [PlayerNumbers]");
        QCOMPARE(seats.size(), 40);
        QSet<QString> typed;
        static const QRegularExpression digits("^[1-9][0-9]{3,4}$");
        for (const QSqlRecord &r : seats) {
            const QString n = r.value(0).toString();
            QVERIFY2(digits.match(n).hasMatch(), qPrintable(n));
            typed << n;
        }
        QCOMPARE(typed.size(), 40);

        // The player database names every identifier typed.
        const std::unique_ptr<BwsDatabase> pdb = BwsDatabase::open(players);
        QCOMPARE(pdb->queryInt("SELECT COUNT(*) FROM [players]"), 40);
        for (const QString &n : typed) {
            const QList<QSqlRecord> p = pdb->rows("SELECT [IMIE],[NAZWISKO],[WK],[OKREG] FROM [players] WHERE [ID] = ?",
                                                  {QString("%1").arg(n.toInt(), 5, 10, QChar('0'))});
            QCOMPARE(p.size(), 1);
            QVERIFY(!p[0].value(0).toString().isEmpty() && !p[0].value(1).toString().isEmpty());
            QVERIFY(p[0].value(2).toString().size() <= 4);
        }
    }

    void heldLockKeepsReadersOut()
    {
        const QString bws = buildBws(m_dir.path(), "L");
        QProcess p;
        p.start(bmsimPath(), {bws, "--results", "0", "--hold-lock", "3000"});
        QVERIFY(p.waitForStarted());
        bool sawBusy = false;
        while (p.state() != QProcess::NotRunning && !sawBusy) {
            try {
                const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws, 0);
                db->queryInt("SELECT COUNT(*) FROM [RoundData]");
            } catch (const BrixBusyError &) {
                sawBusy = true;
            }
            QTest::qWait(20);
        }
        QVERIFY(p.waitForFinished(60'000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(sawBusy);
        QVERIFY(consoleText(p.readAllStandardOutput()).contains("lock held once"));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no file") << QStringList{"--seed", "1"};
        QTest::newRow("two files") << QStringList{"@", "other.bws"};
        QTest::newRow("unknown option") << QStringList{"@", "--speed", "3"};
        QTest::newRow("rounds backwards") << QStringList{"@", "--rounds", "3-1"};
        QTest::newRow("rounds not numbers") << QStringList{"@", "--rounds", "a-b"};
        QTest::newRow("rounds not played") << QStringList{"@", "--rounds", "6-9"};
        QTest::newRow("rate above 100") << QStringList{"@", "--erase-rate", "101"};
        QTest::newRow("batch 0") << QStringList{"@", "--batch", "0"};
        QTest::newRow("seed not a number") << QStringList{"@", "--seed", "x"};
        QTest::newRow("value missing") << QStringList{"@", "--pace"};
        QTest::newRow("a clock without a date") << QStringList{"@", "--clock", "19:00"};
        QTest::newRow("until without a clock") << QStringList{"@", "--until", "2026-12-18 19:40"};
        QTest::newRow("a slow table without its section")
            << QStringList{"@", "--clock", "2026-12-18 19:00", "--slow", "3"};
        QTest::newRow("missing database") << QStringList{"nothere.bws"};
        QTest::newRow("not a database") << QStringList{"text.bws"};
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        const QString bws = buildBws(m_dir.path(), "B");
        writeFileBytes(m_dir.filePath("text.bws"), "not a database\r\n");
        for (QString &a : args) {
            if (a == "@")
                a = bws;
            else if (a.endsWith(".bws"))
                a = m_dir.filePath(a);
        }
        const ToolRun run = bmsim(args);
        QCOMPARE(run.exitCode, 1);
        const QStringList lines = run.err.trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith("bmsim: "), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(received(bws).size(), 0);
    }

    void help()
    {
        const ToolRun run = bmsim({"--help"});
        QCOMPARE(run.exitCode, 0);
        for (const char *option : {"--seed", "--rounds", "--pace", "--batch", "--erase-rate", "--reenter-rate", "--ids",
                                   "--player-db", "--hold-lock", "--results", "--clock", "--board-minutes", "--slow",
                                   "--until"})
            QVERIFY2(run.out.contains(option), option);
    }
};

QTEST_GUILESS_MAIN(TestBmsim)
#include "tst_bmsim.moc"
