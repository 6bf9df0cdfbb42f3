#pragma once

#include "base/RunSettings.h"
#include "event/EventSession.h"
#include "files/tournament/TournamentState.h"
#include "tests/support/event/EventFixture.h"

// An EventFixture opened as brixcli opens an event: its state loaded, a
// session on it, the record read.
struct OpenedEvent
{
    EventFixture ev;
    TournamentState st;
    RunSettings settings;
    EventSession session{st, settings};

    OpenedEvent(int sections, int tables, int rounds, int boardsPerRound);
};
