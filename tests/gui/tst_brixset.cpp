/*
 * Drives the path setup window TForm1 and its warning TRegForm with simulated clicks and keys,
 * then checks the boxes, the focus and the stored settings. Each case gets a settings folder of
 * its own, while the small fixture files are written once and shared. Settings must be seeded
 * before a form is built, because the form fills its boxes during construction. A dialog opened by
 * a click is answered by a callback queued with DialogSeam before that click, and cleanup() checks
 * that queued warnings and messages were used up.
 */
#include "base/StoredPaths.h"
#include "base/UserSettings.h"
#include "gui/common/AboutBox.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FileDialog.h"
#include "gui/common/FormFrame.h"
#include "gui/common/MessageDialog.h"
#include "gui/pathsetup/PathSetupForm.h"
#include "gui/pathsetup/RegWarningForm.h"
#include "tests/support/forms/FormChildren.h"
#include "tests/support/forms/FormTest.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Boxes and buttons are found by object name. An unknown name gives null, and most callers use the
// result at once, so these names must match those set in the form.
QLineEdit *edit(const TForm1 &form, const char *name) { return form.findChild<QLineEdit *>(name); }
QPushButton *button(const QWidget &form, const char *name) { return form.findChild<QPushButton *>(name); }

// One of the two values is enough to count as stored, so a half-finished write is noticed too. The
// settings are opened anew on each call and so follow the folder chosen last.
bool keyExists()
{
    UserSettings stored("QVX", "Tarn Vornik");
    return stored.contains("Tarn") || stored.contains("BMPro");
}

// Writes both values directly, without the form's checks, so a test can also seed paths to files
// that do not exist, such as "stary.ini".
void store(const QString &tarn, const QString &bmpro)
{
    UserSettings stored("QVX", "Tarn Vornik");
    stored.setValue("Tarn", tarn);
    stored.setValue("BMPro", bmpro);
}

} // namespace

// The members below are filled once in initTestCase() and only read afterwards. Tests that need
// another file, or one to delete, create it under a name of their own.
class TestBrixset : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    // Path of an INI file whose NAZWISKA section names m_namesBase, so a test can tell that the
    // INI file was really read and not just located.
    QString m_tarnIni;
    QString m_namesBase;
    QString m_bmpro;

