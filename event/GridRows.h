#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

struct TournamentState;

// The rows of the status grid: one a table, the regular sections' tables
// first, then the tables of the non-typical part. This is the one place that
// says which section and table a row stands for and how its header reads;
// the grid, the placement of results and the commands on a cell all ask here.

// What a grid row stands for. A row whose header letter would lie beyond "Z"
// (more sections than the alphabet) has no table: no command acts on it.
struct GridRowPlace
{
    int32_t section = 0;
    std::optional<int32_t> table;
    QString header; // " 1".." 8", "A1".., "H1".. (the extra tables after one section)

    bool operator==(const GridRowPlace &) const = default;
};

// The places of rows 1..totalTables, in order (element 0 is row 1): a section
// character and the table number within the section (" 1".." 8" then "H1"..
// for one section with extra tables, "A1".. for several sections, sub-sectors
// of an individual tournament lettered on).
std::vector<GridRowPlace> GridRowPlaces(const TournamentState &state);

// The row headers alone, in the same order.
QStringList RowHeaders(const TournamentState &state);

// The grid row of a section's table (extra sub-sectors of an individual
// tournament counted after the regular sections): the inverse of
// GridRowPlaces, computed without it for the placement of every result.
// Arithmetic is checked: absurd numbers from the database give row 0, never
// an overflow.
int32_t GridRowFor(const TournamentState &state, int64_t section, int64_t table);
