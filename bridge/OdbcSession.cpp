/*
 * Runs SQL, transactions and catalog queries over one ODBC environment and at most one connection.
 * connect comes before the other database calls, while listing drivers and creating an Access file
 * need just the environment. exec and batch take their statement from a shared store, bind the
 * values, run it and release its cursor and bindings for the next run. Driver errors are gathered
 * by diagnose and thrown as FailureError; connecting, running statements and committing first
 * retry a lock error until the busy timeout has passed.
 */
#include "bridge/OdbcSession.h"

#include "bridge/ConnectionStrings.h"
#include "bridge/HostPath.h"
#include "bridge/LockErrors.h"
#include "bridge/OdbcValues.h" // the ODBC headers, Windows' first where it needs them
#include "bridge/TextUtil.h"

#include <odbcinst.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <thread>

namespace bridge {

namespace {

// ODBC takes these lengths as 16-bit signed numbers. A string over 32767 units is passed as
// SQL_NTS instead, which makes the receiver count up to the terminating NUL.
SQLSMALLINT ntsLength(const std::u16string &s)
{
    return s.size() > size_t(std::numeric_limits<SQLSMALLINT>::max()) ? SQLSMALLINT(SQL_NTS) : SQLSMALLINT(s.size());
}

// The first word of a statement, upper-cased.
std::u16string firstWord(const std::u16string &sql)
{
    size_t i = 0;
    // Opening parentheses are skipped like blanks, so "(select 1)" gives SELECT. A statement that
    // starts with something else, such as a comment, gives an empty word and so runs unprepared.
    while (i < sql.size() && (sql[i] == u' ' || sql[i] == u'\t' || sql[i] == u'\r' || sql[i] == u'\n' || sql[i] == u'('))
        ++i;
    std::u16string w;
    while (i < sql.size() && ((sql[i] >= u'a' && sql[i] <= u'z') || (sql[i] >= u'A' && sql[i] <= u'Z'))) {
        char16_t c = sql[i++];
        if (c >= u'a')
            c = char16_t(c - u'a' + u'A');
        w.push_back(c);
    }
    return w;
}

// Statements run many times with new values are prepared once and kept;
// anything else (the schema, a PRAGMA) runs directly, and a change of the
// schema lets go of every kept statement.
bool isKeptKind(const std::u16string &word)
{
    return word == u"SELECT" || word == u"INSERT" || word == u"UPDATE" || word == u"DELETE";
}

bool isSchemaChange(const std::u16string &word)
{
    return word == u"CREATE" || word == u"ALTER" || word == u"DROP";
}

} // namespace

// Owns one statement handle and frees it when destroyed. The handle belongs to a connection, so
// statements have to go before the connection is freed; close keeps that order.
struct OdbcSession::Statement
{
    SQLHSTMT handle = SQL_NULL_HSTMT;
    ~Statement()
    {
        if (handle != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, handle);
    }
    // Ready for the next execution: no open cursor, no bound values.
    void reset() const
    {
        // SQL_CLOSE does nothing when no cursor is open and leaves the prepared statement usable.
        // Resetting the parameters makes the driver forget pointers into the values of the
        // finished call, which may be gone by the next one.
        SQLFreeStmt(handle, SQL_CLOSE);
        SQLFreeStmt(handle, SQL_RESET_PARAMS);
    }
};

OdbcSession::OdbcSession()
{
    SQLHENV env = SQL_NULL_HENV;
    // Without a handle there is no diagnostic record to read, so the failure gets a fixed text.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        refuse(u"HY001", u"nie można przygotować środowiska ODBC (brak menedżera sterowników ODBC?)");
    m_env = env;
    // ODBC 3: its error states (HYxxx, not S1xxx) and its date types.
    if (!SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
        fail(SQL_HANDLE_ENV, env);
}

OdbcSession::~OdbcSession()
{
    // The connection lives inside the environment and must be released before it.
    close();
    if (m_env)
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}

// Gathers up to 16 diagnostic records into one failure: state and native code come from the first,
// the texts are joined with "; ". It must run before the handle is freed or used for another ODBC
// call, since either discards the records.
Failure OdbcSession::diagnose(int16_t handleType, void *handle) const
{
    Failure f;
    std::vector<SQLWCHAR> message(1024);
    for (SQLSMALLINT i = 1; i <= 16; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, message.data(),
                                      SQLSMALLINT(message.size()), &length);
        // The message was cut. The length is that of the full text, so one of 1500 units gets a
        // buffer of 1501 with its NUL, and the same record is read again.
        if (rc == SQL_SUCCESS_WITH_INFO && size_t(length) >= message.size()) {
            message.resize(size_t(length) + 1);
            rc = SQLGetDiagRecW(handleType, handle, i, state, &native, message.data(), SQLSMALLINT(message.size()),
                                &length);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        const std::u16string sqlstate(reinterpret_cast<const char16_t *>(state), 5);
        // The reported length may exceed what was stored, so it is held between 0 and the buffer
        // less its NUL.
        const std::u16string text(reinterpret_cast<const char16_t *>(message.data()),
                                  std::min<size_t>(size_t(std::max<SQLSMALLINT>(length, 0)), message.size() - 1));
        if (f.sqlstate.empty()) {
            f.sqlstate = sqlstate;
            f.native = native;
        }
        if (!f.text.empty())
            f.text += u"; ";
        f.text += text;
        // A lock shows in any of the records.
        if (isLockError(m_engine, sqlstate, native, text))
            f.busy = true;
    }
    // A driver may fail without leaving a record; the caller still gets a state and a text.
    if (f.sqlstate.empty()) {
        f.sqlstate = u"HY000";
        f.text = u"sterownik ODBC zgłosił błąd bez opisu";
    }
    return f;
}

// Always throws, so callers need no return after it. The context, where given, goes in front of
// the driver's text.
void OdbcSession::fail(int16_t handleType, void *handle, const char16_t *context) const
{
    Failure f = diagnose(handleType, handle);
    if (context)
        f.text = std::u16string(context) + u": " + f.text;
    throw FailureError{std::move(f)};
}

// Errors other than locks are final at once. With a busy timeout of 0 the deadline is the starting
// moment, so normally one attempt is made.
bool OdbcSession::retryable(const Failure &f, Clock::time_point deadline) const
{
    return f.busy && Clock::now() < deadline;
}

void OdbcSession::pause(Clock::time_point deadline) const
{
    const auto step = std::chrono::milliseconds(20);
    const auto left = deadline - Clock::now();
    // Sleeps 20 ms, or less when the deadline is nearer: with 7 ms left it sleeps 7. A deadline
    // already past gives a negative time, and sleep_for returns at once.
    std::this_thread::sleep_for(left < step ? left : step);
}

std::vector<std::u16string> OdbcSession::drivers()
{
    std::vector<std::u16string> out;
    std::vector<SQLWCHAR> description(512);
    std::vector<SQLWCHAR> attributes(2048);
    // The driver manager keeps the position of the listing in the environment; FIRST restarts it,
    // and NEXT moves on after each name.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT descriptionLength = 0, attributesLength = 0;
        const SQLRETURN rc = SQLDriversW(m_env, direction, description.data(), SQLSMALLINT(description.size()),
                                         &descriptionLength, attributes.data(), SQLSMALLINT(attributes.size()),
                                         &attributesLength);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            fail(SQL_HANDLE_ENV, m_env, u"nie można odczytać listy sterowników ODBC");
        // A description longer than the buffer is reported with its full length, so the name is
        // cut at 511 units.
        const size_t n = std::min<size_t>(size_t(std::max<SQLSMALLINT>(descriptionLength, 0)), description.size() - 1);
        out.emplace_back(reinterpret_cast<const char16_t *>(description.data()), n);
        direction = SQL_FETCH_NEXT;
    }
    return out;
}

// Makes the file through the ODBC installer, not through a connection, so an open connection is
// left as it is. Returns the driver used, which matters when the caller passed none.
std::u16string OdbcSession::createAccess(const std::u16string &path, std::u16string driver)
{
    if (driver.empty()) {
        const auto picked = pickAccessDriver(drivers());
        if (!picked)
            refuse(u"IM002", path + u": nie można utworzyć bazy Access: brak 32-bitowego sterownika ODBC \""
                                 + std::u16string(JetDriver) + u"\"");
        driver = *picked;
    }
    // A driver named by the caller is checked as well, because the CREATE_DBV4 attribute built
    // below is meant for the Access drivers.
    if (!isAccessDriver(driver))
        refuse(u"HY024", path + u": \"" + driver + u"\" nie jest sterownikiem Access; plik .bws tworzy tylko \""
                             + std::u16string(JetDriver) + u"\"");
    if (const auto reason = unsafePathReason(path))
        refuse(u"HY024", *reason);
    // The attribute puts the path between quotes, so a quote inside it would end the path early.
    // Connection strings do not quote it, which is why unsafePathReason lets it pass.
    if (path.find(u'"') != std::u16string::npos)
        refuse(u"HY024", path + u": ścieżka zawiera cudzysłów");
    std::error_code ec;
#ifdef _WIN32
    const std::filesystem::path fsPath(std::wstring(path.begin(), path.end()));
#else
    const std::filesystem::path fsPath(toUtf8(path));
#endif
    // An existing file is refused before the driver is asked to create anything.
    if (std::filesystem::exists(fsPath, ec))
        refuse(u"HY000", path + u": baza danych już istnieje");
    // CREATE_DBV4: the Jet 4.0 format Bridgemate Pro Control reads, whichever
    // of the two drivers makes it. No data source is added.
    const std::u16string attributes = createDbV4Attributes(path);
    if (SQLConfigDataSourceW(nullptr, ODBC_ADD_DSN, reinterpret_cast<LPCWSTR>(driver.c_str()),
                             reinterpret_cast<LPCWSTR>(attributes.c_str())))
        return driver;
    std::u16string text;
    // Installer errors are kept apart from the ODBC handles, so diagnose cannot read them. Up to 8
    // are numbered from 1 and joined with spaces.
    for (WORD i = 1; i <= 8; ++i) {
        DWORD code = 0;
        std::vector<SQLWCHAR> message(SQL_MAX_MESSAGE_LENGTH + 1);
        WORD length = 0;
        const SQLRETURN rc = SQLInstallerErrorW(i, &code, reinterpret_cast<LPWSTR>(message.data()),
                                                WORD(SQL_MAX_MESSAGE_LENGTH), &length);
        if (rc == SQL_NO_DATA || (!SQL_SUCCEEDED(rc) && length == 0))
            break;
        if (!text.empty())
            text += u" ";
        text.append(reinterpret_cast<const char16_t *>(message.data()),
                    std::min<size_t>(length, message.size() - 1));
    }
    if (text.empty())
        text = u"sterownik nie podał przyczyny";
    refuse(u"HY000", path + u": nie można utworzyć bazy Access (" + text + u")");
}

std::u16string OdbcSession::connect(Engine engine, const std::u16string &path, std::u16string driver, int busyTimeoutMs)
{
    // The old connection goes first, so a connect that fails leaves the session without one.
    close();
    // Set before the first attempt, since diagnose needs the engine to recognise its lock errors.
    m_engine = engine;
    m_busyTimeoutMs = std::max(0, busyTimeoutMs);
    if (const auto reason = unsafePathReason(path))
        refuse(u"HY024", *reason);
    if (driver.empty()) {
        const auto picked = engine == Engine::Access ? pickAccessDriver(drivers()) : pickSqliteDriver(drivers());
        if (!picked) {
            if (engine == Engine::Access)
                refuse(u"IM002", path + u": to baza Access; do jej otwarcia potrzebny jest 32-bitowy sterownik ODBC \""
                                     + std::u16string(JetDriver) + u"\"");
            refuse(u"IM002", path + u": brak sterownika ODBC SQLite 3 (libsqlite3odbc)");
        }
        driver = *picked;
    }
    // Only the driver sees the converted path; messages keep the path the caller knows.
    const std::u16string file = driverFilePath(path);
    std::u16string connection = engine == Engine::Access ? accessConnectionString(driver, file)
                                                         : sqliteConnectionString(driver, file, m_busyTimeoutMs);

    // One deadline covers all the attempts, and time the driver itself spends waiting counts
    // towards it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_busyTimeoutMs);
    for (;;) {
        // Each attempt takes a fresh handle. A failed one is diagnosed first and then freed, as
        // freeing it would lose the records.
        SQLHDBC dbc = SQL_NULL_HDBC;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &dbc)))
            fail(SQL_HANDLE_ENV, m_env);
        std::vector<SQLWCHAR> out(1024);
        SQLSMALLINT outLength = 0;
        // NOPROMPT keeps the driver from opening a dialog: missing details become an error
        // instead.
        const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, wide(connection), SQL_NTS, out.data(),
                                               SQLSMALLINT(out.size()), &outLength, SQL_DRIVER_NOPROMPT);
        if (SQL_SUCCEEDED(rc)) {
            m_dbc = dbc;
            return driver;
        }
        Failure f = diagnose(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (retryable(f, deadline)) {
            pause(deadline);
            continue;
        }
        f.text = path + u": nie można otworzyć bazy danych (" + f.text + u")";
        throw FailureError{std::move(f)};
    }
}

