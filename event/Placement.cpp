/*
 * Turns a result's section, table, round and board into a grid cell and a result slot. The index
 * is filled once from the RoundData rows and then answers lookups. PlaceReceived turns database
 * values into integers and hands them to PlaceResult, which takes the row from GridRowFor and the
 * slot and column from the index. A Placement is filled step by step, so an early return leaves
 * the later fields at defaults that inGrid and transferable refuse.
 */
#include "event/Placement.h"

#include "bws/BwsDatabase.h"
#include "event/GridRows.h"
#include "files/tournament/TournamentState.h"

#include <limits>

namespace {
// Guards the narrowing casts below: a value out of range would wrap to another number and could
// match a real row.
bool fitsInt32(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}
} // namespace

size_t RoundDataIndex::KeyHash::operator()(const Key &k) const noexcept
{
    // The whole key takes part: a row with absurd numbers must never stand
    // in for a real table and round.
    const uint64_t sectionTable = uint64_t(uint32_t(k.section)) << 32 | uint32_t(k.table);
    // Where std::hash returns integers unchanged, a plain XOR would make table 1 round 2 collide
    // with table 2 round 1. The multiplier keeps such small numbers apart.
    return std::hash<uint64_t>()(sectionTable) ^ (std::hash<uint32_t>()(uint32_t(k.round)) * 0x9E3779B97F4A7C15ull);
}

RoundDataIndex RoundDataIndex::load(BwsDatabase &db)
{
    return RoundDataIndex(RoundData::read(db));
}

RoundDataIndex::RoundDataIndex(const std::vector<RoundDataRow> &rows)
{
    for (const RoundDataRow &row : rows) {
        const Key k{row.section, row.table, row.round};
        // m_rows keeps the duplicates of a key, which findInSet needs to tell board sets apart.
        // Its order is not table order, so the first row is remembered separately.
        m_rows.emplace(k, row);
        if (m_first.find(k) == m_first.end())
            m_first.emplace(k, row);
    }
}

// The pointer leads into the index itself and must not outlive it.
const RoundDataRow *RoundDataIndex::find(int32_t section, int32_t table, int32_t round) const
{
    const auto it = m_first.find(Key{section, table, round});
    if (it == m_first.end())
        return nullptr;
    const RoundDataRow &r = it->second;
    if (r.section != section || r.table != table || r.round != round)
        return nullptr;
    return &r;
}

const RoundDataRow *RoundDataIndex::findInSet(int32_t section, int32_t table, int32_t round, int32_t boardSet) const
{
    const auto range = m_rows.equal_range(Key{section, table, round});
    const RoundDataRow *found = nullptr;
    for (auto it = range.first; it != range.second; ++it) {
        const RoundDataRow &r = it->second;
        // A row whose komp is empty matches no board set.
        if (r.section == section && r.table == table && r.round == round && r.komp == boardSet)
            found = &r; // multimap order is not table order; any matching row serves
    }
    return found;
}

const RoundDataRow *RoundDataIndex::findBySet(int32_t section, int32_t table, int32_t boardSet) const
{
    const RoundDataRow *found = nullptr;
    // The key holds no board set, so this walks the whole index. Taking the lowest round keeps the
    // answer independent of hash order between rounds.
    for (const auto &[key, r] : m_rows)
        if (r.section == section && r.table == table && r.komp == boardSet && (!found || r.round < found->round))
            found = &r;
    return found;
}

std::vector<const RoundDataRow *> RoundDataIndex::rows() const
{
    std::vector<const RoundDataRow *> out;
    out.reserve(m_rows.size());
    for (const auto &[key, r] : m_rows)
        out.push_back(&r);
    return out;
}

bool Placement::inGrid(const TournamentState &state) const
{
    return row >= 1 && row <= state.totalTables && column >= 1 && column <= state.boardCount;
}

bool Placement::transferable(const TournamentState &state) const
{
    // A slot beyond the results of one board would land among the next
    // board's results in Tarn's files: such a row is not placed.
    return inGrid(state) && slot > 0 && slot <= state.resultsPerBoard;
}

Placement PlaceResult(const TournamentState &state, const RoundDataIndex &roundData,
                      int64_t section, int64_t table, int64_t round, int64_t board)
{
    Placement p;
    // Set before the checks, so a result of an unknown round still keeps its row.
    p.row = GridRowFor(state, section, table);
    if (!fitsInt32(section) || !fitsInt32(table) || !fitsInt32(round) || !fitsInt32(board))
        return p;
    const RoundDataRow *rd = roundData.find(int32_t(section), int32_t(table), int32_t(round));
    if (!rd)
        return p;
    p.slot = rd->tarn.value_or(-1);
    if (rd->komp && rd->lowBoard && rd->highBoard) {
        if (*rd->lowBoard <= board && board <= *rd->highBoard) {
            // With komp 3, four boards per round and lowBoard 9, board 10 gives (3 - 1) * 4 + (10
            // - 9) + 1 = column 10. A board outside the row's range leaves column 0.
            const int64_t column = (int64_t(*rd->komp) - 1) * state.boardsPerRound + (board - *rd->lowBoard) + 1;
            p.column = fitsInt32(column) ? int32_t(column) : 0;
        }
    } else {
        // The set's columns cannot be read: find the board by its printed number.
        for (int32_t i = 1; i < int32_t(state.boardNumbers.size()); ++i) {
            // Index 0 is passed over because columns count from 1; of equal printed numbers the
            // first wins.
            if (state.boardNumbers[size_t(i)] == board) {
                p.column = i;
                break;
            }
        }
    }
    return p;
}

Placement PlaceReceived(const TournamentState &state, const RoundDataIndex &roundData, const QVariant &section,
                        const QVariant &table, const QVariant &round, const QVariant &board)
{
    int64_t n[4];
    const QVariant *values[4] = {&section, &table, &round, &board};
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        // A NULL leaves ok false and so takes the failure return below.
        n[k] = values[k]->isNull() ? 0 : values[k]->toLongLong(&ok);
        if (!ok || !fitsInt32(n[k]))
            return Placement();
    }
    return PlaceResult(state, roundData, n[0], n[1], n[2], n[3]);
}
