// What only Windows does, run there (under Wine on every CI run): the
// registry key of the stored paths, the version resource, the computer's
// name, Tarn's files held by another program with a share mode, and a PC
// without the Access driver. Elsewhere those cases skip. Two cases run
// everywhere: Tarn's files in folders with spaces, Polish letters and long
// names, through the command-line programs, and the edit boxes showing their
// text (CTest runs this program a second time on Windows with the real
// windows platform, to see the boxes as GDI draws them).
#include "event/ScriptedPrompts.h"
#include "tests/support/event/EventFixture.h"
#include "tests/support/forms/FormChildren.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include "base/AboutTexts.h"
#include "base/BrixError.h"
#include "base/ExeVersion.h"
#include "base/RunSettings.h"
#include "base/StoredPaths.h"
#include "base/Win1250.h"
#include "base/WinVersionResource.h"
#include "bws/BwsDatabase.h"
#include "bws/Clients.h"
#include "event/BuildBws.h"
#include "event/Corrections.h"
#include "event/EventSettings.h"
#include "event/OpenBws.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"
#include "files/tournament/TournamentState.h"
#include "gui/common/DialogSeam.h"
#include "gui/event/CorrectionDialog.h"
#include "gui/main/TcollForm.h"
#include "gui/pathsetup/PathSetupForm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

#ifndef Q_OS_WIN
#define WINDOWS_ONLY() QSKIP("Windows only")
#else
#define WINDOWS_ONLY() \
    do {               \
    } while (false)

