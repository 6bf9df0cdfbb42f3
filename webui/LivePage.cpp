/*
 * Ranks the event once and turns the outcome into a set of compact JSON documents that share a
 * version. Order matters: writing the ranking also fills the standings, the finished boards are
 * made next with their lines split by pair, and the pair documents then join the two. Board parts
 * live in the caller's map between calls, so a board untouched by a change is neither rebuilt nor
 * serialised again. The director's document is made only on request, and can be added later to a
 * copy of the set without ranking again.
 */
#include "webui/LivePage.h"

#include "event/EventRecord.h"
#include "files/tournament/TournamentState.h"
#include "present/EventTexts.h"
#include "webui/DirectorPage.h"
#include "webui/PageJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

using namespace PageJson;

namespace {

// The key itself tells the unit: percent at matchpoints, imps for any other scoring. A reader
// therefore has to look for the key that fits the scoring.
void putValue(QJsonObject &o, Scoring scoring, double value)
{
    o.insert(scoring == Scoring::Matchpoints ? QStringLiteral("percent") : QStringLiteral("imps"), twoDecimals(value));
}

// Where each pair (player) stands in the ranking.
struct Standing
{
    QString list;
    int rank = 0;
    double value = 0;
};

// Besides returning the JSON, fills standings, which MakeLiveDocuments later walks to decide which
// pairs get a document. A number without a known name gets an empty string and keeps its row.
QJsonObject rankingJson(const Ranking &ranking, const LiveOptions &options, bool isPairs,
                        const std::map<int32_t, QString> &names, std::map<int32_t, Standing> &standings)
{
    QJsonArray lists;
    for (const RankingList &list : ranking.lists) {
        const QString title = EventTexts::rankingListTitle(list.kind, isPairs);
        QJsonArray rows;
        for (const RankingRow &r : list.rows) {
            const auto name = names.find(r.number);
            QJsonObject row{{QStringLiteral("rank"), r.rank},
                            {QStringLiteral("pair"), r.number},
                            {QStringLiteral("names"), name == names.end() ? QString() : name->second},
                            {QStringLiteral("boards"), r.boards}};
            putValue(row, options.scoring, r.value);
            rows.append(row);
            // A number that stood in more than one list would keep the standing of the last.
            standings[r.number] = {title, r.rank, r.value};
        }
        lists.append(QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("rows"), rows}});
    }
    return QJsonObject{{QStringLiteral("provisional"), true},
                       {QStringLiteral("scoring"), scoringName(options.scoring)},
                       {QStringLiteral("lists"), lists}};
}

// A finished board's traveller, and each of its lines as the pairs (players)
// of the line see it.
LiveBoardPart boardPart(const EventRecord &record, const ScoredBoard &b, const LiveOptions &options)
{
    const bool isPairs = record.state().isPairs;
    LiveBoardPart part;
    QJsonArray results;
    for (size_t i = 0; i < b.lines.size(); ++i) {
        const TravellerLine &l = b.lines[i];
        const ScoredResult &s = b.scores[i];
        const LineSides sides = SidesOf(l, isPairs);
        const QString adjusted = adjustedText(l);
        results.append(resultLine(l, s, isPairs));

        // Each line is written twice, once from either side: own and other change places and the
        // score changes sign. An nsScore of -100 is -100 in the NS copy and 100 in the EW copy,
        // while a line without a score has null in both.
        for (const bool north : {true, false}) {
            const std::vector<int32_t> &own = north ? sides.ns : sides.ew;
            const std::vector<int32_t> &other = north ? sides.ew : sides.ns;
            QJsonObject mine{{QStringLiteral("board"), b.board},
                             {QStringLiteral("round"), l.cell.round},
                             {QStringLiteral("table"), l.table.trimmed()},
                             {QStringLiteral("side"), north ? QStringLiteral("NS") : QStringLiteral("EW")},
                             {QStringLiteral("against"), side(other)},
                             {QStringLiteral("contract"), l.contract},
                             {QStringLiteral("declarer"), l.declarer},
                             {QStringLiteral("result"), l.result},
                             {QStringLiteral("lead"), l.lead},
                             {QStringLiteral("score"),
                              l.nsScore ? QJsonValue(north ? *l.nsScore : -*l.nsScore) : QJsonValue(QJsonValue::Null)}};
            if (!adjusted.isEmpty())
                mine.insert(QStringLiteral("adjusted"), adjusted);
            // An unscored line carries neither percent nor imps, so the missing key tells it from
            // a true result of 0.
            if (s.scored) {
                if (options.scoring == Scoring::Matchpoints)
                    putValue(mine, options.scoring, north ? s.mpNs : s.mpEw);
                else
                    putValue(mine, options.scoring, north ? s.impNs : s.impEw);
            }
            // Each number on the side gets its own copy of the line; 0 is passed over, so no entry
            // arises for it.
            for (const int32_t p : own)
                if (p != 0)
                    part.pairLines[p].append(mine);
        }
    }
    QJsonObject board = boardHead(record, b.board);
    board.insert(QStringLiteral("results"), results);
    // The finished text is stored, not the JSON object, so a kept part can be handed out again as
    // it is.
    part.document = compact(board);
    return part;
}

