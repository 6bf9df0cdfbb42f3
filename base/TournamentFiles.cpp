/*
 * Settles once whether a tournament is for pairs or individuals, then builds its file names from
 * the shared base and that flag. Names are looked up on disk at each call, so a file created later
 * is found under its actual spelling.
 */
#include "base/TournamentFiles.h"

#include "base/TarnPath.h"

#include <QFileInfo>

TournamentFiles TournamentFiles::chosen(const QString &tournamentFile)
{
    const QString base = cutExtension(tournamentFile);
    // The rest after the base includes the dot: "T1.ind" leaves ".IND" and gives false; a name
    // without extension counts as pairs.
    return {base, tournamentFile.mid(base.size()).toUpper() != QLatin1String(".IND")};
}

TournamentFiles TournamentFiles::beside(const QString &base)
{
    // With both files present the .inf wins.
    const bool individual =
        QFileInfo::exists(tarnPath(base, QStringLiteral(".ind"))) && !QFileInfo::exists(tarnPath(base, QStringLiteral(".inf")));
    return {base, !individual};
}

QString TournamentFiles::tournamentExtension(bool isPairs)
{
    return isPairs ? QStringLiteral(".inf") : QStringLiteral(".ind");
}

QString TournamentFiles::file(const char *pairs, const char *individual) const
{
    return tarnPath(m_base, QString::fromLatin1(m_isPairs ? pairs : individual));
}

QString TournamentFiles::tournament() const { return file(".inf", ".ind"); }
QString TournamentFiles::numbering() const { return file(".INR", ".INR"); }
QString TournamentFiles::scores() const { return file(".ZAP", ".ZAI"); }
QString TournamentFiles::contracts() const { return file(".KNT", ".KNT"); }
QString TournamentFiles::namesList() const { return file(".LU2", ".LU1"); }
QString TournamentFiles::namesRecords() const { return file(".LUC", ".LZA"); }
QString TournamentFiles::bws() const { return file(".bws", ".bws"); }

QString TournamentFiles::journal() const
{
    // Joined directly, without the any-case search the other files get.
    return m_base + QStringLiteral("-dziennik.txt");
}
