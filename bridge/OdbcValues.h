#pragma once

// How values cross between the protocol and ODBC: the binding rules of every
// parameter (see OdbcSession.h) and the reading of every column.

#include "bridge/OdbcSession.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace bridge {

inline SQLWCHAR *wide(std::u16string &s)
{
    return reinterpret_cast<SQLWCHAR *>(s.data());
}

inline SQLWCHAR *wide(const std::u16string &s)
{
    return reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(s.data()));
}

// A failure of the bridge's own (not the driver's).
Failure bridgeFailure(const char16_t *sqlstate, std::u16string text);
[[noreturn]] void refuse(const char16_t *sqlstate, std::u16string text, int32_t row = -1);

// Storage the driver reads at SQLExecute: it must stay where it is from
// binding to execution, one for each parameter.
struct Bound
{
    SQLINTEGER i32 = 0;
    unsigned char bit = 0;
    double d = 0;
    SQL_TIMESTAMP_STRUCT ts{};
    SQLLEN indicator = 0;
};

// Refuses a parameter set that the Access driver would not take (an integer
// beyond 32 bits), before anything is bound. `row` names the row of a batch.
void checkParams(const std::vector<Param> &params, size_t begin, size_t end, int32_t row);

// Binds params[begin, end) as parameters 1.. of the statement; `bound` has
// room for them. Returns the first failing SQLBindParameter's code.
SQLRETURN bindParams(SQLHSTMT stmt, std::vector<Param> &params, size_t begin, size_t end, std::vector<Bound> &bound);

// The protocol's type for a column of this SQL type.
Type typeOfColumn(SQLSMALLINT sqlType);

// One value of the current row, appended to `out` as a protocol value.
// False when the driver failed (its diagnostics are on the statement).
bool fetchValue(SQLHSTMT stmt, SQLUSMALLINT column, Type type, Writer &out, std::vector<SQLWCHAR> &buffer);
std::u16string fetchText(SQLHSTMT stmt, SQLUSMALLINT column, bool &ok);

} // namespace bridge
