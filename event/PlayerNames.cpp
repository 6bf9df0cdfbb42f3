/*
 * Pairs the recorded names with the player slots by position and joins those that share a number.
 */
#include "event/PlayerNames.h"

#include "event/PlayerIdentifiers.h"
#include "files/players/NamesFiles.h"
#include "files/tournament/TournamentState.h"

#include <QStringList>

std::map<int32_t, QString> ReadPlayerNames(const TournamentState &state)
{
    std::map<int32_t, QString> names;
    const std::optional<std::vector<QString>> recorded = ReadRecordNames(state.files());
    if (!recorded)
        return names;
    const std::vector<PlayerSlot> table = BuildPlayerSlots(state);
    std::map<int32_t, QStringList> players;
    // Slots count from 1 and records from 0, so slot 3 takes record 2. An empty name is left out
    // but still uses up its place.
    for (size_t i = 1; i < table.size() && i - 1 < recorded->size(); ++i)
        if (!recorded->at(i - 1).isEmpty())
            players[table[i].number] << recorded->at(i - 1);
    for (const auto &[number, list] : players)
        names[number] = list.join(QStringLiteral(" – "));
    return names;
}
