#pragma once

#include "files/deals/Deal.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// One board of a PBN file: its printed number, its deal, and the dealer and
// vulnerability where the file gives them.
struct PbnBoard
{
    int32_t board = 0;
    Deal deal;
    std::optional<Seat> dealer;
    std::optional<Vulnerability> vulnerable;
};

// Reads the boards of a PBN file (PBN 2.1, its import rules) as dealing
// machines and dealing programs write them: games separated by empty lines,
// [Board "n"] and [Deal "F:hand hand hand hand"] with any first seat F and
// the hands clockwise from it, each hand's suits spades.hearts.diamonds.clubs,
// ranks in any order and either case, "T" or "10" for the ten, an empty
// suit a void, "-" for a hand not given (the fourth hand of a deal with three
// given is the rest of the pack); [Dealer] and [Vulnerable]; "#" for the
// value of the game before; comments in braces and after ";", escape lines
// starting with "%", a byte-order mark, CRLF or LF, tags it does not know.
//
// Every board is taken only when every card is in it exactly once and every
// hand holds 13. Anything else throws BrixError with one Polish message that
// names the file (`fileName`), the board and what is wrong (a card twice,
// 12 cards in West, a board number twice, no Deal), and nothing is given
// back. The boards come in the file's order.
std::vector<PbnBoard> ReadPbn(const QByteArray &bytes, const QString &fileName);

// The same read from a file. Throws BrixError naming it when it cannot be
// read or is far too large to be a PBN file.
std::vector<PbnBoard> ReadPbnFile(const QString &path);
