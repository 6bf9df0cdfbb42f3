#include "IndividualReader.h"

#include "BrixError.h"
#include "Checked.h"
#include "NonTypical.h"
#include "ResultFiles.h"
#include "TText.h"
#include "TarnPath.h"
#include "TournamentData.h"
#include "TournamentReader.h"

using namespace tournamentdata;

namespace {

// Adds the rounds low + 1 .. high to the switch rounds. The set holds rounds
// 0 to 255: a bound above that is an error of the file, also when the range
// is empty. Rounds below 1 do not exist and are left out.
void addSwitchRange(SwitchRounds &rounds, int64_t low, int64_t high, const QString &file)
{
    for (const int64_t bound : {low + 1, high})
        if (bound > 255)
            brixFail(QStringLiteral("%1: runda zmiany kierunków %2 poza zakresem 0..255").arg(file).arg(bound));
    if (high < low + 1)
        return;
    for (int64_t r = std::max<int64_t>(low + 1, 0); r <= high; ++r)
        rounds.set(size_t(r));
}

} // namespace

bool ReadIndividualTournament(TournamentState &state, Prompts &prompts)
{
    state.isPairs = false;
    state.tournamentBase = cutExtension(state.tournamentBase);
    const QString file = tarnPath(state.tournamentBase, QStringLiteral(".ind"));
    TText in(file);

    state.tableCount = in.ReadNumber() % 10000;
    state.roundCount = in.ReadNumber();
    state.boardsPerRound = in.ReadNumber();
    state.sectionCount = in.ReadNumber();
    state.extraSectors = 0;
    int32_t v = in.ReadNumber();
    if (v > 10000) {
        state.extraSectors = (v - 10000) / 100;
        v = v % 100;
    }
    state.extraTables = v;
    in.ReadNumber();
    const int32_t roundOffset = in.ReadNumber();
    state.pairListLength = in.ReadNumber();
    state.resultsPerBoard = in.ReadNumber();
    in.ReadNumber();
    in.ReadNumber();
    const int32_t switchLow1 = in.ReadNumber();
    const int32_t switchHigh1 = in.ReadNumber();
    state.boardCount = in.ReadNumber();
    const int32_t switchLow2 = in.ReadNumber();

    checkHeaderCounts(state, file);
    const int32_t T = state.tableCount;
    const int32_t R = state.roundCount;
    const int32_t S = state.sectionCount;
    const int32_t X = state.extraTables;
    if (T < 1)
        brixFail(QStringLiteral("%1: turniej bez stołów (liczba stołów %2)").arg(file).arg(T));
    if (S > 0 && R < 1)
        brixFail(QStringLiteral("%1: sektory bez rund (liczba rund %2)").arg(file).arg(R));

    SwitchRounds switchRounds;
    addSwitchRange(switchRounds, switchLow1, switchHigh1, file);
    addSwitchRange(switchRounds, switchLow2, R, file);

    CreateKntFile(state.tournamentBase,
                  checked::mul(state.resultsPerBoard, state.boardCount, file + QStringLiteral(": liczba zapisów")));
    FillBoardNumbers(state);

    sizePairList(state, state.pairListLength, file);
    for (int32_t k = 1; k <= state.pairListLength; ++k)
        state.pairNumbers[size_t(k)] = in.ReadNumber();

    const QString slotsWhat = file + QStringLiteral(": liczba pozycji ruchu");
    const int32_t p0 = checked::mul(S, R, slotsWhat);
    sizeMovement(state, T, checked::add(p0, X, slotsWhat), file);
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
        const int64_t offset = 4 * int64_t(T) * (s - 1);
        for (int32_t j = 1; j <= T; ++j) {
            MovementSlot &m = slot(state, j, base + 1, file);
            m.nsPair = wrapOnce(int64_t(roundOffset) * stepN + j, T, seatN, file);
            m.ewPair = wrapOnce(int64_t(roundOffset) * stepE + j, T, seatE, file);
            m.sPlayer = wrapOnce(int64_t(roundOffset) * stepS + j, T, seatS, file);
            m.wPlayer = wrapOnce(int64_t(roundOffset) * stepW + j, T, seatW, file);
            m.round = 1;
            m.table = m.nsPair;
        }
        for (int32_t r = 2; r <= R; ++r) {
            for (int32_t j = 1; j <= T; ++j) {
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
                m.nsPair = pair(state, offset + m.nsPair, file);
                m.ewPair = pair(state, offset + T + m.ewPair, file);
                m.sPlayer = pair(state, offset + 2 * int64_t(T) + m.sPlayer, file);
                m.wPlayer = pair(state, offset + 3 * int64_t(T) + m.wPlayer, file);
                if (r <= 255 && switchRounds.test(size_t(r))) {
                    std::swap(m.nsPair, m.ewPair);
                    std::swap(m.sPlayer, m.wPlayer);
                }
            }
        }
    }

    if (X <= 0)
        return true;

    for (int32_t j = 1; j <= T; ++j) {
        for (int32_t e = 1; e <= X; ++e) {
            MovementSlot &m = slot(state, j, int64_t(p0) + e, file);
            m.nsPair = pair(state, in.ReadNumber(), file);
            m.ewPair = pair(state, in.ReadNumber(), file);
            m.sPlayer = pair(state, in.ReadNumber(), file);
            m.wPlayer = pair(state, in.ReadNumber(), file);
            m.round = 0;
            m.table = 0;
        }
    }
    return ResolveNonTypicalIndividual(state, roundOffset, stepN, switchRounds, prompts);
}
