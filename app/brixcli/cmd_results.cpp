/*
 * Prints the contents of a tournament's score and contract files, board by board. The argument is
 * first resolved to a set of tournament files, from which the state is loaded for the board and
 * slot counts. The two files run in parallel: the same record number in both describes one result.
 * Nothing here goes through a session.
 */
#include "app/brixcli/Command.h"
#include "base/CommandLine.h"

#include "base/BrixError.h"
#include "base/TarnPath.h"
#include "event/EventState.h"
#include "files/results/ResultView.h"
#include "files/tournament/TournamentState.h"

#include <QFileInfo>

namespace {
int run(const QStringList &argv, QTextStream &out)
{
    const CommandLine args(argv, {}, {QStringLiteral("--played")});
    args.allowPositional(1);
    const QString given = existingPathAnyCase(args.requirePositional(0, QStringLiteral("TOURNAMENT")));
    // The suffix is put in capitals so that the comparison below holds for any letter case. A
    // suffix other than INF or IND is cut off, while a name without one is used whole.
    const QString suffix = QFileInfo(given).suffix().toUpper();
    // The tournament file names its kind; a .bws or a bare name is whichever
    // tournament file lies there.
    const TournamentFiles files = suffix == QLatin1String("INF") || suffix == QLatin1String("IND")
        ? TournamentFiles::chosen(given)
        : TournamentFiles::beside(suffix.isEmpty() ? given : cutExtension(given));
    TournamentState state;
    LoadEventState(state, files);

    // Both files are read whole before the loop, so each record is then a plain index into the two
    // lists.
    const QList<ScoreWord> scores = ReadScoreWords(files);
    const QList<ContractRecord> contracts = ReadContractRecords(files);
    const bool playedOnly = args.has(QStringLiteral("--played"));
    for (int ordinal = 1; ordinal <= state.boardCount; ++ordinal) {
        QStringList lines;
        for (int slot = 1; slot <= state.resultsPerBoard; ++slot) {
            // Records lie board by board with a fixed number of slots each, and the record number
            // counts from 0. With 8 results per board, slot 2 of board 3 is record 2 * 8 + 2 - 1 =
            // 17.
            const qsizetype record = qsizetype(ordinal - 1) * state.resultsPerBoard + slot - 1;
            QString text;
            // Either file may be shorter than the movement calls for. Such a slot is named in the
            // output and not read, and --played does not hide it.
            if (record >= scores.size() || record >= contracts.size()) {
                text = QStringLiteral("beyond the end of the files");
            } else {
                const ResultDescription d = DescribeResult(scores.at(record), contracts.at(record));
                if (playedOnly && d.score == QLatin1String("empty"))
                    continue;
                text = d.toText();
            }
            lines << QStringLiteral("  slot %1: %2").arg(slot).arg(text);
        }
        // With --played a board may have no lines left, and then its heading is dropped too.
        if (lines.isEmpty())
            continue;
        out << "board " << state.boardNumber(ordinal);
        // The ordinal gives the place in the files, while boardNumber gives the printed number.
        // Both are shown when they differ.
        if (state.boardNumber(ordinal) != ordinal)
            out << " (Tarn's board " << ordinal << ")";
        out << "\n" << lines.join(QLatin1Char('\n')) << "\n";
    }
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("results"),
    QStringLiteral("print what Tarn's result files hold, board by board"),
    QStringLiteral("Usage: brixcli results TOURNAMENT [--played]\n\n"
                   "TOURNAMENT is the tournament's .inf/.ind (or its .bws). Reads the .ZAP (pairs)\n"
                   "or .ZAI (individual) and the .KNT beside it and prints, board by board and slot\n"
                   "by slot, what each record says: the score from North-South's side, \"pass\",\n"
                   "\"average\", \"split a%-b%\", \"not recognised\" or \"empty\", then the contract,\n"
                   "declarer, result and lead.\n"
                   "  --played   leave out empty slots\n"),
    &run,
});
} // namespace
