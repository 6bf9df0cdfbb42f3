#pragma once

#include "event/TransferPass.h"

#include <QObject>
#include <functional>

class BrixError;
class BwsWatch;
class EventSession;
class QTimer;

// Takes an open event's results as they come, for every front end alike (the
// window's watching, `brixcli serve`): a pass at every tick of its timer and,
// when asked, shortly after the terminals' server writes the .bws (BwsWatch);
// never two passes at once. A pass's failure goes to the report set (the
// window shows a box, the command line prints a line); while it is being
// reported the pass still counts as under way, so the ticks meanwhile find it
// busy. A lock held by the terminals' server is no failure: the next pass
// takes the results.
class EventWatch : public QObject
{
    Q_OBJECT

public:
    explicit EventWatch(EventSession &session, QObject *parent = nullptr);
    ~EventWatch() override;

    void setReport(std::function<void(const BrixError &)> report) { m_report = std::move(report); }
    // Ticks every `intervalMs` and, with `watchFile`, follows the .bws of the
    // open event. Runs no pass itself: the caller runs the first at once.
    void start(int intervalMs, bool watchFile);
    void stop();
    bool running() const { return m_running; }
    // One pass now, as a tick runs it: `passStarting`, the pass, `passEnded`
    // (Busy when one is already under way). Nothing while no event is open.
    PassOutcome pass();

    // The timer of the ticks, and the delay after a change of the file: for
    // the window's tests to fire or shorten.
    QTimer *timer() const { return m_timer; }
    QTimer *watchDelay() const;

signals:
    void passStarting();
    void passEnded(const PassOutcome &outcome);

private:
    void tick();

    EventSession &m_session;
    std::function<void(const BrixError &)> m_report;
    QTimer *m_timer = nullptr;
    BwsWatch *m_file = nullptr;
    bool m_running = false;
};
