#include "Placement.h"

#include "BwsDatabase.h"
#include "TournamentState.h"

#include <QSqlRecord>
#include <limits>

QString ProcessedColumn(int32_t processedSlot)
{
    if (processedSlot < 1 || processedSlot > 4)
        return QStringLiteral("Processed");
    return QStringLiteral("Processed%1").arg(processedSlot);
}

namespace {
std::optional<int32_t> intOrEmpty(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(n);
}

bool fitsInt32(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}
} // namespace

uint64_t RoundDataIndex::key(int32_t section, int32_t table, int32_t round)
{
    // 21 bits each covers every real section, table and round; larger
    // numbers only collide with other absurd keys, and find() compares the
    // stored values anyway.
    return (uint64_t(uint32_t(section)) & 0x1FFFFF) << 42 | (uint64_t(uint32_t(table)) & 0x1FFFFF) << 21
        | (uint64_t(uint32_t(round)) & 0x1FFFFF);
}

RoundDataIndex RoundDataIndex::load(BwsDatabase &db)
{
    RoundDataIndex index;
    QSqlQuery q = db.exec(QStringLiteral("SELECT [Section],[Table],[Round],[custom_Tarn],[custom_Komp],"
                                         "[LowBoard],[HighBoard] FROM [RoundData]"));
    while (q.next()) {
        const auto section = intOrEmpty(q.value(0));
        const auto table = intOrEmpty(q.value(1));
        const auto round = intOrEmpty(q.value(2));
        if (!section || !table || !round)
            continue; // a row nobody can be placed at
        RoundDataRow row{*section, *table, *round, intOrEmpty(q.value(3)), intOrEmpty(q.value(4)),
                         intOrEmpty(q.value(5)), intOrEmpty(q.value(6))};
        const uint64_t k = key(row.section, row.table, row.round);
        index.m_rows.emplace(k, row);
        if (index.m_first.find(k) == index.m_first.end())
            index.m_first.emplace(k, row);
    }
    return index;
}

const RoundDataRow *RoundDataIndex::find(int32_t section, int32_t table, int32_t round) const
{
    const auto it = m_first.find(key(section, table, round));
    if (it == m_first.end())
        return nullptr;
    const RoundDataRow &r = it->second;
    if (r.section != section || r.table != table || r.round != round)
        return nullptr;
    return &r;
}

const RoundDataRow *RoundDataIndex::findInSet(int32_t section, int32_t table, int32_t round, int32_t boardSet) const
{
    const auto range = m_rows.equal_range(key(section, table, round));
    const RoundDataRow *found = nullptr;
    for (auto it = range.first; it != range.second; ++it) {
        const RoundDataRow &r = it->second;
        if (r.section == section && r.table == table && r.round == round && r.komp == boardSet)
            found = &r; // multimap order is not table order; any matching row serves
    }
    return found;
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

int32_t GridRowFor(const TournamentState &state, int64_t section, int64_t table)
{
    int64_t row;
    if (state.isPairs || state.extraSectors < 1 || section <= state.sectionCount)
        row = (section - 1) * state.tableCount + table;
    else
        row = int64_t(state.extraTables / state.extraSectors) * (section - state.sectionCount - 1)
            + int64_t(state.sectionCount) * state.tableCount + table;
    // Sections and tables come from the database as 32-bit numbers, so the
    // products above stay within 64 bits; anything outside 32 bits is no row.
    return fitsInt32(row) ? int32_t(row) : 0;
}

Placement PlaceResult(const TournamentState &state, const RoundDataIndex &roundData,
                      int64_t section, int64_t table, int64_t round, int64_t board)
{
    Placement p;
    p.row = GridRowFor(state, section, table);
    if (!fitsInt32(section) || !fitsInt32(table) || !fitsInt32(round) || !fitsInt32(board))
        return p;
    const RoundDataRow *rd = roundData.find(int32_t(section), int32_t(table), int32_t(round));
    if (!rd)
        return p;
    p.slot = rd->tarn.value_or(-1);
    if (rd->komp && rd->lowBoard && rd->highBoard) {
        if (*rd->lowBoard <= board && board <= *rd->highBoard) {
            const int64_t column = (int64_t(*rd->komp) - 1) * state.boardsPerRound + (board - *rd->lowBoard) + 1;
            p.column = fitsInt32(column) ? int32_t(column) : 0;
        }
    } else {
        // The set's columns cannot be read: find the board by its printed number.
        for (int32_t i = 1; i < int32_t(state.boardNumbers.size()); ++i) {
            if (state.boardNumbers[size_t(i)] == board) {
                p.column = i;
                break;
            }
        }
    }
    return p;
}
