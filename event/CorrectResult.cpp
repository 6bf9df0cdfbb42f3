#include "event/CorrectResult.h"

#include "base/RunSettings.h"
#include "bws/BwsDatabase.h"
#include "event/EventSession.h"

Correction CorrectResult(EventSession &session, const CellId &cell, const std::function<bool(CorrectionForm &)> &edit)
{
    return session.command([&](EventSession::Command &c) {
        const std::pair<int, int> place = c.record.placeOf(cell);
        const int column = place.first, row = place.second;
        StatusGrid &grid = c.record.grid();
        const std::optional<CorrectionSession> begun =
            c.patiently([&] { return BeginCorrection(c.state, c.db, grid, column, row); });
        if (!begun)
            return Correction::NothingToCorrect;
        CorrectionSession s = *begun;
        JournalEntry entry = NewJournalEntry(JournalKind::Correction,
                                             JournalCell(grid.rowPlace(row).header, cell.board, cell.round), s.id);
        entry.before = CorrectionSummary(s.form);
        if (!edit(s.form))
            return Correction::Cancelled;
        entry.after = CorrectionSummary(s.form);
        const std::optional<int32_t> shown = grid.round(column, row);
        c.patiently([&] {
            // The row changes only together with its line in the journal.
            bool journaled = false;
            try {
                BwsDatabase::Transaction transaction(c.db);
                ApplyCorrection(c.state, c.db, s, grid, c.settings.processedSlot);
                c.journal.append(entry);
                journaled = true;
                transaction.commit();
            } catch (...) {
                grid.setRound(column, row, shown);
                if (journaled) {
                    JournalEntry undone = entry;
                    undone.what = JournalKind::Correction + QStringLiteral(" wycofana");
                    try {
                        c.journal.append(undone);
                        c.record.journaled(entry);
                        c.record.journaled(undone);
                    } catch (...) {
                    }
                }
                throw;
            }
        });
        c.record.journaled(entry);
        c.record.emptied(column, row, s.id);
        return Correction::Stored;
    });
}
