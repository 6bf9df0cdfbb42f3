/*
 * Puts the tables and rounds of a block of extra slots on a text grid, one board set at a time,
 * and takes the typed values back into the movement. A session owns the grid and runs each command
 * as store, work, show, because the grid holds a single board set and the next show overwrites it.
 * Pattern files carry the same numbers for the whole block, in text that TText can read back. The
 * grid has to be set up before a set is shown, and slots are addressed as p0 + e with e starting
 * at 1.
 */
#include "files/tournament/SectorCheck.h"

#include "base/BrixError.h"
#include "base/Checked.h"
#include "base/MessageTexts.h"
#include "files/tournament/TournamentData.h"
#include "files/tournament/TournamentPrompts.h"
#include "files/tournament/TText.h"

#include <QSaveFile>

using namespace tournamentdata;

namespace {

// The value of a cell's text when it is a whole decimal number.
bool wholeNumber(const QString &text, int32_t &value)
{
    // Characters above 127 are refused before the conversion, because toLatin1 cannot represent
    // every character and the parser should see what was typed. When the result is false, `value`
    // keeps what it held.
    const QString t = text.trimmed();
    for (QChar c : t) {
        if (c.unicode() > 127)
            return false;
    }
    return TText::parseInt32(t.toLatin1(), value);
}

// Text that is no number becomes 0, the same value an unset slot has. Together with shownNumber
// this makes a round trip: 0 is shown as a blank cell, and a blank cell is stored as 0.
int32_t cellValue(const QString &text)
{
    int32_t v = 0;
    return wholeNumber(text, v) ? v : 0;
}

// A negative number is also shown blank, so storing the grid afterwards turns it into 0.
QString shownNumber(int32_t v) { return v < 1 ? QString() : QString::number(v); }

QByteArray line(const QByteArray &text) { return text + "\r\n"; }

QByteArray num(int32_t v) { return QByteArray::number(v); }

} // namespace

const QString &SectorCheckGrid::cell(int column, int row) const
{
    // The sign is tested before the cast to size_t, which would turn a negative row into a huge
    // one. A grid that was not set up has no rows, so any access fails here.
    if (row < 0 || size_t(row) >= cells.size() || column < 0 || column >= ColumnCount)
        brixFail(QStringLiteral("Siatka sektora nietypowego: komórka (%1, %2) poza siatką").arg(column).arg(row));
    return cells[size_t(row)][size_t(column)];
}

void SectorCheckGrid::setCell(int column, int row, const QString &text)
{
    if (row < 0 || size_t(row) >= cells.size() || column < 0 || column >= ColumnCount)
        brixFail(QStringLiteral("Siatka sektora nietypowego: komórka (%1, %2) poza siatką").arg(column).arg(row));
    cells[size_t(row)][size_t(column)] = text;
}

void SizeSectorCheckGrid(SectorCheckGrid &grid, int32_t X)
{
    // Four columns of 41 pixels plus 19 give 183, or 167 without the scroll bar. Rows take 19
    // pixels, so 22 entries and the header need 23 * 19 + 3 = 440, and the height stays there for
    // longer lists.
    const int width = SectorCheckGrid::ColumnCount * (SectorCheckGrid::DefaultColumnWidth + 1) + 19;
    const int rowPitch = SectorCheckGrid::DefaultRowHeight + 1;
    if (X <= SectorCheckGrid::MaxUnscrolledRows) {
        // No vertical scroll bar, so the grid is that much narrower.
        grid.gridHeight = (std::max(X, 0) + 1) * rowPitch + 3;
        grid.gridWidth = width - 16;
        grid.scrolls = false;
    } else {
        grid.gridHeight = (SectorCheckGrid::MaxUnscrolledRows + 1) * rowPitch + 3;
        grid.gridWidth = width;
        grid.scrolls = true;
    }
    grid.rowCount = std::max(X, 0) + 1;
    grid.formHeight = grid.gridHeight + 100;
}

