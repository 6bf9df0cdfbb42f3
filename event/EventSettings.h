#pragma once

#include "event/EventPrompts.h"

#include <QString>
#include <optional>

class BwsDatabase;
class MessagePrompts;
struct RunSettings;
struct TournamentState;

// One check box of the terminal settings dialog.
struct SettingsCheck
{
    bool checked = false;
    bool enabled = true;
};

// The terminal settings dialog ("Uruchamianie Bridgemate Pro Control") as
// data: what each control shows and whether it can be used. The logic fills
// it and reacts to the director's changes through the handlers below; the
// window only mirrors it. A new form is in the dialog's design state.
struct EventSettingsForm
{
    enum class Focus { None, Edit10, Edit11 };

    SettingsCheck checkBox0;  // "Pokaż wyniki rozdania po wpisaniu wyniku"   ShowResults
    SettingsCheck checkBox4;  // "Pokaż % wpisanego wyniku"                   ShowPercentage
    SettingsCheck checkBox2;  // "Można wielokrotne przeglądać wyniki"        RepeatResults
    SettingsCheck checkBox6;  // "Pokaż zapis z pozycji NS"                   ScorePoints = 0
    SettingsCheck checkBox7;  // "Ilość lew jako +/-/="                       EnterResultsMethod = 0
    SettingsCheck checkBox8;  // "Pokaż numery par przy starcie rundy"        ShowPairNumbers
    QString edit10 = QStringLiteral("99"); // AutopoweroffTime, 5..60 seconds
    QString edit11 = QStringLiteral("99"); // VerificationTime, 1..7 seconds
    SettingsCheck checkBox13; // "Wprowadzanie karty pierwszego wistu"        LeadCard
    SettingsCheck checkBox14; // "Wprowadzanie identyfikatorów zawodników"    MemberNumbers
    SettingsCheck checkBox1;  // "Identyfikator nie może być pusty"           MemberNumbersNoBlankEntry
    bool abandonEnabled = true; // "Zaniechaj" (BitBtn3)
    bool namesBaseKnown = false; // a names base spares the player-database check
    Focus focus = Focus::None;  // the edit to correct, set by EditsValid
};

// Handlers, run after the control has taken its new state, whether the
// director or the program changed it.

// CheckBox0: the two boxes under it follow it.
void CheckBox0Click(EventSettingsForm &form);
// CheckBox2, 6, 7, 8, 13 and the two edits: once something changed,
// "Zaniechaj" becomes available.
void CheckBox7Click(EventSettingsForm &form);
// CheckBox14: CheckBox1 follows it; checking it without a known names base
// asks whether the player database holds players, and if not, turns the box
// off again with one notice.
void CheckBox14Click(EventSettingsForm &form, MessagePrompts &prompts);

// Trims both edits (writing the trimmed text back) and checks 5..60 and 1..7;
// the first edit that fails gets the focus.
bool EditsValid(EventSettingsForm &form);

// Any of the three buttons: returns the answer that closes the dialog, or
// nothing when the edits are not valid and the dialog stays open.
std::optional<EventSettingsAnswer> BitBtn1Click(EventSettingsForm &form, EventSettingsAnswer button);

// The dialog filled from the first Settings row, the handlers running as the
// boxes change. Sets state.playerIdsOn (MemberNumbers of an existing
// database, true for a new one). Uses settings.openedExisting and
// namesBasePath, and state.percentDefault. Throws BrixError on a missing
// column other than MemberNumbersNoBlankEntry, or an empty Settings table.
EventSettingsForm ReadEventSettings(BwsDatabase &db, TournamentState &state, const RunSettings &settings,
                                    MessagePrompts &prompts);

// Stores the dialog into the Settings row after "Tak" or "Nie":
// state.playerIdsOn first, then every column; MemberNumbersNoBlankEntry is
// left out without a word when the database cannot take it. The edits must
// have passed EditsValid.
void StoreEventSettings(BwsDatabase &db, const EventSettingsForm &form, TournamentState &state);
