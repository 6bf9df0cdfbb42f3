/*
 * Checks message dialogs from two sides: the window as it is built, and the answer a caller gets
 * back. The geometry, caption and icon tests call BuildMessageDialog and inspect the result
 * directly. The answer tests first queue a callback in DialogSeam<TMyDlgForm>, then call
 * ShowMessageDialog, ShowInfo or a guarded handler, whose dialog is passed to that callback
 * instead of waiting for a person. The queue and its shown count are shared by all tests, so an
 * answer must be set before the call that opens the dialog, and cleanup() checks that none is
 * left. Functions ending in _data supply the rows that the function of the same name fetches.
 */
#include "base/BrixError.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FormFrame.h"
#include "gui/common/Guarded.h"
#include "gui/common/MessageDialog.h"
#include "tests/support/forms/FormChildren.h"
#include "tests/support/forms/FormTest.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// Serves both as the list of object names to look up and as the expected order of the buttons, on
// screen from left to right and in the tab chain. Reordering it changes what the tests demand.
const QStringList AllButtons = {"YesButton", "NoButton", "OkButton", "RetryButton", "IgnoreButton"};

// The buttons a director sees, from left to right.
QList<QPushButton *> shownButtons(const TMyDlgForm &d)
{
    // isVisibleTo() tells whether a button would show once the dialog does, so this also works on
    // a dialog that was built but not yet shown. Plain isVisible() would be false for all of them
    // then.
    QList<QPushButton *> shown;
    for (const QString &name : AllButtons) {
        auto *b = d.findChild<QPushButton *>(name);
        if (b && b->isVisibleTo(&d))
            shown << b;
    }
    // The lookup above follows AllButtons, so without sorting by x a wrongly placed button would
    // still come out in the expected order.
    std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    return shown;
}

QStringList namesOf(const QList<QPushButton *> &buttons)
{
    QStringList names;
    for (QPushButton *b : buttons)
        names << b->objectName();
    return names;
}

// Answers the next message dialog by pressing the button `name` the way a
// director does, and keeps what the dialog showed.
struct Seen
{
    QString caption;
    QString text;
    // Object names of the visible buttons from left to right, not their captions.
    QStringList buttons;
};

// The callback keeps the raw pointer `seen` and writes through it only when the dialog comes up,
// so the Seen object must outlive the call that opens the dialog. The name is captured by value
// and has no such limit.
void answerByClicking(const QString &name, Seen *seen = nullptr)
{
    DialogSeam<TMyDlgForm>::setNextAnswer([name, seen](TMyDlgForm &d) {
        // Taken before the click, while the dialog is still in the state the caller gave it.
        if (seen)
            *seen = {d.windowTitle(), d.findChild<QLabel *>("Label1")->text(), namesOf(shownButtons(d))};
        // The click is sent to a visible window, and it is the button's own handling that sets the
        // result. The value returned here is what ShowMessageDialog hands to its caller, e.g. 6
        // after YesButton.
        d.show();
        QTest::mouseClick(d.findChild<QPushButton *>(name), Qt::LeftButton);
        return d.result();
    });
}

} // namespace

class TestMessageDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    // Qt Test runs this once before the other tests. The settings directory is a member, so it
    // lasts until the test object goes. The display name has to be set before any dialog is built,
    // because the "custom" row of captionAndIconPerKind expects "brix" as its caption.
    void initTestCase()
    {
        keepSettingsIn(m_settings.path());
        requireDialogAnswers();
        QApplication::setApplicationDisplayName(QStringLiteral("brix"));
    }

    // Qt Test calls this after each test function and after each data row, so an unused answer is
    // reported against the row that queued it.
    void cleanup()
    {
        QVERIFY2(!DialogSeam<TMyDlgForm>::hasAnswer(), "an answer was set for a dialog that never came");
        DialogSeam<TMyDlgForm>::clearAnswers();
    }

    // outerWidth 0: the text's right edge + 20 sets the width. firstLeft -1:
    // only the centring is checked, the place depends on the text's width.
    void layout_data()
    {
        QTest::addColumn<QString>("text");
        // Qt Test checks the type of each streamed value against its column, hence the uint(...)
        // casts around the flag expressions and the 0u for no buttons.
        QTest::addColumn<uint>("buttons");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("outerWidth");
        QTest::addColumn<int>("firstLeft");
        using namespace MessageButton;
        QTest::newRow("notice") << "Plik zapisany." << uint(Ok) << QStringList{"OkButton"} << 0 << -1;
        // Here the buttons, not the text, decide the width. Two buttons span 80 + 75 = 155 pixels,
        // and 184 leaves 29 over, so the first one starts at 29 / 2 = 14. The wider rows work the
        // same way: three buttons span 235 of 264, five span 395 of 424.
        QTest::newRow("short yes/no") << "Tak?" << uint(Yes | No) << QStringList{"YesButton", "NoButton"} << 184 << 14;
        // The Cancel flag adds no button, so the layout must equal that of plain yes/no.
        QTest::newRow("yes/no/cancel shows two") << "Tak?" << uint(Yes | No | Cancel)
                                                 << QStringList{"YesButton", "NoButton"} << 184 << 14;
        QTest::newRow("all five") << "?" << uint(Yes | No | Ok | Retry | Ignore) << AllButtons << 424 << 14;
        QTest::newRow("ok retry ignore") << "Błąd zapisu" << uint(Ok | Retry | Ignore)
                                         << QStringList{"OkButton", "RetryButton", "IgnoreButton"} << 264 << 14;
        QTest::newRow("other bits ignored") << "Plik zapisany." << uint(Ok | 16 | 128 | 256 | 0x8000)
                                            << QStringList{"OkButton"} << 0 << -1;
        QTest::newRow("no buttons") << "Tylko krzyżyk zamyka." << 0u << QStringList{} << 0 << -1;
        // The text reaches beyond the button row, so its right edge sets the width and the two
        // buttons are centred in a wider window.
        QTest::newRow("long text") << QString("Długi tekst, który sięga dalej niż rząd przycisków. ").repeated(4)
                                   << uint(Yes | No) << QStringList{"YesButton", "NoButton"} << 0 << -1;
        QTest::newRow("three lines") << "pierwsza\ndruga\ntrzecia" << uint(Yes | No | Cancel)
                                     << QStringList{"YesButton", "NoButton"} << 184 << 14;
        QTest::newRow("empty text") << "" << uint(Ok) << QStringList{"OkButton"} << 0 << -1;
    }

    // The expected geometry is computed from the label's own font metrics, so the test holds for
    // whichever font the machine supplies. Only the offsets, button sizes and row widths are fixed
    // numbers.
    void layout()
    {
        QFETCH(QString, text);
        QFETCH(uint, buttons);
        QFETCH(QStringList, shown);
        QFETCH(int, outerWidth);
        QFETCH(int, firstLeft);

        const auto d = BuildMessageDialog(text, MessageKind::Confirmation, buttons);
        const QLabel *label = d->findChild<QLabel *>("Label1");
        const QLabel *icon = d->findChild<QLabel *>("Image1");
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), QPoint(68, 8));
        QCOMPARE(icon->geometry(), QRect(10, 8, 32, 32));

        // The label sizes itself to the text and never wraps: one line per
        // line feed (an empty text still takes one line).
        const QFontMetrics fm(label->font());
        // "pierwsza\ndruga\ntrzecia" has two line feeds, so three lines: one font height plus two
        // line spacings.
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        QCOMPARE(label->height(), fm.height() + (lines - 1) * fm.lineSpacing());
        int widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, fm.horizontalAdvance(line));
        QVERIFY(label->width() >= widest);

        // The row 20 pixels below the text, lowered in steps of 10 while the
        // icon reaches below it.
        int y = 8 + label->height() + 20;
        // The icon ends at 8 + 32 = 40. A 13-pixel label gives 8 + 13 + 20 = 41 and stays there,
        // while an 11-pixel one would give 39 and move to 49.
        while (y < 40)
            y += 10;
        const QList<QPushButton *> row = shownButtons(*d);
        QCOMPARE(namesOf(row), shown);
        for (qsizetype i = 0; i < row.size(); ++i) {
            QCOMPARE(row[i]->size(), QSize(75, 25));
            QCOMPARE(row[i]->y(), y);
            // A step of 80 is the 75-pixel button plus a gap of 5. Hidden buttons leave no hole,
            // since the row holds only the shown ones.
            if (i > 0)
                QCOMPARE(row[i]->x() - row[i - 1]->x(), 80);
        }

        // Height and width are checked on the outer size, frame included, and the client size is
        // then derived from it. With the row at 41 the outer height is 41 + 25 + 40 = 106.
        const QSize outer = outerSize(d.get());
        QCOMPARE(outer.height(), y + 25 + 40);
        const int expectedWidth = outerWidth > 0 ? outerWidth : label->x() + label->width() + 20;
        QCOMPARE(outer.width(), expectedWidth);
        QCOMPARE(d->size(), clientSizeForOuter(outer));
        QVERIFY(label->geometry().right() < d->width());

        if (!row.isEmpty()) {
            // QRect::right() is x + width - 1, so the 1 is added back to get the true span.
            const int span = int(row.last()->geometry().right() - row.first()->x() + 1);
            QCOMPARE(span, 80 * int(row.size() - 1) + 75);
            // The centring uses the outer width although x is counted inside the client area.
            // Integer division rounds down, so an odd pixel left over goes to the right side.
            QCOMPARE(row.first()->x(), (outer.width() - span) / 2);
            if (firstLeft >= 0)
                QCOMPARE(row.first()->x(), firstLeft);
            QVERIFY(row.last()->geometry().right() < d->width());
        }
    }

    void rowUnderOneLineAndUnderThree()
    {
        const auto one = BuildMessageDialog("jedna linia", MessageKind::Information, MessageButton::Ok);
        const auto three = BuildMessageDialog("jedna\ndruga\ntrzecia", MessageKind::Information, MessageButton::Ok);
        const QFontMetrics fm(one->findChild<QLabel *>("Label1")->font());
        const int rowOne = one->button(MessageButton::Ok)->y();
        // The two extra lines must push the row down by exactly two line spacings. This relies on
        // a one-line label of at least 12 pixels: a lower one would have its row moved below the
        // icon, and the difference would shrink.
        QCOMPARE(three->button(MessageButton::Ok)->y() - rowOne, 2 * fm.lineSpacing());
        // The dialog font's line is 13 pixels high ("MS Sans Serif" 8 points
        // and its stand-in alike): under the 32-pixel icon the row is at 41.
        if (fm.height() == 13)
            QCOMPARE(rowOne, 41);
    }

    void buttonsAnswer_data()
    {
        QTest::addColumn<uint>("flag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // The number the caller receives for the button. These rows pin the values, so renumbering
        // the results breaks the test.
        QTest::addColumn<int>("result");
        QTest::newRow("Tak") << uint(MessageButton::Yes) << "YesButton" << "&Tak" << 6;
        QTest::newRow("Nie") << uint(MessageButton::No) << "NoButton" << "&Nie" << 7;
        QTest::newRow("OK") << uint(MessageButton::Ok) << "OkButton" << "OK" << 1;
        QTest::newRow("Popraw") << uint(MessageButton::Retry) << "RetryButton" << "&Popraw" << 4;
        QTest::newRow("Ignoruj") << uint(MessageButton::Ignore) << "IgnoreButton" << "&Ignoruj" << 5;
    }

    // Checks one button twice: first alone in a built dialog, for its name, caption and icon, then
    // by clicking it in a dialog that offers all five. With five to choose from, a result
    // belonging to the wrong button shows up as a different number.
    void buttonsAnswer()
    {
        QFETCH(uint, flag);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, result);
        const auto d = BuildMessageDialog("?", MessageKind::Confirmation, flag);
        QPushButton *b = d->button(flag);
        QCOMPARE(b->objectName(), name);
        QCOMPARE(b->text(), caption);
        QVERIFY(!b->icon().isNull());
        QVERIFY(!b->isDefault());

        Seen seen;
        answerByClicking(name, &seen);
        const int all = MessageButton::Yes | MessageButton::No | MessageButton::Ok | MessageButton::Retry
            | MessageButton::Ignore;
        QCOMPARE(ShowMessageDialog("Wybierz", MessageKind::Confirmation, all), result);
        QCOMPARE(seen.buttons, AllButtons);
    }

    void tabOrderIsTakNieOkPoprawIgnoruj()
    {
        const auto d = BuildMessageDialog("?", MessageKind::Confirmation, 0xFF);
        // The chain is followed from the Yes button and must visit the buttons in the same order
        // as they stand on screen.
        QCOMPARE(tabChain(d->button(MessageButton::Yes)), AllButtons);
    }

    // No default button: Enter presses the focused one, on opening the first
    // shown button in tab order.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<uint>("buttons");
        QTest::addColumn<int>("result");
        QTest::newRow("yes/no/cancel") << uint(MessageButton::Yes | MessageButton::No | MessageButton::Cancel) << 6;
        QTest::newRow("ok") << uint(MessageButton::Ok) << 1;
        // No comes before Ignore in the tab order, so it has the focus on opening and Enter yields
        // 7.
        QTest::newRow("no/ignore") << uint(MessageButton::No | MessageButton::Ignore) << 7;
        QTest::newRow("retry/ignore") << uint(MessageButton::Retry | MessageButton::Ignore) << 4;
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(uint, buttons);
        QFETCH(int, result);
        // The default check comes before show(), because in Qt showing a dialog or focusing an
        // auto-default button can itself make a button the default. Returning -1 matches no
        // expected result, so a default button makes the comparison below fail.
        DialogSeam<TMyDlgForm>::setNextAnswer([](TMyDlgForm &d) {
            for (QPushButton *b : d.findChildren<QPushButton *>())
                if (b->isDefault())
                    return -1;
            d.show();
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            return d.result();
        });
        QCOMPARE(ShowMessageDialog("?", MessageKind::Confirmation, buttons), result);
    }

    void escapeAndCloseBox_data()
    {
        QTest::addColumn<uint>("buttons");
        QTest::addColumn<int>("afterEscape"); // 0: Esc leaves the dialog open
        // Esc answers No, result 7, in the rows that have a No button. The Cancel flag does not
        // change that: yes/cancel stays open just like ok.
        QTest::newRow("yes/no/cancel") << uint(MessageButton::Yes | MessageButton::No | MessageButton::Cancel) << 7;
        QTest::newRow("yes/no") << uint(MessageButton::Yes | MessageButton::No) << 7;
        QTest::newRow("ok") << uint(MessageButton::Ok) << 0;
        QTest::newRow("yes/cancel") << uint(MessageButton::Yes | MessageButton::Cancel) << 0;
        QTest::newRow("none") << 0u << 0;
    }

    void escapeAndCloseBox()
    {
        QFETCH(uint, buttons);
        QFETCH(int, afterEscape);
        bool openAfterEscape = false;
        // Whether the dialog survived Esc is noted inside the callback, since the dialog is not at
        // hand after the call returns. The close box is used only if it did survive, so that a
        // result given by Esc is not disturbed.
        DialogSeam<TMyDlgForm>::setNextAnswer([&openAfterEscape](TMyDlgForm &d) {
            d.show();
            QTest::keyClick(&d, Qt::Key_Escape);
            openAfterEscape = d.isVisible();
            if (openAfterEscape)
                d.close(); // the close box
            return d.result();
        });
        const int result = ShowMessageDialog("?", MessageKind::Confirmation, buttons);
        QCOMPARE(openAfterEscape, afterEscape == 0);
        // For "ok", Esc does nothing and the close that follows gives Cancel. For "yes/no", Esc
        // alone has already given 7.
        QCOMPARE(result, afterEscape == 0 ? int(DialogResult::Cancel) : afterEscape);

        // The close box alone always cancels.
        DialogSeam<TMyDlgForm>::setNextAnswer([](TMyDlgForm &d) {
            d.show();
            d.close();
            return d.result();
        });
        QCOMPARE(ShowMessageDialog("?", MessageKind::Confirmation, buttons), int(DialogResult::Cancel));
    }

    void captionAndIconPerKind_data()
    {
        // Plain numbers are cast to MessageKind in the test, so the rows also fix which number
        // stands for which kind.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("stock"); // -1: no stock icon
        QTest::newRow("warning") << 0 << "UWAGA!" << int(QStyle::SP_MessageBoxWarning);
        QTest::newRow("error") << 1 << "BŁĄD!" << int(QStyle::SP_MessageBoxCritical);
        QTest::newRow("information") << 2 << "INFO!" << int(QStyle::SP_MessageBoxInformation);
        QTest::newRow("confirmation") << 3 << "POTWIERDŻ!" << int(QStyle::SP_MessageBoxQuestion);
        QTest::newRow("custom") << 4 << "brix" << -1;
    }

    void captionAndIconPerKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, stock);
        const auto d = BuildMessageDialog("tekst", MessageKind(kind), MessageButton::Ok);
        QCOMPARE(d->windowTitle(), caption);
        const QPixmap shown = d->iconBox()->pixmap();
        QCOMPARE(shown.size(), QSize(32, 32));
        QCOMPARE(d->iconBox()->size(), QSize(32, 32));
        // The custom kind must still carry a 32 by 32 picture, but it has no stock icon to be
        // compared with.
        if (stock >= 0) {
            const QPixmap expected = d->style()->standardIcon(QStyle::StandardPixmap(stock)).pixmap(32, 32);
            // QImage comparison takes the pixel format into account, so both sides are converted
            // to the same one and only the pictures can differ.
            QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32),
                     expected.toImage().convertToFormat(QImage::Format_ARGB32));
        }
        QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
    }

    void kindOutsideTheFiveSetsNeither()
    {
        // 7 lies beyond the kinds 0 to 4. Such a dialog is still built and usable, with an empty
        // caption and no picture.
        const auto d = BuildMessageDialog("tekst", MessageKind(7), MessageButton::Ok);
        QCOMPARE(d->windowTitle(), QString());
        QVERIFY(d->iconBox()->pixmap().isNull());
        // The row follows the text directly, without the lowering that layout() allows for under
        // an icon. The two differ only for a label under 12 pixels high.
        QCOMPARE(d->button(MessageButton::Ok)->y(), 8 + d->messageLabel()->height() + 20);
    }

    void textIsShownAsItStands()
    {
        // A file name with "&" or markup is shown as written, not as a
        // mnemonic or as rich text.
        const QString text = "C:\\B&B\\<b>liga</b>.bws istnieje.\nNadpisać?";
        const auto d = BuildMessageDialog(text, MessageKind::Confirmation, MessageButton::Yes | MessageButton::No);
        QCOMPARE(d->messageLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(d->messageLabel()->text(), text);
    }

    void showInfo()
    {
        Seen seen;
        answerByClicking("OkButton", &seen);
        ShowInfo("Czuwanie uruchom teraz ręcznie.");
        QCOMPARE(seen.caption, QString("INFO!"));
        QCOMPARE(seen.text, QString("Czuwanie uruchom teraz ręcznie."));
        QCOMPARE(seen.buttons, QStringList{"OkButton"});
        QCOMPARE(DialogSeam<TMyDlgForm>::shownCount() > 0, true);
    }

    void eachCallBuildsANewDialog()
    {
        // QPointer turns null when the object it watches is destroyed. Finding it null right after
        // the call means the dialog was already deleted by then, not merely hidden or left for the
        // event loop to delete.
        QPointer<TMyDlgForm> first;
        DialogSeam<TMyDlgForm>::setNextAnswer([&first](TMyDlgForm &d) {
            first = &d;
            return 1;
        });
        ShowMessageDialog("raz", MessageKind::Information, MessageButton::Ok);
        QVERIFY(first.isNull()); // freed after use
    }

    void guardShowsTheErrorAndGoesOn_data()
    {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<QString>("text");
        QTest::newRow("BrixError") << 0 << "T1.ZAP: nie można zapisać";
        QTest::newRow("std::exception") << 1 << "zły numer stołu";
        // The last row throws an int, which carries no message, so a fixed text has to appear in
        // its place.
        QTest::newRow("anything else") << 2 << "Nieznany błąd";
    }

    void guardShowsTheErrorAndGoesOn()
    {
        QFETCH(int, thrown);
        QFETCH(QString, text);
        int stepsDone = 0;
        QPushButton button("x");
        // The handler counts before it throws, so stepsDone shows that it ran even though it never
        // finishes. What it throws depends on the row: a BrixError, a std::runtime_error or the
        // int 42.
        QObject::connect(&button, &QPushButton::clicked, &button, guarded([&stepsDone, thrown, text] {
                             ++stepsDone;
                             if (thrown == 0)
                                 throw BrixError(text);
                             if (thrown == 1)
                                 throw std::runtime_error(text.toStdString());
                             throw 42;
                         }));
        Seen seen;
        answerByClicking("OkButton", &seen);
        // The count runs on across tests, so only the difference is compared: exactly one box for
        // one failed press.
        const int shownBefore = DialogSeam<TMyDlgForm>::shownCount();
        button.click(); // nothing may escape into the caller
        QCOMPARE(stepsDone, 1);
        QCOMPARE(DialogSeam<TMyDlgForm>::shownCount(), shownBefore + 1);
        QCOMPARE(seen.caption, QString("BŁĄD!"));
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.buttons, QStringList{"OkButton"});

        // The next press runs the handler again from where the window is.
        answerByClicking("OkButton");
        button.click();
        QCOMPARE(stepsDone, 2);
    }

    void guardOfAHandlerThatSucceeds()
    {
        const int shownBefore = DialogSeam<TMyDlgForm>::shownCount();
        bool ran = false;
        // RunGuarded reports success by returning true, and a step that succeeds must open no
        // dialog.
        QVERIFY(RunGuarded([&ran] { ran = true; }));
        QVERIFY(ran);
        QCOMPARE(DialogSeam<TMyDlgForm>::shownCount(), shownBefore);
        // Queued only now, after the successful run, so that the answer belongs to the error box
        // of the step that throws.
        answerByClicking("OkButton");
        QVERIFY(!RunGuarded([] { throw BrixError("x"); }));
    }

    void guardWhoseErrorBoxCannotBeShown()
    {
        // An unanswered error box in a test is reported, never thrown on.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("the error box could not be shown .*; the error was: zepsute"));
        // No answer is queued on purpose. The guard must still return false, as it does when the
        // box can be shown.
        QVERIFY(!RunGuarded([] { throw BrixError("zepsute"); }));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<uint>("buttons");
        using namespace MessageButton;
        // The second value is the name handed to saveScreenshot, so it has to differ from row to
        // row.
        QTest::newRow("info") << "message-info" << "Czuwanie uruchom teraz ręcznie." << 2 << uint(Ok);
        QTest::newRow("confirmation") << "message-confirmation" << "C:\\TURNIEJE\\LIGA.bws istnieje.\nNadpisać?" << 3
                                      << uint(Yes | No | Cancel);
        QTest::newRow("error") << "message-error" << "T1.ZAP: nie można otworzyć pliku do zapisu" << 1 << uint(Ok);
        QTest::newRow("warning, five buttons") << "message-warning-five" << "Brak bazy .BAN/.BAI lub\nRolvex nie jest zainstalowana"
                                               << 0 << uint(Yes | No | Ok | Retry | Ignore);
        QTest::newRow("custom, short") << "message-custom" << "Tak?" << 4 << uint(Yes | No);
    }

    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(uint, buttons);
        const auto d = BuildMessageDialog(text, MessageKind(kind), buttons);
        // The built dialog is shown directly and not through ShowMessageDialog, so no answer is
        // queued here.
        d->show();
        saveScreenshot(d.get(), name);
        // Every shown button lies wholly inside the window, below the text.
        for (QPushButton *b : shownButtons(*d)) {
            QVERIFY(d->rect().contains(b->geometry()));
            // bottom() is the last pixel row of the label, so being greater than it means the
            // button does not overlap the text.
            QVERIFY(b->y() > d->messageLabel()->geometry().bottom());
        }
    }
};

// Supplies main() with a QApplication, which widgets need. The class is declared in a .cpp file,
// so the moc output has to be included after it.
QTEST_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"
