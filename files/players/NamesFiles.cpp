#include "files/players/NamesFiles.h"

#include "base/BrixError.h"
#include "base/MessageTexts.h"
#include "base/Prompts.h"
#include "base/TarnPath.h"
#include "base/TournamentFiles.h"
#include "base/Win1250.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Far beyond any federation's list of players; a bigger file is not a names base.
constexpr qint64 MaxNamesBaseBytes = 64LL * 1024 * 1024;

// Tarn's files trim the way its own tools do: every byte up to the blank.
QByteArray trimBytes(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && uchar(text.at(begin)) <= ' ')
        ++begin;
    while (end > begin && uchar(text.at(end - 1)) <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

QByteArray withoutQuestionMarks(QByteArray text)
{
    text.replace('?', QByteArray());
    return text;
}

QByteArray fixedRight(const QByteArray &text, int width) // padded on the right, cut
{
    return text.leftJustified(width, ' ', true);
}

QByteArray fixedLeft(const QByteArray &text, int width) // padded on the left, cut
{
    return (text.size() >= width ? text : QByteArray(width - text.size(), ' ') + text).left(width);
}

// Tarn reads the list file by line count, eight lines per player, so a line
// break inside a value (a club typed over two lines in the player database)
// would shift every later player by a line. Each run of control bytes (CR,
// LF, tab and the like) becomes one space; the value is then quoted like any
// other with a space in it.
QByteArray onOneLine(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    bool inControl = false;
    for (const char c : text) {
        if (uchar(c) < ' ') {
            if (!inControl)
                out += ' ';
            inControl = true;
        } else {
            out += c;
            inControl = false;
        }
    }
    return out;
}

QByteArray listValue(const QByteArray &field)
{
    const QByteArray v = trimBytes(onOneLine(field));
    if (v.isEmpty())
        return QByteArrayLiteral("?");
    if (v.contains(' '))
        return '"' + v + '"';
    return v;
}

// True when the file may be written: it is new, or the director said Yes.
bool mayWrite(const QString &path, MessagePrompts &prompts)
{
    if (!QFile::exists(path))
        return true;
    return prompts.askMessage(path + Msg::ExistsOverwrite, MessageKind::Confirmation,
                              MessageButton::Yes | MessageButton::No)
        == DialogResult::Yes;
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        brixFail(QStringLiteral("%1: nie można utworzyć pliku (%2)").arg(path, f.errorString()));
    if (f.write(bytes) != bytes.size() || !f.flush())
        brixFail(QStringLiteral("%1: błąd zapisu (%2)").arg(path, f.errorString()));
    f.close();
    if (f.error() != QFileDevice::NoError)
        brixFail(QStringLiteral("%1: błąd zamknięcia pliku (%2)").arg(path, f.errorString()));
}

constexpr std::array<std::array<uchar, 2>, 18> TarnLetters = {{
    {0xB9, 0xA0}, // ą
    {0xE6, 0x9B}, // ć
    {0xEA, 0x82}, // ę
    {0xB3, 0x9F}, // ł
    {0xF1, 0xA4}, // ń
    {0xF3, 0xA2}, // ó
    {0x9C, 0x87}, // ś
    {0xBF, 0x91}, // ż
    {0x9F, 0xA8}, // ź
    {0xA5, 0x8F}, // Ą
    {0xC6, 0x80}, // Ć
    {0xCA, 0x90}, // Ę
    {0xA3, 0x9C}, // Ł
    {0xD1, 0xA5}, // Ń
    {0xD3, 0x93}, // Ó
    {0x8C, 0x98}, // Ś
    {0xAF, 0x92}, // Ż
    {0x8F, 0x9D}, // Ź
}};

} // namespace

QByteArray ToTarnCharset(const QByteArray &text)
{
    QByteArray out = text;
    for (char &c : out) {
        for (const auto &pair : TarnLetters) {
            if (uchar(c) == pair[0]) {
                c = char(pair[1]);
                break;
            }
        }
    }
    return out;
}

QByteArray FromTarnCharset(const QByteArray &text)
{
    QByteArray out = text;
    for (char &c : out) {
        for (const auto &pair : TarnLetters) {
            if (uchar(c) == pair[1]) {
                c = char(pair[0]);
                break;
            }
        }
    }
    return out;
}

