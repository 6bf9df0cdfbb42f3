#pragma once

#include "event/EventPrompts.h"
#include "gui/common/FileDialog.h"

#include <QString>

class QWidget;
struct CorrectionForm;

// The logic's questions answered by the program's real dialogs, as the main
// window asks them: the message dialog, the sector chooser, the sector check
// grid, the pattern file dialogs (starting in the folder of sector patterns,
// filter "Wzór sektora nietypowego|*.bmt") and the terminal settings dialog.
//
// A command may run under the hourglass; while a dialog waits for the
// director the pointer is the normal one again.
class DialogPrompts : public EventPrompts
{
public:
    // `owner` owns the dialogs that have one; `patternDirectory` is where the
    // pattern dialogs start.
    DialogPrompts(QWidget *owner, QString patternDirectory);
    void setPatternDirectory(const QString &directory) { m_patternDirectory = directory; }

    DialogResult askMessage(const QString &text, MessageKind kind, unsigned buttons) override;
    SectorKind chooseSectorKind(const std::array<bool, 4> &enabled) override;
    SectorCheckAnswer showSectorCheck(SectorCheckSession &session) override;
    QString choosePatternToLoad() override;
    QString choosePatternToSave() override;
    EventSettingsAnswer showEventSettings(EventSettingsForm &form) override;

    // The correction dialog for one result of the grid; true when accepted.
    bool correctResult(CorrectionForm &form);

    // The pattern files' filter, in the program's "Name|patterns" notation.
    static QString patternFilter();

private:
    FileDialog::Request patternRequest(const QString &caption) const;

    QWidget *m_owner;
    QString m_patternDirectory;
};
