#pragma once

#include "files/deals/DoubleDummy.h"
#include "files/deals/PbnReader.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class EventSession;
struct TournamentState;

// Loading the deals of a PBN file into the event: the boards of the file
// that the tournament plays (the PBN board number is the number printed on
// the board, so it meets Tarn's boards through the .INR numbering), each
// analysed double dummy, stored in the .bws for every section that plays it.

// The boards of the file the tournament plays, and what does not match.
struct DealsPlan
{
    std::vector<PbnBoard> boards;   // in the file's order
    std::vector<int32_t> missing;   // boards of the tournament the file lacks
    std::vector<int32_t> ignored;   // boards of the file the tournament lacks
};
DealsPlan PlanDeals(const TournamentState &state, const std::vector<PbnBoard> &fileBoards);
// Boards' numbers as printed, for a message: "3, 7, 12".
QString BoardNumbersText(const std::vector<int32_t> &boards, const QString &separator = QStringLiteral(", "));

// What was stored.
struct DealsLoaded
{
    int boards = 0; // boards stored
    int rows = 0;   // their rows in HandRecord: a board for every section that plays it
    std::vector<int32_t> missing;
    std::vector<int32_t> ignored;
};

// Stores the planned boards with their analysis (`analysis[i]` of
// `plan.boards[i]`, from AnalyseDeals) and par, on the session's command
// connection: the rows of those boards replaced in one transaction with its
// line in the journal (boards the file lacks keep theirs), waiting for a lock
// as every command does. The record is told.
DealsLoaded LoadDeals(EventSession &session, const DealsPlan &plan, const std::vector<DdTable> &analysis,
                      const QString &fileName);

// The whole load of a PBN file (the window's and brixcli's): read, planned
// against the tournament, analysed double dummy by `analyse` (AnalyseDeals
// when empty; the window runs it off its thread with a progress box) and
// stored as LoadDeals does. Throws BrixError for a file that cannot be read,
// before anything is stored.
using DealAnalyser = std::function<std::vector<DdTable>(const std::vector<Deal> &)>;
DealsLoaded LoadPbnDeals(EventSession &session, const QString &path, const DealAnalyser &analyse = {});
