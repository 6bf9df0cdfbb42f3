#include "ExeVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>
#endif

#ifndef BRIX_VERSION
#define BRIX_VERSION ""
#endif

std::optional<ExeVersion> ParseExeVersion(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (text.isEmpty() || parts.size() > 4)
        return std::nullopt;
    quint16 numbers[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const uint n = parts.at(i).toUInt(&ok);
        if (!ok || n > 0xFFFF)
            return std::nullopt;
        numbers[i] = quint16(n);
    }
    return ExeVersion{numbers[0], numbers[1], numbers[2], numbers[3]};
}

#ifdef Q_OS_WIN
// The fixed part of the version resource of the running module's file:
// major and minor are the high and low word of the file version's upper
// 32 bits, release and build those of its lower 32 bits.
static std::optional<ExeVersion> versionResourceOfRunningExecutable()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return std::nullopt;
        if (n < path.size())
            break;
        if (path.size() >= 32768)
            return std::nullopt;
        path.resize(path.size() * 2);
    }
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.data(), &unused);
    if (size == 0)
        return std::nullopt;
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(path.data(), 0, size, data.data()))
        return std::nullopt;
    void *block = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", &block, &length) || !block || length < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    const auto *info = static_cast<const VS_FIXEDFILEINFO *>(block);
    return ExeVersion{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                      HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS)};
}
#endif

std::optional<ExeVersion> ReadExeVersion()
{
#ifdef Q_OS_WIN
    return versionResourceOfRunningExecutable();
#else
    return ParseExeVersion(QStringLiteral(BRIX_VERSION));
#endif
}

QString ExeName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
