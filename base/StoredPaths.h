#pragma once

#include <QString>

// The two paths that brixset stores and brix reads at start-up: the
// settings of organisation "QVX", application "Tarn Vornik", values "Tarn"
// (TARN.INI) and "BMPro" (BMPro.exe), both as text. Both programs use the
// same root: on Windows the registry key
// HKEY_CURRENT_USER\Software\QVX\Tarn Vornik, elsewhere the user's settings
// file QVX/Tarn Vornik.conf. Reading never creates them; a missing value
// reads as empty text.
struct StoredPaths
{
    QString tarnIni;
    QString bmpro;
};
StoredPaths ReadStoredPaths();

// Stores both paths as they are, creating the key where it is missing (a
// new machine has none yet, and the director's choice must not be lost).
// Throws BrixError naming the place when the settings cannot be written.
void WriteStoredPaths(const StoredPaths &paths);

// What brixset offers for a stored path that is missing or names no
// existing file: "X:\EXE\TARN.INI", and the program-files folder
// (ProgramFilesFolder(), "C:\Program Files" when it is empty) followed by
// "\Bridgemate Pro\BMPro.exe".
QString DefaultTarnIniPath();
QString DefaultBmproPath();

// The program-files folder of 32-bit programs, where Bridgemate Pro Control
// lives: the environment variable "ProgramFiles", or "ProgramFiles(x86)" for
// a 64-bit brix on Windows. Empty when the variable is unset.
QString ProgramFilesFolder();

// The paths brixset shows when it opens: each stored path that names an
// existing file, as stored, otherwise its default.
StoredPaths OfferedPaths();

// The existing file `path` names, whatever the case of its name (brix reads
// Tarn's files from Windows), or empty text when there is no such file (a
// folder is no file).
QString ExistingFile(const QString &path);

// The names base that TARN.INI names: the line after a line whose trimmed,
// upper-cased first ten characters are "[NAZWISKA]", taken unchanged; an
// empty line there lets the search go on to a later header. Empty when the
// file cannot be opened, names nothing, or names a file that does not exist.
// A read error of an opened file throws BrixError naming it.
QString NamesBaseFromTarnIni(const QString &tarnIniPath);

// What brix keeps of them at its start: the names base (from TARN.INI) and
// BMPro.exe, each empty when it names no existing file.
struct StartupPaths
{
    QString namesBasePath;
    QString bmproPath;
};
StartupPaths ReadStartupPaths();
