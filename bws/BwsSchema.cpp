/*
 * Holds the tables of a .bws database as Access DDL text and derives the rest from it: the SQLite
 * form, the length limits of text columns and the defaults an INSERT writes. The regular
 * expressions are written for the way these statements are spelled, so a change in one may need a
 * change in the other. CreateBwsDatabase makes the empty file with CreateBwsCatalog, opens it and
 * runs the statements in BwsTable order, translated first for SQLite. BwsInsert and ReplaceRows
 * work on an existing table and look up its real columns before adding defaults.
 */
#include "bws/BwsSchema.h"

#include "base/BrixError.h"
#include "base/UserSettings.h"
#include "bws/JetSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <optional>

namespace {

// The index is the BwsTable value, hence the null at 0: entry 1 is Clients, entry 10
// PlayerNumbers. Nothing checks the array against the enum, so both must be changed together.
// Settings is built in BwsStatement because its ending varies.
const char *const Statements[] = {
    nullptr,
    "CREATE TABLE [Clients] ([ID] COUNTER,[Computer] TEXT(255) NOT NULL)",
    "CREATE TABLE [Section] ([ID] INTEGER,[Letter] TEXT(2) NOT NULL,[Tables] INTEGER,[MissingPair] INTEGER DEFAULT 0,"
    "[custom_MySQL] TEXT(255))",
    "CREATE TABLE [Tables] ([Section] INTEGER,[Table] INTEGER,[ComputerID] INTEGER DEFAULT 0,[Status] INTEGER DEFAULT 0,"
    "[LogOnOff] INTEGER DEFAULT 2,[UpdateFromRound] INTEGER DEFAULT 0,[CurrentRound] INTEGER DEFAULT 0,"
    "[CurrentBoard] INTEGER DEFAULT 0)",
    "CREATE TABLE [RoundData] ([Section] INTEGER,[Table] INTEGER,[Round] INTEGER,[NSPair] INTEGER,[EWPair] INTEGER,"
    "[LowBoard] INTEGER,[HighBoard] INTEGER,[CustomBoards] TEXT(255),[custom_Tarn] INTEGER,[custom_Komp] INTEGER,"
    "[custom_S] INTEGER DEFAULT 0,[custom_W] INTEGER DEFAULT 0,[custom_LowBoard] INTEGER DEFAULT 0)",
    "CREATE TABLE [ReceivedData] ([ID] COUNTER,[Section] INTEGER,[Table] INTEGER,[Round] INTEGER,[Board] INTEGER,"
    "[PairNS] INTEGER,[PairEW] INTEGER,[Declarer] INTEGER,[NS/EW] TEXT(2),[Contract] TEXT(10),[Result] TEXT(10),"
    "[LeadCard] TEXT(10),[Remarks] TEXT(255),[DateLog] DATE,[TimeLog] TIME,[Processed] YESNO DEFAULT False,"
    "[Processed1] YESNO DEFAULT False,[Processed2] YESNO DEFAULT False,[Processed3] YESNO DEFAULT False,"
    "[Processed4] YESNO DEFAULT False,[Erased] YESNO DEFAULT False)",
    "CREATE TABLE [IntermediateData] ([ID] COUNTER,[Section] INTEGER,[Table] INTEGER,[Round] INTEGER,[Board] INTEGER,"
    "[PairNS] INTEGER,[PairEW] INTEGER,[Declarer] INTEGER,[NS/EW] TEXT(2),[Contract] TEXT(10),[Result] TEXT(10),"
    "[LeadCard] TEXT(10),[Remarks] TEXT(255),[DateLog] DATE,[TimeLog] TIME,[Processed] YESNO DEFAULT False,"
    "[Processed1] YESNO DEFAULT False,[Processed2] YESNO DEFAULT False,[Processed3] YESNO DEFAULT False,"
    "[Processed4] YESNO DEFAULT False,[Erased] YESNO DEFAULT False)",
    "CREATE TABLE [BiddingData] ([ID] COUNTER,[Section] INTEGER,[Table] INTEGER,[Round] INTEGER,[Board] INTEGER,"
    "[Counter] INTEGER,[Direction] TEXT(2),[Bid] TEXT(10),[DateLog] DATE,[TimeLog] TIME,[Erased] YESNO DEFAULT False)",
    "CREATE TABLE [PlayData] ([ID] COUNTER,[Section] INTEGER,[Table] INTEGER,[Round] INTEGER,[Board] INTEGER,"
    "[Counter] INTEGER,[Direction] TEXT(2),[Card] TEXT(10),[DateLog] DATE,[TimeLog] TIME,[Erased] YESNO DEFAULT False)",
    "CREATE TABLE [HandRecord] ([Section] INTEGER,[Board] INTEGER,[NorthSpades] TEXT(13),[NorthHearts] TEXT(13),"
    "[NorthDiamonds] TEXT(13),[NorthClubs] TEXT(13),[EastSpades] TEXT(13),[EastHearts] TEXT(13),"
    "[EastDiamonds] TEXT(13),[EastClubs] TEXT(13),[SouthSpades] TEXT(13),[SouthHearts] TEXT(13),"
    "[SouthDiamonds] TEXT(13),[SouthClubs] TEXT(13),[WestSpades] TEXT(13),[WestHearts] TEXT(13),"
    "[WestDiamonds] TEXT(13),[WestClubs] TEXT(13))",
    "CREATE TABLE [PlayerNumbers] ([Section] INTEGER,[Table] INTEGER,[Direction] TEXT(2) NOT NULL,"
    "[Number] TEXT(16) DEFAULT '',[Name] TEXT(19) DEFAULT '',[Updated] YESNO DEFAULT False)",
};

// Left open after a comma: BwsStatement adds the last columns and the closing bracket.
// HandRecordValidation must stay spelled exactly as in HandRecordValidationColumn, or
// SettingsStatement finds nothing to cut.
const char SettingsHead[] =
    "CREATE TABLE [Settings] ([Section] INTEGER,[ShowResults] YESNO DEFAULT True,[ShowOwnResult] YESNO DEFAULT True,"
    "[RepeatResults] YESNO DEFAULT False,[MaximumResults] INTEGER DEFAULT 0,[ShowPercentage] YESNO DEFAULT True,"
    "[GroupSections] YESNO DEFAULT False,[ScorePoints] INTEGER DEFAULT 1,[EnterResultsMethod] INTEGER DEFAULT 0,"
    "[ShowPairNumbers] YESNO DEFAULT True,[IntermediateResults] YESNO DEFAULT False,"
    "[AutopoweroffTime] INTEGER DEFAULT 20,[VerificationTime] INTEGER DEFAULT 2,[ShowContract] INTEGER DEFAULT 1,"
    "[LeadCard] YESNO DEFAULT False,[MemberNumbers] YESNO DEFAULT False,"
    "[MemberNumbersNoBlankEntry] YESNO DEFAULT False,[BoardOrderVerification] YESNO DEFAULT True,"
    "[HandRecordValidation] YESNO DEFAULT True,";

// Numbers the temporary connections of CreateBwsCatalog. Qt keeps connection names for the whole
// process, and adding one under a name in use replaces the older connection.
std::atomic<int> g_catalogCounter{0};

} // namespace

