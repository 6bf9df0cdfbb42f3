/*
 * Converts values between the bridge's tagged types and ODBC's C structs, in both directions. On
 * the way in, checkParams refuses integers too wide for the driver, then bindParams points a
 * statement at the values and at the Bound slots that hold their converted forms and length
 * indicators. On the way out, typeOfColumn turns a column's SQL type into a bridge type, and
 * fetchValue uses that type to read the column and append it, tagged, to a Writer. Driver errors
 * come back as return codes for the caller to diagnose; only refuse throws.
 */
#include "bridge/OdbcValues.h"

#include "bridge/TextUtil.h"

#include <algorithm>
#include <limits>

// Text buffers are handed to ODBC by pointer cast and sized by unit count, so a build where
// SQLWCHAR is 4 bytes must stop here.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "wide ODBC text must be UTF-16");

namespace bridge {

// Builds a failure raised by the bridge itself: native stays 0, busy false and row -1, as in
// Failure's defaults.
Failure bridgeFailure(const char16_t *sqlstate, std::u16string text)
{
    Failure f;
    f.sqlstate = sqlstate;
    f.text = std::move(text);
    return f;
}

// Throws the failure as a FailureError. `row` is zero-based, and -1 means that no row applies.
[[noreturn]] void refuse(const char16_t *sqlstate, std::u16string text, int32_t row)
{
    Failure f = bridgeFailure(sqlstate, std::move(text));
    f.row = row;
    throw FailureError{std::move(f)};
}

namespace {

// Every date type goes out as a full timestamp, so the missing half is filled in: the time
// 14:30:05 becomes 1899-12-30 14:30:05, and a date gets midnight. The fraction stays 0 because
// only whole seconds are sent.
SQL_TIMESTAMP_STRUCT timestampOf(const Param &p)
{
    SQL_TIMESTAMP_STRUCT ts{};
    const Stamp &s = p.stamp;
    if (p.type == Type::Time) {
        ts.year = 1899; // Jet's day zero: how Access keeps a time without a date
        ts.month = 12;
        ts.day = 30;
    } else {
        ts.year = SQLSMALLINT(s.year);
        ts.month = s.month;
        ts.day = s.day;
    }
    // A date skips this, so whatever time its stamp holds is not sent.
    if (p.type != Type::Date) {
        ts.hour = s.hour;
        ts.minute = s.minute;
        ts.second = s.second;
    }
    return ts;
}

} // namespace

// Accepts both the ODBC 2 and ODBC 3 codes for dates and times. Exact decimals become doubles and
// so keep only about 15 significant digits. A type not listed is read as text, which leaves the
// conversion to the driver.
Type typeOfColumn(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_BIT:
        return Type::Bool;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return Type::Int;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return Type::Double;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return Type::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return Type::Time;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return Type::DateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return Type::Bytes;
    default:
        return Type::Text;
    }
}

// Checks the values in [begin, end), one row's worth in a batch. It must run before bindParams,
// which narrows integers without looking: 2147483647 passes, 2147483648 is refused with 22003. The
// message counts parameters and rows from 1, while the failure keeps the zero-based row.
void checkParams(const std::vector<Param> &params, size_t begin, size_t end, int32_t row)
{
    for (size_t k = begin; k < end; ++k) {
        const Param &p = params[k];
        if (p.type == Type::Int && (p.i < std::numeric_limits<int32_t>::min() || p.i > std::numeric_limits<int32_t>::max())) {
            std::u16string text = u"wartość " + number(p.i) + u" (parametr " + number(int64_t(k - begin + 1))
                + u") nie mieści się w 32 bitach, a baza Access przyjmuje tylko liczby 32-bitowe";
            if (row >= 0)
                text += u" (wiersz " + number(int64_t(row) + 1) + u")";
            refuse(u"22003", std::move(text), row);
        }
    }
}


