/*
 * Implements a Qt SQL driver whose statements run in a separate bridge process. A result object
 * encodes the SQL and its values as a request, passes it to BridgeSqlDriver::call and decodes the
 * reply, holding all rows in memory. call() is the gate for requests after connecting: it connects
 * when needed and refuses work whose transaction died with the process. That rests on three shared
 * flags, m_connected, m_inTransaction and m_transactionLost, which the transaction methods and
 * close() reset. Errors carry a class prefix in their native code, by which a lock can be told
 * from other failures.
 */
#include "bws/BridgeSqlDriver.h"

#include "bws/BridgeClient.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The native code a bridge error carries: its class, its SQLSTATE and the
// driver's own number, so that the class survives every copy of the error.
const QString BusyClass = QStringLiteral("busy:");
const QString ErrorClass = QStringLiteral("error:");
// Stands alone as the native code, with no SQLSTATE or number after it, since the driver behind
// the bridge reported nothing.
const QString TransportClass = QStringLiteral("bridge:");

// The count is in UTF-16 units, two bytes each, low byte first. A little-endian machine can copy
// them as they are; another one assembles them, so 42 01 becomes 0x0142 (ł).
QString textOf(bridge::Reader &in)
{
    const auto [p, n] = in.textUnits();
    QString s(qsizetype(n), Qt::Uninitialized);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(s.data(), p, size_t(n) * 2);
    } else {
        for (uint32_t i = 0; i < n; ++i)
            s[qsizetype(i)] = QChar(char16_t(uint8_t(p[2 * i]) | (uint16_t(uint8_t(p[2 * i + 1])) << 8)));
    }
    return s;
}

// Gives the Qt type for result columns and for typed nulls. Anything without a type of its own
// here, Null included, is described as text.
QMetaType metaTypeOf(bridge::Type type)
{
    switch (type) {
    case bridge::Type::Int:
        return QMetaType::fromType<int>();
    case bridge::Type::Bool:
        return QMetaType::fromType<bool>();
    case bridge::Type::Double:
        return QMetaType::fromType<double>();
    case bridge::Type::Date:
        return QMetaType::fromType<QDate>();
    case bridge::Type::Time:
        return QMetaType::fromType<QTime>();
    case bridge::Type::DateTime:
        return QMetaType::fromType<QDateTime>();
    case bridge::Type::Bytes:
        return QMetaType::fromType<QByteArray>();
    case bridge::Type::Text:
    case bridge::Type::Null:
    default:
        return QMetaType::fromType<QString>();
    }
}

// Reads a type byte and then the body that belongs to it. It must consume exactly what was
// written, because the next value starts right where this one ends.
QVariant readValue(bridge::Reader &in)
{
    const auto type = bridge::Type(in.u8());
    switch (type) {
    case bridge::Type::Null: {
        // A null is followed by the type it stands for, so the variant is null and still has the
        // column's type.
        const auto standsFor = bridge::Type(in.u8());
        return QVariant(metaTypeOf(standsFor));
    }
    case bridge::Type::Int: {
        const int64_t v = in.i64();
        // Values within int come back as int, the type metaTypeOf announces for the column. A
        // larger one, such as 3000000000, comes back as qlonglong instead of being cut.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return QVariant(int(v));
        return QVariant(qlonglong(v));
    }
    case bridge::Type::Bool:
        return QVariant(in.u8() != 0);
    case bridge::Type::Text:
        return QVariant(textOf(in));
    case bridge::Type::Double:
        return QVariant(in.f64());
    case bridge::Type::Date: {
        const bridge::Stamp s = in.stamp();
        return QVariant(QDate(s.year, s.month, s.day));
    }
    case bridge::Type::Time: {
        const bridge::Stamp s = in.stamp();
        return QVariant(QTime(s.hour, s.minute, s.second, s.millisecond));
    }
    case bridge::Type::DateTime: {
        const bridge::Stamp s = in.stamp();
        return QVariant(QDateTime(QDate(s.year, s.month, s.day), QTime(s.hour, s.minute, s.second, s.millisecond)));
    }
    case bridge::Type::Bytes: {
        const std::string b = in.bytes();
        return QVariant(QByteArray(b.data(), qsizetype(b.size())));
    }
    }
    // The length of an unknown value cannot be told, so reading on would misplace the values after
    // it.
    throw bridge::ProtocolError("unknown value type in a reply");
}

