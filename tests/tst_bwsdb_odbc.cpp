// brix-links: brix_bwsdb
#include "HeldDatabase.h"
#include "BrixError.h"
#include "BwsDatabase.h"
#include "BwsSchema.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The ODBC road of the access layer (the one the Access .bws takes on
// Windows), driven on Linux through unixODBC and the SQLite ODBC driver.
class TestBwsDbOdbc : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before each use in newBws, so tests sharing the temporary folder get t1.bws, t2.bws
    // and so on, not one another's rows.
    int m_files = 0;

    // A directory with a blank, as a director's folders have. (Not a Polish
    // letter: the SQLite ODBC driver of Linux is an ANSI driver, and unixODBC
    // does not hand it such a path intact. The Access driver takes Unicode.)
    QString newBws()
    {
        const QString dir = m_dir.filePath(QStringLiteral("Turnieje ligowe"));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/t%1.bws").arg(++m_files);
        const QString error = CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Sqlite);
        // An empty text means the file was made. A failure is thrown because this helper returns a
        // value, where a plain QVERIFY, which returns nothing, does not fit.
        if (!error.isEmpty())
            throw BrixError(error);
        return path;
    }

private slots:
    // Qt Test runs this before the tests, and a skip here skips them too. A missing driver
    // therefore shows as skipped, while another connection error fails the run.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            QSKIP("Qt's ODBC driver (libqt6sql6-odbc) is not installed");
        QString error;
        {
            // The inner block ends the life of this handle before removeDatabase is called. Qt
            // warns that a connection is still in use if a QSqlDatabase object for it is alive at
            // that moment. The error text is copied out for the same reason.
            QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("probe"));
            probe.setDatabaseName(QStringLiteral("DRIVER={SQLite3};Database=") + m_dir.filePath("probe.db"));
            if (!probe.open())
                error = probe.lastError().text();
            probe.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        // IM002: the driver manager knows no such driver; anything else is a real failure.
        if (error.contains(QLatin1String("IM002")) || error.contains(QLatin1String("not found"), Qt::CaseInsensitive)
            || error.contains(QLatin1String("Can't open lib")))
            QSKIP(qPrintable(QStringLiteral("the SQLite3 ODBC driver is not installed: ") + error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Qt Test calls this after each test function, also after a failed one, so the short timeout
    // set in lockedDatabaseIsBusy does not reach the tests that follow.
    void cleanup() { BwsDatabase::setBusyTimeoutMs(5000); }

    void roundTrip()
    {
        const QString path = newBws();
        auto db = BwsDatabase::open(path, BwsDatabase::Driver::Odbc);
        QCOMPARE(db->driver(), BwsDatabase::Driver::Odbc);
        QCOMPARE(db->database().driverName(), QStringLiteral("QODBC"));
        // One column that must be there and one that must not, so an answer that is the same for
        // both fails.
        QVERIFY(db->hasColumn(QStringLiteral("Settings"), QStringLiteral("MemberNumbersNoBlankEntry")));
        QVERIFY(!db->hasColumn(QStringLiteral("Settings"), QStringLiteral("HandRecordValidation")));

        // Polish letters, double quotes and an apostrophe in one value. It is bound as a
        // parameter, so it must come back unchanged without any quoting in the statement.
        const QString name = QStringLiteral("Zażółć \"gęślą\" O'Jaźń");
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {name});
        QCOMPARE(db->queryInt(QStringLiteral("SELECT [ID] FROM [Clients] WHERE [Computer] = ?"), {name}), 1);
        QCOMPARE(db->rows(QStringLiteral("SELECT [Computer] FROM [Clients]")).value(0).value(0).toString(), name);

        // YESNO columns: defaults, an update, and a bound boolean in a condition.
        db->exec(QStringLiteral("INSERT INTO [Settings] ([Section],[custom_pairs]) VALUES (?,?)"), {1, false});
        db->exec(QStringLiteral("UPDATE [Settings] SET [ShowResults] = ?, [AutopoweroffTime] = ?"), {false, 45});
        const QSqlRecord s = db->rows(QStringLiteral("SELECT * FROM [Settings]")).value(0);
        QCOMPARE(s.value(QStringLiteral("ShowResults")).toBool(), false);
        QCOMPARE(s.value(QStringLiteral("ShowOwnResult")).toBool(), true);
        QCOMPARE(s.value(QStringLiteral("custom_pairs")).toBool(), false);
        QCOMPARE(s.value(QStringLiteral("AutopoweroffTime")).toInt(), 45);
        QCOMPARE(s.value(QStringLiteral("VerificationTime")).toInt(), 2);

        // Prepared once and run four times with new values, which checks that a statement can be
        // used again after a run.
        QSqlQuery insert = db->prepare(QStringLiteral(
            "INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board],[NS/EW],[Contract],[Result]) VALUES (?,?,?,?,?,?,?)"));
        for (int board = 1; board <= 4; ++board)
            db->run(insert, {1, 2, 1, board, "N", "4 S x", "=" });
        // Boards 1 and 2 of the four are changed, so the first count is 2. Processed is left at
        // its default, so a bound false must match all 4 rows.
        db->exec(QStringLiteral("UPDATE [ReceivedData] SET [Processed3] = ? WHERE [Board] <= ?"), {true, 2});
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed3] = ?"), {true}), 2);
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed] = ?"), {false}), 4);
        QList<int> ids;
        for (const QSqlRecord &r : db->rows(QStringLiteral("SELECT [ID],[Contract],[Erased] FROM [ReceivedData] ORDER BY [ID]"))) {
            ids << r.value(0).toInt();
            QCOMPARE(r.value(1).toString(), QStringLiteral("4 S x"));
            QCOMPARE(r.value(2).toBool(), false);
        }
        // The file is new, so the numbering of its rows starts at 1 and has no gaps.
        QCOMPARE(ids, (QList<int>{1, 2, 3, 4}));
        // The ODBC connection is let go before the file is opened again, so what follows is read
        // from the file and not through the connection that wrote it.
        db.reset();

        // What ODBC wrote, the native driver reads.
        auto native = BwsDatabase::open(path);
        // Matching a bound true here shows that both drivers agree on how a boolean is stored.
        QCOMPARE(native->queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed3] = ?"), {true}), 2);
        QCOMPARE(native->rows(QStringLiteral("SELECT [Computer] FROM [Clients]")).value(0).value(0).toString(), name);
    }

    void transactions()
    {
        // One insert is rolled back and one committed, so a single row must remain: 2 would mean
        // the rollback kept its row, 0 that the commit lost its own. The second begin also shows
        // that a rollback leaves the connection usable.
        auto db = BwsDatabase::open(newBws(), BwsDatabase::Driver::Odbc);
        db->begin();
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"});
        db->rollback();
        db->begin();
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC2"});
        db->commit();
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")), 1);
    }

    void failedStatementNamesFile()
    {
        const QString path = newBws();
        auto db = BwsDatabase::open(path, BwsDatabase::Driver::Odbc);
        try {
            db->exec(QStringLiteral("SELECT [x] FROM [NoSuchTable]"));
            QFAIL("no error");
        } catch (const BrixBusyError &) {
            QFAIL("a missing table is not a busy database");
        } catch (const BrixError &e) {
            // The message must open with the path, so that the user can tell which file failed,
            // and must still name the table.
            QVERIFY2(e.text().startsWith(path) && e.text().contains(QStringLiteral("NoSuchTable")), qPrintable(e.text()));
        }
    }

    void lockedDatabaseIsBusy()
    {
        const QString path = newBws();
        // Shortened before the file is opened, so that the three refused statements below do not
        // hold up the run with long waits.
        BwsDatabase::setBusyTimeoutMs(100);
        auto db = BwsDatabase::open(path, BwsDatabase::Driver::Odbc);
        {
            // The lock lasts as long as this object, and the end of the block releases it before
            // the insert that must succeed.
            HeldDatabase other(path, HeldDatabase::Hold::Exclusive);
            QVERIFY(other.isHeld());
            QVERIFY_THROWS_EXCEPTION(BrixBusyError,
                                     db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"}));
            // Reading is refused too while the other program holds the file.
            QVERIFY_THROWS_EXCEPTION(BrixBusyError, db->rows(QStringLiteral("SELECT [Computer] FROM [Clients]")));
            QVERIFY_THROWS_EXCEPTION(BrixBusyError, db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")));
        }
        // The same connection has to work again once the lock is gone. The count of 1 also shows
        // that the refused insert left no row behind.
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"});
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")), 1);
    }

    // A ';' would end the value inside the connection string.
    void pathThatWouldBreakTheConnectionString()
    {
        // Put unquoted into a connection string, this folder name would end the path at "a" and
        // start a second Database entry.
        const QString dir = m_dir.filePath(QStringLiteral("a;Database=x"));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/t.bws");
        // Making the file must succeed, so that the refusal tested next comes from opening it
        // through ODBC.
        QCOMPARE(CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Sqlite), QString());
        try {
            BwsDatabase::open(path, BwsDatabase::Driver::Odbc);
            QFAIL("opened");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().startsWith(path), qPrintable(e.text()));
        }
        // No file may have been made under the name that follows the semicolon.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x"))));
    }
};

// Sets up a QCoreApplication without a GUI, which is enough for Qt to load its SQL driver plugins
// and needs no display.
QTEST_GUILESS_MAIN(TestBwsDbOdbc)
#include "tst_bwsdb_odbc.moc"
