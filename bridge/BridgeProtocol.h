#pragma once

// The words brix and bwsbridge exchange over the bridge's standard input and
// output. Plain C++ (no Qt): the bridge is built for 32-bit Windows with
// nothing but the standard library and ODBC, and brix shares this file.
//
// Every message is a frame: a 32-bit little-endian length, then that many
// bytes. A request starts with its Op, a reply with its Status. Numbers are
// little-endian; text is UTF-16 (what ODBC's wide functions take on Windows
// and what unixODBC's SQLWCHAR is), as a 32-bit count of code units followed
// by the units.
//
// Requests and their replies (Ok unless said):
//   Hello                                 -> u32 version, text what
//   Drivers                               -> u32 n, n texts (installed ODBC drivers)
//   CreateAccess  text path, text driver  -> text driver used
//   Connect       u8 engine, text path, text driver, i32 busy timeout ms
//                                         -> text driver used
//   Exec          text sql, u16 n, n values
//                                         -> i64 rows affected, u16 columns
//                                            {text name, u8 type}, u32 rows,
//                                            rows x columns values
//   Batch         text sql, u16 n, u32 rows, rows x n values
//                                         -> i64 rows affected
//   Begin, Commit, Rollback               -> nothing
//   Tables                                -> u32 n, n texts
//   Columns       text table              -> u16 n, {text name, u8 type}
//   Close                                 -> nothing
// An empty driver asks the bridge to pick an installed one. A failure replies
// Error or Busy with: text SQLSTATE, i32 native code, text message, i32 row
// (the row of a Batch that failed, else -1).
//
// A value is a Type byte and its payload: Null (u8 the type it stands for),
// Int (i64), Bool (u8), Text, Double (f64 bits), Date/Time/DateTime (i16 year,
// u8 month, day, hour, minute, second, u16 millisecond), Bytes (u32 n, bytes).

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bridge {

constexpr uint32_t ProtocolVersion = 1;
// Far above any .bws reply (100,000 results are a few megabytes), far below
// what would exhaust a 32-bit process.
constexpr uint32_t MaxFrameBytes = 256u * 1024u * 1024u;

enum class Op : uint8_t {
    Hello = 1,
    Drivers,
    CreateAccess,
    Connect,
    Exec,
    Batch,
    Begin,
    Commit,
    Rollback,
    Tables,
    Columns,
    Close,
};

enum class Status : uint8_t { Ok = 0, Error = 1, Busy = 2 };

enum class Engine : uint8_t { Access = 0, Sqlite = 1 };

enum class Type : uint8_t { Null = 0, Int, Bool, Text, Double, Date, Time, DateTime, Bytes };

struct Stamp
{
    int16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
    uint16_t millisecond = 0;
};

// A malformed frame: the peer speaks another protocol, or the stream broke.
struct ProtocolError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class Writer
{
public:
    void u8(uint8_t v) { m_out.push_back(char(v)); }
    void u16(uint16_t v) { put(&v, 2); }
    void u32(uint32_t v) { put(&v, 4); }
    void i32(int32_t v) { put(&v, 4); }
    void i64(int64_t v) { put(&v, 8); }
    void f64(double v) { i64(std::bit_cast<int64_t>(v)); }
    void text(std::u16string_view s)
    {
        u32(uint32_t(s.size()));
        if constexpr (std::endian::native == std::endian::little) {
            m_out.append(reinterpret_cast<const char *>(s.data()), s.size() * 2);
        } else {
            for (char16_t c : s)
                u16(uint16_t(c));
        }
    }
    void bytes(std::string_view s)
    {
        u32(uint32_t(s.size()));
        m_out.append(s);
    }
    void stamp(const Stamp &s)
    {
        u16(uint16_t(s.year));
        u8(s.month);
        u8(s.day);
        u8(s.hour);
        u8(s.minute);
        u8(s.second);
        u16(s.millisecond);
    }

    // Empties the message and keeps its storage.
    void clear() { m_out.clear(); }
    const std::string &data() const { return m_out; }
    std::string &data() { return m_out; }
    // The frame as it goes over the pipe: length, then the bytes.
    std::string frame() const
    {
        std::string f;
        f.reserve(m_out.size() + 4);
        const uint32_t n = uint32_t(m_out.size());
        for (int i = 0; i < 4; ++i)
            f.push_back(char((n >> (8 * i)) & 0xff));
        f += m_out;
        return f;
    }

private:
    void put(const void *p, size_t n)
    {
        if constexpr (std::endian::native == std::endian::little) {
            m_out.append(static_cast<const char *>(p), n);
        } else {
            const auto *b = static_cast<const unsigned char *>(p);
            for (size_t i = n; i-- > 0;)
                m_out.push_back(char(b[i]));
        }
    }

    std::string m_out;
};

class Reader
{
public:
    Reader(const char *data, size_t size) : m_p(data), m_end(data + size) {}
    explicit Reader(std::string_view s) : Reader(s.data(), s.size()) {}

    bool atEnd() const { return m_p == m_end; }
    size_t remaining() const { return size_t(m_end - m_p); }

    uint8_t u8() { return uint8_t(*take(1)); }
    uint16_t u16() { return uint16_t(get(2)); }
    uint32_t u32() { return uint32_t(get(4)); }
    int32_t i32() { return int32_t(uint32_t(get(4))); }
    int64_t i64() { return int64_t(get(8)); }
    double f64() { return std::bit_cast<double>(i64()); }
    // The units of a text, in place: valid as long as the frame is.
    std::pair<const char *, uint32_t> textUnits()
    {
        const uint32_t n = u32();
        if (n > remaining() / 2)
            throw ProtocolError("text runs past the end of the frame");
        return {take(size_t(n) * 2), n};
    }
    std::u16string text()
    {
        const auto [p, n] = textUnits();
        std::u16string s(n, u'\0');
        for (uint32_t i = 0; i < n; ++i)
            s[i] = char16_t(uint8_t(p[2 * i]) | (uint16_t(uint8_t(p[2 * i + 1])) << 8));
        return s;
    }
    std::string bytes()
    {
        const uint32_t n = u32();
        if (n > remaining())
            throw ProtocolError("bytes run past the end of the frame");
        return std::string(take(n), n);
    }
    Stamp stamp()
    {
        Stamp s;
        s.year = int16_t(u16());
        s.month = u8();
        s.day = u8();
        s.hour = u8();
        s.minute = u8();
        s.second = u8();
        s.millisecond = u16();
        return s;
    }

private:
    const char *take(size_t n)
    {
        if (n > remaining())
            throw ProtocolError("frame ends too early");
        const char *p = m_p;
        m_p += n;
        return p;
    }
    uint64_t get(size_t n)
    {
        const auto *b = reinterpret_cast<const unsigned char *>(take(n));
        uint64_t v = 0;
        for (size_t i = n; i-- > 0;)
            v = (v << 8) | b[i];
        return v;
    }

    const char *m_p;
    const char *m_end;
};

// The length of a frame from its first four bytes.
inline uint32_t frameLength(const unsigned char head[4])
{
    return uint32_t(head[0]) | (uint32_t(head[1]) << 8) | (uint32_t(head[2]) << 16) | (uint32_t(head[3]) << 24);
}

} // namespace bridge
