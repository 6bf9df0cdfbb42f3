#pragma once

#include "base/ExeVersion.h"

#include <QString>
#include <QWidget>

#include <optional>

// The window brix shows while it starts: no frame, centred on the screen,
// 548 x 268, a lime panel with a raised bevel, the program's picture and its
// version line ("brix, wersja 3.0.3"). It only shows; the program start
// decides how long:
//
//     TsplashForm::setVersionWord(QStringLiteral("wersja"));
//     auto splash = std::make_unique<TsplashForm>();
//     splash->show();
//     splash->repaint();                  // painted before the rest starts
//     ... create the main window ...
//     then keep the splash up splash->splashDelay ms more and free it.
//
// Its parts, by object name: "Panel1" (the lime panel), "Image1" (the
// picture, 430 x 91 at (59, 48)), "Label1" (the version line at (28, 208),
// "Comic Sans MS" 21-pixel characters).
class TsplashForm : public QWidget
{
    Q_OBJECT

public:
    // `programName` and `version` default to the running program's.
    explicit TsplashForm(const QString &programName = ExeName(),
                         const std::optional<ExeVersion> &version = ReadExeVersion());

    // The word before the version number, "version" until the program sets
    // its own; brix sets "wersja" before it creates the splash.
    static void setVersionWord(const QString &word);
    static QString versionWord();

    // How long the splash stays up after the main window is created, in
    // milliseconds; 2600 once the splash is created.
    int splashDelay = 0;
};
