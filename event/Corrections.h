#pragma once

#include "event/CellId.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class BwsDatabase;
class MessagePrompts;
struct TournamentState;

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

// A correction in progress: the ReceivedData row chosen for the result and
// the dialog filled from it.
struct CorrectionSession
{
    CellId cell;
    int64_t id = 0;
    CorrectionForm form;
};

// The commands below act on the result shown for `cell`: its section, table
// and board, and the round of the result the grid shows there (a round of 0
// means the cell shows none, and there is nothing to act on).

// Finds the newest valid row for the result (none when the cell shows none,
// its place is not in the movement, or the newest row for it was erased) and
// fills the dialog from it.
std::optional<CorrectionSession> BeginCorrection(const TournamentState &state, BwsDatabase &db, const CellId &cell);

// Stores an accepted correction in the same row (never a new row, never a
// new ID) and clears this copy's mark, so that the next pass writes it again.
// What the grid shows is the record's (EventRecord::emptied).
void ApplyCorrection(BwsDatabase &db, const CorrectionSession &session, int32_t processedSlot);

// Clears the mark of the result's newest valid row; returns whether a row
// was found.
bool ClearMark(const TournamentState &state, BwsDatabase &db, const CellId &cell, int32_t processedSlot);

// Clears this copy's mark on every row (erased ones too; the other copies'
// marks stay) and tells the director to restart watching.
void ClearAllMarks(BwsDatabase &db, int32_t processedSlot, MessagePrompts &prompts);
// The same without the notice (the caller tells the director).
void ClearAllMarks(BwsDatabase &db, int32_t processedSlot);

// The dialog's fields in one line: contract, declarer, tricks, lead, and
// "(złe linie)" when the pairs sat in the wrong lines.
QString CorrectionSummary(const CorrectionForm &form);

// Whether "Popraw zapis" and "Zgaś zaznaczenie" are enabled for a cell:
// some not-erased row for its table and board exists, in any round.
bool CellCommandsEnabled(BwsDatabase &db, const CellId &cell);