void SetUpSectorCheckGrid(SectorCheckGrid &grid, int32_t X, int32_t T, bool isPairs)
{
    // The range is checked before the lists are allocated. They get X + 1 elements so that entry e
    // sits at index e, with the header in row 0 of the cells.
    if (X < 0 || X > MaxListLength)
        brixFail(QStringLiteral("Siatka sektora nietypowego: %1 stołów poza zakresem").arg(X));
    grid.entryCount = X;
    grid.boardSetCount = T;
    SizeSectorCheckGrid(grid, X);
    grid.ShownTables.assign(size_t(X) + 1, 0);
    grid.ShownRounds.assign(size_t(X) + 1, 0);
    grid.cells.assign(size_t(X) + 1, {});
    grid.cells[0] = isPairs ? std::array<QString, 4>{QStringLiteral("  NS"), QStringLiteral("  EW"),
                                                      QStringLiteral("stolik"), QStringLiteral("runda")}
                            : std::array<QString, 4>{QStringLiteral("  N"), QStringLiteral("  E"),
                                                      QStringLiteral("stolik"), QStringLiteral("runda")};
}

void ShowBoardSet(SectorCheckGrid &grid, const TournamentState &state, int32_t j, int32_t p0)
{
    const QString file = tournamentFile(state);
    grid.boardSet = j;
    grid.label1 = Msg::Complete + QString::number(j);
    // These are positions in boardNumbers, and the label shows the numbers found there. With 3
    // boards per round, set 3 covers positions 7 to 9. The product is taken in 64 bits so that it
    // cannot overflow before the range check.
    const int64_t firstBoard = (int64_t(j) - 1) * state.boardsPerRound + 1;
    const int64_t lastBoard = int64_t(j) * state.boardsPerRound;
    const QString boards = file + QStringLiteral(": numery rozdań");
    grid.label2 = QString::number(checked::at(state.boardNumbers, firstBoard, boards)) + QLatin1Char('-')
                  + QString::number(checked::at(state.boardNumbers, lastBoard, boards));
    grid.previousEnabled = j > 1;
    grid.nextEnabled = j < grid.boardSetCount;

    // Filling the cells must not start the auto-fill.
    const bool help = grid.helpChecked;
    grid.helpChecked = false;
    for (int32_t e = 1; e <= grid.entryCount; ++e) {
        const MovementSlot &m = slot(state, j, int64_t(p0) + e, file);
        grid.setCell(0, e, QStringLiteral("  ") + QString::number(m.nsPair));
        grid.setCell(1, e, QStringLiteral("  ") + QString::number(m.ewPair));
        grid.setCell(2, e, shownNumber(m.table));
        grid.setCell(3, e, shownNumber(m.round));
        // The raw numbers are remembered beside the cells, so an edit that reports the same number
        // again is not taken as a change by StringGrid1SetEditText.
        grid.ShownTables[size_t(e)] = m.table;
        grid.ShownRounds[size_t(e)] = m.round;
    }
    grid.currentColumn = 2;
    grid.currentRow = 1;
    grid.helpChecked = help;
}

void StoreBoardSet(const SectorCheckGrid &grid, TournamentState &state, int32_t j, int32_t p0)
{
    // j must be the set the grid is showing, otherwise one set's numbers land in another. The pair
    // columns are not read back, since they are fixed.
    const QString file = tournamentFile(state);
    for (int32_t e = 1; e <= grid.entryCount; ++e) {
        MovementSlot &m = slot(state, j, int64_t(p0) + e, file);
        m.table = cellValue(grid.cell(2, e));
        m.round = cellValue(grid.cell(3, e));
    }
}

