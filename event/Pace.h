#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class EventRecord;
class QDateTime;

// How far each table of the room is, from the times the terminals stored
// with the results and the movement: which tables are behind.
struct TablePace
{
    int32_t section = 0;
    int32_t table = 0;
    QString name;           // as the grid's row header names it: "A3", "5"
    int32_t round = 0;      // the round it plays now: of its last result; its first while it has none
    bool started = false;   // it has a result
    int done = 0;           // boards of that round with a result in Tarn's files
    int boards = 0;         // boards the movement gives it in that round
    std::vector<int32_t> roundBoards; // their printed numbers, in order
    // Minutes since its round's first result and since its last; none
    // before its first result (never a made-up time).
    std::optional<int> sinceRoundStart;
    std::optional<int> sinceLast;
    // Behind the median table of the same round: by boards (0 when level or
    // ahead) and the minutes those boards take the room. A table still in an
    // earlier round than the room's counts the boards it has left up to the
    // room's round and those the room's median table has played of it.
    int behindBoards = 0;
    std::optional<int> behindMinutes;
    // More than one board behind, or silent in the middle of its round for
    // more than twice the room's minutes a board.
    bool behind = false;
};

struct RoomPace
{
    int32_t round = 0;                     // the round most tables play (0: none started)
    std::optional<double> minutesPerBoard; // the median over the tables' rounds
    int finished = 0;                      // tables that finished that round
    int inRound = 0;                       // tables playing that round (finished or not)
    std::vector<TablePace> tables;         // every table of the movement, by section and table
};

// The pace at `now`, in the terminals' clock.
RoomPace PaceOf(const EventRecord &record, const QDateTime &now);