// Fills the parts that are valid and leaves the others at Stamp's own defaults. writeValue uses
// this to send a date alone or a time alone.
bridge::Stamp stampOf(const QDate &d, const QTime &t)
{
    bridge::Stamp s;
    if (d.isValid()) {
        s.year = int16_t(d.year());
        s.month = uint8_t(d.month());
        s.day = uint8_t(d.day());
    }
    if (t.isValid()) {
        s.hour = uint8_t(t.hour());
        s.minute = uint8_t(t.minute());
        s.second = uint8_t(t.second());
        s.millisecond = uint16_t(t.msec());
    }
    return s;
}

// What the bridge binds a value as: the rules for each type are the
// bridge's; here only the kind of value is told.
bridge::Type typeOf(const QMetaType &type)
{
    // The integer types share one kind whatever their width or sign, and float travels as double.
    // Types not listed, an invalid variant among them, count as text.
    switch (type.id()) {
    case QMetaType::Bool:
        return bridge::Type::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return bridge::Type::Int;
    case QMetaType::Double:
    case QMetaType::Float:
        return bridge::Type::Double;
    case QMetaType::QDate:
        return bridge::Type::Date;
    case QMetaType::QTime:
        return bridge::Type::Time;
    case QMetaType::QDateTime:
        return bridge::Type::DateTime;
    case QMetaType::QByteArray:
        return bridge::Type::Bytes;
    default:
        return bridge::Type::Text;
    }
}