private slots:
    // The order matters: the folder's paths are put together first, because the text of TARN.INI
    // contains the full path of the names base.
    void initTestCase()
    {
        requireDialogAnswers();
        m_tarnIni = m_files.filePath("TARN.INI");
        m_namesBase = m_files.filePath("NAZWISKA.BAN");
        m_bmpro = m_files.filePath("BMPro.exe");
        // One byte is enough content, since these tests depend on the file being there and not on
        // what it holds.
        writeFileBytes(m_namesBase, "x");
        writeFileBytes(m_bmpro, "x");
        writeFileBytes(m_tarnIni, "[OGOLNE]\r\n[NAZWISKA]\r\n" + m_namesBase.toUtf8() + "\r\n");
    }

    // Every test starts on a machine where brixset has never run.
    void init()
    {
        // Qt Test calls init() for every data row as well as for every plain test, so the counter
        // runs over rows: settings1, settings2 and so on. Without it, values accepted in one row
        // would be offered in the next.
        static int run = 0;
        const QString dir = m_files.filePath(QString("settings%1").arg(++run));
        QDir().mkpath(dir);
        keepSettingsIn(dir);
        // Proves that the redirection took effect. Many tests later read keyExists() as evidence
        // that the form wrote nothing, which needs this empty start.
        QVERIFY(!keyExists());
    }

    // Unused answers are checked before they are cleared, since clearing would remove the
    // evidence. Clearing then keeps a leftover from answering a dialog in the next test.
    void cleanup()
    {
        QVERIFY2(!DialogSeam<TRegForm>::hasAnswer(), "an answer was set for a warning that never came");
        QVERIFY2(!DialogSeam<TMyDlgForm>::hasAnswer(), "an answer was set for a message that never came");
        DialogSeam<TRegForm>::clearAnswers();
        DialogSeam<TMyDlgForm>::clearAnswers();
        FileDialog::clearNextFileNames();
    }

    // The form is not shown here: title, flags, icons, tab order and the initial focus must all be
    // in place once the constructor has returned.
    void window()
    {
        TForm1 form;
        QCOMPARE(form.windowTitle(), QString("Programowe otoczenie Tarna Vornika"));
        QCOMPARE(outerSize(&form), QSize(472, 198));
        // Equal limits mean that the user cannot resize the window, which the fixed coordinates in
        // layout_data() rely on.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.findChild<QLabel *>("Label1")->text(), QString("Lokalizacja Tarn.INI"));
        QCOMPARE(form.findChild<QLabel *>("Label2")->text(), QString("Lokalizacja BMPro.exe"));
        QVERIFY(button(form, "BitBtn4")->isDefault());
        // Enter in a box goes to the default button, so no other button may claim that role.
        // enterAccepts() depends on it.
        for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn5"})
            QVERIFY2(!button(form, name)->isDefault(), name);
        for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn3"}) {
            QVERIFY2(button(form, name)->text().isEmpty(), name);
            QVERIFY2(!button(form, name)->icon().isNull(), name);
        }
        QVERIFY(!button(form, "BitBtn4")->icon().isNull());
        // QWidget::focusWidget() returns the child that last asked for focus, even in a hidden
        // window, so no active window is needed.
        QCOMPARE(form.focusWidget(), button(form, "BitBtn4"));

        QCOMPARE(tabChain(button(form, "BitBtn4")),
                 (QStringList{"BitBtn4", "BitBtn5", "Edit1", "BitBtn1", "Edit2", "BitBtn2", "BitBtn3"}));
    }

    // Positions are relative to the form. Each browse button touches its box: Edit1 starts at 36
    // and is 311 wide, so it ends where BitBtn1 begins, at 347.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // an empty size: the position only
        QTest::newRow("Label1") << "Label1" << QRect(38, 34, 0, 0);
        QTest::newRow("Edit1") << "Edit1" << QRect(36, 48, 311, 21);
        QTest::newRow("BitBtn1") << "BitBtn1" << QRect(347, 48, 21, 21);
        QTest::newRow("Label2") << "Label2" << QRect(38, 84, 0, 0);
        QTest::newRow("Edit2") << "Edit2" << QRect(36, 98, 311, 21);
        QTest::newRow("BitBtn2") << "BitBtn2" << QRect(347, 98, 21, 21);
        QTest::newRow("BitBtn4") << "BitBtn4" << QRect(388, 34, 47, 47);
        QTest::newRow("BitBtn5") << "BitBtn5" << QRect(388, 84, 47, 47);
        QTest::newRow("BitBtn3") << "BitBtn3" << QRect(388, 4, 47, 28);
    }

    // A label's size is left open because it follows the font. QRect(38, 34, 0, 0) counts as
    // empty, so for Label1 just the point (38, 34) is compared.
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        TForm1 form;
        auto *w = form.findChild<QWidget *>(name);
        QVERIFY(w);
        if (geometry.isEmpty())
            QCOMPARE(w->pos(), geometry.topLeft());
        else
            QCOMPARE(w->geometry(), geometry);
        QVERIFY(form.rect().contains(w->geometry()));
        // The boxes start at 48 and 98. Label1 at y 34 may therefore be at most 14 pixels high, as
        // 34 + 14 - 1 gives a bottom of 47. Label2 at 84 has the same room before 98.
        if (auto *label = qobject_cast<QLabel *>(w)) // the caption stands above its box
            QVERIFY(label->geometry().bottom() < 48 || (label->y() > 70 && label->geometry().bottom() < 98));
    }

    // An empty variable must count like an unset one. Otherwise the offered path would lack its
    // folder and begin with "\Bridgemate Pro".
    void firstStartOffersTheDefaults_data()
    {
        QTest::addColumn<int>("programFiles"); // 0 unset, 1 empty, 2 set
        QTest::addColumn<QString>("bmpro");
        QTest::newRow("unset") << 0 << "C:\\Program Files\\Bridgemate Pro\\BMPro.exe";
        QTest::newRow("empty") << 1 << "C:\\Program Files\\Bridgemate Pro\\BMPro.exe";
        QTest::newRow("set") << 2 << "D:\\Programy\\Bridgemate Pro\\BMPro.exe";
    }

    void firstStartOffersTheDefaults()
    {
        QFETCH(int, programFiles);
        QFETCH(QString, bmpro);
        ProgramFilesVariables variables;
        // An invalid QVariant stands for unset and a QVariant holding an empty string for set but
        // empty. This has to happen before the form is built, since the default path is worked out
        // then.
        variables.set(programFiles == 0 ? QVariant() : QVariant(programFiles == 1 ? QString() : QString("D:\\Programy")));
        TForm1 form;
        QCOMPARE(edit(form, "Edit1")->text(), QString("X:\\EXE\\TARN.INI"));
        QCOMPARE(edit(form, "Edit2")->text(), bmpro);
        QVERIFY(!keyExists()); // opening stores nothing
    }

    // The two boxes fall back independently: once the INI file is gone, Edit1 shows the default
    // while Edit2 keeps its stored path. The second form is needed because the first has already
    // read its paths.
    void storedPathsAreOfferedWhileTheirFilesExist()
    {
        const QString gone = m_files.filePath("USUNIETY.INI");
        writeFileBytes(gone, "x");
        store(gone, m_bmpro);
        {
            TForm1 form;
            QCOMPARE(edit(form, "Edit1")->text(), gone);
            QCOMPARE(edit(form, "Edit2")->text(), m_bmpro);
        }
        QVERIFY(QFile::remove(gone));
        TForm1 form;
        QCOMPARE(edit(form, "Edit1")->text(), QString("X:\\EXE\\TARN.INI"));
        QCOMPARE(edit(form, "Edit2")->text(), m_bmpro);
    }

    // On a new machine there is no key yet: accepting creates it, and brix
    // reads at its next start what was chosen here.
    void acceptStoresWhatBrixReads()
    {
        // The boxes get blanks and a tab around the paths, and the stored values must come back
        // without them. A path stored untrimmed would fail the comparisons below.
        TForm1 form;
        form.show();
        edit(form, "Edit1")->setText("  " + m_tarnIni + " \t");
        edit(form, "Edit2")->setText(" " + m_bmpro + "  ");
        QTest::mouseClick(button(form, "BitBtn4"), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));

        const StoredPaths stored = ReadStoredPaths();
        QCOMPARE(stored.tarnIni, m_tarnIni);
        QCOMPARE(stored.bmpro, m_bmpro);
        // Goes one step further than the stored text: the names base path can only come from
        // opening the accepted TARN.INI and reading its NAZWISKA section.
        const StartupPaths state = ReadStartupPaths();
        QCOMPARE(state.namesBasePath, m_namesBase);
        QCOMPARE(state.bmproPath, m_bmpro);
    }

    // The key goes to Edit2 and not to a button, so this covers the way from a box to the default
    // button. Edit1 already holds a valid path from store(), leaving nothing to stop the
    // acceptance.
    void enterAccepts()
    {
        store(m_tarnIni, m_bmpro);
        const QString other = m_files.filePath("INNY.exe");
        writeFileBytes(other, "x");
        TForm1 form;
        form.show();
        edit(form, "Edit2")->setText(other);
        QTest::keyClick(edit(form, "Edit2"), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(ReadStoredPaths().bmpro, other);
    }

    // Blanks must be treated like an empty path, and a folder must be refused although it exists,
    // because a file is required.
    void missingTarnIniWarns_data()
    {
        QTest::addColumn<QString>("tarnIni"); // "<dir>" stands for the test's folder
        QTest::newRow("no such file") << "<dir>/BRAK.INI";
        QTest::newRow("the default on a machine without X:") << "X:\\EXE\\TARN.INI";
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("a folder") << "<dir>";
    }

    void missingTarnIniWarns()
    {
        QFETCH(QString, tarnIni);
        // Recognisable old values, so that the end of the test can tell "left alone" from
        // "overwritten" or "erased".
        store("stary.ini", "stary.exe");
        TForm1 form;
        form.show();
        // "<dir>/BRAK.INI" becomes a path in the temporary folder. Rows without the marker pass
        // through unchanged.
        edit(form, "Edit1")->setText(QString(tarnIni).replace("<dir>", m_files.path()));
        edit(form, "Edit2")->setText(m_bmpro);
        // Puts the focus elsewhere first, so that finding it on Edit1 afterwards proves that the
        // refusal moved it there.
        button(form, "BitBtn4")->setFocus();
        QString caption, text;
        QWidget *owner = nullptr;
        // The callback runs inside the click on BitBtn4 below. It copies what it needs into
        // locals, because the warning may be gone once the click returns, and it presses the real
        // OKButton so that the form receives a genuine result.
        DialogSeam<TRegForm>::setNextAnswer([&](TRegForm &warning) {
            caption = warning.windowTitle();
            text = warning.findChild<QLabel *>("Label1")->text();
            owner = warning.parentWidget();
            warning.show();
            QTest::mouseClick(warning.findChild<QPushButton *>("OKButton"), Qt::LeftButton);
            return warning.result();
        });
        QTest::mouseClick(button(form, "BitBtn4"), Qt::LeftButton);
        QCOMPARE(caption, QString("UWAGA !!!"));
        QCOMPARE(text, TRegForm::warningText());
        QCOMPARE(owner, &form);
        QVERIFY(form.isVisible());
        QCOMPARE(form.focusWidget(), edit(form, "Edit1"));
        QCOMPARE(ReadStoredPaths().tarnIni, QString("stary.ini"));
        QCOMPARE(ReadStoredPaths().bmpro, QString("stary.exe"));
    }

    // A valid TARN.INI gets the check as far as the second path. Nothing may be stored then, not
    // even the valid first path, so the two values are saved together or not at all.
    void missingBmproOnlyMovesTheFocus()
    {
        TForm1 form;
        form.show();
        edit(form, "Edit1")->setText(m_tarnIni);
        edit(form, "Edit2")->setText(m_files.filePath("BRAK.exe"));
        // The counts are compared with their values just before the click, so dialogs shown by
        // earlier tests do not matter.
        const int warningsBefore = DialogSeam<TRegForm>::shownCount();
        const int messagesBefore = DialogSeam<TMyDlgForm>::shownCount();
        QTest::mouseClick(button(form, "BitBtn4"), Qt::LeftButton);
        QCOMPARE(DialogSeam<TRegForm>::shownCount(), warningsBefore);
        QCOMPARE(DialogSeam<TMyDlgForm>::shownCount(), messagesBefore);
        QVERIFY(form.isVisible());
        QCOMPARE(form.focusWidget(), edit(form, "Edit2"));
        QVERIFY(!keyExists());
    }

    void escapeAndCancelStoreNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("BitBtn5") << false;
    }

    // Both the stored paths and the newly typed one point to existing files, so accepting would
    // have succeeded. An unchanged BMPro path is therefore due to Esc or BitBtn5 and not to a
    // failed check.
    void escapeAndCancelStoreNothing()
    {
        QFETCH(bool, escape);
        store(m_tarnIni, m_bmpro);
        const QString other = m_files.filePath("INNY.exe");
        writeFileBytes(other, "x");
        TForm1 form;
        form.show();
        edit(form, "Edit2")->setText(other);
        if (escape)
            QTest::keyClick(edit(form, "Edit2"), Qt::Key_Escape);
        else
            QTest::mouseClick(button(form, "BitBtn5"), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(ReadStoredPaths().tarnIni, m_tarnIni);
        QCOMPARE(ReadStoredPaths().bmpro, m_bmpro);
    }

    void settingsThatCannotBeWrittenAreReported()
    {
        // The settings folder cannot be made: a file stands where it belongs.
        const QString blocked = m_files.filePath("blocked");
        QDir().mkpath(blocked);
        writeFileBytes(blocked + "/QVX", "not a folder");
        // Replaces the folder set by init() for this test alone; the next init() chooses a fresh
        // one. It comes before the click, so the save meets the blocked path.
        keepSettingsIn(blocked);
        TForm1 form;
        form.show();
        edit(form, "Edit1")->setText(m_tarnIni);
        edit(form, "Edit2")->setText(m_bmpro);
        QString caption, text;
        // Both paths are valid, so the form reaches the save and its failure is what brings up the
        // message. The returned 1 closes that message without showing it.
        DialogSeam<TMyDlgForm>::setNextAnswer([&](TMyDlgForm &d) {
            caption = d.windowTitle();
            text = d.messageLabel()->text();
            return 1;
        });
        QTest::mouseClick(button(form, "BitBtn4"), Qt::LeftButton);
        QCOMPARE(caption, QString("BŁĄD!"));
        QVERIFY2(text.startsWith("Nie udało się zapisać ścieżek"), qPrintable(text));
        QVERIFY(form.isVisible()); // nothing was stored, so nothing is claimed
    }

    void browse_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("filter");
        QTest::newRow("TARN.INI") << "BitBtn1" << "Edit1" << "TARN.INI (TARN.INI);;Wszystkie pliki (*.*)";
        QTest::newRow("BMPro.exe") << "BitBtn2" << "Edit2" << "BMPro.exe (BMPro.exe);;Programy (*.exe)";
    }

    // The fetched variable named button hides the helper of the same name, which is why this test
    // calls findChild directly.
    void browse()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, filter);
        TForm1 form;
        form.show();
        auto *line = form.findChild<QLineEdit *>(box);
        // The folder "stara" is never created: the old path must be handed to the file dialog as
        // it stands, whether or not it exists.
        const QString before = m_files.filePath("stara/sciezka.ini");
        line->setText(before);

        const QString chosen = m_files.filePath("wybrany.plik");
        FileDialog::setNextFileName(chosen);
        QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);
        // The chosen name was built with forward slashes, while the box must show the platform's
        // own separators.
        QCOMPARE(line->text(), QDir::toNativeSeparators(chosen));
        QCOMPARE(FileDialog::qtFilter(FileDialog::lastRequest().filter), filter);
        QCOMPARE(FileDialog::lastRequest().directory, before); // the file preset, in its folder
        QVERIFY(!FileDialog::lastRequest().save);

        // The second round starts from the name chosen in the first, so a cancel that cleared the
        // box or restored the older path would be caught.
        FileDialog::setNextFileName(QString()); // cancelled
        QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(line->text(), QDir::toNativeSeparators(chosen));
        QVERIFY(!keyExists());
    }

    // If the box never opened, the caption would stay empty and the comparison would fail. That
    // matters because cleanup() does not look at TAbout answers.
    void aboutButton()
    {
        TForm1 form;
        QString caption;
        QWidget *owner = nullptr;
        DialogSeam<TAbout>::setNextAnswer([&](TAbout &box) {
            caption = box.windowTitle();
            owner = box.parentWidget();
            return 1;
        });
        QTest::mouseClick(button(form, "BitBtn3"), Qt::LeftButton);
        QCOMPARE(caption, QString("o programie..."));
        QCOMPARE(owner, &form);
    }

    void warningWindow()
    {
        TRegForm warning;
        QCOMPARE(warning.windowTitle(), QString("UWAGA !!!"));
        QCOMPARE(warning.size(), QSize(709, 288));
        QCOMPARE(warning.minimumSize(), warning.maximumSize());
        auto *text = warning.findChild<QLabel *>("Label1");
        QCOMPARE(text->text(),
                 QString("\n      Ścieżka do pliku TARN.INI powinna być taka, z jaką używa jej Tarn,\n"
                         "      standardowo X:\\EXE\\TARN.INI. Jeśli tak jest, ale widzisz ten komunikat,\n"
                         "      to uruchom Tarna, a potem ponownie kliknij OK"));
        // 19 pixels high in the designed face; smaller where a wider face
        // stands in, so that every line ends short of the right edge.
        QVERIFY(text->font().pixelSize() <= 19 && text->font().pixelSize() >= 12);
        // Each line is measured by itself, because with word wrap on, a line that is too wide
        // would break in two instead of being cut off. The 12 pixels are the margin kept free on
        // the right.
        for (const QString &line : text->text().split('\n'))
            QVERIFY2(QFontMetrics(text->font()).horizontalAdvance(line) <= text->width() - 12, qPrintable(line));
        QVERIFY(text->wordWrap());
        // The label covers the whole window, button area included. The leading line break and the
        // six spaces in the text are what hold it off the edges.
        QCOMPARE(text->geometry(), warning.rect());
        // The text ends above the button, whatever font stands in.
        const QRect needed = QFontMetrics(text->font())
                                 .boundingRect(QRect(0, 0, text->width(), 1000), Qt::TextWordWrap, text->text());
        // 222 is the top of OKButton. The height is measured with wrapping at the label's real
        // width; the 1000 is just ample room.
        QVERIFY(needed.height() < 222);

        auto *ok = warning.findChild<QPushButton *>("OKButton");
        QCOMPARE(ok->geometry(), QRect(316, 222, 75, 25));
        QVERIFY(ok->isDefault());

        // grab() paints the window without showing it. The three points lie near corners, away
        // from text and button, and show that the cream colour reaches the edges on both sides.
        const QImage painted = warning.grab().toImage();
        const QColor cream(255, 251, 240);
        QCOMPARE(QColor(painted.pixel(2, 2)), cream);
        QCOMPARE(QColor(painted.pixel(700, 280)), cream);
        QCOMPARE(QColor(painted.pixel(10, 270)), cream);

        warning.show();
        QTest::keyClick(ok, Qt::Key_Return);
        QVERIFY(!warning.isVisible());
    }

    // Both windows are open together, the warning owned by the form, and the form must still be
    // visible after the warning was shown.
    void pictures()
    {
        TForm1 form;
        form.show();
        saveScreenshot(&form, "brixset");
        TRegForm warning(&form);
        warning.show();
        saveScreenshot(&warning, "brixset-warning");
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(TestBrixset)
#include "tst_brixset.moc"