QJsonObject progressJson(const EventRecord &record, const Ranking &ranking, int finished, const LiveContext &context)
{
    const QDateTime &lastResult = context.lastResult;
    const EventRecord::Counts counts = record.counts();
    // The highest round found on a line of any board, finished or not: lines from rounds 1, 3 and
    // 2 give 3, and an event without lines gives 0.
    int begun = 0;
    int event = 0;
    for (const ScoredBoard &b : ranking.boards) {
        event += b.tables;
        for (const TravellerLine &l : b.lines)
            begun = std::max(begun, l.cell.round);
    }
    QJsonObject progress{
        {QStringLiteral("rounds"),
         QJsonObject{{QStringLiteral("begun"), begun}, {QStringLiteral("total"), record.state().roundCount}}},
        {QStringLiteral("results"), QJsonObject{{QStringLiteral("in"), counts.taken},
                                                {QStringLiteral("expected"), counts.expected},
                                                {QStringLiteral("event"), event}}},
        {QStringLiteral("boards"), QJsonObject{{QStringLiteral("finished"), finished},
                                               {QStringLiteral("total"), int(ranking.boards.size())}}},
        {QStringLiteral("lastResult"), lastResult.isValid() ? QJsonValue(lastResult.toString(QStringLiteral("HH:mm:ss")))
                                                            : QJsonValue(QJsonValue::Null)}};
    // How many tables finished the round most of them play: what the room
    // waits for before the move.
    if (context.pace && context.pace->round > 0)
        progress.insert(QStringLiteral("tables"), QJsonObject{{QStringLiteral("round"), context.pace->round},
                                                              {QStringLiteral("finished"), context.pace->finished},
                                                              {QStringLiteral("playing"), context.pace->inRound}});
    return progress;
}

} // namespace

