#pragma once

#include "files/deals/Deal.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Double-dummy analysis with the field's solver (DDS): how many tricks each
// hand takes as declarer in each strain when every card is seen, and the
// par of a board.

struct DdTable
{
    // [strain][seat]: strains in Strain's order (spades .. no trump).
    std::array<std::array<int8_t, 4>, 5> tricks{};

    int at(Strain strain, Seat seat) const { return tricks[size_t(strain)][size_t(seat)]; }
    bool operator==(const DdTable &) const = default;
};

// One contract that scores the par: "4S by NS", "5Dx by E -2".
struct ParContract
{
    int level = 0;
    Strain strain = Strain::NoTrump;
    bool doubled = false;    // a sacrifice is doubled
    std::vector<Seat> seats; // who may declare it: one seat, or both of a side
    int overTricks = 0;
    int underTricks = 0;     // a sacrifice's
    bool operator==(const ParContract &) const = default;
};

struct ParResult
{
    int32_t score = 0; // North-South's
    std::vector<ParContract> contracts;
    bool operator==(const ParResult &) const = default;
};

// Analyses every deal in as few calls as the solver takes (40 deals a call,
// all five strains each) on the solver's own threads; `progress(done, total)`
// is told after each call, on the calling thread. Safe to call from any one
// thread at a time. Throws BrixError with the solver's message when it fails.
std::vector<DdTable> AnalyseDeals(const std::vector<Deal> &deals,
                                  const std::function<void(int done, int total)> &progress = {});

// The deals the solver takes in one call.
int DealsPerSolverCall();

// The par of a board with its dealer and vulnerability (the dealer decides
// which side bids first, and so which par counts where both sides have one).
ParResult ParOf(const DdTable &table, Seat dealer, Vulnerability vulnerable);
