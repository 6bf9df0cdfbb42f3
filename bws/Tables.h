#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class BwsDatabase;
class QSqlQuery;

// The tables that say where the terminals are: Section, Tables and
// PlayerNumbers. Every statement on them is here; the rows brix writes carry
// every column the schema gives a default (BwsInsert).

struct SectionRow
{
    int32_t id = 0;
    QString letter;
    int32_t tables = 0;
    int32_t missingPair = 0;
};

// A table of a section, as the terminals are logged on to it.
struct TablePlace
{
    int32_t section = 0;
    int32_t table = 0;
};

// A row of PlayerNumbers as it stands: the seat and what was typed there.
struct SeatNumber
{
    QVariant section;
    QVariant table;
    QString direction; // "N", "E", "S", "W"
    QString number;    // as typed; empty when nothing was
};

namespace SectionTable {
// Every row replaced by these, in one transaction; returns how many.
int32_t replace(BwsDatabase &db, const std::vector<SectionRow> &rows);
} // namespace SectionTable

namespace TablesTable {
// Every row replaced by one for each place, all on the computer given.
int32_t replace(BwsDatabase &db, const std::vector<TablePlace> &places, int32_t computerId);
} // namespace TablesTable

namespace PlayerNumbers {

// Every row replaced by the four seats N, E, S, W of each place, nothing
// typed; returns how many rows.
int32_t replace(BwsDatabase &db, const std::vector<TablePlace> &places);

// Every row in the order the terminals' server wrote them: a seat typed twice
// ends with its later identifier. No column records that order (the table is
// the server's, without a counter), so no ORDER BY can state it: SQLite names
// it rowid; Access gives it as the scan of the whole table, which is why the
// statement has no WHERE for Jet to answer from an index in another order.
std::vector<SeatNumber> inWritingOrder(BwsDatabase &db);

// Every seat once, by section, table and direction.
std::vector<SeatNumber> seats(BwsDatabase &db);

// Types identifiers at seats, as the terminals do: one statement prepared
// once for all of them.
class Typist
{
public:
    explicit Typist(BwsDatabase &db);
    ~Typist();
    Typist(const Typist &) = delete;
    Typist &operator=(const Typist &) = delete;
    void type(const SeatNumber &seat);

private:
    BwsDatabase &m_db;
    std::unique_ptr<QSqlQuery> m_update;
};

} // namespace PlayerNumbers
