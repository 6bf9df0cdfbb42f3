/*
 * Checks BwsDatabase over its bridge driver: values, batches, transactions, locks, and what
 * happens when the bridge process is killed, frozen or absent. newBws() makes a SQLite database
 * and openBridged() connects to it through a separate process. Several tests then look at the file
 * again through Qt's native driver, so that a mistake made alike in writing and reading cannot
 * hide. Others call functions of the bridge namespace directly, with no process at all. The reply
 * timeout is set in the environment before a connection is opened, and cleanup() clears it after
 * each test.
 */
#include "event/ScriptedPrompts.h"
#include "tests/support/event/EventFixture.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/ProcessControl.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include "base/BrixError.h"
#include "base/RunSettings.h"
#include "bridge/ConnectionStrings.h"
#include "bridge/LockErrors.h"
#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"
#include "bws/JetSql.h"
#include "bws/YesNo.h"
#include "event/BuildBws.h"
#include "event/EventSession.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"

#include <QDir>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

namespace {

// The length is passed on, so the result does not depend on a closing NUL.
QString qs(const std::u16string &s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Copies the UTF-16 units, so the result stays valid after the QString is gone.
std::u16string u16(const QString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size()));
}

// What SQLite itself holds: the value as text and its storage class, read
// past the bridge with Qt's own driver.
struct Stored
{
    // SQLite's own name for the storage class, such as "integer" or "null". It stays empty when
    // the row could not be read, which matches no expected type.
    QString type;
    QString text;
};

