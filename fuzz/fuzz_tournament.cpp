// Reading a tournament from arbitrary bytes: the tournament file, an
// arbitrary board numbering beside it and an arbitrary sector pattern the
// director may load.
//
// Input: one control byte, then parts separated by NUL bytes:
//   tournament file (.INF or .IND) \0 .INR \0 .bmt \0 director's answers
// A missing part is a missing file (no .INR, no pattern, no answers).
//
// The readers read bytes (TournamentBytes): no file is written or read for an
// input, but the pattern the director chooses to load or save in the sector
// check grid, which is a file he names.

#include "files/tournament/TournamentReader.h"
#include "files/tournament/TournamentSource.h"
#include "fuzz/FuzzSupport.h"

namespace {

void checkOpened(const TournamentState &state)
{
    // A successful opening leaves lists of the sizes its header promised.
    if (state.pairNumbers.size() != size_t(state.pairListLength) + 1)
        fuzz::finding("pair list size differs from the header");
    if (state.boardNumbers.size() != size_t(state.boardCount) + 1)
        fuzz::finding("board list size differs from the header");
    if (state.movement.size() != size_t(state.tableCount) + 1)
        fuzz::finding("movement has another number of board sets than tables");
    const size_t slotCount = state.movement.empty() ? 0 : state.movement[0].size();
    for (const auto &set : state.movement) {
        if (set.size() != slotCount)
            fuzz::finding("board sets of different lengths");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Cursor cursor(data, size);
    const uint8_t control = cursor.byte();
    const QList<QByteArray> parts = fuzz::splitAt(cursor.rest(), '\0');

    const bool individual = control & 1;
    const std::optional<QByteArray> numbering = parts.size() > 1 ? std::optional<QByteArray>(parts.at(1)) : std::nullopt;
    const TournamentBytes source(TournamentFiles(QStringLiteral("T"), !individual), parts.value(0), numbering);
    fuzz::Director director(parts.value(3), parts.size() > 2 ? std::optional<QByteArray>(parts.at(2)) : std::nullopt);
    try {
        TournamentReading reading(source);
        const std::optional<TournamentState> read = reading.finish(director.prompts);
        if (!read)
            return 0;
        const TournamentState &state = *read;
        checkOpened(state);

        // What happens later with the same files: the header and pair list are
        // read again when the .bws is opened, board numbers when results come.
        TournamentState again;
        ReadTournamentHeader(source, again);
        const std::vector<int32_t> list = ReadPairList(source, state);
        if (list.size() != size_t(state.pairListLength))
            fuzz::finding("pair list read again has another length");
        for (int32_t i : {-1, 0, 1, 2, state.boardCount, state.boardCount < INT32_MAX ? state.boardCount + 1 : 0})
            BoardNumberFor(source, i);
    } catch (const BrixError &e) {
        fuzz::expected(e);
        // A clear error naming the file is the expected answer to bad input.
    }
    return 0;
}
