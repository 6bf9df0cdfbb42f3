/*
 * Turns one received row into the score word and contract record that go into the result files.
 * BuildRowRecords tries the cases in a fixed order: an erased row, then a percentage in the
 * remarks, then a played or passed board. For the last case TScoreProvider computes the score
 * while playedRecord encodes the same trimmed texts as bytes. NsScore goes the other way and takes
 * the plain score back out of a finished record.
 */
#include "files/results/RowRecords.h"

#include "base/Numbers.h"

#include "files/results/ScoreProvider.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

namespace {

void putWord(ContractRecord &record, int16_t value)
{
    qToLittleEndian<qint16>(value, record.bytes.data() + 6);
}

int16_t clampToWord(int64_t value)
{
    // A bare cast would wrap round: 40000 would become -25536, where the clamp gives 32767.
    return int16_t(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

uint8_t suitCode(QChar c)
{
    switch (c.unicode()) {
    case 'C': return 0;
    case 'D': return 1;
    case 'H': return 2;
    case 'S': return 3;
    // Code 4 lies outside the four suits, and DescribeResult shows such a lead suit as "?".
    default: return 4;
    }
}

uint8_t rankCode(QChar c)
{
    if (c >= QLatin1Char('2') && c <= QLatin1Char('9'))
        return uint8_t(c.unicode() - '1');
    switch (c.unicode()) {
    case '1': return 9; // the "1" of "10"
    case 'J': return 10;
    case 'Q': return 11;
    case 'K': return 12;
    case 'A': return 13;
    default: return 0;
    }
}

uint8_t declarerCode(const QString &declarer)
{
    // Pair texts count as their first compass seat, N or E. Text that matches nothing also ends as
    // 0, the code of N.
    if (declarer == QLatin1String("NS") || declarer == QLatin1String("SN") || declarer == QLatin1String("N"))
        return 0;
    if (declarer == QLatin1String("EW") || declarer == QLatin1String("WE") || declarer == QLatin1String("E"))
        return 1;
    if (declarer == QLatin1String("S"))
        return 2;
    if (declarer == QLatin1String("W"))
        return 3;
    return 0;
}

ContractRecord playedRecord(const QString &contractText, const QString &declarer, const QString &lead, int16_t result)
{
    ContractRecord r;
    const QString contract = contractText.toUpper();
    if (contract.isEmpty() || contract.at(0) < QLatin1Char('1') || contract.at(0) > QLatin1Char('7'))
        return r; // a pass, or no contract at all

    r.bytes[0] = uint8_t(contract.at(0).unicode() - '0');
    // A level with nothing after it ("4") keeps strain 0 and no doubling,
    // the same as a strain letter that is not one: the score word (9999)
    // already says the contract was not recognised.
    const QString rest = contract.mid(1).trimmed();
    if (!rest.isEmpty()) {
        switch (rest.at(0).unicode()) {
        case 'C': r.bytes[1] = 0; break;
        case 'D': r.bytes[1] = 1; break;
        case 'H': r.bytes[1] = 2; break;
        case 'S': r.bytes[1] = 3; break;
        case 'N': r.bytes[1] = 4; break;
        default: break;
        }
    }
    // "XX" has to be tested first, since a redoubled contract contains a single "X" as well. The
    // text is already upper case, so the terminals' "x" matches.
    if (rest.contains(QLatin1String("XX")))
        r.bytes[2] = 2;
    else if (rest.contains(QLatin1Char('X')))
        r.bytes[2] = 1;

    r.bytes[3] = declarerCode(declarer.toUpper());

    const QString card = lead.toUpper();
    // With no lead both bytes stay untouched. "HK" gives 2 and 12; "C10" gives 0 and 9, as only
    // the first character of the rank is read.
    if (!card.isEmpty()) {
        r.bytes[4] = suitCode(card.at(0));
        r.bytes[5] = card.size() == 1 ? 4 : rankCode(card.at(1));
    }
    putWord(r, result);
    return r;
}

} // namespace

QString NormalisedRemarks(const QString &remarks)
{
    const QString r = remarks.trimmed();
    // The match is exact and case-sensitive. The replacement contains a percent sign, which sends
    // the row down the split-score branch of BuildRowRecords, where it becomes an average.
    return r == QLatin1String("Not played") ? QStringLiteral("50%-50%") : r;
}

bool IsWrongLines(const QString &remarks)
{
    return NormalisedRemarks(remarks) == WrongLinesMark;
}

std::optional<int32_t> NsScore(const RowRecords &r, bool wrongLines)
{
    const uint8_t kind = r.contract.bytes[0];
    // The record's kind is tested as well as the score word, because a split score is stored as an
    // ordinary-looking number that must not pass for points.
    if (kind > 7 || r.scoreWord == ScoreWords::NotRecognised || r.scoreWord == ScoreWords::Average
        || r.scoreWord == ScoreWords::Empty)
        return std::nullopt;
    // The record does not say whether the mark was added, so the caller must pass the flag that
    // fits the row: 421 with the mark gives 420.
    return r.scoreWord - (wrongLines ? 1 : 0);
}

RowRecords BuildRowRecords(const ReceivedResult &row)
{
    RowRecords out;
    if (row.erased) {
        out.scoreWord = ScoreWords::Empty;
        out.contract.bytes[0] = ContractKind::Empty;
        return out;
    }

    QString remarks = NormalisedRemarks(row.remarks);

    // A percentage in the remarks outranks the contract, declarer, result and lead, none of which
    // are read for such a row.
    if (remarks.contains(QLatin1Char('%'))) {
        int a = 50;
        int b = 50;
        if (!ParseSplitScore(remarks, a, b)) {
            // A split that can't be parsed becomes an average, whatever the failed parse left in a
            // and b.
            a = 50;
            b = 50;
        }
        if (a == 50 && b == 50) {
            out.scoreWord = ScoreWords::Average;
            out.contract.bytes[0] = ContractKind::Average;
        } else {
            out.contract.bytes[0] = ContractKind::Split;
            out.scoreWord = ScoreWord(EncodeSplitScore(a, b)); // 9780..10200 for valid percentages
            // The same number goes into the record's last two bytes, from which DescribeResult
            // decodes the percentages.
            putWord(out.contract, out.scoreWord);
        }
        return out;
    }

    const QString contract = row.contract.trimmed();
    const QString declarer = row.declarer.trimmed();
    const QString lead = row.lead.trimmed();
    // A result text that yields no number counts as 0, the contract made exactly. The wide value
    // is narrowed twice, to 32 bits for scoring and to 16 bits for the record.
    const int64_t result = ToInt64(row.result, NumberRule::Typed).value_or(0);
    const int32_t resultForScore = int32_t(std::clamp<int64_t>(result, std::numeric_limits<int32_t>::min(),
                                                               std::numeric_limits<int32_t>::max()));

    int64_t score = TScoreProvider::GetScore(row.board, resultForScore, contract + declarer);
    // A score that no 16-bit word can hold comes only from an absurd result;
    // it is written as a contract not recognised rather than wrapped round.
    if (score < std::numeric_limits<int16_t>::min() || score > std::numeric_limits<int16_t>::max())
        score = TScoreProvider::NoScore;
    // The wrong-lines mark belongs to a scored board; on 9999 it would make
    // 10000, which Tarn reads as an average.
    if (remarks == WrongLinesMark && score != TScoreProvider::NoScore)
        score += 1;

    // The cast loses nothing: computed scores are multiples of ten, so one within the 16-bit range
    // is at most 32760 and has room for the added 1.
    out.scoreWord = ScoreWord(score);
    out.contract = playedRecord(contract, declarer, lead, clampToWord(result));
    return out;
}