// Writes the layout readValue reads: a type byte, then the body. A null int is sent as Null
// followed by Int, so the bridge still learns the type of the parameter.
void writeValue(bridge::Writer &out, const QVariant &v)
{
    const bridge::Type type = typeOf(v.metaType());
    if (v.isNull()) {
        out.u8(uint8_t(bridge::Type::Null));
        out.u8(uint8_t(type));
        return;
    }
    out.u8(uint8_t(type));
    switch (type) {
    case bridge::Type::Bool:
        out.u8(v.toBool() ? 1 : 0);
        break;
    case bridge::Type::Int:
        if (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            out.i64(std::numeric_limits<qint64>::max()); // far beyond 32 bits: refused by the bridge all the same
        else
            out.i64(v.toLongLong());
        break;
    case bridge::Type::Double:
        out.f64(v.toDouble());
        break;
    case bridge::Type::Date:
        out.stamp(stampOf(v.toDate(), QTime()));
        break;
    case bridge::Type::Time:
        out.stamp(stampOf(QDate(), v.toTime()));
        break;
    case bridge::Type::DateTime: {
        const QDateTime dt = v.toDateTime();
        out.stamp(stampOf(dt.date(), dt.time()));
        break;
    }
    case bridge::Type::Bytes: {
        const QByteArray b = v.toByteArray();
        out.bytes(std::string_view(b.constData(), size_t(b.size())));
        break;
    }
    default:
        WriteText(out, v.toString());
        break;
    }
}

// The class used here is not the busy one, so isBusyError() is false for these errors.
QSqlError transportError(const QString &text, QSqlError::ErrorType kind)
{
    return QSqlError(QStringLiteral("bwsbridge"), text, kind, TransportClass);
}

// Holds one statement's outcome. The reply is decoded completely into m_values, row after row, so
// moving through the rows changes the position alone and needs no further request. Each run starts
// with begin(), which leaves the object inactive until the reply has been understood.
class BridgeSqlResult : public QSqlResult
{
public:
    explicit BridgeSqlResult(const BridgeSqlDriver *driver) : QSqlResult(driver), m_driver(driver) {}

protected:
    QVariant data(int i) override
    {
        // Qt's positions before the first and after the last row are negative, so they are refused
        // here along with any index out of range.
        if (at() < 0 || at() >= m_rows || i < 0 || i >= m_columns)
            return {};
        // With 3 columns, column 1 of row 2 is element 2 * 3 + 1 = 7.
        return m_values[size_t(at()) * size_t(m_columns) + size_t(i)];
    }
    bool isNull(int i) override { return data(i).isNull(); }

    bool reset(const QString &sql) override
    {
        setQuery(sql);
        return run(sql, {});
    }
    // Stores the text and sends nothing, so a mistake in the SQL shows up at exec() and not here.
    bool prepare(const QString &sql) override
    {
        setQuery(sql);
        return true; // the bridge prepares it at the first run and keeps it
    }
    bool exec() override { return run(lastQuery(), boundValues()); }
    bool execBatch(bool) override;

    // A row out of range leaves the position unchanged. With no rows, fetchLast() asks for row -1
    // and gets false.
    bool fetch(int i) override
    {
        if (i < 0 || i >= m_rows)
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(m_rows - 1); }
    int size() override { return isSelect() ? m_rows : -1; }
    int numRowsAffected() override { return m_affected; }
    QSqlRecord record() const override { return isActive() && isSelect() ? m_record : QSqlRecord(); }
    // Frees the rows but keeps the column description; data() then returns an invalid variant
    // because m_rows is 0.
    void detachFromResultSet() override { clearRows(); }

private:
    void clearRows()
    {
        m_values.clear();
        m_values.shrink_to_fit();
        m_rows = 0;
    }
    // Clears what the previous run left, so a run that fails cannot show old rows, columns or
    // counts.
    void begin()
    {
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        setSelect(false);
        clearRows();
        m_columns = 0;
        m_affected = -1;
        m_record = QSqlRecord();
    }
    bool run(const QString &sql, const QList<QVariant> &values);

    const BridgeSqlDriver *m_driver;
    QSqlRecord m_record;
    // Holds m_rows * m_columns values in row order; data() relies on this.
    std::vector<QVariant> m_values;
    int m_columns = 0;
    int m_rows = 0;
    // -1 means there is no count, as after a statement that returned columns.
    int m_affected = -1;
};

bool BridgeSqlResult::run(const QString &sql, const QList<QVariant> &values)
{
    begin();
    // The count travels in 16 bits; more than 65535 values would wrap around and no longer match
    // what follows.
    if (values.size() > std::numeric_limits<uint16_t>::max()) {
        setLastError(QSqlError(QStringLiteral("bwsbridge"), QStringLiteral("za dużo wartości w jednym poleceniu"),
                               QSqlError::StatementError, ErrorClass));
        return false;
    }
    bridge::Writer request;
    request.u8(uint8_t(bridge::Op::Exec));
    WriteText(request, sql);
    request.u16(uint16_t(values.size()));
    for (const QVariant &v : values)
        writeValue(request, v);
    const BridgeSqlDriver::Reply reply = m_driver->call(request, QSqlError::StatementError);
    if (!reply.ok()) {
        setLastError(reply.error);
        return false;
    }
    try {
        // Skips the status byte. call() has already checked it and turns an empty payload into an
        // error, so there is at least one byte here.
        bridge::Reader in(reply.payload.constData() + 1, size_t(reply.payload.size() - 1));
        const int64_t affected = in.i64();
        // The count arrives as 64 bits, while Qt reports an int, so a larger one is capped at the
        // highest int.
        m_affected = affected > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(affected);
        m_columns = in.u16();
        for (int c = 0; c < m_columns; ++c) {
            const QString name = textOf(in);
            const auto type = bridge::Type(in.u8());
            m_record.append(QSqlField(name, metaTypeOf(type)));
        }
        const uint32_t rows = in.u32();
        if (m_columns > 0) {
            // Each value takes at least its type byte, so the bytes left limit the number of rows:
            // 10 bytes and 2 columns allow 5. Dividing avoids an overflow in the product, and
            // checking before reserve() keeps a wrong count from claiming memory.
            if (rows > in.remaining() / size_t(m_columns) || rows > uint32_t(std::numeric_limits<int>::max()))
                throw bridge::ProtocolError("rows run past the end of the reply");
            m_values.reserve(size_t(rows) * size_t(m_columns));
            for (size_t k = 0; k < size_t(rows) * size_t(m_columns); ++k)
                m_values.push_back(readValue(in));
            m_rows = int(rows);
            m_affected = -1;
        }
    } catch (const bridge::ProtocolError &e) {
        // Drops the columns and rows decoded before the error, so no partial result remains.
        begin();
        setLastError(transportError(QStringLiteral("niezrozumiała odpowiedź programu bwsbridge (%1)")
                                        .arg(QString::fromUtf8(e.what())),
                                    QSqlError::StatementError));
        return false;
    }
    // A statement with columns counts as a select, even when it returned no rows.
    setSelect(m_columns > 0);
    setActive(true);
    return true;
}

// Sends all rows in a single request. Each bound value is a list holding one column, and the lists
// must have equal lengths. The flag Qt passes is ignored.
bool BridgeSqlResult::execBatch(bool)
{
    begin();
    const QList<QVariant> &columns = boundValues();
    if (columns.isEmpty() || columns.size() > std::numeric_limits<uint16_t>::max()) {
        setLastError(QSqlError(QStringLiteral("bwsbridge"), QStringLiteral("polecenie zbiorcze bez wartości"),
                               QSqlError::StatementError, ErrorClass));
        return false;
    }
    std::vector<QVariantList> lists;
    for (const QVariant &c : columns)
        lists.push_back(c.toList());
    const qsizetype rows = lists.front().size();
    for (const QVariantList &l : lists)
        if (l.size() != rows) {
            setLastError(QSqlError(QStringLiteral("bwsbridge"),
                                   QStringLiteral("kolumny polecenia zbiorczego mają różną liczbę wartości"),
                                   QSqlError::StatementError, ErrorClass));
            return false;
        }
    // A batch without rows succeeds with 0 rows affected and never reaches the bridge.
    if (rows == 0) {
        m_affected = 0;
        setActive(true);
        return true;
    }
    bridge::Writer request;
    request.u8(uint8_t(bridge::Op::Batch));
    WriteText(request, lastQuery());
    request.u16(uint16_t(lists.size()));
    request.u32(uint32_t(rows));
    // Turns columns into rows: the lists (1, 2) and (a, b) are sent as 1, a, 2, b.
    for (qsizetype r = 0; r < rows; ++r)
        for (const QVariantList &l : lists)
            writeValue(request, l.at(r));
    const BridgeSqlDriver::Reply reply = m_driver->call(request, QSqlError::StatementError);
    if (!reply.ok()) {
        setLastError(reply.error);
        return false;
    }
    try {
        bridge::Reader in(reply.payload.constData() + 1, size_t(reply.payload.size() - 1));
        const int64_t affected = in.i64();
        m_affected = affected > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(affected);
    } catch (const bridge::ProtocolError &) {
        setLastError(transportError(QStringLiteral("niezrozumiała odpowiedź programu bwsbridge"), QSqlError::StatementError));
        return false;
    }
    setActive(true);
    return true;
}

} // namespace

