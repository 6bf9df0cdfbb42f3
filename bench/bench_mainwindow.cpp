// Figures of the main window's tick as the director meets it: the .bws
// opened from the tool bar, watching started, and Timer1Timer() run on the
// GUI thread with everything the window does around the pass (the status
// line, the hourglass, the grid's repaint). Offscreen unless QT_QPA_PLATFORM
// says otherwise.
//  (d) a tick with 90 new results after 5,000, 4 sections x 26 tables: the
//      first tick after the .bws was opened, so its connection opens in it;
//  (e) a tick with nothing new over 100,000 marked rows;
//  (g) a tick while the terminals' server holds the .bws exclusively.
#include "bench/support/BenchEvent.h"
#include "tests/support/HeldDatabase.h"

#include "base/BrixError.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FileDialog.h"
#include "gui/main/TcollForm.h"
#include "gui/settings/EventSettingsDialog.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {
QTextStream out(stdout);

QString ms(double v, int decimals = 1) { return QString::number(v, 'f', decimals) + QStringLiteral(" ms"); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QString figures(const std::vector<double> &times, int decimals = 1)
{
    return QStringLiteral("median %1, best %2, worst %3 of %4")
        .arg(ms(median(times), decimals), ms(*std::min_element(times.begin(), times.end()), decimals),
             ms(*std::max_element(times.begin(), times.end()), decimals))
        .arg(times.size());
}

// The window with the event's .bws open (settings left as they are); with
// `watching`, watching is on and its first pass has run.
std::unique_ptr<TcollForm> openWindow(const QString &bws, const QString &programDir, bool watching)
{
    auto form = std::make_unique<TcollForm>(QStringList{QStringLiteral("brix")}, programDir);
    form->show();
    FileDialog::setNextFileName(bws);
    DialogSeam<TForm3>::setNextAnswer([](TForm3 &) { return 2; });
    form->Otwrz2Click();
    if (form->bwsPath().isEmpty())
        throw BrixError(bws + QStringLiteral(": the window did not open it"));
    if (watching)
        form->Button1Click();
    QCoreApplication::processEvents();
    return form;
}

double timedTick(TcollForm &form)
{
    QElapsedTimer t;
    t.start();
    form.Timer1Timer();
    QCoreApplication::processEvents(); // the repaint of what the tick changed
    return t.nsecsElapsed() / 1e6;
}

int filledCells(const TcollForm &form)
{
    int filled = 0;
    for (int r = 1; r < form.grid().rowCount(); ++r)
        for (int c = 1; c < form.grid().columnCount(); ++c)
            filled += form.grid().cell(c, r).isEmpty() ? 0 : 1;
    return filled;
}

void ninetyNewResults(const QString &programDir)
{
    const std::unique_ptr<BenchEvent> ev = BenchEvent::withResults(4, 26, 25, 4, 5000, 90);
    std::vector<double> times;
    int before = 0, after = 0;
    for (int run = 0; run < 7; ++run) {
        // The window shows the 5,000; its next tick finds the 90.
        const QString base = ev->copyAs(QStringLiteral("TICK"));
        const std::unique_ptr<TcollForm> form = openWindow(base + QStringLiteral(".bws"), programDir, false);
        before = filledCells(*form);
        times.push_back(timedTick(*form));
        after = filledCells(*form);
    }
    out << "(d) window's first tick, 90 new results after 5,000 (" << before << " -> " << after
        << " filled cells of 104 x 104): " << figures(times) << " (goal: under 100 ms)\n";
    out.flush();
}

void nothingNew(const QString &programDir)
{
    // Room for 100,000 results, all taken over.
    const std::unique_ptr<BenchEvent> ev = BenchEvent::withResults(4, 25, 25, 40, 100'000, 0);
    const std::unique_ptr<TcollForm> form = openWindow(ev->bwsPath(), programDir, true);
    std::vector<double> times;
    for (int i = 0; i < 50; ++i)
        times.push_back(timedTick(*form));
    out << "(e) window tick with nothing new over 100,000 marked rows: " << figures(times, 3)
        << " (goal: under 0.5 ms; the status line's two repaints included)\n";
    out.flush();
}

void underALock(const QString &programDir)
{
    const std::unique_ptr<BenchEvent> ev = BenchEvent::withResults(4, 26, 25, 4, 5000, 90);
    const QString base = ev->copyAs(QStringLiteral("LOCK"));
    const QString bws = base + QStringLiteral(".bws");
    const std::unique_ptr<TcollForm> form = openWindow(bws, programDir, false);
    std::vector<double> times;
    QString status;
    {
        HeldDatabase server(bws, HeldDatabase::Hold::Exclusive);
        if (!server.isHeld())
            throw BrixError(bws + QStringLiteral(": the lock could not be taken"));
        form->Button1Click(); // its first pass meets the lock too
        for (int i = 0; i < 10; ++i)
            times.push_back(timedTick(*form));
        status = form->findChild<QLabel *>(QStringLiteral("Label3"))->text();
    }
    const int before = filledCells(*form);
    timedTick(*form);
    out << "(g) window tick while the server holds the .bws exclusively: " << figures(times) << ", status \""
        << status << "\"; released: the next tick filled " << filledCells(*form) - before
        << " cells (goal: the window never stands still for more than 250 ms)\n";
    out.flush();
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    requireDialogAnswers(); // a dialog nobody answers is a failure, not a wait
    QTemporaryDir programDir;
    try {
        ninetyNewResults(programDir.path());
        nothingNew(programDir.path());
        underALock(programDir.path());
    } catch (const std::exception &e) {
        QTextStream(stderr) << "bench_mainwindow: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
