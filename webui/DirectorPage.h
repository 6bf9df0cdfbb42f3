#pragma once

#include "event/Pace.h"
#include "event/Ranking.h"

#include <QByteArray>
#include <QJsonObject>

class EventRecord;
struct LiveContext;
struct LiveOptions;

// The director's document: the whole event as the window's console knows
// it, for the director's phone (read-only; corrections stay in the window).
// Unlike the room's documents it shows every board, played by every table
// or not, so it is served to the director alone (LiveServer).
//
//   {"version", "title", "pairs", "scoring", "progress" (as /api/progress),
//    "pace": {"summary": "Runda 3: rundę skończyło 5 z 7 stołów, 7,5 min na rozdanie.",
//             "round", "tables": [{"name", "section", "table", "round", "boards" (its round's,
//             printed numbers), "cells" (as the window's pace view words them), "behind"}]},
//    "grid": {"boards": [printed numbers, the grid's order],
//             "rows": [{"name", "cells": [{"s": state, "r": round} | null where the table
//             does not play the board]}]},
//    "boards": [{"board", "dealer", "vulnerable", "vulnerableText", "deal", "finished",
//                "results": [a line as the room's traveller, and "section", "slips" (texts,
//                the strongest first), "dd" (declarer's tricks double dummy), "leadFrom" (the
//                seat holding the lead card), "leadOk"],
//                "waiting": [{"table", "round"}: the tables yet to bring a result]}],
//    "journal": [{"time", "what", "cell", "before", "after"}: the newest first]}
//
// A cell's state: "in" (a result in Tarn's files), "slip" (one that looks
// like a slip at the terminal), "erased" (erased at the terminal, or taken
// out until the next pass), "missing" (the table has moved on without it),
// "playing" (its round is the table's round now), "later".
QByteArray MakeDirectorDocument(const EventRecord &record, const Ranking &ranking, const RoomPace &pace,
                                const LiveOptions &options, const LiveContext &context, const QJsonObject &progress);

// How many of the journal's newest lines the document carries.
constexpr int DirectorJournalLines = 30;