QString Bm2PinCodeDefault()
{
    const UserSettings settings(QStringLiteral("QVX"), QStringLiteral("brix"));
    // Kept as text, since a number would lose the zeros of a code such as 0042. With spaces around
    // it 1234 is still taken; 123 and 12a4 give 0000.
    const QString pin = settings.value(QStringLiteral("Bridgemate/BM2PINcode")).toString().trimmed();
    // The code ends up inside DDL text, where no value can be bound: anything
    // but four digits is not taken.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    return fourDigits.match(pin).hasMatch() ? pin : QStringLiteral("0000");
}

QString BwsStatement(int k, bool extendedSettings)
{
    if (k >= BwsClients && k < BwsSettings)
        return QString::fromLatin1(Statements[k]);
    if (k != BwsSettings)
        return {};
    QString s = QString::fromLatin1(SettingsHead);
    // The endings differ in more than the BM2 columns: AutoShutDownBPC defaults to False in the
    // basic form and to True in the extended one.
    if (!extendedSettings) {
        s += QStringLiteral("[AutoShutDownBPC] YESNO DEFAULT False,[custom_pairs] YESNO DEFAULT True)");
        return s;
    }
    s += QStringLiteral("[AutoShutDownBPC] YESNO DEFAULT True,[BM2PINcode] TEXT(4) DEFAULT '%1',"
                        "[BM2ConfirmNP] YESNO DEFAULT False,[BM2RemainingBoards] YESNO DEFAULT True,"
                        "[BM2NextSeatings] YESNO DEFAULT True,[BM2ScoreRecap] YESNO DEFAULT False,"
                        "[BM2ScoreCorrection] YESNO DEFAULT False,[BM2AutoBoardNumber] YESNO DEFAULT True,"
                        "[BM2ResultsOverview] INTEGER DEFAULT 0,[BM2ShowPlayerNames] INTEGER DEFAULT 0,"
                        "[BM2Ranking] INTEGER DEFAULT 0,[BM2PairNumberEntry] INTEGER DEFAULT 0,"
                        "[custom_pairs] YESNO DEFAULT True)")
             .arg(Bm2PinCodeDefault());
    return s;
}

