#pragma once

#include "Prompts.h"

#include <QStringList>
#include <optional>

// Answers the logic's questions from command-line options, for commands that
// open a tournament or build a .bws without a window:
//   --sector-kind reservoir|bighowell|barometer|other   the non-typical sector chooser
//   --barometer yes|no                                   "is it a barometer?" (individual)
//   --pattern FILE.bmt   loads that pattern into the sector check grid, then accepts
//   --accept             accepts the sector check grid as derived
// A question that no option answers is an error naming the option to give;
// so is a --pattern that does not fit the tournament. Notices (information
// messages) are collected in `notices`. The terminal settings dialog is
// answered "Nie" (stored as they stand, nothing started); when a time in the
// database is out of range it cannot close that way, and the answer is then
// "Zaniechaj" (nothing stored) with a notice.
class CliPrompts : public Prompts
{
public:
    // Takes the options above out of `args` (both "--opt value" and
    // "--opt=value"); throws UsageError on a bad value. The rest stays.
    void takeOptions(QStringList &args);
    // The lines of the usage text that describe the options above.
    static QString optionsUsage();

    std::optional<int> sectorKind;      // 501..504
    std::optional<bool> barometer;
    QString pattern;
    bool accept = false;
    // Set by the command: the answer to "... istnieje. Nadpisać?".
    bool overwrite = false;
    // Set by the command: the answer to any other yes/no question; unset
    // means such a question is an error.
    std::optional<bool> yes;
    // The notices shown on the way, in order.
    QStringList notices;

    int askMessage(const QString &text, MessageKind kind, unsigned buttons) override;
    int chooseSectorKind(const std::array<bool, 4> &enabled) override;
    int showSectorCheck(SectorCheckSession &session) override;
    QString choosePatternToLoad() override;
    QString choosePatternToSave() override;
    int showEventSettings(EventSettingsForm &form) override;

private:
    QString m_patternRefusal; // the notice refusing a pattern that did not fit
};
