/*
 * Reads a tournament's two files from disk for the parsers, or names bytes already in memory. A
 * tournament file that cannot be read is an error, while a numbering that cannot be opened is an
 * ordinary case and gives nullopt.
 */
#include "files/tournament/TournamentSource.h"

#include "base/BrixError.h"
#include "base/TarnPath.h"
#include "files/tournament/TText.h"

#include <QFile>

namespace {
// A board numbering is a few lines; anything this big is not one.
constexpr qint64 MaxNumberingBytes = 16 * 1024 * 1024;
} // namespace

QString TournamentFileSource::tournamentFile() const
{
    return m_files.tournament();
}

QByteArray TournamentFileSource::tournamentBytes() const
{
    return TText::readFile(tournamentFile());
}

QString TournamentFileSource::numberingFile() const
{
    return m_files.numbering();
}

std::optional<QByteArray> TournamentFileSource::numberingBytes() const
{
    const QString file = numberingFile();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Tested before readAll, so that an oversized file is refused without being loaded.
    if (f.size() > MaxNumberingBytes)
        brixFail(QStringLiteral("%1: plik jest za duży").arg(file));
    QByteArray data = f.readAll();
    // readAll returns what it got even when it fails, so without this check a cut-off numbering
    // would pass for a whole one.
    if (f.error() != QFileDevice::NoError)
        brixFail(QStringLiteral("%1: błąd odczytu (%2)").arg(file, f.errorString()));
    return data;
}

TournamentBytes::TournamentBytes(const TournamentFiles &files, const QByteArray &tournament,
                                 const std::optional<QByteArray> &numbering)
    : m_files(files), m_tournament(tournament), m_numbering(numbering)
{
}

QString TournamentBytes::tournamentFile() const
{
    return m_files.base() + TournamentFiles::tournamentExtension(m_files.isPairs());
}
