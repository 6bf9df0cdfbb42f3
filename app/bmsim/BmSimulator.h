#pragma once

#include "app/bmsim/ResultMaker.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

// What the simulator is asked to do (the command-line options).
struct SimOptions
{
    QString bwsPath;
    uint64_t seed = 1;
    int firstRound = 0;       // 0: from the first round of RoundData
    int lastRound = 0;        // 0: to its last round
    int paceMs = 0;           // pause after every row
    int batch = 1;            // rows per transaction
    int eraseRate = 3;        // percent of results erased later
    int reenterRate = 5;      // percent of results entered again later
    bool identifiers = false; // type identifiers into PlayerNumbers.Number
    QString playerDatabase;   // also write the players behind them here
    int holdLockMs = 0;       // hold an exclusive lock this long, half-way
    int64_t maxRows = -1;     // stop after this many ReceivedData rows; -1: no limit
    // An evening in the terminals' clock: round 1 starts at `clock`, a board
    // takes `boardMinutes` (twice that at the slow tables, by section and
    // table), and the rows carry those times; none: the computer's time.
    QDateTime clock;
    int boardMinutes = 7;
    std::set<std::pair<int, int>> slowTables;
    QDateTime until; // with a clock: only the rows stored by then
};

// What the simulator did.
struct SimSummary
{
    int64_t rows = 0;        // ReceivedData rows appended
    int64_t erased = 0;      // of them, erasures
    int64_t reentered = 0;   // of them, results entered again for a board already entered
    int64_t identifiers = 0; // PlayerNumbers rows given an identifier
    int firstRound = 0;
    int lastRound = 0;
    bool lockHeld = false;
};

// Stands in for the terminals' server on a .bws: appends ReceivedData rows
// for the movement in RoundData, round by round, the way the server stores
// what the tables enter, and fills PlayerNumbers.Number. The rows depend only
// on the seed, the options that shape them (rounds, rates, limit) and the
// database's RoundData: the same seed on the same database gives the same
// rows (apart from their ID, DateLog and TimeLog).
class BmSimulator
{
public:
    explicit BmSimulator(const SimOptions &options) : m_options(options) {}

    // Throws BrixError on a file or database it cannot use.
    SimSummary run();

    // One ReceivedData row.
    struct Row
    {
        int section = 0, table = 0, round = 0, board = 0, pairNS = 0, pairEW = 0;
        TerminalResult result;
        bool erased = false;
        bool again = false; // a board of this place was entered before
        QDateTime at;       // in the evening's clock, when there is one
    };

private:
    struct Place
    {
        int section = 0, table = 0, round = 0, pairNS = 0, pairEW = 0, lowBoard = 0, highBoard = 0;
    };

    std::vector<Row> planRound(int round, const std::vector<Place> &places) const;
    // The evening's times of the rows, round by round, and the rows in the
    // order they are stored then.
    void timeRows(std::vector<Row> &plan) const;

    SimOptions m_options;
};
