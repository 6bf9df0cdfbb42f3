#include "TournamentReader.h"

#include "BrixError.h"
#include "Checked.h"
#include "IndividualReader.h"
#include "NonTypical.h"
#include "Prompts.h"
#include "ResultFiles.h"
#include "TText.h"
#include "TarnPath.h"
#include "TournamentData.h"

#include <QFile>

using namespace tournamentdata;

namespace {

// The non-zero numbers of a .INR file in file order; empty when there is no
// such file or it cannot be opened (the boards keep Tarn's numbers then).
std::vector<int32_t> readBoardNumbering(const QString &base, QString &file)
{
    file = tarnPath(base, QStringLiteral(".INR"));
    std::vector<int32_t> values;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return values;
    if (f.size() > 16 * 1024 * 1024)
        brixFail(QStringLiteral("%1: plik jest za duży").arg(file));
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        brixFail(QStringLiteral("%1: błąd odczytu (%2)").arg(file, f.errorString()));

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
        return int32_t((int64_t(i) - 1) % period + 1);
    }
    if (i >= 1 && size_t(i) <= m)
        return w[size_t(i) - 1];
    return i;
}

// Switch round A and the other locals of the .INF header that only the
// movement needs.
struct PairsHeader
{
    int32_t switchRound = 0;  // A
    int32_t roundOffset = 0;  // O
};

void buildRegularSections(TournamentState &state, const PairsHeader &h, int32_t stepEW, const QString &file)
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
                m.nsPair = prev.nsPair - 1 < 1 ? T : prev.nsPair - 1;
                int64_t ew = int64_t(prev.ewPair) + stepEW;
                if (skip)
                    --ew;
                m.ewPair = wrapOnce(ew, T, QStringLiteral("pozycja EW"), file);
                m.round = r;
                m.table = m.nsPair;
            }
        }
        for (int32_t r = 1; r <= R; ++r) {
            for (int32_t j = 1; j <= T; ++j) {
                MovementSlot &m = slot(state, j, int64_t(q) + r, file);
                m.nsPair = pair(state, m.nsPair + b, file);
                m.ewPair = pair(state, m.ewPair + T + b, file);
            }
        }
        // "++" as the switch round overflows here, as it always has.
        const int32_t firstSwitched = checked::add(h.switchRound, 1, file + QStringLiteral(": runda zmiany kierunków"));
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

bool readPairsTournament(TournamentState &state, Prompts &prompts)
{
    state.isPairs = true;
    state.extraSectors = 0;
    state.tournamentBase = cutExtension(state.tournamentBase);
    const QString file = tarnPath(state.tournamentBase, QStringLiteral(".inf"));
    TText in(file);

    const int32_t first = in.ReadNumber();
    state.tableCount = first % 10000;
    state.percentDefault = first > 10000 ? 0 : 2;
    state.roundCount = in.ReadNumber();
    state.boardsPerRound = in.ReadNumber();
    state.sectionCount = in.ReadNumber();
    in.ReadNumber();
    PairsHeader h;
    h.switchRound = in.ReadNumber();
    h.roundOffset = in.ReadNumber();
    state.pairListLength = in.ReadNumber();
    state.resultsPerBoard = in.ReadNumber();
    for (int k = 10; k <= 13; ++k)
        in.ReadNumber();
    state.boardCount = in.ReadNumber();

    // Sizes are checked before anything is created or allocated from them.
    checkHeaderCounts(state, file);
    if (state.tableCount < 1)
        brixFail(QStringLiteral("%1: turniej bez stołów (liczba stołów %2)").arg(file).arg(state.tableCount));
    if (state.sectionCount > 0 && state.roundCount < 1)
        brixFail(QStringLiteral("%1: sektory bez rund (liczba rund %2)").arg(file).arg(state.roundCount));

    CreateKntFile(state.tournamentBase,
                  checked::mul(state.resultsPerBoard, state.boardCount, file + QStringLiteral(": liczba zapisów")));
    FillBoardNumbers(state);

    state.extraTables = in.ReadNumber();
    const int32_t E = state.extraTables;
    sizePairList(state, state.pairListLength, file);
    for (int32_t k = 1; k <= state.pairListLength; ++k)
        state.pairNumbers[size_t(k)] = in.ReadNumber();

    const QString slotsWhat = file + QStringLiteral(": liczba pozycji ruchu");
    const int32_t regularSlots = checked::mul(state.sectionCount, state.roundCount, slotsWhat);
    sizeMovement(state, state.tableCount, checked::add(regularSlots, E, slotsWhat), file);

    const int32_t stepEW = E < 1 ? in.ReadNumber() : -2;
    buildRegularSections(state, h, stepEW, file);
    const int32_t p0 = regularSlots;

    if (E < 1) {
        if (state.sectionCount == 2) {
            const int32_t X = in.ReadNumber();
            const int32_t Y = in.ReadNumber();
            applyTwoSectionRules(state, X, Y, h.switchRound, file);
        }
        return true;
    }

    for (int32_t j = 1; j <= state.tableCount; ++j) {
        const int32_t plays = in.ReadNumber();
        in.ReadNumber();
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
    return ResolveNonTypicalPairs(state, h.roundOffset, prompts);
}

} // namespace

