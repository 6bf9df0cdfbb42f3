/*
 * Answers the questions of the tournament logic from command-line options instead of from a
 * person. The constructor installs callbacks in m_prompts, and these read the option fields only
 * when a question comes, so the fields may be filled after construction but must be set before the
 * logic runs. A bad value is refused early by readOptions; a missing one matters only if its
 * question is really asked. Two private fields carry state between callbacks and are not reset
 * here, so one object suits one opening.
 */
#include "app/brixcli/CliAnswers.h"

#include "app/brixcli/Command.h"
#include "base/BrixError.h"
#include "base/CommandLine.h"
#include "event/EventSettings.h"
#include "files/tournament/NonTypical.h"
#include "files/tournament/SectorCheck.h"

namespace {

// These words match the ones readOptions accepts, so a kind listed in an error message can be
// typed back as it stands.
const char *kindName(SectorKind kind)
{
    switch (kind) {
    case SectorKind::ReservoirHowell: return "reservoir";
    case SectorKind::BigHowell: return "bighowell";
    case SectorKind::Barometer: return "barometer";
    default: return "other";
    }
}

} // namespace

QSet<QString> CliAnswers::valueOptions()
{
    // readOptions looks these names up by the same spelling, so a name added here also needs a
    // branch there.
    return {QStringLiteral("--sector-kind"), QStringLiteral("--barometer"), QStringLiteral("--pattern")};
}

QSet<QString> CliAnswers::switches()
{
    return {QStringLiteral("--accept")};
}

void CliAnswers::readOptions(const CommandLine &args)
{
    // Options not given leave their field as it was. Values are compared in lower case, so
    // "Barometer" works, while the error text quotes the value as typed.
    if (args.has(QStringLiteral("--sector-kind"))) {
        const QString value = args.value(QStringLiteral("--sector-kind"));
        const QString v = value.toLower();
        if (v == QLatin1String("reservoir"))
            sectorKind = SectorKind::ReservoirHowell;
        else if (v == QLatin1String("bighowell"))
            sectorKind = SectorKind::BigHowell;
        else if (v == QLatin1String("barometer"))
            sectorKind = SectorKind::Barometer;
        else if (v == QLatin1String("other"))
            sectorKind = SectorKind::Other;
        else
            throw UsageError{QStringLiteral("--sector-kind must be reservoir, bighowell, barometer or other, not \"%1\"").arg(value)};
    }
    if (args.has(QStringLiteral("--barometer"))) {
        const QString value = args.value(QStringLiteral("--barometer"));
        const QString v = value.toLower();
        if (v != QLatin1String("yes") && v != QLatin1String("no"))
            throw UsageError{QStringLiteral("--barometer must be yes or no, not \"%1\"").arg(value)};
        // A "no" is stored as false, which is still an answer; only the empty optional means that
        // nothing was said.
        barometer = v == QLatin1String("yes");
    }
    if (args.has(QStringLiteral("--pattern"))) {
        pattern = args.value(QStringLiteral("--pattern"));
        // An empty pattern stands for "no --pattern" in the callbacks, so an empty value has to be
        // refused here or the option would be silently ignored.
        if (pattern.isEmpty())
            throw UsageError{QStringLiteral("--pattern needs a .bmt file")};
    }
    if (args.has(QStringLiteral("--accept")))
        accept = true;
}

QString CliAnswers::optionsUsage()
{
    return QStringLiteral(
        "  --sector-kind KIND   the kind of a non-typical sector of a pairs tournament:\n"
        "                       reservoir, bighowell, barometer or other (asked only\n"
        "                       when more than one kind is possible)\n"
        "  --barometer yes|no   whether the non-typical part of an individual\n"
        "                       tournament is a barometer (or big Howell)\n"
        "  --pattern FILE.bmt   load the tables and rounds of the non-typical sector\n"
        "                       from a sector pattern, then accept them (a pattern\n"
        "                       made for another shape of tournament is an error)\n"
        "  --accept             accept the tables and rounds of the non-typical sector\n"
        "                       as derived\n");
}

