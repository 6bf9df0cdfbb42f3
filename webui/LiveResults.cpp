/*
 * Turns changes of the event's record into published documents. A change only notes the boards it
 * touched and starts a zero-length timer; when that fires, publishNow makes one set of documents
 * for all the changes gathered and clears the notes. A second, repeating timer remakes the
 * director's document alone. Both paths take their context from contextNow, so each set gets a
 * version of its own.
 */
#include "webui/LiveResults.h"

#include "base/BrixError.h"
#include "event/EventRecord.h"
#include "event/Pace.h"
#include "files/tournament/TournamentState.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>

LiveResults::LiveResults(const EventRecord &record, QObject *parent) : QObject(parent), m_record(record)
{
    // Keeps versions of two runs apart though the serial starts again from 0: with a mark of k3
    // the first documents are k3-1.
    m_run = QByteArray::number(QRandomGenerator::system()->generate(), 36);
    m_publish = new QTimer(this);
    m_publish->setObjectName(QStringLiteral("LivePublish"));
    m_publish->setSingleShot(true);
    m_publish->setInterval(0);
    connect(m_publish, &QTimer::timeout, this, [this] { publishNow(); });
    m_paceTimer = new QTimer(this);
    m_paceTimer->setObjectName(QStringLiteral("LivePace"));
    m_paceTimer->setInterval(30 * 1000);
    connect(m_paceTimer, &QTimer::timeout, this, [this] { publishPace(); });
    connect(&m_record, &EventRecord::changed, this, [this](const EventChange &change) {
        if (!change.cells.empty() || change.everyCell)
            m_lastResult = QDateTime::currentDateTime();
        // Tested after the cells, so a rebuilt record clears the time even when the same change
        // names cells.
        if (change.rebuilt)
            m_lastResult = QDateTime();
        // What the next documents must make anew: the boards the change
        // names, or every board.
        if (change.everyCell || change.rebuilt || (change.deals && change.boards.empty()))
            m_everyBoard = true;
        m_changedBoards.insert(change.boards.begin(), change.boards.end());
        // While the page is off the boards are still noted above; a timer already waiting covers
        // later changes too.
        if (running() && !m_publish->isActive())
            m_publish->start();
    });
}

LiveResults::~LiveResults() = default;

void LiveResults::start(const LiveServer::Options &options)
{
    m_everyBoard = true;
    if (!m_lastResult.isValid() && m_record.counts().taken > 0)
        m_lastResult = m_record.lastPass();
    LiveServer::Options withDirector = options;
    withDirector.directorToken = MakeDirectorSecret();
    withDirector.directorCookie = MakeDirectorSecret();
    // Before publishNow, which hands documents only to a running server. When this throws, the
    // pace timer stays off.
    m_server.start(withDirector);
    publishNow();
    m_paceTimer->start();
}

void LiveResults::stop()
{
    m_publish->stop();
    m_paceTimer->stop();
    m_server.stop();
}

void LiveResults::setOptions(const LiveOptions &options)
{
    m_options = options;
    m_everyBoard = true;
    if (running())
        publishNow();
}

// The context borrows `pace`, which must outlive it. Each call uses up a serial, so call it once
// per set.
LiveContext LiveResults::contextNow(const RoomPace &pace)
{
    LiveContext context;
    context.title = QFileInfo(m_record.state().tournamentBase).fileName();
    context.lastResult = m_lastResult;
    context.version = m_run + '-' + QByteArray::number(++m_serial);
    context.pace = &pace;
    return context;
}

RoomPace LiveResults::paceNow() const
{
    return PaceOf(m_record, m_paceClock ? m_paceClock() : QDateTime::currentDateTime());
}

void LiveResults::publishNow()
{
    m_publish->stop();
    const RoomPace pace = paceNow();
    const LiveContext context = contextNow(pace);
    // A null set of boards asks for every part anew; otherwise parts of boards not named are
    // reused from m_parts.
    m_documents = MakeLiveDocuments(m_record, m_options, context, &m_parts, m_everyBoard ? nullptr : &m_changedBoards,
                                    &m_ranking);
    m_everyBoard = false;
    m_changedBoards.clear();
    if (m_server.running()) {
        // The room first; the director's document of the same moment after.
        m_server.publish(m_documents);
        m_documents = WithDirectorDocument(*m_documents, m_record, m_ranking, m_options, context);
        m_server.publishDirector(m_documents);
    }
    emit published();
}

void LiveResults::publishPace()
{
    if (!m_server.running() || !m_documents)
        return;
    if (m_publish->isActive()) { // a change waits: its documents carry the pace
        publishNow();
        return;
    }
    // Nothing of the room's changes with the clock alone: the director's
    // document only, of a version of its own.
    const RoomPace pace = paceNow();
    const LiveContext context = contextNow(pace);
    // The last set is const and shared with the server, so the new version goes on a copy and the
    // room keeps its own.
    auto moment = std::make_shared<LiveDocuments>(*m_documents);
    moment->version = context.version;
    m_documents = WithDirectorDocument(*moment, m_record, m_ranking, m_options, context);
    m_server.publishDirector(m_documents);
    emit published();
}
