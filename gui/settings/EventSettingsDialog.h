#pragma once

#include "event/EventPrompts.h"

#include <QDialog>

class MessagePrompts;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct EventSettingsForm;
struct SettingsCheck;

// The terminal settings dialog ("Uruchamianie Bridgemate Pro Control") shown
// before Bridgemate Pro Control is started on a .bws.
//
// The window mirrors an EventSettingsForm that ReadEventSettings has filled:
// a box or edit the director (or the program) changes runs the logic's
// handler on the form, and the window then shows the form again. It closes
// with 6 ("Tak"), 7 ("Nie") or 2 ("Zaniechaj" or the close box); the first
// two only once both times are in range, otherwise it stays open with the
// focus on the time to correct. Enter presses "Tak", Esc "Nie".
class TForm3 : public QDialog
{
    Q_OBJECT

public:
    // `form` and `prompts` must outlive the dialog; the dialog edits `form`.
    // `prompts` asks the director about the player database and shows errors.
    TForm3(EventSettingsForm &form, MessagePrompts &prompts, QWidget *parent = nullptr);

    void reject() override; // the close box: 2, without checking anything

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CheckBox0Click();
    void CheckBox7Click();
    void CheckBox14Click();
    void BitBtn1Click(EventSettingsAnswer button);

    void build();
    void placeControls();
    void connectControls();
    // Puts every control in the state the form holds. A control whose state
    // changes runs its handler, as when the director changed it.
    void showForm();
    void showCheck(QCheckBox *box, const SettingsCheck &check);

    EventSettingsForm &m_form;
    MessagePrompts &m_prompts;

    QCheckBox *CheckBox0 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox6 = nullptr;
    QCheckBox *CheckBox7 = nullptr;
    QCheckBox *CheckBox8 = nullptr;
    QCheckBox *CheckBox13 = nullptr;
    QLineEdit *Edit11 = nullptr;
    QLineEdit *Edit10 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QCheckBox *CheckBox14 = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
};

// What the main window calls to let the director choose the terminal
// settings: shows TForm3 modally over `parent` (through execModal, so a test
// answers it with DialogSeam<TForm3>) and returns 6, 7 or 2. `form` holds the
// director's choice afterwards; the caller stores it on 6 and 7.
int ShowEventSettingsDialog(EventSettingsForm &form, MessagePrompts &prompts, QWidget *parent);
