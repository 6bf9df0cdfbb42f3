#pragma once

#include "bws/BmproLauncher.h"
#include "event/EventPrompts.h"

#include <QString>
#include <functional>

class BwsDatabase;

struct RunSettings;
struct TournamentState;

// What opening a .bws for the event came to.
struct OpenBwsOutcome
{
    QString path;             // the file opened
    EventSettingsAnswer dialogResult = EventSettingsAnswer::Abandon; // "Tak", "Nie", "Zaniechaj" or the close box
    QString caption;          // the main window's caption: tournamentBase + " (turniej par)" / " (turniej indywidualny)"
    bool launchAttempted = false; // Bridgemate Pro Control was started (on "Tak")
    BmproStart launch;        // how that start went
};

// Binds the state to the .bws at `path` and prepares the event: registers
// this computer as the server of every table, reads custom_pairs and the
// tournament header beside the database, the board numbers, builds the grid
// (buildGrid), shows the terminal settings dialog, stores the choice on
// "Tak" or "Nie" and on "Tak" starts Bridgemate Pro Control. Throws BrixError
// at the first database or file failure; what was done before stays done.
// The window shows its identifier commands when state.playerIdsOn.
OpenBwsOutcome OpenBridgemateDatabase(TournamentState &state, const RunSettings &settings, const QString &path,
                                      EventPrompts &prompts, const std::function<void()> &buildGrid = {});

// Opens a .bws that already exists for the event: what the tool bar command
// "Otwórz bazę pierniczkową" and `brixcli open` do with the file chosen. The
// file is found whatever the letter case of its name; openedExisting is set,
// so that the settings dialog shows the ShowPercentage and MemberNumbers the
// database holds rather than a new database's defaults; then
// OpenBridgemateDatabase runs on it. outcome.path is the file opened; the
// window opens its polling connection on it.
OpenBwsOutcome OpenExistingBws(TournamentState &state, RunSettings &settings, const QString &path,
                               EventPrompts &prompts, const std::function<void()> &buildGrid = {});
