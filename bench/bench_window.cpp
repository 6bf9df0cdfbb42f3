// Figures of the window's timer and its grid, on the GUI thread as the
// window runs them (offscreen unless QT_QPA_PLATFORM says otherwise):
//  (d) one tick with 90 new results in an event of 4 sections x 26 tables x
//      25 rounds (104 tables, 104 boards), the grid's repaint included;
//  (e) one tick with nothing new over 100,000 marked rows;
//  (f) painting the grid of the (d) event: all of it at once, and as the
//      window shows it;
//  (g) ticks while the terminals' server holds the .bws: the longest tick,
//      and the longest time the window does not answer, with the window's
//      polling connection and with a connection that waits as long as the
//      others do.
#include "bench/support/BenchEvent.h"
#include "bench/support/StallProbe.h"
#include "tests/support/HeldDatabase.h"

#include "base/BrixError.h"
#include "base/RunSettings.h"
#include "event/ClearMarks.h"
#include "event/EventSession.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"
#include "gui/event/StatusGridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {
QTextStream out(stdout);

QString ms(double v, int decimals = 1) { return QString::number(v, 'f', decimals) + QStringLiteral(" ms"); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double elapsedMs(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Processor time of the process: painting is pure computation, and on a busy
// machine its wall-clock time also counts the other programs' turns.
double cpuMs() { return std::clock() * 1000.0 / CLOCKS_PER_SEC; }

// Counts the paints of a widget, to show that a tick's repaint happened.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The grid as the window shows it: the event's session on one connection,
// its record shown by the view, sized by LayoutGrid, painted once.
struct WindowGrid
{
    const RunSettings settings;
    std::unique_ptr<EventSession> session;
    StatusGridView view;

    void show(TournamentState &state, std::unique_ptr<BwsDatabase> db)
    {
        session = std::make_unique<EventSession>(state, settings);
        session->open(std::move(db));
        session->refresh();
        view.setRecord(&session->record());
        view.applyLayout(LayoutGrid(view.grid()->rowCount(), view.grid()->columnCount()));
        view.show();
        QCoreApplication::processEvents();
    }
};

// The window's tick without its labels: the pass, then what it changed painted.
PassOutcome tick(EventSession &session)
{
    const PassOutcome outcome = session.pass([](const BrixError &e) {
        QTextStream(stderr) << "bench_window: the pass failed: " << e.text() << "\n";
    });
    QCoreApplication::processEvents();
    return outcome;
}

// An event of 4 sections x 26 tables x 25 rounds x 4 boards (104 tables,
// 104 boards) with `marked` results taken over and `fresh` more after them.
std::unique_ptr<BenchEvent> midEvent(int marked, int fresh)
{
    return BenchEvent::withResults(4, 26, 25, 4, marked, fresh);
}

void ninetyNewResults()
{
    const std::unique_ptr<BenchEvent> ev = midEvent(5000, 90);
    std::vector<double> times;
    int transferred = 0;
    int paints = 0;
    for (int run = 0; run < 7; ++run) {
        const QString base = ev->copyAs(QStringLiteral("TICK"));
        auto db = BwsDatabase::open(base + QStringLiteral(".bws"), PollingBusyTimeoutMs);
        TournamentState st = ev->loadState(*db, base);
        WindowGrid window;
        window.show(st, std::move(db));
        PaintCounter counter(window.view.viewport());
        QElapsedTimer t;
        t.start();
        transferred = int(tick(*window.session).transferred.size());
        times.push_back(elapsedMs(t));
        paints = counter.paints;
    }
    out << "(d) one tick with " << transferred << " new results, 5,000 taken over before, 104 tables x 104 boards, "
        << "grid repainted (" << paints << " paint): median " << ms(median(times)) << ", best "
        << ms(*std::min_element(times.begin(), times.end())) << ", worst "
        << ms(*std::max_element(times.begin(), times.end())) << " of " << times.size() << " (goal: under 100 ms)\n";
    out.flush();
}

void nothingNew()
{
    // Room for 100,000 results, all taken over.
    const std::unique_ptr<BenchEvent> ev = BenchEvent::withResults(4, 25, 25, 40, 100'000, 0);
    auto connection = BwsDatabase::open(ev->bwsPath(), PollingBusyTimeoutMs);
    BwsDatabase &db = *connection;
    TournamentState st = ev->loadState(db, ev->base());
    WindowGrid window;
    window.show(st, std::move(connection));
    tick(*window.session);
    std::vector<double> times;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        tick(*window.session);
        times.push_back(elapsedMs(t));
    }
    out << "(e) one tick with nothing new over " << db.queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData]"))
        << " marked rows: median " << ms(median(times), 3) << ", best "
        << ms(*std::min_element(times.begin(), times.end()), 3) << ", worst "
        << ms(*std::max_element(times.begin(), times.end()), 3) << " of " << times.size()
        << " (goal: under 0.5 ms)\n";
    out.flush();
}

void paintTheGrid()
{
    BenchEvent ev(4, 26, 25, 4);
    auto db = BwsDatabase::open(ev.bwsPath());
    TournamentState st = ev.loadState(*db, ev.base());
    StatusGrid grid;
    grid.build(st);
    // A finished event: every cell shows its round.
    for (int r = 1; r < grid.rowCount(); ++r)
        for (int c = 1; c < grid.columnCount(); ++c)
            grid.setCell(c, r, QString::number((r + c) % 25 + 1));

    auto paint = [&](const QSize &size, const char *what) {
        StatusGridView view;
        view.setGrid(&grid);
        view.resize(size);
        view.show();
        QCoreApplication::processEvents();
        QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white); // its memory in place before the clock runs
        QElapsedTimer first;
        first.start();
        view.viewport()->render(&image);
        const double firstMs = elapsedMs(first);
        std::vector<double> times;
        const double cpuBefore = cpuMs();
        const int repeat = 20;
        for (int i = 0; i < repeat; ++i) {
            QElapsedTimer t;
            t.start();
            view.viewport()->render(&image);
            times.push_back(elapsedMs(t));
        }
        const double cpu = (cpuMs() - cpuBefore) / repeat;
        out << "    " << what << " (" << view.shownColumns() << " x " << view.shownRows() << " cells, "
            << image.width() << " x " << image.height() << " px): median " << ms(median(times), 2) << ", best "
            << ms(*std::min_element(times.begin(), times.end()), 2) << ", processor time " << ms(cpu, 2)
            << " a paint; first paint of a new view " << ms(firstMs, 2) << "\n";
    };
    // The font loaded and its glyphs ready, as at any time after the window's first paint.
    {
        StatusGrid small;
        small.build(st);
        small.setCell(1, 1, QStringLiteral("1"));
        StatusGridView warm;
        warm.setGrid(&small);
        warm.resize(60, 60);
        warm.show();
        QCoreApplication::processEvents();
    }
    out << "(f) painting the grid of " << grid.rowCount() - 1 << " tables x " << grid.columnCount() - 1
        << " boards, every cell filled (goal: whole grid under 16 ms):\n";
    StatusGridView probe;
    probe.setGrid(&grid);
    paint(probe.sizeHint(), "the whole grid at once");
    const GridLayout layout = LayoutGrid(grid.rowCount(), grid.columnCount());
    paint(QSize(layout.gridWidth, layout.gridHeight), "as the window shows it");
    out.flush();
}

