#include "ScriptedPrompts.h"

#include "BrixError.h"
#include "SectorCheck.h"

int ScriptedPrompts::askMessage(const QString &text, MessageKind kind, unsigned buttons)
{
    asked.append({text, kind, buttons});
    if (buttons == MessageButton::Ok)
        return DialogResult::Ok; // a notice needs no scripted answer
    if (messageAnswers.isEmpty())
        throw BrixError(QStringLiteral("unscripted question: ") + text);
    return messageAnswers.takeFirst();
}

int ScriptedPrompts::chooseSectorKind(const std::array<bool, 4> &enabled)
{
    chooserOffers.append(enabled);
    if (sectorKinds.isEmpty())
        throw BrixError(QStringLiteral("unscripted sector chooser"));
    return sectorKinds.takeFirst();
}

int ScriptedPrompts::showSectorCheck(SectorCheckSession &session)
{
    ++sectorChecksShown;
    if (!onSectorCheck)
        throw BrixError(QStringLiteral("unscripted sector check grid"));
    for (;;) {
        const int pressed = onSectorCheck(session.grid());
        bool open = true;
        switch (pressed) {
        case 4: open = session.loadPattern(); break;
        case 5: open = session.savePattern(); break;
        case 6: open = session.next(); break;
        case 7: open = session.previous(); break;
        default: return pressed == 1 ? 1 : DialogResult::Cancel;
        }
        if (!open)
            return DialogResult::Cancel;
    }
}

QString ScriptedPrompts::choosePatternToLoad()
{
    return patternsToLoad.isEmpty() ? QString() : patternsToLoad.takeFirst();
}

QString ScriptedPrompts::choosePatternToSave()
{
    return patternsToSave.isEmpty() ? QString() : patternsToSave.takeFirst();
}

int ScriptedPrompts::showEventSettings(EventSettingsForm &form)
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
