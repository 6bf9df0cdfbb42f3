/*
 * Works out from the database what each result slot should hold, then compares that with the score
 * words and contract records read from the files. Rows are placed and turned into records by the
 * same functions the transfer uses, so both mean the same slot and the same content. A difference
 * becomes a line of the report and the check goes on to the next slot.
 */
#include "event/ResultCheck.h"

#include "base/RunSettings.h"
#include "bws/BwsDatabase.h"
#include "bws/ReceivedData.h"
#include "event/EventSession.h"
#include "event/Placement.h"
#include "files/results/ResultView.h"
#include "files/results/RowRecords.h"
#include "files/tournament/TournamentState.h"

#include <map>

ResultCheckReport CheckResults(const TournamentState &state, BwsDatabase &db, int32_t processedSlot)
{
    ResultCheckReport report;
    const RoundDataIndex roundData = RoundDataIndex::load(db);
    struct Expected
    {
        int64_t id;
        RowRecords records;
    };
    std::map<int32_t, Expected> expected;
    for (const auto &[row, marked] : ReceivedData::all(db, processedSlot)) {
        const Placement p = PlaceReceived(state, roundData, row.section, row.table, row.round, row.board);
        if (!p.transferable(state))
            continue;
        // Counted per row, before rows for one slot collapse into one: two unmarked rows for the
        // same slot add 2 here and 1 to slotsChecked.
        if (!marked)
            ++report.unmarked;
        const int32_t slot = ResultSlot(p.column, p.slot, state.resultsPerBoard);
        // Replaces what an earlier row left for the slot, so the result depends on the rows coming
        // in ID order.
        expected[slot] = Expected{row.id, BuildRowRecords(row.result)};
    }
    const QList<ScoreWord> scores = ReadScoreWords(state.files());
    const QList<ContractRecord> contracts = ReadContractRecords(state.files());
    for (const auto &[slot, e] : expected) {
        ++report.slotsChecked;
        // Slots count from 0: with 40 records the last is 39, and slot 40 is reported here instead
        // of being read past the end.
        if (slot >= scores.size() || slot >= contracts.size()) {
            report.mismatches << QStringLiteral("record %1 (row #%2) lies beyond the end of the result files")
                                     .arg(slot)
                                     .arg(e.id);
            continue;
        }
        if (scores.at(slot) != e.records.scoreWord || !(contracts.at(slot) == e.records.contract)) {
            report.mismatches << QStringLiteral("record %1 (row #%2): files hold \"%3\", the row says \"%4\"")
                                     .arg(slot)
                                     .arg(e.id)
                                     .arg(DescribeResult(scores.at(slot), contracts.at(slot)).toText(),
                                          DescribeResult(e.records.scoreWord, e.records.contract).toText());
        }
    }
    return report;
}

ResultCheckReport CheckEvent(EventSession &session)
{
    return session.command(
        [](EventSession::Command &c) { return CheckResults(c.state, c.db, c.settings.processedSlot); });
}
