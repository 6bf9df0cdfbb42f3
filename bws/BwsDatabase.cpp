/*
 * Opens a .bws file as a Qt SQL connection, runs statements on it and turns Qt's error returns
 * into exceptions. open() picks the engine from the file's first bytes, and the constructor
 * registers a connection under a name of its own. exec(), queryInt() and rows() all pass through
 * prepare(), which logs and checks a statement before the driver sees it, and then run(), which
 * binds and executes. Transaction drives begin(), commit() and rollback(); these keep
 * m_inTransaction, which the destructor reads. The static helpers that need no open file start a
 * bridge for a single request.
 */
#include "bws/BwsDatabase.h"

#include "base/Numbers.h"

#include "base/BrixError.h"
#include "bridge/ConnectionStrings.h"
#include "bws/BridgeClient.h"
#include "bws/BridgeSqlDriver.h"
#include "bws/JetSql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <atomic>
#include <limits>

namespace {

// Qt keeps connections in one table per process, and adding a name twice replaces the first, so
// each object takes the next number. Atomic, so that two threads cannot draw the same one.
std::atomic<int> g_connectionCounter{0};


// Enough of a statement to recognise it in an error box.
QString summary(const QString &sql)
{
    QString s = WithoutSqliteMark(sql).simplified();
    // 97 characters and three dots make 100: a statement of 100 stays whole, one of 101 is cut to
    // 97.
    if (s.size() > 100)
        s = s.left(97) + QStringLiteral("...");
    return s;
}

// Qt's SQLite driver gives SQLITE_BUSY (5) and SQLITE_LOCKED (6) as its
// native codes, possibly extended; the bridge classifies its errors itself.
bool isSqliteBusy(const QSqlError &error)
{
    // An extended SQLite code keeps its primary code in the low byte: 261 is 0x105, which masks to
    // 5, so it counts as busy.
    const std::optional<int32_t> code = ToInt32(error.nativeErrorCode(), NumberRule::Typed);
    if (code && *code > 0 && ((*code & 0xff) == 5 || (*code & 0xff) == 6))
        return true;
    // Reached when the code did not settle it; SQLite's own message is then matched, in lower case
    // on both sides.
    const QString text = (error.databaseText() + QLatin1Char(' ') + error.driverText()).toLower();
    return text.contains(QLatin1String("database is locked")) || text.contains(QLatin1String("database table is locked"));
}

QString fromUtf16(const std::u16string &s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

const QString JetDriverName = fromUtf16(bridge::JetDriver);

// One request to a bridge of its own, for the work that needs no open file.
// Returns the reply after its Ok, or throws BrixError with the failure.
QByteArray standaloneRequest(const bridge::Writer &request)
{
    BridgeClient client;
    QByteArray reply;
    // Transport failures become BrixError here, so callers have one exception type to catch.
    try {
        client.start();
        reply = client.call(request, 60'000);
    } catch (const BridgeClient::TransportError &e) {
        throw BrixError(e.text);
    }
    // The test for an empty reply must come first, since at(0) needs a byte to read.
    if (reply.isEmpty() || bridge::Status(reply.at(0)) != bridge::Status::Ok)
        throw BrixError(bridgeFailure(reply, QSqlError::ConnectionError).databaseText());
    return reply.mid(1);
}

// The installed drivers the bridge sees (the 32-bit ones, on Windows).
std::vector<std::u16string> bridgeDrivers()
{
    bridge::Writer request;
    request.u8(uint8_t(bridge::Op::Drivers));
    const QByteArray reply = standaloneRequest(request);
    std::vector<std::u16string> names;
    try {
        // The reply is a 32-bit count followed by that many texts. The count is read once and then
        // counted down; zero gives an empty list.
        bridge::Reader in(reply.constData(), size_t(reply.size()));
        for (uint32_t n = in.u32(); n > 0; --n)
            names.push_back(in.text());
    } catch (const bridge::ProtocolError &) {
        throw BrixError(QStringLiteral("niezrozumiała odpowiedź programu bwsbridge"));
    }
    return names;
}

// Guards the set and the file that logStatement() keeps as statics.
QMutex g_logMutex;
std::function<QString(const QString &)> g_refusal;

} // namespace

void BwsDatabase::logStatement(Engine engine, const QString &sql)
{
    // Read once, at the first statement: changing the variable later in the process has no effect.
    static const QString folder = qEnvironmentVariable("BRIX_SQL_LOG");
    if (folder.isEmpty())
        return;
    // simplified() folds line breaks into spaces, which keeps each statement on one line. The
    // engine is part of the text compared below, so the same SQL sent to both engines is logged
    // once for each.
    const QString line = (engine == Engine::Access ? QStringLiteral("access\t") : QStringLiteral("sqlite\t"))
                         + sql.simplified() + QLatin1Char('\n');
    const QMutexLocker lock(&g_logMutex);
    static QSet<QString> written;
    if (written.contains(line))
        return;
    written.insert(line);
    static QFile file;
    // Opened at the first line to be written and then kept open. The process id in the name keeps
    // programs running side by side out of each other's log.
    if (!file.isOpen()) {
        QDir().mkpath(folder);
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        file.setFileName(QDir(folder).filePath(QStringLiteral("%1-%2.sql")
                                                   .arg(program.isEmpty() ? QStringLiteral("brix") : program)
                                                   .arg(QCoreApplication::applicationPid())));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            qWarning("BRIX_SQL_LOG: cannot write %s", qUtf8Printable(file.fileName()));
            return;
        }
    }
    file.write(line.toUtf8());
    // Flushed line by line, so that the log holds what was sent even if the process ends abruptly.
    file.flush();
}

void BwsDatabase::setRefusalForTests(std::function<QString(const QString &)> refuse)
{
    g_refusal = std::move(refuse);
}

BwsDatabase::Engine BwsDatabase::engineOf(const QString &path)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        throw BrixError(path + QStringLiteral(": nie ma takiego pliku bazy danych"));
    if (!file.open(QIODevice::ReadOnly))
        throw BrixError(path + QStringLiteral(": nie można odczytać pliku (") + file.errorString() + QLatin1Char(')'));
    // 32 bytes cover both signatures: SQLite's takes bytes 0 to 15, the Jet one bytes 4 to 18.
    const QByteArray head = file.read(32);
    if (head.isEmpty())
        throw BrixError(path + QStringLiteral(": plik jest pusty, to nie jest baza danych Bridgemate"));
    // The length is given because the signature's 16th byte is the terminating zero, which a plain
    // literal conversion would drop.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return Engine::Sqlite;
    const QByteArray jet = head.mid(4, 15);
    if (jet == "Standard Jet DB" || jet == "Standard ACE DB")
        return Engine::Access;
    throw BrixError(path + QStringLiteral(": to nie jest baza danych Bridgemate (ani SQLite, ani Access)"));
}

