/*
 * Turns the identifiers typed on the terminals into names files and reports what was done. After
 * the event is opened, the path of the names base is put in its settings, and ReadIdentifiers then
 * does the work, asking its questions through the prompts of CliAnswers. Notices are printed
 * before the summary, and also when the run fails. The summary names the source that was really
 * used, the counts and the fate of each names file.
 */
#include "app/brixcli/CliAnswers.h"
#include "app/brixcli/Command.h"
#include "app/brixcli/EventOpen.h"
#include "base/CommandLine.h"

#include "base/BrixError.h"
#include "base/StoredPaths.h"
#include "base/TarnPath.h"
#include "event/ReadIdentifiers.h"

#include <QDir>

namespace {

// Called on both ways out of ReadIdentifiers, so the notices read the same whether the run
// succeeds or fails.
void printNotices(QTextStream &out, const CliAnswers &answers)
{
    for (const QString &n : answers.noticeLines())
        out << "notice: " << n << "\n";
}

void printFile(QTextStream &out, const QString &path, bool written)
{
    // The flag is false when the file was left alone because it exists, and the line then points
    // to the option that replaces it.
    if (written)
        out << "written: " << QDir::toNativeSeparators(path) << "\n";
    else
        out << "skipped: " << QDir::toNativeSeparators(path) << " exists (--overwrite replaces it)\n";
}

int run(const QStringList &argv, QTextStream &out)
{
    const CommandLine args(argv, {QStringLiteral("--names-base-path")},
                       {QStringLiteral("--names-base"), QStringLiteral("--overwrite")});
    const QString bws = args.requirePositional(0, QStringLiteral("FILE.bws"));
    if (args.positional().size() > 1)
        throw UsageError{QStringLiteral("one .bws only, not \"%1\"").arg(args.positional().at(1))};

    // The state as opening the .bws gives it, without registering this
    // computer or asking about the terminals; the identifiers are read
    // through the session's connection.
    OpenEvent event(bws, args);
    // The path is set even without --names-base, because a run that starts with the player
    // database can fall back on the names base. It must be in the settings before ReadIdentifiers
    // is called. A path given on the command line is matched in any letter case and takes the
    // place of the one from the stored TARN.INI.
    event.settings.namesBasePath = args.has(QStringLiteral("--names-base-path"))
        ? existingPathAnyCase(args.value(QStringLiteral("--names-base-path")))
        : NamesBaseFromTarnIni(ReadStoredPaths().tarnIni);

    CliAnswers answers;
    // This is the standing answer to whether existing names files may be replaced. It must be set
    // before the prompts are used.
    answers.overwrite = args.has(QStringLiteral("--overwrite"));
    NamesRun result;
    // result is declared outside the block because the summary below needs it. A failure is passed
    // on with a bare throw, which keeps the original exception, so the caller still sees the
    // error.
    try {
        result = ReadIdentifiers(event.session,
                                 args.has(QStringLiteral("--names-base")) ? NamesSource::NamesBase
                                                                          : NamesSource::PlayerDatabase,
                                 answers.prompts());
    } catch (const BrixError &) {
        printNotices(out, answers); // what the director was told before the run stopped
        throw;
    }

    printNotices(out, answers);
    // The source is taken from the result and not from the switch: without --names-base the names
    // may still have come from the names base.
    if (result.fromPlayerDatabase)
        out << "names from the player database\n";
    else
        out << "names from the names base " << QDir::toNativeSeparators(event.settings.namesBasePath) << "\n";
    out << "identifiers placed: " << result.identifiersPlaced << ", players found: " << result.playersFound << "\n";
    // An empty name means that the run had no list file, so no line is printed for it. The record
    // file is reported in every successful run.
    if (!result.listFile.isEmpty())
        printFile(out, result.listFile, result.listWritten);
    printFile(out, result.recordFile, result.recordWritten);
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("names"),
    QStringLiteral("write Tarn's names files from the identifiers typed on the terminals"),
    QStringLiteral(
        "Usage: brixcli names FILE.bws [--names-base] [--names-base-path FILE] [--overwrite]\n\n"
        "Does what \"Czytaj identyfikatory\" does for the event of FILE.bws (the tournament\n"
        "file lies beside it). Every identifier of the table PlayerNumbers is credited\n"
        "to whoever sat at that seat in round 1, the players are looked up and Tarn's\n"
        "names files are written beside the tournament.\n\n"
        "By default (\"cezarowe\") the names come from the Ludex player database named by\n"
        "the setting QVX/Ludex DatabaseName: the list file (.LU2 pairs, .LU1 individual)\n"
        "and the record file (.LUC, .LZA) are written. When no player database is named\n"
        "or it cannot be opened, the names base is used instead, as in brix.\n"
        "  --names-base         take the names from Rolvex's names base (.BAN); only the\n"
        "                       record file is written\n"
        "  --names-base-path FILE\n"
        "                       the names base; otherwise the line after [NAZWISKA] in the\n"
        "                       TARN.INI of the stored paths (QVX/Tarn Vornik, value Tarn)\n"
        "  --overwrite          replace names files that exist; without it they are\n"
        "                       skipped, each with a line saying so\n\n"
        "Prints every notice brix would show (\"notice: ...\") and each file written or\n"
        "skipped. A names base that is not known or cannot be read stops the command\n"
        "with exit status 1 before anything is written.\n"),
    &run,
});

} // namespace
