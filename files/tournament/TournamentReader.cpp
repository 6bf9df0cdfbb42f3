/*
 * Turns the numbers of a tournament file into header counts, a pair list, printed board numbers
 * and a movement of slots kept per board set. The TournamentReading constructor takes and checks
 * the header; finish reads the numbering, then goes on from the same place in the text, so every
 * number must be consumed in file order, even one that is dropped. ReadTournamentHeader and
 * ReadPairList start again from the first number.
 */
#include "files/tournament/TournamentReader.h"

#include "base/BrixError.h"
#include "base/Checked.h"
#include "files/tournament/NonTypical.h"
#include "files/tournament/TournamentData.h"
#include "files/tournament/TournamentSource.h"
#include "files/tournament/TText.h"

using namespace tournamentdata;

namespace {

// The non-zero numbers of a .INR file in file order; empty when there is no
// numbering (the boards keep Tarn's numbers then).
std::vector<int32_t> parseBoardNumbering(const std::optional<QByteArray> &bytes, const QString &file)
{
    std::vector<int32_t> values;
    if (!bytes)
        return values;
    const QByteArray &data = *bytes;

    // The end-of-file mark of old DOS text files ends the data.
    const qsizetype end = data.contains(char(26)) ? data.indexOf(char(26)) : data.size();
    qsizetype pos = 0;
    int line = 1;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (pos < end) {
        // Blanks and whole blank lines before the number.
        while (pos < end && isBlank(data[pos])) {
            if (data[pos] == '\n')
                ++line;
            ++pos;
        }
        if (pos >= end)
            break;
        const qsizetype start = pos;
        if (data[pos] == '+' || data[pos] == '-')
            ++pos;
        const qsizetype digits = pos;
        while (pos < end && data[pos] >= '0' && data[pos] <= '9')
            ++pos;
        int32_t value = 0;
        if (pos == digits)
            brixFail(QStringLiteral("%1: wiersz %2 nie zaczyna się liczbą całkowitą").arg(file).arg(line));
        if (!TText::parseInt32(data.mid(start, pos - start), value))
            brixFail(QStringLiteral("%1: wiersz %2: liczba poza zakresem").arg(file).arg(line));
        if (value != 0) {
            if (values.size() >= size_t(MaxListLength))
                brixFail(QStringLiteral("%1: za dużo numerów rozdań").arg(file));
            values.push_back(value);
        }
        // The rest of the line is free text.
        while (pos < end && data[pos] != '\n' && data[pos] != '\r')
            ++pos;
    }
    return values;
}

std::vector<int32_t> readBoardNumbering(const TournamentSource &source, QString &file)
{
    file = source.numberingFile();
    return parseBoardNumbering(source.numberingBytes(), file);
}

// The length of the list picks the rule: empty keeps i, one positive number is added to i, one
// negative number is a period, and two or more are looked up by position. With {100} board 3
// prints 103; with {7, 9} board 2 prints 9 and board 3 stays 3.
int32_t numberFromList(const std::vector<int32_t> &w, int32_t i, const QString &file)
{
    const size_t m = w.size();
    if (m == 0)
        return i;
    if (m == 1) {
        if (w[0] > 0)
            return checked::add(i, w[0], file + QStringLiteral(": numer rozdania"));
        // Numbers repeating every -w1 boards.
        const int64_t period = -int64_t(w[0]);
        // With w[0] = -16 board 16 stays 16 and board 17 becomes 1; a plain remainder would turn
        // 16 into 0. The 64-bit period lets even the smallest int32_t be negated.
        return int32_t((int64_t(i) - 1) % period + 1);
    }
    if (i >= 1 && size_t(i) <= m)
        return w[size_t(i) - 1];
    return i;
}

// Each section fills the next R slots of every board set. They first hold positions 1..T, each
// round derived from the one before; only then are these turned into pair numbers, and last the
// directions are switched. Translating earlier would feed pair numbers into the next round's
// steps.
void buildRegularSections(TournamentState &state, const TournamentHeader &h, int32_t stepEW, const QString &file)
{
    const int32_t T = state.tableCount;
    const int32_t R = state.roundCount;
    const int32_t O = h.roundOffset;
    int32_t i = 0;  // slot counter
    int64_t b = 0;  // offset of the section's pairs in the list
    for (int32_t s = 1; s <= state.sectionCount; ++s) {
        const int32_t q = i;
        ++i;
        for (int32_t j = 1; j <= T; ++j) {
            MovementSlot &m = slot(state, j, i, file);
            // With T = 7, O = 2 and stepEW = -2 board set 5 starts at NS 3 and EW 1, the seats it
            // would have in round 3 without an offset.
            m.nsPair = wrapOnce(int64_t(j) - O, T, QStringLiteral("pozycja NS"), file);
            m.ewPair = wrapOnce(int64_t(j) + int64_t(O) * stepEW, T, QStringLiteral("pozycja EW"), file);
            m.round = 1;
            m.table = m.nsPair;
        }
        for (int32_t r = 2; r <= R; ++r) {
            ++i;
            // East-West pairs of an even section skip one table half-way.
            const bool skip = T % 2 == 0 && int64_t(r) + O == T / 2 + 1;
            for (int32_t j = 1; j <= T; ++j) {
                const MovementSlot prev = slot(state, j, i - 1, file);
                MovementSlot &m = slot(state, j, i, file);
                // The NS position is also the table, so the NS pairs sit still while each set
                // moves down one table a round, from table 1 to T.
                m.nsPair = prev.nsPair - 1 < 1 ? T : prev.nsPair - 1;
                int64_t ew = int64_t(prev.ewPair) + stepEW;
                // With T = 8, O = 0 and step -2 set 1 meets EW positions 1, 7, 5, 3 in rounds 1 to
                // 4. Round 5 would bring 1 back; the extra step makes it 8.
                if (skip)
                    --ew;
                m.ewPair = wrapOnce(ew, T, QStringLiteral("pozycja EW"), file);
                m.round = r;
                m.table = m.nsPair;
            }
        }
        // The list holds 2T entries per section, NS before EW: with T = 7 the second section (b =
        // 14) takes NS 3 from entry 17 and EW 3 from entry 24.
        for (int32_t r = 1; r <= R; ++r) {
            for (int32_t j = 1; j <= T; ++j) {
                MovementSlot &m = slot(state, j, int64_t(q) + r, file);
                m.nsPair = pair(state, m.nsPair + b, file);
                m.ewPair = pair(state, m.ewPair + T + b, file);
            }
        }
        // "++" as the switch round overflows here, as it always has.
        const int32_t firstSwitched = checked::add(h.switchRound, 1, file + QStringLiteral(": runda zmiany kierunków"));
        // A switchRound of 5 swaps the sides from round 6 on. The max keeps a negative value from
        // reaching slots before this section.
        for (int32_t r = std::max(firstSwitched, 1); r <= R; ++r) {
            for (int32_t j = 1; j <= T; ++j) {
                MovementSlot &m = slot(state, j, int64_t(q) + r, file);
                std::swap(m.nsPair, m.ewPair);
            }
        }
        b += 2 * int64_t(T);
    }
}

void applyTwoSectionRules(TournamentState &state, int32_t X, int32_t Y, int32_t A, const QString &file)
{
    const int32_t T = state.tableCount;
    const int32_t R = state.roundCount;
    if (X > 0) {
        // The moving pairs of the two sections change places in the last round.
        const bool lastSwitched = A < R;
        // X is only a flag. When A < R buildRegularSections has already swapped the sides of the
        // last round, so the moving pairs sit in nsPair; otherwise they are in ewPair.
        for (int32_t j = 1; j <= T; ++j) {
            MovementSlot &one = slot(state, j, R, file);
            MovementSlot &two = slot(state, j, 2 * int64_t(R), file);
            if (lastSwitched)
                std::swap(one.nsPair, two.nsPair);
            else
                std::swap(one.ewPair, two.ewPair);
        }
    }
    if (Y > 0) {
        // Pair a (section 1, NS position Y) is coupled with pair z (section 2):
        // when z meets a board set, a takes the seat of z's opponent, and that
        // opponent takes a's own place with the set.
        const int32_t a = pair(state, Y, file);
        const int32_t z = pair(state, 2 * int64_t(T) + Y, file);
        for (int32_t j = 1; j <= T; ++j) {
            int64_t found = 0;
            int32_t other = 0;
            // The seat of a is only noted, with a minus sign for EW, because its new occupant is
            // known only once z is found, perhaps in a later slot. If a = 5 meets 12 and z = 25
            // meets 31, the set ends with 31 against 12 and 25 against 5.
            for (int64_t f = 1; f <= 2 * int64_t(R); ++f) {
                MovementSlot &m = slot(state, j, f, file);
                if (m.nsPair == a) {
                    found = f;
                } else if (m.ewPair == a) {
                    found = -f;
                } else if (m.ewPair == z) {
                    other = m.nsPair;
                    m.nsPair = a;
                } else if (m.nsPair == z) {
                    other = m.ewPair;
                    m.ewPair = a;
                }
            }
            if (found > 0)
                slot(state, j, found, file).nsPair = other;
            else if (found < 0)
                slot(state, j, -found, file).ewPair = other;
        }
    }
}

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
    // A negative round would become a huge size_t, so the start is raised to 0. With low = 3 and
    // high = 5 rounds 4 and 5 are set.
    for (int64_t r = std::max<int64_t>(low + 1, 0); r <= high; ++r)
        rounds.set(size_t(r));
}

