#pragma once

#include <QStringList>
#include <cstdint>

class BwsDatabase;
class EventSession;
struct TournamentState;

// Compares Tarn's result files with what ReceivedData says they must hold:
// for every result slot, the records of the newest row that can be placed
// there (rows are transferred in ID order, so the newest one is written
// last). Also counts rows not yet taken over by this copy.
struct ResultCheckReport
{
    int slotsChecked = 0;
    int unmarked = 0; // placeable rows without this copy's mark
    QStringList mismatches;
};

ResultCheckReport CheckResults(const TournamentState &state, BwsDatabase &db, int32_t processedSlot);

// The same for the open event, on the session's command connection.
ResultCheckReport CheckEvent(EventSession &session);
