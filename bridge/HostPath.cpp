#include "bridge/HostPath.h"

#include "bridge/TextUtil.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace bridge {

#ifdef _WIN32
namespace {
// Both are exported by Wine's own DLLs and by no Windows: their presence is
// how a program tells that it runs under Wine.
using WineGetVersion = const char *(__cdecl *)();
using WineGetUnixFileName = char *(__cdecl *)(const wchar_t *);

// A function exported by `module` under `name`, as a function pointer of no
// particular type (the one every other is cast from).
using AnyFunction = void (*)();
AnyFunction wineExport(const wchar_t *module, const char *name)
{
    const HMODULE m = GetModuleHandleW(module);
    return m ? reinterpret_cast<AnyFunction>(GetProcAddress(m, name)) : nullptr;
}
} // namespace

bool underWine()
{
    static const bool wine = wineExport(L"ntdll.dll", "wine_get_version") != nullptr;
    return wine;
}

std::u16string driverFilePath(const std::u16string &path)
{
    if (!underWine())
        return path;
    const auto convert =
        reinterpret_cast<WineGetUnixFileName>(wineExport(L"kernel32.dll", "wine_get_unix_file_name"));
    if (!convert)
        return path;
    // The conversion allocates the UTF-8 host path on the process heap.
    char *unixPath = convert(reinterpret_cast<const wchar_t *>(path.c_str()));
    if (!unixPath)
        return path;
    std::u16string converted = fromUtf8(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return converted;
}
#else
bool underWine()
{
    return false;
}

std::u16string driverFilePath(const std::u16string &path)
{
    return path;
}
#endif

} // namespace bridge
