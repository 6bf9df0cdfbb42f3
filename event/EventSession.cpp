/*
 * Runs an open tournament event: it takes results over in passes, lends connections to commands
 * and feeds one shared record with what both learn. open() comes first, since everything that
 * needs the transfer or a command connection checks for it. A pass goes through passConnection()
 * to the transfer, then to the record, the names and the journal, in that order. The two pass()
 * overloads differ in what a failure does: one throws, the other turns it into a status and a
 * report.
 */
#include "event/EventSession.h"

#include "base/BrixError.h"
#include "base/MessageTexts.h"
#include "base/RunSettings.h"
#include "bws/BwsDatabase.h"
#include "bws/HandRecords.h"
#include "bws/ReceivedData.h"
#include "event/Corrections.h"
#include "event/PlayerNames.h"
#include "files/tournament/TournamentState.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {
const QString NoBws = QStringLiteral("Nie otwarto żadnej bazy pierniczkowej");
} // namespace

EventSession::Command::Command(EventSession &session, BwsDatabase &connection, bool steps)
    : db(connection), state(session.m_state), settings(session.m_settings), record(session.m_record),
      journal(*session.m_journal), m_session(session), m_steps(steps)
{
}

EventSession::EventSession(TournamentState &state, const RunSettings &settings, int passBusyTimeoutMs)
    : m_state(state), m_settings(settings), m_passBusyTimeoutMs(passBusyTimeoutMs), m_record(state)
{
}

EventSession::~EventSession() = default;

void EventSession::open(const QString &bwsPath)
{
    // Dropping the old connection makes passConnection() open one on the new path; without this,
    // passes would go on reading the previous event's file.
    m_passDb.reset();
    m_shared = false;
    m_bwsPath = bwsPath;
    m_journal = std::make_unique<Journal>(m_state.files());
    // The record is reset on the journal just created, so the journal has to exist first.
    m_record.reset(*m_journal);
    // An empty signature matches neither "none" nor a time and size, so the names are looked up
    // for every newly opened event, even when the file is absent.
    m_namesSignature.clear();
    readNamesIfChanged();
    // isOpen() tests this pointer, so on a first open the session counts as open only once all the
    // steps above have succeeded.
    m_transfer = std::make_unique<ResultTransfer>(m_state, m_settings.processedSlot);
}

void EventSession::readNamesIfChanged()
{
    const QFileInfo file(m_state.files().namesRecords());
    // Time in milliseconds and size together, such as "1700000000000 2048", so a rewrite of equal
    // length is still noticed by its time.
    const QString signature = file.exists()
        ? QStringLiteral("%1 %2").arg(file.lastModified().toMSecsSinceEpoch()).arg(file.size())
        : QStringLiteral("none");
    if (signature == m_namesSignature)
        return;
    // Stored before the read, so a file that fails to read is not tried again after each pass.
    m_namesSignature = signature;
    std::map<int32_t, QString> names;
    try {
        names = ReadPlayerNames(m_state);
    } catch (const BrixError &) {
        // Half written, or not Tarn's: the numbers alone, until it changes again.
    }
    m_record.namesRead(std::move(names));
}

void EventSession::open(std::unique_ptr<BwsDatabase> connection)
{
    const QString path = connection->path();
    // This call resets both the pass connection and the shared flag, so the two are set only after
    // it.
    open(path);
    m_passDb = std::move(connection);
    m_shared = true;
}

void EventSession::requireOpen() const
{
    if (!isOpen())
        throw BrixError(NoBws);
}

ResultTransfer &EventSession::transfer()
{
    requireOpen();
    return *m_transfer;
}

std::unique_ptr<BwsDatabase> EventSession::openCommandConnection(Patience patience) const
{
    // The window's command tries in short steps (patiently), each statement
    // giving up as quickly as a pass's does; any other waits as every
    // connection does.
    return stepsOnLock(patience) ? BwsDatabase::open(m_bwsPath, m_passBusyTimeoutMs) : BwsDatabase::open(m_bwsPath);
}

void EventSession::giveUp(const BrixError &lock) const
{
    throw BrixError(Msg::BwsBusyNothingChanged + QStringLiteral("\n\n") + lock.text());
}

BwsDatabase &EventSession::passConnection()
{
    // If opening throws, the pointer stays null and the next call tries again. A shared connection
    // is already in place here and keeps its own timeout.
    if (!m_passDb)
        m_passDb = BwsDatabase::open(m_bwsPath, m_passBusyTimeoutMs);
    return *m_passDb;
}

