#pragma once

#include "bwsdb/BwsDatabase.h"
#include "event/EventSession.h"
#include "tournament/TournamentState.h"

class CommandLine;

// A running event as the result commands see it: FILE.bws (any letter case)
// open with --slot N (0..4) as this copy's mark, the state read from it and
// the tournament file beside it, and the session on it, whose one connection
// (waiting the usual time for a lock) serves every command.
class OpenEvent
{
public:
    OpenEvent(const QString &bwsPath, const CommandLine &args);
    OpenEvent(const OpenEvent &) = delete;
    OpenEvent &operator=(const OpenEvent &) = delete;

    TournamentState state;
    EventSession session{state, BwsDatabase::defaultBusyTimeoutMs()};
};
