/*
 * Opens an existing database for the event and prints a summary of what was found and stored. The
 * work is done by OpenExistingBws, which gets an empty state and settings and puts its questions
 * to the prompts of CliAnswers. Afterwards the notices come out first, then facts drawn from the
 * outcome, the state and the computer's name.
 */
#include "app/brixcli/CliAnswers.h"
#include "app/brixcli/Command.h"
#include "base/CommandLine.h"
#include "base/RunSettings.h"

#include "bws/Clients.h"
#include "event/EventSettings.h"
#include "event/OpenBws.h"
#include "files/tournament/TournamentState.h"

namespace {
int run(const QStringList &argv, QTextStream &out)
{
    const CommandLine args(argv, {}, {});
    args.allowPositional(1);
    const QString file = args.requirePositional(0, QStringLiteral("FILE.bws"));

    // The state starts empty and is filled by the opening, so its tables, boards and kind mean
    // something only after the call below has returned.
    TournamentState state;
    RunSettings settings;
    CliAnswers answers;
    // This goes straight to OpenExistingBws and not through OpenEvent, because here the computer
    // is meant to be registered as the server, which the other commands avoid.
    const OpenBwsOutcome outcome = OpenExistingBws(state, settings, file, answers.prompts());

    for (const QString &notice : answers.noticeLines())
        out << "notice: " << notice << "\n";
    // The answer No means that the settings were not edited but kept as the database holds them,
    // and this is the case reported as stored. Any other result of the dialog is reported as not
    // stored.
    out << "file: " << outcome.path << "\n"
        << "tournament: " << (state.isPairs ? "pairs" : "individual") << "\n"
        << "tables: " << state.totalTables << "\n"
        << "boards: " << state.boardCount << "\n"
        << "server: " << ComputerName() << "\n"
        << "terminal settings: "
        << (outcome.dialogResult == EventSettingsAnswer::No ? "stored as they stand" : "not stored") << "\n"
        << "player identifiers: " << (state.playerIdsOn ? "on" : "off") << "\n";
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("open"),
    QStringLiteral("open an existing .bws for the event"),
    QStringLiteral("Usage: brixcli open FILE.bws\n\n"
                   "Opens a Bridgemate database that already exists (any letter case), as the\n"
                   "command \"Otwórz bazę pierniczkową\" does: this computer is registered as the\n"
                   "server of every table, the tournament file beside it (FILE.inf or FILE.ind)\n"
                   "is read again, and the terminal settings are kept as the database holds\n"
                   "them (the settings dialog answered \"Nie\"); Bridgemate Pro Control is not\n"
                   "started. When a time stored in the database is out of range the settings\n"
                   "are not stored, with a notice.\n\n"
                   "Output: notices first (\"notice: ...\"), then the file, the kind of\n"
                   "tournament, its tables and boards, the computer registered, whether the\n"
                   "settings were stored and whether player identifiers are entered on the\n"
                   "terminals.\n\n"
                   "Exit status 0 on success, 1 when the database or the tournament file beside\n"
                   "it cannot be used, 2 on bad arguments.\n"),
    &run,
});
} // namespace
