#pragma once

#include "base/MessageTexts.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class QLabel;
class QPushButton;

// The program's own modal message dialog: Polish captions and buttons, the
// system's icon for the kind of message, and a size that follows the text.
// Every message brix or brixset puts in front of the director goes through
// it: ShowMessageDialog() for an answer, ShowInfo() for a notice, and the
// edge guard of the handlers (Guarded.h) for an error.
//
// Its parts, by object name:
//   "Image1"        QLabel, the icon box at (10, 8), 32 x 32
//   "Label1"        QLabel, the message at (68, 8); plain text that does not
//                   wrap: lines break only at line feeds
//   "YesButton"     "&Tak"     DialogResult::Yes (6)    tab position 1
//   "NoButton"      "&Nie"     DialogResult::No (7)     tab position 2; Esc
//                   presses it while it is shown, and does nothing otherwise
//   "OkButton"      "OK"       DialogResult::Ok (1)     tab position 3
//   "RetryButton"   "&Popraw"  DialogResult::Retry (4)  tab position 4
//   "IgnoreButton"  "&Ignoruj" DialogResult::Ignore (5) tab position 5
// All buttons are 75 x 25. None is the default button: Enter presses the
// button that has the focus, on opening the first shown one. The close box
// gives DialogResult::Cancel (2).
//
// The window's outer size (FormFrame.h) follows the text and the buttons:
// the row of shown buttons stands 20 pixels below the message (lower while
// the icon reaches below it), Tak, Nie, OK, Popraw, Ignoruj from left to
// right, 80 pixels apart, centred in the window; a long text widens the
// window to its right edge + 20, a short one leaves the window 29 pixels
// wider than the row of buttons.
class TMyDlgForm : public QDialog
{
    Q_OBJECT

public:
    // An empty dialog with no owner; BuildMessageDialog() fills it.
    TMyDlgForm();

    // The button of one flag of MessageButton (Yes, No, Ok, Retry, Ignore);
    // nullptr for any other flag.
    QPushButton *button(unsigned flag) const;
    QLabel *iconBox() const { return m_icon; }
    QLabel *messageLabel() const { return m_label; }

public slots:
    // The close box: DialogResult::Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend std::unique_ptr<TMyDlgForm> BuildMessageDialog(const QString &, MessageKind, unsigned);
    void setKind(MessageKind kind);
    void layOut(unsigned buttons);

    QLabel *m_icon = nullptr;
    QLabel *m_label = nullptr;
    std::array<QPushButton *, 5> m_buttons{};
};

// A new dialog with `text`, the caption and icon of `kind` and the buttons of
// `buttons` (flags of MessageButton; Cancel shows no button, other bits are
// ignored), laid out and not shown. A kind outside the five leaves the
// caption empty and shows no icon.
std::unique_ptr<TMyDlgForm> BuildMessageDialog(const QString &text, MessageKind kind, unsigned buttons);

// Builds the dialog, centres it on the screen, shows it modally (through
// execModal(), so a test answers it with DialogSeam<TMyDlgForm>) and returns
// the DialogResult: the button pressed, or Cancel for the close box.
int ShowMessageDialog(const QString &text, MessageKind kind, unsigned buttons);

// A notice: `text` with the kind Information and the one button OK.
void ShowInfo(const QString &text);
