#pragma once

#include "event/Corrections.h"
#include "event/PlayerIdentifiers.h"
#include "event/ResultCheck.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class BwsDatabase;
class MessagePrompts;
struct TournamentState;

// The open event: what the window and brixcli do with it once its state is
// loaded. It owns the status grid, the transfer and the connection the
// passes run on; every command on the event goes through it, so that the
// window and the command line do the same thing the same way.
//
// Two ways to hold the file:
//  - open(path) (the window): the passes keep a connection of their own,
//    opened at the first pass, whose statements give up after
//    passBusyTimeoutMs on a lock; each command opens a connection for its
//    length and closes it again, so that Bridgemate Pro Control, started
//    right after, finds the file free.
//  - open(connection) (the command line): one connection, already open,
//    serves the passes and every command.
class EventSession
{
public:
    explicit EventSession(TournamentState &state, int passBusyTimeoutMs = PollingBusyTimeoutMs);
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

    TournamentState &state() { return m_state; }
    const TournamentState &state() const { return m_state; }
    StatusGrid &grid() { return m_grid; }
    const StatusGrid &grid() const { return m_grid; }
    // For the command line's report of each result and the last outcome.
    ResultTransfer &transfer();

    // Fills the grid from the results this copy has taken over.
    void refresh();

    // One pass (see ResultTransfer). The first throws its failure; the
    // second, the window's, hands it to `report` while the pass still counts
    // as under way, and a file the terminals' server holds is only Locked.
    PassOutcome pass();
    PassOutcome pass(const std::function<void(const BrixError &)> &report);
    // A pass is under way or its failure is being shown: the grid's commands
    // wait, and a pass asked for now does nothing.
    bool passUnderWay() const;

    // Whether "Popraw zapis" and "Zgaś zaznaczenie" are offered for a data
    // cell. Asked on the passes' connection; a file held by the terminals'
    // server just now offers them (each command finds out for itself).
    bool cellCommandsEnabled(int column, int row);

    enum class Correction { NothingToCorrect, Cancelled, Stored };
    // Corrects the cell's newest valid result: `edit` gets the dialog's
    // contents and says whether to store them (the window's dialog, the
    // command line's options). NothingToCorrect when the cell holds no
    // result that can be corrected.
    Correction correct(int column, int row, const std::function<bool(CorrectionForm &)> &edit);
    // Clears the mark of the cell's newest valid result; false when none.
    bool clearMark(int column, int row);
    void clearAllMarks(MessagePrompts &prompts);

    enum class NamesSource { PlayerDatabase, NamesBase };
    NamesRun readIdentifiers(NamesSource source, MessagePrompts &prompts);

    // Compares Tarn's result files with what the received rows say.
    ResultCheckReport check();

private:
    template <class Command>
    auto withCommandConnection(Command command);
    BwsDatabase &passConnection();

    TournamentState &m_state;
    const int m_passBusyTimeoutMs;
    StatusGrid m_grid;
    QString m_bwsPath;
    std::unique_ptr<BwsDatabase> m_passDb;
    bool m_shared = false; // m_passDb serves the commands too
    std::unique_ptr<ResultTransfer> m_transfer;
    bool m_reportingOpenFailure = false;
};
