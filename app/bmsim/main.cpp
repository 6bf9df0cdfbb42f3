// bmsim: stands in for the terminals' server (Bridgemate Pro Control) on a
// .bws, for tests, the demo and a director's dry run.

#include "app/bmsim/BmSimulator.h"

#include "base/BrixError.h"
#include "base/CommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <limits>

namespace {

// Printed by main() for --help. The defaults named here repeat those in SimOptions and the ranges
// described match parse(), so a change there needs one here too.
const char Usage[] =
    "Usage: bmsim FILE.bws [OPTIONS]\n"
    "\n"
    "Stands in for the terminals' server (Bridgemate Pro Control) on a .bws that\n"
    "brix built: appends results to ReceivedData the way the server stores what\n"
    "the tables enter, and can type the players' identifiers into PlayerNumbers.\n"
    "brix (or brixcli transfer) may poll the same file meanwhile.\n"
    "\n"
    "For every RoundData row of the chosen rounds (empty slots and tables where a\n"
    "pair sits out excepted) one result per board LowBoard..HighBoard, round by\n"
    "round, the tables finishing their boards in no fixed order: contracts such as\n"
    "\"4 S x\", \"3 NT\", \"2 H xx\", \"PASS\", declarer \"N\", \"E\", \"S\" or \"W\",\n"
    "results \"=\", \"+1\", \"-2\", leads \"HK\", \"C10\", remarks mostly empty, sometimes\n"
    "\"Not played\", \"40%-60%\" or \"*\". Some results are erased a little later (an\n"
    "erased row for the same board, often followed by a new entry) and some are\n"
    "entered again with another result, now and then twice. The same seed on the\n"
    "same database gives the same rows (their ID, DateLog and TimeLog aside), and\n"
    "a round gets the same rows whichever other rounds are chosen, so an event can\n"
    "be played in parts (--rounds 1-3, then --rounds 4-7).\n"
    "\n"
    "Options:\n"
    "  --seed N          seed of the results (default 1)\n"
    "  --rounds A-B      only rounds A to B (or one round: --rounds A); default all\n"
    "  --pace MS         pause after every row, in milliseconds (default 0)\n"
    "  --batch N         rows per transaction (default 1: every row is its own\n"
    "                    short write, as the server does it)\n"
    "  --erase-rate P    percent of results erased later (default 3)\n"
    "  --reenter-rate P  percent of results entered again later (default 5)\n"
    "  --ids             type a 4-5 digit identifier into PlayerNumbers.Number for\n"
    "                    every seat, before the results\n"
    "  --player-db FILE  also write a SQLite player database at FILE whose table\n"
    "                    players (ID as five digits with leading zeros, IMIE,\n"
    "                    NAZWISKO, WK, OKREG, INFO, KLUB) names the players behind\n"
    "                    the identifiers typed; implies --ids; an existing FILE\n"
    "                    keeps its other players\n"
    "  --hold-lock MS    once, half-way, hold an exclusive lock on the database for\n"
    "                    MS milliseconds, as a busy server does (SQLite .bws only)\n"
    "  --results N       stop after N ReceivedData rows\n"
    "  --clock T         an evening in the terminals' clock (T as YYYY-MM-DD HH:MM):\n"
    "                    the first round played starts at T, a board takes\n"
    "                    --board-minutes (default 7), a round its boards and 2 minutes\n"
    "                    to move; the rows carry those times (DateLog, TimeLog)\n"
    "                    and are stored in their order; without it, the time now\n"
    "  --board-minutes M with --clock: the minutes a board takes (default 7)\n"
    "  --slow S:T[,...]  with --clock: these tables (section:table) take twice as\n"
    "                    long a board, and start a round when they have finished\n"
    "                    the one before\n"
    "  --until T         with --clock: only the rows stored by T\n"
    "  --help            this text\n"
    "\n"
    "Prints one line: rows written, erased and re-entered, identifiers typed.\n"
    "Exit status 0 on success; 1 with a one-line error on stderr otherwise.\n";

// Turns the arguments into SimOptions and throws CommandLineError on the first one it cannot
// accept. It opens no file, so a mistake in the options leaves the database untouched. With --help
// it sets `help` and returns early, and the caller must not use the options then.
SimOptions parse(const QStringList &arguments, bool &help)
{
    CommandLine::Texts texts;
    texts.unknownOptionHint = QStringLiteral(" (see bmsim --help)");
    texts.quoteRejectedNumber = true;
    // The first list holds the options read through value() or number(), the second the plain
    // switches read through has(). A new option must be entered here as well as handled below.
    const CommandLine args(arguments,
                           {"--seed", "--rounds", "--pace", "--batch", "--erase-rate", "--reenter-rate", "--player-db",
                            "--hold-lock", "--results", "--clock", "--board-minutes", "--slow", "--until"},
                           {"--help", "--ids"}, texts);
    SimOptions o;
    // Comes before the other checks, so --help works without a .bws file.
    if (args.has("--help")) {
        help = true;
        return o;
    }
    o.identifiers = args.has("--ids");
    if (args.has("--seed"))
        o.seed = quint64(args.number("--seed", 0, 0, std::numeric_limits<qint64>::max()));
    if (args.has("--rounds")) {
        const QString value = args.value("--rounds");
        // "1-3" gives rounds 1 to 3 and "4" gives round 4 alone. "-3" has an empty first part and
        // "1-2-3" has three parts, so both are refused here.
        const QStringList parts = value.split(QLatin1Char('-'));
        if (parts.size() > 2 || parts.first().trimmed().isEmpty())
            throw CommandLineError{QStringLiteral("--rounds must be A-B or A, not \"%1\"").arg(value)};
        // The lower limit of 1 matters because run() reads 0 as "not given" and would put the
        // movement's own first or last round in its place.
        o.firstRound = int(args.number("--rounds", parts.first(), 1, 1'000'000));
        o.lastRound = parts.size() == 2 ? int(args.number("--rounds", parts.last(), 1, 1'000'000)) : o.firstRound;
        if (o.lastRound < o.firstRound)
            throw CommandLineError{QStringLiteral("--rounds %1: the last round comes before the first").arg(value)};
    }
    // Each SimOptions default is passed along as the fallback, so it is written in one place only;
    // the last two numbers are the accepted range.
    o.paceMs = int(args.number("--pace", o.paceMs, 0, 3'600'000));
    // Not below 1: the write loops in run() advance by this number and would stand still at 0.
    o.batch = int(args.number("--batch", o.batch, 1, 1'000'000));
    o.eraseRate = int(args.number("--erase-rate", o.eraseRate, 0, 100));
    o.reenterRate = int(args.number("--reenter-rate", o.reenterRate, 0, 100));
    if (args.has("--player-db")) {
        o.playerDatabase = args.value("--player-db");
        if (o.playerDatabase.isEmpty())
            throw CommandLineError{QStringLiteral("--player-db needs a file")};
        // The player database describes the people behind the typed identifiers, so the
        // identifiers must be typed too.
        o.identifiers = true;
    }
    o.holdLockMs = int(args.number("--hold-lock", o.holdLockMs, 0, 3'600'000));
    // 0 is allowed and stores no results, unlike the default -1, which sets no limit.
    o.maxRows = args.number("--results", o.maxRows, 0, std::numeric_limits<qint64>::max());
    // Shared by --clock and --until so that both take the same form, such as "2024-05-10 19:00". A
    // text in another form or an impossible date gives an invalid QDateTime and is refused.
    const auto evening = [&](const char *name) {
        const QDateTime at = QDateTime::fromString(args.value(name), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!at.isValid())
            throw CommandLineError{QStringLiteral("%1 takes a time as YYYY-MM-DD HH:MM, not \"%2\"")
                                       .arg(QLatin1String(name), args.value(name))};
        return at;
    };
    // Stays invalid without the option, and run() takes that as the sign to use the computer's
    // time.
    if (args.has("--clock"))
        o.clock = evening("--clock");
    // Like --slow, accepted without --clock but without effect then, since only timeRows() uses
    // it. The minimum of 1 keeps a table's boards at different times.
    o.boardMinutes = int(args.number("--board-minutes", o.boardMinutes, 1, 120));
    if (args.has("--slow"))
        for (const QString &table : args.value("--slow").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // "1:3,2:5" gives the tables {1, 3} and {2, 5}. Empty parts are skipped, so a trailing
            // comma does no harm, and a table the movement does not have simply matches no row.
            const QStringList st = table.split(QLatin1Char(':'));
            bool okSection = false, okTable = false;
            // With a number of parts other than two, toInt() is not called and both flags stay
            // false, so "5" and "1:2:3" end in the same error as "a:b".
            const int section = st.size() == 2 ? st[0].toInt(&okSection) : 0;
            const int number = st.size() == 2 ? st[1].toInt(&okTable) : 0;
            if (!okSection || !okTable)
                throw CommandLineError{QStringLiteral("--slow takes SECTION:TABLE[,...], not \"%1\"").arg(table)};
            // A set, so naming a table twice does not slow it down further.
            o.slowTables.insert({section, number});
        }
    if (args.has("--until")) {
        o.until = evening("--until");
        // Checked after both options have been read, so their order on the command line does not
        // matter. Without a clock the rows carry no planned time that could be compared with
        // `until`.
        if (!o.clock.isValid())
            throw CommandLineError{QStringLiteral("--until needs --clock")};
    }
    const QStringList &files = args.positional();
    // Exactly one file: none and several are both errors, each with its own text.
    if (files.size() != 1)
        throw CommandLineError{files.isEmpty() ? QStringLiteral("give the .bws file (see bmsim --help)")
                                               : QStringLiteral("give one .bws file, not %1").arg(files.size())};
    o.bwsPath = files.first();
    return o;
}

} // namespace

