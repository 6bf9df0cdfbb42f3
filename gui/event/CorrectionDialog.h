#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
struct CorrectionForm;

// The correction dialog ("Popraw w pierniczku") for one result of the grid:
// the contract (or a split score), the declarer, the opening lead, the tricks
// and the "wrong lines" mark.
//
// The window mirrors a CorrectionForm that BeginCorrection has filled. OK
// (Enter) normalises the contract and closes with 1 when the input can be
// accepted; otherwise the dialog stays open with the focus on the contract,
// without a message. Cancel (Esc) and the close box close with 2. The tricks
// list is rebuilt for the contract's level whenever it gets the focus.
class TForm4 : public QDialog
{
    Q_OBJECT

public:
    // `form` must outlive the dialog; the dialog edits it.
    explicit TForm4(CorrectionForm &form, QWidget *parent = nullptr);

    void reject() override; // Cancel, Esc and the close box: 2

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BitBtn1Click();
    void CBlEnter();

    // The controls into the form, and the form onto the controls.
    void readControls();
    void showForm();

    CorrectionForm &m_form;

    QLabel *LabelR = nullptr;
    QLabel *LabelS = nullptr;
    QLabel *LabelN = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *CBn = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *CBr = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *CBw = nullptr;
    QLabel *Label4 = nullptr;
    QComboBox *CBl = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

// What the main window calls to let the director correct a result: shows
// TForm4 modally over `parent` (through execModal, so a test answers it with
// DialogSeam<TForm4>) and returns whether it was accepted; `form` then holds
// the correction for ApplyCorrection.
bool ShowCorrectionDialog(CorrectionForm &form, QWidget *parent);
