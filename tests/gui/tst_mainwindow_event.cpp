// Whole events run through the main window as a director runs them: the
// example tournaments opened from the tool bar, the dialogs answered, the
// terminals played by bmsim, the timer's ticks fired, the grid read from
// what it paints and Tarn's files read back.
#include "base/UserSettings.h"
#include "tests/support/forms/FormTest.h"
#include "tests/support/mainwindow/MainWindowDriver.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include "base/Win1250.h"
#include "bws/BwsDatabase.h"
#include "event/ResultCheck.h"
#include "files/results/ResultFiles.h"
#include "files/results/RowRecords.h"
#include "gui/event/CorrectionDialog.h"
#include "gui/event/EventDialogs.h"
#include "gui/event/StatusGridView.h"
#include "gui/settings/EventSettingsDialog.h"
#include "gui/tournament/SectorCheckDialog.h"
#include "gui/tournament/SectorKindDialog.h"
#include "files/deals/PbnReader.h"
#include "gui/event/DealAnalysis.h"
#include "gui/live/LivePageDialog.h"
#include "present/EventTexts.h"
#include "webui/LiveResults.h"
#include "webui/QrCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QToolTip>
#include <QRegularExpression>
#include <QtEndian>

using namespace mainwindow;

namespace {

constexpr QRgb Filled = 0x88FF88;
constexpr QRgb Empty = 0xFFFF00;

// A player database of the Ludex program with one player, named where the
// program looks for it, so that the settings dialog offers identifiers.
void makePlayerDatabase(const QString &path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("players"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE [players] ([ID] TEXT(5) NOT NULL PRIMARY KEY,[IMIE] TEXT(40),"
                                      "[NAZWISKO] TEXT(60),[WK] TEXT(4),[OKREG] TEXT(40),[INFO] TEXT(80),"
                                      "[KLUB] TEXT(80))")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO [players] VALUES ('99999','Jan','Kowalski','1','WAR','','')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("players"));
    UserSettings ludex(QStringLiteral("QVX"), QStringLiteral("Ludex"));
    ludex.setValue(QStringLiteral("DatabaseName"), path);
}

void answerSettings(const char *button, bool *identifiersOffered = nullptr)
{
    DialogSeam<TForm3>::setNextAnswer([=](TForm3 &d) {
        if (identifiersOffered)
            *identifiersOffered = child<QCheckBox>(d, "CheckBox14")->isChecked();
        QTest::mouseClick(child<QPushButton>(d, button), Qt::LeftButton);
        return d.result();
    });
}

// What the grid must show, worked out from the .bws on its own: every row of
// ReceivedData in ID order, placed through RoundData, the newest one for a
// cell counting (its round, or nothing when it was erased). Then compared
// with the grid's cells, and the colour of every cell read from what the
// view paints.
QStringList gridFaults(TcollForm &form, const QString &bwsPath)
{
    const TournamentState &st = form.state();
    const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bwsPath);
    struct Set
    {
        int komp, low, high;
    };
    QHash<QString, Set> sets;
    for (const QSqlRecord &r : db->rows(QStringLiteral(
             "SELECT [Section],[Table],[Round],[custom_Komp],[LowBoard],[HighBoard] FROM [RoundData]")))
        sets.insert(QStringLiteral("%1/%2/%3").arg(r.value(0).toInt()).arg(r.value(1).toInt()).arg(r.value(2).toInt()),
                    {r.value(3).toInt(), r.value(4).toInt(), r.value(5).toInt()});
    QHash<QPair<int, int>, QString> expected;
    for (const QSqlRecord &r : db->rows(QStringLiteral(
             "SELECT [Section],[Table],[Round],[Board],[Erased] FROM [ReceivedData] ORDER BY [ID]"))) {
        const int section = r.value(0).toInt(), table = r.value(1).toInt(), round = r.value(2).toInt(),
                  board = r.value(3).toInt();
        const auto set = sets.constFind(QStringLiteral("%1/%2/%3").arg(section).arg(table).arg(round));
        if (set == sets.constEnd() || board < set->low || board > set->high)
            continue;
        const int column = (set->komp - 1) * st.boardsPerRound + board - set->low + 1;
        const int row = (section - 1) * st.tableCount + table;
        expected[{column, row}] = r.value(4).toInt() != 0 ? QString() : QString::number(round);
    }

    QStringList faults;
    StatusGridView *view = form.gridView();
    const QImage painted = view->viewport()->grab().toImage();
    for (int row = 1; row < form.grid().rowCount(); ++row)
        for (int column = 1; column < form.grid().columnCount(); ++column) {
            const QString want = expected.value({column, row});
            const QString shown = form.grid().cell(column, row);
            if (shown != want)
                faults << QStringLiteral("cell %1/%2 shows \"%3\", not \"%4\"").arg(column).arg(row).arg(shown, want);
            const QRgb colour = cellColourIn(painted, *view, column, row);
            if (colour != (want.isEmpty() ? Empty : Filled))
                faults << QStringLiteral("cell %1/%2 painted %3").arg(column).arg(row).arg(colour, 6, 16, QLatin1Char('0'));
        }
    return faults;
}

