#include "shell/base/CommandLine.h"
#include "tools/brixcli/Command.h"
#include "tools/brixcli/EventOpen.h"

#include "event/StatusGrid.h"

namespace {
int run(const QStringList &argv, QTextStream &out)
{
    const CommandLine args(argv, {QStringLiteral("--slot")}, {});
    args.allowPositional(1);
    OpenEvent event(args.requirePositional(0, QStringLiteral("FILE.bws")), args);
    event.session.refresh();
    out << event.session.grid().toText();
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("grid"),
    QStringLiteral("print the status grid of tables against boards"),
    QStringLiteral("Usage: brixcli grid FILE.bws [--slot N]\n\n"
                   "Prints the grid the window shows: a row per table (headers as \" 1\", \"H1\",\n"
                   "\"A1\"...), a column per board (printed numbers), and in each cell the round of\n"
                   "the result taken over by this copy (--slot N, default 0), \".\" where none.\n"),
    &run,
});
} // namespace
