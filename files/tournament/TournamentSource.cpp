#include "files/tournament/TournamentSource.h"

#include "base/BrixError.h"
#include "base/TarnPath.h"
#include "files/tournament/TText.h"

#include <QFile>

namespace {
// A board numbering is a few lines; anything this big is not one.
constexpr qint64 MaxNumberingBytes = 16 * 1024 * 1024;

QString extensionOf(bool isPairs)
{
    return isPairs ? QStringLiteral(".inf") : QStringLiteral(".ind");
}
} // namespace

TournamentFileSource::TournamentFileSource(const QString &chosenFile)
    : m_base(cutExtension(chosenFile)),
      m_isPairs(chosenFile.mid(cutExtension(chosenFile).size()).toUpper() != QLatin1String(".IND"))
{
}

TournamentFileSource::TournamentFileSource(const QString &base, bool isPairs) : m_base(base), m_isPairs(isPairs) {}

QString TournamentFileSource::tournamentFile() const
{
    return tarnPath(m_base, extensionOf(m_isPairs));
}

QByteArray TournamentFileSource::tournamentBytes() const
{
    return TText::readFile(tournamentFile());
}

QString TournamentFileSource::numberingFile() const
{
    return tarnPath(m_base, QStringLiteral(".INR"));
}

std::optional<QByteArray> TournamentFileSource::numberingBytes() const
{
    const QString file = numberingFile();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (f.size() > MaxNumberingBytes)
        brixFail(QStringLiteral("%1: plik jest za duży").arg(file));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        brixFail(QStringLiteral("%1: błąd odczytu (%2)").arg(file, f.errorString()));
    return data;
}

TournamentBytes::TournamentBytes(const QString &base, bool isPairs, const QByteArray &tournament,
                                 const std::optional<QByteArray> &numbering)
    : m_base(base), m_isPairs(isPairs), m_tournament(tournament), m_numbering(numbering)
{
}

QString TournamentBytes::tournamentFile() const
{
    return m_base + extensionOf(m_isPairs);
}
