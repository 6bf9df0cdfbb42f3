#pragma once

#include "bws/BwsDatabase.h"
#include "event/CellId.h"
#include "event/EventRecord.h"
#include "event/Journal.h"
#include "event/TransferPass.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

struct RunSettings;
struct TournamentState;

// The open event: opening it, the passes, the commands and the connection
// policy. What is known of the event lives in its record (record()), which
// the pass and the commands feed and every front end follows; the session
// itself holds no result and makes no text for people.
//
// A command is a function of its own file (CorrectResult, ClearResultMark,
// ReadIdentifiers, ...) that runs on the session's command connection through
// command(): it gets the connection, the tournament, this run's settings,
// the record to tell and the journal to write.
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

    // Starts on the event whose state has been loaded: the record starts
    // afresh (every cell empty; refresh() fills it) and a new transfer.
    // Throws BrixError as StatusGrid::build does.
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
    const RunSettings &settings() const { return m_settings; }
    EventRecord &record() { return m_record; }
    const EventRecord &record() const { return m_record; }
    // For the command line's report of each result as it lands.
    ResultTransfer &transfer();

    // Fills the record from the results this copy has taken over.
    void refresh();
    // Reads the journal into the record again: the other copies of brix on
    // this event write their lines into it too. Throws BrixError when it
    // cannot be read.
    void readJournal();

    // One pass (see ResultTransfer). The first throws its failure; the
    // second, the window's, is where a failure becomes what the window does
    // with it: a file the terminals' server holds is only Locked (no report;
    // the next tick tries again), any other failure is handed to `report`
    // while the pass still counts as under way. A pass that took results
    // adds a line to the journal.
    PassOutcome pass();
    PassOutcome pass(const std::function<void(const BrixError &)> &report);
    // A pass is under way or its failure is being shown: the commands wait,
    // and a pass asked for now does nothing.
    bool passUnderWay() const;

    // Whether "Popraw zapis" and "Zgaś zaznaczenie" are offered for a cell:
    // some row that was not erased exists for its table and board, in any
    // round. Asked on the passes' connection; a file held by the terminals'
    // server just now offers them (each command finds out for itself).
    bool cellCommandsEnabled(const CellId &cell);

    // What a command works with. Its patiently() runs a step again while the
    // terminals' server holds the file, the window's way; anything else the
    // step throws goes to the command's caller.
    class Command
    {
    public:
        BwsDatabase &db;
        TournamentState &state;
        const RunSettings &settings;
        EventRecord &record;
        const Journal &journal;

        template <class Step>
        auto patiently(Step step) const;

    private:
        friend class EventSession;
        Command(EventSession &session, BwsDatabase &connection, bool steps);
        const EventSession &m_session;
        const bool m_steps; // a lock is waited out in the window's short steps
    };

    // How a command meets a lock: in short steps with the window painting
    // (the commands of the grid), or by waiting as any connection does (a
    // command that asks the director on its way, which must not ask twice).
    enum class Patience { Steps, Wait };

    // Runs `body(Command &)` on the command connection: the shared one, or
    // one opened for this command. Throws BrixError when no event is open.
    template <class Body>
    auto command(Body body, Patience patience = Patience::Steps);

private:
    void requireOpen() const;
    std::unique_ptr<BwsDatabase> openCommandConnection(Patience patience) const;
    bool stepsOnLock(Patience patience) const { return m_commandWait && !m_shared && patience == Patience::Steps; }
    [[noreturn]] void giveUp(const BrixError &lock) const;
    BwsDatabase &passConnection();
    void journalPass(const PassOutcome &outcome);
    // Tarn's names file read again when it changed since it was last read
    // (Tarn or a names run wrote it), and the record told.
    void readNamesIfChanged();

    TournamentState &m_state;
    const RunSettings &m_settings;
    const int m_passBusyTimeoutMs;
    EventRecord m_record;
    QString m_bwsPath;
    std::unique_ptr<BwsDatabase> m_passDb;
    bool m_shared = false; // m_passDb serves the commands too
    std::unique_ptr<ResultTransfer> m_transfer;
    std::unique_ptr<Journal> m_journal;
    bool m_reportingFailure = false;
    QString m_namesSignature; // the names file as last read
    std::function<void(int)> m_commandWait;
    int m_commandPatienceMs = CommandPatienceMs;
};

template <class Step>
auto EventSession::Command::patiently(Step step) const
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            return step();
        } catch (const BrixBusyError &e) {
            if (!m_steps)
                throw;
            if (waited.elapsed() >= m_session.m_commandPatienceMs)
                m_session.giveUp(e);
            m_session.m_commandWait(CommandStepMs);
        }
    }
}

template <class Body>
auto EventSession::command(Body body, Patience patience)
{
    requireOpen();
    const std::unique_ptr<BwsDatabase> own = m_shared ? nullptr : openCommandConnection(patience);
    Command c(*this, m_shared ? *m_passDb : *own, stepsOnLock(patience));
    return body(c);
}
