/*
 * Opens an event and writes out the text of its journal unchanged, without refreshing the session
 * first.
 */
#include "app/brixcli/Command.h"
#include "app/brixcli/EventOpen.h"

#include "base/CommandLine.h"
#include "event/Journal.h"
#include "files/tournament/TournamentState.h"

namespace {
int run(const QStringList &argv, QTextStream &out)
{
    const CommandLine args(argv, {}, {});
    args.allowPositional(1);
    const OpenEvent event(args.requirePositional(0, QStringLiteral("FILE.bws")), args);
    // The journal is found through the tournament files held in the event's state, so the event
    // has to be opened before it can be read. The text goes out as Journal gives it, with no
    // newline added.
    out << Journal(event.state.files()).text();
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("journal"),
    QStringLiteral("print the journal of an event's changes"),
    QStringLiteral("Usage: brixcli journal FILE.bws\n\n"
                   "Prints the journal kept beside the tournament (TOURNAMENT-dziennik.txt): one\n"
                   "tab-separated line per change, as brix and brixcli wrote it: time, computer,\n"
                   "what (poprawka, zgaszone zaznaczenie, zgaszone wszystkie zaznaczenia, przebieg),\n"
                   "the cell, the row's ID, before, after. Nothing when there is no journal yet.\n"),
    &run,
});
} // namespace
