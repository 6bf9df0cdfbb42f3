#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class BwsDatabase;

// RoundData, the movement of the event as the terminals read it: who sits
// where in which round and which boards they play. brix writes it when it
// builds a .bws and reads it to place results; every statement on it is here.

// One RoundData row. A column that holds no number (NULL), or that the table
// does not have (a .bws not made by brix), is empty here.
struct RoundDataRow
{
    int32_t section = 0;
    int32_t table = 0;
    int32_t round = 0;
    std::optional<int32_t> tarn;      // custom_Tarn: the result slot
    std::optional<int32_t> komp;      // custom_Komp: the board set
    std::optional<int32_t> lowBoard;
    std::optional<int32_t> highBoard;
    // Who sits there: the pairs NS and EW, or players N and E with S and W
    // (custom_S, custom_W) in an individual event; 0 where none.
    int32_t nsPair = 0;
    int32_t ewPair = 0;
    int32_t south = 0;
    int32_t west = 0;
};

namespace RoundData {

enum class Order {
    Table, // as the table holds them
    Play,  // round by round, then section, table, board set and first board
};

// Every row with a section, table and round. Columns a .bws not made by brix
// lacks read as empty; one look at the catalog, and where it cannot be read
// the SELECT reports the error.
std::vector<RoundDataRow> read(BwsDatabase &db, Order order = Order::Table);

// Whether the movement has the row (section, table, round) for a board set.
bool hasSlot(BwsDatabase &db, int32_t section, int32_t table, int32_t round, int32_t boardSet);

// Replaces the whole table by `rows` (every column brix writes), in one
// transaction: on a failure it keeps its old rows.
void replace(BwsDatabase &db, const std::vector<RoundDataRow> &rows);

} // namespace RoundData
