/*
 * Reads score words and contract records back from a tournament's files and puts each result into
 * short text. readWholeRecords loads the bytes, the two FromBytes functions cut them into
 * fixed-size records, and DescribeResult combines one score word with one contract record for
 * toText to join. The first byte of the contract record steers the description: for an empty,
 * average or split record the score word is not looked at.
 */
#include "files/results/ResultView.h"

#include "base/BrixError.h"
#include "base/TournamentFiles.h"

#include <QFile>
#include <QStringList>
#include <QtEndian>

namespace {

// Far above any real event; a bigger file is not a Tarn result file.
constexpr qint64 MaxRecords = 4'000'000;

// The file's bytes, its whole records only (a shorter remainder at the end
// is left out).
QByteArray readWholeRecords(const QString &path, int recordSize)
{
    QFile f(path);
    if (!f.exists())
        brixFail(QStringLiteral("%1: brak pliku").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        brixFail(QStringLiteral("%1: nie można otworzyć pliku (%2)").arg(path, f.errorString()));
    // The division drops an incomplete last record, and the limit is tested before the read so
    // that an oversized file is not loaded into memory. It counts records, so it allows 8,000,000
    // bytes of score words but 32,000,000 bytes of contracts.
    const qint64 records = f.size() / recordSize;
    if (records > MaxRecords)
        brixFail(QStringLiteral("%1: plik za duży (%2 bajtów)").arg(path).arg(f.size()));
    const QByteArray bytes = f.read(records * recordSize);
    if (bytes.size() != records * recordSize)
        brixFail(QStringLiteral("%1: błąd odczytu (%2)").arg(path, f.errorString()));
    return bytes;
}

const char *const Strains[] = {"C", "D", "H", "S", "NT"};
const char *const Declarers[] = {"N", "E", "S", "W"};
const char *const LeadSuits[] = {"C", "D", "H", "S"};
const char *const Ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};

QString signedResult(int16_t tricks)
{
    if (tricks == 0)
        return QStringLiteral("=");
    // QString::number writes the minus itself, so only a positive value needs its sign added: 2
    // gives "+2", -1 gives "-1".
    return tricks > 0 ? QStringLiteral("+%1").arg(tricks) : QString::number(tricks);
}

} // namespace

QList<ScoreWord> ScoreWordsFromBytes(const QByteArray &bytes)
{
    QList<ScoreWord> words;
    words.reserve(bytes.size() / 2);
    // The bound asks for a full pair of bytes: five bytes give words at 0 and 2, and the fifth is
    // dropped.
    for (qsizetype i = 0; i + 2 <= bytes.size(); i += 2)
        words.append(qFromLittleEndian<qint16>(bytes.constData() + i));
    return words;
}

QList<ContractRecord> ContractRecordsFromBytes(const QByteArray &bytes)
{
    QList<ContractRecord> records;
    records.reserve(bytes.size() / 8);
    for (qsizetype i = 0; i + 8 <= bytes.size(); i += 8) {
        ContractRecord r;
        for (int k = 0; k < 8; ++k)
            r.bytes[size_t(k)] = uint8_t(bytes.at(i + k));
        records.append(r);
    }
    return records;
}

QList<ScoreWord> ReadScoreWords(const TournamentFiles &files)
{
    return ScoreWordsFromBytes(readWholeRecords(files.scores(), 2));
}

QList<ContractRecord> ReadContractRecords(const TournamentFiles &files)
{
    return ContractRecordsFromBytes(readWholeRecords(files.contracts(), 8));
}

ResultDescription DescribeResult(ScoreWord scoreWord, const ContractRecord &record)
{
    ResultDescription d;
    const auto &b = record.bytes;
    const uint8_t kind = b[0];
    // The last two bytes serve two purposes: tricks over or under for a played contract, the
    // encoded percentages for a split score.
    const int16_t tail = qFromLittleEndian<qint16>(b.data() + 6);

    if (kind == ContractKind::Empty) {
        d.score = QStringLiteral("empty");
        return d;
    }
    if (kind == ContractKind::Average) {
        d.score = QStringLiteral("average");
        return d;
    }
    if (kind == ContractKind::Split) {
        if (const std::optional<std::pair<int, int>> split = DecodeSplitScore(tail))
            d.score = QStringLiteral("split %1%-%2%").arg(split->first).arg(split->second);
        else
            d.score = QStringLiteral("split ?");
        return d;
    }

    // The order matters: an unrecognised contract is named before anything else, and a pass record
    // reads "pass" only if its score word is 0.
    if (scoreWord == ScoreWords::NotRecognised)
        d.score = QStringLiteral("not recognised");
    else if (kind == ContractKind::Pass && scoreWord == 0)
        d.score = QStringLiteral("pass");
    else if (scoreWord == ScoreWords::Empty)
        d.score = QStringLiteral("empty");
    else
        d.score = QString::number(scoreWord);

    if (kind < 1 || kind > 7)
        return d;

    // Codes come straight from the file, so each is checked against its table's length before it
    // is used as an index.
    QStringList contract{QString::number(kind), b[1] < 5 ? QString::fromLatin1(Strains[b[1]]) : QStringLiteral("?")};
    if (b[2] == 1)
        contract << QStringLiteral("x");
    else if (b[2] == 2)
        contract << QStringLiteral("xx");
    else if (b[2] != 0)
        contract << QStringLiteral("?");
    d.contract = contract.join(QLatin1Char(' '));
    d.declarer = b[3] < 4 ? QString::fromLatin1(Declarers[b[3]]) : QStringLiteral("?");
    d.result = signedResult(tail);
    // Clubs have suit code 0, so a missing lead is known only by both bytes being 0. Rank codes
    // start at 1: bytes 2 and 12 give "HK", bytes 0 and 9 give "C10".
    if (b[4] != 0 || b[5] != 0) {
        d.lead = b[4] < 4 ? QString::fromLatin1(LeadSuits[b[4]]) : QStringLiteral("?");
        d.lead += (b[5] >= 1 && b[5] <= 13) ? QString::fromLatin1(Ranks[b[5] - 1]) : QStringLiteral("?");
    }
    return d;
}

QString ResultDescription::toText() const
{
    QStringList parts;
    for (const QString *s : {&score, &contract, &declarer, &result, &lead}) {
        if (!s->isEmpty())
            parts << *s;
    }
    return parts.join(QLatin1Char(' '));
}
