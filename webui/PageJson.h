#pragma once

#include "event/Ranking.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class EventRecord;
struct BoardDeal;

// The pieces both pages' documents are made of: the room's page and the
// director's word a board, a deal and a line of a traveller alike.
namespace PageJson {

QByteArray compact(const QJsonObject &o);
double twoDecimals(double v);
QString scoringName(Scoring s);
// A side of a line: a pair's number, or in an individual event the two players'.
QJsonValue side(const std::vector<int32_t> &players);
QJsonValue orNull(const std::optional<int32_t> &v);
// "40%-60%" for an adjusted score; empty for any other line.
QString adjustedText(const TravellerLine &l);
// {"hands": {"N": [spades, hearts, diamonds, clubs], ...}, "dd": {"N": {"S", "H", "D", "C",
// "NT"}, ...}, "par": {"score", "contracts"}}; "dd" and "par" once analysed.
QJsonObject deal(const BoardDeal &d);
// A line of a board's traveller: {"table", "round", "ns", "ew", "contract", "declarer",
// "result", "lead", "score", "adjusted", "mpNs", "mpEw", "impNs", "impEw"}.
QJsonObject resultLine(const TravellerLine &l, const ScoredResult &s, bool isPairs);
// {"board", "dealer", "vulnerable", "vulnerableText", "deal"} of a board.
QJsonObject boardHead(const EventRecord &record, int32_t board);

} // namespace PageJson
