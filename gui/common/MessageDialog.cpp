/*
 * Builds the modal message box from one table of five buttons and runs it until an answer is
 * given. The constructor makes each button once, hidden. The builder then sets the text, the
 * caption with its icon and last the layout, which measures both to place the row and fix the
 * window's size. A click and the close box both end in done() with a DialogResult, which
 * execModal() hands back to the caller.
 */
#include "gui/common/MessageDialog.h"

#include "gui/common/DialogSeam.h"
#include "gui/common/FormFont.h"
#include "gui/common/FormFrame.h"
#include "gui/common/FormPictures.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

struct ButtonDesign
{
    unsigned flag;
    const char *objectName;
    const char *caption;
    DialogResult result;
    // A function and not a ready icon: this table is static data, while pixmaps need the
    // application object, which exists by the time the constructor calls it.
    QIcon (*glyph)();
};

// In tab order; the layout places them from the last to the first.
const std::array<ButtonDesign, 5> Buttons = {{
    {MessageButton::Yes, "YesButton", "&Tak", DialogResult::Yes, glyphYes},
    {MessageButton::No, "NoButton", "&Nie", DialogResult::No, glyphNo},
    {MessageButton::Ok, "OkButton", "OK", DialogResult::Ok, glyphOk},
    {MessageButton::Retry, "RetryButton", "&Popraw", DialogResult::Retry, glyphRetry},
    {MessageButton::Ignore, "IgnoreButton", "&Ignoruj", DialogResult::Ignore, glyphIgnore},
}};

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int IconSize = 32;

QPixmap applicationIcon()
{
    const QIcon own = QApplication::windowIcon();
    if (!own.isNull())
        return own.pixmap(IconSize, IconSize);
    return applicationPicture(IconSize);
}

} // namespace

TMyDlgForm::TMyDlgForm()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MyDlgForm"));
    setFont(dialogFont());

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("Image1"));
    m_icon->setGeometry(10, 8, IconSize, IconSize);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(false);
    m_label->move(68, 8);

    QWidget *previous = nullptr;
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        const ButtonDesign &design = Buttons[i];
        auto *b = new QPushButton(QString::fromUtf8(design.caption), this);
        b->setObjectName(QString::fromLatin1(design.objectName));
        b->setIcon(design.glyph());
        b->setGeometry(16 + 80 * int(i), 41, ButtonWidth, ButtonHeight);
        // An auto-default button becomes the default one when it takes the focus, so Enter follows
        // the focus and none is preset.
        b->setAutoDefault(true);
        b->setDefault(false);
        // Hidden explicitly, so isHidden() tells the chosen buttons from the rest even before the
        // window is on the screen, when isVisible() is false for all of them.
        b->hide();
        const int result = int(design.result);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        if (previous)
            setTabOrder(previous, b);
        previous = b;
        m_buttons[i] = b;
    }
}

QPushButton *TMyDlgForm::button(unsigned flag) const
{
    for (std::size_t i = 0; i < Buttons.size(); ++i)
        if (Buttons[i].flag == flag)
            return m_buttons[i];
    return nullptr;
}

// QDialog sends the close box here; its own reject() would end with 0 instead of Cancel.
void TMyDlgForm::reject()
{
    done(int(DialogResult::Cancel));
}

void TMyDlgForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // "Nie" is the cancel button: Esc presses it while it is shown.
        // Without it Esc does nothing; only the close box cancels.
        QPushButton *no = button(MessageButton::No);
        if (!no->isHidden())
            no->click();
        event->accept();
        return;
    }
    // Enter and the other keys keep QDialog's handling. A plain Esc must not get this far, since
    // the base class would answer it with reject() and so cancel.
    QDialog::keyPressEvent(event);
}

