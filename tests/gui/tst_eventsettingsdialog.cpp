/*
 * Drives the settings dialog with simulated clicks and keys, and checks both what its widgets show
 * and what it leaves in the caller's EventSettingsForm. Each test starts from builtForm() and
 * changes the fields its case needs. Tests of layout and of single controls construct TForm3
 * directly; tests of the dialog's answer register a script with DialogSeam first and then call
 * ShowEventSettingsDialog, whose return value they compare. The dialog writes changes into the
 * form while it is open, so the form has to outlive the dialog. ScriptedPrompts records the
 * messages asked for, so a test can also prove that none appeared.
 */
#include "event/EventSettings.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FormFont.h"
#include "gui/settings/EventSettingsDialog.h"

#include "event/ScriptedPrompts.h"
#include "tests/support/forms/FormChildren.h"
#include "tests/support/forms/FormTest.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The dialog as ReadEventSettings leaves it for a new database whose
// Settings row holds the build's defaults.
EventSettingsForm builtForm()
{
    // Each box is a pair {checked, enabled}: checkBox2 = {false, true} is an empty box the user
    // can tick, while {false, false} is one greyed out by the box it depends on.
    EventSettingsForm f;
    f.checkBox0 = {true, true};
    f.checkBox4 = {true, true};
    f.checkBox2 = {false, true};
    f.checkBox6 = {true, true};
    f.checkBox7 = {true, true};
    f.checkBox8 = {true, true};
    f.edit10 = QStringLiteral("10");
    f.edit11 = QStringLiteral("1");
    f.checkBox13 = {true, true};
    f.checkBox14 = {true, true};
    f.checkBox1 = {false, true};
    // BitBtn3 starts disabled, and the dialog sets this flag once something changes. Tests that
    // want to click BitBtn3 must make a change first.
    f.abandonEnabled = false;
    // With a names base known, ticking CheckBox14 raises no notice, so tests that are not about
    // identifiers can expect an empty prompt list.
    f.namesBaseKnown = true;
    return f;
}

QCheckBox *box(QWidget &d, const char *name) { return namedChild<QCheckBox>(d, name); }
QPushButton *button(QWidget &d, const char *name) { return namedChild<QPushButton>(d, name); }
QLineEdit *edit(QWidget &d, const char *name) { return namedChild<QLineEdit>(d, name); }

// Clicks near the left edge instead of the centre. A QCheckBox reacts only over its indicator and
// caption, so the centre of a box wider than its caption could miss; 6 pixels in also lies inside
// the 75-pixel buttons.
void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

} // namespace

// Each slot builds its own form, prompts and dialog, so tests share no dialog state and can run
// singly. The temporary directory is a member because it must last until the final test has run;
// QTemporaryDir deletes it on destruction.
class TestEventSettingsDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settingsDir;

