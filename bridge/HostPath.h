#pragma once

#include <string>

namespace bridge {

// The path of a database file as the ODBC driver must be given it.
//
// On Windows that is the path itself. Under Wine it is not: Wine's odbc32
// hands every ODBC call to the host's driver manager (unixODBC) and so to a
// Linux driver, which opens files by their Linux path and knows nothing of
// drive letters. There the Windows path (Z:\home\..., C:\users\...) becomes
// the host's path through Wine's own conversion. Elsewhere, and where the
// conversion fails, the path is returned unchanged.
std::u16string driverFilePath(const std::u16string &path);

// Whether this process runs under Wine.
bool underWine();

} // namespace bridge
