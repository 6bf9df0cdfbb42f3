#include "base/UserSettings.h"
#include "tests/support/event/EventFixture.h"
#include "tests/support/forms/FormChildren.h"
#include "tests/support/forms/FormTest.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/mainwindow/MainWindowDriver.h"
#include "tests/support/TestFiles.h"

#include "app/brix/ProgramStart.h"
#include "base/MessageTexts.h"
#include "event/Placement.h"
#include "gui/common/AboutBox.h"
#include "gui/common/FormFrame.h"
#include "gui/common/SplashForm.h"
#include "gui/event/CorrectionDialog.h"
#include "gui/main/DialogPrompts.h"
#include "gui/settings/EventSettingsDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QThread>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace mainwindow;

namespace {

void storePaths(const QString &tarnIni, const QString &bmpro)
{
    UserSettings stored(QStringLiteral("QVX"), QStringLiteral("Tarn Vornik"));
    stored.clear();
    if (!tarnIni.isNull())
        stored.setValue(QStringLiteral("Tarn"), tarnIni);
    if (!bmpro.isNull())
        stored.setValue(QStringLiteral("BMPro"), bmpro);
}

// The settings dialog of the next opening is closed with the button `name`
// ("BitBtn1" Tak, "BitBtn2" Nie, "BitBtn3" Zaniechaj, which the dialog only
// enables once something changed: then the close box).
void answerSettings(const char *name)
{
    DialogSeam<TForm3>::setNextAnswer([name](TForm3 &d) {
        auto *button = child<QPushButton>(d, name);
        if (QLatin1String(name) == QLatin1String("BitBtn3") && !button->isEnabled()) {
            d.reject();
            return d.result();
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return d.result();
    });
}

// Opens the fixture's .bws with the tool bar's second command.
void openExisting(TcollForm &form, const QString &bws, const char *settingsButton = "BitBtn2")
{
    FileDialog::setNextFileName(bws);
    answerSettings(settingsButton);
    click(form, "ToolButton4");
}

// A small event (5 tables, 10 boards, board set j at table t in round r when
// j = t + r - 1), its .bws opened from the tool bar of a shown window.
struct SmallEvent
{
    EventFixture event{1, 5, 5, 2};
    TcollForm form;

    explicit SmallEvent(const QString &programDir) : form({QStringLiteral("brix")}, programDir)
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the window was not shown");
        openExisting(form, event.bwsPath());
    }

    void watch() { click(form, "Button1"); }

    // A result of section 1 as the terminals' server stores it.
    void enter(int table, int round, int board, const char *contract, const char *declarer, const char *result,
               const char *lead = "")
    {
        const std::unique_ptr<BwsDatabase> db = event.open();
        EventFixture::addResult(*db, 1, table, round, board, QString::fromUtf8(contract), QString::fromUtf8(declarer),
                                QString::fromUtf8(result), QString::fromUtf8(lead));
    }

    // The results this copy has taken over.
    int marked() const
    {
        const std::unique_ptr<BwsDatabase> db = event.open();
        return db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0"));
    }
};

QRgb background(const QWidget *w, QPalette::ColorRole role) { return w->palette().color(role).rgb() & 0xFFFFFF; }

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_programDir;

    void cleanupSeams()
    {
        DialogSeam<TMyDlgForm>::clearAnswers();
        DialogSeam<TForm3>::clearAnswers();
        FileDialog::clearNextFileNames();
    }

private slots:
    void initTestCase()
    {
        requireDialogAnswers();
        keepSettingsIn(m_dir.filePath(QStringLiteral("settings")));
        // The per-user folders of this test, never the user's own.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
        m_programDir = m_dir.filePath(QStringLiteral("program"));
        QDir().mkpath(m_programDir);
    }

    void init() { storePaths(QString(), QString()); }
    void cleanup()
    {
        QVERIFY2(!DialogSeam<TMyDlgForm>::hasAnswer(), "a message the test expected was not shown");
        QVERIFY2(!DialogSeam<TForm3>::hasAnswer(), "the settings dialog the test expected was not shown");
        QVERIFY2(!FileDialog::hasNextFileName(), "a file dialog the test expected was not shown");
        cleanupSeams();
    }