bool OpenTournament(TournamentState &state, const QString &chosenFile, Prompts &prompts)
{
    state.tournamentBase = chosenFile;
    state.percentDefault = 2;
    const QString extension = chosenFile.mid(cutExtension(chosenFile).size());
    if (extension.toUpper() == QLatin1String(".IND"))
        return ReadIndividualTournament(state, prompts);
    return readPairsTournament(state, prompts);
}

void FillBoardNumbers(TournamentState &state)
{
    QString file;
    const std::vector<int32_t> w = readBoardNumbering(state.tournamentBase, file);
    count(state.boardCount, MaxListLength, QStringLiteral("liczba rozdań"), tournamentFile(state));
    state.boardNumbers.assign(size_t(state.boardCount) + 1, 0);
    for (int32_t i = 1; i <= state.boardCount; ++i)
        state.boardNumbers[size_t(i)] = numberFromList(w, i, file);
}

int32_t BoardNumberFor(const TournamentState &state, int32_t i)
{
    QString file;
    const std::vector<int32_t> w = readBoardNumbering(state.tournamentBase, file);
    return numberFromList(w, i, file);
}

void ReadTournamentHeader(TournamentState &state)
{
    state.extraSectors = 0;
    const QString file = tournamentFile(state);
    TText in(file);
    state.tableCount = in.ReadNumber() % 10000;
    state.roundCount = in.ReadNumber();
    state.boardsPerRound = in.ReadNumber();
    state.sectionCount = in.ReadNumber();
    const int32_t fifth = in.ReadNumber();
    if (!state.isPairs) {
        if (fifth > 10000) {
            state.extraSectors = (fifth - 10000) / 100;
            state.extraTables = fifth % 100;
        } else {
            state.extraTables = fifth;
        }
    }
    in.ReadNumber();
    in.ReadNumber();
    state.pairListLength = in.ReadNumber();
    state.resultsPerBoard = in.ReadNumber();
    for (int k = 10; k <= 13; ++k)
        in.ReadNumber();
    state.boardCount = in.ReadNumber();
    if (state.isPairs)
        state.extraTables = in.ReadNumber();

    // The grid and the transfer allocate from these numbers: the same caps as
    // when the tournament is opened, so a header that was changed (or a wrong
    // file beside the database) is an error naming it, not a runaway allocation.
    checkHeaderCounts(state, file);
    count(state.extraTables, MaxListLength, QStringLiteral("liczba stołów sektora nietypowego"), file);
    count(state.resultsPerBoard, MaxListLength, QStringLiteral("liczba zapisów na rozdanie"), file);
    if (int64_t(state.resultsPerBoard) * state.boardCount > MaxResultRecords)
        brixFail(QStringLiteral("%1: za dużo zapisów (%2 na rozdanie, %3 rozdań)")
                     .arg(file)
                     .arg(state.resultsPerBoard)
                     .arg(state.boardCount));
    const QString what = file + QStringLiteral(": liczba stołów");
    state.totalTables = checked::add(checked::mul(state.sectionCount, state.tableCount, what), state.extraTables, what);
    const int64_t cells = (int64_t(state.totalTables) + 1) * (int64_t(state.boardCount) + 1);
    if (cells > MaxGridCells)
        brixFail(QStringLiteral("%1: za dużo stołów (%2) i rozdań (%3) jak na jeden turniej")
                     .arg(file)
                     .arg(state.totalTables)
                     .arg(state.boardCount));
}

std::vector<int32_t> ReadPairList(const TournamentState &state)
{
    const QString file = tournamentFile(state);
    count(state.pairListLength, MaxListLength, QStringLiteral("długość listy par"), file);
    TText in(file);
    for (int k = 1; k <= 15; ++k)
        in.ReadNumber();
    std::vector<int32_t> list(size_t(state.pairListLength));
    for (int32_t &v : list)
        v = in.ReadNumber();
    return list;
}
