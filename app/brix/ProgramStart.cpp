/*
 * Covers the wait for the main window with a splash and hands that window back unshown once the
 * splash is gone.
 */
#include "app/brix/ProgramStart.h"

#include "gui/common/SplashForm.h"
#include "gui/main/TcollForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

void WaitOutSplash(TsplashForm &, int delayMs)
{
    QEventLoop loop;
    // Even a delay of 0 ends the wait properly: the timer can only fire once exec below is
    // running.
    QTimer::singleShot(delayMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

std::unique_ptr<TcollForm> StartBrix(const QStringList &arguments, const SplashWait &wait)
{
    TsplashForm::setVersionWord(QStringLiteral("wersja"));
    auto splash = std::make_unique<TsplashForm>();
    splash->show();
    // Painted now: the director sees it while the rest starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    splash->repaint();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto form = std::make_unique<TcollForm>(arguments);
    // An empty function is allowed and skips the wait.
    if (wait)
        wait(*splash, splash->splashDelay);
    splash.reset();
    QApplication::restoreOverrideCursor();
    return form;
}