QString BwsDatabase::accessOdbcDriver()
{
    try {
        const auto picked = bridge::pickAccessDriver(bridgeDrivers());
        return picked ? fromUtf16(*picked) : QString();
    } catch (const BrixError &) {
        return {};
    }
}

void BwsDatabase::requireEngine(Engine engine)
{
    // SQLite needs no driver from the bridge, so no bridge is started for it.
    if (engine != Engine::Access)
        return;
    std::vector<std::u16string> drivers;
    try {
        drivers = bridgeDrivers();
    } catch (const BrixError &e) {
        throw BrixError(QStringLiteral("Nie można zbudować bazy pierniczków w formacie Access: ") + e.text()
                        + QStringLiteral(". Nic nie zostało zapisane."));
    }
    if (!bridge::pickAccessDriver(drivers))
        throw BrixError(QStringLiteral("Nie można zbudować bazy pierniczków w formacie Access: w tym komputerze brak "
                                       "32-bitowego sterownika ODBC \"%1\" (Microsoft Jet 4.0), przez który bazę czyta "
                                       "Bridgemate Pro Control. Nic nie zostało zapisane.")
                            .arg(JetDriverName));
}

QString BwsDatabase::createAccessFile(const QString &path)
{
    // The order of the writes is the layout of the request: operation byte, file path, then a
    // second text, empty here.
    bridge::Writer request;
    request.u8(uint8_t(bridge::Op::CreateAccess));
    WriteText(request, QDir::toNativeSeparators(path));
    WriteText(request, QString());
    try {
        standaloneRequest(request);
    } catch (const BrixError &e) {
        return e.text();
    }
    return {};
}

