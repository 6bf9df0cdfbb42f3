// The names base of Rolvex (.BAN) read from arbitrary bytes: every record and
// every lookup must stay inside them. No file is written or read.
//
// Input: the file. The identifiers looked up are taken from the file itself
// (so that lookups hit) and from its last bytes (so that they mostly miss).

#include "files/players/NamesFiles.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const NamesBase base(bytes, QStringLiteral("NAZWISKA.BAN"));
        const NamesBase::Layout &layout = base.layout();
        if (base.count() != bytes.size() / layout.recordLength)
            fuzz::finding("record count differs from the file size");

        for (qsizetype i = 0; i < base.count(); ++i) {
            const NamesBaseRecord r = base.record(i);
            if (r.identifier.size() != 5 || r.firstLetter.size() != 1 || r.name.size() > layout.nameLength
                || r.wk.size() > 4 || r.district.size() > 5 || r.district.contains(','))
                fuzz::finding("a names base record field has an impossible size");
            // The first record with this identifier is at or before i.
            const std::optional<NamesBaseRecord> found = base.find(r.identifier);
            if (!found || found->identifier != r.identifier)
                fuzz::finding("find misses an identifier that is in the base");
        }
        for (qsizetype i : {qsizetype(-1), base.count(), base.count() + 1}) {
            try {
                base.record(i);
                fuzz::finding("record outside the base did not throw");
            } catch (const BrixError &) {
            }
        }
        base.find(bytes.right(5));
        base.find(bytes.right(3)); // an identifier of another length finds nothing
        if (bytes.size() >= 3 && base.find(bytes.right(3)))
            fuzz::finding("find matched an identifier that is not 5 bytes long");

        // The names go through Tarn's character set byte for byte.
        for (qsizetype i = 0; i < std::min<qsizetype>(base.count(), 4); ++i) {
            const QByteArray name = base.record(i).name;
            if (ToTarnCharset(name).size() != name.size())
                fuzz::finding("character set conversion changed the length");
        }
    } catch (const BrixError &e) {
        fuzz::expected(e);
    }
    return 0;
}
