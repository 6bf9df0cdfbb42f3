/*
 * Timer ticks and changes of the watched file both come in through tick(), which runs pass() and
 * turns what it throws into a call of the report. pass() sets the session's pass between
 * passStarting and passRan of the file watch, and between its own two signals. The caller of
 * pass() gets the exceptions itself; only tick() catches them.
 */
#include "event/EventWatch.h"

#include "base/BrixError.h"
#include "event/BwsWatch.h"
#include "event/EventSession.h"

#include <QTimer>

EventWatch::EventWatch(EventSession &session, QObject *parent) : QObject(parent), m_session(session)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(10000);
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
    // The callback checks m_running, so a change that arrives after stop() starts no pass.
    m_file = new BwsWatch([this] { return m_session.passUnderWay(); },
                          [this] {
                              if (m_running)
                                  tick();
                          },
                          this);
}

EventWatch::~EventWatch()
{
    stop();
}

void EventWatch::start(int intervalMs, bool watchFile)
{
    m_running = true;
    m_timer->setInterval(intervalMs);
    m_timer->start();
    // A restart without the file, or with no event open, also ends a watch left from an earlier
    // start().
    if (watchFile && m_session.isOpen())
        m_file->start(m_session.bwsPath());
    else
        m_file->stop();
}

void EventWatch::stop()
{
    m_running = false;
    m_timer->stop();
    m_file->stop();
}

QTimer *EventWatch::watchDelay() const
{
    return m_file->delay();
}

PassOutcome EventWatch::pass()
{
    PassOutcome outcome;
    if (!m_session.isOpen())
        return outcome;
    // A busy answer emits passEnded with no passStarting before it, so listeners cannot count the
    // two as pairs.
    if (m_session.passUnderWay()) {
        outcome.status = PassOutcome::Status::Busy;
        emit passEnded(outcome);
        return outcome;
    }
    emit passStarting();
    m_file->passStarting();
    const auto report = [this](const BrixError &e) {
        if (m_report)
            m_report(e);
    };
    try {
        outcome = m_session.pass(report);
    } catch (...) {
        // The file watch hears of the end on failure too. passEnded is not emitted then.
        m_file->passRan();
        throw;
    }
    m_file->passRan();
    emit passEnded(outcome);
    return outcome;
}

// A tick of the timer or of the file's watch: whatever goes wrong is
// reported, never thrown into the event loop.
void EventWatch::tick()
{
    try {
        pass();
    } catch (const BrixError &e) {
        if (m_report)
            m_report(e);
    } catch (const std::exception &e) {
        if (m_report)
            m_report(BrixError(QString::fromLocal8Bit(e.what())));
    }
}