    // What a director sees when brix starts: the caption, the size, the tool
    // bar with its four commands and their hints, nothing else.
    void startsWithTheToolBarOnly()
    {
        TcollForm form({QStringLiteral("brix")}, m_programDir);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The offscreen platform's pointer starts over the first button, and
        // moving it tells the button nothing: the picture shows no pointer.
        child(form, "ToolButton2")->setAttribute(Qt::WA_UnderMouse, false);
        saveScreenshot(&form, QStringLiteral("main-window-start"));

        QCOMPARE(form.windowTitle(), QStringLiteral("Z pierniczków do Tarna"));
        QCOMPARE(outerSizeOfClient(form.size()), QSize(500, 256));
        QCOMPARE(child(form, "ToolBar1")->height(), 29);
        const struct
        {
            const char *name;
            const char *hint;
        } commands[] = {{"ToolButton2", "Otwórz turniej Tarna"},
                        {"ToolButton4", "Otwórz bazę pierniczkową"},
                        {"ToolButton8", "o programie..."},
                        {"ToolButton6", "Wyjście"}};
        int lastRight = -1;
        for (const auto &c : commands) {
            auto *b = child<QToolButton>(form, c.name);
            QVERIFY2(b, c.name);
            QVERIFY(b->isVisible() && b->isEnabled());
            QCOMPARE(b->toolTip(), QString::fromUtf8(c.hint));
            QVERIFY2(!b->icon().isNull(), c.name);
            QVERIFY2(b->geometry().left() >= lastRight, "the commands stand left to right in their order");
            lastRight = b->geometry().right();
        }
        for (const auto &[name, width] : {std::pair{"ToolButton1", 8}, {"ToolButton3", 8}, {"ToolButton5", 8},
                                          {"ToolButton7", 316}})
            QCOMPARE(child(form, name)->width(), width);
        // The wide separator pushes the end command to the right.
        QVERIFY(child(form, "ToolButton6")->geometry().left() > 400);

        for (const char *hidden : {"StringGrid1", "Label2", "Edit1", "Button1", "Button2", "Label3", "btnIDS",
                                   "CheckBoxCezar"})
            QVERIFY2(child(form, hidden)->isHidden(), hidden);
        QCOMPARE(child<QAbstractButton>(form, "btnIDS")->text(), QStringLiteral("Czytaj identyfikatory"));
        QCOMPARE(child<QCheckBox>(form, "CheckBoxCezar")->text(), QStringLiteral("cezarowe"));
        QVERIFY(child<QCheckBox>(form, "CheckBoxCezar")->isChecked());
        QCOMPARE(child<QLabel>(form, "Label2")->text(), QStringLiteral("Co ile sekund:"));
        QCOMPARE(child(form, "Button1")->toolTip(), QStringLiteral("Start"));
        QCOMPARE(child(form, "Button2")->toolTip(), QStringLiteral("Stop"));
        QCOMPARE(background(child(form, "Edit1"), QPalette::Base), QRgb(0xFFFFE1));
        QCOMPARE(background(child(form, "Label3"), QPalette::Window), QRgb(0xA6CAF0));
        QCOMPARE(background(child(form, "Label3"), QPalette::WindowText), QRgb(0x000080));
        QVERIFY(child(form, "Label3")->font().bold());
        QCOMPARE(child<QLabel>(form, "Label3")->alignment(), Qt::AlignCenter);

        QCOMPARE(form.timer()->interval(), 10000);
        QVERIFY(!form.timer()->isActive());
        QCOMPARE(form.state().percentDefault, 2);
        QVERIFY(form.gridView()->cellClickValid());
        QVERIFY(!form.pollingOn() && !form.transferBusy());

        auto *menu = form.popupMenu();
        QStringList items;
        for (QAction *a : menu->actions())
            items << a->objectName() + QLatin1Char('=') + a->text();
        QCOMPARE(items, QStringList({QStringLiteral("Poprawzapis1=Popraw zapis"),
                                     QStringLiteral("Zgazaznaczenie1=Zgaś zaznaczenie"),
                                     QStringLiteral("Zgawszystkiezaznaczenia1=Zgaś wszystkie zaznaczenia")}));
        QCOMPARE(menu->defaultAction()->objectName(), QStringLiteral("Poprawzapis1"));
        QVERIFY(menu->defaultAction()->font().bold());
    }

