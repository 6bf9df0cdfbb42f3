/*
 * Runs the opening of a .bws in a fixed order: register, load the state, build the grid, ask for
 * the settings, store them, launch. OpenExistingBws finds the file's name on disk and marks the
 * settings, then joins the same path. Nothing here undoes an earlier step when a later one fails
 * or the dialog is abandoned.
 */
#include "event/OpenBws.h"

#include "base/MessageTexts.h"
#include "base/RunSettings.h"
#include "base/TarnPath.h"
#include "bws/BwsDatabase.h"
#include "bws/Clients.h"
#include "event/EventPrompts.h"
#include "event/EventSettings.h"
#include "event/EventState.h"
#include "files/tournament/TournamentState.h"

OpenBwsOutcome OpenBridgemateDatabase(TournamentState &state, const RunSettings &settings, const QString &path,
                                      EventPrompts &prompts, const std::function<void()> &buildGrid)
{
    OpenBwsOutcome outcome;
    outcome.path = path;
    std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);

    RegisterAsServer(*db);
    // Comes before the grid callback and the settings form, which takes the state as input.
    LoadEventState(state, path, *db);
    outcome.caption = state.tournamentBase + (state.isPairs ? Msg::PairsSuffix : Msg::IndividualSuffix);
    if (buildGrid)
        buildGrid();

    EventSettingsForm form = ReadEventSettings(*db, state, settings, prompts);
    outcome.dialogResult = prompts.showEventSettings(form);
    // On any other answer nothing is stored or launched, and the outcome still carries path and
    // caption.
    if (outcome.dialogResult == EventSettingsAnswer::Yes || outcome.dialogResult == EventSettingsAnswer::No)
        StoreEventSettings(*db, form, state);
    db.reset(); // Bridgemate Pro Control gets the file without this connection on it

    if (outcome.dialogResult == EventSettingsAnswer::Yes) {
        outcome.launchAttempted = true;
        outcome.launch = LaunchBmpro(settings.bmproPath, path, prompts);
    }
    return outcome;
}

OpenBwsOutcome OpenExistingBws(TournamentState &state, RunSettings &settings, const QString &path,
                               EventPrompts &prompts, const std::function<void()> &buildGrid)
{
    const QString existing = existingPathAnyCase(path);
    // Set before the call below, and left set in the caller's settings afterwards.
    settings.openedExisting = true;
    return OpenBridgemateDatabase(state, settings, existing, prompts, buildGrid);
}
