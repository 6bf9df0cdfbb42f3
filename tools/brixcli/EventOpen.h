#pragma once

#include "BwsDatabase.h"
#include "TournamentState.h"

#include <memory>

class CliArgs;

// A running event as the result commands see it: the .bws open and the
// state read from it and the tournament file beside it.
struct OpenEvent
{
    TournamentState state;
    std::unique_ptr<BwsDatabase> db;
};

// Opens FILE.bws (any letter case) with --slot N (0..4) as this copy's mark.
OpenEvent openEvent(const QString &bwsPath, const CliArgs &args);
