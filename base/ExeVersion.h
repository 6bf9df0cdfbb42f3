#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The four numbers of a program's version: major.minor.release.build.
struct ExeVersion
{
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;

    bool operator==(const ExeVersion &) const = default;
};

// The version of the running program, as both programs show it in their
// About box and brix in its splash. Empty when the program carries no
// version; the texts then fall back to the program's bare name.
//
// On Windows it is the file version of the running executable's version
// resource. Elsewhere there is no such resource, and the version the build
// set (CMake's project VERSION, compiled in as BRIX_VERSION) stands in.
std::optional<ExeVersion> ReadExeVersion();

// "3.0.0.3" -> {3, 0, 0, 3}. Missing parts are 0; text that is not a version
// of at most four numbers from 0 to 65535 gives nothing.
std::optional<ExeVersion> ParseExeVersion(const QString &text);

// The running program's file name without folder and extension ("brix").
QString ExeName();
