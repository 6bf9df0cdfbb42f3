#include "event/TransferPass.h"

#include "base/BrixError.h"
#include "bws/BwsDatabase.h"
#include "bws/ReceivedData.h"
#include "event/Placement.h"
#include "files/results/RowRecords.h"
#include "files/tournament/TournamentState.h"

#include <QSqlQuery>
#include <optional>
#include <vector>

namespace {
// Holds the busy flag for the length of one pass (or of reporting its
// failure), and gives it back however the pass ends: a file that Tarn held
// for a moment must not stop every later transfer of the event.
class BusyGuard
{
public:
    explicit BusyGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = false; }

private:
    bool &m_flag;
};
} // namespace

ResultTransfer::ResultTransfer(TournamentState &state, int32_t processedSlot)
    : m_state(state), m_processedSlot(processedSlot)
{
}

void ResultTransfer::ensureMarkIndex(BwsDatabase &db)
{
    // Failing to make the index (the file locked just now) only costs speed,
    // so it is tried once and never reported.
    if (m_indexTried || db.engine() != BwsDatabase::Engine::Sqlite)
        return;
    m_indexTried = true;
    try {
        ReceivedData::ensureMarkIndex(db, m_processedSlot);
    } catch (const BrixError &) {
        m_indexTried = false;
    }
}

PassOutcome ResultTransfer::PollResults(BwsDatabase &db)
{
    if (m_busy) {
        // Says so and leaves the outcome of the pass under way alone.
        PassOutcome busy;
        busy.status = PassOutcome::Status::Busy;
        return busy;
    }
    m_last = PassOutcome();
    BusyGuard busy(m_busy);
    ensureMarkIndex(db);

    // Read the new rows first and let go of the table, so the terminals'
    // server is not kept waiting while Tarn's files are written.
    const std::vector<ReceivedRow> rows = ReceivedData::unmarked(db, m_processedSlot);
    // Most ticks find nothing new: the movement is read only when there is
    // a row to place.
    if (rows.empty())
        return m_last;
    const RoundDataIndex roundData = RoundDataIndex::load(db);

    std::vector<const ReceivedRow *> written;
    try {
        for (const ReceivedRow &row : rows) {
            const std::optional<TransferredResult> t = transfer(row, roundData);
            if (!t) {
                ++m_last.skipped;
                continue;
            }
            written.push_back(&row);
            m_last.transferred.append(*t);
            if (m_onWritten)
                m_onWritten(*t);
        }
    } catch (const BrixError &) {
        // Keep what was written: mark it, then report the failure. If even
        // the marks cannot be stored, those results are simply written again
        // by the next pass.
        try {
            commitMarks(db, written);
        } catch (const BrixError &) {
        }
        throw;
    }
    commitMarks(db, written);
    return m_last;
}

// Places one row, scores it and writes its records into Tarn's files. Nothing when the row cannot be placed; throws
// BrixError when the files cannot be written.
std::optional<TransferredResult> ResultTransfer::transfer(const ReceivedRow &row, const RoundDataIndex &roundData)
{
    const Placement p = PlaceReceived(m_state, roundData, row.section, row.table, row.round, row.board);
    if (!p.transferable(m_state))
        return std::nullopt;
    const RowRecords records = BuildRowRecords(row.result);
    const int32_t resultSlot = ResultSlot(p.column, p.slot, m_state.resultsPerBoard);
    WriteResult(m_state.files(), resultSlot, records.scoreWord, records.contract);
    // Placed, so all four are 32-bit whole numbers.
    TransferredResult t;
    t.id = row.id;
    t.section = row.section.toInt();
    t.table = row.table.toInt();
    t.round = row.round.toInt();
    t.board = row.board.toInt();
    t.row = p.row;
    t.column = p.column;
    t.slot = p.slot;
    t.resultSlot = resultSlot;
    t.scoreWord = records.scoreWord;
    t.contract = records.contract;
    t.erased = row.result.erased;
    t.received = row.result;
    return t;
}

// Marks the written rows in one transaction, then takes the mark back from
// any row that changed since it was read (corrected meanwhile by another
// brix or brixcli): it was written as it was, not as it is now, and the next
// pass writes what it holds. The marks come first so that the check runs
// under this transaction's write lock.
void ResultTransfer::commitMarks(BwsDatabase &db, const std::vector<const ReceivedRow *> &written) const
{
    if (written.empty())
        return;
    BwsDatabase::Transaction transaction(db);
    std::vector<int64_t> ids;
    ids.reserve(written.size());
    for (const ReceivedRow *r : written)
        ids.push_back(r->id);
    ReceivedData::setMarks(db, m_processedSlot, ids, true);
    const std::vector<bool> unchanged = unchangedSinceRead(db, written);
    std::vector<int64_t> changed;
    for (size_t k = 0; k < written.size(); ++k)
        if (!unchanged[k])
            changed.push_back(written[k]->id);
    ReceivedData::setMarks(db, m_processedSlot, changed, false);
    transaction.commit();
}

// For each written row (in ID order), whether the database still holds it
// as it was read.
std::vector<bool> ResultTransfer::unchangedSinceRead(BwsDatabase &db, const std::vector<const ReceivedRow *> &written)
{
    std::vector<bool> unchanged(written.size(), false);
    const std::vector<ReceivedRow> now = ReceivedData::range(db, written.front()->id, written.back()->id);
    size_t k = 0; // both lists run in ID order
    for (const ReceivedRow &row : now) {
        while (k < written.size() && written[k]->id < row.id)
            ++k;
        if (k == written.size())
            break;
        if (written[k]->id == row.id)
            unchanged[k] = row.values == written[k]->values;
    }
    return unchanged;
}