// SQLBindParameter keeps the addresses it is given and the driver reads them at execution. Both
// `params` and `bound` must therefore stay alive, unmoved and unresized until the statement has
// run, and `bound` needs at least end - begin elements. Stops at the first parameter the driver
// rejects and returns its code.
SQLRETURN bindParams(SQLHSTMT stmt, std::vector<Param> &params, size_t begin, size_t end, std::vector<Bound> &bound)
{
    for (size_t k = begin; k < end; ++k) {
        Param &p = params[k];
        Bound &b = bound[k - begin];
        // Parameters count from 1 within the row: with begin 6 and end 9, k = 7 uses bound[1] and
        // is parameter 2.
        const auto number = SQLUSMALLINT(k - begin + 1);
        // A null is bound with the type it stands for; the indicator alone tells the driver that
        // there is no value.
        const Type type = p.type == Type::Null ? p.nullHint : p.type;
        // The 0 serves the fixed-size types, whose length the driver takes from the C type. Bytes
        // and text replace it with their real length below.
        b.indicator = p.type == Type::Null ? SQL_NULL_DATA : 0;
        SQLRETURN rc = SQL_SUCCESS;
        switch (type) {
        case Type::Int:
            b.i32 = SQLINTEGER(p.i);
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &b.i32, 0, &b.indicator);
            break;
        case Type::Bool:
            b.bit = p.i ? 1 : 0;
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0, &b.bit, 0, &b.indicator);
            break;
        case Type::Double:
            b.d = p.d;
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &b.d, 0, &b.indicator);
            break;
        case Type::Date:
        case Type::Time:
        case Type::DateTime:
            b.ts = timestampOf(p);
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, &b.ts,
                                  0, &b.indicator);
            break;
        case Type::Bytes: {
            // Empty bytes get a column size of 1, while the indicator still says 0, so the value
            // arrives empty and not null.
            const SQLULEN size = std::max<SQLULEN>(1, p.bytes.size());
            if (p.type != Type::Null)
                b.indicator = SQLLEN(p.bytes.size());
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_BINARY,
                                  p.bytes.size() > 255 ? SQL_LONGVARBINARY : SQL_VARBINARY, size, 0, p.bytes.data(),
                                  SQLLEN(p.bytes.size()), &b.indicator);
            break;
        }
        case Type::Text:
        case Type::Null:
        default: {
            // The exact length, and never a column size of 0: the Access
            // driver refuses that for an empty text or a null.
            const SQLULEN size = std::max<SQLULEN>(1, p.text.size());
            if (p.type != Type::Null)
                b.indicator = SQLLEN(p.text.size() * sizeof(SQLWCHAR));
            // Jet's TEXT holds up to 255 characters; longer text is a memo.
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                  p.text.size() > 255 ? SQL_WLONGVARCHAR : SQL_WVARCHAR, size, 0, wide(p.text),
                                  SQLLEN(p.text.size() * sizeof(SQLWCHAR)), &b.indicator);
            break;
        }
        }
        if (!SQL_SUCCEEDED(rc))
            return rc;
    }
    return SQL_SUCCESS;
}

namespace {

// A null takes two bytes in the reply: the null tag, then the type it stands for.
void writeNull(Writer &out, Type standsFor)
{
    out.u8(uint8_t(Type::Null));
    out.u8(uint8_t(standsFor));
}

// A value of fixed size: read as `cType` into a T, written by `write`.
template <typename T, typename Write>
bool fetchFixed(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, Type type, Writer &out, Write write)
{
    T v{};
    SQLLEN indicator = 0;
    if (!SQL_SUCCEEDED(SQLGetData(stmt, column, cType, &v, sizeof v, &indicator)))
        return false;
    // Nothing is written until the driver has delivered, so a failed read leaves the reply as it
    // was.
    if (indicator == SQL_NULL_DATA) {
        writeNull(out, type);
    } else {
        out.u8(uint8_t(type));
        write(v);
    }
    return true;
}

// A value that may come in pieces (text, bytes): each piece is handed to
// `take` with its size in bytes.
template <typename Take>
bool fetchPieces(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, void *buffer, SQLLEN bufferBytes,
                 SQLLEN terminatorBytes, bool &isNull, Take take)
{
    // SQLGetData continues where the last call stopped, so repeated calls walk through a long
    // value. With a 256-unit text buffer, room is 510 bytes, and 600 characters report 1200, 690
    // and 180 bytes remaining, giving pieces of 510, 510 and 180.
    isNull = false;
    const SQLLEN room = bufferBytes - terminatorBytes;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(stmt, column, cType, buffer, bufferBytes, &indicator);
        // Reached when the driver could not tell the total and the previous piece turned out to be
        // the last.
        if (rc == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(rc))
            return false;
        if (indicator == SQL_NULL_DATA) {
            isNull = true;
            return true;
        }
        // The indicator holds the bytes left before this call, not the bytes delivered. More than
        // `room` means the piece was cut and the buffer is full up to the terminator.
        const bool more = indicator == SQL_NO_TOTAL || indicator > room;
        take(size_t(more ? room : indicator));
        if (!more)
            return true;
    }
}

} // namespace