void EventSession::refresh()
{
    command([&](Command &c) {
        // After a lock the whole step runs again from the top. The record gets the results only
        // when both reads have returned, so a lock in either leaves its earlier results in place.
        c.patiently([&] {
            if (!m_record.hasMovement())
                m_record.setMovement(RoundDataIndex::load(c.db));
            m_record.refreshed(TakenResults(m_state, c.db, m_settings.processedSlot, m_record.movement()),
                               HandRecords::read(c.db));
        });
    });
    readNamesIfChanged();
}

void EventSession::readJournal()
{
    requireOpen();
    m_record.journalRead(m_journal->entries());
}

void EventSession::journalPass(const PassOutcome &outcome)
{
    // A pass that took nothing leaves no line, so idle passes do not fill the journal.
    if (outcome.transferred.isEmpty())
        return;
    JournalEntry e = NewJournalEntry(JournalKind::Pass);
    e.after = QStringLiteral("wyniki przeniesione do Tarna: %1").arg(outcome.transferred.size());
    m_journal->append(e);
    m_record.journaled(e);
}

PassOutcome EventSession::pass()
{
    ResultTransfer &t = transfer();
    PassOutcome outcome;
    try {
        outcome = t.PollResults(passConnection());
    } catch (const BrixError &) {
        // Results taken before the failure are in lastOutcome(), and the record must learn of them
        // before the error leaves.
        m_record.tookPass(t.lastOutcome(), false);
        throw;
    }
    // Another pass is running, so this outcome carries nothing to record or journal.
    if (outcome.status == PassOutcome::Status::Busy)
        return outcome;
    m_record.tookPass(outcome, true);
    readNamesIfChanged();
    journalPass(outcome);
    return outcome;
}

PassOutcome EventSession::pass(const std::function<void(const BrixError &)> &report)
{
    ResultTransfer &t = transfer();
    PassOutcome outcome;
    if (passUnderWay()) {
        outcome.status = PassOutcome::Status::Busy;
        return outcome;
    }
    // A failure is shown while the pass still counts as under way, so that
    // the ticks arriving during the error box find it busy; once the report
    // returns, the next tick tries again.
    const auto failed = [&](const BrixError &e) {
        outcome.status = PassOutcome::Status::Failed;
        outcome.error = e.text();
        m_reportingFailure = true;
        const auto release = qScopeGuard([this] { m_reportingFailure = false; });
        report(e);
    };
    // Stays null when opening the connection is what failed. lastOutcome() would then describe an
    // earlier pass, so both handlers below read it only when this is set.
    BwsDatabase *db = nullptr;
    try {
        db = &passConnection();
        outcome = t.PollResults(*db);
        if (outcome.status == PassOutcome::Status::Busy)
            return outcome;
    } catch (const BrixBusyError &e) {
        // The terminals' server holds the file: not the director's problem,
        // and no box; what was written stays unmarked and the next tick
        // takes the results.
        if (db)
            outcome = t.lastOutcome();
        outcome.status = PassOutcome::Status::Locked;
        outcome.error = e.text();
        m_record.tookPass(outcome, false);
        return outcome;
    } catch (const BrixError &e) {
        if (db)
            outcome = t.lastOutcome();
        // The record is told before the report, so that what is shown behind an error box already
        // includes the results taken.
        m_record.tookPass(outcome, false);
        failed(e);
        return outcome;
    }
    m_record.tookPass(outcome, true);
    readNamesIfChanged();
    try {
        journalPass(outcome);
    } catch (const BrixError &e) {
        // The results are in Tarn's files; only their line is missing.
        m_reportingFailure = true;
        // The guard clears the flag even if the report throws; left set, it would make each later
        // pass return Busy.
        const auto release = qScopeGuard([this] { m_reportingFailure = false; });
        report(e);
    }
    return outcome;
}

bool EventSession::passUnderWay() const
{
    // Before the first open there is no transfer, hence the null test.
    return m_reportingFailure || (m_transfer && m_transfer->busy());
}

bool EventSession::cellCommandsEnabled(const CellId &cell)
{
    if (!isOpen())
        return false;
    try {
        return CellCommandsEnabled(passConnection(), cell);
    } catch (const BrixBusyError &) {
        // Only a lock is answered here; any other error goes on to the caller.
        return true;
    }
}