QString SettingsStatement(bool extendedSettings, bool withPlayTables)
{
    QString s = BwsStatement(BwsSettings, extendedSettings);
    // The column is cut with its trailing comma, which leaves a valid list only because other
    // columns follow it in both forms.
    if (!withPlayTables)
        s.remove(HandRecordValidationColumn);
    return s;
}

QString HandEvaluationStatement()
{
    // Gives 26 columns: two keys, 4 seats times 5 strains, and 4 point counts, with names like
    // NorthSpades and EastHcp. HandRecords builds the same names from its own lists, so a renaming
    // has to be made in both places.
    QString s = QStringLiteral("CREATE TABLE [HandEvaluation] ([Section] SHORT,[Board] SHORT");
    for (const char *seat : {"North", "East", "South", "West"})
        for (const char *strain : {"Spades", "Hearts", "Diamonds", "Clubs", "Notrump"})
            s += QStringLiteral(",[%1%2] SHORT").arg(QLatin1String(seat), QLatin1String(strain));
    for (const char *seat : {"North", "East", "South", "West"})
        s += QStringLiteral(",[%1Hcp] SHORT").arg(QLatin1String(seat));
    return s + QLatin1Char(')');
}

QString DealInfoStatement()
{
    // No column is NOT NULL, because HandRecords::replace stores NULL for a dealer, vulnerability
    // or par it does not know.
    return QStringLiteral("CREATE TABLE [custom_Deals] ([Section] INTEGER,[Board] INTEGER,[Dealer] TEXT(1),"
                          "[Vulnerable] TEXT(4),[ParScore] INTEGER,[ParContracts] TEXT(120))");
}

namespace {
// A column of TEXT(n) and whatever follows its type up to the next column.
const QRegularExpression &textColumn()
{
    // From "[Letter] TEXT(2) NOT NULL" the groups are "[Letter]", "2" and " NOT NULL". A default
    // with a comma or bracket inside would end the third group too early.
    static const QRegularExpression re(QStringLiteral("(\\[[^\\]]+\\]) TEXT\\((\\d+)\\)([^,)]*)"));
    return re;
}
} // namespace

// The length check goes after NOT NULL or DEFAULT: [Letter] becomes "[Letter] TEXT(2) NOT NULL
// CHECK(length([Letter]) <= 2)". WithoutDefaults can therefore still drop a default from the
// result and leave the check whole. A NULL passes the check.
QString SqliteStatement(const QString &accessStatement)
{
    QString s = accessStatement;
    // The plain [ID] INTEGER of Section does not match and stays an ordinary column, whose values
    // the writer supplies.
    s.replace(QStringLiteral("[ID] COUNTER"), QStringLiteral("[ID] INTEGER PRIMARY KEY AUTOINCREMENT"));
    // The bracket is part of the search, so that a type is replaced and not a piece of a name.
    s.replace(QStringLiteral("] SHORT"), QStringLiteral("] INTEGER"));
    // Jet refuses a text longer than its column; SQLite would keep it. The
    // check makes a test on Linux fail where a club's Access file would.
    s.replace(textColumn(), QStringLiteral("\\1 TEXT(\\2)\\3 CHECK(length(\\1) <= \\2)"));
    return SqliteOnly(s);
}

int BwsTextLimit(int k, const QString &column)
{
    // The extended form is needed for BM2PINcode, the one text column of Settings. Names are
    // compared with their case: Computer is found, computer is not.
    const QString statement = k == BwsSettings ? BwsStatement(BwsSettings, true) : BwsStatement(k, false);
    QRegularExpressionMatchIterator it = textColumn().globalMatch(statement);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == bq(column))
            return m.captured(2).toInt();
    }
    return 0;
}

