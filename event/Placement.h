#pragma once

#include "bws/RoundData.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class BwsDatabase;
struct TournamentState;

// RoundData, read once and looked up by (Section, Table, Round). Where the
// table holds several rows for one key, the first in table order counts.
class RoundDataIndex
{
public:
    static RoundDataIndex load(BwsDatabase &db);
    explicit RoundDataIndex(const std::vector<RoundDataRow> &rows = {});

    const RoundDataRow *find(int32_t section, int32_t table, int32_t round) const;
    // The row with these four values, for commands that start from a grid
    // cell (which knows its board set).
    const RoundDataRow *findInSet(int32_t section, int32_t table, int32_t round, int32_t boardSet) const;
    // The row of a section's table that plays a board set, in any round.
    const RoundDataRow *findBySet(int32_t section, int32_t table, int32_t boardSet) const;
    // Every row, in no particular order.
    std::vector<const RoundDataRow *> rows() const;
    int size() const { return int(m_rows.size()); }

private:
    struct Key
    {
        int32_t section, table, round;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key &k) const noexcept;
    };
    std::unordered_map<Key, RoundDataRow, KeyHash> m_first;
    std::unordered_multimap<Key, RoundDataRow, KeyHash> m_rows;
};

// Where a received result belongs: the grid row (table), the column (board
// ordinal) and the result slot. slot is -1 and column 0 when the movement
// has no such table and round.
struct Placement
{
    int32_t row = 0;
    int32_t column = 0;
    int32_t slot = -1;

    bool inGrid(const TournamentState &state) const;
    bool transferable(const TournamentState &state) const;
};

Placement PlaceResult(const TournamentState &state, const RoundDataIndex &roundData,
                      int64_t section, int64_t table, int64_t round, int64_t board);

// The same for a ReceivedData row's Section, Table, Round and Board as the
// database gives them: a NULL or anything that is not a 32-bit whole number
// places nowhere (row 0, column 0, slot -1).
Placement PlaceReceived(const TournamentState &state, const RoundDataIndex &roundData, const QVariant &section,
                        const QVariant &table, const QVariant &round, const QVariant &board);
