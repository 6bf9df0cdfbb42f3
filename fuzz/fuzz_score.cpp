// GetScore on arbitrary boards, results and texts.
//
// Input: four bytes board, four bytes result, one control byte (bit 0: text
// as raw UTF-16), then the contract text.

#include "files/results/ScoreProvider.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Cursor cursor(data, size);
    const int32_t board = cursor.int32();
    const int32_t result = cursor.int32();
    const bool raw16 = cursor.byte() & 1;
    const QString text = fuzz::textFrom(cursor.rest(), raw16);

    try {
        const int32_t score = TScoreProvider::GetScore(board, result, text);
        (void)score;
        TScoreProvider::Vulnerability(board);

        // The same contract played by the other side: on a board where both
        // sides are equally vulnerable, the score only changes sign.
        const int32_t v = TScoreProvider::Vulnerability(board);
        if (v < 0 || v > 3)
            fuzz::finding("vulnerability outside 0..3");
        QString t = text.trimmed();
        t.remove(QLatin1Char(' '));
        if (!t.isEmpty() && (v == 0 || v == 3)) {
            const QChar d = t.back().toUpper();
            const QChar other = d == QLatin1Char('N') ? QLatin1Char('E')
                                : d == QLatin1Char('E') ? QLatin1Char('N')
                                : d == QLatin1Char('S') ? QLatin1Char('W')
                                : d == QLatin1Char('W') ? QLatin1Char('S') : QChar();
            if (!other.isNull()) {
                const int32_t a = TScoreProvider::GetScore(board, result, t);
                const int32_t b = TScoreProvider::GetScore(board, result, t.left(t.size() - 1) + other);
                const bool aReal = a != TScoreProvider::NoScore;
                const bool bReal = b != TScoreProvider::NoScore;
                if (aReal != bReal || (aReal && a != -b))
                    fuzz::finding("the score of one side is not minus the other's");
            }
        }

        // The table lookup itself on arbitrary numbers.
        const int32_t entry = cursor.int32();
        TScoreProvider::EntryScore(result & 1, entry, result);
        TScoreProvider::EntryScore(board, result, entry);
    } catch (const BrixError &e) {
        fuzz::expected(e);
    }
    return 0;
}
