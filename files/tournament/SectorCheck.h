#pragma once

#include "files/tournament/TournamentState.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <exception>
#include <vector>

class MessagePrompts;
class TournamentPrompts;
class TText;

// The sector check grid as data: what the dialog shows for one board set of a
// non-typical sector, and what the director has typed. The dialog mirrors
// these fields; the logic below fills and reads them, so everything the grid
// does can run without a window.
class SectorCheckGrid
{
public:
    static constexpr int ColumnCount = 4;
    static constexpr int DefaultColumnWidth = 40;
    static constexpr int DefaultRowHeight = 18;
    static constexpr int MaxUnscrolledRows = 22;

    int32_t entryCount = 0;    // X, the number of entry rows
    int32_t boardSetCount = 0; // T, the number of board sets
    int32_t boardSet = 0;      // the board set shown, 1..T
    // The table and round last shown or accepted in each row (index 0 unused).
    std::vector<int32_t> ShownTables;
    std::vector<int32_t> ShownRounds;

    // Row 0 is the header row ("  NS", "  EW", "stolik", "runda"); rows 1..X
    // the entries: columns 0 and 1 the two pairs (players N and E), fixed;
    // 2 the table and 3 the round, editable.
    std::vector<std::array<QString, ColumnCount>> cells;

    QString label1; // "Kpl." and the board set number
    QString label2; // the boards of the set, e.g. "7-9"
    bool previousEnabled = false;
    bool nextEnabled = false;
    bool helpChecked = false; // "Pomagaj": the auto-fill is on
    int currentColumn = 2;
    int currentRow = 1;

    // Geometry in pixels.
    int gridWidth = 0;
    int gridHeight = 0;
    int formHeight = 0;
    int rowCount = 0;
    bool scrolls = false;

    const QString &cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
};

// Prepares an empty grid for X entries and T board sets: sizes, header row
// (pairs or individual), geometry.
void SetUpSectorCheckGrid(SectorCheckGrid &grid, int32_t X, int32_t T, bool isPairs);

// Grid and form sizes for X entry rows (the form is the grid plus 100 pixels).
void SizeSectorCheckGrid(SectorCheckGrid &grid, int32_t X);

// Shows board set j (slots p0 + 1 .. p0 + X of movement[j]) in the grid.
void ShowBoardSet(SectorCheckGrid &grid, const TournamentState &state, int32_t j, int32_t p0);

// Stores the table and round cells of the grid into board set j; a cell that
// is not a whole decimal number stores 0.
void StoreBoardSet(const SectorCheckGrid &grid, TournamentState &state, int32_t j, int32_t p0);

// The edited cell (column, row) now holds `text`. With "Pomagaj" on, a new
// table fills the rows below one table lower each, cyclically over the X
// tables, and a new round fills them one round later each, cyclically over
// the T rounds.
void StringGrid1SetEditText(SectorCheckGrid &grid, int column, int row, const QString &text);

// The sector check grid while it is open, from the first board set to accept
// or abandon. The window stays one window: its commands below go to the open
// session, which stores the cells on screen into the movement, does its work
// and puts the board set to show next into grid(). The window then shows
// grid() again.
//
// A command that fails (a pattern that cannot be read or written, tournament
// data that do not fit) ends the check: the command returns false, the window
// closes with any result, and CheckNonTypicalSector throws that error once it
// has closed. Nothing is thrown out of a command.
class SectorCheckSession
{
public:
    // Prepares the grid for the X extra slots after p0 and shows board set 1.
    // Throws BrixError when board set 1 cannot be shown.
    SectorCheckSession(TournamentState &state, int32_t X, int32_t p0, TournamentPrompts &prompts);

    SectorCheckGrid &grid() { return m_grid; }
    const SectorCheckGrid &grid() const { return m_grid; }

    // The previous and the next board set; on the first (last) set the same
    // set is shown again.
    bool previous();
    bool next();
    // Loads a pattern file that prompts.choosePatternToLoad names (none:
    // nothing is loaded) into every board set, then shows the set on screen
    // again with what the pattern holds.
    bool loadPattern();
    // Saves every board set as a pattern into the file that
    // prompts.choosePatternToSave names (none: nothing is saved).
    bool savePattern();

    bool failed() const { return bool(m_failure); }

private:
    friend bool CheckNonTypicalSector(TournamentState &, int32_t, int32_t, TournamentPrompts &);
    template <class Step>
    bool command(Step step);
    void store();
    void show(int32_t j);

    TournamentState &m_state;
    int32_t m_X;
    int32_t m_p0;
    TournamentPrompts &m_prompts;
    SectorCheckGrid m_grid;
    std::exception_ptr m_failure;
};

// Lets the director confirm or complete the tables and rounds of the X extra
// slots after p0 of every board set in the sector check grid, shown once
// through prompts.showSectorCheck. Returns true when the director accepted
// and every extra slot has a table and a round of at least 1. Abandoning (or
// closing the window) drops the edits of the board set on screen; the sets
// left before keep what was stored when leaving them. Throws BrixError when a
// command of the open grid failed.
bool CheckNonTypicalSector(TournamentState &state, int32_t X, int32_t p0, TournamentPrompts &prompts);

// The heading line and the X entry lines of board set j in a .bmt pattern
// (Windows-1250, CR LF), appended to `out`.
void WritePatternSet(QByteArray &out, const TournamentState &state, int32_t j, int32_t X, int32_t p0);
// The whole .bmt pattern of the extra block.
QByteArray PatternBytes(const TournamentState &state, int32_t X, int32_t p0);
// Writes PatternBytes to `path`, replacing an existing file. Throws BrixError
// naming the file when it cannot be written.
void WritePattern(const QString &path, const TournamentState &state, int32_t X, int32_t p0);

// Reads a .bmt pattern into the tables and rounds of the extra slots after p0.
// A pattern of another shape (board sets, extra tables) is refused with a
// notice and changes nothing; returns whether it was loaded.
bool ReadPattern(TText &in, TournamentState &state, int32_t p0, MessagePrompts &prompts);
