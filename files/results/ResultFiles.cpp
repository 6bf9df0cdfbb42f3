/*
 * Turns a board and result position into a record number, converts split scores between text,
 * percentages and one integer code, and overwrites a result in two existing files. WriteResult
 * takes a ready record number, score word and contract bytes; it opens and checks both files
 * through RecordFile before the first write. Text passes through ParseSplitScore before its
 * percentages can be encoded.
 */
#include "files/results/ResultFiles.h"

#include "base/BrixError.h"
#include "base/Checked.h"
#include "base/TournamentFiles.h"

#include <QFile>
#include <QtEndian>

namespace {

// An existing Tarn record file opened for one write, checked to hold the
// record before anything is written.
class RecordFile
{
public:
    RecordFile(const QString &path, int32_t record, int recordSize)
        : m_file(path), m_offset(int64_t(record) * recordSize), m_size(recordSize)
    {
        if (!QFile::exists(path))
            brixFail(QStringLiteral("%1: brak pliku").arg(path));
        // ExistingOnly: a file removed between the check and the open must
        // not be created empty here.
        if (!m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            brixFail(QStringLiteral("%1: nie można otworzyć pliku do zapisu (%2)").arg(path, m_file.errorString()));
        // The whole record must lie inside the file: record 10 of 8 bytes starts at 80 and needs
        // at least 88 bytes.
        if (record < 0 || m_offset + recordSize > m_file.size())
            brixFail(QStringLiteral("%1: zapis nr %2 leży poza końcem pliku (%3 bajtów)")
                         .arg(path).arg(record).arg(m_file.size()));
    }

    // Reads exactly m_size bytes from the pointer and closes the file, so one RecordFile serves
    // one write.
    void write(const char *bytes)
    {
        const QString path = m_file.fileName();
        if (!m_file.seek(m_offset))
            brixFail(QStringLiteral("%1: nie można ustawić pozycji %2 (%3)").arg(path).arg(m_offset).arg(m_file.errorString()));
        if (m_file.write(bytes, m_size) != m_size || !m_file.flush())
            brixFail(QStringLiteral("%1: błąd zapisu (%2)").arg(path, m_file.errorString()));
        m_file.close();
        // close() returns nothing, so a failure while closing shows only in error().
        if (m_file.error() != QFileDevice::NoError)
            brixFail(QStringLiteral("%1: błąd zamknięcia pliku (%2)").arg(path, m_file.errorString()));
    }

private:
    QFile m_file;
    int64_t m_offset;
    int m_size;
};

// At most three digits keeps toInt far from overflow; leading zeros pass, so "050" gives 50.
bool isWholeNumber(const QString &text, int &value)
{
    // Only plain digits: a sign, a blank or a hexadecimal form is no percentage.
    if (text.isEmpty() || text.size() > 3)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    value = text.toInt();
    return true;
}

bool isPercentage(const QString &text, int &value)
{
    return isWholeNumber(text, value) && value <= 100 && value % 5 == 0;
}

} // namespace

int32_t ResultSlot(int32_t ordinal, int32_t slot, int32_t resultsPerBoard)
{
    if (ordinal < 1 || slot < 1 || resultsPerBoard < 1)
        brixFail(QStringLiteral("Nieprawidłowe miejsce wyniku: rozdanie %1, wynik %2, wyników na rozdanie %3")
                     .arg(ordinal).arg(slot).arg(resultsPerBoard));
    const QString what = QStringLiteral("Numer zapisu wyniku");
    // With 10 results per board, board 3, result 2 gives 2 * 10 + 1 = 21.
    return checked::add(checked::mul(ordinal - 1, resultsPerBoard, what), slot - 1, what);
}

int32_t EncodeSplitScore(int32_t a, int32_t b)
{
    // Adding in 64 bits keeps a + 2 from overflowing. For 60-40: 62 / 5 = 12 and 42 / 5 = 8, so
    // 9780 + 252 + 8 = 10040.
    return checked::narrow(9780 + 21 * ((int64_t(a) + 2) / 5) + (int64_t(b) + 2) / 5,
                           QStringLiteral("Wynik dzielony"));
}

std::optional<std::pair<int, int>> DecodeSplitScore(int32_t code)
{
    const int32_t c = code - 9780;
    if (c < 0 || c > 21 * 20 + 20)
        return std::nullopt;
    // Each side has 21 steps, 0 to 20, so the code is a two-digit number in base 21: 10040 leaves
    // 260, which is 12 and 8, giving 60 and 40.
    return std::pair<int, int>{c / 21 * 5, c % 21 * 5};
}

bool ParseSplitScore(QString &text, int &a, int &b)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    text.remove(QLatin1Char(' '));

    const qsizetype p = text.indexOf(QLatin1Char('%'));
    // Below 1 covers both a missing percent sign and one with no digits before it.
    if (p < 1 || !isPercentage(text.left(p), a))
        return false;
    if (p + 1 >= text.size() || text.at(p + 1) != QLatin1Char('-'))
        return false;
    const QString rest = text.mid(p + 2);
    const qsizetype q = rest.indexOf(QLatin1Char('%'));
    if (q < 1 || !isPercentage(rest.left(q), b))
        return false;
    return true;
}

void WriteResult(const TournamentFiles &files, int32_t resultSlot, ScoreWord scoreWord, const ContractRecord &record)
{
    RecordFile scores(files.scores(), resultSlot, 2);
    RecordFile contracts(files.contracts(), resultSlot, 8);

    char word[2];
    // The low byte goes first on any processor: 10000 (0x2710) is stored as 10 27.
    qToLittleEndian<qint16>(scoreWord, word);
    scores.write(word);
    contracts.write(reinterpret_cast<const char *>(record.bytes.data()));
}