// Decodes a reply whose status is not Ok, in the order status, SQLSTATE, driver's number, text and
// row. A payload that cannot be read this way becomes a transport error.
QSqlError bridgeFailure(const QByteArray &payload, QSqlError::ErrorType kind)
{
    try {
        bridge::Reader in(payload.constData(), size_t(payload.size()));
        const auto status = bridge::Status(in.u8());
        const QString sqlstate = textOf(in);
        const int32_t native = in.i32();
        const QString text = textOf(in);
        const int32_t row = in.i32();
        QString databaseText = text;
        // Rows are counted from 0 in the reply and from 1 in the message, so row 4 is shown as 5.
        // A negative row adds nothing. Widening first keeps the addition from overflowing.
        if (row >= 0)
            databaseText += QStringLiteral(" (wiersz %1 polecenia zbiorczego)").arg(qlonglong(row) + 1);
        const QString cls = status == bridge::Status::Busy ? BusyClass : ErrorClass;
        // A lock with SQLSTATE HYT00 and number 5 gets the native code "busy:HYT00:5", whose
        // prefix isBusyError() looks for.
        return QSqlError(QStringLiteral("SQLSTATE %1, kod %2").arg(sqlstate).arg(native), databaseText, kind,
                         cls + sqlstate + QLatin1Char(':') + QString::number(native));
    } catch (const bridge::ProtocolError &) {
        return transportError(QStringLiteral("niezrozumiała odpowiedź programu bwsbridge"), kind);
    }
}

// Starts no process; the first ensureConnected() does.
BridgeSqlDriver::BridgeSqlDriver(const Target &target) : m_target(target), m_client(std::make_unique<BridgeClient>()) {}

BridgeSqlDriver::~BridgeSqlDriver()
{
    BridgeSqlDriver::close();
}