// The printed number of each of `boardCount` boards (index 0 unused).
std::vector<int32_t> boardNumbersFor(const TournamentSource &source, int32_t boardCount, const QString &tournamentFile)
{
    QString file;
    const std::vector<int32_t> w = readBoardNumbering(source, file);
    count(boardCount, MaxListLength, QStringLiteral("liczba rozdań"), tournamentFile);
    std::vector<int32_t> numbers(size_t(boardCount) + 1, 0);
    for (int32_t i = 1; i <= boardCount; ++i)
        numbers[size_t(i)] = numberFromList(w, i, file);
    return numbers;
}

} // namespace

// Only the order of the ReadNumber calls gives a number its meaning, so unused ones are read too.
// A first number of 10012 means 12 tables and, for pairs, percentDefault 0.
TournamentHeader TournamentHeader::read(TText &in, bool isPairs)
{
    TournamentHeader h;
    h.isPairs = isPairs;
    const int32_t first = in.ReadNumber();
    h.tableCount = first % 10000;
    if (isPairs)
        h.percentDefault = first > 10000 ? 0 : 2;
    h.roundCount = in.ReadNumber();
    h.boardsPerRound = in.ReadNumber();
    h.sectionCount = in.ReadNumber();
    const int32_t fifth = in.ReadNumber();
    if (!isPairs) {
        // For an individual 10305 packs two values: (10305 - 10000) / 100 = 3 extra sectors and
        // 10305 % 100 = 5 extra tables. A plain 5 is 5 extra tables.
        if (fifth > 10000) {
            h.extraSectors = (fifth - 10000) / 100;
            h.extraTables = fifth % 100;
        } else {
            h.extraTables = fifth;
        }
    }
    h.switchRound = in.ReadNumber();
    h.roundOffset = in.ReadNumber();
    h.pairListLength = in.ReadNumber();
    h.resultsPerBoard = in.ReadNumber();
    in.ReadNumber();
    in.ReadNumber();
    h.switchLow1 = in.ReadNumber();
    h.switchHigh1 = in.ReadNumber();
    h.boardCount = in.ReadNumber();
    const int32_t fifteenth = in.ReadNumber();
    if (isPairs)
        h.extraTables = fifteenth;
    else
        h.switchLow2 = fifteenth;
    return h;
}

