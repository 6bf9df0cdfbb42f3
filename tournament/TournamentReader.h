#pragma once

#include "TournamentState.h"

#include <QString>
#include <cstdint>
#include <vector>

class Prompts;

// Opening a Tarn tournament: the .INF (pairs) or .IND (individual) file and
// its optional .INR board numbering, turned into the state's header numbers,
// pair list, board numbers and movement.
//
// Every reader throws BrixError naming the file on input it cannot use (a file
// that cannot be opened, a size or index outside the lists, an overflowing
// number); the state is then partly overwritten, and the next successful
// opening sets it all again.

// Everything of opening a tournament after the director chose `chosenFile`:
// sets tournamentBase (without extension) and percentDefault, creates the
// .KNT file when it is missing, reads the board numbering and builds the
// movement. A file whose extension is ".IND" in any case is an individual
// tournament. Returns true when a database may be built from the result,
// false when the director abandoned the opening (non-typical sector).
bool OpenTournament(TournamentState &state, const QString &chosenFile, Prompts &prompts);

// Sizes boardNumbers to boardCount + 1 and sets entry i to BoardNumberFor(i),
// reading tournamentBase + ".INR" once.
void FillBoardNumbers(TournamentState &state);

// The number printed on Tarn's board i by the .INR list (i itself when there
// is no such file). Reads the file on every call.
int32_t BoardNumberFor(const TournamentState &state, int32_t i);

// The header read again by position when a .bws is opened: from
// tournamentBase + ".inf" (isPairs) or ".ind". Sets extraSectors to 0 first,
// then tableCount, roundCount, boardsPerRound, sectionCount, extraTables
// (and extraSectors for individual), pairListLength, resultsPerBoard,
// boardCount, and totalTables = sectionCount * tableCount + extraTables.
// percentDefault is not touched; nothing after the header is read. Throws
// BrixError naming the file when a count is negative or absurd, or the tables,
// boards and result places are more than one event can have.
void ReadTournamentHeader(TournamentState &state);

// The pair (player) list read again from the tournament file: the first 15
// numbers are skipped, then state.pairListLength numbers are returned in file
// order (element 0 is the first entry of the list).
std::vector<int32_t> ReadPairList(const TournamentState &state);
