#pragma once

#include "base/RunSettings.h"
#include "bws/BwsDatabase.h"
#include "event/EventSession.h"
#include "files/tournament/TournamentState.h"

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

    // The cell "A3:14", " 3:14", "H2:7": a row header as `brixcli grid`
    // prints it and a printed board number; nothing where the grid's row
    // stands for no table. Throws UsageError when the text is no cell,
    // BrixError when the grid has no such row or board.
    std::optional<CellId> findCell(const QString &cellText) const;
    // A printed board number of the event; nothing when there is none.
    std::optional<int32_t> board(const QString &board) const;

    TournamentState state;
    RunSettings settings;
    EventSession session{state, settings, BwsDatabase::defaultBusyTimeoutMs()};
};
