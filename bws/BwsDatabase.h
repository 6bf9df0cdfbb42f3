#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

class BridgeSqlDriver;
class QSqlError;

// The small access layer over a .bws (and the outside player database).
//
// Two engines sit behind it, chosen per file:
//  - SQLite: the embedded default off Windows and the engine of most tests;
//  - Access (Jet), the real .bws that Bridgemate Pro Control reads.
// An existing file's engine is recognised by its first bytes ("SQLite format 3"
// or the Jet header). A SQLite file is opened by Qt's own driver (Native) or
// through bwsbridge and the SQLite ODBC driver (Bridge, the road an Access
// file always takes: the Jet driver is a 32-bit library that a 64-bit brix
// cannot load, so it is loaded by the 32-bit bridge).
//
// Values always travel as bound parameters ("?" placeholders), never pasted
// into SQL text. Every failure throws BrixError whose text names the file and
// what failed; a locked database throws BrixBusyError, which callers treat as
// "try again at the next pass".
//
// Queries are forward-only: walk them with next(). Use rows() when the
// records are wanted all at once.
class BwsDatabase
{
public:
    enum class Engine { Sqlite, Access };
    enum class Driver { Native, Bridge };

    // Opens an existing file. Throws when it is missing or is neither a SQLite
    // nor a Jet database. An Access file always goes through the bridge.
    // busyTimeoutMs: how long each statement of this connection waits for a
    // lock held by another program before it gives up with BrixBusyError.
    static std::unique_ptr<BwsDatabase> open(const QString &path, Driver driver = defaultDriver(),
                                             int busyTimeoutMs = defaultBusyTimeoutMs());
    static std::unique_ptr<BwsDatabase> open(const QString &path, int busyTimeoutMs)
    {
        return open(path, defaultDriver(), busyTimeoutMs);
    }

    // The road SQLite files take: Native, or Bridge when BRIX_BWS_DRIVER is
    // "bridge" (the whole program then runs its .bws through bwsbridge, as
    // it does an Access file).
    static Driver defaultDriver();

    // The engine a file's first bytes announce; throws when it is neither.
    static Engine engineOf(const QString &path);

    // The engine new .bws files get: Access on Windows, where Bridgemate Pro
    // Control reads nothing else; SQLite elsewhere. BRIX_BWS_ENGINE
    // (sqlite|access) overrides it: a SQLite .bws on Windows is only ever
    // made when asked for (a dry run with bmsim).
    static Engine defaultEngine();

    // The Access ODBC driver the bridge would use; empty when there is none
    // (always outside Windows) or the bridge cannot be run.
    static QString accessOdbcDriver();

    // Throws BrixError, before anything is written, when new files of this
    // engine cannot be made here: for Access, when the bridge cannot run or
    // finds no 32-bit Access driver (the text names the driver).
    static void requireEngine(Engine engine);

    // Creates an empty Jet 4.0 file through the bridge; returns the empty
    // text on success, else the text of the failure.
    static QString createAccessFile(const QString &path);

    // The lock wait of a connection opened without one: 5000 ms, or
    // BRIX_BUSY_TIMEOUT_MS when that is set.
    static int defaultBusyTimeoutMs();

    ~BwsDatabase();
    BwsDatabase(const BwsDatabase &) = delete;
    BwsDatabase &operator=(const BwsDatabase &) = delete;

    const QString &path() const { return m_path; }
    Engine engine() const { return m_engine; }
    Driver driver() const { return m_driver; }
    int busyTimeoutMs() const { return m_busyTimeoutMs; }
    QSqlDatabase &database() { return m_db; }
    // The bridge process of a Bridge connection; 0 for Native or when none runs.
    qint64 bridgeProcessId() const;

    // Runs one statement with its bound values and returns the active query
    // (positioned before the first row for a SELECT).
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    // Runs a statement that yields one integer: first column of the first
    // row; 0 when there is no row or the value is NULL.
    int queryInt(const QString &sql, const QVariantList &values = {});
    // Every row of a SELECT, read to the end (the query is finished, so no
    // read lock stays behind).
    QList<QSqlRecord> rows(const QString &sql, const QVariantList &values = {});

    // A statement prepared once and run many times with different values
    // (one INSERT per movement slot, one UPDATE per result).
    QSqlQuery prepare(const QString &sql);
    void run(QSqlQuery &query, const QVariantList &values = {});
    // The prepared statement once for every row of values; through the
    // bridge that is one request for all of them.
    void runBatch(QSqlQuery &query, const QList<QVariantList> &rows);

    // A transaction for the length of a scope: begun when it is made, rolled
    // back when it goes out of scope without commit() (an error on the way
    // out, an early return), so that no writer leaves one open or commits
    // half of its work by accident. The rollback on the way out is quiet: the
    // error that ended the scope is the one to report. Every transaction on a
    // .bws is one of these.
    class Transaction
    {
    public:
        enum class Lock {
            Deferred,  // the engine's own: a write lock at the first write
            Exclusive, // nobody else reads or writes until the end (SQLite in
                       // process only: how the terminals' server looks busy)
        };
        explicit Transaction(BwsDatabase &db, Lock lock = Lock::Deferred);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;

        void commit();
        // Undoes it now, reporting a failure (the destructor's is quiet).
        void rollback();

    private:
        BwsDatabase &m_db;
        bool m_open = true;
    };

    bool hasColumn(const QString &table, const QString &column);

    // Every statement passes here. With BRIX_SQL_LOG naming a folder, each
    // one a process sends is written there once (<program>-<pid>.sql, a line
    // each: the engine, a tab, the statement), for the check against Jet's
    // rules (JetSql.h). A statement marked SqliteOnly() is refused, before
    // anything is sent, by any other engine.
    static void logStatement(Engine engine, const QString &sql);

    // For tests: a stand-in for a driver that refuses what SQLite takes. It
    // is asked about every statement before it is prepared and returns the
    // driver's text for one it refuses (that statement then fails as the
    // driver's error would), the empty text otherwise. An empty function
    // takes the stand-in away.
    static void setRefusalForTests(std::function<QString(const QString &sql)> refuse);

private:
    BwsDatabase(const QString &path, Engine engine, Driver driver, int busyTimeoutMs);
    void begin(Transaction::Lock lock);
    void commit();
    void rollback();
    [[noreturn]] void raise(const QString &what, const QSqlError &error) const;
    bool isBusy(const QSqlError &error) const;

    QString m_path;
    Engine m_engine;
    Driver m_driver;
    int m_busyTimeoutMs;
    QString m_connection;
    QSqlDatabase m_db;
    BridgeSqlDriver *m_bridge = nullptr; // owned by m_db
    bool m_inTransaction = false;
};

// Quotes a table or column name for both engines: [Name].
inline QString bq(const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); }
