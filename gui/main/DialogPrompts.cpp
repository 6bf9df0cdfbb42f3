/*
 * Each question of the event logic becomes one dialog run, whose result is turned into the type
 * the caller expects. Every asking method first creates a NormalCursor, so the arrow stays until
 * the dialog has returned and the previous pointer comes back on leaving. The two pattern choosers
 * share one request and open over whichever modal dialog is active.
 */
#include "gui/main/DialogPrompts.h"

#include "gui/common/FileDialog.h"
#include "gui/common/MessageDialog.h"
#include "gui/event/CorrectionDialog.h"
#include "gui/settings/EventSettingsDialog.h"
#include "gui/tournament/SectorCheckDialog.h"
#include "gui/tournament/SectorKindDialog.h"

#include <QApplication>
#include <QWidget>

#include <utility>

namespace {

// While a dialog waits for the director the pointer is the normal one, also
// when the command that asks runs under the hourglass.
class NormalCursor
{
public:
    // Qt keeps override cursors on a stack, so what was found here is remembered and the
    // destructor pops exactly what was pushed. Nested questions unwind correctly: hourglass,
    // arrow, arrow goes back to the hourglass in two steps.
    NormalCursor() : m_pushed(QApplication::overrideCursor() != nullptr)
    {
        if (m_pushed)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor()
    {
        if (m_pushed)
            QApplication::restoreOverrideCursor();
    }
    // A copy would pop the cursor a second time and take off the command's own hourglass.
    NormalCursor(const NormalCursor &) = delete;
    NormalCursor &operator=(const NormalCursor &) = delete;

private:
    bool m_pushed;
};

// The pattern dialogs open over the sector check grid, which stays open
// while a pattern is chosen.
QWidget *over(QWidget *owner)
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal : owner;
}

} // namespace

// The folder may still be empty here; setPatternDirectory can supply it before a pattern is
// chosen.
DialogPrompts::DialogPrompts(QWidget *owner, QString patternDirectory)
    : m_owner(owner), m_patternDirectory(std::move(patternDirectory))
{
}

QString DialogPrompts::patternFilter()
{
    return Msg::NonTypicalPattern + QStringLiteral("|*.bmt");
}

// The dialogs close with their modal results, which are the answers' numbers.

DialogResult DialogPrompts::askMessage(const QString &text, MessageKind kind, unsigned buttons)
{
    const NormalCursor normal;
    return DialogResult(ShowMessageDialog(text, kind, buttons));
}

SectorKind DialogPrompts::chooseSectorKind(const std::array<bool, 4> &enabled)
{
    const NormalCursor normal;
    return SectorKind(ShowSectorKindDialog(enabled, m_owner));
}

SectorCheckAnswer DialogPrompts::showSectorCheck(SectorCheckSession &session)
{
    const NormalCursor normal;
    // Any result other than Accept counts as Abandon, so an unexpected number can never accept the
    // sector.
    return ShowSectorCheckDialog(session, m_owner) == int(SectorCheckAnswer::Accept) ? SectorCheckAnswer::Accept
                                                                                     : SectorCheckAnswer::Abandon;
}

EventSettingsAnswer DialogPrompts::showEventSettings(EventSettingsForm &form)
{
    const NormalCursor normal;
    // The dialog receives this object too, so it can put questions of its own through the same
    // prompts.
    return EventSettingsAnswer(ShowEventSettingsDialog(form, *this, m_owner));
}

bool DialogPrompts::correctResult(CorrectionForm &form)
{
    const NormalCursor normal;
    return ShowCorrectionDialog(form, m_owner);
}

FileDialog::Request DialogPrompts::patternRequest(const QString &caption) const
{
    // Built afresh for each dialog, so a folder changed by setPatternDirectory applies from the
    // next one.
    FileDialog::Request request;
    request.caption = caption;
    request.directory = m_patternDirectory;
    request.filter = patternFilter();
    request.defaultSuffix = QStringLiteral("bmt");
    return request;
}

QString DialogPrompts::choosePatternToLoad()
{
    const NormalCursor normal;
    return FileDialog::getOpenFileName(over(m_owner), patternRequest(QStringLiteral("Otwórz")));
}

QString DialogPrompts::choosePatternToSave()
{
    const NormalCursor normal;
    return FileDialog::getSaveFileName(over(m_owner), patternRequest(QStringLiteral("Zapisz jako")));
}