BwsDatabase::Driver BwsDatabase::defaultDriver()
{
    // Case and surrounding spaces do not matter; any value other than "bridge", or none, gives
    // Native.
    return qEnvironmentVariable("BRIX_BWS_DRIVER").trimmed().toLower() == QLatin1String("bridge") ? Driver::Bridge
                                                                                                 : Driver::Native;
}

BwsDatabase::Engine BwsDatabase::defaultEngine()
{
    // An unset or unknown value falls through to the platform's default.
    const QString wanted = qEnvironmentVariable("BRIX_BWS_ENGINE").trimmed().toLower();
    if (wanted == QLatin1String("sqlite"))
        return Engine::Sqlite;
    if (wanted == QLatin1String("access"))
        return Engine::Access;
#ifdef Q_OS_WIN
    return Engine::Access;
#else
    return Engine::Sqlite;
#endif
}

int BwsDatabase::defaultBusyTimeoutMs()
{
    // Worked out once per process. A missing, non-numeric or negative value gives 5000, while 0 is
    // accepted and means no waiting.
    static const int ms = [] {
        bool ok = false;
        const int fromEnvironment = qEnvironmentVariableIntValue("BRIX_BUSY_TIMEOUT_MS", &ok);
        return ok && fromEnvironment >= 0 ? fromEnvironment : 5000;
    }();
    return ms;
}

std::unique_ptr<BwsDatabase> BwsDatabase::open(const QString &path, Driver driver, int busyTimeoutMs)
{
    const Engine engine = engineOf(path);
    // Overrides even a caller that asked for Native.
    if (engine == Engine::Access)
        driver = Driver::Bridge;
    // The constructor is private, which std::make_unique cannot reach, hence the plain new. A
    // negative timeout becomes 0.
    return std::unique_ptr<BwsDatabase>(new BwsDatabase(path, engine, driver, busyTimeoutMs < 0 ? 0 : busyTimeoutMs));
}

BwsDatabase::BwsDatabase(const QString &path, Engine engine, Driver driver, int busyTimeoutMs)
    : m_path(path), m_engine(engine), m_driver(driver), m_busyTimeoutMs(busyTimeoutMs),
      m_connection(QStringLiteral("brix-bws-%1").arg(++g_connectionCounter))
{
    const int timeout = m_busyTimeoutMs;
    if (driver == Driver::Native) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            throw BrixError(path + QStringLiteral(": brak sterownika SQLite (QSQLITE) w tej instalacji"));
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeout));
    } else {
        BridgeSqlDriver::Target target;
        target.engine = engine == Engine::Access ? bridge::Engine::Access : bridge::Engine::Sqlite;
        // Made absolute because the bridge is another process and need not share this one's
        // working directory.
        target.path = QFileInfo(path).absoluteFilePath();
        target.busyTimeoutMs = timeout;
        m_bridge = new BridgeSqlDriver(target);
        // addDatabase() takes ownership of the driver. m_bridge only borrows it and must be
        // cleared whenever the connection is removed.
        m_db = QSqlDatabase::addDatabase(m_bridge, m_connection);
        m_db.setDatabaseName(path);
    }
    if (!m_db.open()) {
        // The destructor does not run when a constructor throws, so the connection is taken down
        // here. The error is copied and classified first, while the driver still exists; m_db is
        // emptied before removeDatabase(), which expects no handle to be left in use.
        const QSqlError error = m_db.lastError();
        const bool busy = isBusy(error);
        m_db = QSqlDatabase();
        m_bridge = nullptr;
        QSqlDatabase::removeDatabase(m_connection);
        QString text = error.databaseText();
        // The path is put in front only when the text does not already start with it, as given or
        // in its absolute native form.
        if (!text.startsWith(path) && !text.startsWith(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())))
            text = path + QStringLiteral(": nie można otworzyć bazy danych (") + error.text() + QLatin1Char(')');
        if (busy)
            throw BrixBusyError(text);
        throw BrixError(text);
    }
}