// Comes on top of the target's busy timeout, which the bridge is also given. A busy timeout of
// 3000 ms makes 18000 ms by default, so the bridge can wait out a lock and still answer before it
// is killed.
int BridgeSqlDriver::replyAllowanceMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("BRIX_BRIDGE_REPLY_TIMEOUT_MS", &ok);
    return ok && ms > 0 ? ms : 15'000;
}

bool BridgeSqlDriver::isBusyError(const QSqlError &error)
{
    return error.nativeErrorCode().startsWith(BusyClass);
}

qint64 BridgeSqlDriver::processId() const
{
    return m_client->processId();
}

// Named placeholders are not offered, so Qt rewrites them as positional ones before prepare() sees
// the text.
bool BridgeSqlDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case QuerySize:
    case PreparedQueries:
    case PositionalPlaceholders:
    case Unicode:
    case BatchOperations:
        return true;
    default:
        return false;
    }
}

QSqlError BridgeSqlDriver::ensureConnected() const
{
    // Both conditions are needed: a running process may not have opened the database yet, and
    // m_connected can still be true after the process has ended.
    if (m_client->isRunning() && m_connected)
        return {};
    m_connected = false;
    try {
        if (!m_client->isRunning())
            m_client->start();
        bridge::Writer connect;
        connect.u8(uint8_t(bridge::Op::Connect));
        connect.u8(uint8_t(m_target.engine));
        WriteText(connect, QDir::toNativeSeparators(m_target.path));
        WriteText(connect, QString());
        connect.i32(m_target.busyTimeoutMs);
        const QByteArray reply = m_client->call(connect, m_target.busyTimeoutMs + replyAllowanceMs());
        // A refused connection leaves the process running with m_connected false, so the next call
        // sends Connect again without a new start.
        if (reply.isEmpty() || bridge::Status(reply.at(0)) != bridge::Status::Ok)
            return bridgeFailure(reply, QSqlError::ConnectionError);
    } catch (const BridgeClient::TransportError &e) {
        return transportError(e.text, QSqlError::ConnectionError);
    }
    m_connected = true;
    return {};
}

BridgeSqlDriver::Reply BridgeSqlDriver::call(const bridge::Writer &request, QSqlError::ErrorType kind) const
{
    Reply reply;
    // Once a transaction is lost, requests fail here until beginTransaction(),
    // rollbackTransaction() or close() clears the flag. Otherwise its remaining statements would
    // take effect on their own.
    if (m_transactionLost) {
        reply.error = transportError(QStringLiteral("transakcja przerwana: program bwsbridge zakończył się w jej trakcie "
                                                    "i jej zmiany nie zostały zapisane"),
                                     kind);
        return reply;
    }
    if (m_inTransaction && !(m_client->isRunning() && m_connected)) {
        // A new bridge would run this outside the transaction it belongs to.
        m_transactionLost = true;
        // The flag is now set, so this goes one level deep and returns the error built above.
        return call(request, kind);
    }
    // Outside a transaction a bridge that has ended is replaced here without the caller noticing.
    const QSqlError connectError = ensureConnected();
    if (connectError.isValid()) {
        reply.error = connectError;
        return reply;
    }
    try {
        reply.payload = m_client->call(request, m_target.busyTimeoutMs + replyAllowanceMs());
    } catch (const BridgeClient::TransportError &e) {
        // BridgeClient has already removed the process. The request is not sent again, and an open
        // transaction is marked as lost.
        m_connected = false;
        if (m_inTransaction)
            m_transactionLost = true;
        reply.error = transportError(e.text, kind);
        return reply;
    }
    if (reply.payload.isEmpty() || bridge::Status(reply.payload.at(0)) != bridge::Status::Ok)
        reply.error = bridgeFailure(reply.payload, kind);
    return reply;
}

