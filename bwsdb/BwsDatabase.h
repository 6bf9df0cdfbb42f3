#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QSqlError;

// The small access layer over a .bws (and the outside player database).
//
// Two engines sit behind it, chosen per file:
//  - SQLite: the embedded default and the engine of every test; a .bws made
//    on a machine without the Access driver is a SQLite file;
//  - Access (Jet), the real .bws that Bridgemate Pro Control reads.
// An existing file's engine is recognised by its first bytes ("SQLite format 3"
// or the Jet header). The driver is either Qt's own (QSQLITE) or ODBC
// (QODBC: the Access driver on Windows, the SQLite ODBC driver on Linux).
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
    enum class Driver { Native, Odbc };

    // Opens an existing file. Throws when it is missing or is neither a SQLite
    // nor a Jet database. Native means QSQLITE for SQLite files; Access files
    // always go through ODBC.
    static std::unique_ptr<BwsDatabase> open(const QString &path, Driver driver = Driver::Native);

    // The engine a file's first bytes announce; throws when it is neither.
    static Engine engineOf(const QString &path);

    // The engine new .bws files get on this machine: Access on Windows when
    // the Access ODBC driver is installed, SQLite otherwise. BRIX_BWS_ENGINE
    // (sqlite|access) overrides it.
    static Engine defaultEngine();

    // The name of the installed Microsoft Access ODBC driver; empty when there
    // is none (always empty outside Windows).
    static QString accessOdbcDriver();

    // How long a statement waits for a lock held by another program before it
    // gives up with BrixBusyError. Applies to connections opened afterwards.
    // Starts at 5000 ms, or at BRIX_BUSY_TIMEOUT_MS when that is set.
    static int busyTimeoutMs();
    static void setBusyTimeoutMs(int ms);

    ~BwsDatabase();
    BwsDatabase(const BwsDatabase &) = delete;
    BwsDatabase &operator=(const BwsDatabase &) = delete;

    const QString &path() const { return m_path; }
    Engine engine() const { return m_engine; }
    Driver driver() const { return m_driver; }
    QSqlDatabase &database() { return m_db; }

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

    void begin();
    void commit();
    void rollback();

    bool hasColumn(const QString &table, const QString &column);

private:
    BwsDatabase(const QString &path, Engine engine, Driver driver);
    [[noreturn]] void raise(const QString &what, const QSqlError &error) const;

    QString m_path;
    Engine m_engine;
    Driver m_driver;
    QString m_connection;
    QSqlDatabase m_db;
    bool m_inTransaction = false;
};

// Quotes a table or column name for both engines: [Name].
inline QString bq(const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); }
