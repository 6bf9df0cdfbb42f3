#pragma once

// One connection of the bridge through the ODBC API, with the binding rules
// the Access driver accepts; every statement goes through them:
//  - an ODBC 3 environment (error states in their ODBC 3 form);
//  - integers as SQL_C_SLONG/SQL_INTEGER (the Access driver implements no
//    SQL_BIGINT); a value beyond 32 bits is refused before anything is bound;
//  - yes/no as SQL_C_BIT/SQL_BIT;
//  - text as wide characters with its exact length (no terminator counted)
//    and a column size of at least 1 (the Access driver refuses 0);
//  - null as SQL_NULL_DATA, bound with the type the value stands for;
//  - dates and times as timestamps (the Access driver knows no other date
//    type): a time on Jet's day zero, 1899-12-30;
//  - forward-only, read-only cursors.
// A lock held by another program is retried until the busy timeout has
// passed; the failure that remains is reported as busy.

#include "bridge/BridgeProtocol.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bridge {

// What the driver said, as the reply carries it.
struct Failure
{
    std::u16string sqlstate;
    int32_t native = 0;
    std::u16string text;
    bool busy = false;
    int32_t row = -1;
};

struct FailureError
{
    Failure failure;
};

struct Param
{
    Type type = Type::Null;
    Type nullHint = Type::Text;
    int64_t i = 0;
    double d = 0;
    std::u16string text;
    std::string bytes;
    Stamp stamp;
};

struct ColumnInfo
{
    std::u16string name;
    Type type = Type::Text;
};

class OdbcSession
{
public:
    OdbcSession();
    ~OdbcSession();
    OdbcSession(const OdbcSession &) = delete;
    OdbcSession &operator=(const OdbcSession &) = delete;

    std::vector<std::u16string> drivers();
    // Makes an empty Jet 4.0 file; returns the driver that made it.
    std::u16string createAccess(const std::u16string &path, std::u16string driver);
    // Returns the driver connected through.
    std::u16string connect(Engine engine, const std::u16string &path, std::u16string driver, int busyTimeoutMs);
    void close();

    // Runs one statement and writes its reply (rows affected, columns, rows)
    // after what `reply` holds.
    void exec(const std::u16string &sql, std::vector<Param> &params, Writer &reply);
    // Runs one statement for each row of `params` (rows x columns values).
    int64_t batch(const std::u16string &sql, std::vector<Param> &params, size_t columns);

    void begin();
    void commit();
    void rollback();

    std::vector<std::u16string> tables();
    std::vector<ColumnInfo> columns(const std::u16string &table);

private:
    struct Statement;
    using Clock = std::chrono::steady_clock;

    void requireConnection() const;
    Statement &statementFor(const std::u16string &sql, bool &cached);
    void dropStatement(const std::u16string &sql);
    void dropAllStatements();
    [[noreturn]] void fail(int16_t handleType, void *handle, const char16_t *context = nullptr) const;
    Failure diagnose(int16_t handleType, void *handle) const;
    bool retryable(const Failure &f, Clock::time_point deadline) const;
    void pause(Clock::time_point deadline) const;
    void setAutocommit(bool on);
    // A catalog function's rows: `ask` calls it on a new statement, `row`
    // reads each row fetched.
    void catalog(const std::function<int16_t(void *)> &ask, const std::function<void(void *)> &row);
    std::u16string catalogText(void *stmt, int column) const;

    void *m_env = nullptr;
    void *m_dbc = nullptr;
    Engine m_engine = Engine::Access;
    int m_busyTimeoutMs = 0;
    bool m_inTransaction = false;
    std::unordered_map<std::u16string, std::unique_ptr<Statement>> m_statements;
};

} // namespace bridge
