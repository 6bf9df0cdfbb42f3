/*
 * Stores the deals of a PBN file in an event, or lists the deals the event already holds. The
 * number of positional arguments decides which: run opens the event and passes it to load when a
 * second file is named, otherwise to print. Only print refreshes the session itself, since it
 * reads the session's record, while load reports what LoadPbnDeals returns.
 */
#include "app/brixcli/Command.h"
#include "app/brixcli/EventOpen.h"

#include "base/BrixError.h"
#include "base/CommandLine.h"
#include "base/TarnPath.h"
#include "event/LoadDeals.h"
#include "files/deals/DoubleDummy.h"
#include "files/deals/PbnReader.h"
#include "present/EventTexts.h"

#include <QFileInfo>
#include <map>

namespace {

int load(OpenEvent &event, const QString &pbn, QTextStream &out)
{
    const QString path = existingPathAnyCase(pbn);
    // Boards and rows are counted apart: one board played by two sections adds 1 to the boards and
    // 2 to the rows.
    const DealsLoaded loaded = LoadPbnDeals(event.session, path);
    out << "stored: " << loaded.boards << " board(s), " << loaded.rows << " row(s) (a board for every section that plays it)\n";
    // Both lists of board numbers are notes on a load that succeeded, so they leave the exit
    // status at 0.
    if (!loaded.missing.empty())
        out << "not in the file: " << BoardNumbersText(loaded.missing, QStringLiteral(" ")) << "\n";
    if (!loaded.ignored.empty())
        out << "not in the tournament, left out: " << BoardNumbersText(loaded.ignored, QStringLiteral(" ")) << "\n";
    return 0;
}

int print(OpenEvent &event, QTextStream &out)
{
    event.session.refresh();
    const EventRecord &record = event.session.record();
    // The record keys its deals by board and then section. Swapping the pair makes the map sort by
    // section first, so board 7 of section 2, key {7, 2}, becomes {2, 7} and is printed after
    // every board of section 1. The map keeps pointers to the deals, so the session must not be
    // refreshed while it is in use.
    std::map<std::pair<int32_t, int32_t>, const BoardDeal *> bySection;
    for (const auto &[key, deal] : record.deals())
        bySection[{key.second, key.first}] = &deal;
    for (const auto &[key, d] : bySection) {
        QStringList fields{QString::number(key.first), QString::number(key.second), dealText(d->deal)};
        // Four seats times five strains give 20 fields. A deal without double dummy numbers still
        // adds 20 empty ones, so the par score stays in column 24 (3 + 20 + 1) of every line.
        for (const Seat seat : {Seat::North, Seat::East, Seat::South, Seat::West})
            for (const Strain strain : {Strain::NoTrump, Strain::Spades, Strain::Hearts, Strain::Diamonds, Strain::Clubs})
                fields << (d->dd ? QString::number(d->dd->at(strain, seat)) : QString());
        QStringList contracts;
        if (d->par)
            for (const ParContract &c : d->par->contracts)
                contracts << EventTexts::parContract(c);
        // A deal without par gets two empty fields here. Several par contracts share the last
        // column, joined by semicolons, so a line has 25 columns in either case.
        fields << (d->par ? QString::number(d->par->score) : QString()) << contracts.join(QStringLiteral("; "));
        out << fields.join(QLatin1Char('\t')) << "\n";
    }
    return 0;
}

int run(const QStringList &argv, QTextStream &out)
{
    const CommandLine args(argv, {QStringLiteral("--slot")}, {});
    args.allowPositional(2);
    OpenEvent event(args.requirePositional(0, QStringLiteral("FILE.bws")), args);
    if (args.positional().size() > 1)
        return load(event, args.positional().at(1), out);
    return print(event, out);
}

const CommandRegistration registration({
    QStringLiteral("hands"),
    QStringLiteral("load the deals of a PBN file into the event, or print the deals stored"),
    QStringLiteral("Usage: brixcli hands FILE.bws [FILE.pbn]\n\n"
                   "With FILE.pbn: reads its deals, analyses each double dummy and stores it for\n"
                   "every section that plays the board (HandRecord, HandEvaluation, custom_Deals),\n"
                   "replacing what the .bws held for those boards; boards of the tournament that\n"
                   "the file lacks keep theirs and are listed, boards the tournament lacks are\n"
                   "left out and listed. A file with a bad deal stores nothing.\n\n"
                   "Without it: prints the deals stored, one tab-separated line per section and\n"
                   "board: section, board, the deal in PBN notation from North, the 20 double-\n"
                   "dummy numbers (North, East, South, West; each notrump, spades, hearts,\n"
                   "diamonds, clubs), the par score for North-South and its contract(s).\n"),
    &run,
});

} // namespace
