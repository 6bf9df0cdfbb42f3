/*
 * Turns changes to an event into tab-separated lines and back. NewJournalEntry stamps time and
 * computer, the caller fills in before and after, and append() writes toLine() at the end of the
 * file; entries() passes the lines of text() through fromLine(). The two line methods must agree
 * on the number and order of the fields.
 */
#include "event/Journal.h"

#include "base/BrixError.h"
#include "base/Numbers.h"
#include "base/TournamentFiles.h"
#include "bws/Clients.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Used for both writing and parsing, so milliseconds are lost on the way through the file.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A field never holds the journal's separators.
QString field(const QString &text)
{
    // A tab or line feed becomes a space while a carriage return vanishes, so a CR LF pair leaves
    // a single space.
    QString out = text;
    out.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.remove(QLatin1Char('\r'));
    return out;
}
} // namespace

QString JournalEntry::toLine() const
{
    return QStringList{time.toString(TimeFormat), field(computer), field(what), field(cell),
                       id > 0 ? QStringLiteral("#%1").arg(id) : QString(), field(before), field(after)}
        .join(QLatin1Char('\t'));
}

JournalEntry JournalEntry::fromLine(const QString &line)
{
    JournalEntry e;
    const QStringList f = line.split(QLatin1Char('\t'));
    // toLine puts out seven fields even when some are empty, and field() leaves no stray tabs to
    // upset the count. The entry returned here has an empty what, which entries() takes as the
    // sign to skip it.
    if (f.size() != 7)
        return e;
    e.time = QDateTime::fromString(f.at(0), TimeFormat);
    e.computer = f.at(1);
    e.what = f.at(2);
    e.cell = f.at(3);
    // "#57" gives 57; a text without the sign or without a valid number leaves 0, the value for no
    // row.
    if (f.at(4).startsWith(QLatin1Char('#')))
        e.id = ToInt64(QStringView(f.at(4)).mid(1), NumberRule::Digits).value_or(0);
    e.before = f.at(5);
    e.after = f.at(6);
    return e;
}

JournalEntry NewJournalEntry(const QString &what, const QString &cell, int64_t id)
{
    JournalEntry e;
    e.time = QDateTime::currentDateTime();
    e.computer = ComputerName();
    e.what = what;
    e.cell = cell;
    e.id = id;
    return e;
}

QString JournalCell(const QString &tableHeader, int32_t board, int32_t round)
{
    QString cell = QStringLiteral("stół %1, rozdanie %2").arg(tableHeader.trimmed()).arg(board);
    if (round > 0)
        cell += QStringLiteral(", runda %1").arg(round);
    return cell;
}

QString JournalResult(const ReceivedResult &r)
{
    const QString remarks = NormalisedRemarks(r.remarks);
    // Remarks with a percent sign stand for the whole result, so the contract's parts are left
    // out.
    if (remarks.contains(QLatin1Char('%')))
        return remarks;
    QStringList parts{r.contract.trimmed(), r.declarer.trimmed(), r.result.trimmed(), r.lead.trimmed()};
    // Empty parts are dropped before joining, so a missing lead or declarer leaves no double
    // spaces.
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

Journal::Journal(const TournamentFiles &files) : m_path(files.journal()) {}

void Journal::append(const JournalEntry &entry) const
{
    QFile f(m_path);
    const QByteArray line = (entry.toLine() + QLatin1Char('\n')).toUtf8();
    // QFile buffers its writes, so a full disk may show only at the flush. The exception stops a
    // caller that journals before it commits.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(line) != line.size() || !f.flush())
        throw BrixError(QStringLiteral("%1: nie można dopisać do dziennika zmian (%2); zmiana nie została zrobiona")
                            .arg(QFileInfo(m_path).fileName(), f.errorString()));
}

QString Journal::text() const
{
    QFile f(m_path);
    if (!f.exists())
        return QString();
    if (!f.open(QIODevice::ReadOnly))
        throw BrixError(QStringLiteral("%1: nie można odczytać dziennika zmian (%2)").arg(m_path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

QList<JournalEntry> Journal::entries() const
{
    QList<JournalEntry> out;
    for (const QString &line : text().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const JournalEntry e = JournalEntry::fromLine(line);
        if (!e.what.isEmpty())
            out << e;
    }
    return out;
}
