#pragma once

#include "webui/LivePage.h"
#include "webui/LiveServer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <set>

class EventRecord;
class QTimer;

// The live results page of an open event: follows the event's record and,
// while the page is on, publishes new documents to its server as soon as
// the program's thread is free after a change (a pass, a correction): many
// changes of one pass make one set of documents, and only the boards a
// change named are made anew.
class LiveResults : public QObject
{
    Q_OBJECT

public:
    explicit LiveResults(const EventRecord &record, QObject *parent = nullptr);
    ~LiveResults() override;

    // Turns the page on at an address and port (publishing at once), or
    // off. Throws BrixError when it cannot listen there. Each start makes
    // the director's page a new token (what the options hold is not used).
    void start(const LiveServer::Options &options);
    void stop();
    bool running() const { return m_server.running(); }
    QString url() const { return m_server.url(); }
    // The director's address, token included; empty while off.
    QString directorUrl() const { return m_server.directorUrl(); }
    const LiveServer &server() const { return m_server; }

    const LiveOptions &options() const { return m_options; }
    // New options: published again at once while on.
    void setOptions(const LiveOptions &options);

    // Makes the documents from the record now and publishes them; what the
    // program does once its thread is free after a change.
    void publishNow();
    std::shared_ptr<const LiveDocuments> documents() const { return m_documents; }
    // The timer that waits for the thread to be free, for tests.
    QTimer *publishTimer() const { return m_publish; }
    // The pace's clock: every half minute while on, the director's document
    // again, since a table falls behind by standing still (publishPace; the
    // room's documents do not change with the clock alone).
    QTimer *paceTimer() const { return m_paceTimer; }
    void publishPace();
    // The terminals' time the pace is counted to; the computer's clock when
    // none is set (tests set one).
    void setPaceClock(std::function<QDateTime()> clock) { m_paceClock = std::move(clock); }

signals:
    void published();

private:
    LiveContext contextNow(const RoomPace &pace);
    RoomPace paceNow() const;

    const EventRecord &m_record;
    LiveServer m_server;
    LiveOptions m_options;
    QTimer *m_publish = nullptr;
    QTimer *m_paceTimer = nullptr;
    Ranking m_ranking; // the last documents' ranking, for the director's document
    std::function<QDateTime()> m_paceClock;
    std::shared_ptr<const LiveDocuments> m_documents;
    QByteArray m_run; // this run's mark in every version
    uint64_t m_serial = 0;
    QDateTime m_lastResult;
    LiveBoardParts m_parts;          // the finished boards' parts of the last documents
    std::set<int32_t> m_changedBoards; // boards changed since
    bool m_everyBoard = true;         // every board to make anew
};
