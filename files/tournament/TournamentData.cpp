/*
 * Checks, sizes and reads the lists of a tournament, turning numbers that do not fit into an error
 * that names the file. Lists are allocated one element longer than their count, so sets, positions
 * and pairs numbered from 1 index them directly. The lists must be sized before the accessors can
 * reach anything.
 */
#include "files/tournament/TournamentData.h"

#include "base/BrixError.h"
#include "base/Checked.h"
#include "base/TarnPath.h"

namespace tournamentdata {

QString tournamentFile(const TournamentState &state)
{
    return state.files().tournament();
}

// Both ends are allowed. The value is returned unchanged, so a check can stand inside an
// expression.
int32_t count(int32_t value, int32_t max, const QString &what, const QString &file)
{
    if (value < 0 || value > max)
        brixFail(QStringLiteral("%1: %2 = %3 poza zakresem 0..%4").arg(file, what).arg(value).arg(max));
    return value;
}

// The first count out of range ends the check. Tables have their own limit of 9999.
void checkHeaderCounts(const TournamentState &state, const QString &file)
{
    count(state.tableCount, 9999, QStringLiteral("liczba stołów"), file);
    count(state.roundCount, MaxListLength, QStringLiteral("liczba rund"), file);
    count(state.sectionCount, MaxListLength, QStringLiteral("liczba sektorów"), file);
    count(state.boardCount, MaxListLength, QStringLiteral("liczba rozdań"), file);
    count(state.pairListLength, MaxListLength,
          state.isPairs ? QStringLiteral("długość listy par") : QStringLiteral("długość listy zawodników"), file);
}

void sizeMovement(TournamentState &state, int32_t boardSets, int32_t slotCount, const QString &file)
{
    if (boardSets < 0)
        brixFail(QStringLiteral("%1: ujemna liczba kompletów (%2)").arg(file).arg(boardSets));
    if (slotCount < 0)
        brixFail(QStringLiteral("%1: ujemna liczba pozycji ruchu (%2)").arg(file).arg(slotCount));
    // Negative counts are refused first, so the product of two int32 counts plus one fits in 64
    // bits. The extra elements count too: 7 sets of 20 slots take 8 * 21 = 168.
    const int64_t total = (int64_t(boardSets) + 1) * (int64_t(slotCount) + 1);
    if (total > MaxMovementSlots)
        brixFail(QStringLiteral("%1: ruch ma za dużo pozycji (%2 kompletów po %3)").arg(file).arg(boardSets).arg(slotCount));
    // Earlier contents are discarded, and references obtained from slot() become invalid.
    state.movement.assign(size_t(boardSets) + 1, std::vector<MovementSlot>(size_t(slotCount) + 1));
}

void sizePairList(TournamentState &state, int32_t length, const QString &file)
{
    count(length, MaxListLength, QStringLiteral("długość listy par"), file);
    // Entries start as 0, and an earlier list is dropped.
    state.pairNumbers.assign(size_t(length) + 1, 0);
}

MovementSlot &slot(TournamentState &state, int64_t boardSet, int64_t p, const QString &file)
{
    // The set is looked up first, so the second message can name it. The texts are passed as
    // lambdas, which spares building strings on each call in the slot loops.
    auto &sets = checked::atNamed(state.movement, boardSet, [&] { return file + QStringLiteral(": ruch, komplet"); });
    return checked::atNamed(sets, p, [&] { return file + QStringLiteral(": ruch kompletu %1, pozycja").arg(boardSet); });
}

const MovementSlot &slot(const TournamentState &state, int64_t boardSet, int64_t p, const QString &file)
{
    const auto &sets = checked::atNamed(state.movement, boardSet, [&] { return file + QStringLiteral(": ruch, komplet"); });
    return checked::atNamed(sets, p, [&] { return file + QStringLiteral(": ruch kompletu %1, pozycja").arg(boardSet); });
}

int32_t pair(const TournamentState &state, int64_t index, const QString &file)
{
    return checked::atNamed(state.pairNumbers, index, [&] { return file + QStringLiteral(": lista par"); });
}

int32_t wrapOnce(int64_t position, int32_t n, const QString &what, const QString &file)
{
    // One turn around the tables is corrected, no more. With n = 8, 0 becomes 8, -2 becomes 6 and
    // 9 becomes 1, while 17 becomes 9 and fails below, with 9 as the number in the message.
    if (position < 1)
        position += n;
    else if (position > n)
        position -= n;
    if (position < 1 || position > n)
        brixFail(QStringLiteral("%1: %2 wypada poza stoły 1..%3 (%4); za duże przesunięcie lub krok")
                     .arg(file, what).arg(n).arg(position));
    return int32_t(position);
}

} // namespace tournamentdata
