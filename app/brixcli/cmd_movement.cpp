/*
 * Reads a tournament file and dumps the movement built from it as plain numbers. CliAnswers stands
 * in for the dialogs: it supplies the option names for the parser, takes its answers from the
 * parsed arguments and then lends its prompts to OpenTournament. The filled TournamentState is
 * printed as two header lines starting with # and one line per slot.
 */
#include "app/brixcli/CliAnswers.h"
#include "app/brixcli/Command.h"
#include "base/BrixError.h"
#include "base/CommandLine.h"
#include "event/OpenTournament.h"
#include "files/tournament/TournamentReader.h"
#include "files/tournament/TournamentState.h"

namespace {

int runMovement(const QStringList &arguments, QTextStream &out)
{
    const CommandLine args(arguments, CliAnswers::valueOptions(), CliAnswers::switches());
    CliAnswers answers;
    // The answers have to be read before OpenTournament runs, because the opening asks its
    // questions through answers.prompts().
    answers.readOptions(args);
    if (args.positional().size() != 1)
        throw UsageError{QStringLiteral("give one tournament file (.INF or .IND)")};
    const QString file = args.positional().first();

    TournamentState st;
    // A false return means the opening was abandoned. The notices collected by then are put in the
    // error text, in brackets and parted by semicolons, since nothing has been written to out at
    // this point and they would otherwise be lost.
    if (!OpenTournament(st, file, answers.prompts())) {
        QString text = QStringLiteral("%1: opening abandoned: a slot of the non-typical sector has no table or round").arg(file);
        const QStringList notices = answers.prompts().notices();
        if (!notices.isEmpty())
            text += QStringLiteral(" (") + notices.join(QStringLiteral("; ")) + QLatin1Char(')');
        brixFail(text);
    }

    // These pieces form a single output line, with pairs written as 1 or 0 so that a script can
    // read it as a number.
    out << "# T=" << st.tableCount << " R=" << st.roundCount << " S=" << st.sectionCount
        << " E=" << st.extraTables << " F=" << st.extraSectors << " boards=" << st.boardCount
        << " perRound=" << st.boardsPerRound << " results=" << st.resultsPerBoard
        << " pairs=" << (st.isPairs ? 1 : 0) << " percent=" << st.percentDefault << "\n";
    out << "# boardNumbers:";
    // Board numbers are kept from index 1, and entry 0 is skipped. A vector of 5 entries prints 4
    // numbers, and an empty one prints none, since 1 is not below 0.
    for (size_t i = 1; i < st.boardNumbers.size(); ++i)
        out << " " << st.boardNumbers[i];
    out << "\n";
    // Board sets and slots both count from 1 as well, so j and p are printed as they stand. The
    // inner bound is taken from each set's own vector, so sets may differ in length.
    for (size_t j = 1; j < st.movement.size(); ++j) {
        for (size_t p = 1; p < st.movement[j].size(); ++p) {
            const MovementSlot &m = st.movement[j][p];
            out << j << " " << p << " " << m.nsPair << " " << m.ewPair << " " << m.sPlayer << " " << m.wPlayer
                << " " << m.round << " " << m.table << "\n";
        }
    }
    return 0;
}

const CommandRegistration registration(Command{
    QStringLiteral("movement"),
    QStringLiteral("read a tournament (.INF/.IND) and print its movement"),
    QStringLiteral("Usage: brixcli movement FILE [OPTIONS]\n\n"
                   "Reads a Tarn tournament, FILE.INF (pairs) or FILE.IND (individual), in any\n"
                   "letter case, with its board numbering FILE.INR, and prints the movement built\n"
                   "from it. Like opening the tournament in brix, this creates the contract file\n"
                   "FILE.KNT beside it when it is missing.\n\n"
                   "Output: a line\n"
                   "  # T=<tables> R=<rounds> S=<sections> E=<extra tables> F=<extra sectors>\n"
                   "    boards=<boards> perRound=<boards per round> results=<results per board>\n"
                   "    pairs=<1|0> percent=<percentage default>\n"
                   "(on one line), a line \"# boardNumbers: <n1> <n2> ...\", then one line per slot,\n"
                   "board set by board set and slot by slot:\n"
                   "  <board set> <slot> <NS pair> <EW pair> <S player> <W player> <round> <table>\n\n"
                   "A non-typical sector is resolved with the options:\n")
        + CliAnswers::optionsUsage()
        + QStringLiteral("\nExit status 0 on success, 1 when the file cannot be used or the opening\n"
                         "is abandoned, 2 on bad arguments.\n"),
    &runMovement,
});

} // namespace