QString FitText(const QString &text, int k, const QString &column)
{
    const int limit = BwsTextLimit(k, column);
    // A limit of 0 means no such text column, and the text passes uncut. For Letter, with limit 2,
    // ABC becomes AB.
    return limit > 0 && text.size() > limit ? text.left(limit) : text;
}

QString CreateBwsCatalog(const QString &path, BwsDatabase::Engine engine)
{
    if (engine == BwsDatabase::Engine::Sqlite) {
        // NewOnly makes "already there" and "created" one step, so an existing
        // file is never opened, let alone changed.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Asked only after the open has failed, to choose between the two messages.
            if (QFileInfo::exists(path))
                return path + QStringLiteral(": baza danych już istnieje");
            return path + QStringLiteral(": nie można utworzyć pliku (") + file.errorString() + QLatin1Char(')');
        }
        // Closed before SQLite opens the same path; it takes the empty file as a new database.
        file.close();
        QString error;
        const QString connection = QStringLiteral("brix-bws-create-%1").arg(++g_catalogCounter);
        {
            // The inner block destroys db and query before removeDatabase, which requires that
            // nothing uses the connection any more.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            if (!db.open()) {
                error = path + QStringLiteral(": nie można utworzyć bazy danych (") + db.lastError().text() + QLatin1Char(')');
            } else {
                // Writes the file header, so that the empty database is
                // recognisable as SQLite from its first bytes.
                QSqlQuery query(db);
                const QString header = SqliteOnly(QStringLiteral("PRAGMA user_version = 0"));
                BwsDatabase::logStatement(engine, header);
                if (!query.exec(WithoutSqliteMark(header)))
                    error = path + QStringLiteral(": nie można utworzyć bazy danych (") + query.lastError().text()
                            + QLatin1Char(')');
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        // This point is reached only with a file made by this call, so the removal cannot take a
        // database that was there before, and the path is free for another try.
        if (!error.isEmpty())
            QFile::remove(path);
        return error;
    }
    if (QFileInfo::exists(path))
        return path + QStringLiteral(": baza danych już istnieje");
    return BwsDatabase::createAccessFile(path);
}

namespace {
// A column with its default: the name and the text after DEFAULT.
const QRegularExpression &defaultedColumn()
{
    // The middle part cannot cross a comma, so in "[Tables] INTEGER,[MissingPair] INTEGER DEFAULT
    // 0" the match is MissingPair, not Tables. The table's own name is passed over because a
    // bracket follows it, not a type.
    static const QRegularExpression re(QStringLiteral("\\[([^\\]]+)\\] [A-Z]+(?:\\(\\d+\\))?[^,)]*? DEFAULT ('[^']*'|[^,)\\s]+)"));
    return re;
}

QVariant defaultValue(const QString &text)
{
    // The spelling decides the type: '0000' in quotes becomes the text 0000, True and False become
    // booleans, anything else is read as a whole number. A default of another kind needs its own
    // case here.
    if (text.startsWith(QLatin1Char('\'')))
        return text.mid(1, text.size() - 2);
    if (text == QLatin1String("True"))
        return true;
    if (text == QLatin1String("False"))
        return false;
    return text.toInt();
}
} // namespace

QString WithoutDefaults(const QString &statement)
{
    // The space before DEFAULT goes too, so "[Status] INTEGER DEFAULT 0," becomes "[Status]
    // INTEGER,". An unquoted value ends at a space, comma or bracket, which spares whatever
    // follows it.
    static const QRegularExpression clause(QStringLiteral(" DEFAULT ('[^']*'|[^,)\\s]+)"));
    QString s = statement;
    return s.remove(clause);
}