// Tarn's files against ReceivedData: every slot holds the newest result
// placed there, and nothing is left unmarked.
QStringList fileFaults(const TcollForm &form)
{
    const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(form.bwsPath());
    const ResultCheckReport report = CheckResults(form.state(), *db, form.settings().processedSlot);
    QStringList faults = report.mismatches;
    if (report.unmarked != 0)
        faults << QStringLiteral("%1 results not taken over").arg(report.unmarked);
    if (report.slotsChecked == 0)
        faults << QStringLiteral("no result checked");
    return faults;
}

int countRows(const QString &bwsPath, const QString &where = QString())
{
    const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bwsPath);
    return db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData]") + where);
}

// An example tournament copied into a folder of its own, with Tarn's empty
// score file beside it (every slot 30000, as Tarn leaves it).
struct Example
{
    QTemporaryDir dir;
    QString name;

    Example(const char *folder, const char *tournament, const char *scoreFile, int records)
        : name(QString::fromLatin1(tournament))
    {
        copyExample(QString::fromLatin1(folder), dir.path());
        writeEmptyScoreFile(file(scoreFile), records);
    }
    // The tournament's file with this extension.
    QString file(const char *extension) const { return dir.filePath(name + QLatin1String(extension)); }
};

// Opens the example's pairs tournament from the tool bar: the tournament
// chosen, the notice about the names base and the settings dialog answered.
void openPairsExample(TcollForm &form, const Example &ex, Messages &messages)
{
    FileDialog::setNextFileName(ex.file(".INF"));
    answerSettings("BitBtn1");
    messages.answerNext(DialogResult::Ok);
    click(form, "ToolButton2");
}

// A port nobody listens at now.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// GET of a path from the page at the loopback: the status (0 when nothing
// answers) and the body.
std::pair<int, QByteArray> httpGet(quint16 port, const QByteArray &path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return {0, {}};
    socket.write("GET " + path + " HTTP/1.1\r\nHost: brix\r\nConnection: close\r\n\r\n");
    QByteArray all;
    while (socket.waitForReadyRead(3000) || socket.bytesAvailable())
        all += socket.readAll();
    const QList<QByteArray> status = all.left(all.indexOf('\r')).split(' ');
    return {status.size() > 1 ? status[1].toInt() : 0, all.mid(all.indexOf("\r\n\r\n") + 4)};
}

void playTerminals(const QString &bws, const QStringList &options)
{
    const ToolRun run = runTool(QStringLiteral("bmsim"), QStringList{bws} + options);
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
}

} // namespace

class TestMainWindowEvent : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_programDir;
    QString m_playerDb;

