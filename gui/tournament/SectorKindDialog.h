#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QRadioButton;

// The chooser of the non-typical sector's kind ("Sektor nietypowy"). Each
// radio button closes it at once with its kind, 501 to 504; there is no OK
// button. The close box gives 2.
class TForm2 : public QDialog
{
    Q_OBJECT

public:
    // enabled[k] tells whether option 501 + k is offered; the others are
    // shown disabled.
    explicit TForm2(const std::array<bool, 4> &enabled, QWidget *parent = nullptr);

    void reject() override; // the close box

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();

    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr;
    QLabel *Label1 = nullptr;
};

// What the main window calls when the logic asks which kind of sector it is:
// shows TForm2 modally over `parent` (through execModal, so a test answers it
// with DialogSeam<TForm2>) and returns 501..504, or 2 for the close box.
int ShowSectorKindDialog(const std::array<bool, 4> &enabled, QWidget *parent);