BwsInsert::BwsInsert(BwsDatabase &db, int k, const QStringList &columns)
{
    static const QRegularExpression tableName(QStringLiteral("^CREATE TABLE \\[([^\\]]+)\\]"));
    const QString basic = BwsStatement(k, false);
    const QString table = tableName.match(basic).captured(1);
    // If the table is not in the file, this record is empty and no default is added.
    const QSqlRecord present = db.database().record(table);
    auto has = [&](const QString &column) {
        for (int i = 0; i < present.count(); ++i)
            if (present.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Only the extended Settings has the terminals' second model's columns.
    const QString statement = k == BwsSettings && has(QStringLiteral("BM2PINcode")) ? BwsStatement(k, true) : basic;
    // The marks are matched by position alone, so named and m_defaults must grow in step: first
    // the caller's columns in their order, then the defaulted ones, as row() puts the values
    // together.
    QStringList named;
    for (const QString &c : columns)
        named << bq(c);
    QRegularExpressionMatchIterator it = defaultedColumn().globalMatch(statement);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A column the caller fills must not be named twice, and one this file's table lacks would
        // make the whole INSERT fail.
        if (columns.contains(m.captured(1), Qt::CaseInsensitive) || !has(m.captured(1)))
            continue;
        named << bq(m.captured(1));
        m_defaults << defaultValue(m.captured(2));
    }
    // One mark for each name. For Section with ID, Letter and Tables given, MissingPair joins with
    // 0 and there are four marks; custom_MySQL has no default and is not named.
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < named.size(); ++i)
        marks += QStringLiteral(",?");
    m_table = bq(table);
    m_sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + named.join(QLatin1Char(','))
            + QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
}

int32_t ReplaceRows(BwsDatabase &db, int k, const QStringList &columns, const QList<QVariantList> &rows)
{
    // Begun before the DELETE, so that an exception in any later step skips commit().
    BwsDatabase::Transaction transaction(db);
    const BwsInsert insert(db, k, columns);
    db.exec(QStringLiteral("DELETE FROM ") + insert.table());
    // Prepared once for all rows. Each row must hold its values in the order of columns, since
    // insert.row() only appends the defaults.
    QSqlQuery query = db.prepare(insert.sql());
    for (const QVariantList &row : rows)
        db.run(query, insert.row(row));
    // Ends the statement before the commit, so that it does not hold the table in use.
    query.finish();
    transaction.commit();
    return int32_t(rows.size());
}

QString CreateBwsDatabase(const QString &path, bool withPlayTables, bool extendedSettings, BwsDatabase::Engine engine)
{
    const QString catalogError = CreateBwsCatalog(path, engine);
    if (!catalogError.isEmpty())
        return catalogError;
    std::unique_ptr<BwsDatabase> db;
    try {
        // From here on an error leaves the file in place, and another call with the same path is
        // refused because the file exists.
        db = BwsDatabase::open(path);
    } catch (const BrixError &e) {
        return e.text();
    }
    // SQLite takes the whole schema in one transaction (one write to disk
    // instead of one per table); the tables made before a failing statement
    // are committed all the same.
    const bool sqlite = db->engine() == BwsDatabase::Engine::Sqlite;
    QString error;
    // Declared outside the try block so that it outlives an exception from the loop and can be
    // committed below, and after db so that it is destroyed before the database it works on.
    std::optional<BwsDatabase::Transaction> transaction;
    try {
        if (sqlite)
            transaction.emplace(*db);
        for (int k = BwsClients; k <= BwsSettings; ++k) {
            if (!withPlayTables && (k == BwsBiddingData || k == BwsPlayData || k == BwsHandRecord))
                continue;
            QString statement = k == BwsSettings ? SettingsStatement(extendedSettings, withPlayTables)
                                                 : BwsStatement(k, extendedSettings);
            // Translated before the first attempt, so a retry without defaults keeps the SQLite
            // length checks.
            if (sqlite)
                statement = SqliteStatement(statement);
            try {
                db->exec(statement);
            } catch (const BrixBusyError &) {
                // A busy database says nothing about DEFAULT, so the plainer form is not tried.
                throw;
            } catch (const BrixError &e) {
                // Whether the Access driver takes DEFAULT in CREATE TABLE is
                // not written anywhere: where it refuses, the table is made
                // without its defaults, which no row of brix needs.
                const QString plain = WithoutDefaults(statement);
                // A statement without DEFAULT, such as that of Clients, must have failed for
                // another reason. If the plain form fails too, its own error is the one that
                // leaves the loop.
                if (plain == statement)
                    throw;
                db->exec(plain);
                qWarning("%s: the driver refused DEFAULT (%s); the table was made without its defaults",
                         qUtf8Printable(path), qUtf8Printable(e.text()));
            }
        }
    } catch (const BrixError &e) {
        error = e.text();
    }
    // Empty for Access, and also when starting the transaction failed.
    if (transaction) {
        try {
            transaction->commit();
        } catch (const BrixError &e) {
            // An error from the loop is kept, as it came first and tells more than the failed
            // commit.
            if (error.isEmpty())
                error = e.text();
        }
    }
    return error;
}
