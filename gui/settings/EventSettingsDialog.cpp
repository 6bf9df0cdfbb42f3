/*
 * Keeps a dialog and an EventSettingsForm in step while the user edits the settings. A change in a
 * control is first written into the form; then, for most controls, the free function for that
 * event works on the form and showForm() copies the result back to the controls. The form belongs
 * to the caller and is changed in place, so nothing here undoes the edits when the dialog is
 * abandoned. Closing always yields an EventSettingsAnswer as the dialog's result.
 */
#include "gui/settings/EventSettingsDialog.h"

#include "event/EventSettings.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FormFont.h"
#include "gui/common/FormPictures.h"
#include "gui/common/GlyphAboveButton.h"
#include "gui/common/Guarded.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, const QString &hint = {})
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    return box;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The starting text gives way to the form's own value in the constructor's showForm(), before any
// handler is connected.
QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(QStringLiteral("99"), parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// A check box or label at its place, as wide as its text needs.
void placeAt(QWidget *w, int left, int top, int height)
{
    // The hint depends on text and font, so both must be set before a widget is placed; build()
    // therefore runs before placeControls().
    w->setGeometry(left, top, w->sizeHint().width(), height);
}

} // namespace

// Keeps references to the form and the prompts, so both must outlive the dialog.
TForm3::TForm3(EventSettingsForm &form, MessagePrompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_form(form)
    , m_prompts(prompts)
{
    build();
    placeControls();
    // The form already holds what the initial settings caused; showing it
    // must not run the handlers again.
    showForm();
    connectControls();
}

void TForm3::build()
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Uruchamianie Bridgemate Pro Control"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(dialogFont());

    // Created in the order of their declaration, which is also the order in
    // which they are painted over one another.
    CheckBox0 = checkBox(this, "CheckBox0", QStringLiteral("Pokaż wyniki rozdania po wpisaniu wyniku"));
    CheckBox2 = checkBox(this, "CheckBox2", QStringLiteral("Można wielokrotne przeglądać wyniki"));
    CheckBox6 = checkBox(this, "CheckBox6", QStringLiteral("Pokaż zapis z pozycji NS"),
                         QStringLiteral("z pozycji rozgrywającego jeśli zgaszone"));
    CheckBox7 = checkBox(this, "CheckBox7", QStringLiteral("Ilość lew jako +/-/="),
                         QStringLiteral("całkowita ilość lew jeśli zgaszone"));
    CheckBox8 = checkBox(this, "CheckBox8", QStringLiteral("Pokaż numery par przy starcie rundy"));
    CheckBox13 = checkBox(this, "CheckBox13", QStringLiteral("Wprowadzanie karty pierwszego wistu"));
    // Edit10 goes with Label1 and Label3 (5-60), Edit11 with Label2 and Label4 (1-7); the pairing
    // shows only in placeControls(). The edits have no validator, so any text can reach the form.
    Edit11 = edit(this, "Edit11");
    Edit10 = edit(this, "Edit10");
    Label1 = label(this, "Label1", QStringLiteral("Automatyczne wyłączenie po"));
    Label2 = label(this, "Label2", QStringLiteral("Pokaż wynik do weryfikacji po"));
    Label3 = label(this, "Label3", QStringLiteral("sekundach (5-60)"));
    Label4 = label(this, "Label4", QStringLiteral("sekundach (1-7)"));
    Label5 = label(this, "Label5",
                   QStringLiteral("Przed uruchomieniem BMPro można zmienić zachowanie pierniczków dla tego turnieju:"));
    Label5->setFont(formFont(QStringLiteral("MS Sans Serif"), 10, true));
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setWordWrap(true);

    BitBtn1 = new GlyphAboveButton(glyphYes(), QStringLiteral("Tak"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new GlyphAboveButton(glyphNo(), QStringLiteral("Nie"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    Label6 = label(this, "Label6", QStringLiteral("Uruchomić BMPro?"));
    Label6->setFont(formFont(QStringLiteral("MS Sans Serif"), 10));
    BitBtn3 = new GlyphAboveButton(style()->standardIcon(QStyle::SP_BrowserStop), QStringLiteral("Zaniechaj"),
                                   this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    CheckBox14 = checkBox(this, "CheckBox14", QStringLiteral("Wprowadzanie identyfikatorów zawodników"));
    CheckBox4 = checkBox(this, "CheckBox4", QStringLiteral("Pokaż % wpisanego wyniku"));
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("Identyfikator nie może być pusty"));

    // The focus starts on a check box, so Enter answers Yes unless another button has been given
    // the focus.
    BitBtn1->setDefault(true);
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3})
        b->setIconSize(QSize(16, 16));

    // The chain follows the order of creation, not the places on screen: Edit11 comes before
    // Edit10 although it stands below it, and the last three boxes come after the buttons.
    QWidget::setTabOrder(CheckBox0, CheckBox2);
    QWidget::setTabOrder(CheckBox2, CheckBox6);
    QWidget::setTabOrder(CheckBox6, CheckBox7);
    QWidget::setTabOrder(CheckBox7, CheckBox8);
    QWidget::setTabOrder(CheckBox8, CheckBox13);
    QWidget::setTabOrder(CheckBox13, Edit11);
    QWidget::setTabOrder(Edit11, Edit10);
    QWidget::setTabOrder(Edit10, BitBtn1);
    QWidget::setTabOrder(BitBtn1, BitBtn2);
    QWidget::setTabOrder(BitBtn2, BitBtn3);
    QWidget::setTabOrder(BitBtn3, CheckBox14);
    QWidget::setTabOrder(CheckBox14, CheckBox4);
    QWidget::setTabOrder(CheckBox4, CheckBox1);
    CheckBox0->setFocus();
}

void TForm3::placeControls()
{
    setFixedSize(483, 356);

    // The text wraps, so its height follows from the width of 325. A text needing 39 pixels still
    // gets 47 and ends at 53, above the first box at 60.
    Label5->setGeometry(20, 6, 325, std::max(47, Label5->heightForWidth(325)));
    const int boxHeight = 17;
    placeAt(CheckBox0, 32, 60, boxHeight);
    // CheckBox4 and CheckBox2 stand 22 pixels further in, grouped under CheckBox0, as CheckBox1 is
    // under CheckBox14.
    placeAt(CheckBox4, 54, 78, boxHeight);
    placeAt(CheckBox2, 54, 96, boxHeight);
    placeAt(CheckBox6, 32, 120, boxHeight);
    placeAt(CheckBox7, 32, 144, boxHeight);
    placeAt(CheckBox8, 32, 168, boxHeight);
    placeAt(CheckBox13, 32, 240, boxHeight);
    placeAt(CheckBox14, 32, 266, boxHeight);
    placeAt(CheckBox1, 54, 284, boxHeight);

    // The two times: caption, edit, unit. The edits stand at 176 unless a
    // caption is wider in the font at hand; then both move right together,
    // with their units, so that no caption runs under its edit.
    const int labelHeight = Label1->sizeHint().height();
    placeAt(Label1, 32, 194, labelHeight);
    placeAt(Label2, 32, 218, labelHeight);
    // Both captions must be placed before this reads them. right() is left + width - 1: a caption
    // 150 wide ends at 181, so the edits go to 186 and the units to 212; one 130 wide ends at 161
    // and the edits stay at 176.
    const int editLeft = std::max({176, Label1->geometry().right() + 5, Label2->geometry().right() + 5});
    Edit10->setGeometry(editLeft, 190, 23, 21);
    Edit11->setGeometry(editLeft, 214, 23, 21);
    placeAt(Label3, editLeft + 26, 194, labelHeight);
    placeAt(Label4, editLeft + 26, 218, labelHeight);

    placeAt(Label6, 342, 58, Label6->sizeHint().height());
    BitBtn1->setGeometry(366, 78, 75, 45);
    BitBtn2->setGeometry(366, 124, 75, 45);
    BitBtn3->setGeometry(366, 170, 75, 45);
}

void TForm3::connectControls()
{
    // A box takes its new state into the form, then its handler runs.
    const auto onToggle = [this](QCheckBox *box, SettingsCheck &check, void (TForm3::*handler)()) {
        // The slot keeps a reference to a field of m_form and outlives this function, so only
        // fields of the form itself may be passed as `check`.
        connect(box, &QCheckBox::toggled, this, [this, &check, handler](bool on) {
            // Stored before the handler runs, because the handler works from the form and not from
            // the controls.
            check.checked = on;
            if (handler)
                (this->*handler)();
        });
    };
    onToggle(CheckBox0, m_form.checkBox0, &TForm3::CheckBox0Click);
    // Five boxes and both edits share CheckBox7Click(), which isn't told what changed and so has
    // only the form's state to go by.
    onToggle(CheckBox2, m_form.checkBox2, &TForm3::CheckBox7Click);
    onToggle(CheckBox6, m_form.checkBox6, &TForm3::CheckBox7Click);
    onToggle(CheckBox7, m_form.checkBox7, &TForm3::CheckBox7Click);
    onToggle(CheckBox8, m_form.checkBox8, &TForm3::CheckBox7Click);
    onToggle(CheckBox13, m_form.checkBox13, &TForm3::CheckBox7Click);
    onToggle(CheckBox14, m_form.checkBox14, &TForm3::CheckBox14Click);
    // No handler: the new state is stored and nothing else is refreshed.
    onToggle(CheckBox4, m_form.checkBox4, nullptr);
    onToggle(CheckBox1, m_form.checkBox1, nullptr);
    // Fires at each change of the text, so typing 15 into an empty edit runs the handler for "1"
    // and again for "15".
    connect(Edit10, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form.edit10 = text;
        CheckBox7Click();
    });
    connect(Edit11, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form.edit11 = text;
        CheckBox7Click();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(EventSettingsAnswer::Yes); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn1Click(EventSettingsAnswer::No); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn1Click(EventSettingsAnswer::Abandon); });
}

