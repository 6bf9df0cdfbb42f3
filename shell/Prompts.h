#pragma once

#include "MessageTexts.h"

#include <QString>
#include <array>

class SectorCheckSession;
struct EventSettingsForm;

// Where the logic has to ask the director something half-way through a
// command. The main window answers with the real dialogs; tests and brixcli
// answer with scripted replies. Every call is synchronous and returns the
// dialog's modal result.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // The program's message dialog; returns a DialogResult (2 for the close box).
    virtual int askMessage(const QString &text, MessageKind kind, unsigned buttons) = 0;
    void showInfo(const QString &text) { askMessage(text, MessageKind::Information, MessageButton::Ok); }

    // The non-typical sector chooser. enabled[k] tells whether option 501 + k
    // is offered. Returns 501..504, or 2 when the chooser was closed.
    virtual int chooseSectorKind(const std::array<bool, 4> &enabled) = 0;

    // The sector check grid, shown once with the board set that
    // session.grid() holds. The director edits the grid's cells; "previous",
    // "next", "load" and "save" run the session's commands and show its grid
    // again in the same window; a command that returns false closes it.
    // Returns 1 (accept) or 2 (abandon, or the close box).
    virtual int showSectorCheck(SectorCheckSession &session) = 0;

    // File dialogs for sector patterns (the session asks them while the grid
    // is open); an empty path means cancelled.
    virtual QString choosePatternToLoad() = 0;
    virtual QString choosePatternToSave() = 0;

    // The terminal settings dialog; edits `form` and returns 6 (Tak),
    // 7 (Nie) or 2 (Zaniechaj or the close box).
    virtual int showEventSettings(EventSettingsForm &form) = 0;
};