BwsDatabase::~BwsDatabase()
{
    if (m_inTransaction)
        m_db.rollback(); // a transaction left open by an error must not be committed by closing
    m_db.close();
    // Same order as after a failed open. Queries handed out by exec() or prepare() must be gone by
    // now, as they belong to this connection.
    m_db = QSqlDatabase();
    m_bridge = nullptr;
    QSqlDatabase::removeDatabase(m_connection);
}

qint64 BwsDatabase::bridgeProcessId() const
{
    return m_bridge ? m_bridge->processId() : 0;
}

bool BwsDatabase::isBusy(const QSqlError &error) const
{
    // The driver decides, not the engine: errors of a SQLite file opened through the bridge carry
    // the bridge's classification, not SQLite's codes.
    if (m_driver == Driver::Bridge)
        return BridgeSqlDriver::isBusyError(error);
    return isSqliteBusy(error);
}

void BwsDatabase::raise(const QString &what, const QSqlError &error) const
{
    // With database text "D" and driver text "R" the result is "R: D"; when one is empty or both
    // are equal, the text appears once.
    QString driverText = error.databaseText();
    if (driverText.isEmpty())
        driverText = error.driverText();
    else if (!error.driverText().isEmpty() && error.driverText() != driverText)
        driverText = error.driverText() + QStringLiteral(": ") + driverText;
    const QString text = m_path + QStringLiteral(": ") + what + QStringLiteral(" - ") + driverText;
    if (isBusy(error))
        throw BrixBusyError(text);
    throw BrixError(text);
}

QSqlQuery BwsDatabase::prepare(const QString &marked)
{
    // Logged before the checks below, so a statement that is then refused is in the log too.
    logStatement(m_engine, marked);
    const QString sql = WithoutSqliteMark(marked);
    const QString what = QStringLiteral("błąd polecenia \"") + summary(sql) + QLatin1Char('"');
    // The mark is looked for in the original text, because sql has already lost it.
    if (IsSqliteOnly(marked) && m_engine != Engine::Sqlite)
        throw BrixError(m_path + QStringLiteral(": ") + what + QStringLiteral(" - polecenie tylko dla bazy SQLite"));
    if (g_refusal) {
        const QString refused = g_refusal(sql);
        if (!refused.isEmpty())
            throw BrixError(m_path + QStringLiteral(": ") + what + QStringLiteral(" - ") + refused);
    }
    QSqlQuery query(m_db);
    // Has to be set before the statement is prepared. The driver then need not cache rows, and the
    // query can only be walked with next().
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        raise(what, query.lastError());
    return query;
}

void BwsDatabase::run(QSqlQuery &query, const QVariantList &values)
{
    // Values go to the placeholders by position: the first value to the first "?".
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        raise(QStringLiteral("błąd polecenia \"") + summary(query.lastQuery()) + QLatin1Char('"'), query.lastError());
}

void BwsDatabase::runBatch(QSqlQuery &query, const QList<QVariantList> &rows)
{
    // The column count is taken from the first row, so there must be one; no rows means nothing to
    // do.
    if (rows.isEmpty())
        return;
    const qsizetype columns = rows.first().size();
    // execBatch() wants one list per placeholder, so rows are turned into columns: {1, "a"} and
    // {2, "b"} are bound as {1, 2} and {"a", "b"}. A row shorter than the first is filled with
    // null values, and values beyond the first row's length are ignored.
    for (qsizetype c = 0; c < columns; ++c) {
        QVariantList column;
        column.reserve(rows.size());
        for (const QVariantList &row : rows)
            column.append(row.value(c));
        query.bindValue(int(c), column);
    }
    if (!query.execBatch())
        raise(QStringLiteral("błąd polecenia \"") + summary(query.lastQuery()) + QLatin1Char('"'), query.lastError());
}

