/*
 * Converts cards, seats, strains and board numbers to and from text, and answers questions about
 * the hands of a deal. The functions keep no changing state and rest on two conventions: a suit is
 * a bit set with bit r for rank r, and the enum values serve as indexes into the letter strings
 * and tables here. Reordering an enum therefore means changing those strings and tables with it.
 */
#include "files/deals/Deal.h"

#include <QStringList>
#include <bit>

int Deal::count(Seat seat) const
{
    int n = 0;
    for (const SuitCards s : cards[size_t(seat)])
        n += std::popcount(unsigned(s));
    return n;
}

// Ranks outside 2 to 14 are refused before the shift. Should several hands hold the card, the
// first in the order North, East, South, West is returned.
std::optional<Seat> Deal::holder(Suit suit, int rank) const
{
    if (rank < 2 || rank > 14)
        return std::nullopt;
    for (int s = 0; s < 4; ++s)
        if (at(Seat(s), suit) & (1u << rank))
            return Seat(s);
    return std::nullopt;
}

// Rank minus 10 is the card's value, so ace, king and jack in one suit add 4 + 3 + 1 = 8.
int Deal::hcp(Seat seat) const
{
    int points = 0;
    for (const SuitCards s : cards[size_t(seat)])
        for (int rank = 11; rank <= 14; ++rank)
            if (s & (1u << rank))
                points += rank - 10;
    return points;
}

QChar seatLetter(Seat seat)
{
    return QLatin1Char("NESW"[int(seat) & 3]);
}

std::optional<Seat> seatFromLetter(QChar letter)
{
    const int i = QStringLiteral("NESW").indexOf(letter.toUpper());
    if (i < 0)
        return std::nullopt;
    return Seat(i);
}

QString suitLetter(Suit suit)
{
    return QString(QLatin1Char("SHDC"[int(suit) & 3]));
}

QString strainText(Strain strain)
{
    // The first four strains have the same numbers as the suits, which makes the cast valid once
    // no trump is dealt with.
    return strain == Strain::NoTrump ? QStringLiteral("NT") : suitLetter(Suit(strain));
}

QChar rankLetter(int rank)
{
    static const char letters[] = "23456789TJQKA";
    return rank >= 2 && rank <= 14 ? QLatin1Char(letters[rank - 2]) : QLatin1Char('?');
}

int rankFromText(const QString &text)
{
    if (text == QLatin1String("10"))
        return 10;
    if (text.size() != 1)
        return 0;
    const int i = QStringLiteral("23456789TJQKA").indexOf(text.at(0).toUpper());
    // The position in the string plus 2 is the rank: "T" stands at 8 and gives 10, the same as the
    // text "10".
    return i < 0 ? 0 : i + 2;
}

QString suitText(SuitCards cards)
{
    QString text;
    for (int rank = 14; rank >= 2; --rank)
        if (cards & (1u << rank))
            text += rankLetter(rank);
    return text;
}

QString dealText(const Deal &deal, Seat first)
{
    QStringList hands;
    for (int k = 0; k < 4; ++k) {
        const Seat seat = nextSeat(first, k);
        QStringList suits;
        for (int s = 0; s < 4; ++s)
            suits << suitText(deal.at(seat, Suit(s)));
        hands << suits.join(QLatin1Char('.'));
    }
    return QString(seatLetter(first)) + QLatin1Char(':') + hands.join(QLatin1Char(' '));
}

Seat dealerOfBoard(int32_t board)
{
    // Widening to 64 bits keeps the subtraction from overflowing for the lowest board number, and
    // adding 4 lifts a negative remainder back into 0 to 3. Board 5 gives 0, North; board 0 gives
    // 3, West.
    return Seat(((int64_t(board) - 1) % 4 + 4) % 4);
}

Vulnerability vulnerabilityOfBoard(int32_t board)
{
    static const Vulnerability rotation[16] = {
        Vulnerability::None,       Vulnerability::NorthSouth, Vulnerability::EastWest,   Vulnerability::Both,
        Vulnerability::NorthSouth, Vulnerability::EastWest,   Vulnerability::Both,       Vulnerability::None,
        Vulnerability::EastWest,   Vulnerability::Both,       Vulnerability::None,       Vulnerability::NorthSouth,
        Vulnerability::Both,       Vulnerability::None,       Vulnerability::NorthSouth, Vulnerability::EastWest};
    // Board 18 has remainder 1 and so the vulnerability of board 2, North-South.
    return rotation[((int64_t(board) - 1) % 16 + 16) % 16];
}

QString vulnerabilityCode(Vulnerability v)
{
    static const char *const codes[] = {"None", "NS", "EW", "Both"};
    return QString::fromLatin1(codes[size_t(v) % 4]);
}

std::optional<Vulnerability> vulnerabilityFromCode(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("NONE") || c == QLatin1String("LOVE") || c == QLatin1String("-"))
        return Vulnerability::None;
    if (c == QLatin1String("NS"))
        return Vulnerability::NorthSouth;
    if (c == QLatin1String("EW"))
        return Vulnerability::EastWest;
    if (c == QLatin1String("BOTH") || c == QLatin1String("ALL"))
        return Vulnerability::Both;
    return std::nullopt;
}
