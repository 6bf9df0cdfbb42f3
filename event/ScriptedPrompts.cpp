/*
 * Answers each prompt from a callback when one is set, otherwise from the front of a list that is
 * used up as it goes. Messages, sector offers and window counts are recorded before an answer is
 * looked for, so a question that ends in an exception still shows in the record. The sector check
 * is the one prompt that loops, passing button presses to the session until one closes the window.
 */
#include "event/ScriptedPrompts.h"

#include "base/BrixError.h"
#include "files/tournament/SectorCheck.h"

DialogResult ScriptedPrompts::askMessage(const QString &text, MessageKind kind, unsigned buttons)
{
    asked.append({text, kind, buttons});
    // Called before the notice test below, so that the callback sees notices too; a notice never
    // takes an entry from messageAnswers.
    const std::optional<DialogResult> answer = onMessage ? onMessage(asked.last()) : std::nullopt;
    if (buttons == MessageButton::Ok)
        return DialogResult::Ok; // a notice needs no scripted answer
    if (answer)
        return *answer;
    if (messageAnswers.isEmpty())
        throw BrixError(QStringLiteral("unscripted question: ") + text);
    return messageAnswers.takeFirst();
}

SectorKind ScriptedPrompts::chooseSectorKind(const std::array<bool, 4> &enabled)
{
    chooserOffers.append(enabled);
    if (onSectorKind)
        return onSectorKind(enabled);
    if (sectorKinds.isEmpty())
        throw BrixError(QStringLiteral("unscripted sector chooser"));
    return sectorKinds.takeFirst();
}

SectorCheckAnswer ScriptedPrompts::showSectorCheck(SectorCheckSession &session)
{
    ++sectorChecksShown;
    if (!onSectorCheck)
        throw BrixError(QStringLiteral("unscripted sector check grid"));
    for (;;) {
        // The grid is fetched again for every press, since the press before may have moved the
        // session to another board set.
        const int pressed = onSectorCheck(session.grid());
        bool open = true;
        switch (pressed) {
        case 4: open = session.loadPattern(); break;
        case 5: open = session.savePattern(); break;
        case 6: open = session.next(); break;
        case 7: open = session.previous(); break;
        // Only 1 accepts; 2 and any number without a case, such as 0 or 3, abandon.
        default: return pressed == 1 ? SectorCheckAnswer::Accept : SectorCheckAnswer::Abandon;
        }
        // The session can end the window itself by returning false, which counts as abandoning the
        // check.
        if (!open)
            return SectorCheckAnswer::Abandon;
    }
}

QString ScriptedPrompts::choosePatternToLoad()
{
    // A callback leaves the list untouched. Running out is not an error here, unlike with
    // questions: it counts as a cancelled dialog.
    if (onPatternToLoad)
        return onPatternToLoad();
    return patternsToLoad.isEmpty() ? QString() : patternsToLoad.takeFirst();
}

QString ScriptedPrompts::choosePatternToSave()
{
    if (onPatternToSave)
        return onPatternToSave();
    return patternsToSave.isEmpty() ? QString() : patternsToSave.takeFirst();
}

EventSettingsAnswer ScriptedPrompts::showEventSettings(EventSettingsForm &form)
{
    ++eventSettingsShown;
    if (!onEventSettings)
        throw BrixError(QStringLiteral("unscripted terminal settings dialog"));
    return onEventSettings(form);
}

QStringList ScriptedPrompts::askedTexts() const
{
    QStringList out;
    for (const Asked &a : asked)
        out << a.text;
    return out;
}

QStringList ScriptedPrompts::notices() const
{
    QStringList out;
    for (const Asked &a : asked)
        if (a.buttons == MessageButton::Ok)
            out << a.text;
    return out;
}
