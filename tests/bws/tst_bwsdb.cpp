/*
 * Checks the database layer end to end on real files: every test builds a fresh SQLite file, opens
 * it through BwsDatabase and reads back what the schema, the inserts or the failures left there.
 * The schema functions return error strings, while an opened database throws BrixError, or
 * BrixBusyError for a lock, so the tests look at both channels. A handful of tests call the
 * statement builders directly, without a file. Databases are never shared between tests, but the
 * redirected user settings are, and they last for the whole run.
 */
#include "base/BrixError.h"
#include "base/UserSettings.h"
#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"
#include "bws/JetSql.h"
#include "tests/support/HeldDatabase.h"

#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// SQLite adds sqlite_sequence by itself as soon as a table uses AUTOINCREMENT, so it is taken out
// before names are compared. The sort makes the result independent of the order in which the
// driver lists tables.
QStringList sortedTables(BwsDatabase &db)
{
    QStringList tables = db.database().tables(QSql::Tables);
    tables.removeAll(QStringLiteral("sqlite_sequence"));
    tables.sort();
    return tables;
}

// Names come back in the order of the table's columns, unsorted, because callers check which
// column is last and which one follows another.
QStringList columnsOf(BwsDatabase &db, const QString &table)
{
    const QSqlRecord record = db.database().record(table);
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

} // namespace

class TestBwsDb : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    QTemporaryDir m_dir;
    // Numbers the files, so two databases in one test, or in two rows of a data-driven test, never
    // share a path.
    int m_files = 0;

    // Gives a path only and creates nothing. The counter is raised first, so the names run t1.bws,
    // t2.bws and so on.
    QString newPath() { return m_dir.filePath(QStringLiteral("t%1.bws").arg(++m_files)); }

    // Makes a new SQLite database and returns its path, still unopened. CreateBwsDatabase reports
    // failure as a non-empty text; it is turned into an exception here because QVERIFY expands to
    // a plain return and cannot be used in a function that returns a value.
    QString newBws(bool withPlayTables = false, bool extended = false)
    {
        const QString path = newPath();
        const QString error = CreateBwsDatabase(path, withPlayTables, extended, BwsDatabase::Engine::Sqlite);
        if (!error.isEmpty())
            throw BrixError(error);
        return path;
    }