// May be called repeatedly and without a connection. The order matters: statements are freed while
// their connection exists, and an open transaction is ended first because ODBC refuses to
// disconnect during one.
void OdbcSession::close()
{
    dropAllStatements();
    if (m_dbc) {
        if (m_inTransaction)
            SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK); // never committed by closing
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = nullptr;
    }
    m_inTransaction = false;
}

void OdbcSession::requireConnection() const
{
    if (!m_dbc)
        refuse(u"08003", u"bwsbridge: brak połączenia z bazą danych");
}

// Returns a kept statement or makes a new one, and tells through cached whether it is prepared.
// The reference holds until the entry is dropped or, for a statement run directly, replaced.
OdbcSession::Statement &OdbcSession::statementFor(const std::u16string &sql, bool &cached)
{
    const std::u16string word = firstWord(sql);
    cached = isKeptKind(word);
    if (cached) {
        const auto it = m_statements.find(sql);
        if (it != m_statements.end())
            return *it->second;
        // The store is emptied as a whole at 64 entries, which bounds the open handles without
        // tracking use. No reference from an earlier call may be in use here.
        if (m_statements.size() >= 64)
            dropAllStatements();
    } else if (isSchemaChange(word)) {
        // The kept statements may name what is about to change.
        dropAllStatements();
    }
    auto st = std::make_unique<Statement>();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &st->handle)))
        fail(SQL_HANDLE_DBC, m_dbc);
    // Rows are read once, from first to last, so the simplest cursor will do.
    SQLSetStmtAttr(st->handle, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
    SQLSetStmtAttr(st->handle, SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0);
    if (cached) {
        const SQLRETURN rc = SQLPrepareW(st->handle, wide(sql), SQL_NTS);
        // A statement that fails to prepare is never stored; the throw destroys st and frees its
        // handle.
        if (!SQL_SUCCEEDED(rc)) {
            Failure f = diagnose(SQL_HANDLE_STMT, st->handle);
            throw FailureError{std::move(f)};
        }
        // The reference outlives the move: ownership passes to the map, but the Statement stays
        // where it is.
        Statement &ref = *st;
        m_statements.emplace(sql, std::move(st));
        return ref;
    }
    // A statement run once: kept under an empty key until the next one.
    auto &slot = m_statements[std::u16string()];
    // Assigning frees the statement that held this slot before.
    slot = std::move(st);
    return *slot;
}

