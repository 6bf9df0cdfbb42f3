#pragma once

#include "event/Pace.h"
#include "event/Ranking.h"
#include "webui/LiveServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

class EventRecord;

// What the director chose for the page.
struct LiveOptions
{
    Scoring scoring = Scoring::Matchpoints;
    // The rounds up to this one are closed: their boards are shown though a
    // table has no result there.
    int closedRound = 0;
};

// What the page knows besides the record.
struct LiveContext
{
    QString title;        // the tournament's name: "LIGA"
    QDateTime lastResult; // when a pass last took a result; null before
    QByteArray version;   // the documents' version
    // The room's pace now, when known: the progress says how many tables
    // finished the round, and the director's document shows it whole.
    const RoomPace *pace = nullptr;
    bool director = false; // make the director's document too (it needs the pace)
};

// A finished board's part of the documents: its traveller, and its lines as
// each pair (player) of them sees it.
struct LiveBoardPart
{
    QByteArray document;
    std::map<int32_t, QJsonArray> pairLines;
};
using LiveBoardParts = std::map<int32_t, LiveBoardPart>;

// The documents of the page at this moment of the event (JSON, UTF-8):
//
//   /api/ranking   {"provisional": true, "scoring": "mp"|"imp", "lists": [{"title": "Linia NS",
//                   "rows": [{"rank", "pair", "names", "percent"|"imps", "boards"}]}]}
//   /api/boards    {"boards": [finished boards' printed numbers]}
//   /api/boards/n  {"board", "dealer", "vulnerable", "results": [{"table", "round", "ns", "ew",
//                   "contract", "declarer", "result", "lead", "score" (NS's; null for an
//                   adjusted score), "adjusted" ("40%-60%"), "mpNs", "mpEw", "impNs", "impEw"}],
//                   "deal" (when loaded): {"hands": {"N": [spades, hearts, diamonds, clubs], ...},
//                   "dd": {"N": {"S", "H", "D", "C", "NT"}, ...}, "par": {"score", "contracts"}}}
//   /api/pairs/n   {"pair", "names", "list", "rank", "percent"|"imps", "boards": [{"board",
//                   "round", "table", "side" ("NS"|"EW"), "against", "contract", "declarer",
//                   "result", "lead", "score" (the pair's own), "adjusted", "percent"|"imps"}]}
//   /api/progress  {"rounds": {"begun", "total"}, "results": {"in", "expected", "event"},
//                   "boards": {"finished", "total"}, "lastResult": "12:03:44"|null,
//                   "tables" (with the pace): {"round", "finished", "playing"}}
//   /api/live      {"version", "title", "pairs", "scoring", "ranking", "progress", "boards"}
//
//   /sedzia/api/live  the director's document (DirectorPage.h), with the context's `director`
//
// In an individual event "ns", "ew" and "against" are pairs of player
// numbers. A board's traveller, and a pair's line of it, appear only once the
// board is finished by the whole room: a traveller shown early would show a
// later table the board before they play it. Percentages and IMPs have two
// decimals.
//
// The names are the record's. Given `parts` (the finished boards' parts of
// the last documents, which it then holds for the next) and `changedBoards`,
// a board not named there keeps its part: a pass over a large event remakes
// only the boards it changed (the ranking, the pairs' documents and the
// progress are made anew each time).
//
// `ranking`, when given, receives the ranking the documents were made with.
std::shared_ptr<LiveDocuments> MakeLiveDocuments(const EventRecord &record, const LiveOptions &options,
                                                 const LiveContext &context, LiveBoardParts *parts = nullptr,
                                                 const std::set<int32_t> *changedBoards = nullptr,
                                                 Ranking *ranking = nullptr);

// A copy of `docs` with the director's document of the same moment (the
// context's pace; `ranking` the one `docs` were made with): what is published
// once the room has its documents, so that the room does not wait for it.
std::shared_ptr<LiveDocuments> WithDirectorDocument(const LiveDocuments &docs, const EventRecord &record,
                                                    const Ranking &ranking, const LiveOptions &options,
                                                    const LiveContext &context);
