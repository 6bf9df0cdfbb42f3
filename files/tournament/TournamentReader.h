#pragma once

#include "files/tournament/NonTypical.h"
#include "files/tournament/TournamentState.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TournamentPrompts;
class TournamentSource;
class TText;

// Reading a Tarn tournament: the .INF (pairs) or .IND (individual) file and
// its optional .INR board numbering, turned into header numbers, pair list,
// board numbers and movement.
//
// The readers read bytes from a TournamentSource and touch no file. They
// build a new TournamentState and hand it over only when it is complete: on
// an error (BrixError naming the file: one that cannot be read, a size or
// index outside the lists, an overflowing number) or when the director
// abandons the opening, the caller's state is as it was.

// The first fifteen numbers of a tournament file, read by position. Which
// number means what differs between .INF and .IND; here each has its name.
struct TournamentHeader
{
    bool isPairs = true;
    int32_t tableCount = 0;     // the first number, but its thousands
    int32_t percentDefault = 2; // pairs: 0 when the first number is above 10000
    int32_t roundCount = 0;
    int32_t boardsPerRound = 0;
    int32_t sectionCount = 0;
    int32_t extraSectors = 0;   // individual: from the fifth number
    int32_t extraTables = 0;    // pairs: the fifteenth; individual: from the fifth
    int32_t switchRound = 0;    // pairs: A, the sixth
    int32_t roundOffset = 0;    // O, the seventh
    int32_t pairListLength = 0; // the pair (player) list, the eighth
    int32_t resultsPerBoard = 0;
    int32_t boardCount = 0;     // the fourteenth
    int32_t switchLow1 = 0;     // individual: the twelfth,
    int32_t switchHigh1 = 0;    // the thirteenth
    int32_t switchLow2 = 0;     // and the fifteenth number

    // Reads the fifteen numbers from the start of `in`.
    static TournamentHeader read(TText &in, bool isPairs);
};

// Opening a tournament in two steps, so that whoever opens it for an event
// can make Tarn's contract file between them, where the director's flow has
// always made it: once the header is read and checked, before the board
// numbering and the movement are read and the director is asked anything.
class TournamentReading
{
public:
    // Reads the header and checks it as opening a tournament does (sizes
    // within their caps, a table at least, rounds where there are sections,
    // the rounds that switch directions). Throws BrixError naming the file.
    explicit TournamentReading(const TournamentSource &source);
    ~TournamentReading();
    TournamentReading(const TournamentReading &) = delete;
    TournamentReading &operator=(const TournamentReading &) = delete;

    const TournamentHeader &header() const { return m_header; }
    const QString &file() const { return m_file; }

    // The rest: board numbering, pair (player) list, movement, and the
    // non-typical part with the director's help. The tournament read, with
    // tournamentBase, isPairs, percentDefault, the header's counts and the
    // three lists set; nothing when the director abandoned the opening.
    std::optional<TournamentState> finish(TournamentPrompts &prompts);

private:
    std::optional<TournamentState> finishPairs(TournamentPrompts &prompts);
    std::optional<TournamentState> finishIndividual(TournamentPrompts &prompts);

    const TournamentSource &m_source;
    QString m_file;
    std::unique_ptr<TText> m_in; // the tournament file, read on from the end of the header
    TournamentHeader m_header;
    TournamentState m_state; // the tournament being read
    SwitchRounds m_switchRounds; // individual
};

// Copies what reading a tournament sets (its base, kind, percentDefault,
// header counts and the three lists) from `read` into `state`; the rest of
// `state` (paths, settings, the event's own numbers) stays.
void AdoptTournament(TournamentState &state, TournamentState &&read);

// The header read again by position when a .bws is opened: sets extraSectors
// (0 for pairs), tableCount, roundCount, boardsPerRound, sectionCount,
// extraTables, pairListLength, resultsPerBoard, boardCount and totalTables =
// sectionCount * tableCount + extraTables; percentDefault is not touched and
// nothing after the header is read. Throws BrixError naming the file when a
// count is negative or absurd, or the tables, boards and result places are
// more than one event can have; `state` is then as it was.
void ReadTournamentHeader(const TournamentSource &source, TournamentState &state);

// Sizes boardNumbers to boardCount + 1 and sets entry i to the number the
// .INR prints on Tarn's board i (i itself without a numbering).
void FillBoardNumbers(const TournamentSource &source, TournamentState &state);

// The number printed on Tarn's board i by the .INR (i itself without one).
int32_t BoardNumberFor(const TournamentSource &source, int32_t i);

// The pair (player) list read again from the tournament file: the first 15
// numbers are skipped, then state.pairListLength numbers are returned in file
// order (element 0 is the first entry of the list).
std::vector<int32_t> ReadPairList(const TournamentSource &source, const TournamentState &state);
