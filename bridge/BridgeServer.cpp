/*
 * Turns one request into one reply: the first byte chooses the operation, its arguments are
 * decoded in wire order, the session does the work and the result is encoded behind a status byte.
 * The session and the reply buffer live on from one request to the next, so a connection or
 * transaction opened by one request serves the following ones. A failure the session throws or a
 * malformed request ends as an ordinary failure reply, which replaces whatever had been written.
 */
#include "bridge/BridgeServer.h"

#include "bridge/TextUtil.h"

namespace bridge {

namespace {

void writeTexts(Writer &out, const std::vector<std::u16string> &texts)
{
    out.u32(uint32_t(texts.size()));
    for (const auto &t : texts)
        out.text(t);
}

// Only the field that belongs to the type is filled. The type byte comes straight from the frame,
// so the default case is reached by a byte that names no Type.
Param readValue(Reader &in)
{
    Param p;
    p.type = Type(in.u8());
    switch (p.type) {
    case Type::Null:
        // A null still says which type it stands for; Bytes is the last Type, so a larger byte is
        // refused.
        p.nullHint = Type(in.u8());
        if (p.nullHint > Type::Bytes)
            throw ProtocolError("unknown type of a null value");
        break;
    case Type::Int:
        p.i = in.i64();
        break;
    case Type::Bool:
        p.i = in.u8() ? 1 : 0;
        break;
    case Type::Text:
        p.text = in.text();
        break;
    case Type::Double:
        p.d = in.f64();
        break;
    case Type::Date:
    case Type::Time:
    case Type::DateTime:
        p.stamp = in.stamp();
        break;
    case Type::Bytes:
        p.bytes = in.bytes();
        break;
    default:
        throw ProtocolError("unknown value type");
    }
    return p;
}

std::vector<Param> readValues(Reader &in, size_t count)
{
    std::vector<Param> params;
    params.reserve(count);
    for (size_t i = 0; i < count; ++i)
        params.push_back(readValue(in));
    return params;
}

// Expects an empty reply, since the status must be its first byte; the callers clear it first.
void writeFailure(Writer &out, const Failure &f)
{
    out.u8(uint8_t(f.busy ? Status::Busy : Status::Error));
    out.text(f.sqlstate);
    out.i32(f.native);
    out.text(f.text);
    out.i32(f.row);
}

} // namespace

BridgeServer::BridgeServer() = default;
BridgeServer::~BridgeServer() = default;

// The returned reference points into the kept reply, so it must be used before the next call
// overwrites it.
const std::string &BridgeServer::handle(std::string_view request)
{
    Writer &out = m_reply;
    out.clear();
    try {
        Reader in(request);
        // An empty request throws here and is answered as a protocol error.
        const Op op = Op(in.u8());
        // The environment is made at the first request that needs one, so
        // that a missing driver manager is an error of that request.
        if (!m_session && op != Op::Hello)
            m_session = std::make_unique<OdbcSession>();
        // Ok is written before the work is done, because exec appends its rows straight behind it.
        // Each handler below therefore clears the reply before writing a failure.
        out.u8(uint8_t(Status::Ok));
        switch (op) {
        case Op::Hello:
            out.u32(ProtocolVersion);
            out.text(sizeof(void *) == 4 ? u"bwsbridge, 32-bit" : u"bwsbridge, 64-bit");
            break;
        case Op::Drivers:
            writeTexts(out, m_session->drivers());
            break;
        case Op::CreateAccess: {
            // Arguments are read into locals one by one: C++ leaves the evaluation order of call
            // arguments open, and the frame must be read in sequence.
            const std::u16string path = in.text();
            const std::u16string driver = in.text();
            out.text(m_session->createAccess(path, driver));
            break;
        }
        case Op::Connect: {
            const auto engine = Engine(in.u8());
            if (engine != Engine::Access && engine != Engine::Sqlite)
                throw ProtocolError("unknown engine");
            const std::u16string path = in.text();
            const std::u16string driver = in.text();
            const int32_t timeout = in.i32();
            out.text(m_session->connect(engine, path, driver, timeout));
            break;
        }
        case Op::Exec: {
            const std::u16string sql = in.text();
            const uint16_t n = in.u16();
            std::vector<Param> params = readValues(in, n);
            m_session->exec(sql, params, out);
            break;
        }
        case Op::Batch: {
            const std::u16string sql = in.text();
            const uint16_t columns = in.u16();
            const uint32_t rows = in.u32();
            // A value takes at least its type byte, so 1000 bytes left and 4 columns allow at most
            // 250 rows. Dividing avoids an overflowing product, and the check keeps a false count
            // from reserving huge memory; zero columns are ruled out before the division.
            if (columns == 0 || rows > in.remaining() / columns)
                throw ProtocolError("batch rows run past the end of the frame");
            std::vector<Param> params = readValues(in, size_t(rows) * columns);
            out.i64(m_session->batch(sql, params, columns));
            break;
        }
        case Op::Begin:
            m_session->begin();
            break;
        case Op::Commit:
            m_session->commit();
            break;
        case Op::Rollback:
            m_session->rollback();
            break;
        case Op::Tables:
            writeTexts(out, m_session->tables());
            break;
        case Op::Columns: {
            const auto columns = m_session->columns(in.text());
            out.u16(uint16_t(columns.size()));
            for (const auto &c : columns) {
                out.text(c.name);
                out.u8(uint8_t(c.type));
            }
            break;
        }
        case Op::Close:
            m_session->close();
            break;
        default:
            throw ProtocolError("unknown request");
        }
        // Leftover bytes mean that the two sides disagree about the layout of the request.
        if (!in.atEnd())
            throw ProtocolError("request longer than its contents");
    } catch (const FailureError &e) {
        out.clear();
        writeFailure(out, e.failure);
    } catch (const ProtocolError &e) {
        out.clear();
        Failure f;
        f.sqlstate = u"08S01";
        f.text = u"bwsbridge: błędne zlecenie (" + fromUtf8(e.what()) + u")";
        writeFailure(out, f);
    } catch (const std::bad_alloc &) {
        out.clear();
        Failure f;
        f.sqlstate = u"HY001";
        f.text = u"bwsbridge: brak pamięci";
        writeFailure(out, f);
    }
    // The size is known only once the reply is complete; one over 256 MiB is swapped for a short
    // failure.
    if (out.data().size() > MaxFrameBytes) {
        out.clear();
        Failure f;
        f.sqlstate = u"HY001";
        f.text = u"bwsbridge: odpowiedź większa niż " + number(MaxFrameBytes / (1024 * 1024))
            + u" MB; zapytanie musi objąć mniej wierszy";
        writeFailure(out, f);
    }
    return out.data();
}

} // namespace bridge
