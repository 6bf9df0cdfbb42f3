/*
 * Computes duplicate scores for one board given as four arguments, or for a batch of tab-separated
 * lines on standard input. Both ways use the same parsers for the board and the result and the
 * same call to GetScore. A bad argument raises a UsageError, while a bad input line fails with its
 * line number. The batch collects its scores before it writes any of them.
 */
#include "app/brixcli/Command.h"

#include "base/BrixError.h"
#include "base/CommandLine.h"
#include "base/Numbers.h"
#include "files/results/ScoreProvider.h"

#include <QByteArrayList>
#include <QFile>
#include <cstdio>
#include <vector>

namespace {

// Terminals write the result as "+1", "=" or "-2".
bool parseResult(const QByteArray &text, int32_t &result)
{
    // The equals sign is no number, so it is dealt with before the conversion and means 0 tricks
    // over or under.
    if (text.trimmed() == "=") {
        result = 0;
        return true;
    }
    const std::optional<int32_t> v = ToInt32(text, NumberRule::Typed);
    // On failure the output is set to 0, which is also a valid result, so callers must go by the
    // return value.
    result = v.value_or(0);
    return v.has_value();
}

bool parseBoard(const QByteArray &text, int32_t &board)
{
    const std::optional<int32_t> v = ToInt32(text, NumberRule::Typed);
    board = v.value_or(0);
    // Numbers below 1 are refused here, although the output has already been set to them.
    return v && board >= 1;
}

// Reading stops at this size: a batch of scores is never anywhere near it.
constexpr qint64 MaxInput = 256LL * 1024 * 1024;

QByteArray readStandardInput()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        brixFail(QStringLiteral("cannot read standard input: %1").arg(in.errorString()));
    QByteArray all;
    for (;;) {
        // Input is taken in pieces of up to 1 MiB (1 << 20 bytes), and an empty piece ends the
        // loop.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty())
            break;
        all += chunk;
        // The size is checked after each piece, so memory use passes the limit by one piece at
        // most before the command fails.
        if (all.size() > MaxInput)
            brixFail(QStringLiteral("standard input is larger than %1 bytes").arg(MaxInput));
    }
    return all;
}

int runScore(const QStringList &arguments, QTextStream &out)
{
    const CommandLine line(arguments, {}, {});
    const QStringList &args = line.positional();
    // Exactly four arguments mean one board and none means the batch. Any other count is an error,
    // so a forgotten argument does not leave the command waiting for input.
    if (args.size() == 4) {
        int32_t board = 0;
        int32_t result = 0;
        if (!parseBoard(args.at(0).toUtf8(), board))
            throw UsageError{QStringLiteral("BOARD must be a board number of 1 or more, not \"%1\"").arg(args.at(0))};
        if (!parseResult(args.at(3).toUtf8(), result))
            throw UsageError{QStringLiteral("RESULT must be like +1, = or -2, not \"%1\"").arg(args.at(3))};
        // Contract and declarer are joined without a separator: "4 S x" and "N" are passed as "4 S
        // xN". The batch below builds its text the same way.
        out << TScoreProvider::GetScore(board, result, args.at(1) + args.at(2)) << '\n';
        return 0;
    }
    if (!args.isEmpty())
        throw UsageError{QStringLiteral("expected BOARD CONTRACT DECLARER RESULT, or no arguments to read standard input")};

    const QByteArray input = readStandardInput();
    // Splitting "a\nb\n" gives "a", "b" and an empty last piece, which is removed. Empty input
    // gives a single empty piece, so no lines remain and nothing is printed. An empty line in the
    // middle stays and fails the field count.
    QByteArrayList lines = input.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the newline that ends the last line

    // Every line is checked before anything is printed, so a script never
    // takes a partial list of scores for the whole batch.
    std::vector<int32_t> scores;
    scores.reserve(size_t(lines.size()));
    qsizetype number = 0;
    for (QByteArray &line : lines) {
        ++number;
        // Lines ended by CR LF keep the CR after the split. It has to go, or it would become part
        // of the result field.
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArrayList fields = line.split('\t');
        int32_t board = 0;
        int32_t result = 0;
        if (fields.size() != 4)
            brixFail(QStringLiteral("line %1: expected BOARD<TAB>CONTRACT<TAB>DECLARER<TAB>RESULT").arg(number));
        if (!parseBoard(fields.at(0), board))
            brixFail(QStringLiteral("line %1: bad board number \"%2\"").arg(number).arg(QString::fromUtf8(fields.at(0))));
        if (!parseResult(fields.at(3), result))
            brixFail(QStringLiteral("line %1: bad result \"%2\"").arg(number).arg(QString::fromUtf8(fields.at(3))));
        scores.push_back(TScoreProvider::GetScore(board, result, QString::fromUtf8(fields.at(1) + fields.at(2))));
    }

    QByteArray text;
    // Six bytes hold a score such as -1100 with its newline. This is only a first estimate, and
    // the array grows if it is exceeded.
    text.reserve(qsizetype(scores.size()) * 6);
    for (int32_t s : scores) {
        text += QByteArray::number(s);
        text += '\n';
    }
    out << text;
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("score"),
    QStringLiteral("duplicate score of a board from North-South's side"),
    QStringLiteral("Usage: brixcli score BOARD CONTRACT DECLARER RESULT\n"
                   "       brixcli score < LINES\n\n"
                   "Prints North-South's duplicate score of one board, for example\n"
                   "  brixcli score 2 \"4 S x\" N +1      prints 990\n"
                   "CONTRACT as the terminals write it (\"4 S x\", \"3 NT\", \"PASS\"), DECLARER N, E, S\n"
                   "or W, RESULT \"+1\", \"=\" or \"-2\". The board number fixes the vulnerability.\n"
                   "A pass scores 0, a contract that is not recognised 9999.\n\n"
                   "Without arguments, reads lines BOARD<TAB>CONTRACT<TAB>DECLARER<TAB>RESULT from\n"
                   "standard input and prints one score per line, in order. A malformed line\n"
                   "is reported by its number and nothing is printed.\n"),
    runScore,
});

} // namespace
