/*
 * Chooses an ODBC driver from the installed names and builds the texts that open or create a
 * database with it. Paths are inserted as they stand, so unsafePathReason has to pass a path
 * before a connection string is built from it.
 */
#include "bridge/ConnectionStrings.h"

#include "bridge/TextUtil.h"

#include <filesystem>

namespace bridge {

namespace {
bool sameName(const std::u16string &a, const std::u16string &b)
{
    return lowerAscii(a) == lowerAscii(b);
}
} // namespace

bool isAccessDriver(const std::u16string &driver)
{
    return sameName(driver, JetDriver) || sameName(driver, AceDriver);
}

std::optional<std::u16string> pickAccessDriver(const std::vector<std::u16string> &installed)
{
    // The preference is the outer loop, so Jet wins wherever it stands in the list; the name is
    // returned as installed.
    for (const char16_t *wanted : {JetDriver, AceDriver})
        for (const std::u16string &name : installed)
            if (sameName(name, wanted))
                return name;
    return std::nullopt;
}

std::optional<std::u16string> pickSqliteDriver(const std::vector<std::u16string> &installed)
{
    // A part of the name is enough: "SQLite3 ODBC Driver" matches.
    for (const std::u16string &name : installed)
        if (lowerAscii(name).find(u"sqlite3") != std::u16string::npos)
            return name;
    for (const char *path : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/i386-linux-gnu/odbc/libsqlite3odbc.so",
                             "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/odbc/libsqlite3odbc.so",
                             "/usr/lib64/libsqlite3odbc.so", "/usr/local/lib/libsqlite3odbc.so"}) {
        std::error_code ec;
        // With an error code, a path that cannot be examined counts as absent instead of throwing.
        // The library's path then takes the place of a driver name.
        if (std::filesystem::exists(path, ec))
            return fromUtf8(path);
    }
    return std::nullopt;
}

std::optional<std::u16string> unsafePathReason(const std::u16string &path)
{
    if (path.empty())
        return std::u16string(u"pusta ścieżka bazy danych");
    // A NUL is refused too, as it would cut the string short.
    for (char16_t c : path)
        if (c == u';' || c == u'{' || c == u'}' || c == u'\0')
            return path + u": ścieżka zawiera znak ';', '{' lub '}', którego połączenie ODBC nie przyjmie; przenieś plik";
    return std::nullopt;
}

std::u16string accessConnectionString(const std::u16string &driver, const std::u16string &path)
{
    return u"Driver={" + driver + u"};DBQ=" + path + u";ExtendedAnsiSQL=1";
}

std::u16string sqliteConnectionString(const std::u16string &driver, const std::u16string &path, int busyTimeoutMs)
{
    // The driver reads an empty or zero timeout as its own default of 100 s.
    const int timeout = busyTimeoutMs < 1 ? 1 : busyTimeoutMs;
    return u"Driver={" + driver + u"};Database=" + path + u";Timeout=" + fromUtf8(std::to_string(timeout))
        + u";NoCreat=1";
}

std::u16string createDbV4Attributes(const std::u16string &path)
{
    std::u16string a = u"CREATE_DBV4=\"" + path + u"\" General";
    // The NULs are pushed singly, because appending a literal stops at its first NUL.
    a.push_back(u'\0');
    a.push_back(u'\0');
    return a;
}

} // namespace bridge
