// TText over arbitrary bytes: every way of walking the data must end, and
// ReadNumber must agree with a plain reading of the token it consumed.

#include "files/tournament/TText.h"
#include "fuzz/FuzzSupport.h"

#include <limits>

namespace {

// What a token means as a number, written independently of TText.
int32_t referenceNumber(const QByteArray &token)
{
    if (token == "++")
        return TText::PlusPlus;
    qsizetype i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        negative = token[i++] == '-';
    if (i >= token.size())
        return 0;
    int64_t v = 0;
    int significant = 0; // digits after the leading zeros
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return 0;
        if (significant > 0 || token[i] != '0')
            ++significant;
        if (significant <= 12)
            v = v * 10 + (token[i] - '0');
    }
    if (significant > 12)
        return 0; // far outside 32 bits, whatever the sign
    if (negative)
        v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return 0;
    return int32_t(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // Every call reads at least one byte while data remains, so more calls
    // than bytes (plus a margin for the calls at the end) is a reader that
    // stopped moving.
    const qsizetype limit = bytes.size() + 8;

    try {
        // Numbers only, the way the tournament readers use it.
        {
            TText in(bytes, QStringLiteral("fuzz"));
            qsizetype calls = 0;
            do {
                in.ReadNumber();
                if (++calls > limit)
                    fuzz::finding("ReadNumber does not reach the end of the data");
            } while (!in.endOfData());
            if (in.ReadNumber() != 0 || !in.ReadToken().isEmpty())
                fuzz::finding("reading past the end gives something other than nothing");
        }

        // Tokens and numbers in lockstep: the token a second reader sees at the
        // same place gives the number a first reader returns.
        {
            TText numbers(bytes);
            TText tokens(bytes);
            const bool quotes = bytes.contains('"');
            qsizetype calls = 0;
            while (!tokens.endOfData()) {
                const QString token = tokens.ReadToken();
                const int32_t n = numbers.ReadNumber();
                if (!quotes) {
                    // Without quotes the token is the raw bytes, so the number
                    // can be checked against it (ASCII digits survive decoding).
                    const QByteArray raw = token.toLatin1();
                    if (token == QString::fromLatin1(raw) && referenceNumber(raw) != n)
                        fuzz::finding("ReadNumber disagrees with the token it read");
                }
                if (++calls > limit)
                    fuzz::finding("ReadToken does not reach the end of the data");
            }
        }

        // A mixed walk chosen by the first byte, comments skipped on request.
        {
            TText in(bytes);
            qsizetype calls = 0;
            unsigned m = mode;
            while (!in.endOfData()) {
                switch (m & 3) {
                case 0: in.ReadNumber(); break;
                case 1: in.ReadToken(); break;
                case 2: in.SkipComment(); break;
                case 3: in.SkipBlanks(); in.ReadToken(); break;
                }
                m = (m >> 2) | ((m & 3) << 6);
                if (++calls > 4 * limit)
                    fuzz::finding("mixed walk does not reach the end of the data");
            }
        }

        // The integer parser on its own, against the reference.
        int32_t v = 0;
        const bool ok = TText::parseInt32(bytes, v);
        const int32_t expected = bytes == "++" ? 0 : referenceNumber(bytes);
        if (ok && v != expected)
            fuzz::finding("parseInt32 accepts a token with the wrong value");
        if (!ok && expected != 0)
            fuzz::finding("parseInt32 refuses a whole integer in range");
    } catch (const BrixError &e) {
        fuzz::expected(e);
        // Reading from memory never fails, but an error is still an answer.
    }
    return 0;
}
