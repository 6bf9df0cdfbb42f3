#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

// Duplicate bridge scores from North-South's side, for one board as the
// terminals report it. The scores come from constant tables of the Laws'
// scoring table, so that a reader can check every figure against the
// printed table; only overtricks are added by rule.
class TScoreProvider
{
public:
    // The value for a text that names no contract (and, here, for a result
    // no real board can give: more than 13 tricks down, or fewer than 0).
    static constexpr int32_t NoScore = 9999;

    // Entries 1..105 live at index entry - 1: "1C" ... "7NT", then the same
    // with "x", then with "xx". Strain letters upper case, doubling lower case.
    static const std::array<std::string_view, 105> ContractTable;
    // [vulnerable 0/1][entry - 1]: the score of the contract made exactly.
    static const std::array<std::array<int32_t, 105>, 2> MadeScoreTable;
    // [vulnerable 0/1][doubling 0/1/2][tricks down - 1]: the penalty.
    static const std::array<std::array<std::array<int32_t, 13>, 3>, 2> UndertrickTable;
    // Indexed by (board - 1) mod 16: 0 nobody, 1 North-South, 2 East-West, 3 both.
    static const std::array<uint8_t, 16> VulnerabilityTable;
    static const std::array<QString, 4> VulnerabilityNames;       // "none", "NS", "EW", "all"
    static const std::array<QString, 4> VulnerabilityNamesPolish; // "nikt", "NS", "EW", "obie"

    // board: the printed board number; result: tricks over (+) or under (-)
    // the contract; text: the contract followed by the declarer's letter,
    // spaces allowed ("4 S x" + "N"). Returns North-South's score, 0 for a
    // passed board, NoScore when the text names no contract.
    static int32_t GetScore(int32_t board, int32_t result, const QString &text);

    // The score from the declarer's side: vulnerable 0 or 1 (any other value
    // counts as vulnerable), entry 1..105 (0 gives 0), tricks taken by the
    // declarer. NoScore for an entry outside 0..105 or more than 13 down.
    static int32_t EntryScore(int32_t vulnerable, int32_t entry, int32_t tricks);

    // Vulnerability code of a board, 0..3; any board number maps into the cycle.
    static int32_t Vulnerability(int32_t board);
};
