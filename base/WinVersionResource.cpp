/*
 * Reads the running program's file version in three steps: its own path, the version block of that
 * file, then the fixed part inside the block. A failure at any step gives an empty result, as does
 * every call off Windows.
 */
#include "base/WinVersionResource.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <vector>

std::optional<std::array<uint16_t, 4>> ReadOwnFileVersionResource()
{
    // The buffer grows until the path fits: an install folder may lie deeper
    // than MAX_PATH, and a cut path would name another file or none.
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return std::nullopt;
        // A path that was cut returns the full buffer size, so only a smaller length proves it
        // complete.
        if (length < path.size())
            break;
        // Doubling from 260 ends at 33280, past the longest Windows path.
        if (path.size() >= 32768)
            return std::nullopt;
        path.resize(path.size() * 2);
    }

    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.data(), &unused);
    if (size == 0)
        return std::nullopt; // no version resource
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path.data(), 0, size, block.data()))
        return std::nullopt;

    void *value = nullptr;
    UINT valueSize = 0;
    // The pointer received points into block, which must outlive its use.
    if (!VerQueryValueW(block.data(), L"\\", &value, &valueSize) || value == nullptr
        || valueSize < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    if (fixed->dwSignature != 0xFEEF04BD)
        return std::nullopt;
    return std::array<uint16_t, 4>{uint16_t(HIWORD(fixed->dwFileVersionMS)), uint16_t(LOWORD(fixed->dwFileVersionMS)),
                                   uint16_t(HIWORD(fixed->dwFileVersionLS)), uint16_t(LOWORD(fixed->dwFileVersionLS))};
}

#else

std::optional<std::array<uint16_t, 4>> ReadOwnFileVersionResource()
{
    return std::nullopt;
}

#endif
