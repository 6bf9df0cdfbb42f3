/*
 * Computes a board's score from North-South's side out of constant tables. GetScore splits the
 * text into contract and declarer, finds the contract's entry number, turns the relative result
 * into tricks taken and gets the board's vulnerability. EntryScore then scores the entry from the
 * declarer's side, and GetScore reverses the sign for East-West. The contract and made-score
 * tables share one index order, which EntryScore also relies on to work out level, strain and
 * doubling, so they can only be changed together.
 */
#include "files/results/ScoreProvider.h"

#include <limits>

// The index is strain + 5 * (level - 1) + 35 * doubling. "4Sx" is 3 + 15 + 35 = 53, so its entry
// is 54.
const std::array<std::string_view, 105> TScoreProvider::ContractTable = {
    "1C", "1D", "1H", "1S", "1NT",
    "2C", "2D", "2H", "2S", "2NT",
    "3C", "3D", "3H", "3S", "3NT",
    "4C", "4D", "4H", "4S", "4NT",
    "5C", "5D", "5H", "5S", "5NT",
    "6C", "6D", "6H", "6S", "6NT",
    "7C", "7D", "7H", "7S", "7NT",
    "1Cx", "1Dx", "1Hx", "1Sx", "1NTx",
    "2Cx", "2Dx", "2Hx", "2Sx", "2NTx",
    "3Cx", "3Dx", "3Hx", "3Sx", "3NTx",
    "4Cx", "4Dx", "4Hx", "4Sx", "4NTx",
    "5Cx", "5Dx", "5Hx", "5Sx", "5NTx",
    "6Cx", "6Dx", "6Hx", "6Sx", "6NTx",
    "7Cx", "7Dx", "7Hx", "7Sx", "7NTx",
    "1Cxx", "1Dxx", "1Hxx", "1Sxx", "1NTxx",
    "2Cxx", "2Dxx", "2Hxx", "2Sxx", "2NTxx",
    "3Cxx", "3Dxx", "3Hxx", "3Sxx", "3NTxx",
    "4Cxx", "4Dxx", "4Hxx", "4Sxx", "4NTxx",
    "5Cxx", "5Dxx", "5Hxx", "5Sxx", "5NTxx",
    "6Cxx", "6Dxx", "6Hxx", "6Sxx", "6NTxx",
    "7Cxx", "7Dxx", "7Hxx", "7Sxx", "7NTxx",
};

// Bonuses are already included. Two hearts doubled, not vulnerable, is 120 for tricks, 300 for
// game and 50 for the doubled contract: 470.
const std::array<std::array<int32_t, 105>, 2> TScoreProvider::MadeScoreTable = {{
    {{ // not vulnerable; rows: levels 1-7 undoubled, doubled, redoubled; columns C D H S NT
          70,   70,   80,   80,   90,
          90,   90,  110,  110,  120,
         110,  110,  140,  140,  400,
         130,  130,  420,  420,  430,
         400,  400,  450,  450,  460,
         920,  920,  980,  980,  990,
        1440, 1440, 1510, 1510, 1520,
         140,  140,  160,  160,  180,
         180,  180,  470,  470,  490,
         470,  470,  530,  530,  550,
         510,  510,  590,  590,  610,
         550,  550,  650,  650,  670,
        1090, 1090, 1210, 1210, 1230,
        1630, 1630, 1770, 1770, 1790,
         230,  230,  520,  520,  560,
         560,  560,  640,  640,  680,
         640,  640,  760,  760,  800,
         720,  720,  880,  880,  920,
         800,  800, 1000, 1000, 1040,
        1380, 1380, 1620, 1620, 1660,
        1960, 1960, 2240, 2240, 2280,
    }},
    {{ // vulnerable; rows: levels 1-7 undoubled, doubled, redoubled; columns C D H S NT
          70,   70,   80,   80,   90,
          90,   90,  110,  110,  120,
         110,  110,  140,  140,  600,
         130,  130,  620,  620,  630,
         600,  600,  650,  650,  660,
        1370, 1370, 1430, 1430, 1440,
        2140, 2140, 2210, 2210, 2220,
         140,  140,  160,  160,  180,
         180,  180,  670,  670,  690,
         670,  670,  730,  730,  750,
         710,  710,  790,  790,  810,
         750,  750,  850,  850,  870,
        1540, 1540, 1660, 1660, 1680,
        2330, 2330, 2470, 2470, 2490,
         230,  230,  720,  720,  760,
         760,  760,  840,  840,  880,
         840,  840,  960,  960, 1000,
         920,  920, 1080, 1080, 1120,
        1000, 1000, 1200, 1200, 1240,
        1830, 1830, 2070, 2070, 2110,
        2660, 2660, 2940, 2940, 2980,
    }},
}};

// Penalties are stored as positive totals, not per trick; EntryScore adds the minus. Doubled and
// two down costs 300 not vulnerable and 500 vulnerable.
const std::array<std::array<std::array<int32_t, 13>, 3>, 2> TScoreProvider::UndertrickTable = {{
    {{ // not vulnerable: undoubled, doubled, redoubled; 1 to 13 down
        {50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650},
        {100, 300, 500, 800, 1100, 1400, 1700, 2000, 2300, 2600, 2900, 3200, 3500},
        {200, 600, 1000, 1600, 2200, 2800, 3400, 4000, 4600, 5200, 5800, 6400, 7000},
    }},
    {{ // vulnerable: undoubled, doubled, redoubled; 1 to 13 down
        {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300},
        {200, 500, 800, 1100, 1400, 1700, 2000, 2300, 2600, 2900, 3200, 3500, 3800},
        {400, 1000, 1600, 2200, 2800, 3400, 4000, 4600, 5200, 5800, 6400, 7000, 7600},
    }},
}};

