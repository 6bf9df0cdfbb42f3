#pragma once

#include "BrixError.h"
#include "ResultFiles.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class BwsDatabase;
class StatusGrid;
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
};

struct PassOutcome
{
    enum class Status {
        Done,       // the pass ran to its end
        Busy,       // a pass was already running: nothing done ("są problemy...")
        Failed,     // the pass ended with an error, reported through the caller's report
    };
    Status status = Status::Done;
    QString error;             // the failure's text, for Failed
    bool databaseBusy = false; // Failed because another program held the database
    QList<TransferredResult> transferred;
    int skipped = 0; // new rows that cannot be placed; they stay new and are tried again
};

// The transfer of results from the .bws into Tarn's files.
//
// A pass takes every ReceivedData row without this copy's processed mark, in
// ID order; places it through RoundData; skips (unmarked, for a later pass)
// what it cannot place; scores it; writes one score word into .ZAP/.ZAI and
// one contract record into .KNT; puts the round into the grid cell (empties
// it for an erased row); and marks the row. Marks are set only for rows whose
// records are safely written, and committed together at the end of the pass:
// writing a result into its slot is idempotent, so a pass cut short only
// means the same results are written again. A row that changed between
// being read and the commit (a correction from another program) keeps no
// mark and is written again as it is now.
//
// A pass that fails (a result file missing, read-only or too short, the
// database locked) throws BrixError after marking what it did write; the
// failing row stays unmarked, and transferBusy is released so that the next
// pass tries again. A locked database throws BrixBusyError.
class ResultTransfer
{
public:
    ResultTransfer(TournamentState &state, StatusGrid *grid = nullptr);

    PassOutcome PollResults(BwsDatabase &db);
    // The same for the window's timer: a failure does not throw but is handed
    // to `report` (which shows it) while transferBusy is still held, so that
    // ticks arriving during the error box find a pass under way; once the
    // report returns, the flag is released and the next tick tries again.
    PassOutcome PollResults(BwsDatabase &db, const std::function<void(const BrixError &)> &report);
    // Called after each result's records are written, while the pass goes
    // on (its mark is committed at the end of the pass): the command line
    // reports every result as it lands.
    void setOnWritten(std::function<void(const TransferredResult &)> onWritten) { m_onWritten = std::move(onWritten); }
    // What the last pass did, also when it ended with an error.
    const PassOutcome &lastOutcome() const { return m_last; }

private:
    void ensureMarkIndex(BwsDatabase &db);

    TournamentState &m_state;
    StatusGrid *m_grid;
    bool m_indexTried = false;
    PassOutcome m_last;
    std::function<void(const TransferredResult &)> m_onWritten;
};