CliAnswers::CliAnswers()
{
    // The order of the tests matters: messages with only an OK button are dealt with first, then
    // the two questions known by their text, and what is left falls to `yes`. The callbacks
    // capture this, so a copied or moved object would leave them pointing at the old one.
    m_prompts.onMessage = [this](const ScriptedPrompts::Asked &a) -> std::optional<DialogResult> {
        if (a.buttons == MessageButton::Ok) {
            // The refusal is only remembered here, because a notice has to be answered with OK;
            // the sector check callback turns it into an error the next time the grid asks.
            if (a.text.startsWith(Msg::NotPatternForTournament))
                m_patternRefusal = QString(a.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            return DialogResult::Ok;
        }
        if (a.text == Msg::AskBarometer) {
            if (!barometer)
                brixFail(QStringLiteral("the tournament has a non-typical part: say whether it is a barometer with --barometer yes|no"));
            return *barometer ? DialogResult::Yes : DialogResult::No;
        }
        // The text is matched by its ending because what is being overwritten comes before it;
        // chopping the ending off leaves that name for the error. With overwrite set the answer is
        // Yes; without it, existingIsError decides between an error and a plain No.
        if (a.text.endsWith(Msg::ExistsOverwrite)) {
            if (!overwrite && existingIsError) {
                const QString existing = a.text.chopped(Msg::ExistsOverwrite.size());
                brixFail(QStringLiteral("%1 already exists; give --overwrite to replace it").arg(existing));
            }
            return overwrite ? DialogResult::Yes : DialogResult::No;
        }
        if (!yes)
            brixFail(QStringLiteral("unanswered question: ") + QString(a.text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return *yes ? DialogResult::Yes : DialogResult::No;
    };
    m_prompts.onSectorKind = [this](const std::array<bool, 4> &enabled) {
        if (!sectorKind)
            brixFail(QStringLiteral("the tournament has a non-typical sector: choose its kind with --sector-kind"));
        // The array is indexed from the first kind, so the four kinds must have consecutive
        // values: a kind two above ReservoirHowell is looked up in enabled[2]. The loop below uses
        // the same offset backwards to name the kinds that are possible.
        const int first = int(SectorKind::ReservoirHowell);
        if (!enabled[size_t(int(*sectorKind) - first)]) {
            QStringList offered;
            for (int k = 0; k < 4; ++k)
                if (enabled[size_t(k)])
                    offered << QLatin1String(kindName(SectorKind(first + k)));
            brixFail(QStringLiteral("--sector-kind %1 is not possible for this tournament (possible: %2)")
                         .arg(QLatin1String(kindName(*sectorKind)), offered.join(QStringLiteral(", "))));
        }
        return *sectorKind;
    };
    // The grid: with --pattern, "load" first (a pattern that cannot be read
    // ends the check with its own error), then "accept"; with --accept,
    // "accept" at once.
    m_prompts.onSectorCheck = [this](SectorCheckGrid &) {
        // With a pattern, the first call finds the counter at 0 and returns 4 to load; the second
        // finds it at 1 and goes on to the checks below, which return 1 to accept. Without a
        // pattern the counter is not touched.
        if (!pattern.isEmpty() && m_sectorCheckPresses++ == 0)
            return 4;
        // The pattern asked for did not fit: accepting the grid now would take
        // the tables and rounds from somewhere else without a word.
        if (!m_patternRefusal.isEmpty())
            brixFail(pattern + QStringLiteral(": ") + m_patternRefusal);
        // A pattern implies acceptance, so --accept need not be given with it.
        if (!pattern.isEmpty() || accept)
            return 1;
        brixFail(QStringLiteral("the tournament has a non-typical sector: check its tables and rounds with "
                                "--pattern FILE.bmt or --accept"));
    };
    m_prompts.onPatternToLoad = [this] { return pattern; };
    m_prompts.onPatternToSave = [] { return QString(); };
    m_prompts.onEventSettings = [this](EventSettingsForm &form) {
        // The settings as they stand, and do not start Bridgemate Pro Control:
        // "Nie". Like the dialog, it does not close on "Nie" while a time is out of
        // range; the only way out is then the close box, which stores nothing.
        if (const std::optional<EventSettingsAnswer> answer = BitBtn1Click(form, EventSettingsAnswer::No))
            return *answer;
        // The field holding the focus decides which time the notice names: Edit10 is reported as
        // AutopoweroffTime with 5 to 60, anything else as VerificationTime with 1 to 7.
        const bool autopoweroff = form.focus == EventSettingsForm::Focus::Edit10;
        m_prompts.showInfo(QStringLiteral("the terminal settings were not stored: %1 \"%2\" is not %3 seconds")
                               .arg(autopoweroff ? QStringLiteral("AutopoweroffTime") : QStringLiteral("VerificationTime"),
                                    autopoweroff ? form.edit10 : form.edit11,
                                    autopoweroff ? QStringLiteral("5 to 60") : QStringLiteral("1 to 7")));
        return EventSettingsAnswer::Abandon;
    };
}

QStringList CliAnswers::noticeLines() const
{
    QStringList lines;
    // Works on copies, so prompts().notices() keeps its line breaks.
    for (const QString &n : m_prompts.notices())
        lines << QString(n).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return lines;
}
