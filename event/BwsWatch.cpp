#include "event/BwsWatch.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

BwsWatch::BwsWatch(std::function<bool()> passUnderWay, std::function<void()> runPass, QObject *parent)
    : QObject(parent), m_passUnderWay(std::move(passUnderWay)), m_runPass(std::move(runPass))
{
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { changed(); });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { changed(); });
    m_delay = new QTimer(this);
    m_delay->setObjectName(QStringLiteral("WatchDelay"));
    m_delay->setSingleShot(true);
    bool given = false;
    const int ms = qEnvironmentVariableIntValue("BRIX_WATCH_DELAY_MS", &given);
    m_delay->setInterval(given && ms >= 0 ? ms : 150);
    connect(m_delay, &QTimer::timeout, this, [this] { delayElapsed(); });
}

void BwsWatch::start(const QString &bwsPath)
{
    stop();
    const QFileInfo bws(bwsPath);
    m_path = bws.absoluteFilePath();
    m_watcher->addPath(m_path);
    m_watcher->addPath(bws.absolutePath());
}

void BwsWatch::stop()
{
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_delay->stop();
    m_path.clear();
}

void BwsWatch::passStarting()
{
    m_beforePass = signature();
}

void BwsWatch::passRan()
{
    const QString now = signature();
    if (now == m_beforePass) {
        m_afterPass = now;
        return;
    }
    // Written meanwhile: by the pass's marks, or by the server after the
    // pass read. One more pass tells (it finds nothing, or the new row).
    m_afterPass.clear();
    if (watching())
        m_delay->start();
}

void BwsWatch::changed()
{
    if (!watching())
        return;
    // A file replaced as a whole leaves the watcher: watch the new one.
    if (!m_watcher->files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher->addPath(m_path);
    if (!m_delay->isActive())
        m_delay->start();
}

void BwsWatch::delayElapsed()
{
    if (!watching())
        return;
    if (m_passUnderWay()) {
        m_delay->start(); // never two passes at once: after this one
        return;
    }
    if (signature() == m_afterPass)
        return;
    m_runPass();
}

QString BwsWatch::signature() const
{
    const QFileInfo bws(m_path);
    if (m_path.isEmpty() || !bws.exists())
        return QString();
    return QStringLiteral("%1 %2").arg(bws.lastModified().toMSecsSinceEpoch()).arg(bws.size());
}