std::optional<std::vector<QString>> ReadRecordNames(const TournamentFiles &files)
{
    constexpr int RecordLength = 26, NameLength = 17;
    const QString path = files.namesRecords();
    QFile f(path);
    if (!f.exists())
        return std::nullopt;
    // A names file of thousands of players is some hundred kilobytes.
    if (f.size() > 16 * 1024 * 1024)
        brixFail(QStringLiteral("%1: plik zbyt duży na plik nazwisk").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        brixFail(QStringLiteral("%1: nie można otworzyć pliku (%2)").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        brixFail(QStringLiteral("%1: błąd odczytu (%2)").arg(path, f.errorString()));
    std::vector<QString> names;
    for (qsizetype at = 0; at + RecordLength <= bytes.size(); at += RecordLength)
        names.push_back(fromWin1250(FromTarnCharset(bytes.mid(at, NameLength))).simplified());
    return names;
}

QByteArray NamesRecord(const PlayerSlot &slot, bool convert)
{
    // IMIE is "?" or a looked-up value; an empty one counts as unknown.
    QByteArray name = (slot.IMIE.isEmpty() ? QByteArrayLiteral("?") : slot.IMIE.left(1)) + ' ' + slot.NAZWISKO;
    if (convert)
        name = ToTarnCharset(name);
    return fixedRight(withoutQuestionMarks(name), 17) + fixedLeft(withoutQuestionMarks(slot.WK), 4)
        + fixedRight(withoutQuestionMarks(slot.OKREG), 5);
}

bool WriteNamesList(const TournamentFiles &files, const std::vector<PlayerSlot> &slotTable, MessagePrompts &prompts)
{
    const QString path = files.namesList();
    if (!mayWrite(path, prompts))
        return false;
    QByteArray text;
    for (int i = 0; i < 11; ++i)
        text += "?\r\n";
    for (size_t i = 1; i < slotTable.size(); ++i) {
        const PlayerSlot &s = slotTable[i];
        text += QByteArray::number(s.number) + "\r\n";
        for (const QByteArray *field : {&s.IMIE, &s.NAZWISKO, &s.WK, &s.OKREG, &s.INFO, &s.KLUB, &s.ID})
            text += listValue(*field) + "\r\n";
    }
    writeWhole(path, text);
    return true;
}

bool WriteNamesRecords(const TournamentFiles &files, const std::vector<PlayerSlot> &slotTable, bool convert,
                       MessagePrompts &prompts)
{
    const QString path = files.namesRecords();
    if (!mayWrite(path, prompts))
        return false;
    QByteArray bytes;
    for (size_t i = 1; i < slotTable.size(); ++i)
        bytes += NamesRecord(slotTable[i], convert);
    writeWhole(path, bytes);
    return true;
}

const NamesBase::Layout NamesBase::ShortLayout{31, 2, 15, 17, 21, 26};
const NamesBase::Layout NamesBase::LongLayout{63, 12, 17, 29, 33, 58};

NamesBase::NamesBase(QByteArray bytes, const QString &path)
    : m_bytes(std::move(bytes)), m_path(path),
      m_layout(m_bytes.startsWith("FULL_NAMES_FOR_DIREV") ? LongLayout : ShortLayout)
{
}

NamesBaseRecord NamesBase::record(qsizetype index) const
{
    if (index < 0 || index >= count())
        brixFail(QStringLiteral("%1: zapis nr %2 poza plikiem").arg(m_path).arg(index));
    const char *r = m_bytes.constData() + index * m_layout.recordLength;
    const auto field = [r](int offset, int length) { return QByteArray(r + offset, length); };
    NamesBaseRecord out;
    out.identifier = field(m_layout.identifierOffset, 5);
    out.firstLetter = field(0, 1);
    out.name = trimBytes(field(m_layout.nameOffset, m_layout.nameLength));
    out.wk = trimBytes(field(m_layout.wkOffset, 4));
    QByteArray district = field(m_layout.districtOffset, 5);
    const qsizetype comma = district.indexOf(',');
    if (comma >= 0)
        district.truncate(comma);
    out.district = trimBytes(district);
    return out;
}

std::optional<NamesBaseRecord> NamesBase::find(const QByteArray &id) const
{
    const qsizetype n = count();
    for (qsizetype i = 0; i < n; ++i) {
        const char *field = m_bytes.constData() + i * m_layout.recordLength + m_layout.identifierOffset;
        if (id.size() == 5 && memcmp(field, id.constData(), 5) == 0)
            return record(i);
    }
    return std::nullopt;
}

NamesBase OpenNamesBase(const QString &path)
{
    const QString found = existingPathAnyCase(path);
    QFile f(found);
    if (!f.open(QIODevice::ReadOnly))
        brixFail(QStringLiteral("%1: nie można otworzyć bazy nazwisk (%2)").arg(found, f.errorString()));
    if (f.size() > MaxNamesBaseBytes)
        brixFail(QStringLiteral("%1: plik za duży na bazę nazwisk (%2 bajtów)").arg(found).arg(f.size()));
    // Read in pieces up to the cap: one read(MaxNamesBaseBytes + 1) reserves
    // the whole cap (twice over) for every base, however small, and keeps it
    // as long as the base lives; a 32-bit process may not find that much
    // room at all. The cap still holds for a file that grows while read.
    QByteArray bytes;
    while (bytes.size() <= MaxNamesBaseBytes) {
        const QByteArray piece = f.read(std::min<qint64>(64 * 1024, MaxNamesBaseBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    bytes.squeeze();
    if (f.error() != QFileDevice::NoError)
        brixFail(QStringLiteral("%1: błąd odczytu (%2)").arg(found, f.errorString()));
    if (bytes.size() > MaxNamesBaseBytes)
        brixFail(QStringLiteral("%1: plik za duży na bazę nazwisk").arg(found));
    return NamesBase(bytes, found);
}
