#pragma once

#include "Prompts.h"

#include <QList>
#include <QStringList>
#include <functional>

// Answers the logic's questions from a script, the way a director would,
// and records what was asked. A question that the script does not answer
// raises an error, so a test never passes on a question it did not expect.
class ScriptedPrompts : public Prompts
{
public:
    struct Asked
    {
        QString text;
        MessageKind kind;
        unsigned buttons;
    };

    QList<Asked> asked;              // every message, notices included
    QList<int> messageAnswers;       // answers to askMessage with more than an OK button
    QList<int> sectorKinds;          // answers of the sector chooser
    QList<std::array<bool, 4>> chooserOffers; // what the chooser offered, per call
    std::function<int(SectorCheckGrid &)> onSectorCheck;
    QStringList patternsToLoad;
    QStringList patternsToSave;
    std::function<int(EventSettingsForm &)> onEventSettings;
    int eventSettingsShown = 0;

    int askMessage(const QString &text, MessageKind kind, unsigned buttons) override;
    int chooseSectorKind(const std::array<bool, 4> &enabled) override;
    int showSectorCheck(SectorCheckGrid &grid) override;
    QString choosePatternToLoad() override;
    QString choosePatternToSave() override;
    int showEventSettings(EventSettingsForm &form) override;

    QStringList askedTexts() const;
};