// The pointers are optional. Without parts or without changedBoards every finished board is built
// anew, though parts is still refilled for the next call. A kept part holds values in the scoring
// it was built with, so after a change of scoring changedBoards has to be null.
std::shared_ptr<LiveDocuments> MakeLiveDocuments(const EventRecord &record, const LiveOptions &options,
                                                 const LiveContext &context, LiveBoardParts *parts,
                                                 const std::set<int32_t> *changedBoards, Ranking *rankingMade)
{
    const TournamentState &st = record.state();
    Ranking ranking = RankEvent(record, options.scoring, options.closedRound);
    auto docs = std::make_shared<LiveDocuments>();
    docs->version = context.version;

    std::map<int32_t, Standing> standings;
    const QJsonObject ranked = rankingJson(ranking, options, st.isPairs, record.names(), standings);
    docs->ranking = compact(ranked);

    // The finished boards: a board the change left alone keeps its part.
    LiveBoardParts made;
    // When the caller keeps no parts, a local map takes their place and the code below needs no
    // second path.
    LiveBoardParts &kept = parts ? *parts : made;
    LiveBoardParts current;
    QJsonArray finished;
    std::vector<int32_t> order;
    for (const ScoredBoard &b : ranking.boards) {
        if (!b.finished)
            continue;
        finished.append(b.board);
        order.push_back(b.board);
        const auto old = kept.find(b.board);
        // With boards 3 and 4 finished and kept, and changedBoards holding only 4, board 3 is
        // reused and 4 rebuilt. A board finished for the first time has no kept part and is built
        // even if changedBoards does not name it.
        const bool unchanged = parts && changedBoards && old != kept.end() && !changedBoards->count(b.board);
        // Moving out of kept leaves an emptied entry there, which does no harm because the whole
        // map is replaced at the end.
        current[b.board] = unchanged ? std::move(old->second) : boardPart(record, b, options);
        docs->board[b.board] = current[b.board].document;
    }
    docs->boards = compact(QJsonObject{{QStringLiteral("boards"), finished}});

    // Walks the standings, not the lines, so a ranked pair with no finished board still gets a
    // document, with an empty list of boards.
    for (const auto &[number, standing] : standings) {
        QJsonArray lines;
        // Follows the ranking's board order, which the maps keyed by number would not preserve.
        for (const int32_t board : order) {
            const LiveBoardPart &part = current.at(board);
            const auto mine = part.pairLines.find(number);
            if (mine != part.pairLines.end())
                for (const QJsonValue &line : mine->second)
                    lines.append(line);
        }
        const auto name = record.names().find(number);
        QJsonObject pair{{QStringLiteral("pair"), number},
                         {QStringLiteral("names"), name == record.names().end() ? QString() : name->second},
                         {QStringLiteral("list"), standing.list},
                         {QStringLiteral("rank"), standing.rank},
                         {QStringLiteral("boards"), lines}};
        putValue(pair, options.scoring, standing.value);
        docs->pair[number] = compact(pair);
    }

    // One progress object goes into its own document, the director's and the live one, so the
    // three agree.
    const QJsonObject progress = progressJson(record, ranking, int(finished.size()), context);
    docs->progress = compact(progress);
    if (context.director && context.pace)
        docs->director = MakeDirectorDocument(record, ranking, *context.pace, options, context, progress);
    docs->live = compact(QJsonObject{{QStringLiteral("version"), QString::fromLatin1(context.version)},
                                     {QStringLiteral("title"), context.title},
                                     {QStringLiteral("pairs"), st.isPairs},
                                     {QStringLiteral("scoring"), scoringName(options.scoring)},
                                     {QStringLiteral("ranking"), ranked},
                                     {QStringLiteral("progress"), progress},
                                     {QStringLiteral("boards"), finished}});
    // Replaces the caller's map instead of merging into it, so a board that is no longer finished
    // drops out and is built anew if it finishes again.
    kept = std::move(current);
    if (rankingMade)
        *rankingMade = std::move(ranking);
    return docs;
}

std::shared_ptr<LiveDocuments> WithDirectorDocument(const LiveDocuments &docs, const EventRecord &record,
                                                    const Ranking &ranking, const LiveOptions &options,
                                                    const LiveContext &context)
{
    // Copies the set, leaving the original unchanged for whoever still holds it. Without a pace
    // the copy is returned with its director field as it was; otherwise progress is parsed back
    // from its stored text, so it matches the set being extended.
    auto with = std::make_shared<LiveDocuments>(docs);
    if (context.pace)
        with->director = MakeDirectorDocument(record, ranking, *context.pace, options, context,
                                              QJsonDocument::fromJson(docs.progress).object());
    return with;
}
