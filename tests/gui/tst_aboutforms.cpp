/*
 * Checks the link label, the about box that holds several of them, and the splash window, by
 * sending them events and comparing texts, geometry and grabbed pixels. Clicked links end up in
 * m_opened through an opener installed once in initTestCase, and init empties both that list and
 * the settings before each test, so neither carries over. The splash form's version word is static
 * and is not reset by init, so each test that changes it has to put "version" back itself.
 */
#include "base/AboutTexts.h"
#include "base/UserSettings.h"
#include "gui/common/AboutBox.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FormFrame.h"
#include "gui/common/SplashForm.h"
#include "gui/common/WebLabel.h"
#include "tests/support/forms/FormTest.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDebug>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The about box shows this as "wersja 3.0" with "kompilacja 3" on a separate label, while the
// splash line shows it as 3.0.3.
const ExeVersion Version3003{3, 0, 0, 3};

// How many pixels of `image` have exactly `colour`.
int pixelsOf(const QImage &image, const QColor &colour)
{
    // RGB32 pixels and QColor::rgb() both have an opaque alpha byte, so whole values can be
    // compared. Without the conversion, an image with another alpha could miss a matching colour.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = colour.rgb();
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            count += rgb.pixel(x, y) == wanted;
    return count;
}

// grab() paints the widget into a pixmap, so the widget need not be on screen. The coordinates are
// image pixels, which equal widget coordinates at a device pixel ratio of 1.
QColor pixelAt(QWidget *w, int x, int y)
{
    return QColor(w->grab().toImage().pixel(x, y));
}

// Whether `text` in `label`'s font, wrapped as the label wraps it, fits the
// label's box.
bool fits(const QLabel *label)
{
    const QFontMetrics fm(label->font());
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // The rectangle has the label's width, so text wraps where the label wraps it, and a height of
    // 10000 leaves room for as many lines as needed. The result is then held against the real
    // height.
    const QRect needed = fm.boundingRect(QRect(0, 0, label->width(), 10000), flags, label->text());
    if (needed.width() <= label->width() && needed.height() <= label->height())
        return true;
    // The caller's message holds only the label's name at most, so both sizes are logged here to
    // show by how much the text overflows.
    qWarning() << label->objectName() << "needs" << needed.size() << "has" << label->size();
    return false;
}

} // namespace

class TestAboutForms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;
    // Addresses opened during the current test, in order of clicking.
    QList<QUrl> m_opened;