// The source is kept by reference and finish reads the numbering from it, so it must outlive this
// object.
TournamentReading::TournamentReading(const TournamentSource &source)
    : m_source(source), m_file(source.tournamentFile())
{
    m_in = std::make_unique<TText>(source.tournamentBytes(), m_file);
    m_header = TournamentHeader::read(*m_in, source.isPairs());
    const TournamentHeader &h = m_header;

    TournamentState &state = m_state;
    state.tournamentBase = source.base();
    state.isPairs = h.isPairs;
    state.percentDefault = h.percentDefault;
    state.extraSectors = h.extraSectors;
    state.tableCount = h.tableCount;
    state.roundCount = h.roundCount;
    state.boardsPerRound = h.boardsPerRound;
    state.sectionCount = h.sectionCount;
    state.pairListLength = h.pairListLength;
    state.resultsPerBoard = h.resultsPerBoard;
    state.boardCount = h.boardCount;
    if (!h.isPairs)
        state.extraTables = h.extraTables;

    // Sizes are checked before anything is created or allocated from them.
    checkHeaderCounts(state, m_file);
    if (state.tableCount < 1)
        brixFail(QStringLiteral("%1: turniej bez stołów (liczba stołów %2)").arg(m_file).arg(state.tableCount));
    if (state.sectionCount > 0 && state.roundCount < 1)
        brixFail(QStringLiteral("%1: sektory bez rund (liczba rund %2)").arg(m_file).arg(state.roundCount));
    if (!h.isPairs) {
        // With bounds 3, 6 and 9 and 12 rounds the switched rounds are 4 to 6 and 10 to 12. As the
        // second range ends at roundCount, more than 255 rounds is an error here.
        addSwitchRange(m_switchRounds, h.switchLow1, h.switchHigh1, m_file);
        addSwitchRange(m_switchRounds, h.switchLow2, h.roundCount, m_file);
    }
}

