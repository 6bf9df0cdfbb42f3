/*
 * Opens a .bws file through Qt's SQL module and runs statements on it, whether the file is SQLite
 * or Access. open() tells the engine from the file's first bytes, and the constructor then picks
 * the Qt driver and connection settings. prepare() and run() are the base of exec(), on which
 * queryInt() and rows() are built; a failure in them ends in raise(), which throws a separate
 * error type for a lock. m_inTransaction ties begin(), commit() and rollback() to the destructor.
 */
#include "BwsDatabase.h"

#include "BrixError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <atomic>
#include <limits>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <sql.h>
#include <odbcinst.h>
#include <cwchar>
#include <iterator>
#endif

namespace {

// Numbers the Qt connection names ("brix-bws-1", "brix-bws-2"), because addDatabase() with a name
// already in use would replace that connection.
std::atomic<int> g_connectionCounter{0};

// Falls back to 5000 ms when the variable is unset, not a whole number or negative; 0 is accepted.
int initialBusyTimeout()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("BRIX_BUSY_TIMEOUT_MS", &ok);
    return ok && ms >= 0 ? ms : 5000;
}

std::atomic<int> g_busyTimeoutMs{initialBusyTimeout()};

// Enough of a statement to recognise it in an error box.
QString summary(const QString &sql)
{
    QString s = sql.simplified();
    // A statement of 150 characters becomes 97 and three dots, 100 in all; one of exactly 100
    // stays whole.
    if (s.size() > 100)
        s = s.left(97) + QStringLiteral("...");
    return s;
}

// SQLITE_BUSY (5) and SQLITE_LOCKED (6), possibly as extended codes; the
// ODBC drivers only say it in words.
bool isBusy(const QSqlError &error, bool sqliteCodes)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // An extended code keeps the primary one in its low byte: 261 & 0xff is 5, so it counts as
    // busy. The numbers are looked at only for a SQLite file, since 5 or 6 from another engine
    // need not mean a lock.
    if (sqliteCodes && ok && code > 0 && ((code & 0xff) == 5 || (code & 0xff) == 6))
        return true;
    const QString text = (error.databaseText() + QLatin1Char(' ') + error.driverText()).toLower();
    return text.contains(QLatin1String("database is locked")) || text.contains(QLatin1String("is locked"))
        || text.contains(QLatin1String("database table is locked")) || text.contains(QLatin1String("busy"))
        || text.contains(QLatin1String("currently locked")) || text.contains(QLatin1String("file already in use"));
}

// A value of an ODBC connection string ends at ';' and braces quote; a path
// carrying them could change the string's meaning, so it is refused.
QString odbcValue(const QString &path)
{
    if (path.contains(QLatin1Char(';')) || path.contains(QLatin1Char('{')) || path.contains(QLatin1Char('}')))
        throw BrixError(path + QStringLiteral(": ścieżka zawiera znak ';', '{' lub '}', "
                                              "którego połączenie ODBC nie przyjmie; przenieś plik"));
    return QDir::toNativeSeparators(path);
}

} // namespace

BwsDatabase::Engine BwsDatabase::engineOf(const QString &path)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        throw BrixError(path + QStringLiteral(": nie ma takiego pliku bazy danych"));
    if (!file.open(QIODevice::ReadOnly))
        throw BrixError(path + QStringLiteral(": nie można odczytać pliku (") + file.errorString() + QLatin1Char(')'));
    // 32 bytes cover both signatures: the 16 of SQLite at the start, closing zero byte included,
    // and the 15 of Access at offsets 4 to 18.
    const QByteArray head = file.read(32);
    if (head.isEmpty())
        throw BrixError(path + QStringLiteral(": plik jest pusty, to nie jest baza danych Bridgemate"));
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return Engine::Sqlite;
    const QByteArray jet = head.mid(4, 15);
    if (jet == "Standard Jet DB" || jet == "Standard ACE DB")
        return Engine::Access;
    throw BrixError(path + QStringLiteral(": to nie jest baza danych Bridgemate (ani SQLite, ani Access)"));
}

