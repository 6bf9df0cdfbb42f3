/*
 * Corrects one stored result, clears the mark of one result, or clears every mark, depending on
 * the options. Combinations that make no sense are refused first; then the event is opened and
 * refreshed, and exactly one of the three modes runs. For a correction, the `edit` callback is
 * handed to CorrectResult and plays the part of the dialog: it changes the given fields in the
 * form and has AcceptCorrection judge the whole. A refused value leaves the callback as an
 * exception.
 */
#include "app/brixcli/Command.h"
#include "app/brixcli/EventOpen.h"
#include "base/CommandLine.h"
#include "base/Numbers.h"

#include "base/BrixError.h"
#include "bws/ReceivedData.h"
#include "event/ClearMarks.h"
#include "event/CorrectResult.h"
#include "event/Placement.h"
#include "event/ScriptedPrompts.h"

namespace {
int run(const QStringList &argv, QTextStream &out)
{
    // The first set lists the options that take a value, the second the plain switches. --slot is
    // read by OpenEvent from the same `args`.
    const CommandLine args(argv,
                       {QStringLiteral("--slot"), QStringLiteral("--cell"), QStringLiteral("--contract"),
                        QStringLiteral("--declarer"), QStringLiteral("--lead"), QStringLiteral("--tricks")},
                       {QStringLiteral("--wrong-lines"), QStringLiteral("--right-lines"), QStringLiteral("--clear-mark"),
                        QStringLiteral("--clear-all-marks")});
    args.allowPositional(1);
    // Options that cannot go together are refused before the file is touched:
    // a field given with a mark command would otherwise be silently dropped.
    QStringList fields;
    // The names are collected, not just counted, so that the --clear-mark error can list them:
    // with --tricks and --lead given it shows "--lead, --tricks", in the order of this list and
    // not as typed.
    for (const char *name : {"--contract", "--declarer", "--lead", "--tricks", "--wrong-lines", "--right-lines"})
        if (args.has(QLatin1String(name)))
            fields << QLatin1String(name);
    const bool clearAll = args.has(QStringLiteral("--clear-all-marks"));
    const bool clearOne = args.has(QStringLiteral("--clear-mark"));
    if (clearAll && (args.has(QStringLiteral("--cell")) || clearOne || !fields.isEmpty()))
        throw UsageError{QStringLiteral("--clear-all-marks takes no cell and no fields")};
    if (clearOne && !fields.isEmpty())
        throw UsageError{QStringLiteral("--clear-mark takes no fields (%1)").arg(fields.join(QStringLiteral(", ")))};
    // Without this test both would be applied in turn further down, and --right-lines would win
    // unnoticed.
    if (args.has(QStringLiteral("--wrong-lines")) && args.has(QStringLiteral("--right-lines")))
        throw UsageError{QStringLiteral("--wrong-lines and --right-lines exclude each other")};
    // From here on, --cell is known to be present whenever --clear-all-marks is not, so the later
    // code reads its value without asking again.
    if (!clearAll && !args.has(QStringLiteral("--cell")))
        throw UsageError{QStringLiteral("name the cell with --cell ROWHEADER:BOARD, or use --clear-all-marks")};

    OpenEvent event(args.requirePositional(0, QStringLiteral("FILE.bws")), args);
    EventSession &session = event.session;
    // Done before the cell is looked up, since findCell reads the session's record.
    session.refresh();
    // Only notices reach the command line from these commands.
    ScriptedPrompts prompts;
    // The callback only prints the notice on one line; the empty optional gives no answer of its
    // own.
    prompts.onMessage = [&out](const ScriptedPrompts::Asked &a) {
        out << "notice: " << QString(a.text).replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
        return std::optional<DialogResult>();
    };

    // Returns before the cell lookup, as this mode has no --cell to look up.
    if (clearAll) {
        ClearEveryMark(session, prompts);
        out << "all marks of " << ProcessedColumn(event.settings.processedSlot) << " cleared\n";
        return 0;
    }
    // Declared outside the callback because `edit` fills it while CorrectResult runs and it is
    // printed only afterwards.
    QString stored;
    const std::optional<CellId> cell = event.findCell(args.value(QStringLiteral("--cell")));

    if (clearOne) {
        // findCell gives nothing for a row that stands for no table. That is tested first, so
        // *cell is never read when empty, and both cases end in the same error.
        if (!cell || !ClearResultMark(session, *cell))
            throw BrixError(QStringLiteral("the cell %1 holds no result whose mark can be cleared")
                                .arg(args.value(QStringLiteral("--cell"))));
        out << "mark cleared; the next transfer writes the result again\n";
        return 0;
    }

    // The order of the steps matters: the old values are printed before anything changes, the
    // contract is set before the tricks that depend on it, and acceptance comes last, once the
    // form is complete. Fields that were not given are left untouched.
    const auto edit = [&](CorrectionForm &form) {
        out << form.labelRound << ", " << form.labelTable << ", " << form.labelBoard << "\n"
            << "was: " << CorrectionSummary(form) << "\n";
        // Taken over as typed; a bad contract is refused by AcceptCorrection at the end, unless
        // --tricks fails on it first.
        if (args.has(QStringLiteral("--contract")))
            form.contract = args.value(QStringLiteral("--contract"));
        // Upper-cased before the choice, so "n" works like "N"; the lead below is treated the same
        // way, "hk" like "HK".
        if (args.has(QStringLiteral("--declarer")) && !form.selectDeclarer(args.value(QStringLiteral("--declarer")).toUpper()))
            throw UsageError{QStringLiteral("--declarer takes N, E, S or W")};
        if (args.has(QStringLiteral("--lead")) && !form.selectLead(args.value(QStringLiteral("--lead")).toUpper()))
            throw UsageError{QStringLiteral("--lead takes a card such as HK or C10")};
        if (args.has(QStringLiteral("--tricks"))) {
            // The tricks on offer depend on the contract's level, so the list is rebuilt after a
            // possible new contract and before the choice. At level 3, nine tricks are needed and
            // +4 is the most that can be made; at level 6, twelve are needed and only +1 is left.
            RebuildTricksList(form);
            if (!form.selectTrick(args.value(QStringLiteral("--tricks"))))
                throw BrixError(QStringLiteral("--tricks %1 is not offered for the contract \"%2\" (offered: %3)")
                                    .arg(args.value(QStringLiteral("--tricks")), form.contract, form.tricks.join(QLatin1Char(' '))));
        }
        if (args.has(QStringLiteral("--wrong-lines")))
            form.wrongLines = true;
        if (args.has(QStringLiteral("--right-lines")))
            form.wrongLines = false;
        if (!AcceptCorrection(form))
            throw BrixError(QStringLiteral("the contract \"%1\" is not accepted: give level, space, strain and doubling "
                                           "(\"3 NT x\"), \"PASS\" or a split score such as \"35%-60%\"")
                                .arg(form.contract));
        // Taken after acceptance, so the "stored:" line shows the form as it was accepted and not
        // as it was typed.
        stored = CorrectionSummary(form);
        // The only way to return is with true, since every refusal above throws.
        return true;
    };
    // The missing cell is tested first, which keeps *cell valid in the call. Exceptions thrown by
    // `edit` do not come through this test; they carry their own message and skip the "stored:"
    // line.
    if (!cell || CorrectResult(session, *cell, edit) == Correction::NothingToCorrect)
        throw BrixError(QStringLiteral("the cell %1 holds no result that can be corrected")
                            .arg(args.value(QStringLiteral("--cell"))));
    out << "stored: " << stored << "\n"
        << "the next transfer writes the corrected result\n";
    return 0;
}

// Stands after `run` because it takes the address of that function.
const CommandRegistration registration({
    QStringLiteral("correct"),
    QStringLiteral("correct a result, or clear the marks that say it was taken over"),
    QStringLiteral("Usage: brixcli correct FILE.bws --cell ROWHEADER:BOARD [fields] [--slot N]\n"
                   "       brixcli correct FILE.bws --cell ROWHEADER:BOARD --clear-mark [--slot N]\n"
                   "       brixcli correct FILE.bws --clear-all-marks [--slot N]\n\n"
                   "The cell is a row header as `brixcli grid` prints it and a printed board number\n"
                   "(A3:14, 3:14, H2:7). A correction changes the newest valid result of the cell\n"
                   "in place and clears this copy's mark, so the next transfer writes it again.\n"
                   "Fields not given keep the stored values:\n"
                   "  --contract TEXT   \"4 S x\", \"3 NT\", \"PASS\", or a split score \"35%-60%\"\n"
                   "  --declarer N|E|S|W\n"
                   "  --lead CARD       C2 .. SA, e.g. HK, C10\n"
                   "  --tricks T        \"=\", \"+1\", \"-2\" (as offered for the contract's level)\n"
                   "  --wrong-lines / --right-lines   the pairs sat in the wrong lines, or not\n"
                   "The same rules and refusals as the correction dialog apply.\n\n"
                   "  --clear-mark       clear this copy's mark of the cell's newest valid result,\n"
                   "                     so the next transfer writes it again unchanged\n"
                   "  --clear-all-marks  clear this copy's mark of every result (erased ones too);\n"
                   "                     the other copies' marks stay\n"
                   "  --slot N           this copy's mark: 0 Processed (default), 1..4 Processed1..4\n\n"
                   "Exit status 0 when done, 1 when the cell holds nothing to change or the input\n"
                   "is refused, 2 for wrong arguments.\n"),
    &run,
});
} // namespace