// Defined where TText is complete, as the unique_ptr needs the full type to delete it.
TournamentReading::~TournamentReading() = default;

// Good for one call: it reads on from m_in and moves m_state out. The numbering comes first, so an
// error in it is thrown before the director is asked anything.
std::optional<TournamentState> TournamentReading::finish(TournamentPrompts &prompts)
{
    m_state.boardNumbers = boardNumbersFor(m_source, m_state.boardCount, m_file);
    return m_header.isPairs ? finishPairs(prompts) : finishIndividual(prompts);
}

std::optional<TournamentState> TournamentReading::finishPairs(TournamentPrompts &prompts)
{
    TournamentState &state = m_state;
    TText &in = *m_in;
    const QString &file = m_file;
    const TournamentHeader &h = m_header;

    state.extraTables = h.extraTables;
    const int32_t E = state.extraTables;
    sizePairList(state, state.pairListLength, file);
    for (int32_t k = 1; k <= state.pairListLength; ++k)
        state.pairNumbers[size_t(k)] = in.ReadNumber();

    const QString slotsWhat = file + QStringLiteral(": liczba pozycji ruchu");
    // Each board set has a slot per section and round, then E more: 2 sections of 7 rounds and E =
    // 3 make 17 slots, the last three after p0 = 14.
    const int32_t regularSlots = checked::mul(state.sectionCount, state.roundCount, slotsWhat);
    sizeMovement(state, state.tableCount, checked::add(regularSlots, E, slotsWhat), file);

    // The file holds the step only when E < 1; reading it otherwise would swallow the first number
    // of the slots below.
    const int32_t stepEW = E < 1 ? in.ReadNumber() : -2;
    buildRegularSections(state, h, stepEW, file);
    const int32_t p0 = regularSlots;

    if (E < 1) {
        if (state.sectionCount == 2) {
            const int32_t X = in.ReadNumber();
            const int32_t Y = in.ReadNumber();
            applyTwoSectionRules(state, X, Y, h.switchRound, file);
        }
        return std::move(state);
    }

    for (int32_t j = 1; j <= state.tableCount; ++j) {
        const int32_t plays = in.ReadNumber();
        in.ReadNumber();
        // All E groups of four numbers are read even when the set plays fewer, or the next set
        // would start in the wrong place. With plays = 2 and E = 3 the third slot gets 0 for both
        // pairs.
        for (int32_t k = 1; k <= E; ++k) {
            MovementSlot &m = slot(state, j, int64_t(p0) + k, file);
            m.nsPair = in.ReadNumber();
            in.ReadNumber();
            if (plays < k)
                m.nsPair = 0;
            m.ewPair = in.ReadNumber();
            in.ReadNumber();
            if (plays < k)
                m.ewPair = 0;
            m.round = 0;
            m.table = 0;
        }
    }
    if (!ResolveNonTypicalPairs(state, h.roundOffset, prompts))
        return std::nullopt;
    return std::move(state);
}

