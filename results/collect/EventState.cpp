#include "EventState.h"

#include "BrixError.h"
#include "BwsDatabase.h"
#include "TarnPath.h"
#include "TournamentReader.h"
#include "TournamentState.h"
#include "OpenBws.h"

void LoadEventState(TournamentState &state, const QString &bwsPath, BwsDatabase &db)
{
    state.isPairs = ReadIsPairs(db);
    state.tournamentBase = cutExtension(bwsPath);
    ReadTournamentHeader(state);
    FillBoardNumbers(state);
}
