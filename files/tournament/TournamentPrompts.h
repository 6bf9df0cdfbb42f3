#pragma once

#include "base/Prompts.h"

#include <QString>
#include <array>

class SectorCheckSession;

// The kinds of non-typical sector the director can choose from: the modal
// results of the chooser, and Closed for its close box.
enum class SectorKind : int {
    Closed = 2,
    ReservoirHowell = 501, // one reservoir Howell sector, no couplings
    BigHowell = 502,       // one big Howell, scored by table number
    Barometer = 503,       // a barometer, scored by table number
    Other = 504,           // something else: the director fills the grid
};

// How the sector check grid was closed.
enum class SectorCheckAnswer : int { Accept = 1, Abandon = 2 };

// What reading a tournament asks the director, besides messages.
class TournamentPrompts : public MessagePrompts
{
public:
    // The non-typical sector chooser. enabled[k] tells whether option 501 + k
    // is offered.
    virtual SectorKind chooseSectorKind(const std::array<bool, 4> &enabled) = 0;

    // The sector check grid, shown once with the board set that
    // session.grid() holds. The director edits the grid's cells; "previous",
    // "next", "load" and "save" run the session's commands and show its grid
    // again in the same window; a command that returns false closes it.
    // Abandon also for the close box.
    virtual SectorCheckAnswer showSectorCheck(SectorCheckSession &session) = 0;

    // File dialogs for sector patterns (the session asks them while the grid
    // is open); an empty path means cancelled.
    virtual QString choosePatternToLoad() = 0;
    virtual QString choosePatternToSave() = 0;
};