private slots:
    void initTestCase()
    {
        requireDialogAnswers();
        keepSettingsIn(m_dir.filePath(QStringLiteral("settings")));
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
        // Bridgemate Pro Control is looked for here, and is not there.
        qputenv("ProgramFiles", m_dir.filePath(QStringLiteral("programs")).toLocal8Bit());
        m_programDir = m_dir.filePath(QStringLiteral("program"));
        QDir().mkpath(m_programDir);
        m_playerDb = m_dir.filePath(QStringLiteral("ludex.db"));
        makePlayerDatabase(m_playerDb);
    }

    void cleanup()
    {
        QVERIFY2(!DialogSeam<TMyDlgForm>::hasAnswer(), "a message the test expected was not shown");
        QVERIFY2(!DialogSeam<TForm3>::hasAnswer(), "the settings dialog the test expected was not shown");
        QVERIFY2(!FileDialog::hasNextFileName(), "a file dialog the test expected was not shown");
        DialogSeam<TMyDlgForm>::clearAnswers();
        DialogSeam<TForm3>::clearAnswers();
        DialogSeam<TForm4>::clearAnswers();
        FileDialog::clearNextFileNames();
    }

    // The pairs example from the first command to the names files.
    void pairsEvent()
    {
        const Example ex("pairs", "LIGA", ".ZAP", 21 * 7);
        const QString bws = ex.file(".bws");

        TcollForm form({QStringLiteral("brix")}, m_programDir);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Open the tournament; the settings dialog starts Bridgemate Pro
        // Control ("Tak"), which is not installed here.
        FileDialog::setNextFileName(ex.file(".INF"));
        bool identifiersOffered = false;
        answerSettings("BitBtn1", &identifiersOffered);
        Messages messages;
        messages.answerNext(DialogResult::Ok);
        click(form, "ToolButton2");

        QCOMPARE(FileDialog::lastRequest().filter, QStringLiteral("Turnieje Tarna|*.inf;*.ind"));
        QCOMPARE(FileDialog::lastRequest().defaultSuffix, QStringLiteral("inf"));
        QVERIFY(identifiersOffered);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("Nie znaleziono pliku")});
        QCOMPARE(messages.kinds, QList<int>{1});
        QCOMPARE(form.windowTitle(), ex.dir.filePath(ex.name) + QStringLiteral(" (turniej par)"));
        QVERIFY(QFileInfo::exists(bws));
        QCOMPARE(form.grid().rowCount(), 8);
        QCOMPARE(form.grid().columnCount(), 22);
        QCOMPARE(form.grid().cell(0, 1), QStringLiteral(" 1"));
        QCOMPARE(form.grid().cell(0, 7), QStringLiteral(" 7"));
        QCOMPARE(form.grid().cell(1, 0), QStringLiteral("101"));
        QCOMPARE(form.grid().cell(21, 0), QStringLiteral("121"));
        QVERIFY(!child(form, "ToolButton2")->isEnabled());
        QVERIFY(!child(form, "ToolButton4")->isEnabled());
        for (const char *shown : {"StringGrid1", "Label2", "Edit1", "Button1", "btnIDS", "CheckBoxCezar"})
            QVERIFY2(child(form, shown)->isVisible(), shown);
        QVERIFY(child(form, "Button2")->isHidden());
        QVERIFY(gridFaults(form, bws).isEmpty());

        // Watching on, the terminals play the first three rounds.
        click(form, "Button1");
        QCOMPARE(status(form), Msg::Watching);
        playTerminals(bws, {QStringLiteral("--rounds"), QStringLiteral("1-3"), QStringLiteral("--seed"),
                            QStringLiteral("7"), QStringLiteral("--player-db"), m_playerDb});
        QVERIFY(countRows(bws) > 0);
        form.Timer1Timer();
        QCOMPARE(status(form), Msg::Watching);
        QStringList faults = gridFaults(form, bws);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        faults = fileFaults(form);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        int filled = 0;
        for (int row = 1; row < form.grid().rowCount(); ++row)
            for (int c = 1; c < form.grid().columnCount(); ++c)
                filled += form.grid().cell(c, row).isEmpty() ? 0 : 1;
        QVERIFY2(filled > 0 && filled <= 7 * 3 * 3, "three rounds of seven tables with three boards each");

        // The rest of the event.
        playTerminals(bws, {QStringLiteral("--rounds"), QStringLiteral("4-7"), QStringLiteral("--seed"),
                            QStringLiteral("7"), QStringLiteral("--player-db"), m_playerDb});
        form.Timer1Timer();
        faults = gridFaults(form, bws) + fileFaults(form);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        saveScreenshot(&form, QStringLiteral("main-window-event"));

        // A correction through the menu and the correction dialog: the
        // result at table 1 on the first filled board of round 1.
        int column = 0;
        for (int c = 1; c <= 3 && !column; ++c)
            if (form.grid().cell(c, 1) == QStringLiteral("1"))
                column = c;
        QVERIFY2(column, "table 1 has a result of round 1");
        QMenu *menu = rightClickCell(form, column, 1);
        QVERIFY(menu->actions().at(0)->isEnabled());
        QString labels;
        DialogSeam<TForm4>::setNextAnswer([&](TForm4 &d) {
            labels = child<QLabel>(d, "LabelR")->text() + QLatin1Char('|') + child<QLabel>(d, "LabelS")->text()
                + QLatin1Char('|') + child<QLabel>(d, "LabelN")->text();
            auto *contract = child<QComboBox>(d, "CBn");
            contract->setEditText(QStringLiteral("3 nt x"));
            auto select = [&](const char *name, const QString &text) {
                auto *box = child<QComboBox>(d, name);
                box->setCurrentIndex(box->findText(text));
            };
            select("CBr", QStringLiteral("N"));
            select("CBw", QStringLiteral("HK"));
            select("CBl", QStringLiteral("="));
            QTest::mouseClick(child<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
            return d.result();
        });
        chooseMenuItem(menu, "Poprawzapis1");
        QVERIFY2(labels.startsWith(QStringLiteral("Runda 1|Stół A1(")), qPrintable(labels));
        QVERIFY2(labels.endsWith(QStringLiteral("|Rozdanie %1(%2)").arg(100 + column).arg(column)), qPrintable(labels));
        // Watching was on: it is on again, and its pass has written the
        // corrected result at once.
        QVERIFY(form.pollingOn());
        QVERIFY(form.timer()->isActive());
        QCOMPARE(form.grid().cell(column, 1), QStringLiteral("1"));
        ReceivedResult corrected;
        corrected.board = 100 + column;
        corrected.contract = QStringLiteral("3 NT x");
        corrected.declarer = QStringLiteral("N");
        corrected.result = QStringLiteral("=");
        corrected.lead = QStringLiteral("HK");
        const RowRecords records = BuildRowRecords(corrected);
        const int record = ResultSlot(column, 1, 7); // table 1 plays its round-1 boards in slot 1
        const QByteArray zap = readFileBytes(ex.file(".ZAP"));
        QCOMPARE(qFromLittleEndian<qint16>(zap.constData() + 2 * record), records.scoreWord);
        const QByteArray knt = readFileBytes(ex.file(".KNT")).mid(8 * record, 8);
        QCOMPARE(knt, QByteArray(reinterpret_cast<const char *>(records.contract.bytes.data()), 8));
        QCOMPARE(knt.left(4), QByteArray("\x03\x04\x01\x00", 4));
        faults = fileFaults(form);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // Clearing all marks: the grid empties, watching stays off until the
        // director starts it, and then everything is written again.
        writeEmptyScoreFile(ex.file(".ZAP"), 21 * 7);
        messages = Messages();
        messages.answerNext(DialogResult::Ok);
        chooseMenuItem(rightClickCell(form, 2, 2), "Zgawszystkiezaznaczenia1");
        QCOMPARE(messages.texts, QStringList{QStringLiteral("Czuwanie uruchom teraz ręcznie.")});
        QVERIFY(!form.pollingOn());
        QVERIFY(!form.timer()->isActive());
        QVERIFY(child(form, "Button1")->isVisible());
        for (int row = 1; row < form.grid().rowCount(); ++row)
            for (int c = 1; c < form.grid().columnCount(); ++c)
                QVERIFY(form.grid().cell(c, row).isEmpty());
        QCOMPARE(paintedCellColour(*form.gridView(), 1, 1), Empty);
        QCOMPARE(countRows(bws, QStringLiteral(" WHERE [Processed]<>0")), 0);
        click(form, "Button1");
        faults = gridFaults(form, bws) + fileFaults(form);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // The players' identifiers, looked up in the player database.
        QVERIFY(child<QCheckBox>(form, "CheckBoxCezar")->isChecked());
        click(form, "btnIDS");
        const QString list = ex.file(".LU2");
        QVERIFY(QFileInfo::exists(list));
        QVERIFY(QFileInfo::exists(ex.file(".LUC")));
        QCOMPARE(QFileInfo(ex.file(".LUC")).size(), 28 * 26);
        const QString names = fromWin1250(readFileBytes(list));
        QCOMPARE(names.count(QStringLiteral("\r\n")), 11 + 28 * 8); // eleven lines of heading, eight a player
        {
            // The player who sat North at table 1 in round 1 is named.
            const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
            const QList<QSqlRecord> typed = db->rows(QStringLiteral(
                "SELECT [Number] FROM [PlayerNumbers] WHERE [Section]=1 AND [Table]=1 AND [Direction]='N'"));
            QCOMPARE(typed.size(), 1);
            const std::unique_ptr<BwsDatabase> ludex = BwsDatabase::open(m_playerDb);
            const QList<QSqlRecord> player = ludex->rows(QStringLiteral("SELECT [NAZWISKO] FROM [players] WHERE [ID]=?"),
                                                         {typed.first().value(0).toString().trimmed().rightJustified(5, QLatin1Char('0'))});
            QCOMPARE(player.size(), 1);
            QVERIFY2(names.contains(player.first().value(0).toString()), qPrintable(player.first().value(0).toString()));
        }
        QVERIFY(child(form, "btnIDS")->isHidden());
        QVERIFY(child(form, "CheckBoxCezar")->isHidden());
        QVERIFY(!form.state().playerIdsOn);
    }

    // The director's console through the real window: the watcher takes
    // the results without a tick, the counts and the tool tips say what the
    // grid holds, a board's traveller marks a slip and corrects it, and the
    // journal shows every change.
    void console()
    {
        const Example ex("pairs", "LIGA", ".ZAP", 21 * 7);
        const QString bws = ex.file(".bws");
        TcollForm form({QStringLiteral("brix")}, m_programDir);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Messages messages;
        openPairsExample(form, ex, messages);
        QVERIFY(child(form, "btnJournal")->isVisible());
        QCOMPARE(child<QLabel>(form, "LabelCounts")->text(), QStringLiteral("wyniki: 0/0"));

        // Watching on; the terminals play two rounds. The timer's interval
        // (10 s) is far longer than this wait: only the watcher can take them.
        form.watchDelay()->setInterval(0);
        click(form, "Button1");
        QVERIFY(form.timer()->interval() >= 10000);
        playTerminals(bws, {QStringLiteral("--rounds"), QStringLiteral("1-2"), QStringLiteral("--seed"),
                            QStringLiteral("11"), QStringLiteral("--erase-rate"), QStringLiteral("0"),
                            QStringLiteral("--reenter-rate"), QStringLiteral("0")});
        const int played = countRows(bws);
        QVERIFY(played > 0);
        QTRY_COMPARE_WITH_TIMEOUT(countRows(bws, QStringLiteral(" WHERE [Processed]<>0")), played, 60000);
        int filled = 0;
        for (int row = 1; row < form.grid().rowCount(); ++row)
            for (int c = 1; c < form.grid().columnCount(); ++c)
                filled += form.grid().round(c, row) ? 1 : 0;
        QCOMPARE(filled, played);
        const QString counts = child<QLabel>(form, "LabelCounts")->text();
        QVERIFY2(QRegularExpression(QStringLiteral("^wyniki: %1/42, \\d\\d:\\d\\d:\\d\\d$").arg(filled)).match(counts).hasMatch(),
                 qPrintable(counts));
        QStringList faults = gridFaults(form, bws) + fileFaults(form);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // A cell's tool tip, shown where the mouse rests.
        StatusGridView *view = form.gridView();
        const QPoint at = view->cellRect(1, 1).center();
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
        QCOMPARE(QToolTip::text(), EventTexts::cellDetails(form.session().record(), *CellAt(form.session().record(), {1, 1})));
        QVERIFY2(QToolTip::text().startsWith(QStringLiteral("Stół 1, rozdanie 101, runda 1\nPary: NS 1, EW 8\n")),
                 qPrintable(QToolTip::text()));
        QVERIFY(QToolTip::text().contains(QStringLiteral("Zapis NS: ")));
        QToolTip::hideText();

        // Board 101 as every table plays it: 4 S by North, made, but table
        // 1 has East as declarer, the commonest slip at a terminal.
        {
            const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
            db->exec(QStringLiteral("DELETE FROM [ReceivedData] WHERE [Board]=101"));
            for (int table = 1; table <= 7; ++table) {
                const QList<QSqlRecord> seat = db->rows(
                    QStringLiteral("SELECT [Round] FROM [RoundData] WHERE [Table]=? AND [LowBoard]<=101 AND [HighBoard]>=101"),
                    {table});
                QCOMPARE(seat.size(), 1);
                db->exec(QStringLiteral("INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board],[PairNS],[PairEW],"
                                        "[NS/EW],[Contract],[Result],[LeadCard],[Remarks],[Erased]) "
                                        "VALUES (1,?,?,101,0,0,?,'4 S','=','HK','',0)"),
                         {table, seat.first().value(0), table == 1 ? QStringLiteral("E") : QStringLiteral("N")});
            }
        }
        form.Timer1Timer();
        for (int row = 1; row <= 7; ++row)
            QVERIFY(form.grid().round(1, row));

        // The traveller opens on a double click on the board's header.
        int lines = -1;
        QStringList marked;
        QRgb markedColour = 0;
        QString contractShown;
        DialogSeam<TForm4>::setNextAnswer([&](TForm4 &d) {
            contractShown = child<QComboBox>(d, "CBn")->currentText();
            QComboBox *declarer = child<QComboBox>(d, "CBr");
            declarer->setCurrentText(QStringLiteral("N"));
            QTest::mouseClick(child<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
            return d.result();
        });
        DialogSeam<TfrmTraveller>::setNextAnswer([&](TfrmTraveller &d) {
            QTableWidget *table = d.table();
            lines = table->rowCount();
            for (int i = 0; i < table->rowCount(); ++i)
                if (!table->item(i, 9)->text().isEmpty())
                    marked << table->item(i, 1)->text() + QLatin1Char(' ') + table->item(i, 4)->text() + QLatin1Char(' ')
                            + table->item(i, 9)->text();
            saveScreenshot(&d, QStringLiteral("traveller"));
            // The marked line, painted rose.
            for (int i = 0; i < table->rowCount(); ++i)
                if (!table->item(i, 9)->text().isEmpty()) {
                    const QImage painted = table->viewport()->grab().toImage();
                    const QRect cell = table->visualItemRect(table->item(i, 0));
                    markedColour = painted.pixel(cell.left() + 2, cell.center().y()) & 0xFFFFFF;
                    table->selectRow(i);
                }
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnCorrect")), Qt::LeftButton);
            for (int i = 0; i < table->rowCount(); ++i)
                if (!table->item(i, 9)->text().isEmpty())
                    marked << QStringLiteral("still marked");
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
            return d.result();
        });
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(1, 0).center());
        QCOMPARE(lines, 7);
        QCOMPARE(contractShown, QStringLiteral("4 S"));
        // North-South are vulnerable on board 101: East's -420 among six
        // 620s is also far outside the others' scores.
        QCOMPARE(marked, QStringList{QStringLiteral("1 E rozgrywa inna linia niż przy większości stołów w tym "
                                                    "kolorze (zamienione NS i EW?); zapis daleko poza zapisami "
                                                    "pozostałych stołów")});
        QCOMPARE(markedColour, TfrmTraveller::MarkedColour);
        form.Timer1Timer();
        QVERIFY(EventTexts::cellDetails(form.session().record(), *CellAt(form.session().record(), {1, 1})).contains(QStringLiteral("rozgrywa N")));
        QVERIFY(EventTexts::cellDetails(form.session().record(), *CellAt(form.session().record(), {1, 1})).contains(QStringLiteral("Wynik poprawiony")));

        // The journal: the passes and the correction, in the window.
        QString journal;
        DialogSeam<TfrmJournal>::setNextAnswer([&](TfrmJournal &d) {
            QStringList rows;
            for (int i = 0; i < d.table()->rowCount(); ++i) {
                QStringList cells;
                for (int c = 0; c < d.table()->columnCount(); ++c)
                    cells << d.table()->item(i, c)->text();
                rows << cells.join(QLatin1Char('\t'));
            }
            journal = rows.join(QLatin1Char('\n'));
            saveScreenshot(&d, QStringLiteral("journal"));
            return int(QDialog::Accepted);
        });
        click(form, "btnJournal");
        QVERIFY2(journal.contains(QStringLiteral("\tpoprawka\tstół 1, rozdanie 101, runda 1\t")), qPrintable(journal));
        QVERIFY(journal.contains(QStringLiteral("\t4 S E = HK\t4 S N = HK")));
        QVERIFY(journal.contains(QStringLiteral("\tprzebieg\t")));
        saveScreenshot(&form, QStringLiteral("main-window-console"));
        click(form, "Button2");
    }

    // The deals through the window: "Rozdania (PBN)" loads the example's
    // PBN file, and the traveller shows the hands, who deals, par and, line
    // by line, the tricks the contract takes double dummy.
    void dealsOfTheBoards()
    {
        const Example ex("pairs", "LIGA", ".ZAP", 21 * 7);
        const QString bws = ex.file(".bws");
        TcollForm form({QStringLiteral("brix")}, m_programDir);
        form.show();
        Messages messages;
        openPairsExample(form, ex, messages);
        QVERIFY(child(form, "btnDeals")->isVisible());

        FileDialog::setNextFileName(ex.file(".pbn"));
        messages.answerNext(DialogResult::Ok);
        click(form, "btnDeals");
        QVERIFY2(messages.texts.size() == 2, qPrintable(messages.texts.join(QLatin1Char('\n'))));
        QCOMPARE(messages.texts.last(), QStringLiteral("Zapisano rozdania: 21 (w bazie pierniczkowej: 21 wierszy)."));
        const BoardDeal *deal = form.session().record().deal(101);
        QVERIFY(deal && deal->dd && deal->par);

        click(form, "Button1");
        playTerminals(bws, {QStringLiteral("--rounds"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("5")});
        form.Timer1Timer();
        QVERIFY(EventTexts::cellDetails(form.session().record(), *CellAt(form.session().record(), {1, 1})).contains(QStringLiteral("\nNa widne karty: ")));

        QString shownDeal;
        QStringList faults;
        int played = 0;
        DialogSeam<TfrmTraveller>::setNextAnswer([&](TfrmTraveller &d) {
            const QLabel *label = child<QLabel>(d, "TravellerDeal");
            shownDeal = label->isVisibleTo(&d) ? label->text() : QString();
            QTableWidget *table = d.table();
            if (table->horizontalHeaderItem(8)->text() != QStringLiteral("Na widne"))
                faults << QStringLiteral("column 8 is ") + table->horizontalHeaderItem(8)->text();
            for (int i = 0; i < table->rowCount(); ++i) {
                const QString contract = table->item(i, 3)->text(), declarer = table->item(i, 4)->text();
                if (contract.isEmpty() || contract == QStringLiteral("PASS"))
                    continue;
                ++played;
                // "4 S" by N: the tricks North takes in spades, as the
                // deal's table above the lines says.
                const Strain strain = Strain(QStringLiteral("SHDCN").indexOf(contract.at(2)));
                const int want = deal->dd->at(strain, *seatFromLetter(declarer.at(0)));
                if (table->item(i, 8)->text() != QString::number(want))
                    faults << QStringLiteral("%1 %2: %3, not %4").arg(contract, declarer, table->item(i, 8)->text()).arg(want);
            }
            // The lines in view under the deal, as many as the dialog
            // promises (at least four), without scrolling.
            d.show();
            QCoreApplication::processEvents();
            const int lineRoom = table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
            if (lineRoom < 4)
                faults << QStringLiteral("room for %1 line(s) under the deal").arg(lineRoom);
            saveScreenshot(&d, QStringLiteral("traveller-deal"));
            return int(QDialog::Accepted);
        });
        StatusGridView *view = form.gridView();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(1, 0).center());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(played > 0);
        QVERIFY(shownDeal.contains(QStringLiteral("Rozdaje N")));
        QVERIFY(shownDeal.contains(EventTexts::vulnerability(Vulnerability::None)));
        for (const Seat seat : {Seat::North, Seat::East, Seat::South, Seat::West})
            QVERIFY2(shownDeal.contains(EventTexts::hand(deal->deal, seat).toHtmlEscaped()), qPrintable(shownDeal));
        QVERIFY(shownDeal.contains(QStringLiteral("Par: ") + EventTexts::par(*deal->par).toHtmlEscaped()));
        click(form, "Button2");
    }

    // A batch longer than one call of the solver runs off the window's
    // thread: the window's events are handled meanwhile, its progress shown,
    // and the tables are the solver's own.
    void analysisOffTheWindow()
    {
        std::vector<Deal> deals;
        for (int n = 1; n <= 2; ++n)
            for (const PbnBoard &b : ReadPbnFile(testDataPath(QStringLiteral("deals/session%1.pbn").arg(n))))
                deals.push_back(b.deal);
        QVERIFY(int(deals.size()) > DealsPerSolverCall());
        QWidget window;
        window.show();
        bool handled = false;
        int maximum = 0;
        bool shown = false;
        // Two turns of the event loop: the dialog shows on the first.
        QTimer::singleShot(0, &window, [&] {
            QTimer::singleShot(0, &window, [&] {
                handled = true;
                if (const auto *progress = window.findChild<QProgressDialog *>(QStringLiteral("AnalysisProgress"))) {
                    maximum = progress->maximum();
                    shown = progress->isVisible();
                }
            });
        });
        const std::vector<DdTable> tables = AnalyseOffTheWindow(&window, deals);
        QVERIFY(handled);
        QVERIFY(shown);
        QCOMPARE(maximum, int(deals.size()));
        QVERIFY(tables == AnalyseDeals(deals));
        QVERIFY(!window.findChild<QProgressDialog *>(QStringLiteral("AnalysisProgress")));
    }

    // The live results page from the window: turned on at the address the
    // director picks, its address and QR code shown, served whatever the
    // window does meanwhile (a modal dialog open), following the passes,
    // and turned off again.
    void livePage()
    {
        const Example ex("pairs", "LIGA", ".ZAP", 21 * 7);
        const QString bws = ex.file(".bws");
        TcollForm form({QStringLiteral("brix")}, m_programDir);
        form.show();
        Messages messages;
        openPairsExample(form, ex, messages);
        QVERIFY(child(form, "btnLive")->isVisible());

        click(form, "btnLive");
        auto *dialog = form.findChild<LivePageDialog *>(QStringLiteral("frmLive"));
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(child<QPushButton>(*dialog, "btnLiveToggle")->text(), QStringLiteral("Włącz stronę"));
        auto *address = child<QComboBox>(*dialog, "LiveAddress");
        const int loopback = address->findData(QStringLiteral("127.0.0.1"));
        QVERIFY(loopback >= 0);
        address->setCurrentIndex(loopback);
        const quint16 port = freePort();
        child<QSpinBox>(*dialog, "LivePort")->setValue(port);
        click(*dialog, "btnLiveToggle");
        QVERIFY(form.live().running());
        QCOMPARE(child<QPushButton>(*dialog, "btnLiveToggle")->text(), QStringLiteral("Wyłącz stronę"));
        QVERIFY(!address->isEnabled());
        const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        QCOMPARE(child<QLabel>(*dialog, "LiveUrl")->text(), url);
        // The code drawn: white around, a finder pattern in the corner, as
        // large as a projector needs.
        const QImage qr = child<QLabel>(*dialog, "LiveQr")->pixmap().toImage();
        QVERIFY(qr.width() >= 250 && qr.width() == qr.height());
        QCOMPARE(qr, LivePageDialog::drawQrCode(url.toUtf8(), qr.width() / (MakeQrCode(url.toUtf8()).size + 8)));
        QCOMPARE(qr.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
        // The director's page: a small code of its own, its address (the
        // token in it) printed nowhere in the dialog.
        const QString director = form.live().directorUrl();
        QVERIFY(director.startsWith(url + "sedzia/?t="));
        const QImage directorQr = child<QLabel>(*dialog, "LiveDirectorQr")->pixmap().toImage();
        QVERIFY(directorQr.width() >= 80 && directorQr.width() <= 140);
        QCOMPARE(directorQr, LivePageDialog::drawQrCode(director.toUtf8(),
                                                        directorQr.width() / (MakeQrCode(director.toUtf8()).size + 8)));
        QCOMPARE(child<QLabel>(*dialog, "LiveDirectorLabel")->text(), QStringLiteral("tylko dla sędziego"));
        QVERIFY(child<QLabel>(*dialog, "LiveDirectorLabel")->isVisible());
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(QStringLiteral("sedzia")), qPrintable(label->text()));
        saveScreenshot(dialog, QStringLiteral("live-dialog"));

        QCOMPARE(httpGet(port, "/api/ranking").first, 200);
        QVERIFY(httpGet(port, "/").second.contains("wyniki wstępne"));

        // A round played and taken: the page has it once the window is free.
        click(form, "Button1");
        playTerminals(bws, {QStringLiteral("--rounds"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("2")});
        form.Timer1Timer();
        QVERIFY(form.live().publishTimer()->isActive());
        form.live().publishNow();
        const QByteArray progress = httpGet(port, "/api/progress").second;
        QVERIFY2(progress.contains("\"in\":") && !progress.contains("\"in\":0"), progress.constData());

        // A modal dialog open, watching paused: the page still answers.
        click(form, "Button2");
        int servedMeanwhile = 0;
        DialogSeam<TfrmJournal>::setNextAnswer([&](TfrmJournal &) {
            servedMeanwhile = httpGet(port, "/api/ranking").first;
            return int(QDialog::Accepted);
        });
        click(form, "btnJournal");
        QCOMPARE(servedMeanwhile, 200);

        // Closed, the dialog leaves the page on; turned off, nothing listens.
        dialog->close();
        QVERIFY(form.live().running());
        click(form, "btnLive");
        QCOMPARE(form.findChildren<LivePageDialog *>().size(), 1);
        click(*dialog, "btnLiveToggle");
        QVERIFY(!form.live().running());
        QCOMPARE(child<QLabel>(*dialog, "LiveUrl")->text(), QString());
        QVERIFY(!child<QLabel>(*dialog, "LiveDirectorQr")->isVisible());
        QCOMPARE(httpGet(port, "/").first, 0);
        QCOMPARE(UserSettings(QStringLiteral("QVX"), QStringLiteral("brix")).value(QStringLiteral("Live/Port")).toInt(),
                 int(port));
    }

    // The individual example: the same event, four players a table.
    void individualEvent()
    {
        const Example ex("individual", "INDY", ".ZAI", 15 * 5);
        const QString bws = ex.file(".bws");

        TcollForm form({QStringLiteral("brix")}, m_programDir);
        form.show();
        FileDialog::setNextFileName(ex.file(".IND"));
        answerSettings("BitBtn2");
        click(form, "ToolButton2");
        QCOMPARE(form.windowTitle(), ex.dir.filePath(ex.name) + QStringLiteral(" (turniej indywidualny)"));
        QVERIFY(!form.state().isPairs);
        QCOMPARE(form.grid().rowCount(), 6);
        QCOMPARE(form.grid().columnCount(), 16);

        click(form, "Button1");
        playTerminals(bws, {QStringLiteral("--seed"), QStringLiteral("3")});
        form.Timer1Timer();
        QStringList faults = gridFaults(form, bws) + fileFaults(form);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        saveScreenshot(&form, QStringLiteral("main-window-individual"));
    }

    // The non-typical example: the chooser, the check grid with a pattern
    // loaded and saved in the folder of sector patterns, and a stale .bws
    // replaced after the question.
    void nonTypicalEvent()
    {
        const Example ex("nontypical", "RESERWA", ".ZAP", 12 * 2);
        const QString bws = ex.file(".bws");
        writeFileBytes(bws, "an old file");

        TcollForm form({QStringLiteral("brix")}, m_programDir);
        form.show();
        const QString patterns = QDir::fromNativeSeparators(form.patternDirectory());
        const QString pattern = QDir(patterns).filePath(QStringLiteral("RESERWA.bmt"));
        QFile::remove(pattern);
        QVERIFY(QFile::copy(ex.file(".bmt"), pattern));
        const QString saved = QDir(patterns).filePath(QStringLiteral("KOPIA.bmt"));
        QFile::remove(saved);

        FileDialog::setNextFileName(ex.file(".INF"));
        Messages messages;
        messages.answerNext(DialogResult::Yes); // replace the old .bws
        QList<bool> offered;
        DialogSeam<TForm2>::setNextAnswer([&](TForm2 &d) {
            for (const char *name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"})
                offered << child<QRadioButton>(d, name)->isEnabled();
            QTest::mouseClick(child<QRadioButton>(d, "RadioButton4"), Qt::LeftButton, {}, QPoint(6, 6));
            return d.result();
        });
        QStringList requests;
        QString shownSet;
        DialogSeam<TfrmNietyp>::setNextAnswer([&](TfrmNietyp &d) {
            FileDialog::setNextFileName(pattern);
            QTest::mouseClick(child<QPushButton>(d, "BitBtn5"), Qt::LeftButton);
            requests << FileDialog::lastRequest().directory << FileDialog::lastRequest().filter;
            FileDialog::setNextFileName(saved);
            QTest::mouseClick(child<QPushButton>(d, "BitBtn6"), Qt::LeftButton);
            requests << FileDialog::lastRequest().directory << FileDialog::lastRequest().filter;
            QTest::mouseClick(child<QPushButton>(d, "BitBtn2"), Qt::LeftButton); // next board set
            shownSet = child<QLabel>(d, "Label1")->text();
            QTest::mouseClick(child<QPushButton>(d, "BitBtn3"), Qt::LeftButton); // accept
            return d.result();
        });
        answerSettings("BitBtn2");
        const int checkGridsBefore = DialogSeam<TfrmNietyp>::shownCount();
        click(form, "ToolButton2");

        QCOMPARE(messages.texts, QStringList{bws + Msg::ExistsOverwrite});
        QCOMPARE(offered, QList<bool>({true, true, true, true}));
        QCOMPARE(DialogSeam<TfrmNietyp>::shownCount() - checkGridsBefore, 1); // one window throughout
        QCOMPARE(requests, QStringList({form.patternDirectory(), QStringLiteral("Wzór sektora nietypowego|*.bmt"),
                                        form.patternDirectory(), QStringLiteral("Wzór sektora nietypowego|*.bmt")}));
        QCOMPARE(shownSet, QStringLiteral("Kpl.2"));
        QVERIFY(QFileInfo::exists(saved));
        QVERIFY(readFileBytes(saved).startsWith("* BAZA=4, STOLY=2\r\n4\t2\r\n"));
        QCOMPARE(form.windowTitle(), ex.dir.filePath(ex.name) + QStringLiteral(" (turniej par)"));
        QCOMPARE(form.grid().rowCount(), 3);
        QCOMPARE(form.grid().cell(0, 1), QStringLiteral(" 1"));
        QCOMPARE(form.grid().cell(0, 2), QStringLiteral(" 2"));

        click(form, "Button1");
        playTerminals(bws, {QStringLiteral("--seed"), QStringLiteral("5")});
        form.Timer1Timer();
        QStringList faults = gridFaults(form, bws) + fileFaults(form);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestMainWindowEvent)
#include "tst_mainwindow_event.moc"
