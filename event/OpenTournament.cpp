/*
 * Reads the chosen tournament into a separate TournamentState and moves it into the caller's only
 * when the reading is complete, so an abandoned or failed reading leaves state untouched.
 */
#include "event/OpenTournament.h"

#include "base/Checked.h"
#include "files/results/ResultFiles.h"
#include "files/tournament/TournamentReader.h"
#include "files/tournament/TournamentSource.h"
#include "files/tournament/TournamentState.h"

bool OpenTournament(TournamentState &state, const QString &chosenFile, TournamentPrompts &prompts)
{
    TournamentFileSource source(TournamentFiles::chosen(chosenFile));
    TournamentReading reading(source);
    const TournamentHeader &h = reading.header();
    // 12 results on each of 30 boards make a count of 360. This step is not undone if finish() is
    // then abandoned.
    CreateKntFile(TournamentFiles::chosen(chosenFile),
                  checked::mul(h.resultsPerBoard, h.boardCount, reading.file() + QStringLiteral(": liczba zapisów")));
    std::optional<TournamentState> read = reading.finish(prompts);
    if (!read)
        return false;
    AdoptTournament(state, std::move(*read));
    return true;
}
