/*
 * Looks up movement slots, pair numbers and board numbers through the checked helpers, passing a
 * Polish label naming the list concerned, and searches the board numbers in reverse.
 */
#include "files/tournament/TournamentState.h"

#include "base/Checked.h"
#include "base/Numbers.h"

MovementSlot &TournamentState::slot(int64_t boardSet, int64_t p)
{
    auto &sets = checked::atNamed(movement, boardSet, [] { return QStringLiteral("Ruch: komplet"); });
    // The label captures boardSet, so it names the set whose position was asked for.
    return checked::atNamed(sets, p, [&] { return QStringLiteral("Ruch: pozycja kompletu %1").arg(boardSet); });
}

const MovementSlot &TournamentState::slot(int64_t boardSet, int64_t p) const
{
    const auto &sets = checked::atNamed(movement, boardSet, [] { return QStringLiteral("Ruch: komplet"); });
    return checked::atNamed(sets, p, [&] { return QStringLiteral("Ruch: pozycja kompletu %1").arg(boardSet); });
}

int32_t TournamentState::pairNumber(int64_t index) const
{
    return checked::at(pairNumbers, index, QStringLiteral("Lista par"));
}

int32_t TournamentState::boardNumber(int64_t ordinal) const
{
    return checked::at(boardNumbers, ordinal, QStringLiteral("Numery rozdań"));
}

int TournamentState::ordinalOf(int32_t board) const
{
    // The lowest matching ordinal wins if a number repeats. With boardCount 4 and boardNumbers {0,
    // 11, 12}, board 12 gives 2, board 3 gives 3 and board 1 gives 0.
    for (int ordinal = 1; ordinal <= boardCount; ++ordinal)
        if ((ordinal < int(boardNumbers.size()) ? boardNumbers[size_t(ordinal)] : ordinal) == board)
            return ordinal;
    return 0;
}

