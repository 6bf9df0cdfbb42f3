#include "StoredPaths.h"

#include "BrixError.h"
#include "TarnPath.h"
#include "TournamentState.h"
#include "Win1250.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
// TARN.INI is a few lines; anything this big is not it.
constexpr qint64 MaxTarnIniBytes = 4 * 1024 * 1024;

QByteArray withoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

QString existingFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString found = existingPathAnyCase(path);
    return QFileInfo(found).isFile() ? found : QString();
}
} // namespace

StoredPaths ReadStoredPaths()
{
    const QSettings stored(QStringLiteral("QVX"), QStringLiteral("Tarn Vornik"));
    return {stored.value(QStringLiteral("Tarn")).toString(), stored.value(QStringLiteral("BMPro")).toString()};
}

QString NamesBaseFromTarnIni(const QString &tarnIniPath)
{
    if (tarnIniPath.isEmpty())
        return {};
    QFile f(existingPathAnyCase(tarnIniPath));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    if (f.size() > MaxTarnIniBytes)
        throw BrixError(f.fileName() + QStringLiteral(": plik jest za duży jak na TARN.INI"));
    QString path;
    while (path.isEmpty() && !f.atEnd()) {
        const QString line = fromWin1250(withoutLineEnd(f.readLine()));
        if (line.trimmed().toUpper().left(10) == QLatin1String("[NAZWISKA]") && !f.atEnd())
            path = fromWin1250(withoutLineEnd(f.readLine()));
    }
    if (f.error() != QFileDevice::NoError)
        throw BrixError(f.fileName() + QStringLiteral(": błąd odczytu (") + f.errorString() + QLatin1Char(')'));
    return existingFile(path);
}

void ReadStartupPaths(TournamentState &state)
{
    const StoredPaths stored = ReadStoredPaths();
    state.bmproPath = existingFile(stored.bmpro);
    state.namesBasePath = NamesBaseFromTarnIni(stored.tarnIni);
}