void OdbcSession::dropStatement(const std::u16string &sql)
{
    m_statements.erase(sql);
}

void OdbcSession::dropAllStatements()
{
    m_statements.clear();
}

// Appends the affected count, the column descriptions and the rows to the reply. An attempt that
// fails, even halfway through the rows, is undone in the reply before it is retried or thrown.
void OdbcSession::exec(const std::u16string &sql, std::vector<Param> &params, Writer &reply)
{
    requireConnection();
    checkParams(params, 0, params.size(), -1);
    // The reply already holds the status byte, so a failed attempt is cut back to this point and
    // not to nothing.
    const size_t replyStart = reply.data().size();
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_busyTimeoutMs);
    // Declared outside the loop, so that bound values stay in place while the statement runs and
    // the storage serves the next attempt.
    std::vector<Bound> bound(params.size());
    std::vector<SQLWCHAR> buffer(512);
    for (;;) {
        bool cached = false;
        Statement &st = statementFor(sql, cached);
        const std::u16string key = cached ? sql : std::u16string();
        SQLRETURN rc = bindParams(st.handle, params, 0, params.size(), bound);
        if (SQL_SUCCEEDED(rc))
            rc = cached ? SQLExecute(st.handle) : SQLExecDirectW(st.handle, wide(sql), SQL_NTS);
        // SQL_NO_DATA: an UPDATE or DELETE that touched no row.
        bool ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
        if (ok) {
            // ODBC uses -1 for an unknown count. With SQL_NO_DATA nothing was touched, so the
            // count is 0 and no columns are asked for.
            SQLLEN affected = -1;
            if (rc != SQL_NO_DATA)
                SQLRowCount(st.handle, &affected);
            else
                affected = 0;
            SQLSMALLINT columnCount = 0;
            if (rc != SQL_NO_DATA)
                SQLNumResultCols(st.handle, &columnCount);
            std::vector<Type> types(size_t(std::max<SQLSMALLINT>(columnCount, 0)));
            // A statement with result columns reports -1, because drivers need not know a SELECT's
            // row count; the rows are counted while they are read.
            reply.i64(columnCount > 0 ? -1 : int64_t(affected));
            reply.u16(uint16_t(types.size()));
            for (size_t c = 0; c < types.size() && ok; ++c) {
                std::vector<SQLWCHAR> name(256);
                SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = 0;
                SQLULEN size = 0;
                ok = SQL_SUCCEEDED(SQLDescribeColW(st.handle, SQLUSMALLINT(c + 1), name.data(), SQLSMALLINT(name.size()),
                                                   &nameLength, &dataType, &size, &digits, &nullable));
                types[c] = typeOfColumn(dataType);
                reply.text(std::u16string(reinterpret_cast<const char16_t *>(name.data()),
                                          std::min<size_t>(size_t(std::max<SQLSMALLINT>(nameLength, 0)), name.size() - 1)));
                reply.u8(uint8_t(types[c]));
            }
            const size_t countAt = reply.data().size();
            // Holds the place of the row count, which is known after the last fetch. It is then
            // filled in low byte first: 258 rows become the bytes 2, 1, 0, 0.
            reply.u32(0);
            uint32_t rows = 0;
            while (ok && !types.empty()) {
                rc = SQLFetch(st.handle);
                if (rc == SQL_NO_DATA)
                    break;
                if (!SQL_SUCCEEDED(rc)) {
                    ok = false;
                    break;
                }
                // Columns are read from left to right, the order SQLGetData can rely on with every
                // driver. A lock may still show here, after rows have been written.
                for (size_t c = 0; c < types.size() && ok; ++c)
                    ok = fetchValue(st.handle, SQLUSMALLINT(c + 1), types[c], reply, buffer);
                ++rows;
            }
            if (ok) {
                for (int i = 0; i < 4; ++i)
                    reply.data()[countAt + size_t(i)] = char((rows >> (8 * i)) & 0xff);
                // Closing the cursor at once lets go of what the driver holds for reading.
                st.reset();
                if (!cached)
                    dropStatement(key);
                return;
            }
        }
        // Diagnosed before dropStatement frees the handle. The key is a copy, so it does not
        // depend on the dropped entry.
        Failure f = diagnose(SQL_HANDLE_STMT, st.handle);
        reply.data().resize(replyStart);
        // A statement that failed is prepared again next time: the driver
        // may have left it in any state.
        dropStatement(key);
        if (retryable(f, deadline)) {
            pause(deadline);
            continue;
        }
        throw FailureError{std::move(f)};
    }
}

