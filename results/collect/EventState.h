#pragma once

#include <QString>

class BwsDatabase;
struct TournamentState;

// What the commands on a running event need to know, read from the .bws and
// the tournament file beside it, without registering this computer or asking
// the director anything: tournamentBase, isPairs (Settings.custom_pairs; true
// when it cannot be read), the header numbers, totalTables and boardNumbers.
// The movement itself is not rebuilt: the .bws holds it.
void LoadEventState(TournamentState &state, const QString &bwsPath, BwsDatabase &db);
