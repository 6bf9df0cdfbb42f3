#pragma once

#include "bws/HandRecords.h"
#include "event/CellId.h"
#include "event/GridMapping.h"
#include "event/Journal.h"
#include "event/Placement.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"
#include "event/Traveller.h"
#include "files/results/RowRecords.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

struct TournamentState;

// What changed in the record of an event, so that a front end repaints or
// reloads just that.
struct EventChange
{
    // The results taken over, emptied or replaced (the round: of the result
    // now shown, or the movement's for a cell now empty).
    std::vector<CellId> cells;
    std::set<int32_t> boards; // printed numbers of the boards whose traveller changed
    bool everyCell = false;   // any data cell may have changed: a refresh, all marks cleared
    bool rebuilt = false;     // a new event: new sizes and headers, every cell empty
    bool counts = false;
    bool journal = false;     // a line was added to the journal
    bool lastPass = false;    // a pass ran to its end
    bool deals = false;       // deals were loaded: of the boards in `boards`, or (none named) of every board
    bool names = false;       // the players' names changed

    bool empty() const
    {
        return cells.empty() && boards.empty() && !everyCell && !rebuilt && !counts && !journal && !lastPass
            && !deals && !names;
    }
};

// The record of the open event: everything brix knows of it, as typed data,
// from what the passes and the commands read and did. No query runs for it:
// the session feeds it, and every change is told once through changed(),
// which every front end follows (the window's grid, its tool tips, the
// traveller and the journal; the live results page).
//
// It knows the grid of tables against boards (StatusGrid: the round of every
// result in Tarn's files), for every green cell the row the terminal sent
// and the records brix wrote, which rows were corrected, the movement read
// from RoundData (who plays where), the journal and the time of the last
// pass. The counts and the travellers are made from that when asked.
class EventRecord : public QObject
{
    Q_OBJECT

public:
    // What is known of the result a data cell shows.
    struct CellResult
    {
        CellId cell;
        int64_t id = 0; // the ReceivedData row
        ReceivedResult received;
        RowRecords records;
        std::set<int64_t> rows; // every row ever placed in the cell (more than one: entered again)
        bool corrected = false;
    };

    // Who plays a cell's board at its table, and in which round.
    struct Seating
    {
        CellId cell;
        int32_t nsPair = 0; // pairs: NS and EW; individual: players N and E
        int32_t ewPair = 0;
        int32_t south = 0;  // individual only
        int32_t west = 0;
        bool shown = false; // the cell shows its result
    };

    // Results in Tarn's files, and the results the movement expects in the
    // rounds that have started (up to the highest round of any result).
    struct Counts
    {
        int taken = 0;
        int expected = 0;
    };

    explicit EventRecord(const TournamentState &state, QObject *parent = nullptr);

    const TournamentState &state() const { return m_state; }
    // The grid as its views draw it (GridMapping.h maps its places).
    const StatusGrid &grid() const { return m_grid; }

    // The result shown where `cell` stands; nullptr while that cell is empty.
    const CellResult *result(const CellId &cell) const;
    // Who plays the cell's board there; nothing outside the movement.
    std::optional<Seating> seating(const CellId &cell) const;
    // A result was placed where `cell` stands and none shows now: erased at
    // the terminal, or taken out by a command until the next pass.
    bool erased(const CellId &cell) const;
    // Every result the grid shows, in the grid's order (by board, then table).
    std::vector<const CellResult *> shownResults() const;
    // The cell's table (its section and table alone) as the grid's row
    // header names it ("A3", "5"); empty outside the grid.
    QString tableName(const CellId &cell) const;
    // Every table that plays a board (its printed number), in the grid's
    // order: the round of the result it shows, or the movement's.
    std::vector<Seating> seatingsOf(int32_t board) const;
    Counts counts() const;
    // A board's traveller (its printed number): a line per result in the
    // grid, sorted by North-South's score, likely slips marked.
    std::vector<TravellerLine> traveller(int32_t board) const;
    // The printed number of the board in a column, and the column of one.
    int32_t boardAt(int column) const;
    int columnOfBoard(int32_t board) const;

    // The deal of a board (its printed number) as a section plays it, or as
    // the first section that has it; nullptr while none is loaded.
    const BoardDeal *deal(int32_t board, int32_t section = 0) const;
    // The boards whose deal is loaded, in order.
    std::vector<int32_t> dealtBoards() const;
    // Every deal loaded, by (board, section).
    const std::map<std::pair<int32_t, int32_t>, BoardDeal> &deals() const { return m_deals; }
    // The dealer and vulnerability a board is played with: as the file of
    // deals gave them, or by the standard rotation of its number.
    Seat dealerOf(int32_t board) const;
    Vulnerability vulnerabilityOf(int32_t board) const;

    // The players' names from Tarn's names files, by pair (player) number;
    // empty while there are none or they cannot be read.
    const std::map<int32_t, QString> &names() const { return m_names; }

    const QString &journalPath() const { return m_journalPath; }
    const QList<JournalEntry> &journal() const { return m_journal; }
    // When the last pass ran to its end; null before the first.
    const QDateTime &lastPass() const { return m_lastPass; }

    // Fed by the session ---------------------------------------------------

    // A new event: the grid built for the state's numbers (throws BrixError
    // as StatusGrid::build does), everything else forgotten; the journal read
    // from `journal` (which corrections it names).
    void reset(const Journal &journal);
    void setMovement(RoundDataIndex movement);
    bool hasMovement() const { return m_movement.has_value(); }
    const RoundDataIndex &movement() const { return *m_movement; }
    // The rows the refresh placed, in ID order (the last for a cell is what
    // it shows; an erased one empties it). With them, every deal the .bws
    // holds: one change told for both.
    void refreshed(const std::vector<std::pair<Placement, ReceivedRow>> &rows, const std::vector<StoredDeal> &deals);
    // What a pass took over (also a pass that ended with an error), and
    // whether it ran to its end: each result shown in its cell.
    void tookPass(const PassOutcome &outcome, bool completed);
    // A command took a result out of Tarn's files until the next pass (a
    // correction or a cleared mark): its cell empties. `corrected` is the
    // row a correction changed.
    void emptied(const CellId &cell, std::optional<int64_t> corrected = std::nullopt);
    // Every mark of this copy cleared: every cell empties.
    void allEmptied();
    void journaled(const JournalEntry &entry);
    // The journal as read from its file again.
    void journalRead(const QList<JournalEntry> &entries);
    // The names as read from Tarn's names files (told when they differ).
    void namesRead(std::map<int32_t, QString> names);
    // Deals just stored (of the boards named in the change).
    void dealsStored(const std::vector<StoredDeal> &deals);

signals:
    void changed(const EventChange &change);

private:
    friend std::optional<CellId> CellAt(const EventRecord &record, GridPlace place);

    const CellResult *resultAt(GridPlace place) const;
    std::optional<Seating> seatingAt(GridPlace place) const;
    const RoundDataRow *seatingRow(GridPlace place, std::optional<int32_t> round) const;
    void tell(const EventChange &change);

    const TournamentState &m_state;
    StatusGrid m_grid;
    std::optional<RoundDataIndex> m_movement;
    std::map<GridPlace, CellResult> m_cells;
    std::set<int64_t> m_corrected; // rows corrected, by this run or as the journal says
    std::map<std::pair<int32_t, int32_t>, BoardDeal> m_deals; // by (board, section)
    QString m_journalPath;
    QList<JournalEntry> m_journal;
    QDateTime m_lastPass;
    std::map<int32_t, QString> m_names;
};
