#pragma once

#include "bws/BwsDatabase.h"
#include "event/OpenBws.h"
#include "files/tournament/TournamentState.h"

#include <QString>
#include <cstdint>
#include <functional>

class EventPrompts;

// Building the Bridgemate database (.bws) of a tournament: the sections,
// tables, seats, one RoundData row per movement slot and the terminal
// settings, everything the terminals' server needs to run the event and
// everything result collection needs to map a terminal's result back to
// Tarn's result slots.

// What was written into a .bws, for a summary.
struct BwsContents
{
    int32_t sections = 0;      // [Section] rows
    QString letters;           // their letters, in order
    int32_t tables = 0;        // [Tables] rows
    int32_t seats = 0;         // [PlayerNumbers] rows
    int32_t roundDataRows = 0; // [RoundData] rows
};

// Throws BrixError naming the tournament file when the state cannot be
// written: a board set whose boards lie outside the board numbers, slots the
// movement does not hold, more sections than there are letters, or an absurd
// number of tables. Nothing is touched.
void CheckBwsBuildable(const TournamentState &state);

// The letter section `section` (1, 2, ...) goes by in the database and on the
// terminals: consecutive characters of their code page from "A".
QString SectionLetter(int32_t section);

// Writes Tables, PlayerNumbers, Section, RoundData and Settings, in this
// order, into a .bws whose tables exist. Each table is emptied first and
// filled in a transaction of its own, so a failure leaves that table as it
// was; the tables written before it stay written. Other tables (Clients,
// ReceivedData, IntermediateData) keep their rows. A Settings table without
// custom_pairs gets its row without it. Throws BrixError (BrixBusyError when
// another program holds the database) at the first failure.
BwsContents WriteBwsTables(BwsDatabase &db, const TournamentState &state);

// The same on the file at `path`, opened for this and closed afterwards.
BwsContents WriteBwsTables(const QString &path, const TournamentState &state);

struct BuildBwsOptions
{
    // The engine of the new file (an existing file that could not be
    // replaced keeps its own).
    BwsDatabase::Engine engine = BwsDatabase::defaultEngine();
    // Hand the built file to OpenBridgemateDatabase, as the tool bar command
    // does. Off for the benchmark and for tests of the rows alone.
    bool openAfterBuild = true;
    // Builds the status grid; passed on to OpenBridgemateDatabase.
    std::function<void()> buildGrid;
};

struct BuildBwsResult
{
    QString path;             // the .bws written
    BwsContents contents;     // what went into it
    bool opened = false;      // OpenBridgemateDatabase ran on it
    OpenBwsOutcome outcome;   // and came to this
};

// The command "Otwórz turniej Tarna" after the director chose `chosenFile`:
// opens the tournament (OpenTournament), sets openedExisting to false, asks
// before it replaces an existing tournamentBase + ".bws" (No or Cancel: false,
// nothing touched), creates the new file, writes its tables (WriteBwsTables)
// and finally opens it for the event (OpenBridgemateDatabase) unless
// options.openAfterBuild is off. Returns false when the opening was abandoned
// or the director declined to replace the file; true when the file was built.
// A failure of the tournament files or the database throws BrixError;
// OpenBridgemateDatabase is then not called. `result`, when given, is filled
// as far as the command came.
bool BuildBwsFromTournament(TournamentState &state, RunSettings &settings, const QString &chosenFile,
                            EventPrompts &prompts, const BuildBwsOptions &options = {},
                            BuildBwsResult *result = nullptr);