QString BwsDatabase::accessOdbcDriver()
{
#ifdef Q_OS_WIN
    wchar_t buffer[16384];
    WORD used = 0;
    // The size passed leaves the last element free for the zero set below. A failed call is
    // treated as no driver installed.
    if (!SQLGetInstalledDriversW(buffer, WORD(std::size(buffer) - 1), &used))
        return {};
    buffer[std::size(buffer) - 1] = L'\0';
    QStringList installed;
    // The names lie one after another, each ended by a zero, with an empty name closing the list;
    // every step skips a name and its zero.
    for (const wchar_t *p = buffer; *p; p += wcslen(p) + 1)
        installed << QString::fromWCharArray(p);
    // The newer driver reads and writes the Jet 4 format as well.
    for (const QString &name : {QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)"),
                                QStringLiteral("Microsoft Access Driver (*.mdb)")}) {
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    }
#endif
    return {};
}

BwsDatabase::Engine BwsDatabase::defaultEngine()
{
    const QString wanted = qEnvironmentVariable("BRIX_BWS_ENGINE").trimmed().toLower();
    if (wanted == QLatin1String("sqlite"))
        return Engine::Sqlite;
    if (wanted == QLatin1String("access"))
        return Engine::Access;
    // Reached when the variable is unset or holds another word. Access needs both Microsoft's
    // driver and Qt's QODBC plugin; if either is missing, SQLite is used.
    if (!accessOdbcDriver().isEmpty() && QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return Engine::Access;
    return Engine::Sqlite;
}

int BwsDatabase::busyTimeoutMs()
{
    return g_busyTimeoutMs.load();
}

void BwsDatabase::setBusyTimeoutMs(int ms)
{
    // A negative time is stored as 0. Connections already open keep theirs, as the constructor
    // reads this value once.
    g_busyTimeoutMs.store(ms < 0 ? 0 : ms);
}

std::unique_ptr<BwsDatabase> BwsDatabase::open(const QString &path, Driver driver)
{
    const Engine engine = engineOf(path);
    // An Access file overrides the caller's choice, because the native driver reads only SQLite.
    if (engine == Engine::Access)
        driver = Driver::Odbc;
    return std::unique_ptr<BwsDatabase>(new BwsDatabase(path, engine, driver));
}

BwsDatabase::BwsDatabase(const QString &path, Engine engine, Driver driver)
    : m_path(path), m_engine(engine), m_driver(driver),
      m_connection(QStringLiteral("brix-bws-%1").arg(++g_connectionCounter))
{
    // Passed on in both ways of opening a SQLite file; the Access connection string carries no
    // timeout.
    const int timeout = busyTimeoutMs();
    if (driver == Driver::Native) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            throw BrixError(path + QStringLiteral(": brak sterownika SQLite (QSQLITE) w tej instalacji"));
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeout));
    } else {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            throw BrixError(path + QStringLiteral(": brak sterownika ODBC (QODBC) w tej instalacji"));
        QString connect;
        if (engine == Engine::Sqlite) {
            connect = QStringLiteral("DRIVER={SQLite3};Database=%1;Timeout=%2").arg(odbcValue(path)).arg(timeout);
        } else {
            const QString accessDriver = accessOdbcDriver();
            if (accessDriver.isEmpty())
                throw BrixError(path + QStringLiteral(": to baza Access; do jej otwarcia potrzebny jest sterownik "
                                                      "ODBC Microsoft Access (tylko w Windows)"));
            connect = QStringLiteral("Driver={%1};DBQ=%2").arg(accessDriver, odbcValue(path));
        }
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connection);
        m_db.setDatabaseName(connect);
    }
    if (!m_db.open()) {
        // The destructor does not run when a constructor throws, so the connection is removed
        // here. The error is copied first, while m_db still has it, and m_db is emptied before
        // removeDatabase(), which expects the connection to be no longer in use.
        const QSqlError error = m_db.lastError();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        if (isBusy(error, engine == Engine::Sqlite))
            throw BrixBusyError(path + QStringLiteral(": baza zajęta przez inny program (") + error.text() + QLatin1Char(')'));
        throw BrixError(path + QStringLiteral(": nie można otworzyć bazy danych (") + error.text() + QLatin1Char(')'));
    }
}

