#pragma once

#include "event/Traveller.h"
#include "files/deals/BoardDeal.h"

#include <QString>
#include <cstdint>
#include <vector>

// Club sessions as they are played, for measuring the slip rules: the deals
// of tests/data/deals (dealt once by `dealer`), each board at 9 tables in
// contracts the deal supports, the tricks straying from double dummy as club
// play does (mostly within one trick, now and then three or four away), the
// lead from the right hand (now and then not entered), and slips planted at
// random lines: the declarer typed on the wrong side, or the result typed
// with the wrong sign. Everything follows from fixed seeds.

struct ClubLine
{
    enum class Slip { None, Side, Sign };
    TravellerLine line;
    Slip slip = Slip::None;
    int signTricks = 0;  // a sign slip's overtricks or undertricks (+2 typed as -2: 2)
    bool leadEntered = true;
};

struct ClubBoard
{
    int session = 0;
    int32_t board = 0;
    BoardDeal deal; // with its double-dummy analysis
    std::vector<ClubLine> lines;
};

// The sessions of the data folder `deals` (session1.pbn ..), 27 boards of 9
// tables each, `slipsPerSession` slips planted in each.
std::vector<ClubBoard> ClubSessions(const QString &dealsFolder, int sessions = 5, int slipsPerSession = 16);

// What the rules caught, run on every board with or without its deal.
struct SlipFigures
{
    int clean = 0, falseAlarms = 0;
    int sideSlips = 0, sideCaught = 0;
    int sideWithLead = 0, sideWithLeadCaught = 0;
    int signSlips = 0, signCaught = 0;       // every sign slip
    int signSlips2 = 0, signCaught2 = 0;     // of two tricks or more
    double percent(int part, int whole) const { return whole ? 100.0 * part / whole : 0; }
};
SlipFigures MarkAndCount(std::vector<ClubBoard> boards, bool withDeals);