// The arguments are ignored, because the database and its timeout come from the Target given to
// the constructor.
bool BridgeSqlDriver::open(const QString &, const QString &, const QString &, const QString &, int, const QString &)
{
    const QSqlError error = ensureConnected();
    if (error.isValid()) {
        // A failed open must not leave a bridge process behind.
        m_client->stop();
        setLastError(error);
        setOpenError(true);
        return false;
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

// Stopping the bridge rolls back what is open, so the transaction flags can be cleared whatever
// their state, and the driver can be opened again.
void BridgeSqlDriver::close()
{
    m_client->stop();
    m_connected = false;
    m_inTransaction = false;
    m_transactionLost = false;
    if (isOpen())
        setOpen(false);
}

QSqlResult *BridgeSqlDriver::createResult() const
{
    return new BridgeSqlResult(this);
}

// Sends a request that consists of its operation alone. A valid error in the return value means
// failure, which is why callers test isValid() to detect one.
QSqlError BridgeSqlDriver::simpleCall(bridge::Op op, QSqlError::ErrorType kind)
{
    bridge::Writer request;
    request.u8(uint8_t(op));
    const Reply reply = call(request, kind);
    if (!reply.ok())
        setLastError(reply.error);
    return reply.error;
}

bool BridgeSqlDriver::beginTransaction()
{
    // A transaction that went down with a bridge ends here, with nothing of
    // it kept; the new one starts on a new bridge.
    m_transactionLost = false;
    m_inTransaction = false;
    // Both flags are clear at this point, so call() may start a new bridge for Begin.
    // m_inTransaction is set after the bridge has agreed; a refused Begin leaves it false.
    if (simpleCall(bridge::Op::Begin, QSqlError::TransactionError).isValid())
        return false;
    m_inTransaction = true;
    return true;
}

bool BridgeSqlDriver::commitTransaction()
{
    if (simpleCall(bridge::Op::Commit, QSqlError::TransactionError).isValid())
        return false; // still open (a lock), or lost with the bridge: the caller rolls back
    // Reached after success alone. A refused commit keeps the flag, so later requests are still
    // guarded as part of the transaction.
    m_inTransaction = false;
    return true;
}

bool BridgeSqlDriver::rollbackTransaction()
{
    if (m_transactionLost) {
        m_transactionLost = false;
        m_inTransaction = false;
        return true; // nothing of it reached the file
    }
    // Cleared before the request, so a bridge that fails during the rollback does not mark the
    // transaction as lost and block later commands.
    m_inTransaction = false;
    if (!m_client->isRunning() || !m_connected)
        return true; // the bridge, and the transaction with it, is gone
    return !simpleCall(bridge::Op::Rollback, QSqlError::TransactionError).isValid();
}

QStringList BridgeSqlDriver::tables(QSql::TableType type) const
{
    QStringList out;
    // Views and system tables are not served: asking for them alone gives an empty list without a
    // request.
    if (type != QSql::Tables && type != QSql::AllTables)
        return out;
    bridge::Writer request;
    request.u8(uint8_t(bridge::Op::Tables));
    const Reply reply = call(request, QSqlError::StatementError);
    if (!reply.ok())
        return out;
    try {
        bridge::Reader in(reply.payload.constData() + 1, size_t(reply.payload.size() - 1));
        for (uint32_t n = in.u32(); n > 0; --n)
            out << textOf(in);
    } catch (const bridge::ProtocolError &) {
        // A list cut short is dropped whole instead of being returned as if it were complete.
        out.clear();
    }
    return out;
}

QSqlRecord BridgeSqlDriver::record(const QString &table) const
{
    QSqlRecord out;
    bridge::Writer request;
    request.u8(uint8_t(bridge::Op::Columns));
    WriteText(request, stripDelimiters(table, TableName));
    const Reply reply = call(request, QSqlError::StatementError);
    // The error of this look, or none: an empty record must not be read
    // against an error left from an earlier command.
    const_cast<BridgeSqlDriver *>(this)->setLastError(reply.error);
    if (!reply.ok())
        return out;
    try {
        bridge::Reader in(reply.payload.constData() + 1, size_t(reply.payload.size() - 1));
        for (uint16_t n = in.u16(); n > 0; --n) {
            const QString name = textOf(in);
            // The field carries the table name as the caller wrote it, not the stripped form sent
            // to the bridge.
            out.append(QSqlField(name, metaTypeOf(bridge::Type(in.u8())), table));
        }
    } catch (const bridge::ProtocolError &) {
        return QSqlRecord();
    }
    return out;
}

// Round becomes [Round]. A name already in brackets is returned unchanged, so escaping twice does
// no harm.
QString BridgeSqlDriver::escapeIdentifier(const QString &identifier, IdentifierType) const
{
    if (identifier.startsWith(QLatin1Char('[')) && identifier.endsWith(QLatin1Char(']')))
        return identifier;
    return QLatin1Char('[') + identifier + QLatin1Char(']');
}
