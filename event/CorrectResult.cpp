/*
 * Runs one correction as a single session command: the record names the round shown,
 * BeginCorrection picks the row and fills the form, and `edit` changes it. The row and its journal
 * line are then written together, and only after that succeeds does the record empty the cell.
 * Leaving early, with nothing to correct or on a cancel, writes neither.
 */
#include "event/CorrectResult.h"

#include "base/RunSettings.h"
#include "bws/BwsDatabase.h"
#include "event/EventSession.h"

Correction CorrectResult(EventSession &session, const CellId &cell, const std::function<bool(CorrectionForm &)> &edit)
{
    return session.command([&](EventSession::Command &c) {
        const EventRecord::CellResult *shownResult = c.record.result(cell);
        if (!shownResult)
            return Correction::NothingToCorrect;
        // The result shown there: the correction starts from its round.
        const CellId shown = shownResult->cell;
        const std::optional<CorrectionSession> begun =
            c.patiently([&] { return BeginCorrection(c.state, c.db, shown); });
        if (!begun)
            return Correction::NothingToCorrect;
        CorrectionSession s = *begun;
        JournalEntry entry = NewJournalEntry(JournalKind::Correction,
                                             JournalCell(c.record.tableName(shown), shown.board, shown.round), s.id);
        entry.before = CorrectionSummary(s.form);
        if (!edit(s.form))
            return Correction::Cancelled;
        entry.after = CorrectionSummary(s.form);
        c.patiently([&] {
            // The row changes only together with its line in the journal.
            bool journaled = false;
            try {
                BwsDatabase::Transaction transaction(c.db);
                ApplyCorrection(c.db, s, c.settings.processedSlot);
                c.journal.append(entry);
                // From here on the line is in the journal, so a failing commit needs a second line
                // to withdraw it; an earlier failure needs none.
                journaled = true;
                transaction.commit();
            } catch (...) {
                if (journaled) {
                    JournalEntry undone = entry;
                    undone.what = JournalKind::Correction + QStringLiteral(" wycofana");
                    // A failure here is swallowed so that the caller still gets the error that
                    // stopped the correction.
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
        c.record.emptied(shown, s.id);
        return Correction::Stored;
    });
}
