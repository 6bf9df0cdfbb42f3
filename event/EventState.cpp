#include "event/EventState.h"

#include "bws/Clients.h"
#include "base/TarnPath.h"
#include "files/tournament/TournamentReader.h"
#include "files/tournament/TournamentSource.h"
#include "files/tournament/TournamentState.h"

void LoadEventState(TournamentState &state, const QString &bwsPath, BwsDatabase &db)
{
    LoadEventState(state, cutExtension(bwsPath), ReadIsPairs(db));
}

void LoadEventState(TournamentState &state, const QString &base, bool isPairs)
{
    TournamentState loaded = state;
    loaded.isPairs = isPairs;
    loaded.tournamentBase = base;
    TournamentFileSource source(base, isPairs);
    ReadTournamentHeader(source, loaded);
    FillBoardNumbers(source, loaded);
    state = std::move(loaded);
}
