/*
 * Feeds SQL texts to JetViolations and checks the list of broken rules it gives back: an empty
 * list for the statements brix sends, an entry with a known piece of text for each faulty one. The
 * rows of rules_data() drive rules(), while schemaKeepsTheRules() puts the generated schema
 * statements through the same check. The last two tests make real SQLite files in m_dir, one to
 * run a marked statement, the other with a hook that refuses DEFAULT. That hook is static state of
 * BwsDatabase, so it has to be cleared before later statements run.
 */
#include "base/BrixError.h"
#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"
#include "bws/JetSql.h"
#include "tests/support/TestFiles.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

// The check of statements against Jet's rules, the door's SQLite-only mark,
// and a database made where the driver refuses DEFAULT.
class TestJetSql : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { keepSettingsIn(m_settings.path()); }

    void rules_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("broken"); // a part of the rule broken; empty: none

        // What brix sends, as it sends it.
        QTest::newRow("select") << "SELECT [ID],[Section] FROM [ReceivedData] WHERE ([Processed1]=0 OR [Processed1] "
                                   "IS NULL) ORDER BY [ID]"
                                << "";
        QTest::newRow("count") << "SELECT COUNT(*) FROM [ReceivedData] WHERE [Erased]<>0" << "";
        QTest::newRow("max") << "SELECT MAX([ID]) FROM [ReceivedData] WHERE [Section]=? AND [Erased]=0" << "";
        // An = after SET assigns, so a ? is accepted here; the same = in a WHERE clause is a
        // comparison and gets reported, as the [Processed3] row further down expects.
        QTest::newRow("update sets a mark") << "UPDATE [ReceivedData] SET [Processed2]=? WHERE [ID]=?" << "";
        QTest::newRow("delete") << "DELETE FROM [Tables]" << "";
        QTest::newRow("insert fills every default")
            << "INSERT INTO [Section] ([ID],[Letter],[Tables],[MissingPair]) VALUES (?,?,?,?)" << "";
        // Two columns are named and the rest left out, yet nothing may be reported: [ReceivedData]
        // is exempt from the rule that catches the [Tables] insert in the row "defaults left".
        QTest::newRow("terminals' table keeps its defaults")
            << "INSERT INTO [ReceivedData] ([Section],[Table]) VALUES (?,?)" << "";
        QTest::newRow("table of the schema") << BwsStatement(BwsReceivedData, false) << "";
        QTest::newRow("extended settings") << BwsStatement(BwsSettings, true) << "";
        QTest::newRow("marked for SQLite") << SqliteOnly("PRAGMA busy_timeout=0") << "";
        QTest::newRow("text literal is no name") << "UPDATE [Settings] SET [BM2PINcode] = 'abc' WHERE [Section]=?"
                                                 << "";

        // One planted fault each.
        QTest::newRow("bare name") << "SELECT Section FROM [Tables]" << "not bracketed: SECTION";
        QTest::newRow("limit") << "SELECT [ID] FROM [ReceivedData] LIMIT 1" << "LIMIT is SQLite's";
        QTest::newRow("if not exists") << "CREATE TABLE IF NOT EXISTS [x] ([a] INTEGER)" << "IF is SQLite's";
        QTest::newRow("or replace") << "INSERT OR REPLACE INTO [Clients] ([Computer]) VALUES (?)"
                                    << "REPLACE is SQLite's";
        QTest::newRow("case") << "SELECT CASE WHEN [ID] THEN 1 END FROM [Tables]" << "CASE is SQLite's";
        QTest::newRow("joined text") << "SELECT [Letter] || ? FROM [Section]" << "|| joins";
        QTest::newRow("coalesce") << "SELECT COALESCE([Letter], ?) FROM [Section]" << "COALESCE is SQLite's";
        QTest::newRow("cast") << "SELECT CAST([Letter] AS INTEGER) FROM [Section]" << "CAST is SQLite's";
        // Words are reported in upper case however the statement spells them: rowid comes back as
        // ROWID, as Section does as SECTION in the first faulty row.
        QTest::newRow("rowid unmarked") << "SELECT [Number] FROM [PlayerNumbers] ORDER BY rowid"
                                        << "ROWID is SQLite's";
        QTest::newRow("pragma unmarked") << "PRAGMA user_version = 0" << "PRAGMA is SQLite's";
        QTest::newRow("select without from") << "SELECT ?" << "SELECT without FROM";
        QTest::newRow("two rows") << "INSERT INTO [Clients] ([Computer]) VALUES (?),(?)" << "2 VALUES rows";
        QTest::newRow("defaults left") << "INSERT INTO [Tables] ([Section],[Table],[ComputerID]) VALUES (?,?,?)"
                                       << "leaves to their defaults: CurrentBoard, CurrentRound, LogOnOff";
        QTest::newRow("yes/no with true") << "SELECT [ID] FROM [ReceivedData] WHERE [Erased]=True"
                                          << "[Erased] compared with TRUE";
        QTest::newRow("yes/no with a value") << "SELECT [ID] FROM [ReceivedData] WHERE [Processed3]=?"
                                             << "[Processed3] compared with ?";
        // The yes/no column may stand on either side of the =. The minus sign is not part of what
        // is reported, so -1 appears as 1.
        QTest::newRow("yes/no on the right") << "SELECT [ID] FROM [ReceivedData] WHERE -1 = [Erased]"
                                             << "[Erased] compared with 1";
        QTest::newRow("type of SQLite") << "CREATE TABLE [x] ([a] VARCHAR2(10))" << "VARCHAR2 is no type of Jet";
        QTest::newRow("text without length") << "CREATE TABLE [x] ([a] TEXT)" << "TEXT without a length";
        QTest::newRow("text too long") << "CREATE TABLE [x] ([a] TEXT(256))" << "TEXT(256), longer than 255";
        QTest::newRow("eleven order columns")
            << "SELECT [a] FROM [x] ORDER BY [a],[b],[c],[d],[e],[f],[g],[h],[i],[j],[k]" << "ORDER BY 11 columns";
        QTest::newRow("two statements") << "DELETE FROM [x]; DELETE FROM [y]" << "one statement at a time";
    }

    // A test's own rows may leave defaults, as the programs they stand for do.
    void defaultsOfOtherPrograms()
    {
        const QString insert = QStringLiteral("INSERT INTO [Tables] ([Section],[Table]) VALUES (?,?)");
        QVERIFY(!JetViolations(insert).isEmpty());
        QVERIFY(JetViolations(insert, JetCheck::WithoutDefaults).isEmpty());
        // WithoutDefaults drops that one rule and keeps the one about several rows: appending a
        // second row of values gives a statement that must still be reported.
        QVERIFY(!JetViolations(insert + QStringLiteral(",(?,?)"), JetCheck::WithoutDefaults).isEmpty());
    }

    // Runs once per row of rules_data(). An empty broken asks for an empty list; otherwise one
    // entry that contains the text is enough, so a statement may break further rules without
    // failing its row.
    void rules()
    {
        QFETCH(QString, sql);
        QFETCH(QString, broken);
        const QStringList found = JetViolations(sql);
        if (broken.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        } else {
            QVERIFY2(std::any_of(found.cbegin(), found.cend(), [&](const QString &f) { return f.contains(broken); }),
                     qPrintable(found.join(QStringLiteral("; "))));
        }
    }

    // Every statement the schema makes, and the inserts of the tables brix
    // fills as BwsInsert writes them.
    void schemaKeepsTheRules()
    {
        // Walks the table kinds as consecutive numbers from BwsClients to BwsSettings, each in the
        // plain and the extended form; a statement outside that range has to be added by hand,
        // like the two after the loop.
        for (int k = BwsClients; k <= BwsSettings; ++k)
            for (bool extended : {false, true})
                QVERIFY2(JetViolations(BwsStatement(k, extended)).isEmpty(), qPrintable(BwsStatement(k, extended)));
        QVERIFY(JetViolations(HandEvaluationStatement()).isEmpty());
        QVERIFY(JetViolations(DealInfoStatement()).isEmpty());
    }

    // A statement marked for SQLite never reaches another engine: it fails
    // at the door, naming it, before anything is sent.
    void markedStatementStaysWithSqlite()
    {
        QCOMPARE(WithoutSqliteMark(SqliteOnly(QStringLiteral("PRAGMA x"))), QStringLiteral("PRAGMA x"));
        QVERIFY(!IsSqliteOnly(QStringLiteral("PRAGMA x")));
        const QString path = m_dir.filePath(QStringLiteral("%1.bws").arg(QTest::currentTestFunction()));
        QCOMPARE(CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Sqlite), QString());
        const auto db = BwsDatabase::open(path);
        QCOMPARE(db->queryInt(SqliteOnly(QStringLiteral("PRAGMA user_version"))), 0);
    }

    // Where the driver refuses DEFAULT in CREATE TABLE, every table is made
    // without its defaults, the log says so once a table, and the rows
    // brix writes carry every default all the same.
    void refusedDefault()
    {
        // The hook sees the text of a statement and returns the error to fail it with, or an empty
        // string to let it through. Looking for DEFAULT with a space on both sides finds the
        // keyword inside a column definition.
        BwsDatabase::setRefusalForTests([](const QString &sql) {
            return sql.contains(QLatin1String(" DEFAULT ")) ? QStringLiteral("Syntax error in field definition.")
                                                            : QString();
        });
        // A failed QCOMPARE returns from the test at once, and the guard then clears the hook,
        // which would otherwise stay set. On the normal way the guard is dismissed and the hook
        // cleared by hand before the database is opened again.
        auto restore = qScopeGuard([] { BwsDatabase::setRefusalForTests({}); });
        const QString path = m_dir.filePath(QStringLiteral("%1.bws").arg(QTest::currentTestFunction()));
        // Seven tables of a database without the play tables have defaults.
        for (int n = 0; n < 7; ++n)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused DEFAULT.*without its defaults")));
        // Each ignoreMessage above accounts for one warning, and QTest fails the test if one of
        // them does not come, so fewer than seven warnings are noticed.
        QCOMPARE(CreateBwsDatabase(path, false, true, BwsDatabase::Engine::Sqlite), QString());
        restore.dismiss();
        BwsDatabase::setRefusalForTests({});

        const auto db = BwsDatabase::open(path);
        const BwsInsert insert(*db, BwsTables, {QStringLiteral("Section"), QStringLiteral("Table"),
                                                QStringLiteral("ComputerID")});
        // Three columns are named, the same three that break the rule in the row "defaults left";
        // no violation here means that insert.sql() added the remaining defaults itself.
        QVERIFY(JetViolations(insert.sql()).isEmpty());
        db->exec(insert.sql(), insert.row({1, 3, 1}));
        const QList<QSqlRecord> rows =
            db->rows(QStringLiteral("SELECT [Status],[LogOnOff],[CurrentRound],[CurrentBoard] FROM [Tables]"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(0).toInt(), 0);
        QCOMPARE(rows[0].value(1).toInt(), 2);
        // toInt() turns NULL into 0 as well, so isNull() is needed to tell a written value from a
        // column left empty.
        QVERIFY(!rows[0].value(2).isNull());

        // The extended Settings: its own defaults, the PIN among them.
        const BwsInsert settings(*db, BwsSettings, {QStringLiteral("ShowResults")});
        QVERIFY2(JetViolations(settings.sql()).isEmpty(), qPrintable(JetViolations(settings.sql()).join(';')));
        db->exec(settings.sql(), settings.row({true}));
        const QList<QSqlRecord> set =
            db->rows(QStringLiteral("SELECT [AutoShutDownBPC],[BM2PINcode],[AutopoweroffTime] FROM [Settings]"));
        QCOMPARE(set[0].value(0).toInt(), 1);
        QCOMPARE(set[0].value(1).toString(), Bm2PinCodeDefault());
        QCOMPARE(set[0].value(2).toInt(), 20);
    }
};

QTEST_GUILESS_MAIN(TestJetSql)
#include "tst_jetsql.moc"
