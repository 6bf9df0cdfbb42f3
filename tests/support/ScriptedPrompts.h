#pragma once

#include "Prompts.h"

#include <QList>
#include <QStringList>
#include <functional>

class SectorCheckGrid;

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
    // The director at the sector check grid, called with the board set on
    // screen: types into the grid and returns the button pressed: 1 accept,
    // 2 abandon, 4 load a pattern, 5 save one, 6 next set, 7 previous set
    // (anything else is the close box). The grid is one window: the presses
    // go to the open session until 1 or 2 closes it.
    std::function<int(SectorCheckGrid &)> onSectorCheck;
    int sectorChecksShown = 0; // windows of the grid opened
    QStringList patternsToLoad;
    QStringList patternsToSave;
    std::function<int(EventSettingsForm &)> onEventSettings;
    int eventSettingsShown = 0;

    int askMessage(const QString &text, MessageKind kind, unsigned buttons) override;
    int chooseSectorKind(const std::array<bool, 4> &enabled) override;
    int showSectorCheck(SectorCheckSession &session) override;
    QString choosePatternToLoad() override;
    QString choosePatternToSave() override;
    int showEventSettings(EventSettingsForm &form) override;

    QStringList askedTexts() const;
};
