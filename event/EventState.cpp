/*
 * Loads an event's tournament data from the files sharing the database's path without its
 * extension.
 */
#include "event/EventState.h"

#include "base/TarnPath.h"
#include "bws/Clients.h"
#include "files/tournament/TournamentReader.h"
#include "files/tournament/TournamentSource.h"
#include "files/tournament/TournamentState.h"

void LoadEventState(TournamentState &state, const QString &bwsPath, BwsDatabase &db)
{
    LoadEventState(state, TournamentFiles(cutExtension(bwsPath), ReadIsPairs(db)));
}

void LoadEventState(TournamentState &state, const TournamentFiles &files)
{
    // All reading fills a copy, which replaces the caller's state only at the end, so an error
    // midway leaves that state unchanged.
    TournamentState loaded = state;
    loaded.isPairs = files.isPairs();
    loaded.tournamentBase = files.base();
    TournamentFileSource source(files);
    ReadTournamentHeader(source, loaded);
    FillBoardNumbers(source, loaded);
    state = std::move(loaded);
}
