/*
 * Lets the director edit one result by copying a CorrectionForm to the controls and back.
 * readControls() and showForm() are the two directions, and the handlers run them around the calls
 * that do the real work: read, let AcceptCorrection() or RebuildTricksList() work on the form,
 * show the outcome. The form is the caller's own object, so edits land in it while the dialog is
 * still open.
 */
#include "gui/event/CorrectionDialog.h"

#include "base/MessageTexts.h"
#include "event/Corrections.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FormFont.h"
#include "gui/common/Guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->move(left, top);
    return l;
}

QComboBox *list(QWidget *parent, const char *name, int top, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    // Without this, Enter in the edit field would add the typed contract to the samples.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(16);
    c->setGeometry(72, top, 119, 22);
    return c;
}

// Makes the box show `items` with `index` chosen. An index outside the list, such as 3 for three
// items, selects nothing (-1).
void showItems(QComboBox *box, const QStringList &items, int index)
{
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    // An unchanged list is not refilled, because clear() would drop the entries and the choice on
    // each call of showForm().
    if (shown != items) {
        box->clear();
        box->addItems(items);
    }
    box->setCurrentIndex(index >= 0 && index < items.size() ? index : -1);
}

} // namespace

TForm4::TForm4(CorrectionForm &form, QWidget *parent)
    : QDialog(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Popraw w pierniczku"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(dialogFont());

    // The result being corrected, one line each.
    LabelR = label(this, "LabelR", QStringLiteral("Runda"), 8, 6);
    LabelS = label(this, "LabelS", QStringLiteral("Stół"), 8, 22);
    LabelN = label(this, "LabelN", QStringLiteral("Rozdanie"), 8, 38);

    Label1 = label(this, "Label1", QStringLiteral("kontrakt:"), 8, 62);
    CBn = list(this, "CBn", 58, true);
    CBn->addItems({QStringLiteral("PASS"), QStringLiteral("2 C"), QStringLiteral("3 NT x"), QStringLiteral("4 S xx"),
                   QStringLiteral("35%-60%")});
    CBn->setCurrentIndex(-1); // the samples are offered, not chosen
    Label2 = label(this, "Label2", QStringLiteral("rozgrywał:"), 8, 88);
    CBr = list(this, "CBr", 84, false);
    Label3 = label(this, "Label3", QStringLiteral("wist:"), 8, 114);
    CBw = list(this, "CBw", 110, false);
    Label4 = label(this, "Label4", QStringLiteral("lew:"), 8, 140);
    CBl = list(this, "CBl", 136, false);

    CheckBox1 = new QCheckBox(QStringLiteral("złe linie"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The caption stands on the left of its box.
    CheckBox1->setLayoutDirection(Qt::RightToLeft);
    CheckBox1->setGeometry(8, 162, CheckBox1->sizeHint().width(), 17);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(16, 182, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Anuluj"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(108, 182, 75, 25);

    for (QLabel *l : {LabelR, LabelS, LabelN, Label1, Label2, Label3, Label4})
        l->resize(l->sizeHint());

    QWidget::setTabOrder(CBn, CBr);
    QWidget::setTabOrder(CBr, CBw);
    QWidget::setTabOrder(CBw, CBl);
    QWidget::setTabOrder(CBl, CheckBox1);
    QWidget::setTabOrder(CheckBox1, BitBtn1);
    QWidget::setTabOrder(BitBtn1, BitBtn2);

    setFixedSize(199, 210);
    showForm();
    CBn->setFocus();

    // Installed after the controls are filled and the focus is set, so CBlEnter() cannot run on a
    // half-built dialog.
    CBl->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm4::reject);
}

// Boxes with nothing chosen give -1, which showItems() turns back into no choice.
void TForm4::readControls()
{
    m_form.contract = CBn->currentText();
    m_form.declarer = CBr->currentIndex();
    m_form.lead = CBw->currentIndex();
    m_form.trick = CBl->currentIndex();
    m_form.wrongLines = CheckBox1->isChecked();
}

void TForm4::showForm()
{
    LabelR->setText(m_form.labelRound.isEmpty() ? QStringLiteral("Runda") : m_form.labelRound);
    LabelS->setText(m_form.labelTable.isEmpty() ? QStringLiteral("Stół") : m_form.labelTable);
    LabelN->setText(m_form.labelBoard.isEmpty() ? QStringLiteral("Rozdanie") : m_form.labelBoard);
    // No layout manages these labels, so each new text needs its own resize or it would be cut
    // off.
    for (QLabel *l : {LabelR, LabelS, LabelN})
        l->resize(l->sizeHint());
    // Setting the text again would move the cursor and drop the selection, so equal text is left
    // alone.
    if (CBn->currentText() != m_form.contract)
        CBn->setEditText(m_form.contract);
    showItems(CBr, m_form.declarers, m_form.declarer);
    showItems(CBw, m_form.leads, m_form.lead);
    showItems(CBl, m_form.tricks, m_form.trick);
    CheckBox1->setChecked(m_form.wrongLines);
}

void TForm4::BitBtn1Click()
{
    // Stays false when the guarded part throws: the error is shown, and the dialog stays open just
    // as for input that is refused.
    bool accepted = false;
    RunGuarded([&] {
        readControls();
        accepted = AcceptCorrection(m_form);
    });
    // Shown in both cases, so that what the check wrote into the form, such as a normalised
    // contract, also reaches the controls.
    showForm();
    if (accepted) {
        done(int(DialogResult::Ok));
        return;
    }
    m_form.contractFocus = false;
    CBn->setFocus(Qt::OtherFocusReason);
    // With all the text selected, typing replaces the refused contract. lineEdit() exists because
    // CBn was made editable.
    CBn->lineEdit()->selectAll();
}

void TForm4::CBlEnter()
{
    RunGuarded([&] {
        // The controls are read first: the new list must suit the contract as typed now, and
        // showForm() would otherwise put the older values back over the director's input.
        readControls();
        RebuildTricksList(m_form);
    });
    showForm();
}

// Esc and the close box arrive here through QDialog, whose own reject() would return 0.
void TForm4::reject() { done(int(DialogResult::Cancel)); }

bool TForm4::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CBl && event->type() == QEvent::FocusIn)
        CBlEnter();
    // CBl still gets its focus event; the filter only acts before it.
    return QDialog::eventFilter(watched, event);
}

// After false the form may still differ from what was passed in, since a refused OK or a visit to
// the tricks list has already written to it.
bool ShowCorrectionDialog(CorrectionForm &form, QWidget *parent)
{
    TForm4 dialog(form, parent);
    // Compared with Ok, as Cancel is not zero either.
    return execModal(dialog) == int(DialogResult::Ok);
}
