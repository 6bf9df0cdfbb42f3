/*
 * Runs transfer passes over one .bws, once or at an interval, and prints a line per result and a
 * closing total. run() opens the event and hooks a printing callback onto the session's
 * ResultTransfer. Each turn of its loop then calls the session's pass() and reads what happened
 * from lastOutcome(). Signals only raise a flag, which the loop polls between passes and while
 * waiting.
 */
#include "app/brixcli/Command.h"
#include "app/brixcli/EventOpen.h"
#include "base/CommandLine.h"

#include "base/BrixError.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"
#include "files/results/ResultView.h"

#include <QThread>
#include <atomic>
#include <csignal>

namespace {
// Written by the signal handler and read by the loop, hence atomic. It is never reset: once it is
// set, no further pass starts.
std::atomic<bool> interrupted{false};

// Does nothing but set the flag, because a signal can arrive in the middle of a pass. That pass
// runs to its end before the loop looks.
void onSignal(int) { interrupted = true; }

QString describe(const StatusGrid &grid, const TransferredResult &t)
{
    // A blank row header falls back to the table number, so the line still says where the result
    // came from.
    const QString where = grid.rowPlace(t.row).header.trimmed();
    return QStringLiteral("#%1 table %2 round %3 board %4 -> slot %5 record %6: %7")
        .arg(t.id)
        .arg(where.isEmpty() ? QString::number(t.table) : where)
        .arg(t.round)
        .arg(t.board)
        .arg(t.slot)
        .arg(t.resultSlot)
        .arg(t.erased ? QStringLiteral("erased") : DescribeResult(t.scoreWord, t.contract).toText());
}

int run(const QStringList &argv, QTextStream &out)
{
    const CommandLine args(argv, {QStringLiteral("--slot"), QStringLiteral("--watch"), QStringLiteral("--passes")}, {});
    args.allowPositional(1);
    const QString file = args.requirePositional(0, QStringLiteral("FILE.bws"));
    const bool watch = args.has(QStringLiteral("--watch"));
    // The upper bound keeps seconds * 10 in the waiting loop, at most 20,000,000, well inside an
    // int.
    const int seconds = int(args.number(QStringLiteral("--watch"), 10, 5, 2'000'000));
    // 0 means no limit. It can only come from the fallback, which number() returns without a range
    // check; a typed 0 is refused. Without --watch, "--passes 3" runs three passes with no wait
    // between them.
    const int maxPasses = int(args.number(QStringLiteral("--passes"), watch ? 0 : 1, 1, 1'000'000));

    OpenEvent event(file, args);
    const StatusGrid &grid = event.session.record().grid();
    ResultTransfer &transfer = event.session.transfer();
    // The callback holds references to locals of run(), so it must not be called after run()
    // returns.
    transfer.setOnWritten([&](const TransferredResult &t) { out << describe(grid, t) << "\n"; });

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    int total = 0;
    int failures = 0;
    for (int pass = 1; !interrupted && (maxPasses == 0 || pass <= maxPasses); ++pass) {
        QString error;
        bool busy = false;
        // BrixBusyError derives from BrixError, so its handler has to stand first or it would
        // never be reached.
        try {
            event.session.pass();
        } catch (const BrixBusyError &e) {
            busy = true;
            error = e.text();
        } catch (const BrixError &e) {
            error = e.text();
        }
        // Read after a failed pass too, so the total includes whatever the outcome reports for a
        // pass that threw.
        const PassOutcome &outcome = transfer.lastOutcome();
        total += int(outcome.transferred.size());
        if (!error.isEmpty()) {
            ++failures;
            // Pushes out the result lines already printed, so that they come before the error when
            // both streams share a terminal.
            out.flush();
            QTextStream err(stderr);
            err << "brixcli transfer: "
                << (busy ? (watch ? QStringLiteral("database busy, trying again at the next pass: ")
                                  : QStringLiteral("database busy, run the pass again: "))
                         : QString())
                << QString(error).replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
            // A single run ends here without a total. With --watch the failure is only reported,
            // and the exit code stays 0.
            if (!watch)
                return 1;
        }
        if (watch) {
            out << "pass " << pass << ": " << outcome.transferred.size() << " transferred, " << outcome.skipped
                << " not placed\n";
            out.flush();
            // Leaves before the wait, so "--watch 60 --passes 3" waits twice, not three times.
            if (maxPasses != 0 && pass >= maxPasses)
                break;
            // Sleeps in slices of 100 ms, 50 of them for 5 seconds, so that Ctrl+C is noticed
            // quickly. The interval counts from the end of a pass, not from its start.
            for (int waited = 0; waited < seconds * 10 && !interrupted; ++waited)
                QThread::msleep(100);
        } else {
            if (outcome.skipped > 0)
                out << outcome.skipped << " new result(s) could not be placed and stay new\n";
        }
    }
    out << "total: " << total << " result(s) transferred\n";
    return failures > 0 && !watch ? 1 : 0;
}

const CommandRegistration registration({
    QStringLiteral("transfer"),
    QStringLiteral("take new results from a .bws into Tarn's result files"),
    QStringLiteral("Usage: brixcli transfer FILE.bws [--slot N] [--watch SECONDS] [--passes N]\n\n"
                   "One pass: every result in FILE.bws that this copy has not yet taken over is\n"
                   "placed, scored and written into the tournament's .ZAP/.ZAI and .KNT beside the\n"
                   ".bws, then marked. Prints a line per result and a total.\n\n"
                   "  --slot N          this copy's mark: 0 Processed (default), 1..4 Processed1..4\n"
                   "  --watch SECONDS   a pass every SECONDS (at least 5) until interrupted (Ctrl+C);\n"
                   "                    a failed pass is reported and the next pass tries again\n"
                   "  --passes N        stop after N passes\n"),
    &run,
});
} // namespace
