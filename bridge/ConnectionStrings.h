#pragma once

// The connection strings the bridge builds, and its choice among the
// installed drivers. Plain functions, so that the exact text is testable
// without a driver.

#include <optional>
#include <string>
#include <vector>

namespace bridge {

// The Access drivers that open a Jet 4.0 file, in the order they are
// preferred: the 32-bit Jet driver that Windows itself ships (the one
// Bridgemate Pro Control goes through), then the Access Database Engine's,
// which reads and writes the same format.
inline const char16_t *const JetDriver = u"Microsoft Access Driver (*.mdb)";
inline const char16_t *const AceDriver = u"Microsoft Access Driver (*.mdb, *.accdb)";

// The installed Access driver to use, or none.
std::optional<std::u16string> pickAccessDriver(const std::vector<std::u16string> &installed);
// The installed SQLite 3 ODBC driver to use: a registered name ("SQLite3",
// "SQLite3 ODBC Driver"), else the library where Debian puts it; or none.
std::optional<std::u16string> pickSqliteDriver(const std::vector<std::u16string> &installed);

// Whether a driver name is one of the Access drivers.
bool isAccessDriver(const std::u16string &driver);

// A path cannot carry ';', '{' or '}': inside a connection string they would
// end the value or quote it, so the path could name other keywords. Returns
// the text of the refusal, or nothing when the path is fine.
std::optional<std::u16string> unsafePathReason(const std::u16string &path);

// Driver={...};DBQ=path;ExtendedAnsiSQL=1 - ANSI-92 mode, without which Jet
// reads a DEFAULT clause in CREATE TABLE as a syntax error.
std::u16string accessConnectionString(const std::u16string &driver, const std::u16string &path);
// Driver={...};Database=path;Timeout=ms;NoCreat=1 - the driver waits up to the
// busy timeout for another program's lock, and never makes a missing file.
std::u16string sqliteConnectionString(const std::u16string &driver, const std::u16string &path, int busyTimeoutMs);

// The attributes SQLConfigDataSource takes to make an empty Jet 4.0 file:
// CREATE_DBV4="path" General, each attribute ended by a NUL and the list by
// another.
std::u16string createDbV4Attributes(const std::u16string &path);

} // namespace bridge