void StringGrid1SetEditText(SectorCheckGrid &grid, int column, int row, const QString &text)
{
    if ((column != 2 && column != 3) || row < 1 || row > grid.entryCount)
        return; // only the table and round cells of the entries are editable
    grid.setCell(column, row, text);
    if (!grid.helpChecked)
        return;
    int32_t v = 0;
    // A cleared cell, a zero or half-typed text leaves the rows below as they are.
    if (!wholeNumber(text, v) || v == 0)
        return;
    std::vector<int32_t> &shown = column == 2 ? grid.ShownTables : grid.ShownRounds;
    // Without this test, a repeated report of the same number would overwrite corrections made
    // further down.
    if (shown[size_t(row)] == v)
        return;
    shown[size_t(row)] = v;
    if (row == grid.entryCount)
        return;
    for (int32_t i = row + 1; i <= grid.entryCount; ++i) {
        if (column == 2) {
            // With 5 entries, typing 2 in row 2 gives 1, 5, 4 in rows 3 to 5.
            v = v <= 1 ? grid.entryCount : v - 1;
        } else {
            // With 3 board sets, typing round 2 gives 3, 1, 2 below it. The sum is widened because
            // the typed number may be the largest int32.
            v = int64_t(v) + 1 > grid.boardSetCount ? 1 : v + 1;
        }
        grid.setCell(column, i, QString::number(v));
        shown[size_t(i)] = v;
    }
}

SectorCheckSession::SectorCheckSession(TournamentState &state, int32_t X, int32_t p0, TournamentPrompts &prompts)
    : m_state(state)
    , m_X(X)
    , m_p0(p0)
    , m_prompts(prompts)
{
    // The number of tables serves as the number of board sets. State and prompts are held by
    // reference and must outlive the session.
    SetUpSectorCheckGrid(m_grid, X, state.tableCount, state.isPairs);
    show(1);
}

// The target is the set recorded in the grid, so this has to run before show() moves on to another
// one.
void SectorCheckSession::store() { StoreBoardSet(m_grid, m_state, m_grid.boardSet, m_p0); }

void SectorCheckSession::show(int32_t j) { ShowBoardSet(m_grid, m_state, j, m_p0); }

template <class Step>
bool SectorCheckSession::command(Step step)
{
    // After a failure further commands do nothing, which keeps the first error for
    // CheckNonTypicalSector to rethrow.
    if (m_failure)
        return false;
    try {
        // The cells on screen are stored before anything else, also when a
        // pattern is loaded over them next.
        store();
        step();
        return true;
    } catch (...) {
        // BrixError or anything else: the check ends and reports it once the
        // window has closed; nothing may leave through the window's event loop.
        m_failure = std::current_exception();
        return false;
    }
}

bool SectorCheckSession::previous()
{
    // On set 1 the same set is stored and shown again, so a cell that held no number comes back
    // blank.
    return command([this] { show(m_grid.boardSet > 1 ? m_grid.boardSet - 1 : m_grid.boardSet); });
}

bool SectorCheckSession::next()
{
    return command([this] { show(m_grid.boardSet < m_state.tableCount ? m_grid.boardSet + 1 : m_grid.boardSet); });
}

bool SectorCheckSession::loadPattern()
{
    return command([this] {
        const QString path = m_prompts.choosePatternToLoad();
        if (!path.isEmpty()) {
            TText in(path);
            // The result is not needed: after a refused pattern, show() brings back the values
            // that were just stored.
            ReadPattern(in, m_state, m_p0, m_prompts);
        }
        show(m_grid.boardSet);
    });
}

bool SectorCheckSession::savePattern()
{
    // The cells on screen are already stored when this step runs, so the file includes the latest
    // edits.
    return command([this] {
        const QString path = m_prompts.choosePatternToSave();
        if (!path.isEmpty())
            WritePattern(path, m_state, m_X, m_p0);
        show(m_grid.boardSet);
    });
}

