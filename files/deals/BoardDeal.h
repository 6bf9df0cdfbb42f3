#pragma once

#include "files/deals/Deal.h"
#include "files/deals/DoubleDummy.h"

#include <optional>

// What is known of one board's deal: the cards, their double-dummy analysis,
// the dealer and vulnerability as the file of deals gave them, and the par.
struct BoardDeal
{
    Deal deal;
    std::optional<DdTable> dd;
    std::optional<Seat> dealer;              // as given; none when the file left it out
    std::optional<Vulnerability> vulnerable; // likewise
    std::optional<ParResult> par;                  // with the dealer and vulnerability the board is played with

    bool operator==(const BoardDeal &) const = default;
};
