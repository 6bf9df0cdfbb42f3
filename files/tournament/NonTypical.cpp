#include "files/tournament/NonTypical.h"

#include "base/BrixError.h"
#include "base/Checked.h"
#include "base/MessageTexts.h"
#include "base/Prompts.h"
#include "files/tournament/SectorCheck.h"
#include "files/tournament/TournamentData.h"

using namespace tournamentdata;

namespace {

struct ExtraBlock
{
    TournamentState &state;
    QString file;
    int32_t T;
    int32_t X;
    int64_t p0;

    explicit ExtraBlock(TournamentState &s)
        : state(s), file(tournamentFile(s)), T(s.tableCount), X(s.extraTables),
          p0(int64_t(s.sectionCount) * s.roundCount)
    {
    }
    MovementSlot &at(int64_t j, int64_t e) { return slot(state, j, p0 + e, file); }
};

// Positions of the extra pairs are numbered from 1 behind the regular
// sections' pairs; 0 or below means nobody and stays.
void translatePositions(ExtraBlock &b)
{
    const int64_t pairOffset = 2 * int64_t(b.T) * b.state.sectionCount;
    for (int32_t j = 1; j <= b.T; ++j) {
        for (int32_t e = 1; e <= b.X; ++e) {
            MovementSlot &m = b.at(j, e);
            if (m.nsPair > 0)
                m.nsPair = pair(b.state, pairOffset + m.nsPair, b.file);
            if (m.ewPair > 0)
                m.ewPair = pair(b.state, pairOffset + m.ewPair, b.file);
        }
    }
}

// Tables and rounds of a reservoir Howell, from the positions of the first
// entry of every board set (the later entries' positions play no part).
void deriveReservoirHowell(ExtraBlock &b)
{
    const int32_t T = b.T;
    const int32_t X = b.X;
    if (T < 1)
        return;

    // 1. Linked board sets (a stationary pair, or EW positions following each
    // other cyclically) stay at one table; an unlinked set moves to the next.
    int32_t t = 1;
    b.at(1, 1).table = 1;
    b.at(1, 1).round = 1;
    for (int32_t j = 2; j <= T; ++j) {
        const MovementSlot prev = b.at(j - 1, 1);
        MovementSlot &cur = b.at(j, 1);
        const bool linked = (cur.nsPair > T && (cur.nsPair == prev.nsPair || cur.nsPair == prev.ewPair))
                            || (cur.ewPair > T && (cur.ewPair == prev.nsPair || cur.ewPair == prev.ewPair))
                            || (cur.ewPair <= T && int64_t(cur.ewPair) == int64_t(prev.ewPair) + 1)
                            || (cur.ewPair == 1 && prev.ewPair == T);
        if (!linked) {
            ++t;
            if (t > X)
                t = 1;
        }
        cur.table = t;
    }

    // 2. Consecutive sets at one table come in consecutive rounds.
    int32_t c = 1;
    for (int32_t j = 2; j <= T; ++j) {
        c = b.at(j, 1).table == b.at(j - 1, 1).table ? c + 1 : 1;
        b.at(j, 1).round = c;
    }

    // 3. Each later play of a set is one table lower, cyclically.
    for (int32_t j = 1; j <= T; ++j) {
        for (int32_t e = 2; e <= X; ++e) {
            const int32_t below = b.at(j, e - 1).table - 1;
            b.at(j, e).table = below < 1 ? X : below;
        }
    }

    // 4. At each table where a run of linked sets starts, the following sets
    // arrive one per round, each in the entry that has reached that table.
    int32_t last = 0;
    int32_t j0 = 0;
    while (j0 < T) {
        ++j0;
        if (b.at(j0, 1).table == last)
            continue;
        last = b.at(j0, 1).table;
        int32_t r = b.at(j0, 1).round;
        int32_t j = j0;
        int32_t e = 1;
        for (int32_t k = 1; k <= T - 1; ++k) {
            j = j == T ? 1 : j + 1;
            ++r;
            if (b.at(j, e).table != last) {
                ++e;
                if (e > X)
                    brixFail(QStringLiteral("%1: sektor nietypowy nie ma układu zbiornicowego Howella "
                                            "(komplet %2 nie trafia na stół %3)")
                                 .arg(b.file).arg(j).arg(last));
            }
            b.at(j, e).round = r;
        }
    }
}

} // namespace

