#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class TcollForm;
class TsplashForm;

// How the splash's display time is waited out once the main window exists:
// given the splash (shown, the hourglass up) and its delay in milliseconds.
using SplashWait = std::function<void(TsplashForm &splash, int delayMs)>;

// Waits `delayMs` on a local event loop that takes no input from the
// director, so that the splash keeps painting while nothing else happens.
void WaitOutSplash(TsplashForm &splash, int delayMs);

// The start of brix up to its message loop: the splash with its version line
// ("wersja"), shown and painted before anything else; the hourglass for the
// whole program; the main window created (its FormCreate reads the command
// line `arguments`, the stored paths and TARN.INI); the splash kept up for
// its delay through `wait`, then freed; the normal pointer back. Returns the
// main window, not yet shown.
std::unique_ptr<TcollForm> StartBrix(const QStringList &arguments, const SplashWait &wait = WaitOutSplash);
