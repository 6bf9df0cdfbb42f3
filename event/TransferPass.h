#pragma once

#include "base/BrixError.h"
#include "bws/ReceivedData.h"
#include "files/results/ResultFiles.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BwsDatabase;
class RoundDataIndex;
struct TournamentState;

// One result taken over by a pass: where it went and what was written.
struct TransferredResult
{
    int64_t id = 0;
    int32_t section = 0, table = 0, round = 0, board = 0;
    int32_t row = 0, column = 0, slot = 0;
    int32_t resultSlot = 0;
    int16_t scoreWord = 0;
    ContractRecord contract;
    bool erased = false;
    ReceivedResult received; // the row as the terminal sent it
};

struct PassOutcome
{
    enum class Status {
        Done,   // the pass ran to its end
        Busy,   // a pass was already running: nothing done ("są problemy...")
        Locked, // another program held the database: the pass gave up without a
                // report; what it wrote stays unmarked and the next pass takes it
        Failed, // the pass ended with an error, reported through the caller's report
    };
    Status status = Status::Done;
    QString error; // the failure's text, for Locked and Failed
    QList<TransferredResult> transferred;
    int skipped = 0; // new rows that cannot be placed; they stay new and are tried again
};

// The transfer of results from the .bws into Tarn's files.
//
// A pass takes every ReceivedData row without this copy's processed mark, in
// ID order; places it through RoundData; skips (unmarked, for a later pass)
// what it cannot place; scores it; writes one score word into .ZAP/.ZAI and
// one contract record into .KNT; and marks the row. What the grid shows of it
// is the record's (EventRecord::tookPass). Marks are set only for rows whose
// records are safely written, and committed together at the end of the pass:
// writing a result into its slot is idempotent, so a pass cut short only
// means the same results are written again. A row that changed between
// being read and the commit (a correction from another program) keeps no
// mark and is written again as it is now.
//
// A pass that fails (a result file missing, read-only or too short, the
// database locked) throws BrixError after marking what it did write; the
// failing row stays unmarked, and the pass is no longer under way, so that
// the next pass tries again. A locked database throws BrixBusyError. What
// the window makes of a failure (a lock is no error, any other is shown) is
// the session's (EventSession::pass).
//
// A pass with nothing new costs one indexed read of ReceivedData: the
// movement (RoundData) is read only when there is a row to place.
class ResultTransfer
{
public:
    // `processedSlot`: this copy's mark (ProcessedColumn).
    ResultTransfer(TournamentState &state, int32_t processedSlot);

    PassOutcome PollResults(BwsDatabase &db);
    // Called after each result's records are written, while the pass goes
    // on (its mark is committed at the end of the pass): the command line
    // reports every result as it lands.
    void setOnWritten(std::function<void(const TransferredResult &)> onWritten) { m_onWritten = std::move(onWritten); }
    // What the last pass did, also when it ended with an error.
    const PassOutcome &lastOutcome() const { return m_last; }
    // A pass is under way: a pass asked for now says Busy.
    bool busy() const { return m_busy; }

private:
    void ensureMarkIndex(BwsDatabase &db);
    std::optional<TransferredResult> transfer(const ReceivedRow &row, const RoundDataIndex &roundData);
    void commitMarks(BwsDatabase &db, const std::vector<const ReceivedRow *> &written) const;
    static std::vector<bool> unchangedSinceRead(BwsDatabase &db, const std::vector<const ReceivedRow *> &written);

    TournamentState &m_state;
    const int32_t m_processedSlot;
    bool m_indexTried = false;
    bool m_busy = false;
    PassOutcome m_last;
    std::function<void(const TransferredResult &)> m_onWritten;
};

// How long one statement of the window's pass waits for a lock that the
// terminals' server holds. The pass runs on the window's thread: a tick that
// meets a lock must give up at once (the next tick takes the results)
// rather than freeze the window for the 5 s other connections wait. The
// server's own writes last a few milliseconds, so this still waits them out.
constexpr int PollingBusyTimeoutMs = 100;
