#pragma once

#include "files/players/PlayerSlot.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class MessagePrompts;
class TournamentFiles;

// Tarn's two names files beside the tournament: the list file (".LU2" pairs,
// ".LU1" individual), eight CR LF lines per player in Windows-1250, and the
// record file (".LUC" pairs, ".LZA" individual), 26 bytes per player.
//
// In the list file a line break (or any other control character) inside a
// value is written as a space, so every player keeps his eight lines.
//
// `slotTable` is indexed from 1 like the other lists of a tournament: slotTable[0]
// is present and not written; entries 1..size()-1 are, in that order.
//
// When the file exists (whatever the case of its name) the director is asked
// "<path> istnieje.\nNadpisać?"; any answer but Yes leaves it as it is and
// the function returns false. Otherwise the file is written anew and true is
// returned. A file that cannot be created or written throws BrixError naming
// it; what was written so far stays on disk.
bool WriteNamesList(const TournamentFiles &files, const std::vector<PlayerSlot> &slotTable, MessagePrompts &prompts);

// `convert`: the names come in Windows-1250 (player database) and go into
// Tarn's character set; false when they come from the names base already in it.
bool WriteNamesRecords(const TournamentFiles &files, const std::vector<PlayerSlot> &slotTable, bool convert,
                       MessagePrompts &prompts);

// The 18 Polish letters from Windows-1250 into Tarn's character set, byte by
// byte; every input byte is looked at once, so a replaced byte is never
// replaced again. Other bytes pass unchanged.
QByteArray ToTarnCharset(const QByteArray &text);

// Tarn's character set back into Windows-1250: the 18 Polish letters, byte by byte.
QByteArray FromTarnCharset(const QByteArray &text);

// The names of the record file, one a slot in the file's order: the 17-byte
// name ("J Kowalski") in Tarn's character set, as text, trimmed; empty where
// nothing is known. Nothing when there is no record file. Throws BrixError
// naming the file when it is there but cannot be read.
std::optional<std::vector<QString>> ReadRecordNames(const TournamentFiles &files);

// The 26-byte record of one slot (name 17, WK 4, district 5).
QByteArray NamesRecord(const PlayerSlot &slot, bool convert);

// One record of the names base, its fields as a slot takes them over.
struct NamesBaseRecord
{
    QByteArray identifier;  // the 5 bytes compared with a slot's ID
    QByteArray firstLetter; // 1 byte, becomes IMIE
    QByteArray name;        // trimmed, becomes NAZWISKO
    QByteArray wk;          // trimmed
    QByteArray district;    // before its first comma, trimmed; becomes OKREG
};

// The names base of Rolvex (a .BAN file), read whole. Its first 20 bytes decide
// the layout: "FULL_NAMES_FOR_DIREV" gives 63-byte records, anything else 31.
// Records are counted from the start of the file, that first one included;
// a shorter remainder at the end is no record.
class NamesBase
{
public:
    struct Layout
    {
        int recordLength;
        int nameOffset, nameLength;
        int wkOffset;
        int districtOffset;
        int identifierOffset;
    };
    static const Layout ShortLayout; // 31 bytes
    static const Layout LongLayout;  // 63 bytes

    NamesBase(QByteArray bytes, const QString &path);

    const QString &path() const { return m_path; }
    int recordLength() const { return m_layout.recordLength; }
    const Layout &layout() const { return m_layout; }
    qsizetype count() const { return m_bytes.size() / m_layout.recordLength; }
    NamesBaseRecord record(qsizetype index) const; // 0 <= index < count(); else BrixError

    // The first record, from the start of the file, whose identifier equals `id`.
    std::optional<NamesBaseRecord> find(const QByteArray &id) const;

private:
    QByteArray m_bytes;
    QString m_path;
    Layout m_layout;
};

// Opens and reads the names base. Throws BrixError naming the file when it
// cannot be opened or read, or is far too large to be a names base.
NamesBase OpenNamesBase(const QString &path);