BwsDatabase::~BwsDatabase()
{
    if (m_inTransaction)
        m_db.rollback(); // a transaction left open by an error must not be committed by closing
    m_db.close();
    // The handle is dropped before the name is removed, as in the constructor. Queries obtained
    // from prepare() or exec() should be gone by now, since they use this connection.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

// Both branches throw, so callers need no return after it. When driver and database texts differ,
// both are shown, "driver: database"; when they are equal, the text appears once.
void BwsDatabase::raise(const QString &what, const QSqlError &error) const
{
    QString driverText = error.databaseText();
    if (driverText.isEmpty())
        driverText = error.driverText();
    else if (!error.driverText().isEmpty() && error.driverText() != driverText)
        driverText = error.driverText() + QStringLiteral(": ") + driverText;
    const QString text = m_path + QStringLiteral(": ") + what + QStringLiteral(" - ") + driverText;
    if (isBusy(error, m_engine == Engine::Sqlite))
        throw BrixBusyError(text);
    throw BrixError(text);
}

QSqlQuery BwsDatabase::prepare(const QString &sql)
{
    QSqlQuery query(m_db);
    // Has to be set before prepare(). Rows can then be stepped through once with next(), and Qt
    // need not cache the result.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        raise(QStringLiteral("błąd polecenia \"") + summary(sql) + QLatin1Char('"'), query.lastError());
    return query;
}

void BwsDatabase::run(QSqlQuery &query, const QVariantList &values)
{
    // The first value goes to the first "?", and so on, so a prepared query can be run again with
    // new values.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        raise(QStringLiteral("błąd polecenia \"") + summary(query.lastQuery()) + QLatin1Char('"'), query.lastError());
}

QSqlQuery BwsDatabase::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepare(sql);
    run(query, values);
    return query;
}

// Takes the first column of the first row. No row and NULL both give 0; a value that does not
// convert or does not fit an int throws instead of being cut.
int BwsDatabase::queryInt(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    int result = 0;
    if (query.next()) {
        const QVariant v = query.value(0);
        if (!v.isNull()) {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                throw BrixError(m_path + QStringLiteral(": polecenie \"") + summary(sql)
                                + QStringLiteral("\" nie dało liczby całkowitej (") + v.toString() + QLatin1Char(')'));
            result = int(n);
        }
    } else if (query.lastError().isValid()) {
        // next() returns false at the end and on a failed read alike; the error tells them apart,
        // so a lock is not taken for 0.
        raise(QStringLiteral("błąd odczytu \"") + summary(sql) + QLatin1Char('"'), query.lastError());
    }
    query.finish();
    return result;
}

QList<QSqlRecord> BwsDatabase::rows(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    QList<QSqlRecord> out;
    while (query.next())
        out.append(query.record());
    // Without this check a read broken off midway would pass for a shorter table.
    if (query.lastError().isValid())
        raise(QStringLiteral("błąd odczytu \"") + summary(sql) + QLatin1Char('"'), query.lastError());
    query.finish();
    return out;
}

void BwsDatabase::begin()
{
    if (!m_db.transaction())
        raise(QStringLiteral("nie można rozpocząć transakcji"), m_db.lastError());
    // Set only once the driver has started the transaction, so the destructor never rolls back one
    // that did not begin.
    m_inTransaction = true;
}

void BwsDatabase::commit()
{
    if (!m_db.commit())
        raise(QStringLiteral("nie można zatwierdzić transakcji"), m_db.lastError());
    // Not reached when the commit fails: the flag stays set and the destructor rolls back.
    m_inTransaction = false;
}

void BwsDatabase::rollback()
{
    // Cleared before the attempt, so that after a failed rollback the destructor does not try
    // again.
    m_inTransaction = false;
    if (!m_db.rollback())
        raise(QStringLiteral("nie można wycofać transakcji"), m_db.lastError());
}

bool BwsDatabase::hasColumn(const QString &table, const QString &column)
{
    // The driver's catalog (PRAGMA table_info, SQLColumns) rather than a
    // probing SELECT, so that a missing column leaves no error behind.
    const QSqlRecord record = m_db.record(table);
    // An empty record counts as a failure only together with a driver error; otherwise the answer
    // is simply no.
    if (record.isEmpty() && m_db.lastError().isValid())
        raise(QStringLiteral("nie można odczytać kolumn tabeli ") + bq(table), m_db.lastError());
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
