#pragma once

// Which driver errors mean "another program holds the database": the
// terminals' server writing, Bridgemate Pro Control opening the file. Such an
// error is worth another try at the next pass; every other error is not.

#include "bridge/BridgeProtocol.h"

#include <cstdint>
#include <string>

namespace bridge {

// One diagnostic record of the driver: SQLSTATE, native code and text.
// Jet's lock errors by their Jet numbers (3218 "Could not update; currently
// locked", 3260, 3045 "file already in use", 3734 "placed in a state ...",
// and their kin), however the driver signs them, or by their English words;
// SQLite's by its result codes SQLITE_BUSY and SQLITE_LOCKED (also as
// extended codes) or "database is locked"; any engine's by the timeout
// states HYT00/S1T00.
bool isLockError(Engine engine, const std::u16string &sqlstate, int32_t native, const std::u16string &text);

} // namespace bridge