QSqlQuery BwsDatabase::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepare(sql);
    run(query, values);
    return query;
}

int BwsDatabase::queryInt(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    int result = 0;
    if (query.next()) {
        const QVariant v = query.value(0);
        if (!v.isNull()) {
            bool ok = false;
            // Read as 64 bits and then checked against int, so 2147483648 throws instead of
            // wrapping to a negative number.
            const qlonglong n = v.toLongLong(&ok);
            if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                throw BrixError(m_path + QStringLiteral(": polecenie \"") + summary(sql)
                                + QStringLiteral("\" nie dało liczby całkowitej (") + v.toString() + QLatin1Char(')'));
            result = int(n);
        }
    } else if (query.lastError().isValid()) {
        // next() returns false both at the end of the rows and on a failed read; only lastError()
        // tells them apart, and without this a failure would pass for 0.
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
    // The loop also ends on a read error; without this check a partial list would look complete.
    if (query.lastError().isValid())
        raise(QStringLiteral("błąd odczytu \"") + summary(sql) + QLatin1Char('"'), query.lastError());
    query.finish();
    return out;
}

BwsDatabase::Transaction::Transaction(BwsDatabase &db, Lock lock) : m_db(db)
{
    // If begin() throws, the object was never made, its destructor does not run and nothing is
    // rolled back.
    m_db.begin(lock);
}

BwsDatabase::Transaction::~Transaction()
{
    if (!m_open)
        return;
    // An exception leaving a destructor would end the program, so a failed rollback is swallowed
    // here.
    try {
        m_db.rollback();
    } catch (...) {
    }
}

void BwsDatabase::Transaction::commit()
{
    // m_open is cleared only after success: when the commit throws, for instance on a lock, the
    // destructor still rolls back.
    m_db.commit();
    m_open = false;
}

void BwsDatabase::Transaction::rollback()
{
    // Cleared first, the other way round from commit(), so that a rollback that fails is reported
    // once and not tried again by the destructor.
    m_open = false;
    m_db.rollback();
}

void BwsDatabase::begin(Transaction::Lock lock)
{
    if (lock == Transaction::Lock::Exclusive) {
        if (m_engine != Engine::Sqlite || m_driver != Driver::Native)
            throw BrixError(m_path + QStringLiteral(": wyłączny dostęp tylko do bazy SQLite otwartej bezpośrednio"));
        // Sent as a statement because QSqlDatabase::transaction() has no way to ask for an
        // exclusive lock. It is still ended by the ordinary commit() or rollback().
        exec(SqliteOnly(QStringLiteral("BEGIN EXCLUSIVE TRANSACTION")));
    } else if (!m_db.transaction()) {
        raise(QStringLiteral("nie można rozpocząć transakcji"), m_db.lastError());
    }
    // Reached only when the transaction has really begun, as both branches throw on failure.
    m_inTransaction = true;
}

void BwsDatabase::commit()
{
    // A failed commit leaves m_inTransaction set, so that the transaction still counts as open for
    // the destructor.
    if (!m_db.commit())
        raise(QStringLiteral("nie można zatwierdzić transakcji"), m_db.lastError());
    m_inTransaction = false;
}

void BwsDatabase::rollback()
{
    m_inTransaction = false;
    if (!m_db.rollback())
        raise(QStringLiteral("nie można wycofać transakcji"), m_db.lastError());
}

bool BwsDatabase::hasColumn(const QString &table, const QString &column)
{
    // The driver's catalog (PRAGMA table_info, SQLColumns) rather than a
    // probing SELECT, so that a missing column leaves no error behind.
    const QSqlRecord record = m_db.record(table);
    // An empty record without an error is no failure: the loop finds nothing and the answer is
    // false.
    if (record.isEmpty() && m_db.lastError().isValid())
        raise(QStringLiteral("nie można odczytać kolumn tabeli ") + bq(table), m_db.lastError());
    for (int i = 0; i < record.count(); ++i) {
        // Both engines ignore case in column names, so "Section" and "SECTION" are the same
        // column.
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
