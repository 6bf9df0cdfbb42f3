#include "event/TransferPass.h"

#include "bws/BwsDatabase.h"
#include "bws/YesNo.h"
#include "event/Placement.h"
#include "event/StatusGrid.h"
#include "files/results/RowRecords.h"
#include "base/BrixError.h"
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

ResultTransfer::ResultTransfer(TournamentState &state, StatusGrid *grid) : m_state(state), m_grid(grid) {}

void ResultTransfer::ensureMarkIndex(BwsDatabase &db)
{
    // An index on this copy's mark makes a pass cost what its new rows cost,
    // however long ReceivedData grows. Only on the SQLite engine, whose file
    // is ours; the Access file stays exactly as Bridgemate Pro Control
    // expects it. Failing to create it (the file locked just now) only costs
    // speed, so it is tried once and never reported.
    //
    // It must not wait for a lock either: a pass that meets the terminals'
    // server would wait twice, here and at its own statement. Through Qt's
    // own SQLite driver the wait is switched off for this one statement.
    if (m_indexTried || db.engine() != BwsDatabase::Engine::Sqlite)
        return;
    m_indexTried = true;
    const QString column = ProcessedColumn(m_state.processedSlot);
    int wait = -1;
    try {
        if (db.driver() == BwsDatabase::Driver::Native) {
            wait = db.queryInt(QStringLiteral("PRAGMA busy_timeout"));
            db.exec(QStringLiteral("PRAGMA busy_timeout=0"));
        }
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS [brix_%1] ON [ReceivedData] ([%1])").arg(column));
    } catch (const BrixError &) {
        m_indexTried = false;
    }
    if (wait < 0)
        return;
    try {
        db.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(wait));
    } catch (const BrixError &) {
        // Setting a number on the connection needs no lock and does not fail;
        // should it, statements give up at once and the next pass tries again.
    }
}

PassOutcome ResultTransfer::PollResults(BwsDatabase &db, const std::function<void(const BrixError &)> &report)
{
    if (m_busy)
        return PollResults(db); // says Busy and does nothing
    try {
        return PollResults(db);
    } catch (const BrixBusyError &e) {
        // The terminals' server holds the database: not the director's
        // problem, and no box; the next tick takes the results.
        m_last.status = PassOutcome::Status::Locked;
        m_last.error = e.text();
        return m_last;
    } catch (const BrixError &e) {
        m_last.status = PassOutcome::Status::Failed;
        m_last.error = e.text();
        const PassOutcome failed = m_last; // a tick during the report must not overwrite it
        {
            BusyGuard reporting(m_busy);
            report(e);
        }
        m_last = failed;
        return failed;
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
    const QString mark = bq(ProcessedColumn(m_state.processedSlot));

    // Read the new rows first and let go of the table, so the terminals'
    // server is not kept waiting while Tarn's files are written.
    const std::vector<ReceivedRow> rows = readNewRows(db, mark);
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
            commitMarks(db, mark, written);
        } catch (const BrixError &) {
        }
        throw;
    }
    commitMarks(db, mark, written);
    return m_last;
}

std::vector<ReceivedRow> ResultTransfer::readNewRows(BwsDatabase &db, const QString &mark) const
{
    std::vector<ReceivedRow> rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ") + ReceivedRowColumns() + QStringLiteral(" FROM [ReceivedData] WHERE (")
                          + mark + QStringLiteral("=0 OR ") + mark + QStringLiteral(" IS NULL) ORDER BY [ID]"));
    while (q.next())
        rows.push_back(ReadReceivedRow(q));
    return rows;
}

// Places one row, scores it, writes its records into Tarn's files and puts
// its round into the grid. Nothing when the row cannot be placed; throws
// BrixError when the files cannot be written.
std::optional<TransferredResult> ResultTransfer::transfer(const ReceivedRow &row, const RoundDataIndex &roundData)
{
    const Placement p = PlaceReceived(m_state, roundData, row.section, row.table, row.round, row.board);
    if (!p.transferable(m_state))
        return std::nullopt;
    const RowRecords records = BuildRowRecords(row.result);
    const int32_t resultSlot = ResultSlot(p.column, p.slot, m_state.resultsPerBoard);
    WriteResult(m_state.tournamentBase, m_state.isPairs, resultSlot, records.scoreWord, records.contract);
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
    if (m_grid)
        m_grid->setRound(p.column, p.row, t.erased ? std::nullopt : std::optional<int32_t>(t.round));
    return t;
}

// Marks the written rows in one transaction, then takes the mark back from
// any row that changed since it was read (corrected meanwhile by another
// brix or brixcli): it was written as it was, not as it is now, and the next
// pass writes what it holds. The marks come first so that the check runs
// under this transaction's write lock.
void ResultTransfer::commitMarks(BwsDatabase &db, const QString &mark, const std::vector<const ReceivedRow *> &written) const
{
    if (written.empty())
        return;
    db.begin();
    try {
        QSqlQuery update = db.prepare(QStringLiteral("UPDATE [ReceivedData] SET ") + mark + QStringLiteral("=? WHERE [ID]=?"));
        // One batch: through the bridge that is one request, not one per row.
        QList<QVariantList> marks;
        for (const ReceivedRow *r : written)
            marks.append({true, QVariant::fromValue<qlonglong>(r->id)});
        db.runBatch(update, marks);
        const std::vector<bool> unchanged = unchangedSinceRead(db, written);
        QList<QVariantList> unmarks;
        for (size_t k = 0; k < written.size(); ++k)
            if (!unchanged[k])
                unmarks.append({false, QVariant::fromValue<qlonglong>(written[k]->id)});
        db.runBatch(update, unmarks);
        db.commit();
    } catch (...) {
        try {
            db.rollback();
        } catch (...) {
        }
        throw;
    }
}

// For each written row (in ID order), whether the database still holds it
// as it was read.
std::vector<bool> ResultTransfer::unchangedSinceRead(BwsDatabase &db, const std::vector<const ReceivedRow *> &written)
{
    std::vector<bool> unchanged(written.size(), false);
    QSqlQuery now = db.exec(QStringLiteral("SELECT ") + ReceivedRowColumns()
                                + QStringLiteral(" FROM [ReceivedData] WHERE [ID]>=? AND [ID]<=? ORDER BY [ID]"),
                            {QVariant::fromValue<qlonglong>(written.front()->id),
                             QVariant::fromValue<qlonglong>(written.back()->id)});
    size_t k = 0; // both lists run in ID order
    while (k < written.size() && now.next()) {
        const int64_t id = now.value(0).toLongLong();
        while (k < written.size() && written[k]->id < id)
            ++k;
        if (k == written.size() || written[k]->id != id)
            continue;
        // Column by column as read: no row is built for the comparison.
        bool same = true;
        for (int i = 1; same && i < ReceivedRowColumnCount; ++i)
            same = now.value(i) == written[k]->values.at(i - 1);
        unchanged[k] = same;
    }
    now.finish();
    return unchanged;
}

std::unique_ptr<BwsDatabase> OpenBwsForPolling(const QString &path)
{
    return BwsDatabase::open(path, PollingBusyTimeoutMs);
}
