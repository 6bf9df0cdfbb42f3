#include "TransferPass.h"

#include "BrixError.h"
#include "BwsDatabase.h"
#include "Placement.h"
#include "RowRecords.h"
#include "StatusGrid.h"
#include "TournamentState.h"
#include "YesNo.h"

#include <QSqlQuery>
#include <vector>

namespace {
struct NewRow
{
    int64_t id;
    QVariant section, table, round, board;
    ReceivedResult result;
    QVariantList read; // the columns as read, to see later whether the row changed
};

const QString kRowColumns = QStringLiteral(
    "SELECT [ID],[Section],[Table],[Round],[Board],[NS/EW],[Contract],[Result],[LeadCard],[Remarks],[Erased] "
    "FROM [ReceivedData]");
constexpr int kRowColumnCount = 11;

// Holds transferBusy for the length of one pass, and gives it back however
// the pass ends: a file that Tarn held for a moment must not stop every
// later transfer of the event.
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
    if (m_state.transferBusy)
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
            BusyGuard reporting(m_state.transferBusy);
            report(e);
        }
        m_last = failed;
        return failed;
    }
}

PassOutcome ResultTransfer::PollResults(BwsDatabase &db)
{
    m_last = PassOutcome();
    PassOutcome &outcome = m_last;
    if (m_state.transferBusy) {
        outcome.status = PassOutcome::Status::Busy;
        return outcome;
    }
    BusyGuard busy(m_state.transferBusy);
    ensureMarkIndex(db);

    const QString mark = bq(ProcessedColumn(m_state.processedSlot));

    // Read the new rows first and let go of the table, so the terminals'
    // server is not kept waiting while Tarn's files are written.
    std::vector<NewRow> rows;
    {
        QSqlQuery q = db.exec(kRowColumns + QStringLiteral(" WHERE (") + mark + QStringLiteral("=0 OR ") + mark
                              + QStringLiteral(" IS NULL) ORDER BY [ID]"));
        while (q.next()) {
            NewRow r;
            for (int i = 1; i < kRowColumnCount; ++i)
                r.read << q.value(i);
            r.id = q.value(0).toLongLong();
            r.section = q.value(1);
            r.table = q.value(2);
            r.round = q.value(3);
            r.board = q.value(4);
            r.result.declarer = q.value(5).toString();
            r.result.contract = q.value(6).toString();
            r.result.result = q.value(7).toString();
            r.result.lead = q.value(8).toString();
            r.result.remarks = q.value(9).toString();
            r.result.erased = ReadYesNo(q.value(10));
            rows.push_back(std::move(r));
        }
    }

    // Most ticks find nothing new: the movement is read only when there is
    // a row to place.
    if (rows.empty())
        return outcome;
    const RoundDataIndex roundData = RoundDataIndex::load(db);

    std::vector<const NewRow *> written;
    auto commitMarks = [&]() {
        if (written.empty())
            return;
        db.begin();
        try {
            QSqlQuery update = db.prepare(QStringLiteral("UPDATE [ReceivedData] SET ") + mark
                                          + QStringLiteral("=? WHERE [ID]=?"));
            // One batch: through the bridge that is one request, not one per row.
            QList<QVariantList> marks;
            for (const NewRow *r : written)
                marks.append({true, QVariant::fromValue<qlonglong>(r->id)});
            db.runBatch(update, marks);
            // A row changed since it was read (corrected meanwhile by another
            // brix or brixcli) was written as it was, not as it is now: it
            // keeps no mark, so that the next pass writes what it holds. The
            // marks above come first so that the check runs under this
            // transaction's write lock.
            std::vector<bool> unchanged(written.size(), false);
            {
                QSqlQuery now = db.exec(kRowColumns + QStringLiteral(" WHERE [ID]>=? AND [ID]<=? ORDER BY [ID]"),
                                        {QVariant::fromValue<qlonglong>(written.front()->id),
                                         QVariant::fromValue<qlonglong>(written.back()->id)});
                size_t k = 0; // both lists run in ID order
                while (k < written.size() && now.next()) {
                    const int64_t id = now.value(0).toLongLong();
                    while (k < written.size() && written[k]->id < id)
                        ++k;
                    if (k == written.size() || written[k]->id != id)
                        continue;
                    bool same = true;
                    for (int i = 1; same && i < kRowColumnCount; ++i)
                        same = now.value(i) == written[k]->read.at(i - 1);
                    unchanged[k] = same;
                }
                now.finish();
            }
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
        written.clear();
    };

    try {
        for (const NewRow &r : rows) {
            const Placement p = PlaceReceived(m_state, roundData, r.section, r.table, r.round, r.board);
            if (!p.transferable(m_state)) {
                ++outcome.skipped;
                continue;
            }
            // Placed, so all four are 32-bit whole numbers.
            const int32_t section = r.section.toInt(), table = r.table.toInt(), round = r.round.toInt(),
                          board = r.board.toInt();
            ReceivedResult result = r.result;
            result.board = board;
            const RowRecords records = BuildRowRecords(result);
            const int32_t resultSlot = ResultSlot(p.column, p.slot, m_state.resultsPerBoard);
            WriteResult(m_state.tournamentBase, m_state.isPairs, resultSlot, records.scoreWord, records.contract);
            written.push_back(&r);
            if (m_grid)
                m_grid->setCell(p.column, p.row, result.erased ? QString() : QString::number(round));
            TransferredResult t;
            t.id = r.id;
            t.section = section;
            t.table = table;
            t.round = round;
            t.board = board;
            t.row = p.row;
            t.column = p.column;
            t.slot = p.slot;
            t.resultSlot = resultSlot;
            t.scoreWord = records.scoreWord;
            t.contract = records.contract;
            t.erased = result.erased;
            outcome.transferred.append(t);
            if (m_onWritten)
                m_onWritten(t);
        }
    } catch (const BrixError &) {
        // Keep what was written: mark it, then report the failure. If even
        // the marks cannot be stored, those results are simply written again
        // by the next pass.
        try {
            commitMarks();
        } catch (const BrixError &) {
        }
        throw;
    }
    commitMarks();
    return outcome;
}

std::unique_ptr<BwsDatabase> OpenBwsForPolling(const QString &path)
{
    struct Restore
    {
        int previous = BwsDatabase::busyTimeoutMs();
        ~Restore() { BwsDatabase::setBusyTimeoutMs(previous); }
    } restore;
    BwsDatabase::setBusyTimeoutMs(PollingBusyTimeoutMs);
    return BwsDatabase::open(path);
}
