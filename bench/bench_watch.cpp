// How soon a result entered at a table is in Tarn's files and green in the
// grid: the terminals' server (a thread here, with its own connection)
// commits results one at a time at random moments, the way Bridgemate Pro
// Control does, while brix's window watches with its timer at 5 s:
//  (h) timer only: the delay from each commit to its cell turning green
//      (the pass writes .ZAP and .KNT just before it fills the cell);
//  (i) the same with the window also watching the .bws itself;
//  (j) the window's processor time over 10 idle seconds, both ways.
// Offscreen unless QT_QPA_PLATFORM says otherwise. BENCH_WATCH_RESULTS sets
// the number of results (200), BENCH_WATCH_GAP_MS their mean spacing (300).
#include "bench/support/BenchEvent.h"
#include "bench/support/Figures.h"

#include "base/BrixError.h"
#include "bws/BwsDatabase.h"
#include "event/GridRows.h"
#include "event/StatusGrid.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FileDialog.h"
#include "gui/main/TcollForm.h"
#include "gui/settings/EventSettingsDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <vector>

namespace {
QTextStream out(stdout);
using Clock = std::chrono::steady_clock;

struct Entry
{
    int table, round, board;
};

// The cells turning green, and when, as the window's record tells them.
class GreenCells
{
public:
    explicit GreenCells(const EventRecord &record) : m_record(record)
    {
        m_connection = QObject::connect(&record, &EventRecord::changed, [this](const EventChange &change) {
            for (const CellId &c : change.cells)
                if (m_record.result(c) && !m_when.count({c.section, c.table, c.board}))
                    m_when[{c.section, c.table, c.board}] = Clock::now();
        });
    }
    ~GreenCells() { QObject::disconnect(m_connection); }
    std::map<std::tuple<int32_t, int32_t, int32_t>, Clock::time_point> m_when; // by (section, table, board)

private:
    const EventRecord &m_record;
    QMetaObject::Connection m_connection;
};

void measure(const QString &programDir, bool watching, int results, int gapMs)
{
    // Seven tables, seven rounds of three boards: 147 results a session; a
    // second section when more are asked for.
    const int sections = results > 147 ? 2 : 1;
    const std::unique_ptr<BenchEvent> ev = BenchEvent::withResults(sections, 7, 7, 3, 0, 0);
    std::vector<std::pair<int, Entry>> entries; // (section, entry)
    {
        const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(ev->bwsPath());
        for (const QSqlRecord &r : db->rows(QStringLiteral("SELECT [Section],[Table],[Round],[LowBoard],[HighBoard] "
                                                           "FROM [RoundData] ORDER BY [Round],[Section],[Table]")))
            for (int b = r.value(3).toInt(); b <= r.value(4).toInt(); ++b)
                entries.push_back({r.value(0).toInt(), Entry{r.value(1).toInt(), r.value(2).toInt(), b}});
    }
    entries.resize(std::min<size_t>(entries.size(), size_t(results)));

    TcollForm form({QStringLiteral("brix")}, programDir);
    form.show();
    form.setWatchBwsFile(watching);
    FileDialog::setNextFileName(ev->bwsPath());
    DialogSeam<TForm3>::setNextAnswer([](TForm3 &) { return 2; });
    form.Otwrz2Click();
    if (form.bwsPath().isEmpty())
        throw BrixError(QStringLiteral("the window did not open the .bws"));
    form.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("5"));
    form.Button1Click();
    GreenCells green(form.session().record());

    // Idle: no result, ten seconds of the window's processor time.
    const double idleBefore = processorMs();
    runFor(10'000);
    const double idle = processorMs() - idleBefore;

    std::vector<Clock::time_point> committed(entries.size());
    std::atomic<bool> done{false};
    QThread *server = QThread::create([&] {
        try {
            const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(ev->bwsPath());
            std::mt19937 random(20261215);
            std::exponential_distribution<double> gap(1.0 / gapMs);
            for (size_t i = 0; i < entries.size(); ++i) {
                QThread::usleep((unsigned long)(gap(random) * 1000));
                const auto &[section, e] = entries[i];
                BwsDatabase::Transaction transaction(*db);
                db->exec(QStringLiteral("INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board],[PairNS],[PairEW],"
                                        "[NS/EW],[Contract],[Result],[LeadCard],[Remarks],[Erased]) "
                                        "VALUES (?,?,?,?,0,0,'N','4 S','=','HK','',0)"),
                         {section, e.table, e.round, e.board});
                transaction.commit();
                committed[i] = Clock::now();
            }
        } catch (const BrixError &e) {
            QTextStream(stderr) << "bench_watch: the server stopped: " << e.text() << "\n";
        }
        done = true;
    });
    server->start();
    while (!done)
        runFor(20);
    server->wait();
    delete server;
    runFor(6000); // the timer's last tick

    std::vector<double> delays;
    int missing = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto &[section, e] = entries[i];
        const auto it = green.m_when.find({section, e.table, e.board});
        if (it == green.m_when.end()) {
            ++missing;
            continue;
        }
        delays.push_back(std::chrono::duration<double, std::milli>(it->second - committed[i]).count());
    }
    out << (watching ? "(i) timer (5 s) and watching the .bws: " : "(h) timer only (5 s):              ")
        << delays.size() << " results, commit to green cell median " << QString::number(percentile(delays, 0.5) / 1000, 'f', 3)
        << " s, 95th percentile " << QString::number(percentile(delays, 0.95) / 1000, 'f', 3) << " s, worst "
        << QString::number(percentile(delays, 1.0) / 1000, 'f', 3) << " s" << (missing ? QStringLiteral(", %1 never shown").arg(missing) : QString())
        << "; idle: " << QString::number(idle, 'f', 1) << " ms of processor time in 10 s\n";
    out.flush();
    form.Button1Click(); // watching stays as it is; closing below stops it
    form.close();
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    requireDialogAnswers();
    QTemporaryDir programDir;
    bool given = false;
    int results = qEnvironmentVariableIntValue("BENCH_WATCH_RESULTS", &given);
    if (!given || results < 1)
        results = 200;
    int gap = qEnvironmentVariableIntValue("BENCH_WATCH_GAP_MS", &given);
    if (!given || gap < 1)
        gap = 300;
    out << "(goal with watching: median at most 0.5 s, 95th percentile at most 1 s, idle processor time as without)\n";
    try {
        measure(programDir.path(), false, results, gap);
        measure(programDir.path(), true, results, gap);
    } catch (const std::exception &e) {
        QTextStream(stderr) << "bench_watch: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
