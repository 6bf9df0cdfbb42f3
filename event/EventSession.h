#pragma once

#include "event/Corrections.h"
#include "event/Journal.h"
#include "event/Placement.h"
#include "event/PlayerIdentifiers.h"
#include "event/ResultCheck.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"
#include "event/Traveller.h"
#include "files/results/RowRecords.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

class BwsDatabase;
class MessagePrompts;
struct RunSettings;
struct TournamentState;

// The open event: what the window and brixcli do with it once its state is
// loaded. It owns the status grid, the transfer, the connection the passes
// run on, what is known of every result in the grid (for its tool tip and
// the travellers) and the event's journal; every command on the event goes
// through it, so that the window and the command line do the same thing the
// same way.
//
// Two ways to hold the file:
//  - open(path) (the window): the passes keep a connection of their own,
//    opened at the first pass, whose statements give up after
//    passBusyTimeoutMs on a lock; each command opens a connection for its
//    length and closes it again, so that Bridgemate Pro Control, started
//    right after, finds the file free. A command that meets a lock waits in
//    short steps (setCommandWait), so that the window keeps answering, and
//    gives up after CommandPatienceMs with one clear message, having changed
//    nothing.
//  - open(connection) (the command line): one connection, already open,
//    serves the passes and every command.
class EventSession
{
public:
    static constexpr int CommandPatienceMs = 5000;
    static constexpr int CommandStepMs = 50;

    // `settings` (this copy's mark, the names base) belong to the caller and
    // outlive the session.
    EventSession(TournamentState &state, const RunSettings &settings, int passBusyTimeoutMs = PollingBusyTimeoutMs);
    ~EventSession();
    EventSession(const EventSession &) = delete;
    EventSession &operator=(const EventSession &) = delete;

    // Starts on the event whose state has been loaded: builds the grid (every
    // cell empty; refresh() fills it) and a new transfer. Throws BrixError as
    // StatusGrid::build does.
    void open(const QString &bwsPath);
    void open(std::unique_ptr<BwsDatabase> connection);
    bool isOpen() const { return m_transfer != nullptr; }
    const QString &bwsPath() const { return m_bwsPath; }

    // How a command of the window waits for a lock between its short tries
    // (the window keeps painting meanwhile). Without it, or with one
    // connection, a command waits as its connection does.
    void setCommandWait(std::function<void(int ms)> wait, int patienceMs = CommandPatienceMs)
    {
        m_commandWait = std::move(wait);
        m_commandPatienceMs = patienceMs;
    }

    TournamentState &state() { return m_state; }
    const TournamentState &state() const { return m_state; }
    StatusGrid &grid() { return m_grid; }
    const StatusGrid &grid() const { return m_grid; }
    // For the command line's report of each result and the last outcome.
    ResultTransfer &transfer();
    const Journal &journal() const;

    // Fills the grid from the results this copy has taken over.
    void refresh();

    // One pass (see ResultTransfer). The first throws its failure; the
    // second, the window's, hands it to `report` while the pass still counts
    // as under way, and a file the terminals' server holds is only Locked.
    // A pass that took results adds a line to the journal.
    PassOutcome pass();
    PassOutcome pass(const std::function<void(const BrixError &)> &report);
    // A pass is under way or its failure is being shown: the grid's commands
    // wait, and a pass asked for now does nothing.
    bool passUnderWay() const;
    // When the last pass ran to its end; null before the first.
    const QDateTime &lastPass() const { return m_lastPass; }

    // Whether "Popraw zapis" and "Zgaś zaznaczenie" are offered for a data
    // cell. Asked on the passes' connection; a file held by the terminals'
    // server just now offers them (each command finds out for itself).
    bool cellCommandsEnabled(int column, int row);

    enum class Correction { NothingToCorrect, Cancelled, Stored };
    // Corrects the cell's newest valid result: `edit` gets the dialog's
    // contents and says whether to store them (the window's dialog, the
    // command line's options). NothingToCorrect when the cell holds no
    // result that can be corrected. The journal gets the row before and
    // after; when it cannot be written, nothing is stored.
    Correction correct(int column, int row, const std::function<bool(CorrectionForm &)> &edit);
    // Clears the mark of the cell's newest valid result; false when none.
    bool clearMark(int column, int row);
    void clearAllMarks(MessagePrompts &prompts);

    enum class NamesSource { PlayerDatabase, NamesBase };
    NamesRun readIdentifiers(NamesSource source, MessagePrompts &prompts);

    // Compares Tarn's result files with what the received rows say.
    ResultCheckReport check();

    // What a cell holds, in the program's Polish, for its tool tip: the
    // result in Tarn's files (contract, declarer, result, lead, North-South's
    // score, who played, corrected or entered more than once), or who plays
    // the board and in which round while it is missing; empty outside the
    // movement. From what the passes and the refresh read: no query.
    QString cellDetails(int column, int row) const;

    // Results in Tarn's files, and the results the movement expects in the
    // rounds that have started (up to the highest round of any result).
    struct Counts
    {
        int taken = 0;
        int expected = 0;
    };
    Counts counts() const;

    // The traveller of the board in `column`: a line per result in the grid,
    // sorted by North-South's score, likely slips marked.
    std::vector<TravellerLine> traveller(int column) const;

private:
    // What is known of the result a data cell shows.
    struct CellResult
    {
        int64_t id = 0;
        int32_t round = 0;
        ReceivedResult received;
        RowRecords records;
        std::set<int64_t> entries; // the rows ever placed in the cell
    };

    template <class Command>
    auto withCommandConnection(Command command);
    template <class Step>
    auto patiently(Step step);
    BwsDatabase &passConnection();
    void ensureRoundData(BwsDatabase &db);
    void remember(const Placement &p, const ReceivedRow &row);
    void remember(const PassOutcome &outcome);
    void journalPass(const PassOutcome &outcome);
    JournalEntry journalEntry(const QString &what, int column, int row, int64_t id) const;
    const RoundDataRow *seating(int column, int row, std::optional<int32_t> round) const;
    QString seatingText(const RoundDataRow &r) const;

    TournamentState &m_state;
    const RunSettings &m_settings;
    const int m_passBusyTimeoutMs;
    StatusGrid m_grid;
    QString m_bwsPath;
    std::unique_ptr<BwsDatabase> m_passDb;
    bool m_shared = false; // m_passDb serves the commands too
    std::unique_ptr<ResultTransfer> m_transfer;
    bool m_reportingOpenFailure = false;
    std::function<void(int)> m_commandWait;
    int m_commandPatienceMs = CommandPatienceMs;
    std::optional<RoundDataIndex> m_roundData;
    std::map<std::pair<int, int>, CellResult> m_cells;
    std::set<int64_t> m_corrected; // rows corrected, by this run or as the journal says
    std::unique_ptr<Journal> m_journal;
    QDateTime m_lastPass;
};