void ticksUnderALock()
{
    const std::unique_ptr<BenchEvent> ev = midEvent(5000, 90);
    out << "(g) ticks while the terminals' server holds the .bws (90 new results waiting; goal: the window never "
           "stops answering for more than 250 ms):\n";
    const QList<std::pair<HeldDatabase::Hold, const char *>> holds = {
        {HeldDatabase::Hold::Writing, "server in the middle of a write"},
        {HeldDatabase::Hold::Exclusive, "server holds it exclusively"}};
    for (const auto &[hold, what] : holds) {
        for (const bool polling : {false, true}) {
            const QString base = ev->copyAs(QStringLiteral("LOCK"));
            const QString bws = base + QStringLiteral(".bws");
            auto connection = polling ? BwsDatabase::open(bws, PollingBusyTimeoutMs) : BwsDatabase::open(bws);
            BwsDatabase &db = *connection;
            TournamentState st = ev->loadState(db, base);
            WindowGrid window;
            window.show(st, std::move(connection));

            double longestTick = 0;
            double longestGap = 0;
            int ticks = 0;
            QStringList outcomes;
            {
                HeldDatabase server(bws, hold);
                if (!server.isHeld())
                    throw BrixError(bws + QStringLiteral(": the lock could not be taken"));
                // The window's timer, faster than any director sets it, and a
                // heartbeat that sees how long the event loop stands still.
                StallProbe probe;
                QTimer timer1;
                timer1.setInterval(polling ? 300 : 100);
                QEventLoop loop;
                QObject::connect(&timer1, &QTimer::timeout, [&] {
                    QElapsedTimer t;
                    t.start();
                    const PassOutcome o = tick(*window.session);
                    longestTick = std::max(longestTick, elapsedMs(t));
                    ++ticks;
                    outcomes << (o.status == PassOutcome::Status::Locked ? QStringLiteral("locked")
                                 : o.status == PassOutcome::Status::Done ? QStringLiteral("done")
                                                                          : QStringLiteral("other"));
                    if (!polling)
                        loop.quit(); // one tick is enough to see the wait
                });
                probe.start();
                timer1.start();
                if (polling)
                    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
                loop.exec();
                longestGap = probe.longest();
            }
            const PassOutcome after = tick(*window.session);
            out << "    " << what << ", " << (polling ? "polling connection" : "connection waiting as others do")
                << " (" << db.busyTimeoutMs() << " ms a statement): "
                << ticks << " tick(s) [" << outcomes.join(QLatin1Char(' ')) << "], longest tick " << ms(longestTick)
                << ", longest stall " << ms(longestGap) << "; released: next tick took " << after.transferred.size()
                << "\n";
            out.flush();
        }
    }
}
// A grid command (clearing a cell's mark) while the server holds the .bws:
// waiting as every connection does, the window stands still for the whole
// wait; trying in short steps with the window's event loop between them, it
// keeps answering and gives up with one message after its patience.
void commandUnderALock()
{
    out << "(k) a grid command (clear a cell's mark) while the terminals' server holds the .bws exclusively\n"
           "    (goal: the window never stops answering for more than 250 ms; nothing changed, one message):\n";
    for (const bool stepped : {false, true}) {
        const std::unique_ptr<BenchEvent> ev = BenchEvent::withResults(1, 7, 7, 3, 21, 0);
        const QString bws = ev->bwsPath();
        TournamentState st;
        {
            const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
            st = ev->loadState(*db, ev->base());
        }
        const RunSettings settings;
        EventSession session(st, settings);
        session.open(bws);
        if (stepped)
            session.setCommandWait([](int ms) {
                QEventLoop wait;
                QTimer::singleShot(ms, &wait, &QEventLoop::quit);
                wait.exec(QEventLoop::ExcludeUserInputEvents);
            });
        session.refresh();
        const StatusGrid &grid = session.record().grid();
        int column = 0, row = 0;
        for (int r = 1; r < grid.rowCount() && !column; ++r)
            for (int c = 1; c < grid.columnCount() && !column; ++c)
                if (grid.round(c, r)) {
                    column = c;
                    row = r;
                }
        const CellId cell = *CellAt(session.record(), {column, row});
        double longestGap = 0, took = 0;
        QString said;
        {
            HeldDatabase server(bws, HeldDatabase::Hold::Exclusive);
            if (!server.isHeld())
                throw BrixError(bws + QStringLiteral(": the lock could not be taken"));
            StallProbe probe;
            probe.start();
            QEventLoop loop;
            QTimer::singleShot(20, [&] {
                QElapsedTimer t;
                t.start();
                try {
                    ClearResultMark(session, cell);
                    said = QStringLiteral("done");
                } catch (const BrixError &e) {
                    said = e.text().section(QLatin1Char('\n'), 0, 0);
                }
                took = elapsedMs(t);
                longestGap = probe.longest();
                loop.quit();
            });
            loop.exec();
        }
        out << "    " << (stepped ? "in 50 ms steps (the window's way):    " : "one statement waiting 5000 ms:        ")
            << "gave up after " << ms(took) << ", longest stall " << ms(longestGap) << ", said \"" << said
            << "\"; the cell still shows its round: " << (grid.round(column, row) ? "yes" : "no") << "\n";
        out.flush();
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        ninetyNewResults();
        nothingNew();
        paintTheGrid();
        ticksUnderALock();
        commandUnderALock();
    } catch (const BrixError &e) {
        QTextStream(stderr) << "bench_window: " << e.text() << "\n";
        return 1;
    }
    return 0;
}