// The lists are moved, so `read` is spent afterwards. totalTables is not copied;
// ReadTournamentHeader sets it.
void AdoptTournament(TournamentState &state, TournamentState &&read)
{
    state.tournamentBase = std::move(read.tournamentBase);
    state.isPairs = read.isPairs;
    state.percentDefault = read.percentDefault;
    state.extraSectors = read.extraSectors;
    state.tableCount = read.tableCount;
    state.roundCount = read.roundCount;
    state.boardsPerRound = read.boardsPerRound;
    state.sectionCount = read.sectionCount;
    state.extraTables = read.extraTables;
    state.pairListLength = read.pairListLength;
    state.resultsPerBoard = read.resultsPerBoard;
    state.boardCount = read.boardCount;
    state.boardNumbers = std::move(read.boardNumbers);
    state.pairNumbers = std::move(read.pairNumbers);
    state.movement = std::move(read.movement);
}

// Needs state.boardCount set. The new list is complete before it is assigned, so an error leaves
// the old one.
void FillBoardNumbers(const TournamentSource &source, TournamentState &state)
{
    state.boardNumbers = boardNumbersFor(source, state.boardCount, source.tournamentFile());
}

int32_t BoardNumberFor(const TournamentSource &source, int32_t i)
{
    QString file;
    const std::vector<int32_t> w = readBoardNumbering(source, file);
    return numberFromList(w, i, file);
}

// The layout follows state.isPairs, not the source, so the caller must have set it. All checks run
// on a copy that replaces `state` in the last line.
void ReadTournamentHeader(const TournamentSource &source, TournamentState &state)
{
    const QString file = source.tournamentFile();
    TText in(source.tournamentBytes(), file);
    const TournamentHeader h = TournamentHeader::read(in, state.isPairs);
    TournamentState read = state;
    read.extraSectors = h.extraSectors;
    read.tableCount = h.tableCount;
    read.roundCount = h.roundCount;
    read.boardsPerRound = h.boardsPerRound;
    read.sectionCount = h.sectionCount;
    read.extraTables = h.extraTables;
    read.pairListLength = h.pairListLength;
    read.resultsPerBoard = h.resultsPerBoard;
    read.boardCount = h.boardCount;

    // The grid and the transfer allocate from these numbers: the same caps as
    // when the tournament is opened, so a header that was changed (or a wrong
    // file beside the database) is an error naming it, not a runaway allocation.
    checkHeaderCounts(read, file);
    count(read.extraTables, MaxListLength, QStringLiteral("liczba stołów sektora nietypowego"), file);
    count(read.resultsPerBoard, MaxListLength, QStringLiteral("liczba zapisów na rozdanie"), file);
    // Two factors of up to 100,000 need a 64-bit product. 100 results on 50,000 boards make
    // 5,000,000, above the cap.
    if (int64_t(read.resultsPerBoard) * read.boardCount > MaxResultRecords)
        brixFail(QStringLiteral("%1: za dużo zapisów (%2 na rozdanie, %3 rozdań)")
                     .arg(file)
                     .arg(read.resultsPerBoard)
                     .arg(read.boardCount));
    const QString what = file + QStringLiteral(": liczba stołów");
    // 2 sections of 7 tables and 3 extra make 17; with 30 boards the grid below counts 18 * 31 =
    // 558 cells.
    read.totalTables = checked::add(checked::mul(read.sectionCount, read.tableCount, what), read.extraTables, what);
    const int64_t cells = (int64_t(read.totalTables) + 1) * (int64_t(read.boardCount) + 1);
    if (cells > MaxGridCells)
        brixFail(QStringLiteral("%1: za dużo stołów (%2) i rozdań (%3) jak na jeden turniej")
                     .arg(file)
                     .arg(read.totalTables)
                     .arg(read.boardCount));
    state = std::move(read);
}

// The length comes from `state`, so it must already hold this file's header counts. Entry k lands
// at index k - 1, unlike in pairNumbers, where it is at k.
std::vector<int32_t> ReadPairList(const TournamentSource &source, const TournamentState &state)
{
    const QString file = source.tournamentFile();
    count(state.pairListLength, MaxListLength, QStringLiteral("długość listy par"), file);
    TText in(source.tournamentBytes(), file);
    for (int k = 1; k <= 15; ++k)
        in.ReadNumber();
    std::vector<int32_t> list(size_t(state.pairListLength));
    for (int32_t &v : list)
        v = in.ReadNumber();
    return list;
}
