// ReadPattern on arbitrary .bmt bytes against a small, valid tournament state.
//
// Input: two bytes choose the state (board sets 1..8, extra tables 1..8,
// regular sections 0..2, rounds 1..4), the rest is the pattern file.
// A pattern that loads must survive being written and read again.

#include "files/tournament/TText.h"
#include "fuzz/FuzzSupport.h"

namespace {

TournamentState makeState(uint8_t shape, uint8_t more)
{
    TournamentState s;
    s.tournamentBase = QStringLiteral("/nonexistent/brix-fuzz/T"); // only named in messages
    s.isPairs = !(more & 0x80);
    s.tableCount = 1 + (shape & 7);
    s.extraTables = 1 + ((shape >> 3) & 7);
    s.sectionCount = (more & 3) % 3;
    s.roundCount = 1 + ((more >> 2) & 3);
    s.boardsPerRound = 1 + ((more >> 4) & 3);
    s.boardCount = s.tableCount * s.boardsPerRound;
    s.boardNumbers.resize(size_t(s.boardCount) + 1);
    for (int32_t i = 0; i <= s.boardCount; ++i)
        s.boardNumbers[size_t(i)] = i;
    const int32_t slotCount = s.sectionCount * s.roundCount + s.extraTables;
    s.movement.assign(size_t(s.tableCount) + 1, std::vector<MovementSlot>(size_t(slotCount) + 1));
    for (int32_t j = 1; j <= s.tableCount; ++j) {
        for (int32_t p = 1; p <= slotCount; ++p)
            s.movement[size_t(j)][size_t(p)] = MovementSlot{p, p + 1, 0, 0, 0, 0};
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Cursor cursor(data, size);
    const uint8_t shape = cursor.byte();
    const uint8_t more = cursor.byte();
    const QByteArray bytes = cursor.rest();

    TournamentState state = makeState(shape, more);
    const TournamentState before = state;
    const int32_t p0 = state.sectionCount * state.roundCount;
    fuzz::Director director{QByteArray(), std::nullopt};
    try {
        TText in(bytes, QStringLiteral("P.bmt"));
        const bool loaded = ReadPattern(in, state, p0, director.prompts);
        if (!loaded) {
            if (state.movement != before.movement)
                fuzz::finding("a refused pattern changed the movement");
            return 0;
        }
        // Only tables and rounds of the extra slots may change.
        for (int32_t j = 1; j <= state.tableCount; ++j) {
            for (size_t p = 0; p < state.movement[size_t(j)].size(); ++p) {
                const MovementSlot &a = state.movement[size_t(j)][p];
                const MovementSlot &b = before.movement[size_t(j)][p];
                const bool extra = int64_t(p) > p0;
                if (a.nsPair != b.nsPair || a.ewPair != b.ewPair || (!extra && !(a == b)))
                    fuzz::finding("ReadPattern changed something besides the extra tables and rounds");
            }
        }

        // Written out and read back, the pattern gives the same tables and
        // rounds (what is below 1 is written as 0: "not set").
        const QByteArray written = PatternBytes(state, state.extraTables, p0);
        TournamentState reread = before;
        TText again(written, QStringLiteral("S.bmt"));
        if (!ReadPattern(again, reread, p0, director.prompts))
            fuzz::finding("a written pattern is refused by its own tournament");
        for (int32_t j = 1; j <= state.tableCount; ++j) {
            for (int32_t e = 1; e <= state.extraTables; ++e) {
                const MovementSlot &a = state.movement[size_t(j)][size_t(p0 + e)];
                const MovementSlot &b = reread.movement[size_t(j)][size_t(p0 + e)];
                if (std::max(a.table, 0) != b.table || std::max(a.round, 0) != b.round)
                    fuzz::finding("pattern does not survive writing and reading");
            }
        }

        // The grid shows and stores every board set as the director sees it.
        SectorCheckGrid grid;
        SetUpSectorCheckGrid(grid, state.extraTables, state.tableCount, state.isPairs);
        for (int32_t j = 1; j <= state.tableCount; ++j) {
            ShowBoardSet(grid, state, j, p0);
            StoreBoardSet(grid, state, j, p0);
        }
    } catch (const BrixError &e) {
        fuzz::expected(e);
    }
    return 0;
}
