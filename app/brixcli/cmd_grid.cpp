/*
 * Prints either the whole status grid of an event or the details of one cell, both taken from the
 * record of an opened session. The registration at the bottom ties the command word to run, which
 * parses the arguments, opens the event, refreshes the session and then picks the output.
 */
#include "app/brixcli/Command.h"
#include "app/brixcli/EventOpen.h"
#include "base/CommandLine.h"

#include "event/StatusGrid.h"
#include "present/EventTexts.h"

namespace {
int run(const QStringList &argv, QTextStream &out)
{
    // The first list holds options that take a value, the second plain switches. --slot is not
    // read here, because args goes on to OpenEvent.
    const CommandLine args(argv, {QStringLiteral("--slot"), QStringLiteral("--cell")}, {QStringLiteral("--counts")});
    args.allowPositional(1);
    OpenEvent event(args.requirePositional(0, QStringLiteral("FILE.bws")), args);
    // The grid, the cell text and the counts all come from the record, so the refresh has to come
    // first.
    event.session.refresh();
    if (args.has(QStringLiteral("--cell"))) {
        // When no cell is found, an empty line is printed and the status is still 0.
        const std::optional<CellId> cell = event.findCell(args.value(QStringLiteral("--cell")));
        out << (cell ? EventTexts::cellDetails(event.session.record(), *cell) : QString()) << "\n";
        return 0;
    }
    out << event.session.record().grid().toText();
    if (args.has(QStringLiteral("--counts"))) {
        const EventRecord::Counts counts = event.session.record().counts();
        out << "wyniki: " << counts.taken << "/" << counts.expected << "\n";
    }
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("grid"),
    QStringLiteral("print the status grid of tables against boards"),
    QStringLiteral("Usage: brixcli grid FILE.bws [--slot N]\n\n"
                   "Prints the grid the window shows: a row per table (headers as \" 1\", \"H1\",\n"
                   "\"A1\"...), a column per board (printed numbers), and in each cell the round of\n"
                   "the result taken over by this copy (--slot N, default 0), \".\" where none.\n\n"
                   "  --cell ROWHEADER:BOARD   print instead what the window's tool tip says of\n"
                   "                           that cell (A3:14, 3:14, H2:7)\n"
                   "  --counts                 after the grid, the line the window shows beside\n"
                   "                           its status: results in Tarn's files out of those\n"
                   "                           the movement expects in the rounds begun\n"),
    &run,
});
} // namespace