std::array<bool, 4> SectorKindsOffered(const TournamentState &state, int32_t roundOffset)
{
    std::array<bool, 4> enabled{true, true, true, true};
    if (roundOffset > 0)
        enabled[0] = enabled[1] = enabled[2] = false;
    if (int64_t(state.extraTables) >= int64_t(state.tableCount) - 1)
        enabled[0] = enabled[1] = false;
    if (state.sectionCount > 0)
        enabled[2] = false;
    return enabled;
}

bool ResolveNonTypicalPairs(TournamentState &state, int32_t roundOffset, TournamentPrompts &prompts)
{
    const std::array<bool, 4> enabled = SectorKindsOffered(state, roundOffset);
    int offered = 0;
    for (bool e : enabled)
        offered += e ? 1 : 0;
    const SectorKind kind = offered <= 1 ? SectorKind::Other : prompts.chooseSectorKind(enabled);

    ExtraBlock b(state);
    switch (kind) {
    case SectorKind::BigHowell:
    case SectorKind::Barometer: {
        // Scored by table number: every table plays board set j in round j.
        for (int32_t j = 1; j <= b.T; ++j) {
            for (int32_t e = 1; e <= b.X; ++e) {
                MovementSlot &m = b.at(j, e);
                if (m.nsPair < 1)
                    m.nsPair = 1;
                if (m.ewPair < 1)
                    m.ewPair = 2;
            }
        }
        translatePositions(b);
        for (int32_t j = 1; j <= b.T; ++j) {
            for (int32_t e = 1; e <= b.X; ++e) {
                MovementSlot &m = b.at(j, e);
                m.round = j;
                m.table = e;
            }
        }
        return true;
    }
    case SectorKind::Other:
        translatePositions(b);
        return CheckNonTypicalSector(state, b.X, int32_t(b.p0), prompts);
    case SectorKind::ReservoirHowell:
        deriveReservoirHowell(b);
        translatePositions(b);
        return CheckNonTypicalSector(state, b.X, int32_t(b.p0), prompts);
    default:
        // The chooser closed without a choice.
        return false;
    }
}

bool ResolveNonTypicalIndividual(TournamentState &state, int32_t roundOffset, int32_t stepN,
                                 const SwitchRounds &switchRounds, TournamentPrompts &prompts)
{
    ExtraBlock b(state);
    const int32_t F = state.extraSectors;
    const int32_t R = state.roundCount;
    if (F > 0) {
        // F sub-sectors of W tables each, played like the regular sections.
        const int32_t W = b.X / F;
        if (W < 1)
            brixFail(QStringLiteral("%1: %2 stołów nie wystarcza na %3 podsektory").arg(b.file).arg(b.X).arg(F));
        const QString what = QStringLiteral("stół podsektora");
        for (int32_t f = 1; f <= F; ++f) {
            const int64_t q0 = int64_t(f - 1) * R; // relative to p0
            for (int32_t j = 1; j <= W; ++j) {
                // Only a table some round is played at must lie in the
                // sub-sector: the position one step after the last round is
                // never used, so a large step in a short event is fine.
                int32_t t = 0;
                for (int32_t r = 1; r <= R; ++r) {
                    t = r == 1 ? wrapOnce(int64_t(roundOffset) * stepN + j, W, what, b.file)
                               : wrapOnce(int64_t(t) + stepN, W, what, b.file);
                    MovementSlot &m = b.at(j, q0 + r);
                    if (r <= 255 && switchRounds.test(size_t(r))) {
                        std::swap(m.nsPair, m.ewPair);
                        std::swap(m.sPlayer, m.wPlayer);
                    }
                    m.round = r;
                    m.table = t;
                }
            }
        }
        return true;
    }

    const DialogResult answer = prompts.askMessage(Msg::AskBarometer, MessageKind::Confirmation,
                                                   MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    if (answer == DialogResult::Yes) {
        const int64_t playerOffset = 4 * int64_t(b.T) * state.sectionCount;
        for (int32_t j = 1; j <= b.T; ++j) {
            for (int32_t e = 1; e <= b.X; ++e) {
                MovementSlot &m = b.at(j, e);
                if (m.nsPair < 1)
                    m.nsPair = pair(state, playerOffset + 1, b.file);
                if (m.ewPair < 1)
                    m.ewPair = pair(state, playerOffset + 2, b.file);
                m.round = j;
                m.table = e;
            }
        }
        return true;
    }
    if (answer == DialogResult::No)
        return CheckNonTypicalSector(state, b.X, int32_t(b.p0), prompts);
    return false;
}
