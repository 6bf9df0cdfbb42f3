#include "event/ClearMarks.h"

#include "base/MessageTexts.h"
#include "base/Prompts.h"
#include "base/RunSettings.h"
#include "bws/BwsDatabase.h"
#include "bws/ReceivedData.h"
#include "event/Corrections.h"
#include "event/EventSession.h"

bool ClearResultMark(EventSession &session, const CellId &cell)
{
    return session.command([&](EventSession::Command &c) {
        const EventRecord::CellResult *shownResult = c.record.result(cell);
        if (!shownResult)
            return false;
        // The result shown there: the commands act on its round.
        const CellId shown = shownResult->cell;
        JournalEntry entry = NewJournalEntry(JournalKind::MarkCleared,
                                             JournalCell(c.record.tableName(shown), shown.board, shown.round),
                                             shownResult->id);
        entry.before = JournalResult(shownResult->received) + QStringLiteral(" (w Tarnie)");
        entry.after = QStringLiteral("do ponownego przeniesienia");
        const bool cleared = c.patiently([&] {
            BwsDatabase::Transaction transaction(c.db);
            if (!ClearMark(c.state, c.db, shown, c.settings.processedSlot))
                return false;
            c.journal.append(entry);
            transaction.commit();
            return true;
        });
        if (cleared) {
            c.record.journaled(entry);
            c.record.emptied(shown);
        }
        return cleared;
    });
}

void ClearEveryMark(EventSession &session, MessagePrompts &prompts)
{
    session.command([&](EventSession::Command &c) {
        JournalEntry entry = NewJournalEntry(JournalKind::AllMarksCleared);
        c.patiently([&] {
            entry.before = QStringLiteral("zaznaczonych wierszy: %1")
                               .arg(ReceivedData::countMarked(c.db, c.settings.processedSlot));
            entry.after = QStringLiteral("zaznaczonych wierszy: 0");
            BwsDatabase::Transaction transaction(c.db);
            ClearAllMarks(c.db, c.settings.processedSlot);
            c.journal.append(entry);
            transaction.commit();
        });
        c.record.journaled(entry);
        c.record.allEmptied();
    });
    prompts.showInfo(Msg::StartWatchingManually);
}