// Holds a file open the way Tarn may while the director looks at results:
// reading, and letting others only read. Windows then refuses every opening
// for writing with a sharing violation.
class HeldByTarn
{
public:
    explicit HeldByTarn(const QString &path)
        : m_handle(CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                               FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldByTarn() { release(); }
    bool held() const { return m_handle != INVALID_HANDLE_VALUE; }
    void release()
    {
        if (held())
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

// The key as Windows' own reg command exports it: a .reg file in UTF-16,
// which keeps every letter of the paths (reg query writes the console's code
// page, which has no Polish letters).
QString regExport(const QString &key, const QString &file)
{
    QFile::remove(file);
    QProcess reg;
    reg.start(QStringLiteral("reg"), {QStringLiteral("export"), key, QDir::toNativeSeparators(file), QStringLiteral("/y")});
    if (!reg.waitForFinished(60'000))
        return QStringLiteral("reg did not finish");
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("reg export wrote nothing: ") + QString::fromLocal8Bit(reg.readAllStandardError());
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("not UTF-16: ") + QString::fromLatin1(bytes.left(40));
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// A path as a .reg file writes it: every backslash doubled.
QString regText(const QString &path)
{
    QString text = path;
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

int marked(BwsDatabase &db)
{
    return db.queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Processed]<>0"));
}
#endif

// The dark pixels of text in what `w` paints: a box whose text does not show
// has none (its frame and background are light).
int inkInside(QWidget *w)
{
    const QImage image = w->grab().toImage();
    int ink = 0;
    // The frame's outer two pixels are left out.
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++ink;
    return ink;
}

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        requireDialogAnswers();
    }

    // brixset writes the two paths into HKEY_CURRENT_USER\Software\QVX\Tarn
    // Vornik, where brix reads them at its start: the real registry, not a
    // test's INI file.
    void storedPathsInTheRegistry()
    {
        WINDOWS_ONLY();
#ifdef Q_OS_WIN
        qunsetenv("BRIX_SETTINGS_DIR");
        const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\QVX\\Tarn Vornik");
        const QString folder = m_dir.filePath(QStringLiteral("Tarn Łódź"));
        QVERIFY(QDir().mkpath(folder));
        const QString names = QDir::toNativeSeparators(folder + QStringLiteral("/NAZWISKA.BAN"));
        const QString tarnIni = QDir::toNativeSeparators(folder + QStringLiteral("/TARN.INI"));
        const QString bmpro = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("BMPro.exe")));
        writeFileBytes(names, "x");
        writeFileBytes(tarnIni, "[NAZWISKA]\r\n" + toWin1250(names) + "\r\n"); // Tarn's code page
        writeFileBytes(bmpro, "x");

        TForm1 form;
        namedChild<QLineEdit>(form, "Edit1")->setText(tarnIni);
        namedChild<QLineEdit>(form, "Edit2")->setText(bmpro);
        QTest::mouseClick(namedChild<QPushButton>(form, "BitBtn4"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));

        // As Windows' own reg command reads the key: two text values.
        const QString exported = regExport(key, m_dir.filePath(QStringLiteral("klucz.reg")));
        QVERIFY2(exported.contains(QStringLiteral("[") + key + QStringLiteral("]")), qPrintable(exported));
        QVERIFY2(exported.contains(QStringLiteral("\"Tarn\"=\"") + regText(tarnIni) + QStringLiteral("\"")),
                 qPrintable(exported));
        QVERIFY2(exported.contains(QStringLiteral("\"BMPro\"=\"") + regText(bmpro) + QStringLiteral("\"")),
                 qPrintable(exported));

        // brix at its start.
        const StartupPaths state = ReadStartupPaths();
        QVERIFY2(samePath(QDir::toNativeSeparators(state.bmproPath), bmpro), qPrintable(state.bmproPath));
        QVERIFY2(samePath(QDir::toNativeSeparators(state.namesBasePath), names), qPrintable(state.namesBasePath));

        QProcess::execute(QStringLiteral("reg"), {QStringLiteral("delete"), key, QStringLiteral("/f")});
        QCOMPARE(ReadStoredPaths().tarnIni, QString());
#endif
    }

    // The About box and the splash read the version from the running
    // program's own version resource, which every program of the build
    // carries (this test program too).
    void versionFromTheResource()
    {
        WINDOWS_ONLY();
        const std::optional<std::array<uint16_t, 4>> resource = ReadOwnFileVersionResource();
        QVERIFY2(resource.has_value(), "the test program carries no version resource");
        const std::optional<ExeVersion> version = ReadExeVersion();
        QVERIFY(version.has_value());
        QCOMPARE(version, ParseExeVersion(QStringLiteral(BRIX_VERSION)));
        QCOMPARE(SplashVersionLine(QStringLiteral("brix"), version, QStringLiteral("wersja")),
                 QStringLiteral("brix, wersja 3.0.3"));
    }

    // The computer registered as the server of every table is the one
    // GetComputerNameW names.
    void computerNameInTheTerminalSettings()
    {
        WINDOWS_ONLY();
#ifdef Q_OS_WIN
        wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
        QVERIFY(GetComputerNameW(buffer, &size));
        const QString name = QString::fromWCharArray(buffer, int(size));
        QVERIFY(!name.isEmpty());
        QCOMPARE(ComputerName(), name);

        EventFixture event(1, 3, 3, 2);
        for (int table = 1; table <= 3; ++table)
            event.open()->exec(QStringLiteral("INSERT INTO [Tables] ([Section],[Table],[ComputerID]) VALUES (1,?,0)"),
                               {table});
        TournamentState state;
        ScriptedPrompts prompts;
        prompts.onEventSettings = [](EventSettingsForm &) { return EventSettingsAnswer::No; };
        RunSettings settings;
        OpenBridgemateDatabase(state, settings, event.bwsPath(), prompts);
        const std::unique_ptr<BwsDatabase> db = event.open();
        const QList<QSqlRecord> clients = db->rows(QStringLiteral("SELECT [ID],[Computer] FROM [Clients]"));
        QCOMPARE(clients.size(), 1);
        QCOMPARE(clients.first().value(1).toString(), name);
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Tables] WHERE [ComputerID] = ?"),
                              {clients.first().value(0)}),
                 3);
#endif
    }

    // A whole event through brixcli and bmsim in a folder whose name has
    // spaces, Polish letters and more than a DOS name's length, on a
    // tournament whose own name has them too.
    void tarnFilesWithPolishLettersAndSpaces()
    {
        const QString folder = m_dir.filePath(QStringLiteral("Liga zimowa – Łódź, sala główna im. Józefa Żółtowskiego"));
        QVERIFY(QDir().mkpath(folder));
        const QString base = folder + QStringLiteral("/Czwartek ŚĆ");
        const QString examples = testDataPath(QStringLiteral("../../examples/pairs"));
        QVERIFY(QFile::copy(examples + QStringLiteral("/LIGA.INF"), base + QStringLiteral(".INF")));
        QVERIFY(QFile::copy(examples + QStringLiteral("/LIGA.INR"), base + QStringLiteral(".INR")));
        writeEmptyScoreFile(base + QStringLiteral(".ZAP"), 21 * 7);

        ToolRun r = runTool(QStringLiteral("brixcli"), {QStringLiteral("build"), base + QStringLiteral(".INF")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        const QString bws = base + QStringLiteral(".bws");
        QVERIFY(QFile::exists(bws));
        r = runTool(QStringLiteral("bmsim"), {bws, QStringLiteral("--seed"), QStringLiteral("3")}, {}, 300'000);
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        r = runTool(QStringLiteral("brixcli"), {QStringLiteral("transfer"), bws});
        QVERIFY2(r.exitCode == 0 && r.out.contains(QStringLiteral("result(s) transferred")), qPrintable(r.describe()));
        r = runTool(QStringLiteral("brixcli"), {QStringLiteral("check"), bws});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
        QVERIFY(readFileBytes(base + QStringLiteral(".ZAP")) != QByteArray());
        QVERIFY(QFile::exists(base + QStringLiteral(".KNT")));
    }

    // Tarn holds a result file open, letting others only read it: the pass
    // fails with one clear message naming the file, marks nothing, and the
    // next pass takes the result once the file is free.
    void resultFileHeldByTarn_data()
    {
        QTest::addColumn<bool>("score");
        QTest::newRow(".ZAP") << true;
        QTest::newRow(".KNT") << false;
    }
    void resultFileHeldByTarn()
    {
        WINDOWS_ONLY();
#ifdef Q_OS_WIN
        QFETCH(bool, score);
        EventFixture event(1, 4, 4, 2);
        const std::unique_ptr<BwsDatabase> db = event.open();
        TournamentState state = event.loadState(*db);
        StatusGrid grid;
        grid.build(state);
        ResultTransfer transfer(state, 0);
        // Table 1, round 1 plays boards 1 and 2; board 2's slot 1 is record 4.
        EventFixture::addResult(*db, 1, 1, 1, 2, QStringLiteral("4 S x"), QStringLiteral("N"), QStringLiteral("+1"),
                                QStringLiteral("HK"));

        const QString file = score ? event.scorePath() : event.kntPath();
        HeldByTarn tarn(file);
        QVERIFY(tarn.held());
        QString failure;
        try {
            transfer.PollResults(*db);
        } catch (const BrixError &e) {
            failure = e.text();
        }
        QVERIFY(!failure.isEmpty());
        QVERIFY2(failure.contains(QDir::toNativeSeparators(file), Qt::CaseInsensitive)
                     || failure.contains(file, Qt::CaseInsensitive),
                 qPrintable(failure));
        QCOMPARE(marked(*db), 0);
        QCOMPARE(grid.cell(2, 1), QString());
        QVERIFY(!transfer.busy());

        tarn.release();
        const PassOutcome outcome = transfer.PollResults(*db);
        grid.showPass(outcome);
        QCOMPARE(outcome.status, PassOutcome::Status::Done);
        QCOMPARE(outcome.transferred.size(), 1);
        QCOMPARE(marked(*db), 1);
        QCOMPARE(event.scoreAt(4), qint16(990));
        QCOMPARE(grid.cell(2, 1), QStringLiteral("1"));
#endif
    }

    // Windows without the Access driver (as under Wine): building a .bws
    // stops before a .bws is written, with the message that names the
    // 32-bit driver.
    void noAccessDriver()
    {
        WINDOWS_ONLY();
        qunsetenv("BRIX_BWS_ENGINE"); // Windows' own choice: Access
        QCOMPARE(BwsDatabase::defaultEngine(), BwsDatabase::Engine::Access);
        if (!BwsDatabase::accessOdbcDriver().isEmpty())
            QSKIP("this PC has the Access driver");
        const QString folder = m_dir.filePath(QStringLiteral("bez sterownika"));
        QVERIFY(QDir().mkpath(folder));
        const QString examples = testDataPath(QStringLiteral("../../examples/pairs"));
        for (const char *name : {"LIGA.INF", "LIGA.INR"})
            QVERIFY(QFile::copy(examples + QLatin1Char('/') + QLatin1String(name), folder + QLatin1Char('/') + QLatin1String(name)));
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        const QString error =
            brixErrorText([&] { BuildBwsFromTournament(state, settings, folder + QStringLiteral("/LIGA.INF"), prompts); });
        QVERIFY2(error.contains(QStringLiteral("32-bitowego sterownika ODBC \"Microsoft Access Driver (*.mdb)\"")),
                 qPrintable(error));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/LIGA.bws")));
        QVERIFY(prompts.asked.isEmpty());
    }

    // The edit boxes of brixset, brix's interval box and the correction
    // dialog show their text: read back through the widgets, and seen in
    // what they paint.
    void editsShowTheirText()
    {
        TForm1 brixset;
        {
            // The measure: an empty box of the same form shows no ink.
            QLineEdit blank(&brixset);
            blank.setGeometry(namedChild<QLineEdit>(brixset, "Edit1")->geometry());
            QCOMPARE(inkInside(&blank), 0);
        }
        for (const char *name : {"Edit1", "Edit2"}) {
            QLineEdit *edit = namedChild<QLineEdit>(brixset, name);
            QVERIFY2(!edit->text().isEmpty(), name);
            QVERIFY2(inkInside(edit) > 20, name);
        }

        TcollForm brix({QStringLiteral("brix")}, m_dir.path());
        // The interval as the director types it.
        QLineEdit *interval = namedChild<QLineEdit>(brix, "Edit1");
        interval->setFocus();
        QTest::keyClicks(interval, QStringLiteral("15"));
        QCOMPARE(interval->text(), QStringLiteral("15"));
        QVERIFY(inkInside(interval) > 5);

        CorrectionForm form;
        form.contract = QStringLiteral("4 S x");
        form.selectDeclarer(QStringLiteral("N"));
        form.selectLead(QStringLiteral("HK"));
        form.selectTrick(QStringLiteral("+1"));
        TForm4 correction(form);
        QComboBox *contract = namedChild<QComboBox>(correction, "CBn");
        QCOMPARE(contract->currentText(), QStringLiteral("4 S x"));
        QVERIFY(inkInside(contract->lineEdit()) > 10);
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
