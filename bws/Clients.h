#pragma once

#include <QString>

class BwsDatabase;

// The computers serving a .bws, and what its Settings say of the event.

// The name this computer is registered under in [Clients]: Windows' own
// (GetComputerNameW), elsewhere the host's name.
QString ComputerName();

// Registers this computer in [Clients] (once: the first row of its name
// counts) and makes it the server of every table.
void RegisterAsServer(BwsDatabase &db);

// isPairs as the .bws records it: Settings.custom_pairs of the first row,
// true when the column or the row cannot be read (an older database).
bool ReadIsPairs(BwsDatabase &db);
