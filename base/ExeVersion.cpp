/*
 * Supplies the running program's version and name. On Windows the version comes from the program
 * file's own version resource, elsewhere from the BRIX_VERSION text set at build time, and either
 * may yield nothing.
 */
#include "base/ExeVersion.h"

#include "base/Numbers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "base/WinVersionResource.h"

#ifndef BRIX_VERSION
#define BRIX_VERSION ""
#endif

std::optional<ExeVersion> ParseExeVersion(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (text.isEmpty() || parts.size() > 4)
        return std::nullopt;
    // Parts left out stay 0, so "3.1" reads as 3, 1, 0, 0.
    quint16 numbers[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<int32_t> n = ToInt32(parts.at(i), NumberRule::Typed);
        // Each part must fit 16 bits. Without this check 65536 would turn into 0 in the conversion
        // below.
        if (!n || *n < 0 || *n > 0xFFFF)
            return std::nullopt;
        numbers[i] = quint16(*n);
    }
    return ExeVersion{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<ExeVersion> ReadExeVersion()
{
#ifdef Q_OS_WIN
    const std::optional<std::array<uint16_t, 4>> v = ReadOwnFileVersionResource();
    if (!v)
        return std::nullopt;
    return ExeVersion{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
#else
    return ParseExeVersion(QStringLiteral(BRIX_VERSION));
#endif
}

QString ExeName()
{
    // Needs the application object to exist. Only the last extension is removed: "brix.old.exe"
    // gives "brix.old".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
