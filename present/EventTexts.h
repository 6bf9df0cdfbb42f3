#pragma once

#include "event/EventRecord.h"
#include "event/Pace.h"
#include "event/Ranking.h"
#include "event/Traveller.h"

#include <QString>
#include <QStringList>

// What the record of an event says, in the program's Polish: the texts every
// front end shows (the window, brixcli, the live results page), made in one
// place from the record's typed data.
namespace EventTexts {

// North-South's score as brix wrote it into Tarn's files, in words where it
// is no number: "420", "420 (złe linie)", "średnia", "35%-60%", "nie
// rozpoznany"; empty for an empty slot.
QString score(const RowRecords &records, bool wrongLines);

// A number of tricks with the word in its Polish form: "1 lewa", "3 lewy", "9 lew".
QString tricks(int count);

// Why a line looks like a slip. The lead's reason names the seat that holds
// the card and the one that should have led.
QString slip(SlipReason reason, const TravellerLine &line);

// Who played a line: "12-7" (NS-EW), in an individual event "1-2-3-4" (N-E-S-W).
QString players(const TravellerLine &line, bool isPairs);

// A traveller line's cells, in the columns of the traveller: round, table,
// players, contract, declarer, result, lead, NS score, the tricks double
// dummy (empty without a deal), the reasons.
QStringList travellerCells(const TravellerLine &line, bool isPairs);

// The deal of a board, for people.
// A hand with the suits' symbols: "♠AKQ ♥JT9 ♦876 ♣5432", "—" for a void.
QString hand(const Deal &deal, Seat seat);
// A list of the ranking: "Linia NS", "Linia EW", or the one list of an event
// of one line, "Klasyfikacja" ("Klasyfikacja indywidualna" in an individual
// event).
QString rankingListTitle(RankingList::Kind kind, bool isPairs);
// Who is vulnerable: "po partii: nikt", "... NS", "... EW", "... obie".
QString vulnerability(Vulnerability v);
// A par contract: "4♠ NS", "5♦x E -2", "3BA N +1".
QString parContract(const ParContract &contract);
// "+420 (4♠ NS)", "-1100 (6♥ EW; 7♣x NS -4)": North-South's par and its contracts.
QString par(const ParResult &par);
// A strain with its symbol: "♠", "♥", "♦", "♣", "BA".
QString strain(Strain strain);

// What a data cell's tool tip says: the result in Tarn's files (contract,
// declarer, result, lead, North-South's score, who played, corrected or
// entered more than once), or who plays the board there and in which round
// while it is missing; empty outside the movement.
QString cellDetails(const EventRecord &record, const CellId &cell);

// The line beside the status: "wyniki: 84/105", with the time of the last
// pass once there was one: "wyniki: 84/105, 12:03:44".
QString counts(const EventRecord &record);
// The room's pace in a line: "Runda 3: rundę skończyło 4 z 7 stołów, 7,5 min
// na rozdanie.", or that no table has a result yet.
QString paceSummary(const RoomPace &room);
// A table's line of the pace: table, round, boards done of the round's,
// minutes since its last result, boards behind the median table, and
// "za wolno" for a table behind.
QStringList paceCells(const TablePace &table);

} // namespace EventTexts