// Runs the statement once per row of values and returns the sum of the affected rows. Rows done
// before a failure are not undone here; that takes a transaction around the batch.
int64_t OdbcSession::batch(const std::u16string &sql, std::vector<Param> &params, size_t columns)
{
    requireConnection();
    if (columns == 0 || params.size() % columns != 0)
        refuse(u"07002", u"bwsbridge: niepełny wiersz wartości");
    const size_t rows = params.size() / columns;
    // Every row is checked before the first runs, so that a refused value
    // leaves no half-run batch behind.
    for (size_t r = 0; r < rows; ++r)
        checkParams(params, r * columns, (r + 1) * columns, int32_t(r));
    std::vector<Bound> bound(columns);
    int64_t total = 0;
    size_t r = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(m_busyTimeoutMs);
    // A pass goes on from the current row, not from the first: if row 3 meets a lock, rows 0 to 2
    // have run and are not run again, while row 3 is tried with a new statement.
    while (r < rows) {
        bool cached = false;
        Statement &st = statementFor(sql, cached);
        const std::u16string key = cached ? sql : std::u16string();
        for (; r < rows; ++r) {
            SQLRETURN rc = bindParams(st.handle, params, r * columns, (r + 1) * columns, bound);
            if (SQL_SUCCEEDED(rc))
                rc = cached ? SQLExecute(st.handle) : SQLExecDirectW(st.handle, wide(sql), SQL_NTS);
            if (rc == SQL_NO_DATA) {
                st.reset();
                continue;
            }
            if (!SQL_SUCCEEDED(rc))
                break;
            SQLLEN affected = 0;
            // A driver that cannot tell the count gives a negative number, which must not lower
            // the total.
            if (SQL_SUCCEEDED(SQLRowCount(st.handle, &affected)) && affected > 0)
                total += affected;
            st.reset();
            // Each row gets the whole busy timeout of its own.
            deadline = Clock::now() + std::chrono::milliseconds(m_busyTimeoutMs);
        }
        if (r == rows) {
            if (!cached)
                dropStatement(key);
            break;
        }
        Failure f = diagnose(SQL_HANDLE_STMT, st.handle);
        dropStatement(key);
        if (retryable(f, deadline)) {
            pause(deadline);
            continue;
        }
        // Rows count from 0, so the caller can find the values that failed.
        f.row = int32_t(r);
        throw FailureError{std::move(f)};
    }
    return total;
}