// Board 1 takes index 0 and nobody is vulnerable; board 13 takes index 12, code 3, both sides.
// Board 17 starts the cycle again.
const std::array<uint8_t, 16> TScoreProvider::VulnerabilityTable = {
    0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2,
};

// The order follows the codes in VulnerabilityTable, as does that of the Polish names below.
const std::array<QString, 4> TScoreProvider::VulnerabilityNames = {
    QStringLiteral("none"), QStringLiteral("NS"), QStringLiteral("EW"), QStringLiteral("all"),
};

const std::array<QString, 4> TScoreProvider::VulnerabilityNamesPolish = {
    QStringLiteral("nikt"), QStringLiteral("NS"), QStringLiteral("EW"), QStringLiteral("obie"),
};

int32_t TScoreProvider::Vulnerability(int32_t board)
{
    // Board numbers below 1 never come from a real event; a Euclidean
    // remainder keeps them inside the cycle instead of before the table.
    const int64_t r = (int64_t(board) - 1) % 16;
    // The % operator keeps the sign of the dividend, so board 0 gives -1, which becomes index 15.
    // Widening before the subtraction keeps the lowest 32-bit board number from overflowing.
    return VulnerabilityTable[size_t(r < 0 ? r + 16 : r)];
}

int32_t TScoreProvider::EntryScore(int32_t vulnerable, int32_t entry, int32_t tricks)
{
    if (entry == 0)
        return 0;
    if (entry < 1 || entry > int32_t(ContractTable.size()))
        return NoScore;
    const int v = vulnerable != 0 ? 1 : 0;
    // This undoes the table order. Entry 54 has index 53: 53 % 35 = 18 gives level 4, 53 % 5 = 3
    // gives spades, and 53 / 35 = 1 means doubled.
    const int32_t level = ((entry - 1) % 35) / 5 + 1;
    const int32_t strain = (entry - 1) % 5;
    const int32_t doubling = (entry - 1) / 35;
    const int64_t needed = level + 6;

    if (tricks < needed) {
        const int64_t down = needed - tricks;
        // A terminal can send any number; past 13 down there is no such board.
        if (down > 13)
            return NoScore;
        // Here down is between 1 and 13, so the index fits the row. Four spades doubled with 8
        // tricks, not vulnerable, is two down: -300.
        return -UndertrickTable[v][size_t(doubling)][size_t(down - 1)];
    }

    const int64_t over = int64_t(tricks) - needed;
    int64_t overtrick;
    if (doubling == 0)
        overtrick = strain < 2 ? 20 : 30;
    else if (doubling == 1)
        overtrick = v ? 200 : 100;
    else
        overtrick = v ? 400 : 200;
    // The sum is done in 64 bits because a very large trick count times 400 would overflow 32 bits
    // before the check below.
    const int64_t score = MadeScoreTable[v][size_t(entry - 1)] + over * overtrick;
    if (score > std::numeric_limits<int32_t>::max())
        return NoScore;
    return int32_t(score);
}

int32_t TScoreProvider::GetScore(int32_t board, int32_t result, const QString &text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return NoScore;
    const QChar first = t.at(0);
    // A pass is settled before any declarer is looked for, so "PASS" scores 0 with or without a
    // seat letter after it, whatever the result.
    if (first == QLatin1Char('P') || first == QLatin1Char('p'))
        return 0;
    // The digits 0, 8 and 9 get through here but match no table name, so they end as NoScore
    // further down.
    if (first < QLatin1Char('0') || first > QLatin1Char('9'))
        return NoScore;
    const int64_t level = first.unicode() - '0';
    // The result is relative to the contract: level 4 with -1 gives 9 tricks.
    const int64_t tricks = int64_t(result) + level + 6;

    // The last letter is taken as the declarer. If it was left out, "4S" loses its S and the
    // remaining "4" is not in the table, while "3NT" ends in T and fails at once.
    const QChar declarer = t.back().toUpper();
    const bool northSouth = declarer == QLatin1Char('N') || declarer == QLatin1Char('S');
    const bool eastWest = declarer == QLatin1Char('E') || declarer == QLatin1Char('W');
    if (!northSouth && !eastWest)
        return NoScore;
    t.chop(1);

    int32_t entry = 0;
    const QByteArray name = t.toLatin1();
    // The comparison is exact, so "4Sx" is found but "4SX" and "1N" are not. Entry 0 is free to
    // mean no match, since real entries start at 1.
    for (size_t i = 0; i < ContractTable.size(); ++i) {
        if (t.size() == qsizetype(ContractTable[i].size())
            && std::string_view(name.constData(), size_t(name.size())) == ContractTable[i]) {
            entry = int32_t(i + 1);
            break;
        }
    }
    if (entry == 0)
        return NoScore;

    // Fewer than 0 tricks taken is no board either; EntryScore says so by
    // NoScore, which then must not be turned into East-West's 9999.
    if (tricks < 0 || tricks > std::numeric_limits<int32_t>::max())
        return NoScore;

    const int32_t v = Vulnerability(board);
    const bool vulnerable = v == 3 || (v == 1 && northSouth) || (v == 2 && eastWest);
    const int32_t s = EntryScore(vulnerable ? 1 : 0, entry, int32_t(tricks));
    if (s == NoScore)
        return NoScore;
    // Four spades made by East, with that side not vulnerable, is 420 for the declarer and so -420
    // here.
    return eastWest ? -s : s;
}
