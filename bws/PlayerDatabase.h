#pragma once

#include <QString>

// The Ludex program's player database, as far as this subsystem needs it:
// where it is and whether it holds any players. Looking players up belongs
// to the identifier lookup.

// The path Ludex keeps under its own settings key (on Windows
// HKEY_CURRENT_USER\Software\QVX\Ludex, value "DatabaseName"); empty when
// there is none.
QString PlayerDatabasePath();

// True when the player database is named, opens and its table [players] holds
// at least one row. Every failure on the way means "no player database";
// nothing is reported.
bool PlayerDatabaseHasPlayers();
