#pragma once

#include "files/deals/BoardDeal.h"

#include <cstdint>
#include <vector>

class BwsDatabase;

// The deals of the boards in the .bws: HandRecord, whose hands the terminals
// show after play and check the lead against, with each suit's cards from the
// ace down ("AKQJT98", "" for a void); HandEvaluation, the double-dummy
// tricks of each hand in each strain and its high-card points; and
// custom_Deals, the dealer and vulnerability as the file of deals gave them
// and the par. One row of each per section and board. Every statement on
// these tables is here.

struct StoredDeal
{
    int32_t section = 0;
    int32_t board = 0; // its printed number
    BoardDeal deal;
};

namespace HandRecords {

// Creates the tables a .bws lacks: HandRecord with the schema's own statement,
// the other two with theirs. DDL: not inside a transaction. Throws BrixError
// with layoutProblem()'s text where HandRecord is of another layout.
void ensureTables(BwsDatabase &db);

// A HandRecord made by another program (the terminals' server) may have
// other columns: the text naming the file, the table and the columns it
// lacks; empty when the table is missing or has every column. Checked once
// a connection (a file replaced meanwhile is checked anew), and each problem
// said once in the log.
QString layoutProblem(BwsDatabase &db);

// Replaces the rows of each (section, board) given, in the three tables;
// rows of other boards stay. Run it inside the caller's transaction.
void replace(BwsDatabase &db, const std::vector<StoredDeal> &deals);

// Every deal stored, by section and board; none where the tables are missing
// or HandRecord is of another layout.
std::vector<StoredDeal> read(BwsDatabase &db);

} // namespace HandRecords