// Reads one field of [Probe] by its id. A failed open or query is not reported here; it shows as
// an empty type in the caller's comparison.
Stored storedAt(const QString &path, const QString &column, int id)
{
    Stored out;
    const QString connection = QStringLiteral("stored-%1").arg(id);
    {
        // The inner scope destroys the database handle and the query before removeDatabase(),
        // which Qt requires: a connection still referenced there would be reported as in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            // Bytes are turned into hex digits so that they can be compared as text: 00 01 FF
            // becomes "0001FF". A NULL gives the type "null" and an empty text.
            if (q.exec(QStringLiteral("SELECT typeof([%1]), CASE typeof([%1]) WHEN 'blob' THEN hex([%1]) ELSE [%1] END "
                                      "FROM [Probe] WHERE [id] = %2")
                           .arg(column)
                           .arg(id))
                && q.next()) {
                out.type = q.value(0).toString();
                out.text = q.value(1).toString();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return out;
}

int countOf(BwsDatabase &db, const QString &table)
{
    return db.queryInt(QStringLiteral("SELECT COUNT(*) FROM ") + bq(table));
}

} // namespace

// bwsbridge on Linux: the same program that reaches the Access .bws on
// Windows, driven here through unixODBC and the SQLite ODBC driver.
class TestBwsBridge : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts the databases made so far, so each test gets a file of its own in the shared folder:
    // t1.bws, t2.bws and so on.
    int m_files = 0;

    // A .bws in a folder with a blank, as a director's folders have.
    QString newBws()
    {
        const QString dir = m_dir.filePath(QStringLiteral("Turnieje ligowe"));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/t%1.bws").arg(++m_files);
        // Failure comes back as a text, empty on success. It is thrown on here, so that a test
        // does not go on with a database that was not made.
        const QString error = CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Sqlite);
        if (!error.isEmpty())
            throw BrixError(error);
        return path;
    }

    // Names the bridge driver outright, so the test does not depend on which driver would be
    // chosen by default. Tests that wait for a lock pass a short busy timeout.
    std::unique_ptr<BwsDatabase> openBridged(const QString &path, int busyTimeoutMs = BwsDatabase::defaultBusyTimeoutMs())
    {
        return BwsDatabase::open(path, BwsDatabase::Driver::Bridge, busyTimeoutMs);
    }

    // Adds a table with one column for each kind of value. It is made over the native driver,
    // whose connection closes on return, so the bridge then opens a file that no one else holds.
    QString newProbe()
    {
        const QString path = newBws();
        auto db = BwsDatabase::open(path, BwsDatabase::Driver::Native);
        // SQLite's BLOB: the bridge's reading of a SQLite file's bytes.
        db->exec(SqliteOnly(QStringLiteral("CREATE TABLE [Probe] ([id] INTEGER PRIMARY KEY, [i] INTEGER, [b] YESNO, "
                                           "[t] TEXT(255), [d] DOUBLE, [dt] DATE, [tm] TIME, [bl] BLOB)")));
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Runs after each test, also when a failed check left it early, so a short reply timeout
    // cannot reach the next one.
    void cleanup()
    {
        qunsetenv("BRIX_BRIDGE_REPLY_TIMEOUT_MS");
    }

    // Every kind of value, bound by the bridge and read back twice: by SQLite
    // itself (what was stored, and as what) and through the bridge.
    void bindingRules_data()
    {
        // storedType and storedText are what SQLite holds, readBack is what the bridge returns. An
        // invalid QVariant in readBack stands for NULL.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<QVariant>("readBack");

        // Exactly as long as the TEXT(255) column allows, so a limit set one too low would show.
        const QString longText(255, QLatin1Char('x'));
        QTest::newRow("int") << "i" << QVariant(42) << "integer" << "42" << QVariant(42);
        QTest::newRow("int, 32-bit minimum") << "i" << QVariant(std::numeric_limits<int>::min()) << "integer"
                                             << "-2147483648" << QVariant(std::numeric_limits<int>::min());
        QTest::newRow("int, 32-bit maximum") << "i" << QVariant(std::numeric_limits<int>::max()) << "integer"
                                             << "2147483647" << QVariant(std::numeric_limits<int>::max());
        // The limit is on the value, not on the type of the variable: -7 in a 64-bit integer is
        // accepted.
        QTest::newRow("64-bit variable, small value") << "i" << QVariant::fromValue<qlonglong>(-7) << "integer" << "-7"
                                                      << QVariant(-7);
        QTest::newRow("unsigned") << "i" << QVariant(7u) << "integer" << "7" << QVariant(7);
        // A null that still carries its type; the row "no value at all" further down binds one
        // without a type. Both must be stored as NULL.
        QTest::newRow("null int") << "i" << QVariant(QMetaType::fromType<int>()) << "null" << "" << QVariant();
        QTest::newRow("yes") << "b" << QVariant(true) << "integer" << "1" << QVariant(true);
        QTest::newRow("no") << "b" << QVariant(false) << "integer" << "0" << QVariant(false);
        QTest::newRow("null yes/no") << "b" << QVariant(QMetaType::fromType<bool>()) << "null" << "" << QVariant();
        QTest::newRow("text") << "t" << QVariant(QStringLiteral("Zażółć \"gęślą\" O'Jaźń")) << "text"
                              << QStringLiteral("Zażółć \"gęślą\" O'Jaźń") << QVariant(QStringLiteral("Zażółć \"gęślą\" O'Jaźń"));
        // QString("") is empty but not null, so it has to be stored as a text of length zero and
        // not as NULL.
        QTest::newRow("empty text, not null") << "t" << QVariant(QString("")) << "text" << "" << QVariant(QString(""));
        QTest::newRow("text filling its column") << "t" << QVariant(longText) << "text" << longText << QVariant(longText);
        QTest::newRow("null text") << "t" << QVariant(QMetaType::fromType<QString>()) << "null" << "" << QVariant();
        QTest::newRow("no value at all") << "t" << QVariant() << "null" << "" << QVariant();
        QTest::newRow("double") << "d" << QVariant(2.5) << "real" << "2.5" << QVariant(2.5);
        // The column takes a date with a time, so a date alone is stored at midnight.
        QTest::newRow("date") << "dt" << QVariant(QDate(2024, 5, 17)) << "text" << "2024-05-17 00:00:00.000"
                              << QVariant(QDate(2024, 5, 17));
        // A time alone lies on Jet's day zero, as Access keeps it.
        QTest::newRow("time") << "tm" << QVariant(QTime(12, 34, 56)) << "text" << "1899-12-30 12:34:56.000"
                              << QVariant(QTime(12, 34, 56));
        // The length 3 is given because the first byte is zero; without it the array would be
        // taken as a C string and end up empty.
        QTest::newRow("bytes") << "bl" << QVariant(QByteArray("\x00\x01\xff", 3)) << "blob" << "0001FF"
                               << QVariant(QByteArray("\x00\x01\xff", 3));
    }
    void bindingRules()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, storedType);
        QFETCH(QString, storedText);
        QFETCH(QVariant, readBack);
        const QString path = newProbe();
        {
            // The scope closes the bridge's connection before storedAt() opens the same file with
            // another driver.
            auto db = openBridged(path);
            db->exec(QStringLiteral("INSERT INTO [Probe] ([id], ") + bq(column) + QStringLiteral(") VALUES (?, ?)"),
                     {1, value});
            const QList<QSqlRecord> rows = db->rows(QStringLiteral("SELECT ") + bq(column)
                                                    + QStringLiteral(" FROM [Probe] WHERE [id] = ?"),
                                                    {1});
            QCOMPARE(rows.size(), 1);
            const QVariant got = rows.first().value(0);
            // NULL is checked first, because the conversions below would turn it into false, zero
            // or an empty text and could hide it.
            if (!readBack.isValid()) {
                QVERIFY2(got.isNull(), qPrintable(got.toString()));
            } else if (column == QLatin1String("b")) {
                // Compared as a truth value, since the column holds the numbers 1 and 0.
                QCOMPARE(ReadYesNo(got), readBack.toBool());
            } else if (readBack.metaType() == QMetaType::fromType<QDate>()) {
                QCOMPARE(got.toDate(), readBack.toDate());
            } else if (readBack.metaType() == QMetaType::fromType<QTime>()) {
                QCOMPARE(got.toTime(), readBack.toTime());
            } else if (readBack.metaType() == QMetaType::fromType<QByteArray>()) {
                QCOMPARE(got.toByteArray(), readBack.toByteArray());
            } else {
                // Compared as text, so the integer type chosen for the way back does not matter:
                // -7 went in with 64 bits and is expected as an int.
                QCOMPARE(got.toString(), readBack.toString());
                // A null QString equals an empty one, so the comparison above cannot tell NULL
                // from the empty text; this check does.
                QVERIFY2(!got.isNull(), "a value came back as NULL");
            }
        }
        const Stored stored = storedAt(path, column, 1);
        QCOMPARE(stored.type, storedType);
        QCOMPARE(stored.text, storedText);
    }

    // Jet has no 64-bit integers: such a value is refused with a clear error
    // before anything is bound, alone or in a batch.
    void valueBeyond32BitsIsRefused_data()
    {
        QTest::addColumn<qlonglong>("value");
        // The first two values lie just outside the range: 2147483647 is the largest that fits and
        // -2147483648 the smallest. The third is far beyond it.
        QTest::newRow("2^31") << qlonglong(2147483648LL);
        QTest::newRow("-2^31 - 1") << qlonglong(-2147483649LL);
        QTest::newRow("5e9") << qlonglong(5000000000LL);
    }
    void valueBeyond32BitsIsRefused()
    {
        QFETCH(qlonglong, value);
        const QString path = newProbe();
        auto db = openBridged(path);
        const QString insert = QStringLiteral("INSERT INTO [Probe] ([id], [i]) VALUES (?, ?)");
        QString text = brixErrorText([&] { db->exec(insert, {1, QVariant::fromValue(value)}); });
        // The message has to name the value and the limit, and to begin with the path of the file
        // concerned.
        QVERIFY2(text.contains(QString::number(value)) && text.contains(QStringLiteral("32 bit")), qPrintable(text));
        QVERIFY2(text.startsWith(path), qPrintable(text));

        // In a batch the whole request is refused, even the rows before the bad one.
        QSqlQuery batch = db->prepare(insert);
        text = brixErrorText([&] {
            // The rows are counted from 1, so the bad value in the middle is reported as "wiersz
            // 2".
            db->runBatch(batch, {{2, 1}, {3, QVariant::fromValue(value)}, {4, 1}});
        });
        QVERIFY2(text.contains(QStringLiteral("wiersz 2")), qPrintable(text));
        // There is no transaction here that could have undone the first row. A count of 0
        // therefore means that the batch was checked as a whole before a row was run.
        QCOMPARE(countOf(*db, QStringLiteral("Probe")), 0);
    }

    void batchRunsEveryRowInOneRequest()
    {
        auto db = openBridged(newProbe());
        QSqlQuery insert = db->prepare(QStringLiteral("INSERT INTO [Probe] ([id], [t], [b]) VALUES (?, ?, ?)"));
        QList<QVariantList> rows;
        for (int i = 1; i <= 500; ++i)
            rows.append({i, QStringLiteral("wiersz %1").arg(i), i % 2 == 0});
        // The batch does not commit by itself inside a Transaction; the rows are kept by the
        // commit() that follows it.
        BwsDatabase::Transaction transaction(*db);
        db->runBatch(insert, rows);
        transaction.commit();
        QCOMPARE(countOf(*db, QStringLiteral("Probe")), 500);
        // The even numbers from 1 to 500 were stored with a yes, which makes 250.
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Probe] WHERE [b] <> 0")), 250);
        QSqlQuery update = db->prepare(QStringLiteral("UPDATE [Probe] SET [b] = ? WHERE [id] = ?"));
        // Rows 1 and 3 held a no and become yes, and no row has the id 9999. The batch therefore
        // reports the sum 1 + 1 + 0 = 2, and the yes count rises from 250 to 252.
        db->runBatch(update, {{true, 1}, {true, 3}, {true, 9999}});
        QCOMPARE(update.numRowsAffected(), 2);
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Probe] WHERE [b] <> 0")), 252);
        // A failing row names itself.
        const QString text = brixErrorText([&] { db->runBatch(insert, {{1001, "a", true}, {1, "b", true}}); });
        QVERIFY2(text.contains(QStringLiteral("wiersz 2")), qPrintable(text));
    }

    // The connection strings the bridge builds: the Access one asks for
    // ANSI-92 mode, without which every DEFAULT of the schema is a syntax error.
    void connectionStrings()
    {
        QCOMPARE(qs(bridge::accessConnectionString(bridge::JetDriver, u"C:\\Turnieje\\LIGA.bws")),
                 QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=C:\\Turnieje\\LIGA.bws;ExtendedAnsiSQL=1"));
        // The blank in the path needs no quoting. NoCreat=1 keeps the driver from making an empty
        // database where the file is missing.
        QCOMPARE(qs(bridge::sqliteConnectionString(u"SQLite3", u"/tmp/a b/t.bws", 150)),
                 QStringLiteral("Driver={SQLite3};Database=/tmp/a b/t.bws;Timeout=150;NoCreat=1"));
        // 0 would make the SQLite driver wait its own 100 seconds.
        QVERIFY(qs(bridge::sqliteConnectionString(u"SQLite3", u"/t.bws", 0)).contains(QStringLiteral("Timeout=1;")));
        // Kept as a u16string because the list contains NUL characters, at which a plain C string
        // would end.
        const std::u16string attributes = bridge::createDbV4Attributes(u"C:\\T\\LIGA.bws");
        std::u16string expected = u"CREATE_DBV4=\"C:\\T\\LIGA.bws\" General";
        expected.append(2, u'\0'); // each attribute ends with a NUL, the list with another
        QCOMPARE(attributes, expected);

        // A semicolon, a brace and an empty path each give a reason for refusal. The blank and the
        // Polish letters in the next check give none, since directors' folders have them.
        for (const QString &path : {QStringLiteral("C:\\a;Database=x\\t.bws"), QStringLiteral("C:\\{a}\\t.bws"), QString()})
            QVERIFY2(bridge::unsafePathReason(u16(path)).has_value(), qPrintable(path));
        QVERIFY(!bridge::unsafePathReason(u"C:\\Turnieje ligowe\\Zażółć\\t.bws").has_value());

        // Windows' own Jet driver first, the Access Database Engine's next.
        QCOMPARE(qs(*bridge::pickAccessDriver({u"SQL Server", bridge::AceDriver, bridge::JetDriver})),
                 qs(bridge::JetDriver));
        // Found in any letter case, but returned as the system spells it, since that spelling goes
        // into the connection string.
        QCOMPARE(qs(*bridge::pickAccessDriver({u"SQL Server", u"microsoft access driver (*.mdb, *.accdb)"})),
                 QStringLiteral("microsoft access driver (*.mdb, *.accdb)"));
        QVERIFY(!bridge::pickAccessDriver({u"SQL Server", u"SQLite3"}).has_value());
        // SQLite3 is preferred although SQLite stands before it in the list.
        QCOMPARE(qs(*bridge::pickSqliteDriver({u"SQLite", u"SQLite3"})), QStringLiteral("SQLite3"));
    }

    void lockErrors_data()
    {
        // One row is one error as an ODBC driver might report it: the state, the driver's own
        // number and the text. A lock may be known by any one of them, so many rows leave the text
        // empty or give a number that says nothing.
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<QString>("sqlstate");
        QTest::addColumn<int>("native");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("busy");
        const QString jet = QStringLiteral("[Microsoft][ODBC Microsoft Access Driver] ");
        QTest::newRow("Jet 3218") << false << "HY000" << 3218 << jet + "Could not update; currently locked." << true;
        // The sign of a Jet number is ignored: -3218 counts as 3218.
        QTest::newRow("Jet -3218") << false << "HY000" << -3218 << "" << true;
        QTest::newRow("Jet 3260") << false << "HY000" << 3260 << "" << true;
        QTest::newRow("Jet 3045") << false << "HY000" << 3045 << "" << true;
        QTest::newRow("Jet 3734") << false << "HY000" << -3734 << "" << true;
        QTest::newRow("Jet 3211") << false << "HY000" << 3211 << "" << true;
        // The number -1102 does not name a lock here, so the words of the message have to decide.
        QTest::newRow("Jet, words only") << false << "HY000" << -1102
                                         << jet + "Could not update; currently locked by user 'Admin' on machine 'BM'."
                                         << true;
        QTest::newRow("Jet, file in use") << false << "HY000" << 0 << jet + "Could not use '(unknown)'; file already in use."
                                          << true;
        QTest::newRow("Jet, exclusive") << false << "HY000" << 0
                                        << jet + "The table 'ReceivedData' is already opened exclusively by another user."
                                        << true;
        // HYT00 is the ODBC state for an expired timeout, and it counts as busy with a native
        // number of 0.
        QTest::newRow("Jet timeout state") << false << "HYT00" << 0 << "Timeout expired" << true;
        // From here to the missing file the errors are not locks. Taken for busy, they would look
        // like something that passes if one waits.
        QTest::newRow("Jet syntax error") << false << "42000" << -3502 << jet + "Syntax error in CREATE TABLE statement."
                                          << false;
        QTest::newRow("Jet duplicate key") << false << "23000" << -1605 << jet + "The changes you requested were not successful."
                                           << false;
        QTest::newRow("Jet missing file") << false << "HY024" << -1811 << jet + "Could not find file 'C:\\T\\LIGA.bws'."
                                          << false;
        QTest::newRow("SQLite busy") << true << "HY000" << 5 << "database is locked (5)" << true;
        QTest::newRow("SQLite locked") << true << "HY000" << 6 << "database table is locked" << true;
        // An extended SQLite code keeps the basic code in its low byte: 517 = 2 x 256 + 5, and 5
        // is busy.
        QTest::newRow("SQLite busy snapshot") << true << "HY000" << 517 << "" << true;
        QTest::newRow("SQLite, words only") << true << "HY000" << 0 << "database is locked" << true;
        QTest::newRow("SQLite constraint") << true << "HY000" << 19 << "CHECK constraint failed" << false;
        QTest::newRow("SQLite no table") << true << "HY000" << 1 << "no such table: x" << false;
        // The numbers are read by engine. 3218 is a lock for Jet, but for SQLite its low byte is
        // 146, neither 5 nor 6.
        QTest::newRow("Jet's 3218 is no SQLite code") << true << "HY000" << 3218 << "" << false;
    }
    void lockErrors()
    {
        QFETCH(bool, sqlite);
        QFETCH(QString, sqlstate);
        QFETCH(int, native);
        QFETCH(QString, text);
        QFETCH(bool, busy);
        // A plain function call with no bridge process or database, so the Access cases can be
        // tested on a computer without Access.
        QCOMPARE(bridge::isLockError(sqlite ? bridge::Engine::Sqlite : bridge::Engine::Access, u16(sqlstate), native,
                                     u16(text)),
                 busy);
    }

    // Another program holds the file (the terminals' server): the bridge
    // gives up within the busy timeout and says "busy"; once the other
    // program lets go, the same connection works.
    void lockedDatabaseIsBusy()
    {
        const QString path = newBws();
        // If the bridge waited for the lock on its own terms, the reply would
        // come too late and count as a hung bridge, not as busy.
        qputenv("BRIX_BRIDGE_REPLY_TIMEOUT_MS", "3000");
        // The busy timeout of 100 ms lies far below the 3000 ms allowed for a reply, so a lock is
        // reported as busy long before the bridge counts as hung.
        auto db = openBridged(path, 100);
        {
            HeldDatabase other(path, HeldDatabase::Hold::Exclusive);
            QVERIFY(other.isHeld());
            // Under an exclusive hold reading fails as well as writing, and exec(), rows() and
            // queryInt() must all raise the same kind of error.
            QVERIFY_THROWS_EXCEPTION(BrixBusyError,
                                     db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"}));
            QVERIFY_THROWS_EXCEPTION(BrixBusyError, db->rows(QStringLiteral("SELECT [Computer] FROM [Clients]")));
            QVERIFY_THROWS_EXCEPTION(BrixBusyError, db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")));
        }
        {
            // While the other program writes, reading goes on; writing waits.
            HeldDatabase other(path, HeldDatabase::Hold::Writing);
            QVERIFY(other.isHeld());
            // The other program's row is not committed yet, so the count is still 0.
            QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")), 0);
            BwsDatabase::Transaction transaction(*db);
            QVERIFY_THROWS_EXCEPTION(BrixBusyError,
                                     db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"}));
            // The insert failed but the transaction is still open; it is ended here, so that the
            // insert after this block runs outside it.
            transaction.rollback();
        }
        // Runs on the connection that has just met four refusals, which shows that a busy error
        // does not use it up.
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"});
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")), 2); // the other program's row too
    }

    void roundTrip()
    {
        const QString path = newBws();
        auto db = openBridged(path);
        QCOMPARE(db->driver(), BwsDatabase::Driver::Bridge);
        QVERIFY(db->bridgeProcessId() > 0);
        // The first column must be there and the second must not, so hasColumn() is tested with
        // both answers on the same table.
        QVERIFY(db->hasColumn(QStringLiteral("Settings"), QStringLiteral("MemberNumbersNoBlankEntry")));
        QVERIFY(!db->hasColumn(QStringLiteral("Settings"), QStringLiteral("HandRecordValidation")));
        QVERIFY(db->database().tables().contains(QStringLiteral("ReceivedData")));
        // Asks for the table's columns through Qt's own interface, which the bridge driver has to
        // answer too.
        QCOMPARE(db->database().record(QStringLiteral("RoundData")).count(), 13);

        const QString name = QStringLiteral("Zażółć \"gęślą\" O'Jaźń");
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {name});
        // The first row of a new table gets the ID 1. The name is also bound in the condition, so
        // the quotation marks and the apostrophe have to survive there as well.
        QCOMPARE(db->queryInt(QStringLiteral("SELECT [ID] FROM [Clients] WHERE [Computer] = ?"), {name}), 1);
        // value(0) on an empty list gives a default record, so a missing row fails the comparison
        // and does not crash the test.
        QCOMPARE(db->rows(QStringLiteral("SELECT [Computer] FROM [Clients]")).value(0).value(0).toString(), name);

        // YESNO columns: defaults, an update, and a bound boolean in a condition.
        db->exec(QStringLiteral("INSERT INTO [Settings] ([Section],[custom_pairs]) VALUES (?,?)"), {1, false});
        db->exec(QStringLiteral("UPDATE [Settings] SET [ShowResults] = ?, [AutopoweroffTime] = ?"), {false, 45});
        const QSqlRecord s = db->rows(QStringLiteral("SELECT * FROM [Settings]")).value(0);
        QCOMPARE(ReadYesNo(s.value(QStringLiteral("ShowResults"))), false);
        // Neither statement above sets ShowOwnResult or VerificationTime, so the true here and the
        // 2 below are the defaults of the columns.
        QCOMPARE(ReadYesNo(s.value(QStringLiteral("ShowOwnResult"))), true);
        QCOMPARE(ReadYesNo(s.value(QStringLiteral("custom_pairs"))), false);
        QCOMPARE(s.value(QStringLiteral("AutopoweroffTime")).toInt(), 45);
        QCOMPARE(s.value(QStringLiteral("VerificationTime")).toInt(), 2);

        QSqlQuery insert = db->prepare(QStringLiteral(
            "INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board],[NS/EW],[Contract],[Result]) VALUES (?,?,?,?,?,?,?)"));
        // One prepared statement is run four times with new values; the boards 1 to 4 get the IDs
        // 1 to 4 in that order.
        for (int board = 1; board <= 4; ++board)
            db->run(insert, {1, 2, 1, board, "N", "4 S x", "="});
        QSqlQuery marks = db->exec(QStringLiteral("UPDATE [ReceivedData] SET [Processed3] = ? WHERE [Board] <= ?"), {true, 2});
        // Boards 1 and 2 meet the condition, so two rows are reported as changed.
        QCOMPARE(marks.numRowsAffected(), 2);
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed3] <> 0")), 2);
        // Processed is another column than Processed3 and must still be 0 in all four rows.
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed] = 0")), 4);
        QList<int> ids;
        QSqlQuery q = db->exec(QStringLiteral("SELECT [ID],[Contract],[Erased] FROM [ReceivedData] ORDER BY [ID]"));
        // The number of rows is known before the first next(), which Qt's own SQLite driver does
        // not offer.
        QCOMPARE(q.size(), 4);
        while (q.next()) {
            ids << q.value(0).toInt();
            QCOMPARE(q.value(1).toString(), QStringLiteral("4 S x"));
            QCOMPARE(ReadYesNo(q.value(2)), false);
        }
        QCOMPARE(ids, (QList<int>{1, 2, 3, 4}));
        // Ends the bridged connection, so what is read next comes from the file and not from a
        // connection still open.
        db.reset();

        // What the bridge wrote, Qt's own driver reads.
        auto native = BwsDatabase::open(path, BwsDatabase::Driver::Native);
        QCOMPARE(native->queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed3] <> 0")), 2);
        QCOMPARE(native->rows(QStringLiteral("SELECT [Computer] FROM [Clients]")).value(0).value(0).toString(), name);
    }

    void transactions()
    {
        auto db = openBridged(newBws());
        {
            // The insert succeeds and is then taken back. PC1 must not turn up below, where PC2 is
            // expected as the first and only row.
            BwsDatabase::Transaction undone(*db);
            db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"});
            undone.rollback();
        }
        {
            BwsDatabase::Transaction kept(*db);
            db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC2"});
            kept.commit();
        }
        QCOMPARE(db->rows(QStringLiteral("SELECT [Computer] FROM [Clients]")).value(0).value(0).toString(),
                 QStringLiteral("PC2"));
        QCOMPARE(countOf(*db, QStringLiteral("Clients")), 1);
    }

    void failedStatementNamesFileAndState()
    {
        const QString path = newBws();
        auto db = openBridged(path);
        // The busy error is caught ahead of the general one, so that a wrong classification fails
        // with its own message.
        try {
            db->exec(QStringLiteral("SELECT [x] FROM [NoSuchTable]"));
            QFAIL("no error");
        } catch (const BrixBusyError &) {
            QFAIL("a missing table is not a busy database");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().startsWith(path) && e.text().contains(QStringLiteral("NoSuchTable"))
                         && e.text().contains(QStringLiteral("SQLSTATE")),
                     qPrintable(e.text()));
        }
        // A text longer than its column is refused by the SQLite engine too.
        const QString text = brixErrorText(
            [&] { db->exec(QStringLiteral("UPDATE [Clients] SET [Computer] = ?"), {QString(256, QLatin1Char('x'))}); });
        QVERIFY(text.isEmpty()); // no row: nothing to refuse
        // 255 characters fit and 256 do not; the count of 1 at the end shows that the refused row
        // was not stored.
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {QString(255, QLatin1Char('x'))});
        QVERIFY(!brixErrorText([&] {
                     db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"),
                              {QString(256, QLatin1Char('x'))});
                 }).isEmpty());
        QCOMPARE(countOf(*db, QStringLiteral("Clients")), 1);
    }

    // A ';' would end the value inside the connection string.
    void pathThatWouldBreakTheConnectionString()
    {
        const QString dir = m_dir.filePath(QStringLiteral("a;Database=x"));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/t.bws");
        {
            // Made in process: the bridge, which scripts/windows-bridge
            // names for the whole run, would refuse to make it.
            const QByteArray driver = qgetenv("BRIX_BWS_DRIVER");
            qunsetenv("BRIX_BWS_DRIVER");
            // Puts the variable back also when the check below fails and leaves the block. A null
            // array means that it was not set before, and then it stays unset.
            const auto restore = qScopeGuard([&] {
                if (!driver.isNull())
                    qputenv("BRIX_BWS_DRIVER", driver);
            });
            QCOMPARE(CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Sqlite), QString());
        }
        // The path is refused with a message that shows the semicolon, so the user can see which
        // character to remove from the folder's name.
        const QString text = brixErrorText([&] { openBridged(path); });
        QVERIFY2(text.contains(QStringLiteral("';'")), qPrintable(text));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x"))));
    }

    // No Access driver here (as on a Windows PC without the 32-bit one): an
    // Access .bws is neither made nor opened, and building stops before the
    // old file is touched, with a message that names the driver.
    void withoutAnAccessDriverNothingIsWritten()
    {
        // The rest of the test depends on this: with an Access driver installed the calls below
        // would not fail for the reason tested.
        QVERIFY(BwsDatabase::accessOdbcDriver().isEmpty());
        const QString driver = QStringLiteral("Microsoft Access Driver (*.mdb)");
        const QString missing = m_dir.filePath(QStringLiteral("nowa.bws"));
        // This function returns its error as a text, while requireEngine() below throws; both have
        // to name the driver.
        QString text = CreateBwsCatalog(missing, BwsDatabase::Engine::Access);
        QVERIFY2(text.contains(driver), qPrintable(text));
        QVERIFY(!QFile::exists(missing));

        // The message must also mention 32, as the driver needed is the 32-bit one.
        text = brixErrorText([] { BwsDatabase::requireEngine(BwsDatabase::Engine::Access); });
        QVERIFY2(text.contains(driver) && text.contains(QStringLiteral("32")), qPrintable(text));

        EventFixture ev(1, 4, 4, 2);
        writeFileBytes(ev.base() + QStringLiteral(".INR"), "0\r\n");
        const QByteArray before = readFileBytes(ev.bwsPath());
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        // The question about the old file is answered with yes, so it is the missing driver and
        // not the user that stops the build.
        prompts.messageAnswers = {DialogResult::Yes}; // yes, replace the old .bws
        BuildBwsOptions options;
        options.engine = BwsDatabase::Engine::Access;
        options.openAfterBuild = false;
        text = brixErrorText([&] { BuildBwsFromTournament(state, settings, ev.base() + QStringLiteral(".inf"), prompts, options); });
        QVERIFY2(text.contains(driver), qPrintable(text));
        // The comparison by bytes would notice an old .bws that was deleted, emptied or opened for
        // writing before the driver was checked.
        QCOMPARE(readFileBytes(ev.bwsPath()), before);
    }

    // The bridge dies in the middle of a pass, after results went into
    // Tarn's files and before their marks: the pass fails once, marks
    // nothing, and the next pass (on a new bridge) writes and marks them all.
    void bridgeKilledDuringAPass()
    {
        // The same three results, once through a bridge that dies and once
        // in process: Tarn's files must end up the same.
        auto addResults = [](BwsDatabase &db) {
            EventFixture::addResult(db, 1, 1, 1, 1, "4 S", "N", "=");
            EventFixture::addResult(db, 1, 2, 1, 3, "3 NT", "E", "-1");
            EventFixture::addResult(db, 1, 1, 2, 3, "2 H x", "S", "+1");
        };
        EventFixture reference(1, 4, 4, 2);
        {
            auto db = reference.open();
            addResults(*db);
            TournamentState st = reference.loadState(*db);
            // The undisturbed pass sets the measure: three results transferred, and the files
            // against which the other event is compared at the end.
            QCOMPARE(ResultTransfer(st, 0).PollResults(*db).transferred.size(), 3);
        }

        EventFixture ev(1, 4, 4, 2);
        auto connection = openBridged(ev.bwsPath());
        // The session takes over the connection below. The plain pointer stays usable because the
        // object itself moves to a new owner and is not copied, so it must not be used after the
        // session ends.
        BwsDatabase *db = connection.get();
        TournamentState st = ev.loadState(*db);
        addResults(*db);
        // Remembered so that the test can tell later whether a new process took over.
        const qint64 firstBridge = db->bridgeProcessId();
        QVERIFY(firstBridge > 0);

        // The window's pass, on the one connection the session is given.
        const RunSettings settings;
        EventSession session(st, settings);
        session.open(std::move(connection));
        ResultTransfer &transfer = session.transfer();
        int written = 0;
        // Called for a result once it is written. The process is killed at the second one, when
        // the files already hold results and the database has no marks. A failed QVERIFY in here
        // leaves only the lambda, not the test.
        transfer.setOnWritten([&](const TransferredResult &) {
            if (++written == 2)
                QVERIFY(killProcess(db->bridgeProcessId()));
        });
        QStringList reported;
        PassOutcome out = session.pass([&](const BrixError &e) { reported << e.text(); });
        QCOMPARE(out.status, PassOutcome::Status::Failed);
        // One failure must give one report, not one for each result that was waiting.
        QCOMPARE(reported.size(), 1);
        QVERIFY2(reported.first().contains(QStringLiteral("bwsbridge")), qPrintable(reported.first()));
        {
            // Read past the bridge, directly from the file: not one of the three results may be
            // marked, or the next pass would skip it.
            auto native = BwsDatabase::open(ev.bwsPath(), BwsDatabase::Driver::Native);
            QCOMPARE(native->queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0")), 0);
        }

        transfer.setOnWritten({});
        out = session.pass([&](const BrixError &e) { reported << e.text(); });
        QCOMPARE(out.status, PassOutcome::Status::Done);
        // Still the one report from the first pass, so the second pass had nothing to complain
        // about.
        QCOMPARE(reported.size(), 1);
        QCOMPARE(out.transferred.size(), 3);
        // The same BwsDatabase object now works with another process; the session did not have to
        // be opened again.
        QVERIFY(db->bridgeProcessId() != firstBridge);
        // The results written before the failure were written a second time. Equal bytes show that
        // the repetition left no trace in either file.
        QCOMPARE(readFileBytes(ev.scorePath()), readFileBytes(reference.scorePath()));
        QCOMPARE(readFileBytes(ev.kntPath()), readFileBytes(reference.kntPath()));
        QVERIFY(ev.scoreAt(0) != 30000 && ev.scoreAt(8) != 30000 && ev.scoreAt(9) != 30000);
        {
            auto native = BwsDatabase::open(ev.bwsPath(), BwsDatabase::Driver::Native);
            QCOMPARE(native->queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0")), 3);
        }
        // Everything is marked by now, so a further poll finds nothing to transfer.
        QCOMPARE(transfer.PollResults(*db).transferred.size(), 0);
    }

    // A bridge that stops answering fails the command under way; the next
    // command runs on a new bridge.
    void hungBridgeIsReplaced()
    {
#ifdef Q_OS_WIN
        QSKIP("no way here to freeze a process without ending it");
#endif
        // The allowance of 300 ms is set before the bridge is opened. It stays above the busy
        // timeout of 100 ms, so a mere lock would still be answered in time.
        qputenv("BRIX_BRIDGE_REPLY_TIMEOUT_MS", "300");
        auto db = openBridged(newBws(), 100);
        const qint64 frozen = db->bridgeProcessId();
        QVERIFY(suspendProcess(frozen));
        const QString text = brixErrorText([&] { db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")); });
        // The frozen process is let go and the variable cleared ahead of the first check, because
        // a failed check would leave the function at once.
        resumeProcess(frozen);
        qunsetenv("BRIX_BRIDGE_REPLY_TIMEOUT_MS"); // the new bridge gets the usual allowance
        QVERIFY2(text.contains(QStringLiteral("nie odpowiedział")), qPrintable(text));
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"});
        // Another process number shows that the insert ran on a new bridge and not on the one that
        // was frozen and resumed.
        QVERIFY(db->bridgeProcessId() != frozen);
        QCOMPARE(countOf(*db, QStringLiteral("Clients")), 1);
    }

    // Inside a transaction, a new bridge must not run the rest of it on its
    // own: the transaction is lost as a whole, and says so until rolled back.
    void bridgeLostInsideATransaction()
    {
        auto db = openBridged(newBws());
        {
            BwsDatabase::Transaction lost(*db);
            db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"});
            // PC1 was inserted but not committed, so it is lost together with the process that
            // held the transaction.
            QVERIFY(killProcess(db->bridgeProcessId()));
            // This command meets the dead bridge, so no particular wording is asked for. The one
            // after it must speak of the transaction.
            QString text =
                brixErrorText([&] { db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC2"}); });
            QVERIFY(!text.isEmpty());
            text = brixErrorText([&] { db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC3"}); });
            QVERIFY2(text.contains(QStringLiteral("transakcja")), qPrintable(text));
            // commit() has to fail as well; if it succeeded, the caller would believe that PC1 had
            // been stored.
            QVERIFY(!brixErrorText([&] { lost.commit(); }).isEmpty());
        } // rolled back on the way out
        // Once the lost transaction has been rolled back, the same connection can begin a new one.
        BwsDatabase::Transaction again(*db);
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC4"});
        again.commit();
        QCOMPARE(db->rows(QStringLiteral("SELECT [Computer] FROM [Clients]")).value(0).value(0).toString(),
                 QStringLiteral("PC4"));
        // Only PC4 is there: PC1 went with its bridge, and PC2 and PC3 were refused and not run
        // later on the new one.
        QCOMPARE(countOf(*db, QStringLiteral("Clients")), 1);
    }

    void missingBridgeIsAClearError()
    {
        const QString path = newBws();
        // Set after newBws(), so that only the opening looks for the bridge at this path. It is
        // cleared again before the check, which may leave the function.
        qputenv("BRIX_BWSBRIDGE", QFile::encodeName(m_dir.filePath(QStringLiteral("nowhere/bwsbridge"))));
        const QString text = brixErrorText([&] { openBridged(path); });
        qunsetenv("BRIX_BWSBRIDGE");
        QVERIFY2(text.startsWith(path) && text.contains(QStringLiteral("bwsbridge")), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestBwsBridge)
#include "tst_bwsbridge.moc"
