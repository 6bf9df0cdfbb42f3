#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

// A heartbeat every 5 ms that sees how long the event loop stood still: the
// longest gap between two beats, or up to now, in milliseconds.
class StallProbe
{
public:
    StallProbe()
    {
        m_clock.start();
        m_beat.setInterval(5);
        QObject::connect(&m_beat, &QTimer::timeout, [this] { longest(); });
    }
    void start()
    {
        m_last = m_clock.nsecsElapsed();
        m_beat.start();
    }
    double longest()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, (now - m_last) / 1e6);
        m_last = now;
        return m_longest;
    }

private:
    QElapsedTimer m_clock;
    QTimer m_beat;
    qint64 m_last = 0;
    double m_longest = 0;
};
