/*
 * Reads the rest of an individual tournament's text and builds its movement. The player list, the
 * four seat steps and the extra block are read in file order, while the regular rounds are
 * calculated from the steps. Each section is built in two passes, first seat positions and then
 * the player numbers found at those positions. In a slot, nsPair and ewPair hold the N and E
 * players, beside sPlayer and wPlayer.
 */
#include "files/tournament/TournamentReader.h"

#include "base/BrixError.h"
#include "base/Checked.h"
#include "files/tournament/NonTypical.h"
#include "files/tournament/TournamentData.h"
#include "files/tournament/TText.h"

using namespace tournamentdata;

// The body of an individual tournament (.IND): the player list, then for
// every board set and every round of every regular section the table and the
// four players; an extra block (non-typical part) is resolved with the
// director's help.
std::optional<TournamentState> TournamentReading::finishIndividual(TournamentPrompts &prompts)
{
    TournamentState &state = m_state;
    TText &in = *m_in;
    const QString &file = m_file;
    const int32_t T = state.tableCount;
    const int32_t R = state.roundCount;
    const int32_t S = state.sectionCount;
    const int32_t X = state.extraTables;
    const int32_t roundOffset = m_header.roundOffset;
    const SwitchRounds &switchRounds = m_switchRounds;

    sizePairList(state, state.pairListLength, file);
    for (int32_t k = 1; k <= state.pairListLength; ++k)
        state.pairNumbers[size_t(k)] = in.ReadNumber();

    const QString slotsWhat = file + QStringLiteral(": liczba pozycji ruchu");
    // p0 is the last regular entry of each board set, so extra entries start at p0 + 1: two
    // sections of nine rounds give 18, and the first extra is 19.
    const int32_t p0 = checked::mul(S, R, slotsWhat);
    sizeMovement(state, T, checked::add(p0, X, slotsWhat), file);
    // These reads consume the stream, so their order must stay N, E, S, W, after the player list
    // and before the extra block.
    const int32_t stepN = in.ReadNumber();
    const int32_t stepE = in.ReadNumber();
    const int32_t stepS = in.ReadNumber();
    const int32_t stepW = in.ReadNumber();

    const QString seatN = QStringLiteral("pozycja N");
    const QString seatE = QStringLiteral("pozycja E");
    const QString seatS = QStringLiteral("pozycja S");
    const QString seatW = QStringLiteral("pozycja W");
    for (int32_t s = 1; s <= S; ++s) {
        const int64_t base = int64_t(s - 1) * R;
        // Each section has four players per table, so with 7 tables the second section's players
        // start after number 28 in the list.
        const int64_t offset = 4 * int64_t(T) * (s - 1);
        for (int32_t j = 1; j <= T; ++j) {
            MovementSlot &m = slot(state, j, base + 1, file);
            // With a roundOffset of 0 line j starts at position j; otherwise it starts that many
            // steps further on. An offset of 1, a step of 2 and j = 3 give 5 before wrapping.
            m.nsPair = wrapOnce(int64_t(roundOffset) * stepN + j, T, seatN, file);
            m.ewPair = wrapOnce(int64_t(roundOffset) * stepE + j, T, seatE, file);
            m.sPlayer = wrapOnce(int64_t(roundOffset) * stepS + j, T, seatS, file);
            m.wPlayer = wrapOnce(int64_t(roundOffset) * stepW + j, T, seatW, file);
            m.round = 1;
            m.table = m.nsPair;
        }
        for (int32_t r = 2; r <= R; ++r) {
            for (int32_t j = 1; j <= T; ++j) {
                // Each round is stepped from the one before, so the slots must still hold
                // positions here. Looking up or swapping players in this loop would spoil the next
                // round.
                const MovementSlot prev = slot(state, j, base + r - 1, file);
                MovementSlot &m = slot(state, j, base + r, file);
                // The board set travels with the N seat: the table is its position.
                m.nsPair = wrapOnce(int64_t(prev.nsPair) + stepN, T, seatN, file);
                m.ewPair = wrapOnce(int64_t(prev.ewPair) + stepE, T, seatE, file);
                m.sPlayer = wrapOnce(int64_t(prev.sPlayer) + stepS, T, seatS, file);
                m.wPlayer = wrapOnce(int64_t(prev.wPlayer) + stepW, T, seatW, file);
                m.round = r;
                m.table = m.nsPair;
            }
        }
        for (int32_t r = 1; r <= R; ++r) {
            for (int32_t j = 1; j <= T; ++j) {
                MovementSlot &m = slot(state, j, base + r, file);
                // A section's list holds T players for N, then T each for E, S and W. With 7
                // tables, E position 3 in the first section is player 10.
                m.nsPair = pair(state, offset + m.nsPair, file);
                m.ewPair = pair(state, offset + T + m.ewPair, file);
                m.sPlayer = pair(state, offset + 2 * int64_t(T) + m.sPlayer, file);
                m.wPlayer = pair(state, offset + 3 * int64_t(T) + m.wPlayer, file);
                // Rounds above 255 are not looked up in the set and stay unswitched. The swap
                // turns the players only; the table was fixed from the N position before it.
                if (r <= 255 && switchRounds.test(size_t(r))) {
                    std::swap(m.nsPair, m.ewPair);
                    std::swap(m.sPlayer, m.wPlayer);
                }
            }
        }
    }

    if (X <= 0)
        return std::move(state);

    for (int32_t j = 1; j <= T; ++j) {
        // The text holds all extra entries of one board set before those of the next, with the
        // four seats together.
        for (int32_t e = 1; e <= X; ++e) {
            MovementSlot &m = slot(state, j, int64_t(p0) + e, file);
            m.nsPair = pair(state, in.ReadNumber(), file);
            m.ewPair = pair(state, in.ReadNumber(), file);
            m.sPlayer = pair(state, in.ReadNumber(), file);
            m.wPlayer = pair(state, in.ReadNumber(), file);
            // The text gives no round or table for these entries; zero stands until the resolving
            // step below.
            m.round = 0;
            m.table = 0;
        }
    }
    if (!ResolveNonTypicalIndividual(state, roundOffset, stepN, switchRounds, prompts))
        return std::nullopt;
    return std::move(state);
}