private slots:
    // Runs once before all tests. The settings must be moved to the temporary directory first,
    // since init clears them and would otherwise clear those of the user running the tests.
    void initTestCase()
    {
        keepSettingsIn(m_settings.path());
        requireDialogAnswers();
        // The opener is shared by all labels and captures this, so it records their clicks in one
        // list and must not be called after the test object is gone.
        TWebLabel::setOpener([this](const QUrl &url) { m_opened << url; });
    }

    // Qt Test calls this before each test function and also before each data row, so every row of
    // linkRule counts its clicks from zero.
    void init()
    {
        m_opened.clear();
        // Some tests store their own About/ values. Left in place, they would change the default
        // addresses that other tests compare with.
        UserSettings("QVX", "brix").clear();
    }

    void newLinkLabel()
    {
        TWebLabel label;
        QCOMPARE(label.text(), QString("Kliknij!"));
        QVERIFY(label.font().underline());
        QCOMPARE(label.colorNormal(), QColor(0, 0, 255));
        // By default hovering does not change the colour; only a held button does.
        QCOMPARE(label.colorMoveOver(), QColor(0, 0, 255));
        QCOMPARE(label.colorClick(), QColor(255, 0, 0));
        QCOMPARE(label.textColour(), QColor(0, 0, 255));
        QCOMPARE(label.url(), ReadAboutLinks().webUrl);
        QCOMPARE(label.url(), QString("https://www.example.org/brix/"));
        QCOMPARE(label.property("URL").toString(), label.url());

        // The default address is a setting.
        UserSettings("QVX", "brix").setValue("About/WebUrl", "https://klub.example.net/");
        // A new label is built because the stored address is expected as the starting value of a
        // label made after the change.
        QCOMPARE(TWebLabel().url(), QString("https://klub.example.net/"));
    }

    // Steps: enter, leave, press, release-in, release-corner (x = width,
    // y = height: still on the label), release-left, release-above,
    // release-right, release-below.
    void linkRule_data()
    {
        // An address opens when the button is released on the label after a press that began
        // there. Leaving while the button is held restores the normal colour but does not cancel
        // the press: coming back shows the click colour again, and a release there opens the link.
        // Each opening needs its own press.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("opened");
        QTest::addColumn<QString>("colour"); // normal, over, click
        QTest::addColumn<bool>("hand");
        QTest::newRow("enter") << QStringList{"enter"} << 0 << "over" << true;
        QTest::newRow("enter, leave") << QStringList{"enter", "leave"} << 0 << "normal" << false;
        QTest::newRow("held") << QStringList{"enter", "press"} << 0 << "click" << true;
        QTest::newRow("click") << QStringList{"enter", "press", "release-in"} << 1 << "over" << true;
        QTest::newRow("release on the far corner") << QStringList{"enter", "press", "release-corner"} << 1 << "over"
                                                   << true;
        QTest::newRow("press, move off, release")
            << QStringList{"enter", "press", "leave", "release-left"} << 0 << "normal" << false;
        QTest::newRow("released above") << QStringList{"enter", "press", "leave", "release-above"} << 0 << "normal"
                                        << false;
        QTest::newRow("released right") << QStringList{"enter", "press", "leave", "release-right"} << 0 << "normal"
                                        << false;
        QTest::newRow("released below") << QStringList{"enter", "press", "leave", "release-below"} << 0 << "normal"
                                        << false;
        QTest::newRow("off and back while held") << QStringList{"enter", "press", "leave", "enter"} << 0 << "click"
                                                 << true;
        QTest::newRow("off and back, released on it")
            << QStringList{"enter", "press", "leave", "enter", "release-in"} << 1 << "over" << true;
        QTest::newRow("release without a press") << QStringList{"enter", "release-in"} << 0 << "over" << true;
        QTest::newRow("a second release opens nothing")
            << QStringList{"enter", "press", "release-in", "release-in"} << 1 << "over" << true;
        QTest::newRow("two clicks") << QStringList{"enter", "press", "release-in", "press", "release-in"} << 2
                                    << "over" << true;
    }

    void linkRule()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, opened);
        QFETCH(QString, colour);
        QFETCH(bool, hand);

        QWidget window;
        window.resize(200, 60);
        auto *label = new TWebLabel(&window);
        label->setText("www.example.org/brix");
        label->setUrl("https://www.example.org/brix/pomoc/");
        // Three different colours are set because the defaults for normal and hover are the same
        // blue, which would make those two states impossible to tell apart.
        label->setColorNormal(QColor(0, 0, 255));
        label->setColorMoveOver(QColor(0, 128, 0));
        label->setColorClick(QColor(255, 0, 0));
        label->move(10, 10);
        // The label shrinks to its text, so w is close to the length of the underline counted
        // below.
        label->adjustSize();
        window.show();

        const int w = label->width();
        const int h = label->height();
        for (const QString &step : steps) {
            if (step == "enter") {
                // Enter and leave are sent directly, without moving a real pointer. The three
                // positions are relative to the label, the window and the screen; the label sits
                // at (10, 10), so (2, 2) in it is (12, 12) in the window.
                QEnterEvent enter(QPointF(2, 2), QPointF(12, 12), label->mapToGlobal(QPointF(2, 2)));
                QApplication::sendEvent(label, &enter);
            } else if (step == "leave") {
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(label, &leave);
            } else if (step == "press") {
                QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 2));
            } else {
                // Pixels end at w - 1 and h - 1, but a release at exactly (w, h) still has to
                // count as on the label. The first points outside are therefore w + 1 and h + 1 on
                // the far sides and -1 on the near ones.
                const QHash<QString, QPoint> at = {{"release-in", {w / 2, h / 2}}, {"release-corner", {w, h}},
                                                   {"release-left", {-1, h / 2}},  {"release-above", {2, -1}},
                                                   {"release-right", {w + 1, 2}},  {"release-below", {2, h + 1}}};
                // value() gives (0, 0) for an unknown key, which lies on the label, so a misspelt
                // step would pass as a release inside without this check.
                QVERIFY2(at.contains(step), qPrintable(step));
                QTest::mouseRelease(label, Qt::LeftButton, {}, at.value(step));
            }
        }

        QCOMPARE(m_opened.size(), opened);
        for (const QUrl &url : m_opened)
            QCOMPARE(url, QUrl("https://www.example.org/brix/pomoc/"));
        const QColor expected = colour == "click" ? QColor(255, 0, 0)
            : colour == "over"                    ? QColor(0, 128, 0)
                                                  : QColor(0, 0, 255);
        QCOMPARE(label->textColour(), expected);
        // What is painted: the underline runs under the whole text in the
        // colour of the moment.
        const QImage painted = label->grab().toImage();
        // Smoothed letter edges are blended with the background and do not match exactly, but a
        // solid underline gives about w matching pixels. Half of that is enough to prove the
        // colour.
        QVERIFY2(pixelsOf(painted, expected) >= w / 2, qPrintable(colour));
        QCOMPARE(label->cursor().shape() == Qt::PointingHandCursor, hand);
        // After leaving, the label must have no cursor of its own, which is different from having
        // an arrow set: without the attribute it takes the cursor of its parent.
        QCOMPARE(label->testAttribute(Qt::WA_SetCursor), hand);
    }

    void linkOpensItsCaptionWhenItHasNoAddress_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("address") << "strona klubu" << "https://klub.example.net/" << QUrl("https://klub.example.net/");
        QTest::newRow("mail") << "brix@example.org" << "mailto:brix@example.org" << QUrl("mailto:brix@example.org");
        QTest::newRow("caption of a web page") << "www.example.org" << "" << QUrl("http://www.example.org");
        QTest::newRow("caption of a mail") << "mailto:biuro@example.org" << "" << QUrl("mailto:biuro@example.org");
    }

    void linkOpensItsCaptionWhenItHasNoAddress()
    {
        QFETCH(QString, caption);
        QFETCH(QString, url);
        QFETCH(QUrl, opened);
        TWebLabel label;
        label.setText(caption);
        label.setUrl(url);
        label.adjustSize();
        // No enter event comes first, so a press and a release on the label are enough to open it.
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(m_opened, QList<QUrl>{opened});
    }

    void aboutTexts_data()
    {
        QTest::addColumn<bool>("hasVersion");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::newRow("3.0.0.3") << true << "brix\nwersja 3.0" << "kompilacja 3";
        QTest::newRow("no version") << false << "brix" << "";
    }

    void aboutTexts()
    {
        QFETCH(bool, hasVersion);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        // The version is wrapped in std::optional because both branches of ?: need a common type,
        // and a bare ExeVersion has none with std::nullopt.
        TAbout box(nullptr, "brix", hasVersion ? std::optional(Version3003) : std::nullopt);
        QCOMPARE(box.findChild<QLabel *>("VersionLabel")->text(), upper);
        QCOMPARE(box.findChild<QLabel *>("BuildLabel")->text(), lower);
        for (const char *name : {"VersionLabel", "BuildLabel"})
            QVERIFY2(fits(box.findChild<QLabel *>(name)), name);
    }

    void aboutWindow()
    {
        TAbout box(nullptr, "brix", Version3003);
        QCOMPARE(box.windowTitle(), QString("o programie..."));
        QCOMPARE(box.size(), QSize(336, 248));
        // Equal minimum and maximum sizes mean that the user cannot resize the box.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        const Qt::WindowFlags flags = box.windowFlags();
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowSystemMenuHint));
        // This flag turns off the default title bar hints, which is how the window can go without
        // a close button and a system menu.
        QVERIFY(flags & Qt::CustomizeWindowHint);

        const QColor background(192, 202, 192);
        QCOMPARE(pixelAt(&box, 2, 2), background);
        QCOMPARE(pixelAt(&box, 330, 100), background);
        QCOMPARE(pixelAt(&box, 5, 244), background);

        QCOMPARE(box.findChild<QLabel *>("VersionLabel")->font().pixelSize(), 23);
        QCOMPARE(box.findChild<QLabel *>("BuildLabel")->font().pixelSize(), 13);
        QVERIFY(box.findChild<QLabel *>("VersionLabel")->wordWrap());
        QVERIFY(box.findChild<QLabel *>("VersionLabel")->alignment() & Qt::AlignHCenter);

        auto *ok = box.findChild<QPushButton *>("OKButton");
        QCOMPARE(ok->toolTip(), QString("OK!"));
        // The OK button holds the focus from the start, so the keyboard can close the box without
        // tabbing to it first.
        QCOMPARE(box.focusWidget(), ok);
        box.show();
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void aboutLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // an empty size: the position only
        QTest::newRow("upper text") << "VersionLabel" << QRect(66, 12, 257, 59);
        QTest::newRow("build") << "BuildLabel" << QRect(66, 76, 257, 16);
        QTest::newRow("icon 1") << "Image1" << QRect(29, 14, 32, 32);
        QTest::newRow("icon 2") << "Image2" << QRect(28, 52, 32, 32);
        // The captions and links with an empty size depend on the font for their width and height,
        // so only their top left corner is fixed.
        QTest::newRow("help caption") << "HelpLabel" << QRect(22, 144, 0, 0);
        QTest::newRow("mail") << "MailLink" << QRect(48, 205, 0, 0);
        QTest::newRow("web page") << "WebLink" << QRect(48, 226, 0, 0);
        QTest::newRow("OK") << "OKButton" << QRect(270, 180, 51, 33);
    }

    void aboutLayout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        TAbout box(nullptr, "brix", Version3003);
        auto *w = box.findChild<QWidget *>(name);
        QVERIFY(w);
        if (geometry.isEmpty())
            QCOMPARE(w->pos(), geometry.topLeft());
        else
            QCOMPARE(w->geometry(), geometry);
        // This also covers the position-only rows: a caption that starts in the right place must
        // still end within the 336 by 248 box.
        QVERIFY2(box.rect().contains(w->geometry()), "inside the box");
    }

    void aboutLinksAreSettings()
    {
        {
            // The inner block destroys this box before the settings change; the box built
            // afterwards has to pick up the new values.
            TAbout box(nullptr, "brix", Version3003);
            const AboutLinks defaults = ReadAboutLinks();
            auto *help = box.findChild<TWebLabel *>("HelpLink");
            QCOMPARE(help->text(), defaults.helpCaption);
            QCOMPARE(help->url(), defaults.helpUrl);
            QCOMPARE(box.findChild<TWebLabel *>("MailLink")->url(), QString("mailto:brix@example.org"));
            QCOMPARE(box.findChild<TWebLabel *>("WebLink")->text(), defaults.webCaption);
            // The help link follows its caption on the same line.
            const QLabel *caption = box.findChild<QLabel *>("HelpLabel");
            QCOMPARE(caption->text(), QString("Pomoc:"));
            QCOMPARE(help->y(), 144);
            // right() is the last pixel column of the caption, so a greater x means that the two
            // labels do not overlap.
            QVERIFY(help->x() > caption->geometry().right());
            QVERIFY(box.rect().contains(help->geometry()));
        }
        UserSettings settings("QVX", "brix");
        settings.setValue("About/HelpUrl", "https://klub.example.net/pomoc");
        settings.setValue("About/HelpCaption", "klub.example.net/pomoc");
        settings.setValue("About/MailUrl", "mailto:sedzia@example.net");
        settings.setValue("About/MailCaption", "sedzia@example.net");
        settings.setValue("About/WebUrl", "https://klub.example.net/");
        settings.setValue("About/WebCaption", "klub.example.net");
        settings.sync();
        TAbout box(nullptr, "brix", Version3003);
        // For each link's object name, the caption and then the address expected from the settings
        // above.
        const QHash<QString, QPair<QString, QString>> expected = {
            {"HelpLink", {"klub.example.net/pomoc", "https://klub.example.net/pomoc"}},
            {"MailLink", {"sedzia@example.net", "mailto:sedzia@example.net"}},
            {"WebLink", {"klub.example.net", "https://klub.example.net/"}}};
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            auto *l = box.findChild<TWebLabel *>(it.key());
            QCOMPARE(l->text(), it.value().first);
            QCOMPARE(l->url(), it.value().second);
        }
        auto *mail = box.findChild<TWebLabel *>("MailLink");
        QTest::mousePress(mail, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseRelease(mail, Qt::LeftButton, {}, QPoint(1, 1));
        // The whole list is compared, so the one click must have opened the changed address and
        // nothing else.
        QCOMPARE(m_opened, QList<QUrl>{QUrl("mailto:sedzia@example.net")});
    }

    void aboutIsShownModallyByItsOwner()
    {
        QWidget owner;
        QString caption;
        QWidget *parent = nullptr;
        // The answer has to be set before ShowAboutBox, which runs the dialog modally. The title
        // and parent are copied out here because the box no longer exists once that call returns.
        DialogSeam<TAbout>::setNextAnswer([&](TAbout &box) {
            caption = box.windowTitle();
            parent = box.parentWidget();
            return 1;
        });
        ShowAboutBox(&owner);
        QCOMPARE(caption, QString("o programie..."));
        QCOMPARE(parent, &owner);
        QVERIFY(owner.findChildren<TAbout *>().isEmpty()); // freed after use
    }

    void splashVersionLine_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("hasVersion");
        QTest::addColumn<QString>("line");
        QTest::newRow("brix 3.0.0.3") << "wersja" << true << "brix, wersja 3.0.3";
        QTest::newRow("no version") << "wersja" << false << "brix";
        // An empty word means that the test does not set one, so the line shows the "version" put
        // in place at the start of the test.
        QTest::newRow("word not set by the program") << "" << true << "brix, version 3.0.3";
    }

    void splashVersionLine()
    {
        QFETCH(QString, word);
        QFETCH(bool, hasVersion);
        QFETCH(QString, line);
        // The word is static, so it is set here as well as at the end: a check that fails leaves
        // the function early and would skip the last line.
        TsplashForm::setVersionWord("version");
        if (!word.isEmpty())
            TsplashForm::setVersionWord(word);
        TsplashForm splash("brix", hasVersion ? std::optional(Version3003) : std::nullopt);
        auto *label = splash.findChild<QLabel *>("Label1");
        QCOMPARE(label->text(), line);
        QCOMPARE(splash.splashDelay, 2600);
        QVERIFY(splash.rect().contains(label->geometry()));
        QVERIFY(fits(label));
        TsplashForm::setVersionWord("version");
    }

    void splashWindow()
    {
        TsplashForm::setVersionWord("wersja");
        TsplashForm splash("brix", Version3003);
        // Put back as soon as the form is built, so a failing check below cannot leave "wersja" to
        // later tests.
        TsplashForm::setVersionWord("version");
        QCOMPARE(splash.size(), QSize(548, 268));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        auto *image = splash.findChild<QLabel *>("Image1");
        QCOMPARE(image->geometry(), QRect(59, 48, 430, 91));
        // The picture is stretched to the 430 by 91 label, whatever its own size.
        QVERIFY(image->hasScaledContents());
        QVERIFY(!image->pixmap().isNull());
        auto *line = splash.findChild<QLabel *>("Label1");
        QCOMPARE(line->pos(), QPoint(28, 208));
        QCOMPARE(line->font().pixelSize(), 21);
        QCOMPARE(splash.findChild<QWidget *>("Panel1")->geometry(), splash.rect());

        // The lime panel: a raised bevel outside, two pixels of lime, a
        // raised bevel inside, lime within.
        const QImage painted = splash.grab().toImage();
        const QColor lime(0, 255, 0), light(255, 255, 255), shadow(128, 128, 128);
        // The form is 548 by 268, so its last column is 547 and its last row 267. The outer bevel
        // is pixel 0, the lime border pixels 1 and 2, and the inner bevel pixel 3; from the far
        // edges that is 547 - 3 = 544 and 267 - 3 = 264. Light falls on the top and left, shadow
        // on the bottom and right.
        const struct
        {
            QPoint at;
            QColor colour;
        } expected[] = {
            {{0, 0}, light},      {{200, 0}, light},    {{547, 200}, shadow}, {{200, 267}, shadow}, // outer bevel
            {{1, 100}, lime},     {{2, 100}, lime},                                                 // the border
            {{3, 100}, light},    {{100, 3}, light},    {{544, 100}, shadow}, {{100, 264}, shadow}, // inner bevel
            {{10, 150}, lime},    {{520, 30}, lime},                                                // within
            {{60, 49}, lime}, // the picture is transparent: lime shows through its corners
        };
        // The message gives the point and the colour actually painted, since the condition alone
        // would not tell which entry failed.
        for (const auto &e : expected)
            QVERIFY2(QColor(painted.pixel(e.at)) == e.colour,
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(e.at.x()).arg(e.at.y())
                                    .arg(QColor(painted.pixel(e.at)).name())));
    }

    // Saves pictures of the windows for looking at, with the about box both with and without a
    // version. The pixels are not compared here; the only check is that two of the windows are
    // visible.
    void pictures()
    {
        TAbout box(nullptr, "brix", Version3003);
        box.show();
        saveScreenshot(&box, "about");
        TAbout bare(nullptr, "brix", std::nullopt);
        bare.show();
        saveScreenshot(&bare, "about-no-version");
        TsplashForm::setVersionWord("wersja");
        TsplashForm splash("brix", Version3003);
        TsplashForm::setVersionWord("version");
        splash.show();
        saveScreenshot(&splash, "splash");
        QVERIFY(box.isVisible() && splash.isVisible());
    }
};

// Widgets need a QApplication, which this main creates and the variant without a GUI does not.
QTEST_MAIN(TestAboutForms)
#include "tst_aboutforms.moc"
