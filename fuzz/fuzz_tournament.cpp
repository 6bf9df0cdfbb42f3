// OpenTournament on an arbitrary tournament file, with an arbitrary board
// numbering beside it and an arbitrary sector pattern the director may load.
//
// Input: one control byte, then parts separated by NUL bytes:
//   tournament file (.INF or .IND) \0 .INR \0 .bmt \0 director's answers
// A missing part is a missing file (no .INR, no pattern, no answers).

#include "FuzzSupport.h"
#include "TournamentReader.h"

namespace {

// Spellings of the names Tarn's files may have on a Windows disk.
const char *const PairsNames[] = {"T.INF", "t.inf", "T.Inf", "T.inF"};
const char *const IndividualNames[] = {"T.IND", "t.ind", "T.Ind", "T.inD"};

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
    const bool withKnt = !(control & 2); // an existing .KNT is left alone: no 32 MB writes
    const int spelling = (control >> 2) & 3;
    const bool inrLower = control & 16;

    fuzz::Scratch &scratch = fuzz::Scratch::instance();
    scratch.clear();

    const QString fileName = QString::fromLatin1(individual ? IndividualNames[spelling] : PairsNames[spelling]);
    scratch.write(fileName, parts.value(0));
    if (parts.size() > 1)
        scratch.write(inrLower ? QStringLiteral("t.inr") : QStringLiteral("T.INR"), parts.at(1));
    QString pattern;
    if (parts.size() > 2) {
        pattern = scratch.path(QStringLiteral("P.bmt"));
        scratch.write(QStringLiteral("P.bmt"), parts.at(2));
    }
    if (withKnt)
        scratch.write(QStringLiteral("T.KNT"), QByteArray(16, '\0'));

    fuzz::FuzzPrompts prompts(parts.value(3), pattern, scratch.path(QStringLiteral("S.bmt")));
    TournamentState state;
    try {
        // The director may choose any spelling; the file found is the one on disk.
        const QString chosen = scratch.path((control & 32) ? fileName : fileName.toUpper());
        const bool build = OpenTournament(state, chosen, prompts);
        if (build)
            checkOpened(state);

        // What happens later with the same files: the header and pair list are
        // read again when the .bws is opened, board numbers when results come.
        TournamentState again = state;
        ReadTournamentHeader(again);
        const std::vector<int32_t> list = ReadPairList(state);
        if (list.size() != size_t(state.pairListLength))
            fuzz::finding("pair list read again has another length");
        for (int32_t i : {-1, 0, 1, 2, state.boardCount, state.boardCount < INT32_MAX ? state.boardCount + 1 : 0})
            BoardNumberFor(state, i);
    } catch (const BrixError &e) {
        fuzz::expected(e);
        // A clear error naming the file is the expected answer to bad input.
    }
    return 0;
}
