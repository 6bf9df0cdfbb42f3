/*
 * Builds the About dialog at fixed pixel positions and shows it modally. The constructor sets up
 * the window first, then creates its parts through two small helpers, and centres the window last,
 * from the size fixed at the start. The parts are children of the dialog, so Qt deletes them with
 * it, and each carries an object name by which it can be found.
 */
#include "gui/common/AboutBox.h"

#include "base/AboutTexts.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FormFont.h"
#include "gui/common/FormFrame.h"
#include "gui/common/FormPictures.h"
#include "gui/common/WebLabel.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // Plain text, or Qt would guess the format and could take a text with angle brackets for
    // markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

TWebLabel *link(QWidget *parent, const char *name, const QString &caption, const QString &url)
{
    auto *l = new TWebLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setText(caption);
    l->setUrl(url);
    return l;
}

} // namespace

// CustomizeWindowHint drops the default window hints, so the title bar gets just what is listed
// here and no close box.
TAbout::TAbout(QWidget *owner, const QString &programName, const std::optional<ExeVersion> &version)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("o programie..."));
    setFont(dialogFont());
    setFixedSize(336, 248);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 202, 192));
    setPalette(p);
    setAutoFillBackground(true);

    QLabel *upper = label(this, "VersionLabel", AboutUpperText(programName, version));
    upper->setFont(formFontPixels(QStringLiteral("MS Sans Serif"), 23));
    upper->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    upper->setWordWrap(true);
    upper->setGeometry(66, 12, 257, 59);

    QLabel *lower = label(this, "BuildLabel", AboutLowerText(version));
    lower->setFont(formFontPixels(QStringLiteral("MS Sans Serif"), 13));
    lower->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lower->setGeometry(66, 76, 257, 16);

    QLabel *image1 = label(this, "Image1", QString());
    image1->setPixmap(cardsPicture());
    image1->setGeometry(29, 14, 32, 32);
    QLabel *image2 = label(this, "Image2", QString());
    image2->setPixmap(terminalPicture());
    image2->setGeometry(28, 52, 32, 32);

    const AboutLinks links = ReadAboutLinks();
    QLabel *help = label(this, "HelpLabel", QStringLiteral("Pomoc:"));
    help->move(22, 144);
    // Sized before the link is placed, which reads this label's right edge. With a width of 40 the
    // label ends at 22 + 40 - 1 = 61 and the link starts at 67.
    help->adjustSize();
    TWebLabel *helpLink = link(this, "HelpLink", links.helpCaption, links.helpUrl);
    helpLink->move(help->geometry().right() + 6, 144);
    helpLink->adjustSize();

    const QFont small = formFont(QStringLiteral("MS Sans Serif"), 7);
    TWebLabel *mail = link(this, "MailLink", links.mailCaption, links.mailUrl);
    TWebLabel *web = link(this, "WebLink", links.webCaption, links.webUrl);
    for (TWebLabel *l : {mail, web}) {
        QFont f = small;
        f.setUnderline(true);
        l->setFont(f);
    }
    mail->move(48, 205);
    mail->adjustSize();
    web->move(48, 226);
    web->adjustSize();

    auto *ok = new QPushButton(glyphOk(), QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setToolTip(QStringLiteral("OK!"));
    ok->setGeometry(270, 180, 51, 33);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus(Qt::OtherFocusReason);

    // The client area of 336 x 248 becomes an outer size of 342 x 273, so the corner goes 171
    // pixels left of the screen's centre and 136 above it.
    centreOnScreen(this, outerSizeOfClient(size()));
}

void ShowAboutBox(QWidget *owner)
{
    TAbout box(owner);
    execModal(box);
}
