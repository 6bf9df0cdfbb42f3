/*
 * Passes deals to the DDS library and copies its answers into the program's own types.
 * AnalyseDeals fills the double-dummy tables batch by batch under a process-wide lock, and ParOf
 * takes one such table and works out the par for a given dealer and vulnerability. Cards, seats
 * and table strains are numbered alike on both sides and are copied as they are, while
 * vulnerabilities and the strains of par contracts need translating. A failure code from either
 * calculation becomes a BrixError.
 */
#include "files/deals/DoubleDummy.h"

#include "base/BrixError.h"

#include <dds/dll.h>

#include <QString>
#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// The solver keeps its tables and threads in globals: one caller at a time.
std::mutex &solverLock()
{
    static std::mutex lock;
    return lock;
}

void startSolver()
{
    static std::once_flag once;
    // Runs once per process, however many analyses follow; 0 leaves the number of threads to the
    // library.
    std::call_once(once, [] { SetMaxThreads(0); });
}

[[noreturn]] void solverFailed(int code)
{
    // The library writes its message into a buffer of 80 characters that the caller provides.
    char text[80] = {};
    ErrorMessage(code, text);
    throw BrixError(QStringLiteral("Analiza na widne karty nie powiodła się: %1 (%2)").arg(QString::fromLatin1(text)).arg(code));
}

Strain strainOfDenomination(int denom)
{
    // DDS's denominations here: 0 no trump, 1 spades .. 4 clubs.
    return denom == 0 ? Strain::NoTrump : Strain(denom - 1);
}

int ddsVulnerability(Vulnerability v)
{
    // The numbers differ from the enum's, where Both is 3 and North-South 1, so a cast would give
    // the wrong par.
    switch (v) {
    case Vulnerability::None:
        return 0;
    case Vulnerability::Both:
        return 1;
    case Vulnerability::NorthSouth:
        return 2;
    case Vulnerability::EastWest:
        return 3;
    }
    return 0;
}

} // namespace

int DealsPerSolverCall()
{
    return MAXNOOFTABLES;
}

std::vector<DdTable> AnalyseDeals(const std::vector<Deal> &deals, const std::function<void(int, int)> &progress)
{
    // The lock is held until the function returns, also while progress runs, so the callback must
    // not start another analysis itself.
    const std::lock_guard<std::mutex> hold(solverLock());
    startSolver();
    std::vector<DdTable> tables(deals.size());
    // Large structures: on the heap, not on a thread's stack.
    auto input = std::make_unique<ddTableDeals>();
    auto output = std::make_unique<ddTablesRes>();
    // A 0 keeps a strain in the calculation, so all five are worked out.
    int filter[DDS_STRAINS] = {0, 0, 0, 0, 0};
    const int total = int(deals.size());
    for (int first = 0; first < total; first += MAXNOOFTABLES) {
        // With 40 deals a call, 100 deals go as 40, 40 and 20. An empty list makes no call and
        // returns an empty result.
        const int n = std::min(MAXNOOFTABLES, total - first);
        input->noOfTables = n;
        for (int i = 0; i < n; ++i)
            for (int h = 0; h < DDS_HANDS; ++h)
                for (int s = 0; s < DDS_SUITS; ++s)
                    input->deals[i].cards[h][s] = deals[size_t(first + i)].cards[size_t(h)][size_t(s)];
        // Mode -1 asks for no par, which is why no structure for par results is passed.
        const int code = CalcAllTables(input.get(), -1, filter, output.get(), nullptr);
        if (code != RETURN_NO_FAULT)
            solverFailed(code);
        for (int i = 0; i < n; ++i)
            for (int strain = 0; strain < DDS_STRAINS; ++strain)
                for (int h = 0; h < DDS_HANDS; ++h)
                    tables[size_t(first + i)].tricks[size_t(strain)][size_t(h)] =
                        int8_t(output->results[i].resTable[strain][h]);
        if (progress)
            progress(first + n, total);
    }
    return tables;
}

ParResult ParOf(const DdTable &table, Seat dealer, Vulnerability vulnerable)
{
    ddTableResults results{};
    for (int strain = 0; strain < DDS_STRAINS; ++strain)
        for (int h = 0; h < DDS_HANDS; ++h)
            results.resTable[strain][h] = table.tricks[size_t(strain)][size_t(h)];
    parResultsMaster master{};
    const int code = DealerParBin(&results, &master, int(dealer), ddsVulnerability(vulnerable));
    if (code != RETURN_NO_FAULT)
        solverFailed(code);
    ParResult par;
    par.score = master.score;
    // The count is clamped to the 10 entries of the library's array, so a count outside that range
    // cannot lead the loop past its end.
    for (int i = 0; i < std::clamp(master.number, 0, 10); ++i) {
        const contractType &c = master.contracts[i];
        ParContract p;
        p.level = c.level;
        p.strain = strainOfDenomination(c.denom);
        p.doubled = c.underTricks > 0;
        p.overTricks = c.overTricks;
        p.underTricks = c.underTricks;
        // Values 0 to 3 name one seat, 4 stands for either North or South and 5 for either East or
        // West; another value leaves the list empty.
        if (c.seats >= 0 && c.seats <= 3)
            p.seats = {Seat(c.seats)};
        else if (c.seats == 4)
            p.seats = {Seat::North, Seat::South};
        else if (c.seats == 5)
            p.seats = {Seat::East, Seat::West};
        par.contracts.push_back(p);
    }
    return par;
}
