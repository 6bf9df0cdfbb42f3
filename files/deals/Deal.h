#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The four hands of a board. Seats and suits are numbered as the field
// numbers them (and the double-dummy solver takes them): North 0, East 1,
// South 2, West 3, clockwise; spades 0, hearts 1, diamonds 2, clubs 3. A
// suit of a hand is a set of ranks, bit r for rank r (2 for the deuce, 10 the
// ten, 11 the jack, ... 14 the ace).

enum class Seat : uint8_t { North, East, South, West };
enum class Suit : uint8_t { Spades, Hearts, Diamonds, Clubs };
// The strains in the order of a double-dummy table's columns.
enum class Strain : uint8_t { Spades, Hearts, Diamonds, Clubs, NoTrump };
enum class Vulnerability : uint8_t { None, NorthSouth, EastWest, Both };

// A vulnerability as PBN writes it: "None", "NS", "EW", "Both", the code the
// .bws and the live page's data carry. Read back also from PBN's other
// spellings ("Love", "-", "All"; any case), so also from the "All" an
// earlier brix stored; nothing for any other text.
QString vulnerabilityCode(Vulnerability v);
std::optional<Vulnerability> vulnerabilityFromCode(const QString &code);

using SuitCards = uint16_t;

struct Deal
{
    std::array<std::array<SuitCards, 4>, 4> cards{}; // [seat][suit]

    bool operator==(const Deal &) const = default;

    SuitCards &at(Seat seat, Suit suit) { return cards[size_t(seat)][size_t(suit)]; }
    SuitCards at(Seat seat, Suit suit) const { return cards[size_t(seat)][size_t(suit)]; }
    int count(Seat seat) const;
    // The seat holding a card; nothing when no hand holds it.
    std::optional<Seat> holder(Suit suit, int rank) const;
    // High-card points of a hand: ace 4, king 3, queen 2, jack 1.
    int hcp(Seat seat) const;
};

// Seat after `seat`, clockwise, `steps` times.
inline Seat nextSeat(Seat seat, int steps = 1)
{
    return Seat((int(seat) + steps % 4 + 4) % 4);
}

// "N", "E", "S", "W"; the letters read back (in any case), nothing for another.
QChar seatLetter(Seat seat);
std::optional<Seat> seatFromLetter(QChar letter);
// "S", "H", "D", "C"; "NT" for no trump.
QString suitLetter(Suit suit);
QString strainText(Strain strain);
// A rank's letter as the terminals write it: "A", "K", "Q", "J", "T", "9".."2".
QChar rankLetter(int rank);
// The rank of a letter or "10" (either case); 0 for none.
int rankFromText(const QString &text);

// A suit's cards from the ace down as the terminals read them: "AKQJT98",
// empty for a void.
QString suitText(SuitCards cards);

// The deal in PBN notation, clockwise from `first`: "N:AKQ.JT9.876.5432 ...".
QString dealText(const Deal &deal, Seat first = Seat::North);

// The dealer and vulnerability of a board number by the standard rotation of
// 16 boards (board 1: North, none vulnerable).
Seat dealerOfBoard(int32_t board);
Vulnerability vulnerabilityOfBoard(int32_t board);
