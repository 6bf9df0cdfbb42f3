#include "app/brixcli/Command.h"
#include "app/brixcli/EventOpen.h"

#include "event/Traveller.h"
#include "present/EventTexts.h"
#include "base/BrixError.h"
#include "base/CommandLine.h"

namespace {
int run(const QStringList &argv, QTextStream &out)
{
    const CommandLine args(argv, {QStringLiteral("--slot")}, {});
    args.allowPositional(2);
    const QString file = args.requirePositional(0, QStringLiteral("FILE.bws"));
    const QString board = args.requirePositional(1, QStringLiteral("BOARD"));
    OpenEvent event(file, args);
    event.session.refresh();
    const int column = event.columnOfBoard(board);
    if (column <= 0)
        throw BrixError(QStringLiteral("no board %1 in the grid").arg(board));
    const QStringList header{QStringLiteral("runda"),
                             QStringLiteral("stół"),
                             event.state.isPairs ? QStringLiteral("pary") : QStringLiteral("gracze"),
                             QStringLiteral("kontrakt"),
                             QStringLiteral("rozgrywa"),
                             QStringLiteral("wynik"),
                             QStringLiteral("wist"),
                             QStringLiteral("zapis NS"),
                             QStringLiteral("uwagi")};
    out << header.join(QLatin1Char('\t')) << "\n";
    const EventRecord &record = event.session.record();
    for (const TravellerLine &l : record.traveller(record.boardAt(column)))
        out << EventTexts::travellerCells(l, event.state.isPairs).join(QLatin1Char('\t')) << "\n";
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("traveller"),
    QStringLiteral("print a board's traveller, likely entry errors marked"),
    QStringLiteral("Usage: brixcli traveller FILE.bws BOARD [--slot N]\n\n"
                   "Prints the results of board BOARD (its printed number) that this copy (--slot N,\n"
                   "default 0) has taken over, one tab-separated line per table after a header\n"
                   "line, sorted by North-South's score: round, table, pairs (players N-E-S-W in an\n"
                   "individual event), contract, declarer, result, lead, NS score, and last the\n"
                   "reasons why the line looks like an entry error (empty when none): the other\n"
                   "side declares this strain at most other tables; the tricks lie 3 or more from\n"
                   "every other table in the same contract; the score lies far outside the others'.\n"),
    &run,
});
} // namespace
