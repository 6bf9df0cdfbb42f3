#pragma once

#include "files/players/PlayerSlot.h"
#include "files/tournament/TournamentState.h"

#include <QByteArray>
#include <QString>
#include <vector>

class BwsDatabase;
class MessagePrompts;

// The identifiers the players typed on the terminals (the .bws table
// PlayerNumbers), placed into the tournament's player slots by the seating of
// round 1, looked up in the Ludex player database or the Rolvex names base,
// and written into Tarn's names files.
//
// The slot table is indexed from 1 like the other lists of a tournament:
// element 0 is present and never written. A pairs tournament has two slots
// per pair (North or East of round 1 first, then South or West), an
// individual one a slot per player, all sorted by number.

// How a typed identifier becomes the five characters the sources hold.
enum class IdNormalisation {
    // Ludex's member numbers start at 1000: anything that is not an integer
    // of at least 1000 becomes the empty text; the rest gets leading "0"s up
    // to 5 characters.
    PlayerDatabase,
    // Rolvex's base is searched for whatever was typed: only the leading "0"s.
    NamesBase,
};

QByteArray NormaliseIdentifier(const QString &typed, IdNormalisation normalisation);

// One slot per player of the pair (player) list read again from the
// tournament file, every text field "?". Throws BrixError naming the file
// when it cannot be read or its list length is absurd.
std::vector<PlayerSlot> BuildPlayerSlots(const TournamentState &state);

// Stores the identifier of every PlayerNumbers row of `bws` in its slot.
// The row's table and seat are looked up in round 1 of RoundData, whatever
// round the identifier was typed in; a row that cannot be placed is skipped
// without a word, and of two rows for one seat the later wins. Returns how
// many rows were placed.
int AssignIdentifiers(const TournamentState &state, BwsDatabase &bws, std::vector<PlayerSlot> &slotTable,
                      IdNormalisation normalisation);

// What a run left on disk, for the caller to report.
struct NamesRun
{
    bool fromPlayerDatabase = false; // which source the names came from
    QString listFile;                // empty: this route writes no list file
    bool listWritten = false;        // false also when the director kept the old file
    QString recordFile;
    bool recordWritten = false;
    int identifiersPlaced = 0;
    int playersFound = 0;
};

// Both routes read the identifiers from the event's .bws through `bws`, the
// connection the caller holds on it.
//
// The player-database route ("cezarowe"): the list file, then the record file
// with the names in Tarn's character set. With no player database named it
// says so as an error and takes the names-base route (`namesBasePath`); with
// one that cannot be opened it says Rolvex is required and does the same. An
// identifier the database does not hold is reported once per slot and
// written as a player without data.
NamesRun ResolveFromPlayerDatabase(const TournamentState &state, BwsDatabase &bws, const QString &namesBasePath,
                                   MessagePrompts &prompts);

// The names-base route: only the record file, the names as the base at
// `namesBasePath` holds them. No names base (the path empty) or one that
// cannot be read stops the run with a BrixError naming it; nothing is written
// then.
NamesRun ResolveFromNamesBase(const TournamentState &state, BwsDatabase &bws, const QString &namesBasePath,
                              MessagePrompts &prompts);