private slots:
    void initTestCase()
    {
        // A QTemporaryDir that could not be made raises no error of its own, so both are checked
        // before any test relies on them.
        QVERIFY(m_settingsDir.isValid());
        QVERIFY(m_dir.isValid());
        // The PIN code setting must never come from, or go to, the real user's settings.
        keepSettingsIn(m_settingsDir.path());
    }

    void newDatabaseHoldsTheEightTables()
    {
        const QString path = newBws();
        // The length of 16 is given because the SQLite signature ends in a NUL byte, which a plain
        // string conversion would cut off.
        QVERIFY(readFileBytes(path).startsWith(QByteArray("SQLite format 3\0", 16)));
        auto db = BwsDatabase::open(path);
        QCOMPARE(db->engine(), BwsDatabase::Engine::Sqlite);
        QCOMPARE(sortedTables(*db), (QStringList{"Clients", "IntermediateData", "PlayerNumbers", "ReceivedData",
                                                 "RoundData", "Section", "Settings", "Tables"}));
        const QStringList settings = columnsOf(*db, QStringLiteral("Settings"));
        QCOMPARE(settings.size(), 20);
        QCOMPARE(settings.last(), QStringLiteral("custom_pairs"));
        // HandRecordValidation belongs to the extended layout only; playTablesAndExtendedSettings
        // expects it to be there.
        QVERIFY(!settings.contains(QStringLiteral("HandRecordValidation")));
        QVERIFY(settings.contains(QStringLiteral("MemberNumbersNoBlankEntry")));
        // Written in lower case on purpose: hasColumn must find MemberNumbersNoBlankEntry whatever
        // the case of the letters.
        QVERIFY(db->hasColumn(QStringLiteral("Settings"), QStringLiteral("membernumbersnoblankentry")));
        QVERIFY(!db->hasColumn(QStringLiteral("Settings"), QStringLiteral("HandRecordValidation")));
    }

    void playTablesAndExtendedSettings()
    {
        // Must be stored before newBws runs, since the PIN code becomes a column default inside
        // CREATE TABLE. Setting it later would not change a table that already exists. The value
        // stays in the shared settings after this test.
        UserSettings(QStringLiteral("QVX"), QStringLiteral("brix")).setValue(QStringLiteral("Bridgemate/BM2PINcode"),
                                                                          QStringLiteral("4321"));
        const QString path = newBws(true, true);
        auto db = BwsDatabase::open(path);
        // The eight basic tables and three more for the play data.
        QCOMPARE(sortedTables(*db).size(), 11);
        QVERIFY(sortedTables(*db).contains(QStringLiteral("HandRecord")));
        const QStringList settings = columnsOf(*db, QStringLiteral("Settings"));
        QCOMPARE(settings.size(), 32);
        QVERIFY(settings.contains(QStringLiteral("HandRecordValidation")));
        // The position counts as well as the presence: BM2PINcode has to come directly after
        // AutoShutDownBPC, and custom_pairs has to stay last even with the twelve extra columns
        // (32 against 20).
        QCOMPARE(settings.indexOf(QStringLiteral("BM2PINcode")), settings.indexOf(QStringLiteral("AutoShutDownBPC")) + 1);
        QCOMPARE(settings.last(), QStringLiteral("custom_pairs"));

        // Only Section is written, so every other value read below comes from a default in the
        // table definition.
        db->exec(QStringLiteral("INSERT INTO [Settings] ([Section]) VALUES (?)"), {1});
        const QSqlRecord row = db->rows(QStringLiteral("SELECT * FROM [Settings]")).value(0);
        QCOMPARE(row.value(QStringLiteral("BM2PINcode")).toString(), QStringLiteral("4321"));
        QCOMPARE(row.value(QStringLiteral("AutoShutDownBPC")).toBool(), true);
        QCOMPARE(row.value(QStringLiteral("BM2RemainingBoards")).toBool(), true);
        QCOMPARE(row.value(QStringLiteral("BM2ConfirmNP")).toBool(), false);
        QCOMPARE(row.value(QStringLiteral("ScorePoints")).toInt(), 1);
        QCOMPARE(row.value(QStringLiteral("AutopoweroffTime")).toInt(), 20);
    }

    // The code is pasted into DDL, so anything but four digits must not get in.
    void pinCodeSettingOtherThanFourDigits_data()
    {
        // An invalid QVariant stands for a setting that is not there at all. The quote row has
        // exactly four characters, 1'2), so a check on length alone would let it through; each
        // character has to be a digit. Blanks around four digits are dropped, and whatever else
        // fails the test falls back to 0000.
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QString>("pin");
        QTest::newRow("absent") << QVariant() << "0000";
        QTest::newRow("four digits with blanks") << QVariant(" 9876 ") << "9876";
        QTest::newRow("quote") << QVariant("1'2)") << "0000";
        QTest::newRow("five digits") << QVariant("12345") << "0000";
    }
    void pinCodeSettingOtherThanFourDigits()
    {
        QFETCH(QVariant, setting);
        QFETCH(QString, pin);
        UserSettings settings(QStringLiteral("QVX"), QStringLiteral("brix"));
        // The absent row has to remove the key, because an earlier row or
        // playTablesAndExtendedSettings may have left a value behind.
        if (setting.isValid())
            settings.setValue(QStringLiteral("Bridgemate/BM2PINcode"), setting);
        else
            settings.remove(QStringLiteral("Bridgemate/BM2PINcode"));
        // Writes the change out before Bm2PinCodeDefault looks the setting up.
        settings.sync();
        QCOMPARE(Bm2PinCodeDefault(), pin);
        // The second half of the check: the cleaned PIN code, between its quotes, is what reaches
        // the DDL.
        QVERIFY(BwsStatement(BwsSettings, true).contains(QStringLiteral("[BM2PINcode] TEXT(4) DEFAULT '") + pin + "'"));
    }

    void settingsStatementIsTheSameOnEveryCall()
    {
        // A second call must give the same text, so building the statement may not alter anything
        // the next call starts from.
        const QString first = SettingsStatement(false, false);
        QCOMPARE(SettingsStatement(false, false), first);
        // Ties three facts together: the column's text is 42 characters long, BwsStatement holds
        // it exactly once, and the statement without it is shorter by exactly 42. Nothing else may
        // therefore differ in length, such as a comma left behind.
        QCOMPARE(HandRecordValidationColumn.size(), 42);
        const QString basic = BwsStatement(BwsSettings, false);
        QCOMPARE(basic.count(HandRecordValidationColumn), 1);
        QCOMPARE(basic.size() - first.size(), 42);
        QVERIFY(!first.contains(QStringLiteral("HandRecordValidation")));

        // Two databases made one after the other get the same Settings table.
        auto a = BwsDatabase::open(newBws());
        auto b = BwsDatabase::open(newBws());
        QCOMPARE(columnsOf(*b, QStringLiteral("Settings")), columnsOf(*a, QStringLiteral("Settings")));
    }

    void statementNumbers()
    {
        // 0 and 12 lie just outside the numbers in use; they give an empty statement rather than
        // an error, so a caller has to check for it.
        QVERIFY(BwsStatement(0, false).isEmpty());
        QVERIFY(BwsStatement(12, false).isEmpty());
        QVERIFY(BwsStatement(BwsClients, false).startsWith(QStringLiteral("CREATE TABLE [Clients] ([ID] COUNTER,")));
        // Jet's COUNTER becomes SQLite's INTEGER PRIMARY KEY AUTOINCREMENT. The SQLite form
        // carries a mark, which is stripped here so that only the SQL itself is compared.
        QVERIFY(WithoutSqliteMark(SqliteStatement(BwsStatement(BwsReceivedData, false)))
                    .startsWith(QStringLiteral("CREATE TABLE [ReceivedData] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT,")));
        // For Settings nothing needs translating: with the mark taken off, the text is the Jet
        // statement again.
        QCOMPARE(WithoutSqliteMark(SqliteStatement(BwsStatement(BwsSettings, false))), BwsStatement(BwsSettings, false));
    }

    // Jet's TEXT(n) limits, read from the schema itself.
    void textLimits_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("limit");
        QTest::newRow("computer") << int(BwsClients) << "Computer" << 255;
        QTest::newRow("section letter") << int(BwsSection) << "Letter" << 2;
        QTest::newRow("declarer") << int(BwsReceivedData) << "NS/EW" << 2;
        QTest::newRow("contract") << int(BwsReceivedData) << "Contract" << 10;
        QTest::newRow("remarks") << int(BwsReceivedData) << "Remarks" << 255;
        QTest::newRow("identifier") << int(BwsPlayerNumbers) << "Number" << 16;
        QTest::newRow("name") << int(BwsPlayerNumbers) << "Name" << 19;
        QTest::newRow("PIN code") << int(BwsSettings) << "BM2PINcode" << 4;
        // A limit of 0 means "no text limit" and covers two cases alike: a column that is not text
        // and a name the table does not have. Computers differs from Computer by one letter, so a
        // match on the beginning of a name would fail here.
        QTest::newRow("an integer column") << int(BwsRoundData) << "Round" << 0;
        QTest::newRow("no such column") << int(BwsClients) << "Computers" << 0;
    }
    void textLimits()
    {
        QFETCH(int, table);
        QFETCH(QString, column);
        QFETCH(int, limit);
        QCOMPARE(BwsTextLimit(table, column), limit);
        // FitText is tried only where there is a limit. For Contract, 15 characters are cut to 10;
        // a text that already fits comes back unchanged.
        if (limit > 0) {
            QCOMPARE(FitText(QString(limit + 5, QLatin1Char('x')), table, column).size(), limit);
            // The left() keeps the expected value right even for a column narrower than two
            // characters.
            QCOMPARE(FitText(QStringLiteral("ab"), table, column), QStringLiteral("ab").left(limit));
        }
    }

    // The SQLite engine refuses a text longer than its column, as Jet does;
    // the length is in characters, not bytes.
    void sqliteKeepsJetsTextLimits_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("limit");
        QTest::newRow("computer") << "INSERT INTO [Clients] ([Computer]) VALUES (?)" << "Clients" << 255;
        QTest::newRow("contract") << "INSERT INTO [ReceivedData] ([Contract]) VALUES (?)" << "ReceivedData" << 10;
        QTest::newRow("declarer") << "INSERT INTO [ReceivedData] ([NS/EW]) VALUES (?)" << "ReceivedData" << 2;
        QTest::newRow("seat") << "INSERT INTO [PlayerNumbers] ([Direction]) VALUES (?)" << "PlayerNumbers" << 2;
        // Direction is given as a literal so that Number is the only value whose length varies.
        QTest::newRow("identifier") << "INSERT INTO [PlayerNumbers] ([Direction],[Number]) VALUES ('N',?)"
                                    << "PlayerNumbers" << 16;
    }
    void sqliteKeepsJetsTextLimits()
    {
        QFETCH(QString, insert);
        QFETCH(QString, table);
        QFETCH(int, limit);
        auto db = BwsDatabase::open(newBws());
        // ż takes two bytes in UTF-8, so a full Computer is 255 characters but 510 bytes. A limit
        // counted in bytes would refuse this insert.
        db->exec(insert, {QString(limit, QChar(u'ż'))});
        // One character too many, this time in plain ASCII, must be refused.
        const QString text = brixErrorText([&] { db->exec(insert, {QString(limit + 1, QLatin1Char('x'))}); });
        QVERIFY2(!text.isEmpty(), "a text longer than its column was stored");
        // One row means the first insert was stored and the refused one left nothing behind.
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM ") + bq(table)), 1);
    }

    void creatingOverAnExistingFileChangesNothing_data()
    {
        QTest::addColumn<bool>("database");
        QTest::newRow("a database") << true;
        QTest::newRow("another file") << false;
    }
    void creatingOverAnExistingFileChangesNothing()
    {
        QFETCH(bool, database);
        QString path;
        // The connection is local to this branch, so it is closed before the file's bytes are read
        // for comparison. The row in Clients makes sure there is data to lose.
        if (database) {
            path = newBws();
            auto db = BwsDatabase::open(path);
            db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {QStringLiteral("PC1")});
        } else {
            path = newPath();
            writeFileBytes(path, "wyniki turnieju\r\n");
        }
        // Taken after all preparation is done; both attempts below are held against these bytes,
        // so even a partial write would show.
        const QByteArray before = readFileBytes(path);
        const QString error = CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Sqlite);
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(readFileBytes(path), before);
        // CreateBwsCatalog has to refuse an existing file by itself, not only when reached through
        // CreateBwsDatabase.
        QVERIFY(!CreateBwsCatalog(path, BwsDatabase::Engine::Sqlite).isEmpty());
        QCOMPARE(readFileBytes(path), before);
    }

    void creatingInAMissingDirectoryFails()
    {
        // The folder nie-ma does not exist and must not be made on the way: the call fails with
        // the path in its text and leaves no file.
        const QString path = m_dir.filePath(QStringLiteral("nie-ma/t.bws"));
        const QString error = CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Sqlite);
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }

#ifndef Q_OS_WIN
    // Built on systems other than Windows only. Asking for the Access engine there must give an
    // error naming the path, with no half-made file left.
    void accessCannotBeMadeHere()
    {
        const QString path = newPath();
        const QString error = CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Access);
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }
#endif

    void fileThatIsNoDatabase_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        // The first two rows have the same empty bytes; the exists column tells a missing file
        // from one of zero length.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("[Sekcja]\r\nA 12\r\n") << true;
        QTest::newRow("cut SQLite header") << QByteArray("SQLite format") << true;
        // Here the name begins at byte 0, while the headers in jetHeaderIsAccess have four bytes
        // before it. Finding the name somewhere in the file is not enough.
        QTest::newRow("Jet name at the wrong place") << QByteArray("Standard Jet DB\0\0\0\0", 19) << true;
    }
    void fileThatIsNoDatabase()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        const QString path = newPath();
        if (exists)
            writeFileBytes(path, bytes);
        // Reaching QFAIL means that open did not throw. The error has to begin with the path and a
        // colon, so the user sees which file was refused.
        try {
            BwsDatabase::open(path);
            QFAIL("opened a file that is no database");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().startsWith(path + QStringLiteral(": ")), qPrintable(e.text()));
        }
        QCOMPARE(QFile::exists(path), exists); // opening never creates the file
    }

    void jetHeaderIsAccess_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("Jet") << QByteArray("Standard Jet DB");
        QTest::newRow("ACE") << QByteArray("Standard ACE DB");
    }
    void jetHeaderIsAccess()
    {
        QFETCH(QByteArray, name);
        const QString path = newPath();
        // Four bytes, the 15-character name, then 64 zero bytes: 83 bytes in all. The explicit
        // lengths are needed because the data contains NULs.
        writeFileBytes(path, QByteArray("\0\1\0\0", 4) + name + QByteArray(64, '\0'));
        // The engine is told from the header alone, so this holds on machines that have no Access
        // driver.
        QCOMPARE(BwsDatabase::engineOf(path), BwsDatabase::Engine::Access);
        // Opening is tried only when no driver is installed. The first check proves that a
        // BrixError is thrown, the second reads its text; without the first, an open that
        // succeeded would pass unnoticed.
        if (BwsDatabase::accessOdbcDriver().isEmpty()) {
            // Without the driver the director learns why, with the file named.
            QVERIFY_THROWS_EXCEPTION(BrixError, BwsDatabase::open(path));
            try {
                BwsDatabase::open(path);
            } catch (const BrixError &e) {
                // The bridge names the file as Windows writes it.
                QVERIFY2(e.text().startsWith(QDir::toNativeSeparators(path)), qPrintable(e.text()));
            }
        }
    }

    void boundValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("O'Brien \"Kuba\" [x]");
        QTest::newRow("Polish") << QStringLiteral("Zażółć gęślą jaźń ŁĄCKI");
        QTest::newRow("SQL") << QStringLiteral("x'); DROP TABLE [Clients]; --");
        QTest::newRow("question mark") << QStringLiteral("?");
        // An empty but not null string. A null one would be bound as NULL, which Computer refuses,
        // as failedStatementNamesFileAndStatement shows.
        QTest::newRow("empty") << QString("");
    }
    void boundValuesRoundTrip()
    {
        QFETCH(QString, text);
        auto db = BwsDatabase::open(newBws());
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {text});
        // The text is bound in the WHERE clause too, so it must compare equal as well as be
        // stored. A miss would give 0, not the first row's ID of 1.
        QCOMPARE(db->queryInt(QStringLiteral("SELECT [ID] FROM [Clients] WHERE [Computer] = ?"), {text}), 1);
        const QList<QSqlRecord> rows = db->rows(QStringLiteral("SELECT [Computer] FROM [Clients]"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toString(), text);
        // For the SQL row this shows that the DROP TABLE inside the text was kept as data and not
        // run.
        QVERIFY(sortedTables(*db).contains(QStringLiteral("Clients")));
    }

    void preparedStatementRunsAgain()
    {
        auto db = BwsDatabase::open(newBws());
        // Prepared once and run twelve times, for three tables of four seats. Each run must
        // replace all the values bound by the one before: with leftovers, the three rows for S or
        // the highest table of 3 would not come out.
        QSqlQuery insert = db->prepare(
            QStringLiteral("INSERT INTO [PlayerNumbers] ([Section],[Table],[Direction]) VALUES (?,?,?)"));
        const QStringList seats{"N", "E", "S", "W"};
        for (int table = 1; table <= 3; ++table)
            for (const QString &seat : seats)
                db->run(insert, {1, table, seat});
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [PlayerNumbers] WHERE [Direction] = ?"), {"S"}), 3);
        QCOMPARE(db->queryInt(QStringLiteral("SELECT MAX([Table]) FROM [PlayerNumbers]")), 3);
        // Defaults of the columns not written.
        const QSqlRecord row = db->rows(QStringLiteral("SELECT [Number],[Updated] FROM [PlayerNumbers]")).value(0);
        QCOMPARE(row.value(0).toString(), QString());
        // Needed besides the comparison above, because a null value also converts to an empty
        // string. The default must be an empty text, not NULL.
        QVERIFY(!row.value(0).isNull());
        QCOMPARE(row.value(1).toBool(), false);
    }

    void queryIntWithoutAValueIsZero()
    {
        auto db = BwsDatabase::open(newBws());
        // Two different ways of having no value: this query returns no row at all, while MAX over
        // an empty table returns one row holding NULL. Both give 0, so a caller cannot tell either
        // from a stored 0.
        QCOMPARE(db->queryInt(QStringLiteral("SELECT [ID] FROM [Clients]")), 0);
        QCOMPARE(db->queryInt(QStringLiteral("SELECT MAX([ID]) FROM [Clients]")), 0);
        db->exec(QStringLiteral("INSERT INTO [Section] ([ID],[Letter],[Tables]) VALUES (?,?,?)"), {1, "A", 9});
        // Here the row exists, but MissingPair was left out of the insert.
        QCOMPARE(db->queryInt(QStringLiteral("SELECT [MissingPair] FROM [Section]")), 0);
        QCOMPARE(db->queryInt(QStringLiteral("SELECT [Tables] FROM [Section] WHERE [Letter] = ?"), {"A"}), 9);
    }

    void failedStatementNamesFileAndStatement()
    {
        const QString path = newBws();
        auto db = BwsDatabase::open(path);
        // Handlers are tried in order, so the busy case is ruled out before the general one
        // examines the text. The distinction matters because a busy database is worth another try
        // and a wrong statement is not.
        try {
            db->exec(QStringLiteral("SELECT [Nothing] FROM [NoSuchTable]"));
            QFAIL("no error");
        } catch (const BrixBusyError &) {
            QFAIL("a missing table is not a busy database");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().startsWith(path), qPrintable(e.text()));
            QVERIFY2(e.text().contains(QStringLiteral("NoSuchTable")), qPrintable(e.text()));
        }
        // A NOT NULL column refused is an error with the driver's words, not "busy".
        try {
            // An invalid QVariant is bound as NULL.
            db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {QVariant()});
            QFAIL("no error");
        } catch (const BrixBusyError &) {
            QFAIL("a constraint is not a busy database");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains(QStringLiteral("NOT NULL"), Qt::CaseInsensitive), qPrintable(e.text()));
        }
    }

    void lockedDatabaseIsBusy()
    {
        const QString path = newBws();
        auto db = BwsDatabase::open(path, 100);
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC0"});
        {
            // The block bounds the life of the other holder, and the insert after it needs the
            // lock gone.
            HeldDatabase other(path, HeldDatabase::Hold::Exclusive);
            // Checked first, since without the lock the two refusals below would prove nothing.
            QVERIFY(other.isHeld());
            QVERIFY_THROWS_EXCEPTION(BrixBusyError,
                                     db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"}));
            // An exclusive hold shuts out readers as well, so a plain count must report busy too.
            QVERIFY_THROWS_EXCEPTION(BrixBusyError, db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")));
        }
        // Nothing is lost by the refusal: the next pass simply writes.
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"});
        // PC0 and the second PC1. A count of 3 would mean that the refused insert had been written
        // after all.
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")), 2);
    }

    // SQLITE_LOCKED: a table the same connection is still reading cannot be
    // dropped; that is a lock to wait out, like SQLITE_BUSY from another program.
    void lockedTableIsBusy()
    {
        auto db = BwsDatabase::open(newBws());
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC0"});
        db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"});
        QSqlQuery reading = db->exec(QStringLiteral("SELECT [Computer] FROM [Clients]"));
        // Stops on the first of two rows, which leaves the SELECT unfinished and its hold on the
        // table in place.
        QVERIFY(reading.next());
        QVERIFY_THROWS_EXCEPTION(BrixBusyError, db->exec(QStringLiteral("DROP TABLE [Clients]")));
        // Ends the SELECT without reading the rest. The same DROP TABLE then succeeds on the same
        // connection.
        reading.finish();
        db->exec(QStringLiteral("DROP TABLE [Clients]"));
        QVERIFY(!db->hasColumn(QStringLiteral("Clients"), QStringLiteral("Computer")));
    }

    void receivedDataIdsAscend()
    {
        auto db = BwsDatabase::open(newBws());
        // ID is left out, so the database numbers the rows itself.
        const QString insert = QStringLiteral("INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board],[Contract])"
                                              " VALUES (?,?,?,?,?)");
        for (int board = 1; board <= 3; ++board)
            db->exec(insert, {1, 1, 1, board, "4 S"});
        // A row deleted by the server leaves its number unused.
        db->exec(QStringLiteral("DELETE FROM [ReceivedData] WHERE [Board] = ?"), {3});
        // The deleted row had the highest ID, 3. A plain INTEGER PRIMARY KEY would hand out 3
        // again; AUTOINCREMENT goes on to 4, so whoever remembers the last ID read does not miss a
        // new row.
        db->exec(insert, {1, 2, 1, 4, "3 NT"});
        QList<int> ids;
        for (const QSqlRecord &r : db->rows(QStringLiteral("SELECT [ID],[Processed],[Erased] FROM [ReceivedData]"
                                                           " ORDER BY [ID]"))) {
            ids << r.value(0).toInt();
            QCOMPARE(r.value(1).toBool(), false);
            QCOMPARE(r.value(2).toBool(), false);
        }
        QCOMPARE(ids, (QList<int>{1, 2, 4}));
    }

    void yesNoAndDateColumns()
    {
        auto db = BwsDatabase::open(newBws());
        // Processed2 is written as true while Processed and Processed1 are left to their default,
        // so a mix-up between the three would show below.
        db->exec(QStringLiteral("INSERT INTO [ReceivedData] ([Board],[DateLog],[TimeLog],[Processed2]) VALUES (?,?,?,?)"),
                 {7, QDate(2024, 3, 9), QTime(18, 5, 0), true});
        db->exec(QStringLiteral("UPDATE [ReceivedData] SET [Processed] = ? WHERE [Board] = ?"), {true, 7});
        const QSqlRecord r = db->rows(QStringLiteral("SELECT * FROM [ReceivedData]")).value(0);
        QCOMPARE(r.value(QStringLiteral("Processed")).toBool(), true);
        QCOMPARE(r.value(QStringLiteral("Processed1")).toBool(), false);
        QCOMPARE(r.value(QStringLiteral("Processed2")).toBool(), true);
        QCOMPARE(r.value(QStringLiteral("DateLog")).toDate(), QDate(2024, 3, 9));
        // Compared with 0 and not with 1, because Jet stores Yes as -1 and SQLite stores true as
        // 1; this form suits both.
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed] <> 0")), 1);
    }

    void transactionLeftOpenIsNotCommitted()
    {
        const QString path = newBws();
        {
            auto db = BwsDatabase::open(path);
            {
                BwsDatabase::Transaction undone(*db);
                db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"});
                // The rolled-back PC1 must be gone, and the connection must be fit for a new
                // transaction straight away.
                undone.rollback();
            }
            {
                BwsDatabase::Transaction kept(*db);
                db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC2"});
                kept.commit();
            }
            // Neither committed nor rolled back. Locals are destroyed in reverse order, so the
            // transaction ends while its database is still open; declaring it before db would
            // break that.
            BwsDatabase::Transaction cut(*db);
            db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC3"});
            // an error ends the pass here, before the commit
        }
        // Opened again after the first connection has closed, so the rows come from the file and
        // not from anything pending. Of the three inserts only PC2 was committed.
        auto db = BwsDatabase::open(path);
        const QList<QSqlRecord> rows = db->rows(QStringLiteral("SELECT [Computer] FROM [Clients]"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toString(), QStringLiteral("PC2"));
    }

    void connectionsAreSeparateAndRemoved()
    {
        const QString path = newBws();
        // Counted first and compared by difference, so connections that exist for other reasons do
        // not matter.
        const int before = QSqlDatabase::connectionNames().size();
        auto a = BwsDatabase::open(path);
        {
            auto b = BwsDatabase::open(path);
            // Qt replaces an existing connection when a name is used again, so two open databases
            // need two names even for the same file.
            QVERIFY(a->database().connectionName() != b->database().connectionName());
            b->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"PC1"});
        }
        // Leaving the block destroyed b, and its name must go from Qt's list too; only a remains.
        // The row written through b is then visible through a.
        QCOMPARE(QSqlDatabase::connectionNames().size(), before + 1);
        QCOMPARE(a->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")), 1);
        a.reset();
        QCOMPARE(QSqlDatabase::connectionNames().size(), before);
    }
};

// Makes a main with a QCoreApplication and no GUI, so the tests run without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestBwsDb)
#include "tst_bwsdb.moc"
