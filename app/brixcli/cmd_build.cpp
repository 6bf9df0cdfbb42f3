/*
 * Builds the Bridgemate database of one tournament and prints a summary of what was written. The
 * options go into a CliAnswers object, whose prompts then stand in for the dialogs while
 * BuildBwsFromTournament runs. The build fills `state` and `result`, and the summary is taken from
 * these. The summary is printed only after a successful build; a refusal or an abandoned opening
 * leaves the function before any of it.
 */
#include "app/brixcli/CliAnswers.h"
#include "app/brixcli/Command.h"
#include "base/BrixError.h"
#include "base/CommandLine.h"
#include "base/MessageTexts.h"
#include "base/RunSettings.h"
#include "bws/Clients.h"
#include "event/BuildBws.h"
#include "event/OpenBws.h"
#include "files/tournament/TournamentState.h"

namespace {

// Takes each character as one section letter: "ABC" becomes "A, B, C".
QString letterList(const QString &letters)
{
    QStringList out;
    for (const QChar c : letters)
        out << QString(c);
    return out.join(QStringLiteral(", "));
}

int runBuild(const QStringList &arguments, QTextStream &out)
{
    // --overwrite belongs to this command and not to CliAnswers, so it is added to the switches
    // here and its value is copied into the answers below. `yes` stays unset, so a yes/no question
    // that no option covers ends the build with an error.
    const CommandLine args(arguments, CliAnswers::valueOptions(), CliAnswers::switches() + QSet<QString>{QStringLiteral("--overwrite")});
    CliAnswers answers;
    // Without --overwrite, an existing .bws is not a question but an error
    // that says how to replace it.
    answers.existingIsError = true;
    answers.readOptions(args);
    answers.overwrite = args.has(QStringLiteral("--overwrite"));
    const QStringList &files = args.positional();
    // No file and two files are refused alike, before any tournament is read.
    if (files.size() != 1)
        throw UsageError{QStringLiteral("give one tournament file (.INF or .IND)")};
    const QString file = files.first();

    TournamentState state;
    RunSettings settings;
    BuildBwsResult result;
    // The terminal settings dialog is answered "Nie": the settings are stored
    // as the build wrote them and Bridgemate Pro Control is not started.
    if (!BuildBwsFromTournament(state, settings, file, answers.prompts(), BuildBwsOptions{}, &result)) {
        // The normal notice lines below are not reached on this path, so the notices collected so
        // far are put into the error itself: two notices "x" and "y" add " (x; y)". They often
        // hold the reason, which the fixed text cannot give.
        QString text = QStringLiteral("%1: opening abandoned: a slot of the non-typical sector has no table or round").arg(file);
        const QStringList notices = answers.prompts().notices();
        if (!notices.isEmpty())
            text += QStringLiteral(" (") + notices.join(QStringLiteral("; ")) + QLatin1Char(')');
        brixFail(text);
    }

    for (const QString &notice : answers.noticeLines())
        out << "notice: " << notice << "\n";
    // The counts and the path come from what the build reported, not from the file name typed on
    // the command line.
    const BwsContents &c = result.contents;
    out << "file: " << result.path << "\n"
        << "tournament: " << (state.isPairs ? "pairs" : "individual") << "\n"
        << "sections: " << c.sections << " (" << letterList(c.letters) << ")\n"
        << "tables: " << c.tables << "\n"
        << "seats: " << c.seats << "\n"
        << "RoundData rows: " << c.roundDataRows << "\n"
        << "server: " << ComputerName() << "\n"
        << "player identifiers: " << (state.playerIdsOn ? "on" : "off") << "\n";
    return 0;
}

// This object is built during static initialisation, in no fixed order relative to the static
// objects of other source files. The usage text must therefore not depend on such objects;
// optionsUsage() meets this by returning a plain literal.
const CommandRegistration registration(Command{
    QStringLiteral("build"),
    QStringLiteral("build the Bridgemate database (.bws) of a tournament"),
    QStringLiteral("Usage: brixcli build FILE [--overwrite] [OPTIONS]\n\n"
                   "Reads a Tarn tournament, FILE.INF (pairs) or FILE.IND (individual), in any\n"
                   "letter case, and builds the Bridgemate database FILE.bws beside it, as the\n"
                   "command \"Otwórz turniej Tarna\" does: sections, tables, seats, the movement\n"
                   "(one RoundData row per slot) and the terminal settings. Then the database is\n"
                   "opened for the event: this computer is registered as the server of every\n"
                   "table and the terminal settings are kept as built (the settings dialog\n"
                   "answered \"Nie\"); Bridgemate Pro Control is not started. Like opening the\n"
                   "tournament in brix, this creates the contract file FILE.KNT when it is\n"
                   "missing.\n\n"
                   "  --overwrite          replace an existing FILE.bws (without it, an existing\n"
                   "                       file is an error and is left alone)\n"
                   "A non-typical sector is resolved with the options:\n")
        + CliAnswers::optionsUsage()
        + QStringLiteral("\nOutput: the file, the kind of tournament, the sections and their letters,\n"
                         "the tables, seats and RoundData rows written, the computer registered and\n"
                         "whether player identifiers are entered on the terminals; notices shown on\n"
                         "the way come first, as \"notice: ...\" lines.\n\n"
                         "Exit status 0 on success, 1 when the tournament or the database cannot be\n"
                         "used or the opening is abandoned, 2 on bad arguments.\n"),
    &runBuild,
});

} // namespace