// Appends a type tag and the value, or a null pair, and returns false with `out` unchanged when
// the driver fails. `buffer` is scratch space for text, which the caller can reuse between
// columns; it needs room for more than the terminator, or the pieces would never advance.
bool fetchValue(SQLHSTMT stmt, SQLUSMALLINT column, Type type, Writer &out, std::vector<SQLWCHAR> &buffer)
{
    switch (type) {
    case Type::Bool:
        return fetchFixed<unsigned char>(stmt, column, SQL_C_BIT, type, out, [&](unsigned char v) { out.u8(v ? 1 : 0); });
    case Type::Int:
        // Jet knows no 64-bit integers, and may not convert to them: 32 bits
        // are asked for, and a value beyond them fails in the driver.
        return fetchFixed<SQLINTEGER>(stmt, column, SQL_C_SLONG, type, out, [&](SQLINTEGER v) { out.i64(v); });
    case Type::Double:
        return fetchFixed<double>(stmt, column, SQL_C_DOUBLE, type, out, [&](double v) { out.f64(v); });
    case Type::Date:
        return fetchFixed<SQL_DATE_STRUCT>(stmt, column, SQL_C_TYPE_DATE, type, out, [&](const SQL_DATE_STRUCT &d) {
            Stamp s;
            s.year = int16_t(d.year);
            s.month = uint8_t(d.month);
            s.day = uint8_t(d.day);
            out.stamp(s);
        });
    case Type::Time:
        return fetchFixed<SQL_TIME_STRUCT>(stmt, column, SQL_C_TYPE_TIME, type, out, [&](const SQL_TIME_STRUCT &t) {
            Stamp s;
            s.hour = uint8_t(t.hour);
            s.minute = uint8_t(t.minute);
            s.second = uint8_t(t.second);
            out.stamp(s);
        });
    case Type::DateTime:
        return fetchFixed<SQL_TIMESTAMP_STRUCT>(stmt, column, SQL_C_TYPE_TIMESTAMP, type, out,
                                                [&](const SQL_TIMESTAMP_STRUCT &ts) {
                                                    Stamp s;
                                                    s.year = int16_t(ts.year);
                                                    s.month = uint8_t(ts.month);
                                                    s.day = uint8_t(ts.day);
                                                    s.hour = uint8_t(ts.hour);
                                                    s.minute = uint8_t(ts.minute);
                                                    s.second = uint8_t(ts.second);
                                                    // ODBC counts the fraction in nanoseconds: 123000000
                                                    // becomes 123 milliseconds.
                                                    s.millisecond = uint16_t(ts.fraction / 1000000);
                                                    out.stamp(s);
                                                });
    case Type::Bytes: {
        // The pieces are gathered first, because null or failure must be known before the tag is
        // written.
        std::string data;
        char chunk[4096];
        bool isNull = false;
        if (!fetchPieces(stmt, column, SQL_C_BINARY, chunk, SQLLEN(sizeof chunk), 0, isNull,
                         [&](size_t n) { data.append(chunk, n); }))
            return false;
        if (isNull) {
            writeNull(out, type);
        } else {
            out.u8(uint8_t(type));
            out.bytes(data);
        }
        return true;
    }
    case Type::Text:
    case Type::Null:
    default: {
        std::u16string text;
        bool isNull = false;
        // The driver ends each piece with a terminator, which is not text.
        if (!fetchPieces(stmt, column, SQL_C_WCHAR, buffer.data(), SQLLEN(buffer.size() * sizeof(SQLWCHAR)),
                         SQLLEN(sizeof(SQLWCHAR)), isNull, [&](size_t n) {
                             // `n` counts bytes, so it is halved to get UTF-16 units. A surrogate
                             // pair split between two pieces joins up again in `text`.
                             text.append(reinterpret_cast<const char16_t *>(buffer.data()), n / sizeof(SQLWCHAR));
                         }))
            return false;
        if (isNull) {
            writeNull(out, Type::Text);
        } else {
            out.u8(uint8_t(Type::Text));
            out.text(text);
        }
        return true;
    }
    }
}

// Reads one text column by writing it through fetchValue and parsing the result back. A null gives
// an empty string with `ok` true; only a driver failure sets `ok` to false.
std::u16string fetchText(SQLHSTMT stmt, SQLUSMALLINT column, bool &ok)
{
    std::vector<SQLWCHAR> buffer(256);
    Writer w;
    ok = fetchValue(stmt, column, Type::Text, w, buffer);
    if (!ok)
        return {};
    Reader r(w.data());
    // A null carries the null tag here and has no text after it to read.
    if (Type(r.u8()) != Type::Text)
        return {};
    return r.text();
}

} // namespace bridge
