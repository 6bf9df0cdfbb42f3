// Tarn's result files read back and described: arbitrary score and contract
// files, and arbitrary single records. The readers take bytes: no file is
// written or read.
//
// Input: one control byte (unused, kept so that the corpus still fits), then
// the score file, a NUL byte, and the contract file. The first ten bytes after
// the control byte are also described directly as one score word and one
// contract record.

#include "files/results/ResultView.h"
#include "fuzz/FuzzSupport.h"

#include <QtEndian>

namespace {

void describe(ScoreWord word, const ContractRecord &record)
{
    const ResultDescription d = DescribeResult(word, record);
    const QString text = d.toText();
    if (d.score.isEmpty() && d.contract.isEmpty())
        fuzz::finding("a result described as nothing at all");
    if (!text.isEmpty() && (text.startsWith(QLatin1Char(' ')) || text.contains(QLatin1String("  "))))
        fuzz::finding("description joins empty fields");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Cursor cursor(data, size);
    cursor.byte();
    const QByteArray body = cursor.rest();

    if (body.size() >= 10) {
        ContractRecord r;
        for (int k = 0; k < 8; ++k)
            r.bytes[size_t(k)] = uint8_t(body.at(2 + k));
        describe(qFromLittleEndian<qint16>(body.constData()), r);
    }

    const qsizetype cut = body.indexOf('\0');
    const QByteArray scores = cut < 0 ? body : body.left(cut);
    const QByteArray contracts = cut < 0 ? QByteArray() : body.mid(cut + 1);

    try {
        const QList<ScoreWord> words = ScoreWordsFromBytes(scores);
        if (words.size() != scores.size() / 2)
            fuzz::finding("score words counted wrongly");
        const QList<ContractRecord> records = ContractRecordsFromBytes(contracts);
        if (records.size() != contracts.size() / 8)
            fuzz::finding("contract records counted wrongly");
        for (qsizetype i = 0; i < std::min(words.size(), records.size()); ++i)
            describe(words.at(i), records.at(i));
    } catch (const BrixError &e) {
        fuzz::expected(e);
    }
    return 0;
}