// ODBC has no call to begin a transaction: with autocommit off, the next statement opens one, and
// it lasts until SQLEndTran.
void OdbcSession::setAutocommit(bool on)
{
    const SQLRETURN rc = SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
    if (!SQL_SUCCEEDED(rc))
        fail(SQL_HANDLE_DBC, m_dbc);
}

void OdbcSession::begin()
{
    requireConnection();
    if (m_inTransaction)
        refuse(u"25000", u"bwsbridge: transakcja już trwa");
    setAutocommit(false);
    // Set after the switch succeeded, so a failed begin leaves no transaction to end.
    m_inTransaction = true;
}

void OdbcSession::commit()
{
    requireConnection();
    if (!m_inTransaction)
        refuse(u"25000", u"bwsbridge: nie ma transakcji do zatwierdzenia");
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_busyTimeoutMs);
    for (;;) {
        if (SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT)))
            break;
        Failure f = diagnose(SQL_HANDLE_DBC, m_dbc);
        if (retryable(f, deadline)) {
            pause(deadline);
            continue;
        }
        // The transaction stays open: the caller rolls it back.
        throw FailureError{std::move(f)};
    }
    // Cleared before autocommit returns: should that fail, the commit has still happened and there
    // is nothing left to roll back.
    m_inTransaction = false;
    setAutocommit(true);
}

