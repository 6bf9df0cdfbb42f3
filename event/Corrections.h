#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class BwsDatabase;
class MessagePrompts;
class StatusGrid;
struct TournamentState;

// What a grid cell stands for: the table (section and table from the row
// header), the board (its printed number and its set) and the round shown.
struct CellIdentity
{
    int32_t column = 0;
    int32_t row = 0;
    std::optional<int32_t> round; // none for an empty cell
    int32_t boardSet = 0;
    int32_t boardNumber = 0;
    int32_t section = 0;
    std::optional<int32_t> table; // none when the header holds no whole number

    // Section, table and board are usable; the commands on one result need
    // a round as well.
    bool placeValid() const;
    bool actionable() const { return placeValid() && round.has_value(); }
};

CellIdentity CellIdentityOf(const TournamentState &state, const StatusGrid &grid, int column, int row);

// The correction dialog's contents as data ("Popraw w pierniczku").
struct CorrectionForm
{
    QString labelRound;   // "Runda 3"
    QString labelTable;   // "Stół A5(12-7)"
    QString labelBoard;   // "Rozdanie 14" or "Rozdanie 14(2)"
    QString contract;     // CBn: contract or split score text
    QStringList declarers{QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("W")};
    int declarer = -1;    // selected index, -1 for none
    QStringList leads;    // the 52 cards
    int lead = -1;
    QStringList tricks;   // "=", "+1", "-1", ...
    int trick = -1;
    bool wrongLines = false; // "złe linie"
    bool contractFocus = false;

    CorrectionForm();
    QString declarerText() const { return declarer >= 0 && declarer < declarers.size() ? declarers.at(declarer) : QString(); }
    QString leadText() const { return lead >= 0 && lead < leads.size() ? leads.at(lead) : QString(); }
    QString trickText() const { return trick >= 0 && trick < tricks.size() ? tricks.at(trick) : QString(); }
    bool selectDeclarer(const QString &text) { return selectIn(declarers, declarer, text); }
    bool selectLead(const QString &text) { return selectIn(leads, lead, text); }
    bool selectTrick(const QString &text) { return selectIn(tricks, trick, text); }

private:
    static bool selectIn(const QStringList &items, int &index, const QString &text);
};

// The list of tricks offered first, before the contract's level narrows it.
QStringList InitialTricksList();

// The dialog's OK: normalises the contract box and says whether the input
// can be accepted ("3 nt x" becomes "3 NT x"; "PASS"; a split score such as
// "35% - 60%" becomes "35%-60%"). On rejection the contract box gets the focus.
bool AcceptCorrection(CorrectionForm &form);

// Entering the tricks list: rebuilds it for the contract's level, keeping
// the choice made where the new list still offers it.
void RebuildTricksList(CorrectionForm &form);

// A correction in progress: the ReceivedData row chosen for the cell and the
// dialog filled from it.
struct CorrectionSession
{
    CellIdentity cell;
    int64_t id = 0;
    CorrectionForm form;
};

// Finds the newest valid row for the cell (none when the cell is empty, its
// place is not in the movement, or the newest row for it was erased) and
// fills the dialog from it.
std::optional<CorrectionSession> BeginCorrection(const TournamentState &state, BwsDatabase &db,
                                                 const StatusGrid &grid, int column, int row);

// Stores an accepted correction in the same row (never a new row, never a
// new ID), clears this copy's mark so the next pass writes it again, and
// empties the grid cell.
void ApplyCorrection(const TournamentState &state, BwsDatabase &db, const CorrectionSession &session, StatusGrid &grid,
                     int32_t processedSlot);

// Clears the mark of the cell's newest valid row; returns whether a row
// was found.
bool ClearMark(const TournamentState &state, BwsDatabase &db, StatusGrid &grid, int column, int row,
               int32_t processedSlot);

// Clears this copy's mark on every row (erased ones too; the other copies'
// marks stay), empties the grid and tells the director to restart watching.
void ClearAllMarks(BwsDatabase &db, StatusGrid &grid, int32_t processedSlot, MessagePrompts &prompts);
// The same without the notice (the caller tells the director).
void ClearAllMarks(BwsDatabase &db, StatusGrid &grid, int32_t processedSlot);

// The dialog's fields in one line: contract, declarer, tricks, lead, and
// "(złe linie)" when the pairs sat in the wrong lines.
QString CorrectionSummary(const CorrectionForm &form);

// Whether "Popraw zapis" and "Zgaś zaznaczenie" are enabled for the cell:
// some not-erased row for its table and board exists, in any round.
bool CellCommandsEnabled(const TournamentState &state, BwsDatabase &db, const StatusGrid &grid, int column, int row);