    // The start of the program: the splash up (with the hourglass) while the
    // main window is created and for its delay after that, then gone.
    void programStart()
    {
        bool waited = false;
        const std::unique_ptr<TcollForm> form = StartBrix({QStringLiteral("brix"), QStringLiteral("2")},
                                                          [&](TsplashForm &splash, int delayMs) {
            waited = true;
            QVERIFY(splash.isVisible());
            QCOMPARE(delayMs, 2600);
            QCOMPARE(TsplashForm::versionWord(), QStringLiteral("wersja"));
            QVERIFY(child<QLabel>(splash, "Label1")->text().endsWith(QStringLiteral(", wersja 3.0.3")));
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // The main window exists already, and is not shown yet.
            bool created = false;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<TcollForm *>(w) && w->isHidden())
                    created = true;
            QVERIFY(created);
        });
        QVERIFY(waited);
        QVERIFY(form);
        QCOMPARE(form->settings().processedSlot, 2);
        QVERIFY(!QApplication::overrideCursor());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<TsplashForm *>(w), "the splash is gone");
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("processedSlot");
        QTest::newRow("none") << QStringList{"brix"} << 0;
        QTest::newRow("1") << QStringList{"brix", "1"} << 1;
        QTest::newRow("3") << QStringList{"brix", "3"} << 3;
        QTest::newRow("4") << QStringList{"brix", "4"} << 4;
        QTest::newRow("0") << QStringList{"brix", "0"} << 0;
        QTest::newRow("5") << QStringList{"brix", "5"} << 0;
        QTest::newRow("negative") << QStringList{"brix", "-2"} << 0;
        QTest::newRow("text") << QStringList{"brix", "x"} << 0;
        QTest::newRow("number and text") << QStringList{"brix", "3x"} << 0;
        QTest::newRow("second argument ignored") << QStringList{"brix", "x", "3"} << 0;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, processedSlot);
        TcollForm form(arguments, m_programDir);
        QCOMPARE(form.settings().processedSlot, processedSlot);
    }

    // The stored paths and TARN.INI, read when the window is created.
    void startupPaths_data()
    {
        QTest::addColumn<QByteArray>("tarnIni");   // contents; empty: no such file
        QTest::addColumn<bool>("bmproExists");
        QTest::addColumn<bool>("namesBaseFound");
        QTest::addColumn<bool>("bmproFound");
        const QByteArray names = "@NAMES@";
        QTest::newRow("header and path") << QByteArray("[OGOLNE]\r\nX=1\r\n[NAZWISKA]\r\n" + names + "\r\n") << true
                                         << true << true;
        QTest::newRow("lower case header with blanks") << QByteArray("  [nazwiska]  \r\n" + names + "\r\n") << true
                                                       << true << true;
        QTest::newRow("header with more text") << QByteArray("[NAZWISKA] i inne\r\n" + names + "\r\n") << false
                                               << true << false;
        QTest::newRow("header on the last line") << QByteArray("[OGOLNE]\r\n[NAZWISKA]\r\n") << true << false << true;
        QTest::newRow("empty line, later header")
            << QByteArray("[NAZWISKA]\r\n\r\n[NAZWISKA]\r\n" + names + "\r\n") << true << true << true;
        QTest::newRow("no header") << QByteArray("[OGOLNE]\r\n" + names + "\r\n") << true << false << true;
        QTest::newRow("no TARN.INI") << QByteArray() << false << false << false;
    }

    void startupPaths()
    {
        QFETCH(QByteArray, tarnIni);
        QFETCH(bool, bmproExists);
        QFETCH(bool, namesBaseFound);
        QFETCH(bool, bmproFound);
        QTemporaryDir dir;
        const QString namesBase = dir.filePath(QStringLiteral("NAZWISKA.BAN"));
        writeFileBytes(namesBase, "x");
        const QString ini = dir.filePath(QStringLiteral("TARN.INI"));
        if (!tarnIni.isEmpty())
            writeFileBytes(ini, QByteArray(tarnIni).replace("@NAMES@", namesBase.toLocal8Bit()));
        const QString bmpro = dir.filePath(QStringLiteral("BMPro.exe"));
        if (bmproExists)
            writeFileBytes(bmpro, "x");
        storePaths(ini, bmpro);

        TcollForm form({QStringLiteral("brix")}, m_programDir);
        QCOMPARE(form.settings().namesBasePath, namesBaseFound ? namesBase : QString());
        QCOMPARE(form.settings().bmproPath.isEmpty(), !bmproFound);
    }

    // A TARN.INI that cannot be read through ends the reading of the start-up
    // paths with its error in a box; the window still opens, without a names
    // base.
    void unreadableTarnIniIsReported()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("TARN.INI"));
        QFile big(ini);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.write("[NAZWISKA]\r\n"));
        QVERIFY(big.resize(5 * 1024 * 1024)); // far beyond any TARN.INI
        big.close();
        const QString bmpro = dir.filePath(QStringLiteral("BMPro.exe"));
        writeFileBytes(bmpro, "x");
        storePaths(ini, bmpro);

        Messages messages;
        messages.answerNext(DialogResult::Ok);
        TcollForm form({QStringLiteral("brix")}, m_programDir);
        QCOMPARE(messages.kinds, QList<int>{1});
        QVERIFY2(messages.texts.first().contains(QStringLiteral("TARN.INI")), qPrintable(messages.texts.first()));
        QCOMPARE(form.windowTitle(), QStringLiteral("Z pierniczków do Tarna"));
        QVERIFY(child(form, "ToolButton2")->isEnabled());
        QCOMPARE(form.settings().namesBasePath, QString());
        QCOMPARE(form.settings().bmproPath, bmpro);
    }

    // The folder of sector patterns: BMT beside the program, made at every
    // start; where it cannot be made, a folder of the user's own. The pattern
    // dialogs start there.
    void patternFolder()
    {
        const QString beside = QDir(m_programDir).filePath(QStringLiteral("BMT"));
        QDir(beside).removeRecursively();
        {
            TcollForm form({QStringLiteral("brix")}, m_programDir);
            QVERIFY(QFileInfo(beside).isDir());
            QCOMPARE(QDir::fromNativeSeparators(form.patternDirectory()), beside);
            QVERIFY(!form.patternDirectoryIsPerUser());
        }
        QVERIFY(QDir(beside).removeRecursively());
        {
            TcollForm form({QStringLiteral("brix")}, m_programDir);
            QVERIFY2(QFileInfo(beside).isDir(), "made again at the next start");
        }

        // An install folder where BMT cannot be made (a file stands in its
        // way, which stops an administrator too).
        QTemporaryDir install;
        writeFileBytes(install.filePath(QStringLiteral("BMT")), "not a folder");
        TcollForm form({QStringLiteral("brix")}, install.path());
        QVERIFY(form.patternDirectoryIsPerUser());
        const QString perUser = QDir::fromNativeSeparators(form.patternDirectory());
        // The user's own data folder: the test's (XDG_DATA_HOME) off Windows,
        // %LOCALAPPDATA% of the test's Wine prefix on Windows.
        const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY2(perUser.startsWith(dataHome + QLatin1Char('/')), qPrintable(perUser + " " + dataHome));
        QVERIFY(perUser.endsWith(QStringLiteral("/BMT")));
        QVERIFY(QFileInfo(perUser).isDir());

        DialogPrompts prompts(&form, form.patternDirectory());
        FileDialog::setNextFileName(QString());
        QCOMPARE(prompts.choosePatternToLoad(), QString());
        QCOMPARE(FileDialog::lastRequest().directory, form.patternDirectory());
        QCOMPARE(FileDialog::lastRequest().filter, QStringLiteral("Wzór sektora nietypowego|*.bmt"));
        QCOMPARE(FileDialog::lastRequest().defaultSuffix, QStringLiteral("bmt"));
        QVERIFY(!FileDialog::lastRequest().save);
        FileDialog::setNextFileName(QString());
        QCOMPARE(prompts.choosePatternToSave(), QString());
        QCOMPARE(FileDialog::lastRequest().directory, form.patternDirectory());
        QCOMPARE(FileDialog::lastRequest().filter, QStringLiteral("Wzór sektora nietypowego|*.bmt"));
        QVERIFY(FileDialog::lastRequest().save);
    }

    // Tarn's files come from Windows: the open dialogs list them whatever
    // the case of their names. The real dialog is opened and read.
    void openDialogsListAnyCase_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("tournaments") << "ToolButton2" << QStringList{"LIGA.INF", "puchar.inf", "Para.Ind"};
        QTest::newRow("databases") << "ToolButton4" << QStringList{"LIGA.BWS", "para.bws"};
    }

    void openDialogsListAnyCase()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        for (const char *name : {"LIGA.INF", "puchar.inf", "Para.Ind", "LIGA.BWS", "para.bws", "LIGA.INR", "notes.txt"})
            writeFileBytes(dir.filePath(QString::fromLatin1(name)), "x");

        TcollForm form({QStringLiteral("brix")}, m_programDir);
        QStringList seen;
        QString caption;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            dialog->setDirectory(dir.path());
            auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
            auto rows = [&] { return view->model()->rowCount(view->rootIndex()); };
            (void)QTest::qWaitFor([&] { return rows() >= listed.size(); }, 5000);
            QTest::qWait(50); // a name the filter lets through late would come now
            for (int r = 0; r < rows(); ++r)
                seen << view->model()->index(r, 0, view->rootIndex()).data().toString();
            dialog->reject();
        });
        requireDialogAnswers(false);
        click(form, command.toLatin1().constData());
        requireDialogAnswers(true);
        seen.sort();
        listed.sort();
        QCOMPARE(seen, listed);
        QVERIFY(!caption.isEmpty());
        // Cancelled: nothing opened, the commands still there.
        QVERIFY(child(form, "ToolButton2")->isEnabled());
        QVERIFY(child(form, "StringGrid1")->isHidden());
    }

    // The grid's window: LayoutGrid sizes the window and the grid; the status
    // line sits under the grid, the polling controls beside it.
    void layout_data()
    {
        QTest::addColumn<int>("sections");
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("boardsPerRound");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("grid");
        QTest::newRow("40 x 60") << 2 << 20 << 3 << QSize(1063, 796) << QSize(961, 628);
        QTest::newRow("5 x 10") << 1 << 5 << 2 << QSize(460, 283) << QSize(223, 118);
    }

    void layout()
    {
        QFETCH(int, sections);
        QFETCH(int, tables);
        QFETCH(int, boardsPerRound);
        QFETCH(QSize, window);
        QFETCH(QSize, grid);
        EventFixture event(sections, tables, 3, boardsPerRound);
        TcollForm form({QStringLiteral("brix")}, m_programDir);
        form.show();
        openExisting(form, event.bwsPath());

        QCOMPARE(outerSizeOfClient(form.size()), window);
        QCOMPARE(form.pos(), QPoint(1, 1));
        saveScreenshot(&form, QStringLiteral("main-window-grid-") + QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' ')));
        QStringList faults = layoutFaults(form);
        faults.removeAll(QStringLiteral("Button1 overlaps Button2")); // Start and Stop share their place
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QWidget *view = child(form, "StringGrid1");
        QCOMPARE(view->size(), grid);
        const QRect g = view->geometry();
        QCOMPARE(child(form, "Label3")->geometry().top(), g.bottom() + 1);
        QCOMPARE(child(form, "Label3")->geometry().left(), g.left() + 1);
        QCOMPARE(child(form, "Label3")->width(), g.width() - 2);
        for (const char *name : {"Label2", "Edit1", "Button1"}) {
            QWidget *w = child(form, name);
            QVERIFY2(!w->isHidden(), name);
            QVERIFY2(w->geometry().left() > g.right(), name);
            QVERIFY2(form.rect().contains(w->geometry()), name);
        }
        QCOMPARE(child(form, "Button2")->geometry(), child(form, "Button1")->geometry());
        QCOMPARE(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("10"));
        QCOMPARE(form.gridView()->currentCell(), GridCell({1, 1}));

        // Anchored: a taller window gives the grid the height, the status
        // line stays under it.
        form.resize(form.width(), form.height() + 40);
        QCOMPARE(view->height(), grid.height() + 40);
        QCOMPARE(child(form, "Label3")->geometry().top(), view->geometry().bottom() + 1);
        QCOMPARE(view->width(), grid.width());
    }

    // After a tournament or a .bws has been opened, both open commands stay
    // disabled for the rest of the run; a command that opened nothing leaves
    // them as they were.
    void openCommands_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("opened, settings Nie") << "Nie" << true;
        QTest::newRow("opened, settings Zaniechaj") << "Zaniechaj" << true;
        QTest::newRow("file dialog cancelled") << "cancel" << false;
        QTest::newRow("no tournament beside the .bws") << "no tournament" << false;
        QTest::newRow("not a database") << "not a database" << false;
    }

    void openCommands()
    {
        QFETCH(QString, how);
        QFETCH(bool, disabled);
        EventFixture event(1, 5, 5, 2);
        TcollForm form({QStringLiteral("brix")}, m_programDir);
        Messages messages;
        if (how == QLatin1String("Nie")) {
            openExisting(form, event.bwsPath(), "BitBtn2");
        } else if (how == QLatin1String("Zaniechaj")) {
            openExisting(form, event.bwsPath(), "BitBtn3");
        } else if (how == QLatin1String("cancel")) {
            FileDialog::setNextFileName(QString());
            click(form, "ToolButton4");
        } else if (how == QLatin1String("no tournament")) {
            QVERIFY(QFile::remove(event.base() + QStringLiteral(".inf")));
            FileDialog::setNextFileName(event.bwsPath());
            messages.answerNext(DialogResult::Ok);
            click(form, "ToolButton4");
            QCOMPARE(messages.kinds, QList<int>{1});
        } else {
            const QString junk = event.base() + QStringLiteral("X.bws");
            writeFileBytes(junk, "not a database at all");
            FileDialog::setNextFileName(junk);
            messages.answerNext(DialogResult::Ok);
            click(form, "ToolButton4");
            QCOMPARE(messages.kinds, QList<int>{1});
            QVERIFY2(messages.texts.first().contains(junk), qPrintable(messages.texts.first()));
        }
        QCOMPARE(child(form, "ToolButton2")->isEnabled(), !disabled);
        QCOMPARE(child(form, "ToolButton4")->isEnabled(), !disabled);
        QCOMPARE(!child(form, "StringGrid1")->isHidden(), disabled);
        if (disabled) {
            QCOMPARE(form.windowTitle(), event.base() + QStringLiteral(" (turniej par)"));
            QCOMPARE(FileDialog::lastRequest().filter, QStringLiteral("Pierniczkowe bazy danych|*.bws"));
            QCOMPARE(FileDialog::lastRequest().defaultSuffix, QStringLiteral("bws"));
            QVERIFY(form.settings().openedExisting);
        } else {
            QCOMPARE(form.windowTitle(), QStringLiteral("Z pierniczków do Tarna"));
        }
    }

    // The seconds box, Start and Stop, and what the status line says.
    void pollingControls_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("interval");
        QTest::newRow("7") << "7" << "7" << 7000;
        QTest::newRow("blanks around") << " 30 " << " 30 " << 30000;
        QTest::newRow("5") << "5" << "5" << 5000;
        QTest::newRow("4 is too short") << "4" << "10" << 10000;
        QTest::newRow("not a number") << "x5" << "10" << 10000;
        QTest::newRow("empty") << "" << "10" << 10000;
        QTest::newRow("too long for the timer") << "3000000" << "10" << 10000;
    }

    void pollingControls()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, interval);
        SmallEvent s(m_programDir);
        TcollForm &form = s.form;
        auto *edit = child<QLineEdit>(form, "Edit1");
        edit->clear();
        QTest::keyClicks(edit, typed);

        click(form, "Button1");
        QCOMPARE(edit->text(), shown);
        QCOMPARE(form.timer()->interval(), interval);
        QCOMPARE(form.settings().pollInterval, interval);
        QVERIFY(form.timer()->isActive());
        QCOMPARE(form.timer()->thread(), QThread::currentThread());
        QVERIFY(form.pollingOn());
        QVERIFY(child(form, "Button1")->isHidden());
        QVERIFY(child(form, "Button2")->isVisible());
        QVERIFY(child(form, "Label3")->isVisible());
        QCOMPARE(status(form), Msg::Watching);

        click(form, "Button2");
        QVERIFY(!form.timer()->isActive());
        QVERIFY(!form.pollingOn());
        QVERIFY(child(form, "Button1")->isVisible());
        QVERIFY(child(form, "Button2")->isHidden());
        QVERIFY(child(form, "Label3")->isHidden());
        QCOMPARE(status(form), QString());
    }

    // A pass that fails shows its error once; ticks that come while the box
    // is open only say "są problemy..."; once it is closed, the event goes on.
    void failingPass_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("score file read-only") << false;
        QTest::newRow("score file removed") << true;
    }

    void failingPass()
    {
        QFETCH(bool, removed);
        SmallEvent s(m_programDir);
        TcollForm &form = s.form;
        s.watch();
        QCOMPARE(status(form), Msg::Watching);

        s.enter(1, 1, 1, "3 NT", "N", "=");
        const QByteArray scoreFile = readFileBytes(s.event.scorePath());
        std::unique_ptr<ReadOnlyFile> readOnly;
        if (removed) {
            QVERIFY(QFile::remove(s.event.scorePath()));
        } else {
            readOnly = std::make_unique<ReadOnlyFile>(s.event.scorePath());
            QVERIFY(readOnly->isReadOnly());
        }

        const int shownBefore = DialogSeam<TMyDlgForm>::shownCount();
        QStringList seen;
        QList<int> boxesWhileOpen;
        bool busyPointerDuringBox = true;
        bool pollingWhileOpen = false;
        DialogSeam<TMyDlgForm>::setNextAnswer([&](TMyDlgForm &box) {
            seen << box.windowTitle() << box.messageLabel()->text();
            seen << status(form);
            busyPointerDuringBox = QApplication::overrideCursor() != nullptr;
            // The timer goes on while the box is open; a grid command that
            // came now would find the pass under way and do nothing.
            form.Timer1Timer();
            form.Timer1Timer();
            form.Zgawszystkiezaznaczenia1Click();
            pollingWhileOpen = form.pollingOn();
            boxesWhileOpen << DialogSeam<TMyDlgForm>::shownCount() - shownBefore;
            seen << status(form);
            return int(DialogResult::Ok);
        });
        form.Timer1Timer();
        QCOMPARE(DialogSeam<TMyDlgForm>::shownCount() - shownBefore, 1);
        QCOMPARE(boxesWhileOpen, QList<int>{1});
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen.at(0), QStringLiteral("BŁĄD!"));
        QVERIFY2(seen.at(1).contains(QFileInfo(s.event.scorePath()).fileName(), Qt::CaseInsensitive),
                 qPrintable(seen.at(1)));
        QCOMPARE(seen.at(2), Msg::Problems);
        QCOMPARE(seen.at(3), Msg::Problems);
        QVERIFY2(!busyPointerDuringBox, "the normal pointer while the box waits");
        QVERIFY2(pollingWhileOpen, "clearing all marks did nothing while the pass was under way");
        QCOMPARE(form.grid().cell(1, 1), QString());
        QVERIFY(!form.transferBusy());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(form.timer()->isActive());

        // The file is back: the next tick takes the result.
        readOnly.reset();
        if (removed)
            writeFileBytes(s.event.scorePath(), scoreFile);
        form.Timer1Timer();
        QCOMPARE(DialogSeam<TMyDlgForm>::shownCount() - shownBefore, 1);
        QCOMPARE(status(form), Msg::Watching);
        QCOMPARE(form.grid().cell(1, 1), QStringLiteral("1"));
        QCOMPARE(s.event.scoreAt(0), qint16(400));
    }

    // The .bws is not where it was when watching starts: one box, ticks
    // meanwhile open no other; once the file is back, the event goes on.
    void databaseGoneAtFirstPass()
    {
        SmallEvent s(m_programDir);
        TcollForm &form = s.form;
        s.enter(1, 1, 1, "3 NT", "N", "=");
        const QString away = s.event.bwsPath() + QStringLiteral(".away");
        QVERIFY(QFile::rename(s.event.bwsPath(), away));
        const int shownBefore = DialogSeam<TMyDlgForm>::shownCount();
        int boxesWhileOpen = 0;
        QString text;
        DialogSeam<TMyDlgForm>::setNextAnswer([&](TMyDlgForm &box) {
            text = box.messageLabel()->text();
            form.Timer1Timer();
            boxesWhileOpen = DialogSeam<TMyDlgForm>::shownCount() - shownBefore;
            return int(DialogResult::Ok);
        });
        s.watch();
        QCOMPARE(DialogSeam<TMyDlgForm>::shownCount() - shownBefore, 1);
        QCOMPARE(boxesWhileOpen, 1);
        QVERIFY2(text.contains(QStringLiteral("LIGA.bws")), qPrintable(text));
        QCOMPARE(status(form), Msg::Problems);
        QVERIFY(!form.transferBusy());

        QVERIFY(QFile::rename(away, s.event.bwsPath()));
        form.Timer1Timer();
        QCOMPARE(status(form), Msg::Watching);
        QCOMPARE(form.grid().cell(1, 1), QStringLiteral("1"));
        QCOMPARE(s.marked(), 1);
    }

    // The terminals' server holds the .bws: the tick gives up at once with
    // no box, and the next one takes the results.
    void lockedDatabase()
    {
        SmallEvent s(m_programDir);
        TcollForm &form = s.form;
        s.watch();
        s.enter(2, 1, 3, "4 S", "S", "+1"); // table 2 plays boards 3-4 in round 1
        const int shownBefore = DialogSeam<TMyDlgForm>::shownCount();
        {
            HeldDatabase held(s.event.bwsPath(), HeldDatabase::Hold::Exclusive);
            QVERIFY(held.isHeld());
            form.Timer1Timer();
            QCOMPARE(DialogSeam<TMyDlgForm>::shownCount(), shownBefore);
            QCOMPARE(status(form), Msg::Problems);
            QCOMPARE(form.grid().cell(3, 2), QString());
            QVERIFY(!form.transferBusy());
        }
        form.Timer1Timer();
        QCOMPARE(status(form), Msg::Watching);
        QCOMPARE(form.grid().cell(3, 2), QStringLiteral("1"));
    }

    // A right click outside the data cells disarms the next grid command,
    // which then only arms it again; the one after works.
    void rightClickRule()
    {
        SmallEvent s(m_programDir);
        TcollForm &form = s.form;
        s.enter(1, 1, 1, "2 H", "N", "="); // table 1 plays boards 1-2 in round 1
        s.watch();
        QCOMPARE(form.grid().cell(1, 1), QStringLiteral("1"));
        QCOMPARE(s.event.scoreAt(0), qint16(110));
        writeEmptyScoreFile(s.event.scorePath(), s.event.records());

        QMenu *menu = rightClickCell(form, 0, 1); // a row header
        QVERIFY(!form.gridView()->cellClickValid());
        QVERIFY(menu->isVisible());
        QVERIFY(menu->actions().at(0)->isEnabled()); // the current cell (1, 1) holds a result
        chooseMenuItem(menu, "Zgazaznaczenie1");
        QVERIFY(form.gridView()->cellClickValid());
        QCOMPARE(s.marked(), 1); // nothing cleared, nothing written again
        QCOMPARE(s.event.scoreAt(0), qint16(30000));
        QVERIFY(form.pollingOn());

        menu = rightClickCell(form, 1, 1);
        QVERIFY(form.gridView()->cellClickValid());
        chooseMenuItem(menu, "Zgazaznaczenie1");
        // The mark was cleared; watching came back on, and its pass at once
        // wrote the result again.
        QVERIFY(form.pollingOn());
        QCOMPARE(form.grid().cell(1, 1), QStringLiteral("1"));
        QCOMPARE(s.event.scoreAt(0), qint16(110));
        QCOMPARE(s.marked(), 1);

        // An empty cell: the menu offers only clearing all marks.
        menu = rightClickCell(form, 5, 3);
        QVERIFY(!menu->actions().at(0)->isEnabled());
        QVERIFY(!menu->actions().at(1)->isEnabled());
        QVERIFY(menu->actions().at(2)->isEnabled());
        menu->hide();
    }

    // During a pass the status line says "Pracuje się ..." under the
    // hourglass.
    void passShowsWorking()
    {
        SmallEvent s(m_programDir);
        TcollForm &form = s.form;
        s.watch();

        struct Painted : QObject
        {
            QStringList seen;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Paint) {
                    const QCursor *c = QApplication::overrideCursor();
                    seen << static_cast<QLabel *>(o)->text() + QLatin1Char('|')
                            + (c && c->shape() == Qt::WaitCursor ? QStringLiteral("hourglass") : QStringLiteral("arrow"));
                }
                return false;
            }
        } painted;
        child(form, "Label3")->installEventFilter(&painted);
        form.Timer1Timer();
        QVERIFY2(painted.seen.contains(Msg::Working + QStringLiteral("|hourglass")), qPrintable(painted.seen.join(',')));
        QCOMPARE(status(form), Msg::Watching);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A double click corrects the current cell; on an empty cell it does
    // nothing. The dialog left with Cancel changes nothing, and watching
    // comes back as it was.
    void doubleClick()
    {
        SmallEvent s(m_programDir);
        TcollForm &form = s.form;
        s.enter(1, 1, 2, "4 H", "E", "-1", "SA");
        s.watch();
        QCOMPARE(form.grid().cell(2, 1), QStringLiteral("1"));
        StatusGridView *view = form.gridView();

        const int shown = DialogSeam<TForm4>::shownCount();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(3, 1).center());
        QCOMPARE(DialogSeam<TForm4>::shownCount(), shown); // empty: no dialog
        QVERIFY(form.pollingOn());

        QString contract;
        bool pollingDuringDialog = true;
        DialogSeam<TForm4>::setNextAnswer([&](TForm4 &d) {
            contract = child<QComboBox>(d, "CBn")->currentText();
            pollingDuringDialog = form.pollingOn() || form.timer()->isActive();
            QTest::mouseClick(child<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(2, 1).center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(2, 1).center());
        QCOMPARE(DialogSeam<TForm4>::shownCount(), shown + 1);
        QCOMPARE(contract, QStringLiteral("4 H"));
        QVERIFY2(!pollingDuringDialog, "no pass runs while the director corrects");
        QVERIFY(form.pollingOn());
        QVERIFY(form.timer()->isActive());
        QCOMPARE(form.grid().cell(2, 1), QStringLiteral("1"));
        QCOMPARE(s.marked(), 1);
    }

    // A grid command that meets a database error shows it in one box and
    // changes nothing; watching comes back as it was.
    void failingGridCommand()
    {
        SmallEvent s(m_programDir);
        TcollForm &form = s.form;
        s.enter(1, 1, 1, "2 H", "N", "=");
        s.watch();
        QCOMPARE(form.grid().cell(1, 1), QStringLiteral("1"));
        QMenu *menu = rightClickCell(form, 1, 1);
        QVERIFY(menu->actions().at(1)->isEnabled());

#ifdef Q_OS_WIN
        // Windows renames no file that a program holds open, as the window's
        // timer connection holds the .bws: there the command's statement
        // fails instead, its table gone.
        const auto renameTable = [&](const char *from, const char *to) {
            s.event.open()->exec(QStringLiteral("ALTER TABLE [%1] RENAME TO [%2]").arg(QLatin1String(from), QLatin1String(to)));
        };
        renameTable("ReceivedData", "ReceivedDataAway");
        const auto restore = [&] { renameTable("ReceivedDataAway", "ReceivedData"); return true; };
#else
        // The .bws is gone from its place when the command opens it.
        const QString away = s.event.bwsPath() + QStringLiteral(".away");
        QVERIFY(QFile::rename(s.event.bwsPath(), away));
        const auto restore = [&] { return QFile::rename(away, s.event.bwsPath()); };
#endif
        Messages messages;
        messages.answerNext(DialogResult::Ok);
        chooseMenuItem(menu, "Zgazaznaczenie1");
        QCOMPARE(messages.kinds, QList<int>{1});
        QVERIFY2(messages.texts.first().contains(QStringLiteral("LIGA.bws")), qPrintable(messages.texts.first()));
        QVERIFY(form.pollingOn());
        QVERIFY(form.timer()->isActive());
        QVERIFY(child(form, "Button2")->isVisible());
        QVERIFY(!form.transferBusy());

        QVERIFY(restore());
        QCOMPARE(s.marked(), 1);
        QCOMPARE(form.grid().cell(1, 1), QStringLiteral("1"));
    }

    // The window closed while a failed pass shows its error: the pass ends
    // as it would, nothing is left half-way, the timer is stopped.
    void closingDuringAFailedPass()
    {
        SmallEvent s(m_programDir);
        TcollForm &form = s.form;
        s.watch();
        s.enter(1, 1, 1, "1 C", "S", "=");
        ReadOnlyFile readOnly(s.event.kntPath());
        QVERIFY(readOnly.isReadOnly());
        DialogSeam<TMyDlgForm>::setNextAnswer([&](TMyDlgForm &) {
            form.close();
            return int(DialogResult::Ok);
        });
        form.Timer1Timer();
        QVERIFY(!form.isVisible());
        QVERIFY(!form.timer()->isActive());
        QVERIFY(!form.transferBusy());
        QCOMPARE(s.marked(), 0);
    }

    // Closing stops the timer and lets go of the tournament.
    void closing()
    {
        SmallEvent s(m_programDir);
        TcollForm &form = s.form;
        s.watch();
        QVERIFY(form.timer()->isActive());
        click(form, "ToolButton6");
        QVERIFY(!form.isVisible());
        QVERIFY(!form.timer()->isActive());
        QVERIFY(form.state().boardNumbers.empty());
        QVERIFY(form.state().movement.empty());
    }

    // The About box, owned by the window.
    void aboutBox()
    {
        TcollForm form({QStringLiteral("brix")}, m_programDir);
        QWidget *owner = nullptr;
        DialogSeam<TAbout>::setNextAnswer([&](TAbout &box) {
            owner = box.parentWidget();
            return int(QDialog::Accepted);
        });
        click(form, "ToolButton8");
        QCOMPARE(owner, static_cast<QWidget *>(&form));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
