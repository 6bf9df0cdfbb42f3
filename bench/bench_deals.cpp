// The deals of the boards:
//  (a) reading a PBN file of 1,000 boards;
//  (b) the double-dummy analysis of a file's boards as brix runs it
//      (AnalyseDeals) against the same calls of the solver made directly,
//      36 and 120 boards (goal: a ratio of 1.1 at most);
//  (c) the window while its analysis of 120 boards runs: the longest time the
//      event loop stands still (goal: 50 ms at most).

#include "bench/support/StallProbe.h"

#include "files/deals/DoubleDummy.h"
#include "files/deals/PbnReader.h"
#include "gui/event/DealAnalysis.h"

#include <dds/dll.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

QTextStream out(stdout);

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

QByteArray sessionFile(int session)
{
    QFile f(QDir(QStringLiteral(BRIX_TEST_DATA_DIR "/deals")).filePath(QStringLiteral("session%1.pbn").arg(session)));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A file of `count` boards: the test sessions' deals over and over,
// numbered on.
QByteArray fileOf(int count)
{
    std::vector<Deal> deals;
    for (int s = 1; s <= 5; ++s)
        for (const PbnBoard &b : ReadPbn(sessionFile(s), QStringLiteral("session.pbn")))
            deals.push_back(b.deal);
    QByteArray file = "% PBN 2.1\n[Event \"bench\"]\n\n";
    for (int i = 0; i < count; ++i)
        file += "[Board \"" + QByteArray::number(i + 1) + "\"]\n[Dealer \"" + QByteArray(1, "NESW"[i % 4])
            + "\"]\n[Vulnerable \"None\"]\n[Deal \"" + dealText(deals[size_t(i) % deals.size()]).toLatin1() + "\"]\n\n";
    return file;
}

std::vector<Deal> dealsOf(int count)
{
    std::vector<Deal> deals;
    for (const PbnBoard &b : ReadPbn(fileOf(count), QStringLiteral("bench.pbn")))
        deals.push_back(b.deal);
    return deals;
}

// The solver called as a program that knows it would call it.
void direct(const std::vector<Deal> &deals)
{
    auto input = std::make_unique<ddTableDeals>();
    auto output = std::make_unique<ddTablesRes>();
    int filter[DDS_STRAINS] = {0, 0, 0, 0, 0};
    for (size_t first = 0; first < deals.size(); first += MAXNOOFTABLES) {
        const int n = int(std::min<size_t>(MAXNOOFTABLES, deals.size() - first));
        input->noOfTables = n;
        for (int i = 0; i < n; ++i)
            for (int h = 0; h < DDS_HANDS; ++h)
                for (int s = 0; s < DDS_SUITS; ++s)
                    input->deals[i].cards[h][s] = deals[first + size_t(i)].cards[size_t(h)][size_t(s)];
        CalcAllTables(input.get(), -1, filter, output.get(), nullptr);
    }
}

template <class F>
double bestOf(int runs, F f)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, ms(t));
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    const QByteArray big = fileOf(1000);
    std::vector<PbnBoard> read;
    const double reading = bestOf(5, [&] { read = ReadPbn(big, QStringLiteral("bench.pbn")); });
    out << "(a) reading a PBN file of " << read.size() << " boards (" << big.size() / 1024
        << " KiB): " << QString::number(reading, 'f', 1) << " ms (best of 5)\n";
    out.flush();

    AnalyseDeals(dealsOf(4)); // the solver's threads and tables made, as after a first use
    for (const int count : {36, 120}) {
        const std::vector<Deal> deals = dealsOf(count);
        const double byDirect = bestOf(3, [&] { direct(deals); });
        const double byBrix = bestOf(3, [&] { AnalyseDeals(deals); });
        out << "(b) " << count << " boards double dummy: brix " << QString::number(byBrix, 'f', 0)
            << " ms, the solver called directly " << QString::number(byDirect, 'f', 0) << " ms, ratio "
            << QString::number(byBrix / byDirect, 'f', 3) << " (best of 3; goal: 1.1 at most)\n";
        out.flush();
    }

    QWidget window;
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
    const std::vector<Deal> deals = dealsOf(120);
    StallProbe probe;
    probe.start();
    QElapsedTimer t;
    t.start();
    AnalyseOffTheWindow(&window, deals);
    const double took = ms(t);
    out << "(c) the window while it analyses 120 boards (" << QString::number(took, 'f', 0)
        << " ms): the longest stall of its event loop " << QString::number(probe.longest(), 'f', 1)
        << " ms (goal: 50 ms at most)\n";
    return 0;
}