private slots:
    // Qt Test runs this once before the first test, so both calls are already in force when any
    // dialog is built.
    void initTestCase()
    {
        keepSettingsIn(m_settingsDir.path());
        requireDialogAnswers();
    }

    // Qt Test fills the table here and then runs controls() once per row. The column names must
    // match the QFETCH names there, and their types must match too.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        auto row = [](const char *name, int left, int top, const char *text, const char *hint = "") {
            QTest::newRow(name) << QString(name) << QPoint(left, top) << QString::fromUtf8(text) << QString::fromUtf8(hint);
        };
        // Places are relative to the dialog. Boxes at 54 stand 22 pixels to the right of those at
        // 32, which marks them as depending on one: CheckBox4 and CheckBox2 on CheckBox0,
        // CheckBox1 on CheckBox14.
        row("Label5", 20, 6, "Przed uruchomieniem BMPro można zmienić zachowanie pierniczków dla tego turnieju:");
        row("CheckBox0", 32, 60, "Pokaż wyniki rozdania po wpisaniu wyniku");
        row("CheckBox4", 54, 78, "Pokaż % wpisanego wyniku");
        row("CheckBox2", 54, 96, "Można wielokrotne przeglądać wyniki");
        row("CheckBox6", 32, 120, "Pokaż zapis z pozycji NS", "z pozycji rozgrywającego jeśli zgaszone");
        row("CheckBox7", 32, 144, "Ilość lew jako +/-/=", "całkowita ilość lew jeśli zgaszone");
        row("CheckBox8", 32, 168, "Pokaż numery par przy starcie rundy");
        row("Label1", 32, 194, "Automatyczne wyłączenie po");
        row("Label2", 32, 218, "Pokaż wynik do weryfikacji po");
        row("CheckBox13", 32, 240, "Wprowadzanie karty pierwszego wistu");
        row("CheckBox14", 32, 266, "Wprowadzanie identyfikatorów zawodników");
        row("CheckBox1", 54, 284, "Identyfikator nie może być pusty");
        row("Label6", 342, 58, "Uruchomić BMPro?");
        row("BitBtn1", 366, 78, "Tak");
        row("BitBtn2", 366, 124, "Nie");
        row("BitBtn3", 366, 170, "Zaniechaj");
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, place);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        EventSettingsForm form = builtForm();
        ScriptedPrompts prompts;
        TForm3 d(form, prompts);
        // Looked up as a plain QWidget because the rows mix labels, boxes and buttons. The check
        // after it ends the test before a null pointer is used.
        QWidget *w = d.findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(w->pos(), place);
        // Reading "text" as a Qt property works for QLabel, QCheckBox and QPushButton alike, so no
        // cast per type is needed.
        QCOMPARE(w->property("text").toString(), text);
        QCOMPARE(w->toolTip(), hint);
    }

    void windowAndLayout()
    {
        EventSettingsForm form = builtForm();
        ScriptedPrompts prompts;
        TForm3 d(form, prompts);
        QCOMPARE(d.windowTitle(), QString("Uruchamianie Bridgemate Pro Control"));
        QCOMPARE(d.size(), QSize(483, 356));
        QCOMPARE(d.minimumSize(), d.maximumSize()); // not sizeable
        QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(d.font(), dialogFont());
        QCOMPARE(namedChild<QLabel>(d, "Label5")->font(), formFont("MS Sans Serif", 10, true));
        QCOMPARE(namedChild<QLabel>(d, "Label6")->font(), formFont("MS Sans Serif", 10));
        // The mask drops the vertical alignment bits, so only the horizontal setting is compared.
        QCOMPARE(namedChild<QLabel>(d, "Label5")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(namedChild<QLabel>(d, "Label5")->width(), 325);
        for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn3"}) {
            QCOMPARE(button(d, name)->size(), QSize(75, 45));
            QVERIFY(!button(d, name)->icon().isNull());
        }
        QVERIFY(button(d, "BitBtn1")->isDefault());
        // The edits stand at 176 unless a caption needs more room in the font
        // at hand; each unit follows its edit.
        const int editLeft = std::max({176, namedChild<QLabel>(d, "Label1")->geometry().right() + 5,
                                       namedChild<QLabel>(d, "Label2")->geometry().right() + 5});
        // QRect::right() is the last pixel inside, so a caption ending at 181 gives editLeft 186.
        // The edit then covers 186 to 208 and its unit starts at 212, leaving three pixels between
        // them.
        QCOMPARE(edit(d, "Edit10")->geometry(), QRect(editLeft, 190, 23, 21));
        QCOMPARE(edit(d, "Edit11")->geometry(), QRect(editLeft, 214, 23, 21));
        QCOMPARE(namedChild<QLabel>(d, "Label3")->pos(), QPoint(editLeft + 26, 194));
        QCOMPARE(namedChild<QLabel>(d, "Label4")->pos(), QPoint(editLeft + 26, 218));
        QCOMPARE(namedChild<QLabel>(d, "Label3")->text(), QString("sekundach (5-60)"));
        QCOMPARE(namedChild<QLabel>(d, "Label4")->text(), QString("sekundach (1-7)"));
        // Nine check boxes, six labels, two edits and three buttons. Adding a control to the
        // dialog means raising this number and giving it a row in controls_data().
        QCOMPARE(d.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 20);
        QCOMPARE(layoutFaults(d), QStringList());
        saveScreenshot(&d, "settings-dialog");
    }

    void tabOrder()
    {
        EventSettingsForm form = builtForm();
        ScriptedPrompts prompts;
        TForm3 d(form, prompts);
        // Tab order differs from the order on screen: Edit11 comes before Edit10, and CheckBox14,
        // CheckBox4 and CheckBox1 come after the buttons. BitBtn3 is expected in the chain
        // although it is disabled in this form.
        const QStringList expected = {"CheckBox0", "CheckBox2", "CheckBox6", "CheckBox7", "CheckBox8",
                                      "CheckBox13", "Edit11", "Edit10", "BitBtn1", "BitBtn2",
                                      "BitBtn3", "CheckBox14", "CheckBox4", "CheckBox1"};
        QCOMPARE(tabChain(box(d, "CheckBox0")), expected);
        // The dialog is never shown here; focusWidget() still reports the child that would take
        // the focus.
        QCOMPARE(d.focusWidget(), box(d, "CheckBox0"));
    }

    // The three answers, through the entry point the main window calls.
    void answers_data()
    {
        // Esc and the close box differ: Esc answers 7 like BitBtn2, the close box 2 like BitBtn3.
        // QDialog by itself would treat both as a rejection with result 0.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("Tak") << "BitBtn1" << 6;
        QTest::newRow("Nie") << "BitBtn2" << 7;
        QTest::newRow("Zaniechaj") << "BitBtn3" << 2;
        QTest::newRow("Enter") << "Enter" << 6;
        QTest::newRow("Enter on Nie") << "Enter on BitBtn2" << 7;
        QTest::newRow("Esc") << "Esc" << 7;
        QTest::newRow("close box") << "close" << 2;
    }
    void answers()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        EventSettingsForm form = builtForm();
        ScriptedPrompts prompts;
        // The script has to be registered before ShowEventSettingsDialog is called below. It may
        // capture the locals by reference because they are still alive during that call.
        DialogSeam<TForm3>::setNextAnswer([&](TForm3 &d) {
            d.show();
            // "Zaniechaj" is there once something changed.
            click(box(d, "CheckBox8"));
            if (action.startsWith("BitBtn")) {
                click(button(d, qPrintable(action)));
            } else if (action == "Enter") {
                // A check box does not use Return, so the key passes up to the dialog, which
                // presses its default button, BitBtn1.
                QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            } else if (action == "Enter on BitBtn2") {
                // Here the focused button must win over the default one, giving 7 and not 6.
                button(d, "BitBtn2")->setFocus();
                QTest::keyClick(button(d, "BitBtn2"), Qt::Key_Return);
            } else if (action == "Esc") {
                QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
            } else {
                d.close();
            }
            return d.result();
        });
        QCOMPARE(ShowEventSettingsDialog(form, prompts, nullptr), result);
        // The click on CheckBox8 stays in the form for every answer, also for BitBtn3 and the
        // close box. Nothing is rolled back, so the returned number is what tells a caller how the
        // dialog ended.
        QVERIFY(!form.checkBox8.checked);
        QVERIFY(prompts.asked.isEmpty());
    }

    void showResultsOffDisablesTheBoxesUnderIt()
    {
        EventSettingsForm form = builtForm();
        // All three pairs are set together so that the form is consistent from the start: with
        // CheckBox0 off, the two boxes under it are both unticked and disabled.
        form.checkBox0 = {false, true};
        form.checkBox4 = {false, false};
        form.checkBox2 = {false, false};
        ScriptedPrompts prompts;
        TForm3 d(form, prompts);
        d.show();
        for (const char *name : {"CheckBox2", "CheckBox4"}) {
            QVERIFY(!box(d, name)->isChecked());
            QVERIFY(!box(d, name)->isEnabled());
        }
        QVERIFY(!button(d, "BitBtn3")->isEnabled());
        click(box(d, "CheckBox0"));
        QVERIFY(box(d, "CheckBox2")->isEnabled());
        QVERIFY(box(d, "CheckBox4")->isEnabled());
        QVERIFY(button(d, "BitBtn3")->isEnabled());
        // One click each must end in a ticked box, which shows that switching CheckBox0 on enabled
        // them without ticking them.
        click(box(d, "CheckBox4"));
        click(box(d, "CheckBox2"));
        // Read while the dialog is still open: changes reach the form at once, not when the dialog
        // closes.
        QVERIFY(form.checkBox4.checked && form.checkBox2.checked);
        saveScreenshot(&d, "settings-dialog-changed");
        // Switching it off again takes both boxes with it, on screen and in the form.
        click(box(d, "CheckBox0"));
        for (const char *name : {"CheckBox2", "CheckBox4"}) {
            QVERIFY(!box(d, name)->isChecked());
            QVERIFY(!box(d, name)->isEnabled());
        }
        QVERIFY(!form.checkBox2.checked && !form.checkBox2.enabled);
        QVERIFY(!form.checkBox4.checked && !form.checkBox4.enabled);
    }

    // Which changes make "Zaniechaj" available: every box with a handler and
    // both edits, by the director or by the program, but not a value set again.
    void abandonFollowsChanges_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("enabled");
        for (const char *name : {"CheckBox0", "CheckBox2", "CheckBox6", "CheckBox7", "CheckBox8", "CheckBox13",
                                 "CheckBox14"})
            QTest::newRow(name) << QString(name) << true;
        // Both boxes are enabled in builtForm(), so the click does toggle them; the button stays
        // disabled because these two changes do not count.
        QTest::newRow("CheckBox4") << "CheckBox4" << false;
        QTest::newRow("CheckBox1") << "CheckBox1" << false;
        QTest::newRow("typing in Edit10") << "Edit10" << true;
        QTest::newRow("typing in Edit11") << "Edit11" << true;
        QTest::newRow("program sets Edit10") << "set Edit10" << true;
        // builtForm() already holds "10" in Edit10 and a ticked CheckBox6. Qt sends no change
        // signal when the same value is set again, so the dialog has nothing to react to.
        QTest::newRow("program sets the same text") << "same Edit10" << false;
        QTest::newRow("program sets the same state") << "same CheckBox6" << false;
    }
    void abandonFollowsChanges()
    {
        QFETCH(QString, control);
        QFETCH(bool, enabled);
        EventSettingsForm form = builtForm();
        ScriptedPrompts prompts;
        TForm3 d(form, prompts);
        d.show();
        QVERIFY(!button(d, "BitBtn3")->isEnabled());
        if (control == "Edit10" || control == "Edit11") {
            // With the old text selected, the typed 5 replaces it: "10" becomes "5" and not "105".
            edit(d, qPrintable(control))->selectAll();
            QTest::keyClicks(edit(d, qPrintable(control)), "5");
        } else if (control == "set Edit10") {
            edit(d, "Edit10")->setText("20");
        } else if (control == "same Edit10") {
            edit(d, "Edit10")->setText("10");
        } else if (control == "same CheckBox6") {
            box(d, "CheckBox6")->setChecked(true);
        } else {
            click(box(d, qPrintable(control)));
        }
        QCOMPARE(button(d, "BitBtn3")->isEnabled(), enabled);
        // The button and the form's flag must agree, since the flag is what remains once the
        // dialog is gone.
        QCOMPARE(form.abandonEnabled, enabled);
    }

    void timesOutOfRangeKeepTheDialogOpen()
    {
        EventSettingsForm form = builtForm();
        form.edit10 = "3"; // as a database with AutopoweroffTime 3 shows it
        ScriptedPrompts prompts;
        DialogSeam<TForm3>::setNextAnswer([&](TForm3 &d) {
            d.show();
            QLineEdit *edit10 = edit(d, "Edit10");
            QLineEdit *edit11 = edit(d, "Edit11");
            // Puts the focus away from Edit10, so finding it there later shows that the refused
            // answer moved it.
            button(d, "BitBtn2")->setFocus();
            // BitBtn2 is held back by a bad time just as BitBtn1 is.
            for (const char *name : {"BitBtn1", "BitBtn2"}) {
                click(button(d, name));
                // Result 0 means no answer has been given yet. QVERIFY cannot be used in a lambda
                // that returns int, because it returns without a value on failure. Each step
                // therefore has its own negative number, which shows up in the comparison with 6
                // below.
                if (!d.isVisible() || d.result() != 0)
                    return -1;
                if (d.focusWidget() != edit10)
                    return -2;
            }
            // The director corrects it, with blanks around; now the other
            // time is out of range.
            edit10->setText(" 12 ");
            // One above the 1-7 range in the caption, while " 12 " counts as 12 and lies within
            // 5-60.
            edit11->setText("8");
            QTest::keyClick(edit11, Qt::Key_Return);
            // Edit10 must read "12" even though this answer was refused, so the blanks go without
            // waiting for a successful close.
            if (!d.isVisible() || d.focusWidget() != edit11 || edit10->text() != "12")
                return -3;
            // The edit to correct is selected, so typing replaces it.
            QTest::keyClicks(edit11, "7");
            if (edit11->text() != "7")
                return -4;
            saveScreenshot(&d, "settings-dialog-invalid");
            QTest::keyClick(edit11, Qt::Key_Return);
            return d.result();
        });
        QCOMPARE(ShowEventSettingsDialog(form, prompts, nullptr), 6);
        QCOMPARE(form.edit10, QString("12"));
        QCOMPARE(form.edit11, QString("7"));
        QVERIFY(prompts.asked.isEmpty()); // no message, only the focus
    }

    // Unlike BitBtn1 and BitBtn2, the close box does not check the times, so the user can leave
    // without correcting them. The refused BitBtn1 comes first to show that a failed check does
    // not block the close.
    void closeBoxClosesWithTimesOutOfRange()
    {
        EventSettingsForm form = builtForm();
        form.edit10 = "3";
        ScriptedPrompts prompts;
        DialogSeam<TForm3>::setNextAnswer([&](TForm3 &d) {
            d.show();
            click(button(d, "BitBtn1"));
            d.close();
            return d.result();
        });
        QCOMPARE(ShowEventSettingsDialog(form, prompts, nullptr), 2);
    }

    void playerIdentifiers()
    {
        // With a names base known, the box runs no check; CheckBox1 follows it.
        EventSettingsForm form = builtForm();
        // Shared by both halves: it must still be empty after the first, so the notice found at
        // the end can only come from the second.
        ScriptedPrompts prompts;
        {
            // The inner scope destroys this dialog before the form it writes to is filled anew for
            // the second one.
            TForm3 d(form, prompts);
            d.show();
            click(box(d, "CheckBox14"));
            QVERIFY(!box(d, "CheckBox1")->isEnabled());
            QVERIFY(!box(d, "CheckBox1")->isChecked());
            click(box(d, "CheckBox14"));
            QVERIFY(box(d, "CheckBox14")->isChecked());
            QVERIFY(box(d, "CheckBox1")->isEnabled());
            // Ticking CheckBox14 again enables CheckBox1 but does not tick it.
            QVERIFY(!box(d, "CheckBox1")->isChecked());
            QVERIFY(prompts.asked.isEmpty());
        }
        // Without a names base and without a player database (none is
        // registered here), checking it turns it off again with one notice.
        form = builtForm();
        form.namesBaseKnown = false;
        // Starts unticked so that the click below is an attempt to switch it on, which is when the
        // check runs.
        form.checkBox14 = {false, true};
        form.checkBox1 = {false, false};
        TForm3 d(form, prompts);
        d.show();
        click(box(d, "CheckBox14"));
        QVERIFY(!box(d, "CheckBox14")->isChecked());
        QVERIFY(!box(d, "CheckBox1")->isEnabled());
        QVERIFY(!form.checkBox14.checked);
        // Comparing the whole list also proves there was exactly one notice, although the box
        // changed twice: on by the click, off by the dialog. It makes asked[0] below valid as
        // well.
        QCOMPARE(prompts.askedTexts(), QStringList{QStringLiteral("Brak bazy .BAN/.BAI lub\nRolvex nie jest zainstalowana")});
        QCOMPARE(prompts.asked[0].kind, MessageKind::Information);
    }
};

// Supplies main() with a QApplication and runs the test slots. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestEventSettingsDialog)
#include "tst_eventsettingsdialog.moc"