void TMyDlgForm::setKind(MessageKind kind)
{
    // Each kind's caption and stock icon; a custom message shows the
    // program's own.
    static const struct
    {
        MessageKind kind;
        const char *caption;
        QStyle::StandardPixmap stock;
    } looks[] = {{MessageKind::Warning, "UWAGA!", QStyle::SP_MessageBoxWarning},
                 {MessageKind::Error, "BŁĄD!", QStyle::SP_MessageBoxCritical},
                 {MessageKind::Information, "INFO!", QStyle::SP_MessageBoxInformation},
                 {MessageKind::Confirmation, "POTWIERDŻ!", QStyle::SP_MessageBoxQuestion}};
    if (kind == MessageKind::Custom) {
        setWindowTitle(QGuiApplication::applicationDisplayName());
        m_icon->setPixmap(applicationIcon());
        m_icon->resize(m_icon->pixmap().size());
        return;
    }
    for (const auto &look : looks) {
        if (look.kind != kind)
            continue;
        setWindowTitle(QString::fromUtf8(look.caption));
        m_icon->setPixmap(style()->standardIcon(look.stock, nullptr, this).pixmap(IconSize, IconSize));
        m_icon->resize(m_icon->pixmap().size());
    }
}

void TMyDlgForm::layOut(unsigned buttons)
{
    m_label->adjustSize();
    if (m_label->text().isEmpty()) // an empty message still takes one line
        m_label->resize(0, m_label->fontMetrics().height());

    int y = m_label->y() + m_label->height() + 20;
    // With a label 10 high the row would start at 8 + 10 + 20 = 38, above the icon's bottom at 40,
    // so one step moves it to 48.
    while (m_icon->y() + m_icon->height() > y)
        y += 10;

    int x = 336;
    // Goes from the last button to the first, so the right end of the row is fixed: for Yes and
    // No, No lands at 336, Yes at 256, and x ends at 176.
    for (std::size_t i = Buttons.size(); i-- > 0;) {
        if (buttons & Buttons[i].flag) {
            m_buttons[i]->move(x, y);
            m_buttons[i]->setVisible(true);
            x -= 80;
        }
    }

    const int outerHeight = y + ButtonHeight + 40;
    int w = m_label->x() + m_label->width() + 10;
    const int left = x + 80; // the leftmost shown button (416 with none)
    // Yes and No with a label 50 wide: the text asks for w = 68 + 50 + 10 = 128, but the row is
    // 411 - 256 = 155 wide, so w becomes 430 - 256 = 174 and the outer width 184.
    if (411 - left > w)
        w = 430 - left;
    const int outerWidth = w + 10;

    // Integer division truncates toward zero, as the row's placement wants.
    const int offset = (outerWidth + left - 411) / 2 - left;
    // In that example offset = (184 + 256 - 411) / 2 - 256 = -242, which leaves 14 pixels before
    // Yes and 15 after No.
    for (QPushButton *b : m_buttons)
        b->move(b->x() + offset, b->y());

    setFixedOuterSize(this, {outerWidth, outerHeight});

    // Enter presses the focused button: on opening the first shown one.
    for (QPushButton *b : m_buttons) {
        if (!b->isHidden()) {
            b->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

std::unique_ptr<TMyDlgForm> BuildMessageDialog(const QString &text, MessageKind kind, unsigned buttons)
{
    auto dialog = std::make_unique<TMyDlgForm>();
    dialog->m_label->setText(text);
    dialog->setKind(kind);
    dialog->layOut(buttons);
    return dialog;
}

int ShowMessageDialog(const QString &text, MessageKind kind, unsigned buttons)
{
    // The dialog has no parent, so this pointer alone owns it and must outlive execModal().
    const std::unique_ptr<TMyDlgForm> dialog = BuildMessageDialog(text, kind, buttons);
    centreOnScreen(dialog.get(), outerSize(dialog.get()));
    return execModal(*dialog);
}

void ShowInfo(const QString &text)
{
    ShowMessageDialog(text, MessageKind::Information, MessageButton::Ok);
}
