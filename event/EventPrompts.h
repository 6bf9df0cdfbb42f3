#pragma once

#include "files/tournament/TournamentPrompts.h"

struct EventSettingsForm;

// The terminal settings dialog's buttons and their modal results (Abandon
// also for the close box).
enum class EventSettingsAnswer : int { Abandon = 2, Yes = 6, No = 7 };

// What building or opening an event asks the director: a tournament's
// questions, and the terminal settings.
class EventPrompts : public TournamentPrompts
{
public:
    // The terminal settings dialog; edits `form`. "Tak" and "Nie" store the
    // settings, "Tak" also starts Bridgemate Pro Control.
    virtual EventSettingsAnswer showEventSettings(EventSettingsForm &form) = 0;
};
