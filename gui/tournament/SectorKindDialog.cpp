/*
 * Asks which kind of non-typical sector the tournament has and answers with a number.
 * ShowSectorKindDialog builds the window on the stack, runs it modally and returns the code it
 * closed with. The constructor places the controls by hand and connects each radio button to a
 * handler that passes its SectorKind value to done(), so one click both chooses and closes. The
 * close box goes through reject() instead, and Esc is swallowed before QDialog can turn it into a
 * reject.
 */
#include "gui/tournament/SectorKindDialog.h"

#include "base/MessageTexts.h"
#include "files/tournament/NonTypical.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FormFont.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

TForm2::TForm2(const std::array<bool, 4> &enabled, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Sektor nietypowy"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Set before any child exists: the children inherit this font, and the option widths below are
    // measured in it.
    setFont(dialogFont());

    const auto option = [this](const char *name, const QString &text, int top) {
        auto *b = new QRadioButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(14, top, b->sizeHint().width(), 17);
        return b;
    };
    RadioButton1 = option("RadioButton1", QStringLiteral("Jeden zbiornicowy sektor Howella, bez sprzężeń"), 106);
    RadioButton2 = option("RadioButton2", QStringLiteral("Jeden sektor dużego Howella, zapis przy numerze stołu"), 133);
    RadioButton3 = option("RadioButton3", QStringLiteral("Barometr na dochodzenie, zapis przy numerze stołu"), 160);
    RadioButton4 = option("RadioButton4", QStringLiteral("Coś innego"), 187);

    Label1 = new QLabel(QStringLiteral("W tym turnieju jest sektor nietypowy. Dane Tarna nie pozwalają na łatwe "
                                       "utworzenie danych dla pierniczków. Potrzebna jest Twoja pomoc. Wybierz z "
                                       "jakim sektorem nietypowym mamy do czynienia:"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(formFont(QStringLiteral("MS Sans Serif"), 10, true));
    // Word wrap and font must both be in place before heightForWidth below, which measures the
    // wrapped text as the label is set up at that moment.
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Where the font at hand needs more lines, the label grows downwards.
    Label1->setGeometry(6, 6, 300, std::max(91, Label1->heightForWidth(300)));

    // The order must stay that of `enabled`, since button k takes its state from enabled[k].
    QRadioButton *const buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (size_t k = 0; k < 4; ++k)
        buttons[k]->setEnabled(enabled[k]);
    connect(RadioButton1, &QRadioButton::clicked, this, &TForm2::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TForm2::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TForm2::RadioButton3Click);
    connect(RadioButton4, &QRadioButton::clicked, this, &TForm2::RadioButton4Click);

    // 313 x 214, wider only where an option's text needs it in the font at hand.
    int width = 313;
    // right() is the last pixel inside the button, so + 1 gives the first one past it and 7 is the
    // margin. A button 320 wide at x 14 has right() 333 and makes the window 341 wide; up to 292
    // wide, the 313 stands.
    for (QRadioButton *b : buttons)
        width = std::max(width, b->geometry().right() + 1 + 7);
    setFixedSize(width, 214);
}

void TForm2::RadioButton1Click() { done(int(SectorKind::ReservoirHowell)); }
void TForm2::RadioButton2Click() { done(int(SectorKind::BigHowell)); }
void TForm2::RadioButton3Click() { done(int(SectorKind::Barometer)); }
void TForm2::RadioButton4Click() { done(int(SectorKind::Other)); }

// Replaces QDialog's own reject(), which would close with 0 instead of the code callers expect.
void TForm2::reject() { done(int(SectorKind::Closed)); }

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // Without a cancel button Esc closes nothing: only a choice or the close box does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

int ShowSectorKindDialog(const std::array<bool, 4> &enabled, QWidget *parent)
{
    TForm2 dialog(enabled, parent);
    return execModal(dialog);
}
