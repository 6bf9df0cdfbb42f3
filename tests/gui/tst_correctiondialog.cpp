/*
 * Checks the correction dialog TForm4 in two ways. Some tests build it directly and inspect its
 * widgets; others go through ShowCorrectionDialog(), where a callback queued with DialogSeam plays
 * the user and supplies the result. Both start from a CorrectionForm, which the dialog reads when
 * it opens and writes back to, so the tests compare the widgets and that form. The contract text
 * is the centre of it: it decides whether OK is accepted, whether the other choices survive and
 * which tricks are offered.
 */
#include "event/Corrections.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FormFont.h"
#include "gui/common/MessageDialog.h"
#include "gui/event/CorrectionDialog.h"

#include "tests/support/forms/FormChildren.h"
#include "tests/support/forms/FormTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The dialog as BeginCorrection fills it for "4 S x" by N, lead HK, one over.
CorrectionForm filledForm()
{
    CorrectionForm f;
    f.labelRound = QStringLiteral("Runda 3");
    f.labelTable = QStringLiteral("Stół A5(12-7)");
    f.labelBoard = QStringLiteral("Rozdanie 14(2)");
    f.contract = QStringLiteral("4 S x");
    // The choices are made by their text, so each must be an entry of its list. "+1" is one of the
    // tricks a new form offers.
    f.selectDeclarer(QStringLiteral("N"));
    f.selectLead(QStringLiteral("HK"));
    f.selectTrick(QStringLiteral("+1"));
    return f;
}

QComboBox *combo(QWidget &d, const char *name) { return namedChild<QComboBox>(d, name); }

// Returns the entries in display order, so comparing the result checks the order as well as the
// content.
QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The old text is cleared first, as typing would otherwise add to "4 S x". Real key events are
// sent, so the box sees the same edits as from a user.
void typeContract(QWidget &d, const QString &text)
{
    combo(d, "CBn")->lineEdit()->clear();
    QTest::keyClicks(combo(d, "CBn"), text);
}

// Looks the target up as a plain QWidget so that one helper serves both the buttons and the check
// box.
void click(QWidget &d, const char *name) { QTest::mouseClick(namedChild<QWidget>(d, name), Qt::LeftButton); }

} // namespace

