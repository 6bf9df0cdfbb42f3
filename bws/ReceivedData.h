#pragma once

#include "files/results/RowRecords.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <vector>

class BwsDatabase;
class QSqlQuery;

// ReceivedData, the table in which the terminals' server stores every result
// entered at a table. Every statement brix and bmsim run on it is here: its
// columns, this copy's mark and the server's own way of appending a row are
// named in one place.

// The yes/no column of ReceivedData that is this copy's processed mark:
// "Processed" for slot 0, "Processed1".."Processed4" otherwise. Several
// copies of brix can work on one database, each with its own mark.
QString ProcessedColumn(int32_t processedSlot);

// A ReceivedData row as the terminals' server stored it, read the one way
// every reader of results reads it (the pass, the refresh, the check).
struct ReceivedRow
{
    int64_t id = 0;
    // Where it was entered, as the database gives it (a row that cannot be
    // placed may hold anything here).
    QVariant section, table, round, board;
    ReceivedResult result; // result.board: the board as a whole number, 0 when it is none
    // The columns after ID as read, to see later whether the row changed.
    QVariantList values;
};

// Where a result was entered: the four columns that say so.
struct ReceivedPlace
{
    int32_t section = 0;
    int32_t table = 0;
    int32_t round = 0;
    int32_t board = 0; // its printed number
};

// What a correction writes into a row (the correction dialog's fields).
struct ReceivedCorrection
{
    QString contract;
    QString remarks;
    QString declarer; // the NS/EW column
    QString lead;
    QString result;
};

// What the correction dialog starts from.
struct ReceivedForCorrection
{
    QString contract;
    QString declarer;
    QString lead;
    QString result;
    QVariant round;
    QVariant pairNS;
    QVariant pairEW;
    QString remarks;
};

namespace ReceivedData {

// Every row without this copy's mark, in ID order.
std::vector<ReceivedRow> unmarked(BwsDatabase &db, int32_t processedSlot);
// Every row with this copy's mark, in ID order.
std::vector<ReceivedRow> marked(BwsDatabase &db, int32_t processedSlot);
// Every row, in ID order, and whether it carries this copy's mark.
struct MarkedRow
{
    ReceivedRow row;
    bool marked = false;
};
std::vector<MarkedRow> all(BwsDatabase &db, int32_t processedSlot);
// The rows with IDs first..last, in ID order, as they are now.
std::vector<ReceivedRow> range(BwsDatabase &db, int64_t first, int64_t last);

// Sets or clears this copy's mark on the rows; one request through the bridge.
void setMarks(BwsDatabase &db, int32_t processedSlot, const std::vector<int64_t> &ids, bool marked);
// Clears this copy's mark on one row; whether there was such a row.
bool clearMark(BwsDatabase &db, int32_t processedSlot, int64_t id);
// Clears this copy's mark on every row (erased ones too; the other copies'
// marks stay).
void clearAllMarks(BwsDatabase &db, int32_t processedSlot);
// Rows that carry this copy's mark.
int countMarked(BwsDatabase &db, int32_t processedSlot);

// The newest row entered at a place, erased or not; 0 when there is none.
int64_t newest(BwsDatabase &db, const ReceivedPlace &place, bool erased);
// Whether any row that was not erased exists for a table and board, in any round.
bool anyValid(BwsDatabase &db, int32_t section, int32_t table, int32_t board);
// The fields of one row that a correction edits; nothing when there is no such row.
std::optional<ReceivedForCorrection> forCorrection(BwsDatabase &db, int64_t id);
// Stores a correction in the row itself (never a new row, never a new ID)
// and clears this copy's mark, so that the next pass writes it again.
void storeCorrection(BwsDatabase &db, int32_t processedSlot, int64_t id, const ReceivedCorrection &correction);

// An index on this copy's mark makes a pass cost what its new rows cost,
// however long the table grows. Only on the SQLite engine, whose file is
// ours; the Access file stays exactly as Bridgemate Pro Control expects it.
// It waits for no lock: a pass that meets the terminals' server would wait
// twice. Throws BrixError (BrixBusyError on a lock) when it cannot be made.
void ensureMarkIndex(BwsDatabase &db, int32_t processedSlot);

// A row as the terminals' server appends it.
struct NewRow
{
    int32_t section = 0, table = 0, round = 0, board = 0, pairNS = 0, pairEW = 0;
    int32_t declarerPair = 0; // the pair number of the declaring side; 0 for none
    QString declarer;         // NS/EW: "N", "E", "S", "W"
    QString contract;
    QString result;
    QString lead;
    QString remarks;
    QDate date;
    QTime time;
    bool erased = false;
};

// Appends rows the way the server does, through one statement prepared once.
class Appender
{
public:
    explicit Appender(BwsDatabase &db);
    ~Appender();
    Appender(const Appender &) = delete;
    Appender &operator=(const Appender &) = delete;
    void append(const NewRow &row);

private:
    BwsDatabase &m_db;
    std::unique_ptr<QSqlQuery> m_insert;
};

} // namespace ReceivedData
