#include "event/EventSession.h"

#include "bwsdb/BwsDatabase.h"
#include "shell/base/BrixError.h"
#include "tournament/TournamentState.h"

#include <QScopeGuard>

EventSession::EventSession(TournamentState &state, int passBusyTimeoutMs)
    : m_state(state), m_passBusyTimeoutMs(passBusyTimeoutMs)
{
}

EventSession::~EventSession() = default;

void EventSession::open(const QString &bwsPath)
{
    m_grid.build(m_state);
    m_passDb.reset();
    m_shared = false;
    m_bwsPath = bwsPath;
    m_transfer = std::make_unique<ResultTransfer>(m_state, &m_grid);
}

void EventSession::open(std::unique_ptr<BwsDatabase> connection)
{
    m_grid.build(m_state);
    m_bwsPath = connection->path();
    m_passDb = std::move(connection);
    m_shared = true;
    m_transfer = std::make_unique<ResultTransfer>(m_state, &m_grid);
}

ResultTransfer &EventSession::transfer()
{
    if (!m_transfer)
        throw BrixError(QStringLiteral("Nie otwarto żadnej bazy pierniczkowej"));
    return *m_transfer;
}

template <class Command>
auto EventSession::withCommandConnection(Command command)
{
    if (!isOpen())
        throw BrixError(QStringLiteral("Nie otwarto żadnej bazy pierniczkowej"));
    if (m_shared)
        return command(*m_passDb);
    const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(m_bwsPath);
    return command(*db);
}

BwsDatabase &EventSession::passConnection()
{
    if (!m_passDb)
        m_passDb = BwsDatabase::open(m_bwsPath, m_passBusyTimeoutMs);
    return *m_passDb;
}

void EventSession::refresh()
{
    withCommandConnection([&](BwsDatabase &db) { RefreshGrid(m_state, db, m_grid); });
}

PassOutcome EventSession::pass()
{
    return transfer().PollResults(passConnection());
}

PassOutcome EventSession::pass(const std::function<void(const BrixError &)> &report)
{
    ResultTransfer &t = transfer();
    PassOutcome outcome;
    if (passUnderWay()) {
        outcome.status = PassOutcome::Status::Busy;
        return outcome;
    }
    BwsDatabase *db = nullptr;
    try {
        db = &passConnection();
    } catch (const BrixBusyError &e) {
        // The server holds the file: the next tick tries again.
        outcome.status = PassOutcome::Status::Locked;
        outcome.error = e.text();
        return outcome;
    } catch (const BrixError &e) {
        // Shown as a failed pass is, and under way as long as it is shown.
        outcome.status = PassOutcome::Status::Failed;
        outcome.error = e.text();
        m_reportingOpenFailure = true;
        const auto release = qScopeGuard([this] { m_reportingOpenFailure = false; });
        report(e);
        return outcome;
    }
    return t.PollResults(*db, report);
}

bool EventSession::passUnderWay() const
{
    return m_reportingOpenFailure || (m_transfer && m_transfer->busy());
}

bool EventSession::cellCommandsEnabled(int column, int row)
{
    if (!isOpen() || column < 1 || column >= m_grid.columnCount() || row < 1 || row >= m_grid.rowCount())
        return false;
    try {
        return CellCommandsEnabled(m_state, passConnection(), m_grid, column, row);
    } catch (const BrixBusyError &) {
        return true;
    }
}

EventSession::Correction EventSession::correct(int column, int row, const std::function<bool(CorrectionForm &)> &edit)
{
    return withCommandConnection([&](BwsDatabase &db) {
        std::optional<CorrectionSession> session = BeginCorrection(m_state, db, m_grid, column, row);
        if (!session)
            return Correction::NothingToCorrect;
        if (!edit(session->form))
            return Correction::Cancelled;
        ApplyCorrection(m_state, db, *session, m_grid);
        return Correction::Stored;
    });
}

bool EventSession::clearMark(int column, int row)
{
    return withCommandConnection([&](BwsDatabase &db) { return ClearMark(m_state, db, m_grid, column, row); });
}

void EventSession::clearAllMarks(MessagePrompts &prompts)
{
    withCommandConnection([&](BwsDatabase &db) { ClearAllMarks(m_state, db, m_grid, prompts); });
}

NamesRun EventSession::readIdentifiers(NamesSource source, MessagePrompts &prompts)
{
    return source == NamesSource::PlayerDatabase ? ResolveFromPlayerDatabase(m_state, prompts)
                                                  : ResolveFromNamesBase(m_state, prompts);
}

ResultCheckReport EventSession::check()
{
    return withCommandConnection([&](BwsDatabase &db) { return CheckResults(m_state, db); });
}
