/*
 * Matches the deals of a PBN file against the boards of the tournament and stores them by section.
 * LoadPbnDeals reads, plans and analyses before LoadDeals enters the session's command, so the
 * slow work holds no transaction. LoadDeals joins deal, analysis and par by board number, spreads
 * the boards over the sections through RoundData, writes rows and journal line, and updates the
 * record last.
 */
#include "event/LoadDeals.h"

#include "bws/BwsDatabase.h"
#include "bws/HandRecords.h"
#include "bws/RoundData.h"
#include "event/EventSession.h"
#include "files/tournament/TournamentState.h"

#include <QFileInfo>
#include <QStringList>
#include <map>
#include <set>

QString BoardNumbersText(const std::vector<int32_t> &boards, const QString &separator)
{
    QStringList out;
    for (const int32_t b : boards)
        out << QString::number(b);
    return out.join(separator);
}

DealsPlan PlanDeals(const TournamentState &state, const std::vector<PbnBoard> &fileBoards)
{
    std::set<int32_t> played;
    // Element 0 is passed over: the numbering starts at 1.
    for (size_t i = 1; i < state.boardNumbers.size(); ++i)
        played.insert(state.boardNumbers[i]);
    DealsPlan plan;
    std::set<int32_t> inFile;
    for (const PbnBoard &b : fileBoards) {
        inFile.insert(b.board);
        if (played.count(b.board))
            plan.boards.push_back(b);
        else
            plan.ignored.push_back(b.board);
    }
    // The set is sorted and free of repeats, so missing comes out ascending whatever order the
    // numbering has.
    for (const int32_t b : played)
        if (!inFile.count(b))
            plan.missing.push_back(b);
    return plan;
}

DealsLoaded LoadPbnDeals(EventSession &session, const QString &path, const DealAnalyser &analyse)
{
    const DealsPlan plan = PlanDeals(session.state(), ReadPbnFile(path));
    std::vector<Deal> deals;
    // Keeps the order of plan.boards, since LoadDeals pairs analysis[i] with plan.boards[i].
    for (const PbnBoard &b : plan.boards)
        deals.push_back(b.deal);
    const std::vector<DdTable> analysis = analyse ? analyse(deals) : AnalyseDeals(deals);
    return LoadDeals(session, plan, analysis, QFileInfo(path).fileName());
}

DealsLoaded LoadDeals(EventSession &session, const DealsPlan &plan, const std::vector<DdTable> &analysis,
                      const QString &fileName)
{
    DealsLoaded loaded;
    loaded.missing = plan.missing;
    loaded.ignored = plan.ignored;
    std::map<int32_t, BoardDeal> byBoard;
    for (size_t i = 0; i < plan.boards.size(); ++i) {
        const PbnBoard &b = plan.boards[i];
        BoardDeal d;
        d.deal = b.deal;
        d.dealer = b.dealer;
        d.vulnerable = b.vulnerable;
        // A board past the end of a shorter analysis is still stored, without dd and par.
        if (i < analysis.size()) {
            d.dd = analysis[i];
            // Par depends on dealer and vulnerability; where the file gives none, they follow from
            // the board number.
            d.par = ParOf(analysis[i], b.dealer.value_or(dealerOfBoard(b.board)),
                          b.vulnerable.value_or(vulnerabilityOfBoard(b.board)));
        }
        // A board that stands twice in the file keeps its last deal and counts once.
        byBoard[b.board] = d;
    }
    return session.command([&](EventSession::Command &c) {
        std::vector<StoredDeal> rows;
        c.patiently([&] {
            // Every section that plays a board gets its row: RoundData says
            // which boards each section's tables play.
            std::set<std::pair<int32_t, int32_t>> places;
            // Several tables and rounds can play the same board; the set keeps one place for each
            // section and board.
            for (const RoundDataRow &r : RoundData::read(c.db)) {
                if (!r.lowBoard || !r.highBoard || r.table <= 0)
                    continue;
                // The 64-bit counter cannot overflow at the top of int32_t. A range is cut after
                // 1000 boards, so 1 to 5000 yields 1 to 1000, and a high below the low yields
                // none.
                for (int64_t b = *r.lowBoard; b <= *r.highBoard && b - *r.lowBoard < 1000; ++b)
                    if (byBoard.count(int32_t(b)))
                        places.insert({r.section, int32_t(b)});
            }
            // Emptied first, so that running this block again does not double the rows.
            rows.clear();
            for (const auto &[section, board] : places)
                rows.push_back({section, board, byBoard.at(board)});
            HandRecords::ensureTables(c.db);
        });
        JournalEntry entry = NewJournalEntry(JournalKind::Deals);
        entry.after = QStringLiteral("z pliku %1: %2 rozdań").arg(fileName).arg(byBoard.size());
        if (!plan.missing.empty())
            entry.after += QStringLiteral("; brak w pliku: %1").arg(BoardNumbersText(plan.missing));
        c.patiently([&] {
            BwsDatabase::Transaction transaction(c.db);
            HandRecords::replace(c.db, rows);
            // Appended before the commit: when the journal cannot be written, the exception leaves
            // the transaction uncommitted.
            c.journal.append(entry);
            transaction.commit();
        });
        // The record is told only after the block with the commit has ended without an exception.
        c.record.journaled(entry);
        c.record.dealsStored(rows);
        loaded.boards = int(byBoard.size());
        loaded.rows = int(rows.size());
        return loaded;
    });
}
