/*
 * Reports how far Tarn's files agree with the received results and turns any difference into a
 * failing exit status. CheckEvent does the comparison on the session that OpenEvent has set up;
 * this code only prints its report and judges it.
 */
#include "app/brixcli/Command.h"
#include "app/brixcli/EventOpen.h"
#include "base/CommandLine.h"

#include "base/BrixError.h"
#include "event/ResultCheck.h"

namespace {
int run(const QStringList &argv, QTextStream &out)
{
    // --slot is declared here but read by OpenEvent, which gets the same `args`.
    const CommandLine args(argv, {QStringLiteral("--slot")}, {});
    args.allowPositional(1);
    OpenEvent event(args.requirePositional(0, QStringLiteral("FILE.bws")), args);
    const ResultCheckReport report = CheckEvent(event.session);
    for (const QString &m : report.mismatches)
        out << "mismatch: " << m << "\n";
    // Written before the test below, so the counts appear even when the command fails.
    out << report.slotsChecked << " result slot(s) checked, " << report.mismatches.size() << " mismatch(es), "
        << report.unmarked << " result row(s) not yet taken over\n";
    // Either count alone is enough to fail: 0 mismatches with 2 rows not yet taken over still
    // throws, which is what lets a script rely on the exit status.
    if (!report.mismatches.isEmpty() || report.unmarked != 0)
        throw BrixError(QStringLiteral("Tarn's files do not hold every received result: %1 mismatch(es), %2 row(s) "
                                       "not yet taken over")
                            .arg(report.mismatches.size())
                            .arg(report.unmarked));
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("check"),
    QStringLiteral("check that every received result is in its slot of Tarn's files"),
    QStringLiteral("Usage: brixcli check FILE.bws [--slot N]\n\n"
                   "For every result slot that a received result can be placed in, compares what\n"
                   "the .ZAP/.ZAI and .KNT hold with the records of the newest row for that slot.\n"
                   "Exit status 0 when every slot matches and every placeable row is taken over\n"
                   "by this copy (--slot N); 1 otherwise, with one line on stderr; mismatches\n"
                   "are listed on stdout. 2 for wrong arguments.\n"),
    &run,
});
} // namespace