// Returns 0 after help or a complete run. Each handler prints one message to stderr and falls
// through to the final return of 1, leaving stdout to the help text and the summary. An error
// part-way does not take back batches already committed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        bool help = false;
        // mid(1) drops the program's own name, which would otherwise count as a file.
        const SimOptions options = parse(app.arguments().mid(1), help);
        if (help) {
            out << Usage;
            return 0;
        }
        const SimSummary s = BmSimulator(options).run();
        // Erased and re-entered rows are part of the total: 100 results with 3 erasures and 5 new
        // entries print as 108 rows, 3 erased, 5 re-entered.
        out << "bmsim: " << s.rows << " rows written to " << QFileInfo(options.bwsPath).fileName() << " (rounds "
            << s.firstRound << "-" << s.lastRound << "), " << s.erased << " erased, " << s.reentered
            << " re-entered, " << s.identifiers << " identifiers" << (s.lockHeld ? ", lock held once" : "") << "\n";
        return 0;
    } catch (const CommandLineError &e) {
        err << "bmsim: " << e.text << "\n";
    } catch (const BrixError &e) {
        // Error texts can span several lines; joining them keeps the promise of a one-line error.
        // The text is copied first because replace() changes the string it is called on.
        err << "bmsim: " << QString(e.text()).replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
    } catch (const std::exception &e) {
        err << "bmsim: " << e.what() << "\n";
    }
    return 1;
}