// setChecked() emits toggled() only if the state changes, so showing a box as it already stands
// starts no handler.
void TForm3::showCheck(QCheckBox *box, const SettingsCheck &check)
{
    box->setChecked(check.checked);
    box->setEnabled(check.enabled);
}

// Can be entered again from within: a box or edit changed here emits its signal, whose handler may
// call showForm() once more. The form already holds the value being shown, so the slot writes back
// the same one, and the nesting ends when controls and form agree.
void TForm3::showForm()
{
    showCheck(CheckBox0, m_form.checkBox0);
    showCheck(CheckBox4, m_form.checkBox4);
    showCheck(CheckBox2, m_form.checkBox2);
    showCheck(CheckBox6, m_form.checkBox6);
    showCheck(CheckBox7, m_form.checkBox7);
    showCheck(CheckBox8, m_form.checkBox8);
    // Setting the text an edit already has would move its cursor.
    if (Edit10->text() != m_form.edit10)
        Edit10->setText(m_form.edit10);
    if (Edit11->text() != m_form.edit11)
        Edit11->setText(m_form.edit11);
    showCheck(CheckBox13, m_form.checkBox13);
    showCheck(CheckBox14, m_form.checkBox14);
    showCheck(CheckBox1, m_form.checkBox1);
    BitBtn3->setEnabled(m_form.abandonEnabled);

    QLineEdit *toCorrect = m_form.focus == EventSettingsForm::Focus::Edit10   ? Edit10
                           : m_form.focus == EventSettingsForm::Focus::Edit11 ? Edit11
                                                                              : nullptr;
    // The request is used once; left standing, it would pull the focus back to that edit at each
    // later refresh.
    m_form.focus = EventSettingsForm::Focus::None;
    if (toCorrect) {
        toCorrect->setFocus(Qt::OtherFocusReason);
        // With the whole text selected, the next typing replaces the value.
        toCorrect->selectAll();
    }
}

