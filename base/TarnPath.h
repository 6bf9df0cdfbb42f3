#pragma once

#include <QString>

// Tarn's files come from Windows, where the case of a name does not matter.
// tarnPath() gives base + extension: an existing file whatever the case of
// its name (T1.INF, t1.inf), otherwise the spelling given, which is the one
// the program writes.
QString tarnPath(const QString &base, const QString &extension);

// The same for a whole path chosen by the director or a script.
QString existingPathAnyCase(const QString &path);

// Path without its extension: everything from the last "." of the file name on.
QString cutExtension(const QString &path);
