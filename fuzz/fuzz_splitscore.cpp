// ParseSplitScore on arbitrary remarks ("40%-60%"), and the code it leads to.
//
// Input: one control byte (bit 0: raw UTF-16), then the text.

#include "files/results/ResultFiles.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Cursor cursor(data, size);
    const bool raw16 = cursor.byte() & 1;
    QString text = fuzz::textFrom(cursor.rest(), raw16);
    const QString original = text;

    try {
        int a = -1;
        int b = -1;
        const bool ok = ParseSplitScore(text, a, b);
        if (text.contains(QLatin1Char(' ')))
            fuzz::finding("text keeps a space after parsing");
        if (ok) {
            for (int v : {a, b}) {
                if (v < 0 || v > 100 || v % 5 != 0)
                    fuzz::finding("accepted a percentage that is not 0..100 in steps of 5");
            }
            const int32_t code = EncodeSplitScore(a, b);
            if (code < 9780 || code > 9780 + 21 * 20 + 20)
                fuzz::finding("split code outside its range");
            // Parsing is stable: the cleaned text reads the same.
            QString again = text;
            int a2 = -1, b2 = -1;
            if (!ParseSplitScore(again, a2, b2) || a2 != a || b2 != b || again != text)
                fuzz::finding("parsing the cleaned text gives another answer");
        }
        // Arbitrary numbers into the encoder: checked, never undefined.
        fuzz::Cursor more(data, size);
        EncodeSplitScore(more.int32(), more.int32());
    } catch (const BrixError &e) {
        fuzz::expected(e);
    }
    (void)original;
    return 0;
}
