#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The file version in the fixed part of the running program's own version
// resource, as Windows keeps it: major and minor are the high and low word of
// its most significant 32 bits, release and build those of its least
// significant 32 bits. The executable is the one the system reports for the
// running module, by its full path.
//
// Empty when the executable carries no version resource, and always empty off
// Windows, where programs have none (the version the build compiled in stands
// in for it there). Plain C++ and the Windows API, so that it can be built
// into any program, Qt or not.
std::optional<std::array<uint16_t, 4>> ReadOwnFileVersionResource();
