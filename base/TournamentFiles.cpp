#include "base/TournamentFiles.h"

#include "base/TarnPath.h"

#include <QFileInfo>

TournamentFiles TournamentFiles::chosen(const QString &tournamentFile)
{
    const QString base = cutExtension(tournamentFile);
    return {base, tournamentFile.mid(base.size()).toUpper() != QLatin1String(".IND")};
}

TournamentFiles TournamentFiles::beside(const QString &base)
{
    const bool individual =
        QFileInfo::exists(tarnPath(base, QStringLiteral(".ind"))) && !QFileInfo::exists(tarnPath(base, QStringLiteral(".inf")));
    return {base, !individual};
}

QString TournamentFiles::tournamentExtension(bool isPairs)
{
    return isPairs ? QStringLiteral(".inf") : QStringLiteral(".ind");
}

QString TournamentFiles::tournament() const
{
    return tarnPath(m_base, tournamentExtension(m_isPairs));
}

QString TournamentFiles::numbering() const
{
    return tarnPath(m_base, QStringLiteral(".INR"));
}

QString TournamentFiles::scoresExtension(bool isPairs)
{
    return isPairs ? QStringLiteral(".ZAP") : QStringLiteral(".ZAI");
}

QString TournamentFiles::scores() const
{
    return tarnPath(m_base, scoresExtension(m_isPairs));
}

QString TournamentFiles::contracts() const
{
    return tarnPath(m_base, QStringLiteral(".KNT"));
}

QString TournamentFiles::namesList() const
{
    return tarnPath(m_base, m_isPairs ? QStringLiteral(".LU2") : QStringLiteral(".LU1"));
}

QString TournamentFiles::namesRecords() const
{
    return tarnPath(m_base, m_isPairs ? QStringLiteral(".LUC") : QStringLiteral(".LZA"));
}

QString TournamentFiles::bws() const
{
    return tarnPath(m_base, QStringLiteral(".bws"));
}

QString TournamentFiles::journal() const
{
    return m_base + QStringLiteral("-dziennik.txt");
}
