#pragma once

#include <QString>

struct TournamentState;

// The two paths that brixset stores and brix reads at start-up: the
// settings of organisation "QVX", application "Tarn Vornik" (on Windows the
// registry key Software\QVX\Tarn Vornik), values "Tarn" (TARN.INI) and
// "BMPro" (BMPro.exe). Reading never creates them.
struct StoredPaths
{
    QString tarnIni;
    QString bmpro;
};
StoredPaths ReadStoredPaths();

// The names base that TARN.INI names: the line after a line whose trimmed,
// upper-cased first ten characters are "[NAZWISKA]", taken unchanged; an
// empty line there lets the search go on to a later header. Empty when the
// file cannot be opened, names nothing, or names a file that does not exist.
// A read error of an opened file throws BrixError naming it.
QString NamesBaseFromTarnIni(const QString &tarnIniPath);

// What the main window keeps of them: namesBasePath (from TARN.INI) and
// bmproPath, each empty when it names no existing file.
void ReadStartupPaths(TournamentState &state);
