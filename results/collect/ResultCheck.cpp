#include "ResultCheck.h"

#include "BwsDatabase.h"
#include "Placement.h"
#include "ResultView.h"
#include "RowRecords.h"
#include "TournamentState.h"
#include "YesNo.h"

#include <map>

ResultCheckReport CheckResults(const TournamentState &state, BwsDatabase &db)
{
    ResultCheckReport report;
    const RoundDataIndex roundData = RoundDataIndex::load(db);
    struct Expected
    {
        int64_t id;
        RowRecords records;
    };
    std::map<int32_t, Expected> expected;
    QSqlQuery q = db.exec(QStringLiteral("SELECT [ID],[Section],[Table],[Round],[Board],[NS/EW],[Contract],[Result],"
                                         "[LeadCard],[Remarks],[Erased],")
                          + bq(ProcessedColumn(state.processedSlot)) + QStringLiteral(" FROM [ReceivedData] ORDER BY [ID]"));
    while (q.next()) {
        const Placement p = PlaceReceived(state, roundData, q.value(1), q.value(2), q.value(3), q.value(4));
        if (!p.transferable(state))
            continue;
        if (!ReadYesNo(q.value(11)))
            ++report.unmarked;
        ReceivedResult r;
        r.board = q.value(4).toInt();
        r.declarer = q.value(5).toString();
        r.contract = q.value(6).toString();
        r.result = q.value(7).toString();
        r.lead = q.value(8).toString();
        r.remarks = q.value(9).toString();
        r.erased = ReadYesNo(q.value(10));
        const int32_t slot = ResultSlot(p.column, p.slot, state.resultsPerBoard);
        expected[slot] = Expected{q.value(0).toLongLong(), BuildRowRecords(r)};
    }
    const QList<ScoreWord> scores = ReadScoreWords(state.tournamentBase, state.isPairs);
    const QList<ContractRecord> contracts = ReadContractRecords(state.tournamentBase);
    for (const auto &[slot, e] : expected) {
        ++report.slotsChecked;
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