// The leading :: picks the free function; without it the name would mean this method, which takes
// no argument. The form is shown even after an error, so the controls match the state it reached.
void TForm3::CheckBox0Click()
{
    RunGuarded([this] { ::CheckBox0Click(m_form); });
    showForm();
}

void TForm3::CheckBox7Click()
{
    RunGuarded([this] { ::CheckBox7Click(m_form); });
    showForm();
}

// The one handler whose function also gets the prompts, through which it can put a message to the
// user.
void TForm3::CheckBox14Click()
{
    RunGuarded([this] { ::CheckBox14Click(m_form, m_prompts); });
    showForm();
}

// An answer closes the dialog. Without one, as when the function throws, it stays open, and
// showForm() moves the focus to an edit if the form names one.
void TForm3::BitBtn1Click(EventSettingsAnswer button)
{
    std::optional<EventSettingsAnswer> answer;
    RunGuarded([&] { answer = ::BitBtn1Click(m_form, button); });
    showForm();
    if (answer)
        done(int(*answer));
}

// QDialog calls this when the window is closed from its title bar. The result becomes Abandon in
// place of QDialog's own Rejected, and ::BitBtn1Click is not run.
void TForm3::reject() { done(int(EventSettingsAnswer::Abandon)); }

void TForm3::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Plain Escape answers No, by way of BitBtn2's own handler. QDialog would call reject(),
        // which here means Abandon.
        BitBtn2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The number returned is to be read as an EventSettingsAnswer, since both calls of done() pass
// one. The settings themselves come back in `form`.
int ShowEventSettingsDialog(EventSettingsForm &form, MessagePrompts &prompts, QWidget *parent)
{
    TForm3 dialog(form, prompts, parent);
    return execModal(dialog);
}
