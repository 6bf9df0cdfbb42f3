#include "bridge/LockErrors.h"

#include "bridge/TextUtil.h"

#include <algorithm>
#include <cstdlib>

namespace bridge {

namespace {

// Jet's errors for a page, record, table or file that another user or
// process holds.
constexpr int32_t JetLockErrors[] = {
    3006, // database is exclusively locked
    3008, // table already opened exclusively by another user
    3009, // table cannot be locked: currently in use
    3045, // could not use the file: already in use
    3046, // could not save: currently locked by another user
    3050, // could not lock file
    3158, // could not save record: currently locked by another user
    3186, // could not save: currently locked by user on machine
    3187, // could not read: currently locked by user on machine
    3188, // could not update: locked by another session on this machine
    3189, // table is exclusively locked by user on machine
    3196, // database already in use by another person or process
    3197, // another user is changing the same data at the same time
    3202, // could not save: currently locked by another user
    3211, // could not lock table: in use by another person or process
    3212, // could not lock table: in use by user on machine
    3218, // could not update: currently locked
    3260, // could not update: currently locked by user on machine
    3261, // table is exclusively locked by user on machine
    3262, // could not lock table: in use by user on machine
    3624, // could not read the record: currently locked by another user
    3734, // database placed in a state by user that prevents opening or locking
};

bool contains(const std::u16string &haystack, const char16_t *needle)
{
    return haystack.find(needle) != std::u16string::npos;
}

} // namespace

bool isLockError(Engine engine, const std::u16string &sqlstate, int32_t native, const std::u16string &text)
{
    if (sqlstate == u"HYT00" || sqlstate == u"S1T00")
        return true;
    const std::u16string lower = lowerAscii(text);
    if (engine == Engine::Sqlite) {
        const int32_t primary = native & 0xff;
        if (native > 0 && (primary == 5 || primary == 6))
            return true;
        return contains(lower, u"database is locked") || contains(lower, u"database table is locked")
            || contains(lower, u"database schema is locked");
    }
    const int32_t code = native == INT32_MIN ? 0 : std::abs(native);
    if (std::find(std::begin(JetLockErrors), std::end(JetLockErrors), code) != std::end(JetLockErrors))
        return true;
    for (const char16_t *words : {u"currently locked", u"could not lock", u"already in use", u"exclusively locked",
                                  u"opened exclusively", u"locked by user", u"currently in use", u"placed in a state"})
        if (contains(lower, words))
            return true;
    return false;
}

} // namespace bridge