void OdbcSession::rollback()
{
    requireConnection();
    // Unlike commit, a rollback with nothing open is accepted, so it can follow a failure without
    // asking first.
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
    Failure f;
    const bool failed = !SQL_SUCCEEDED(rc);
    // Read before setAutocommit, whose own call on the connection would replace the records.
    // Autocommit is restored even when the rollback failed, and the failure is thrown afterwards.
    if (failed)
        f = diagnose(SQL_HANDLE_DBC, m_dbc);
    setAutocommit(true);
    if (failed)
        throw FailureError{std::move(f)};
}

// Runs one catalog query: ask starts it on a new statement, then row is called for each fetched
// row. The statement is local, so it is freed also when one of them throws, and lock errors are
// not retried.
void OdbcSession::catalog(const std::function<SQLRETURN(void *)> &ask, const std::function<void(void *)> &row)
{
    requireConnection();
    Statement st;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &st.handle)))
        fail(SQL_HANDLE_DBC, m_dbc);
    if (!SQL_SUCCEEDED(ask(st.handle)))
        fail(SQL_HANDLE_STMT, st.handle);
    for (;;) {
        const SQLRETURN rc = SQLFetch(st.handle);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            fail(SQL_HANDLE_STMT, st.handle);
        row(st.handle);
    }
}

