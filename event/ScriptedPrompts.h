#pragma once

#include "event/EventPrompts.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class SectorCheckGrid;

// Answers the logic's questions from a script, the way a director would, and
// records what was asked: the one stand-in for the dialogs, used by the
// tests, brixcli, the benchmarks and the fuzz targets. A question that the
// script does not answer raises BrixError, so that no test passes on a
// question it did not expect and no command answers one it was not told.
class ScriptedPrompts : public EventPrompts
{
public:
    struct Asked
    {
        QString text;
        MessageKind kind;
        unsigned buttons;
    };

    // Every message, notices (an OK button alone, answered OK) included.
    QList<Asked> asked;
    // A question (more than an OK button) is answered by onMessage when it
    // gives an answer, else by the next of messageAnswers. onMessage also sees
    // the notices; what it answers them is not used.
    std::function<std::optional<DialogResult>(const Asked &)> onMessage;
    QList<DialogResult> messageAnswers;

    // The sector chooser: onSectorKind when set, else the next of
    // sectorKinds. What it offered, per call.
    std::function<SectorKind(const std::array<bool, 4> &)> onSectorKind;
    QList<SectorKind> sectorKinds;
    QList<std::array<bool, 4>> chooserOffers;

    // The director at the sector check grid, called with the board set on
    // screen: types into the grid and returns the button pressed: 1 accept,
    // 2 abandon, 4 load a pattern, 5 save one, 6 next set, 7 previous set
    // (anything else is the close box). The grid is one window: the presses
    // go to the open session until 1 or 2 closes it.
    std::function<int(SectorCheckGrid &)> onSectorCheck;
    int sectorChecksShown = 0; // windows of the grid opened

    // The pattern file dialogs: onPatternToLoad (onPatternToSave) when set,
    // else the next of patternsToLoad (patternsToSave); cancelled when none.
    std::function<QString()> onPatternToLoad;
    std::function<QString()> onPatternToSave;
    QStringList patternsToLoad;
    QStringList patternsToSave;

    std::function<EventSettingsAnswer(EventSettingsForm &)> onEventSettings;
    int eventSettingsShown = 0;

    DialogResult askMessage(const QString &text, MessageKind kind, unsigned buttons) override;
    SectorKind chooseSectorKind(const std::array<bool, 4> &enabled) override;
    SectorCheckAnswer showSectorCheck(SectorCheckSession &session) override;
    QString choosePatternToLoad() override;
    QString choosePatternToSave() override;
    EventSettingsAnswer showEventSettings(EventSettingsForm &form) override;

    QStringList askedTexts() const;
    // The texts of the notices (messages with an OK button alone), in order.
    QStringList notices() const;
};
