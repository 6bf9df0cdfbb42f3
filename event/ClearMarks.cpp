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
        const std::pair<int, int> place = c.record.placeOf(cell);
        const int column = place.first, row = place.second;
        StatusGrid &grid = c.record.grid();
        const EventRecord::CellResult *shownResult = c.record.result(column, row);
        JournalEntry entry = NewJournalEntry(JournalKind::MarkCleared,
                                             JournalCell(grid.rowPlace(row).header, cell.board, cell.round),
                                             shownResult ? shownResult->id : 0);
        if (shownResult)
            entry.before = JournalResult(shownResult->received) + QStringLiteral(" (w Tarnie)");
        entry.after = QStringLiteral("do ponownego przeniesienia");
        const std::optional<int32_t> shown = grid.round(column, row);
        const bool cleared = c.patiently([&] {
            try {
                BwsDatabase::Transaction transaction(c.db);
                if (!ClearMark(c.state, c.db, grid, column, row, c.settings.processedSlot))
                    return false;
                c.journal.append(entry);
                transaction.commit();
            } catch (...) {
                grid.setRound(column, row, shown);
                throw;
            }
            return true;
        });
        if (cleared) {
            c.record.journaled(entry);
            c.record.emptied(column, row);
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
            ReceivedData::clearAllMarks(c.db, c.settings.processedSlot);
            c.journal.append(entry);
            transaction.commit();
        });
        c.record.grid().clearData();
        c.record.journaled(entry);
        c.record.allEmptied();
    });
    prompts.showInfo(Msg::StartWatchingManually);
}