bool CheckNonTypicalSector(TournamentState &state, int32_t X, int32_t p0, TournamentPrompts &prompts)
{
    SectorCheckSession session(state, X, p0, prompts);
    const SectorCheckAnswer r = prompts.showSectorCheck(session);
    // A failure takes precedence over whatever answer the window gave.
    if (session.m_failure)
        std::rethrow_exception(session.m_failure);
    if (r != SectorCheckAnswer::Accept)
        return false; // abandoned or closed: the edits on screen are dropped
    // Accepting is not a command, so the set on screen still has to be stored before the check
    // below. One slot without a table or round gives false, but the stored numbers stay in the
    // movement.
    session.store();

    const QString file = tournamentFile(state);
    for (int32_t b = 1; b <= state.tableCount; ++b) {
        for (int32_t e = 1; e <= X; ++e) {
            const MovementSlot &m = slot(state, b, int64_t(p0) + e, file);
            if (m.round < 1 || m.table < 1)
                return false;
        }
    }
    return true;
}

void WritePatternSet(QByteArray &out, const TournamentState &state, int32_t j, int32_t X, int32_t p0)
{
    const QString file = tournamentFile(state);
    // The heading starts with "*", so TText skips it as a comment. In the entries the players also
    // follow a "*": table 3, no round, pairs 5 and 12 becomes 3, 0, *, 5, 12 separated by tabs, of
    // which ReadPattern sees 3 and 0.
    out += line("* KOMPLET " + num(j) + "\t\t"
                + (state.isPairs ? QByteArray("NS\tEW") : QByteArray("N\tS\tW\tE")));
    for (int32_t e = 1; e <= X; ++e) {
        const MovementSlot &m = slot(state, j, int64_t(p0) + e, file);
        QByteArray entry = num(m.table < 1 ? 0 : m.table) + '\t'
                           + num(m.round < 1 ? 0 : m.round) + "\t*\t";
        if (state.isPairs)
            entry += num(m.nsPair) + '\t' + num(m.ewPair);
        else
            entry += num(m.nsPair) + '\t' + num(m.sPlayer) + '\t' + num(m.wPlayer) + '\t' + num(m.ewPair);
        out += line(entry);
    }
}

QByteArray PatternBytes(const TournamentState &state, int32_t X, int32_t p0)
{
    const int32_t T = state.tableCount;
    QByteArray out = line("* BAZA=" + num(T) + ", STOLY=" + num(X));
    // The first two numbers a reader meets, which ReadPattern compares with the tournament.
    out += line(num(T) + '\t' + num(X));
    for (int32_t j = 1; j <= T; ++j)
        WritePatternSet(out, state, j, X, p0);
    return out;
}

void WritePattern(const QString &path, const TournamentState &state, int32_t X, int32_t p0)
{
    const QByteArray bytes = PatternBytes(state, X, p0);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing pattern intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        brixFail(QStringLiteral("%1: nie można utworzyć pliku (%2)").arg(path, f.errorString()));
    if (f.write(bytes) != bytes.size() || !f.commit())
        brixFail(QStringLiteral("%1: błąd zapisu (%2)").arg(path, f.errorString()));
}

bool ReadPattern(TText &in, TournamentState &state, int32_t p0, MessagePrompts &prompts)
{
    const int32_t patternT = in.ReadNumber();
    const int32_t patternX = in.ReadNumber();
    // The shape is compared before the first slot is touched, so a refusal changes nothing.
    if (patternT != state.tableCount || patternX != state.extraTables) {
        prompts.showInfo(Msg::NotPatternForTournament + QLatin1Char('\n') + Msg::HereBase
                         + QString::number(patternT) + Msg::TablesAre + QString::number(patternX)
                         + QLatin1Char('.'));
        return false;
    }
    const QString file = tournamentFile(state);
    for (int32_t j = 1; j <= state.tableCount; ++j) {
        for (int32_t e = 1; e <= state.extraTables; ++e) {
            MovementSlot &m = slot(state, j, int64_t(p0) + e, file);
            // The order, table then round, must match WritePatternSet. A pattern that ends early
            // gives 0 for the rest, which CheckNonTypicalSector treats as unset.
            m.table = in.ReadNumber();
            m.round = in.ReadNumber();
        }
    }
    return true;
}
