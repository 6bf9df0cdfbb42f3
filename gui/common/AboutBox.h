#pragma once

#include "base/ExeVersion.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class TWebLabel;

// The About box of both programs: the program's name and version, the build,
// the help page and the maker's contact. Caption "o programie...", no close
// box, stays on top, centred on the screen, client area 336 x 248 on
// RGB(192, 202, 192). The OK button has the focus and closes it.
//
// Its parts, by object name:
//   "VersionLabel"  (66, 12) 257 x 59, 23-pixel characters: AboutUpperText()
//   "BuildLabel"    (66, 76) 257 x 16, 13-pixel characters: AboutLowerText()
//   "Image1", "Image2"  the two icons at (29, 14) and (28, 52)
//   "HelpLabel"     "Pomoc:" at (22, 144), followed by "HelpLink"
//   "MailLink", "WebLink"   the maker's e-mail and web page, small type, at
//                   (48, 205) and (48, 226)
//   "OKButton"      51 x 33 at (270, 180), hint "OK!"
// The links are TWebLabels; their addresses and captions are the About
// settings (ReadAboutLinks(), AboutTexts.h).
class TAbout : public QDialog
{
    Q_OBJECT

public:
    // `programName` and `version` default to the running program's.
    explicit TAbout(QWidget *owner = nullptr, const QString &programName = ExeName(),
                    const std::optional<ExeVersion> &version = ReadExeVersion());
};

// What the About commands of both programs do (brix's ToolButton8Click,
// brixset's BitBtn3Click): create the box owned by `owner`, show it modally
// through execModal() (a test answers it with DialogSeam<TAbout>), free it.
void ShowAboutBox(QWidget *owner);
