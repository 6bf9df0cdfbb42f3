#pragma once

#include <QString>

class BwsDatabase;
class TournamentFiles;
struct TournamentState;

// Loading a running event: what the commands on it need to know, read from
// the tournament file beside it, without registering this computer or asking
// the director anything: tournamentBase, isPairs, the header numbers,
// totalTables and boardNumbers. The movement itself is not rebuilt: the .bws
// holds it. The window, brixcli and the pass load an event through here.
// Throws BrixError naming the file; `state` is then as it was.

// The event of the .bws at `bwsPath`: isPairs as its Settings record it
// (custom_pairs; true when it cannot be read).
void LoadEventState(TournamentState &state, const QString &bwsPath, BwsDatabase &db);

// The event of a tournament when no .bws is at hand.
void LoadEventState(TournamentState &state, const TournamentFiles &files);