std::u16string OdbcSession::catalogText(void *stmt, int column) const
{
    bool ok = false;
    std::u16string text = fetchText(stmt, SQLUSMALLINT(column), ok);
    if (!ok)
        fail(SQL_HANDLE_STMT, stmt);
    return text;
}

std::vector<std::u16string> OdbcSession::tables()
{
    std::u16string kind = u"TABLE";
    std::vector<std::u16string> out;
    // Column 3 of the SQLTables result is the table's name. The type "TABLE" leaves out views and
    // system tables, which have types of their own.
    catalog([&](void *stmt) { return SQLTablesW(stmt, nullptr, 0, nullptr, 0, nullptr, 0, wide(kind), ntsLength(kind)); },
            [&](void *stmt) { out.push_back(catalogText(stmt, 3)); });
    return out;
}

std::vector<ColumnInfo> OdbcSession::columns(const std::u16string &table)
{
    // The table name is a search pattern ('_' matches any character): only
    // the rows of the table itself are taken.
    const std::u16string wanted = lowerAscii(table);
    std::u16string name = table;
    std::vector<ColumnInfo> out;
    catalog([&](void *stmt) { return SQLColumnsW(stmt, nullptr, 0, nullptr, 0, wide(name), ntsLength(name), nullptr, 0); },
            [&](void *stmt) {
                // Columns 3, 4 and 5 hold the table name, column name and SQL type. They are read
                // in ascending order, and before the name is compared.
                const std::u16string tableName = catalogText(stmt, 3);
                ColumnInfo info;
                info.name = catalogText(stmt, 4);
                SQLSMALLINT dataType = 0;
                SQLLEN indicator = 0;
                if (!SQL_SUCCEEDED(SQLGetData(stmt, 5, SQL_C_SSHORT, &dataType, sizeof dataType, &indicator)))
                    fail(SQL_HANDLE_STMT, stmt);
                info.type = typeOfColumn(dataType);
                // For "My_Table" the pattern also finds "MyXTable", whose rows are dropped here. A
                // table that does not exist gives an empty list, not an error.
                if (lowerAscii(tableName) == wanted)
                    out.push_back(std::move(info));
            });
    return out;
}

} // namespace bridge
