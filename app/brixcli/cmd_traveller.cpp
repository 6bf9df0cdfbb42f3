/*
 * Prints one board's results as tab-separated lines, with the deal in "#" lines ahead of them when
 * it is loaded. The session is refreshed first, then the typed board is looked up, and the number
 * found is the key for everything read from the record. EventTexts turns hands, strains, par and
 * result lines into words; this code only arranges them.
 */
#include "app/brixcli/Command.h"
#include "app/brixcli/EventOpen.h"

#include "base/BrixError.h"
#include "base/CommandLine.h"
#include "event/Traveller.h"
#include "present/EventTexts.h"

namespace {
int run(const QStringList &argv, QTextStream &out)
{
    const CommandLine args(argv, {QStringLiteral("--slot")}, {});
    // Checked before the required words are fetched, so a surplus argument is reported ahead of
    // anything else about the positional words.
    args.allowPositional(2);
    const QString file = args.requirePositional(0, QStringLiteral("FILE.bws"));
    const QString board = args.requirePositional(1, QStringLiteral("BOARD"));
    OpenEvent event(file, args);
    // Must come before the board lookup and the reads from the record, so that they all work on
    // the refreshed session.
    event.session.refresh();
    const std::optional<int32_t> printed = event.board(board);
    // An unknown board is a BrixError, which main() turns into exit code 1; a malformed command
    // line gives 2.
    if (!printed)
        throw BrixError(QStringLiteral("no board %1 in the grid").arg(board));
    // The order of these ten titles has to match the cells travellerCells() returns, since nothing
    // else ties them together. The third title depends on the same isPairs flag that is passed to
    // travellerCells() below.
    const QStringList header{QStringLiteral("runda"),
                             QStringLiteral("stół"),
                             event.state.isPairs ? QStringLiteral("pary") : QStringLiteral("gracze"),
                             QStringLiteral("kontrakt"),
                             QStringLiteral("rozgrywa"),
                             QStringLiteral("wynik"),
                             QStringLiteral("wist"),
                             QStringLiteral("zapis NS"),
                             QStringLiteral("na widne"),
                             QStringLiteral("uwagi")};
    const EventRecord &record = event.session.record();
    // Without a deal no "#" line is printed at all, and the column titles are the first line of
    // the output.
    if (const BoardDeal *deal = record.deal(*printed)) {
        out << "# rozdaje " << seatLetter(record.dealerOf(*printed)) << ", "
            << EventTexts::vulnerability(record.vulnerabilityOf(*printed)) << "\n";
        for (const Seat seat : {Seat::North, Seat::East, Seat::South, Seat::West})
            out << "# " << seatLetter(seat) << " " << EventTexts::hand(deal->deal, seat) << "\n";
        // The double-dummy table and the par are tested separately, because a deal may have one
        // without the other.
        if (deal->dd) {
            out << "# na widne:";
            // Titles and rows both walk the strains from 0 to 4, which keeps each number under its
            // strain. The label before the first tab takes the place of the seat letter in the
            // rows below.
            for (int s = 0; s < 5; ++s)
                out << "\t" << EventTexts::strain(Strain(s));
            out << "\n";
            // Partners stand together here, North with South and East with West, whereas the hands
            // above go round the table.
            for (const Seat seat : {Seat::North, Seat::South, Seat::East, Seat::West}) {
                out << "# " << seatLetter(seat);
                for (int s = 0; s < 5; ++s)
                    out << "\t" << deal->dd->at(Strain(s), seat);
                out << "\n";
            }
        }
        if (deal->par)
            out << "# par: " << EventTexts::par(*deal->par) << "\n";
    }
    // The titles carry no "#", so a script can drop the "#" lines and find the titles first.
    out << header.join(QLatin1Char('\t')) << "\n";
    // When traveller() returns no lines, the titles stand alone and the exit code is still 0.
    for (const TravellerLine &l : record.traveller(*printed))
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
                   "individual event), contract, declarer, result, lead, NS score, the tricks the\n"
                   "contract takes double dummy (with the deals loaded, see brixcli hands), and\n"
                   "last the reasons why the line looks like an entry error (empty when none): the\n"
                   "lead is not in the hand on declarer's left; the other side declares this\n"
                   "strain at most other tables; the tricks lie 3 or more from every other table\n"
                   "in the same contract; the score lies far outside the others' and its side is\n"
                   "the odd one; the tricks lie 4 or more from double dummy with few tables to\n"
                   "compare. With the deal loaded, lines starting with \"#\" come first: the\n"
                   "dealer and vulnerability, the four hands, the double-dummy table and the par.\n"),
    &run,
});
} // namespace
