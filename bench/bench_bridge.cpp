// What the road through bwsbridge costs, beside the same work in process
// (Qt's SQLite driver) on the same SQLite files:
//  (a) one transfer pass over 10,000 new results of a 50-table event;
//  (b) a pass with no new results over marked rows;
//  (c) one statement's round trip (a one-integer query), and the start of a
//      connection (a new bridge and its connection).
// Goal: the bridge costs at most twice the in-process figures of (a) and (b).
#include "bench/support/BenchEvent.h"

#include "base/BrixError.h"
#include "event/TransferPass.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {
QTextStream out(stdout);

using Driver = BwsDatabase::Driver;

QString ms(double v, int decimals = 1)
{
    return QString::number(v, 'f', decimals);
}

QString ratio(double bridged, double native)
{
    return QString::number(bridged / native, 'f', 2) + QStringLiteral("x");
}

// The whole pass of the window's timer: open the file, load the event,
// transfer. Opening is timed too: the bridge's process start belongs to it.
double newResultsPass(BenchEvent &ev, Driver driver, int &transferred)
{
    QString base;
    return bestOf(
        3, [&] { base = ev.copyAs(driver == Driver::Bridge ? QStringLiteral("BRIDGE") : QStringLiteral("NATIVE")); },
        [&] {
            auto db = BwsDatabase::open(base + QStringLiteral(".bws"), driver);
            TournamentState st = ev.loadState(*db, base);
            ResultTransfer transfer(st, 0);
            transferred = int(transfer.PollResults(*db).transferred.size());
        });
}

void newResults()
{
    BenchEvent ev(2, 25, 25, 8); // 50 tables, 25 rounds, 8 boards a round
    int count = 0;
    {
        auto db = BwsDatabase::open(ev.bwsPath(), Driver::Native);
        count = ev.addAllResults(*db, 10'000);
    }
    int nativeCount = 0, bridgedCount = 0;
    const double native = newResultsPass(ev, Driver::Native, nativeCount);
    const double bridged = newResultsPass(ev, Driver::Bridge, bridgedCount);
    out << "(a) one pass over " << count << " new results of a " << ev.sections() * ev.tables()
        << "-table event (open, load, transfer; best of 3):\n"
        << "    in process " << ms(native) << " ms (" << nativeCount << " transferred); through the bridge "
        << ms(bridged) << " ms (" << bridgedCount << " transferred); " << ratio(bridged, native) << " (goal: within 2x)\n";
    out.flush();
}

void nothingNew()
{
    out << "(b) a pass with no new results over marked rows (one connection, best of 20 steady passes):\n";
    for (int rows : {1'000, 10'000, 100'000}) {
        BenchEvent ev(4, 25, 25, 40); // room for 100,000 results
        {
            auto db = BwsDatabase::open(ev.bwsPath(), Driver::Native);
            ev.addAllResults(*db, rows);
            db->exec(QStringLiteral("UPDATE [ReceivedData] SET [Processed]=1"));
        }
        double figures[2] = {0, 0};
        for (const Driver driver : {Driver::Native, Driver::Bridge}) {
            auto db = BwsDatabase::open(ev.bwsPath(), driver);
            TournamentState st = ev.loadState(*db, ev.base());
            ResultTransfer transfer(st, 0);
            transfer.PollResults(*db); // the first pass of a run indexes the mark once
            figures[driver == Driver::Bridge] = bestOf(20, {}, [&] { transfer.PollResults(*db); });
        }
        out << "    " << QString::number(rows).rightJustified(7) << " marked rows: in process " << ms(figures[0], 2)
            << " ms; through the bridge " << ms(figures[1], 2) << " ms; " << ratio(figures[1], figures[0]) << "\n";
        out.flush();
    }
}

void roundTrips()
{
    BenchEvent ev(1, 4, 4, 2);
    const int n = 2000;
    double perStatement[2] = {0, 0};
    for (const Driver driver : {Driver::Native, Driver::Bridge}) {
        auto db = BwsDatabase::open(ev.bwsPath(), driver);
        perStatement[driver == Driver::Bridge] =
            bestOf(3, {}, [&] {
                for (int i = 0; i < n; ++i)
                    db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [RoundData] WHERE [Table]=?"), {i % 4 + 1});
            })
            * 1000.0 / n;
    }
    const double open = bestOf(5, {}, [&] { BwsDatabase::open(ev.bwsPath(), Driver::Bridge); });
    const double openNative = bestOf(5, {}, [&] { BwsDatabase::open(ev.bwsPath(), Driver::Native); });
    out << "(c) one small query: in process " << ms(perStatement[0], 1) << " us; through the bridge "
        << ms(perStatement[1], 1) << " us\n"
        << "    opening and closing a connection: in process " << ms(openNative, 2) << " ms; through the bridge (a new "
        << "process) " << ms(open, 2) << " ms\n";
    out.flush();
}
// Where an idle pass goes: its three requests, one by one.
void idleParts()
{
    BenchEvent ev(4, 25, 25, 40);
    {
        auto db = BwsDatabase::open(ev.bwsPath(), Driver::Native);
        ev.addAllResults(*db, 10'000);
        db->exec(QStringLiteral("UPDATE [ReceivedData] SET [Processed]=1"));
        db->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS [brix_Processed] ON [ReceivedData] ([Processed])"));
    }
    out << "(d) the idle pass's requests, in process / through the bridge (best of 20):\n";
    double parts[3][2] = {};
    for (const Driver driver : {Driver::Native, Driver::Bridge}) {
        auto db = BwsDatabase::open(ev.bwsPath(), driver);
        const int d = driver == Driver::Bridge;
        parts[0][d] = bestOf(20, {}, [&] { db->database().record(QStringLiteral("RoundData")); });
        parts[1][d] = bestOf(20, {}, [&] {
            db->rows(QStringLiteral("SELECT [Section],[Table],[Round],[custom_Tarn],[custom_Komp],[LowBoard],[HighBoard] "
                                    "FROM [RoundData]"));
        });
        parts[2][d] = bestOf(20, {}, [&] {
            db->rows(QStringLiteral("SELECT [ID],[Section],[Table],[Round],[Board],[NS/EW],[Contract],[Result],[LeadCard],"
                                    "[Remarks],[Erased] FROM [ReceivedData] WHERE ([Processed]=0 OR [Processed] IS NULL) "
                                    "ORDER BY [ID]"));
        });
    }
    const char *names[3] = {"RoundData's columns", "RoundData's 2,500 rows", "no new results"};
    for (int i = 0; i < 3; ++i)
        out << "    " << names[i] << ": " << ms(parts[i][0], 2) << " ms / " << ms(parts[i][1], 2) << " ms\n";
    out.flush();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        newResults();
        nothingNew();
        roundTrips();
        idleParts();
    } catch (const BrixError &e) {
        QTextStream(stderr) << "bench_bridge: " << e.text() << "\n";
        return 1;
    }
    return 0;
}
