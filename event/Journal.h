#pragma once

#include "files/results/RowRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class TournamentFiles;

// The journal of an event: every change a director makes to the results
// (a correction, a mark cleared, all marks cleared) and every pass that took
// results, one line each, appended to a UTF-8 text file beside the
// tournament that a person can read (TOURNAMENT-dziennik.txt). Nothing is
// ever rewritten or removed.
//
// A line is tab-separated: time, computer, what, the cell, the row's ID
// ("#57", empty where there is none), before, after.
struct JournalEntry
{
    QDateTime time;
    QString computer;
    QString what;  // one of the kinds below
    QString cell;  // "A3, rozdanie 14, runda 2"; empty for a pass or all marks
    int64_t id = 0;
    QString before;
    QString after;

    QString toLine() const;
    // Reads a line written by toLine; an entry with an empty `what` for any
    // other line.
    static JournalEntry fromLine(const QString &line);
};

namespace JournalKind {
inline const QString Correction = QStringLiteral("poprawka");
inline const QString MarkCleared = QStringLiteral("zgaszone zaznaczenie");
inline const QString AllMarksCleared = QStringLiteral("zgaszone wszystkie zaznaczenia");
inline const QString Pass = QStringLiteral("przebieg");
inline const QString Deals = QStringLiteral("rozdania");
}

// A new entry of this computer, now. `cell` as JournalCell names it (empty
// for a pass or all marks), `id` the ReceivedData row (0 for none).
JournalEntry NewJournalEntry(const QString &what, const QString &cell = QString(), int64_t id = 0);
// How the journal names a cell: "stół A3, rozdanie 14, runda 2" (no round
// where none is known).
QString JournalCell(const QString &tableHeader, int32_t board, int32_t round);
// What the terminal sent, in one line: "4 S x N +1 HK", "PASS", "35%-60%".
QString JournalResult(const ReceivedResult &result);

class Journal
{
public:
    // The journal of a tournament (TournamentFiles::journal).
    explicit Journal(const TournamentFiles &files);
    const QString &path() const { return m_path; }

    // Appends one line, flushed to the disk before it returns. Throws
    // BrixError naming the file when it cannot be written.
    void append(const JournalEntry &entry) const;
    // The whole journal as text; empty when there is none yet. Throws
    // BrixError when it exists and cannot be read.
    QString text() const;
    QList<JournalEntry> entries() const;

private:
    QString m_path;
};
