/*
 * Finds files by name regardless of case, and splits off extensions. A path that exists as spelled
 * wins; only otherwise is its folder searched.
 */
#include "base/TarnPath.h"

#include <QDir>
#include <QFileInfo>

QString existingPathAnyCase(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const QDir dir = info.dir();
    if (!dir.exists())
        return path;
    const QString wanted = info.fileName();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return path;
}

QString tarnPath(const QString &base, const QString &extension)
{
    return existingPathAnyCase(base + extension);
}

QString cutExtension(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const int sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // A dot before the last separator belongs to a folder: "a.b/T1" stays whole. With neither
    // present both are -1.
    if (dot <= sep)
        return path;
    return path.left(dot);
}
