/*
 * Lays out the rows of the grid and computes a row's number from section and table. GridRowPlaces
 * builds the whole list, RowHeaders takes its texts, and GridRowFor reaches the same order by
 * arithmetic, so a change of order in one must be made in the other.
 */
#include "event/GridRows.h"

#include "files/tournament/TournamentState.h"

#include <limits>

namespace {
bool fitsInt32(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

GridRowPlace place(QChar letter, int32_t section, int32_t table)
{
    GridRowPlace p;
    p.header = letter + QString::number(table);
    p.section = section;
    // A letter past "Z" names no section the director could mean.
    if (letter == QLatin1Char(' ') || (letter >= QLatin1Char('A') && letter <= QLatin1Char('Z')))
        p.table = table;
    else
        p.section = 1;
    return p;
}
} // namespace

std::vector<GridRowPlace> GridRowPlaces(const TournamentState &state)
{
    std::vector<GridRowPlace> rows;
    // A single section without sub-sectors gets a blank for its letter, so its table 3 reads " 3".
    const bool lettered = state.sectionCount > 1 || state.extraSectors > 0;
    QChar ch = lettered ? QLatin1Char('A') : QLatin1Char(' ');
    for (int s = 1; s <= state.sectionCount; ++s) {
        for (int t = 1; t <= state.tableCount; ++t)
            rows.push_back(place(ch, s, t));
        ch = QChar(ch.unicode() + 1);
    }
    // The extra tables are the section after the regular ones.
    const int32_t extraSection = state.sectionCount + 1;
    // Extra tables after sections A and B get C, the letter the loop stopped at. A single section
    // jumps to H, and with no section at all they take the blank.
    if (state.isPairs || state.extraSectors == 0) {
        if (state.sectionCount == 0)
            ch = QLatin1Char(' ');
        else if (state.sectionCount == 1)
            ch = QLatin1Char('H');
        for (int t = 1; t <= state.extraTables; ++t)
            rows.push_back(place(ch, extraSection, t));
    } else {
        // 6 extra tables in 2 sub-sectors give 3 rows each; GridRowFor has to divide the same way.
        const int perSector = state.extraSectors > 0 ? state.extraTables / state.extraSectors : 0;
        for (int f = 1; f <= state.extraSectors; ++f) {
            for (int t = 1; t <= perSector; ++t)
                rows.push_back(place(ch, state.sectionCount + f, t));
            ch = QChar(ch.unicode() + 1);
        }
    }
    return rows;
}

QStringList RowHeaders(const TournamentState &state)
{
    QStringList headers;
    for (const GridRowPlace &p : GridRowPlaces(state))
        headers << p.header;
    return headers;
}

int32_t GridRowFor(const TournamentState &state, int64_t section, int64_t table)
{
    // SQLite hands over 64-bit numbers: anything outside 32 bits is no row,
    // and checking first keeps the products below within 64 bits.
    if (!fitsInt32(section) || !fitsInt32(table))
        return 0;
    // With 2 sections of 5 tables, table 3 of section 2 is row (2 - 1) * 5 + 3 = 8. If an
    // individual tournament adds 6 extra tables in 2 sub-sectors, table 2 of section 4 is row 3 *
    // 1 + 10 + 2 = 15.
    int64_t row;
    if (state.isPairs || state.extraSectors < 1 || section <= state.sectionCount)
        row = (section - 1) * state.tableCount + table;
    else
        row = int64_t(state.extraTables / state.extraSectors) * (section - state.sectionCount - 1)
            + int64_t(state.sectionCount) * state.tableCount + table;
    return fitsInt32(row) ? int32_t(row) : 0;
}
