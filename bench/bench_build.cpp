// Building the .bws of four sections of 26 tables and 25 rounds: the empty
// database and its tables, RoundData included (goal: under a second).
#include "bench/support/BenchEvent.h"

#include "base/BrixError.h"
#include "bws/BwsSchema.h"
#include "event/BuildBws.h"
#include "event/OpenTournament.h"
#include "event/ScriptedPrompts.h"
#include "files/tournament/TournamentReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>


// Writes a tournament's .inf into a temporary directory, opens it once, then times five builds of
// a database from that one state and prints the best time with the counts of what was written.
// Reading the .inf is left out of the figure. A BrixError on the way ends the run with a message
// on stderr and exit code 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        constexpr int S = 4, T = 26, R = 25, perRound = 2;
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("KONGRES"));
        // With these constants the line reads 26 25 2 4 0 25 0 208 100 0 0 0 0 52 0; one arg call
        // fills both places of %2.
        QString inf = QStringLiteral("%1 %2 %3 %4 0 %2 0 %5 %6 0 0 0 0 %7 0\r\n")
                          .arg(T).arg(R).arg(perRound).arg(S).arg(2 * T * S).arg(S * R).arg(T * perRound);
        for (int p = 1; p <= 2 * T * S; ++p)
            inf += QString::number(p) + QStringLiteral("\r\n");
        inf += QStringLiteral("1\r\n"); // East-West pairs move one table up
        QFile f(base + QStringLiteral(".inf"));
        if (!f.open(QIODevice::WriteOnly) || f.write(inf.toLatin1()) < 0)
            throw BrixError(f.fileName());
        // QFile buffers its writes, so the file is closed before OpenTournament reads it.
        f.close();

        TournamentState state;
        // Only a regular Mitchell is opened here: nothing to ask.
        ScriptedPrompts prompts;
        if (!OpenTournament(state, base + QStringLiteral(".inf"), prompts))
            throw BrixError(QStringLiteral("the tournament did not open"));

        BwsContents contents;
        int run = 0;
        // The counter rises inside the build, so the cleanup removes the file of the run before:
        // KONGRES1.bws goes before KONGRES2.bws is made.
        const double ms = bestOf(
            5, [&] { QFile::remove(base + QString::number(run) + QStringLiteral(".bws")); },
            [&] {
                const QString path = base + QString::number(++run) + QStringLiteral(".bws");
                const QString error = CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Sqlite);
                if (!error.isEmpty())
                    throw BrixError(error);
                // Each run overwrites the counts, so those printed are the last run's.
                contents = WriteBwsTables(path, state);
            });
        out << "(c) building the .bws of " << S << " sections of " << T << " tables and " << R << " rounds: "
            << contents.roundDataRows << " RoundData rows, " << contents.tables << " tables, " << contents.seats
            << " seats in " << QString::number(ms, 'f', 1) << " ms (best of 5; goal: under 1000 ms)\n";
    } catch (const BrixError &e) {
        QTextStream(stderr) << "bench_build: " << e.text() << "\n";
        return 1;
    }
    return 0;
}