// No fixture is shared between the tests: each builds its own CorrectionForm, so changes made by
// one dialog cannot reach another.
class TestCorrectionDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { requireDialogAnswers(); }

    void layout()
    {
        CorrectionForm form = filledForm();
        // The dialog keeps working on the form given to it, so the form is declared first and
        // outlives the dialog.
        TForm4 d(form);
        QCOMPARE(d.windowTitle(), QString("Popraw w pierniczku"));
        QCOMPARE(d.size(), QSize(199, 210));
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QCOMPARE(d.font(), dialogFont());
        const QList<QPair<const char *, QString>> captions = {
            {"Label1", "kontrakt:"}, {"Label2", "rozgrywał:"}, {"Label3", "wist:"}, {"Label4", "lew:"},
            {"LabelR", "Runda 3"},   {"LabelS", "Stół A5(12-7)"}, {"LabelN", "Rozdanie 14(2)"}};
        for (const auto &[name, text] : captions)
            QCOMPARE(namedChild<QLabel>(d, name)->text(), text);
        QVERIFY(combo(d, "CBn")->isEditable());
        QCOMPARE(items(combo(d, "CBn")), (QStringList{"PASS", "2 C", "3 NT x", "4 S xx", "35%-60%"}));
        QVERIFY(!combo(d, "CBr")->isEditable());
        QCOMPARE(items(combo(d, "CBr")), (QStringList{"N", "E", "S", "W"}));
        QVERIFY(!combo(d, "CBw")->isEditable());
        // Four suits of 13 cards give 52 entries, sorted by suit and then from 2 up to the ace.
        // That puts D2 at index 13, right after CA, and SA at the end.
        const QStringList cards = items(combo(d, "CBw"));
        QCOMPARE(cards.size(), 52);
        QCOMPARE(cards.mid(0, 13), (QStringList{"C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "CJ", "CQ",
                                                "CK", "CA"}));
        QCOMPARE(cards.at(13), QString("D2"));
        QCOMPARE(cards.last(), QString("SA"));
        QVERIFY(!combo(d, "CBl")->isEditable());
        QCOMPARE(items(combo(d, "CBl")), InitialTricksList());
        auto *wrongLines = namedChild<QCheckBox>(d, "CheckBox1");
        QCOMPARE(wrongLines->text(), QString("złe linie"));
        QCOMPARE(wrongLines->layoutDirection(), Qt::RightToLeft); // caption on the left
        auto *ok = namedChild<QPushButton>(d, "BitBtn1");
        auto *cancel = namedChild<QPushButton>(d, "BitBtn2");
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(ok->isDefault());
        QCOMPARE(cancel->text(), QString("Anuluj"));
        QVERIFY(!ok->icon().isNull() && !cancel->icon().isNull());

        // Seven labels, four combo boxes, one check box and two buttons make 14. A widget added to
        // the dialog must be counted here and given its place in the tests above.
        QCOMPARE(d.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 14);
        QCOMPARE(layoutFaults(d), QStringList());

        const QStringList expected = {"CBn", "CBr", "CBw", "CBl", "CheckBox1", "BitBtn1", "BitBtn2"};
        QCOMPARE(tabChain(combo(d, "CBn")), expected);
        QCOMPARE(d.focusWidget(), combo(d, "CBn"));
        saveScreenshot(&d, "correction-dialog");
    }

    void filledFromTheResult()
    {
        CorrectionForm form = filledForm();
        {
            TForm4 d(form);
            QCOMPARE(combo(d, "CBn")->currentText(), QString("4 S x"));
            QCOMPARE(combo(d, "CBr")->currentText(), QString("N"));
            QCOMPARE(combo(d, "CBw")->currentText(), QString("HK"));
            QCOMPARE(combo(d, "CBl")->currentText(), QString("+1"));
            QVERIFY(!namedChild<QCheckBox>(d, "CheckBox1")->isChecked());
        }
        // A split score has no declarer, lead or tricks. The three lists must then show no choice,
        // index -1, rather than their first entry, which would look like a real result.
        CorrectionForm split;
        split.contract = QStringLiteral("35%-60%");
        split.wrongLines = true;
        TForm4 d(split);
        QCOMPARE(combo(d, "CBn")->currentText(), QString("35%-60%"));
        for (const char *name : {"CBr", "CBw", "CBl"})
            QCOMPARE(combo(d, name)->currentIndex(), -1);
        QVERIFY(namedChild<QCheckBox>(d, "CheckBox1")->isChecked());
        saveScreenshot(&d, "correction-dialog-split");
    }

    // OK through the real button: the contract box normalised, accepted or
    // kept open with the focus on the contract, never a message.
    void okButton_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");     // the contract box afterwards
        QTest::addColumn<bool>("selectionsKept"); // declarer, lead and tricks
        // The accepted spelling has the denomination in capitals and the doubling in small
        // letters, so "3 nt x" becomes "3 NT x" and "4 s XX" becomes "4 S xx".
        QTest::newRow("no trump doubled in lower case") << "3 nt x" << true << "3 NT x" << true;
        QTest::newRow("redoubled in upper case") << "4 s XX" << true << "4 S xx" << true;
        QTest::newRow("pass in any case") << " pAsS " << true << "PASS" << false;
        QTest::newRow("split score with spaces") << "35% - 60%" << true << "35%-60%" << false;
        QTest::newRow("even split") << "50%-50%" << true << "50%-50%" << false;
        // Refused text is normalised as well: "8 h" turns into "8 H" before the level is turned
        // down, and the other choices stay.
        QTest::newRow("level above 7") << "8 h" << false << "8 H" << true;
        QTest::newRow("no space after the level") << "3NT" << false << "3NT" << true;
        QTest::newRow("doubling right after NT") << "3 ntx" << false << "3 NTx" << true;
        // The percent sign alone clears the other choices, even when the split is refused
        // afterwards, hence false in both columns.
        QTest::newRow("split not a multiple of 5") << "33%-67%" << false << "33%-67%" << false;
        QTest::newRow("empty") << "" << false << "" << true;
    }
    void okButton()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        QFETCH(bool, selectionsKept);
        CorrectionForm form = filledForm();
        QString shownAfter;
        bool keptOpenWithFocus = false;
        const int messagesBefore = DialogSeam<TMyDlgForm>::shownCount();
        DialogSeam<TForm4>::setNextAnswer([&](TForm4 &d) {
            d.show();
            // The mark is off in filledForm(), so this click switches it on. Without it, the last
            // check could not tell a mark that was cleared from one that was never set.
            click(d, "CheckBox1");
            typeContract(d, typed);
            click(d, "BitBtn1");
            shownAfter = combo(d, "CBn")->currentText();
            // Still visible means that OK refused the contract. The focus is read before Cancel is
            // pressed, and Cancel then gives the callback a proper result to return.
            if (d.isVisible()) {
                keptOpenWithFocus = d.focusWidget() == combo(d, "CBn");
                click(d, "BitBtn2");
            }
            return d.result();
        });
        QCOMPARE(ShowCorrectionDialog(form, nullptr), accepted);
        QCOMPARE(shownAfter, shown);
        QCOMPARE(keptOpenWithFocus, !accepted);
        QCOMPARE(DialogSeam<TMyDlgForm>::shownCount(), messagesBefore); // no message, only the focus
        // The form is compared in refused cases too: OK writes the normalised contract and the
        // cleared choices into it, and cancelling afterwards does not bring the old values back.
        QCOMPARE(form.contract, shown);
        QCOMPARE(form.declarerText(), QString(selectionsKept ? "N" : ""));
        QCOMPARE(form.leadText(), QString(selectionsKept ? "HK" : ""));
        QCOMPARE(form.trickText(), QString(selectionsKept ? "+1" : ""));
        // A split score takes the wrong-lines mark off.
        QCOMPARE(form.wrongLines, !shown.contains('%'));
    }

    void keys_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QString>("key");
        // The dialog closes with 1 for OK and 2 for every way of giving up. The 0 is free to mean
        // still open, although a plain QDialog would use it for a rejection.
        QTest::addColumn<int>("result"); // 0: still open
        QTest::newRow("Enter in the contract") << "2 c" << "Enter" << 1;
        QTest::newRow("Enter, contract refused") << "2c" << "Enter" << 0;
        QTest::newRow("Enter on Cancel") << "2 c" << "Enter on BitBtn2" << 2;
        QTest::newRow("Esc") << "2 c" << "Esc" << 2;
        QTest::newRow("close box") << "2c" << "close" << 2;
    }
    // "2c" lacks the space after the level and is refused by OK, yet it must not hinder the close
    // box, which skips the contract check.
    void keys()
    {
        QFETCH(QString, contract);
        QFETCH(QString, key);
        QFETCH(int, result);
        CorrectionForm form = filledForm();
        // Neither a result nor "still open" is -1, so the test fails if the callback was not run.
        int seen = -1;
        DialogSeam<TForm4>::setNextAnswer([&](TForm4 &d) {
            d.show();
            typeContract(d, contract);
            if (key == "Enter") {
                QTest::keyClick(combo(d, "CBn"), Qt::Key_Return);
            } else if (key == "Esc") {
                QTest::keyClick(combo(d, "CBn"), Qt::Key_Escape);
            } else if (key == "Enter on BitBtn2") {
                QTest::keyClick(namedChild<QWidget>(d, "BitBtn2"), Qt::Key_Return);
            } else {
                d.close();
            }
            seen = d.isVisible() ? 0 : d.result();
            // A refused contract leaves the dialog open. Closing it here yields the cancel result,
            // so ShowCorrectionDialog() must return false for that row.
            if (d.isVisible())
                d.close();
            return d.result();
        });
        QCOMPARE(ShowCorrectionDialog(form, nullptr), result == 1);
        QCOMPARE(seen, result);
    }

    // Entering the tricks list rebuilds it for the contract typed, keeping
    // the choice where the new list still has it.
    void tricksListRebuiltOnEntering()
    {
        CorrectionForm form = filledForm();
        TForm4 d(form);
        d.show();
        d.activateWindow();
        // Keyboard focus changes are delivered in the active window, and the list is rebuilt on
        // receiving focus, so the test cannot go on before activation.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QComboBox *tricks = combo(d, "CBl");
        const auto enterTricks = [&](const QString &contract) {
            // Taking the focus back to the contract makes each call leave the tricks list first.
            // From CBw a single Tab then leads to CBl, which gives a real entry by keyboard.
            combo(d, "CBn")->setFocus();
            typeContract(d, contract);
            combo(d, "CBw")->setFocus();
            QTest::keyClick(combo(d, "CBw"), Qt::Key_Tab); // into the tricks list
            return QApplication::focusWidget() == tricks;
        };
        QVERIFY(enterTricks("3 NT"));
        // "3 NT" needs 9 tricks, so at most 4 over and 9 down are possible: 1 + 4 + 9 = 14
        // entries. Over and down alternate until the overtricks run out.
        QCOMPARE(items(tricks), (QStringList{"=", "+1", "-1", "+2", "-2", "+3", "-3", "+4", "-4", "-5", "-6", "-7",
                                             "-8", "-9"}));
        QCOMPARE(tricks->currentText(), QString("+1"));
        QVERIFY(enterTricks("6 s x"));
        // "6 S" needs 12 tricks, which leaves 1 over and 12 down, again 14 entries. "+1" is in
        // both lists and therefore stays chosen.
        QCOMPARE(items(tricks), (QStringList{"=", "+1", "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9", "-10",
                                             "-11", "-12"}));
        QCOMPARE(tricks->currentText(), QString("+1"));
        saveScreenshot(&d, "correction-dialog-tricks");
        // A passed board has no tricks to record, so the list empties and the choice is lost with
        // it.
        QVERIFY(enterTricks("PASS"));
        QCOMPARE(tricks->count(), 0);
        QVERIFY(enterTricks("7 H"));
        // "7 H" needs 13 tricks: "=" and 13 down make 14 entries without any overtrick. Nothing is
        // chosen, since the empty list before left no choice to keep and "+1" no longer exists.
        QCOMPARE(tricks->count(), 14);
        QCOMPARE(tricks->currentIndex(), -1);
        // The rebuilt list is stored in the form as well, so a choice there refers to the same
        // entries as the one on screen.
        QCOMPARE(form.tricks, items(tricks));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestCorrectionDialog)
#include "tst_correctiondialog.moc"
