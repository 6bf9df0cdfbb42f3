#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QFileSystemWatcher;
class QTimer;

// Notices the terminals' server writing the .bws, so that a result is taken
// within a second of the table, not at the next tick of a timer. The file and
// its folder are watched (the server's journal or lock file appears there
// while it writes); a pass is asked for a short delay after the last notice
// (BRIX_WATCH_DELAY_MS, 150 ms by default), never while one runs (then after
// it), and not at all when the file is as the last pass found it. A pass
// during which the file changed (its own marks, or the server storing a
// result after the pass had read) is followed by one more, which finds the
// server's row or nothing; so a result stored while a pass runs waits for no
// timer. Where the system gives no notice, the owner's timer alone takes the
// results.
class BwsWatch : public QObject
{
    Q_OBJECT

public:
    // `passUnderWay` says whether a pass runs now; `runPass` runs one (and
    // reports its own errors).
    BwsWatch(std::function<bool()> passUnderWay, std::function<void()> runPass, QObject *parent = nullptr);

    void start(const QString &bwsPath);
    void stop();
    bool watching() const { return !m_path.isEmpty(); }
    // Around every pass, whatever runs it: the file as the pass began to
    // read it, and whether it changed meanwhile.
    void passStarting();
    void passRan();

    // The delay's timer ("WatchDelay"), for tests to shorten.
    QTimer *delay() const { return m_delay; }
    // What a notice of the file system does, and what the delay's end does.
    void changed();
    void delayElapsed();

private:
    QString signature() const;

    std::function<bool()> m_passUnderWay;
    std::function<void()> m_runPass;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_delay = nullptr;
    QString m_path;
    QString m_beforePass; // the .bws as the pass under way began
    QString m_afterPass;  // the .bws as the last pass found it, unchanged
};
