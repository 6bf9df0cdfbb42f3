// bmsim: stands in for the terminals' server (Bridgemate Pro Control) on a
// .bws, for tests, the demo and a director's dry run.

#include "tools/bmsim/BmSimulator.h"

#include "shell/base/BrixError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <limits>

namespace {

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
    "  --help            this text\n"
    "\n"
    "Prints one line: rows written, erased and re-entered, identifiers typed.\n"
    "Exit status 0 on success; 1 with a one-line error on stderr otherwise.\n";

struct ArgError
{
    QString text;
};

qint64 number(const QString &option, const QString &text, qint64 min, qint64 max)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < min || v > max)
        throw ArgError{QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"").arg(option).arg(min).arg(max).arg(text)};
    return v;
}

SimOptions parse(const QStringList &args, bool &help)
{
    SimOptions o;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        QString name = args[i];
        if (!name.startsWith(QLatin1String("--"))) {
            files << name;
            continue;
        }
        if (name == QLatin1String("--help")) {
            help = true;
            return o;
        }
        if (name == QLatin1String("--ids")) {
            o.identifiers = true;
            continue;
        }
        QString value;
        const int eq = name.indexOf(QLatin1Char('='));
        if (eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        } else {
            static const QStringList withValue = {"--seed", "--rounds", "--pace", "--batch", "--erase-rate",
                                                  "--reenter-rate", "--player-db", "--hold-lock", "--results"};
            if (!withValue.contains(name))
                throw ArgError{QStringLiteral("unknown option %1 (see bmsim --help)").arg(name)};
            if (i + 1 >= args.size())
                throw ArgError{QStringLiteral("%1 needs a value").arg(name)};
            value = args[++i];
        }
        if (name == QLatin1String("--seed")) {
            o.seed = quint64(number(name, value, 0, std::numeric_limits<qint64>::max()));
        } else if (name == QLatin1String("--rounds")) {
            const QStringList parts = value.split(QLatin1Char('-'));
            if (parts.size() > 2 || parts.first().trimmed().isEmpty())
                throw ArgError{QStringLiteral("--rounds must be A-B or A, not \"%1\"").arg(value)};
            o.firstRound = int(number(name, parts.first(), 1, 1'000'000));
            o.lastRound = parts.size() == 2 ? int(number(name, parts.last(), 1, 1'000'000)) : o.firstRound;
            if (o.lastRound < o.firstRound)
                throw ArgError{QStringLiteral("--rounds %1: the last round comes before the first").arg(value)};
        } else if (name == QLatin1String("--pace")) {
            o.paceMs = int(number(name, value, 0, 3'600'000));
        } else if (name == QLatin1String("--batch")) {
            o.batch = int(number(name, value, 1, 1'000'000));
        } else if (name == QLatin1String("--erase-rate")) {
            o.eraseRate = int(number(name, value, 0, 100));
        } else if (name == QLatin1String("--reenter-rate")) {
            o.reenterRate = int(number(name, value, 0, 100));
        } else if (name == QLatin1String("--player-db")) {
            if (value.isEmpty())
                throw ArgError{QStringLiteral("--player-db needs a file")};
            o.playerDatabase = value;
            o.identifiers = true;
        } else if (name == QLatin1String("--hold-lock")) {
            o.holdLockMs = int(number(name, value, 0, 3'600'000));
        } else if (name == QLatin1String("--results")) {
            o.maxRows = number(name, value, 0, std::numeric_limits<qint64>::max());
        } else {
            throw ArgError{QStringLiteral("unknown option %1 (see bmsim --help)").arg(name)};
        }
    }
    if (files.size() != 1)
        throw ArgError{files.isEmpty() ? QStringLiteral("give the .bws file (see bmsim --help)")
                                       : QStringLiteral("give one .bws file, not %1").arg(files.size())};
    o.bwsPath = files.first();
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        bool help = false;
        const SimOptions options = parse(app.arguments().mid(1), help);
        if (help) {
            out << Usage;
            return 0;
        }
        const SimSummary s = BmSimulator(options).run();
        out << "bmsim: " << s.rows << " rows written to " << QFileInfo(options.bwsPath).fileName() << " (rounds "
            << s.firstRound << "-" << s.lastRound << "), " << s.erased << " erased, " << s.reentered
            << " re-entered, " << s.identifiers << " identifiers" << (s.lockHeld ? ", lock held once" : "") << "\n";
        return 0;
    } catch (const ArgError &e) {
        err << "bmsim: " << e.text << "\n";
    } catch (const BrixError &e) {
        err << "bmsim: " << QString(e.text()).replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
    } catch (const std::exception &e) {
        err << "bmsim: " << e.what() << "\n";
    }
    return 1;
}
