/*
 * Keeps the paths of TARN.INI and BMPro.exe in the user's settings and works out from them which
 * files can be used. Reading returns the stored text unchecked; the offered and start-up paths
 * then test it against the disk, one replacing a dead path by a default, the other by empty text.
 * The names base takes one more step, as its path is read out of TARN.INI. Failed writes and
 * failed reads of an opened file throw BrixError, while absent files only give empty text.
 */
#include "base/StoredPaths.h"

#include "base/BrixError.h"
#include "base/TarnPath.h"
#include "base/UserSettings.h"
#include "base/Win1250.h"

#include <QFile>
#include <QFileInfo>

namespace {
// TARN.INI is a few lines; anything this big is not it.
constexpr qint64 MaxTarnIniBytes = 4 * 1024 * 1024;

QByteArray withoutLineEnd(QByteArray line)
{
    // Takes off "\r\n" as well as a single "\n", but leaves spaces, which may belong to a path.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

const QString Organisation = QStringLiteral("QVX");
const QString Application = QStringLiteral("Tarn Vornik");
const QString TarnValue = QStringLiteral("Tarn");
const QString BmproValue = QStringLiteral("BMPro");
} // namespace

QString ExistingFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString found = existingPathAnyCase(path);
    // existingPathAnyCase hands back its argument when nothing matches, so existence still has to
    // be tested here; isFile also rules out folders.
    return QFileInfo(found).isFile() ? found : QString();
}

StoredPaths ReadStoredPaths()
{
    UserSettings stored(Organisation, Application);
    return {stored.value(TarnValue).toString(), stored.value(BmproValue).toString()};
}

void WriteStoredPaths(const StoredPaths &paths)
{
    UserSettings stored(Organisation, Application);
    stored.setValue(TarnValue, paths.tarnIni);
    stored.setValue(BmproValue, paths.bmpro);
    // setValue only changes QSettings' memory; without sync() a failed write would not yet show in
    // status().
    stored.sync();
    if (stored.status() != QSettings::NoError)
        throw BrixError(QStringLiteral("Nie udało się zapisać ścieżek w ") + stored.fileName());
}

QString DefaultTarnIniPath()
{
    return QStringLiteral("X:\\EXE\\TARN.INI");
}

QString DefaultBmproPath()
{
    QString programFiles = ProgramFilesFolder();
    if (programFiles.isEmpty())
        programFiles = QStringLiteral("C:\\Program Files");
    return programFiles + QStringLiteral("\\Bridgemate Pro\\BMPro.exe");
}

QString ProgramFilesFolder()
{
#if defined(Q_OS_WIN) && QT_POINTER_SIZE == 8
    // Bridgemate Pro Control, like every program of the Jet 4.0 world, is a
    // 32-bit program and installs where a 32-bit program's ProgramFiles
    // points. A 64-bit brix on 64-bit Windows reads the 64-bit folder there;
    // the 32-bit one is ProgramFiles(x86).
    const QString x86 = qEnvironmentVariable("ProgramFiles(x86)");
    if (!x86.isEmpty())
        return x86;
#endif
    return qEnvironmentVariable("ProgramFiles");
}

StoredPaths OfferedPaths()
{
    const StoredPaths stored = ReadStoredPaths();
    // The stored spelling is kept even when the file was found under another case.
    return {ExistingFile(stored.tarnIni).isEmpty() ? DefaultTarnIniPath() : stored.tarnIni,
            ExistingFile(stored.bmpro).isEmpty() ? DefaultBmproPath() : stored.bmpro};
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
    // Goes on past a header followed by an empty line, because path is then still empty.
    while (path.isEmpty() && !f.atEnd()) {
        const QString line = fromWin1250(withoutLineEnd(f.readLine()));
        // Only the header is trimmed and upper-cased: " [Nazwiska] x" matches too. The atEnd()
        // test covers a header on the last line, which has no path after it.
        if (line.trimmed().toUpper().left(10) == QLatin1String("[NAZWISKA]") && !f.atEnd())
            path = fromWin1250(withoutLineEnd(f.readLine()));
    }
    // A failed readLine also returns empty bytes, so without this check a read error would look
    // like a file with no names base.
    if (f.error() != QFileDevice::NoError)
        throw BrixError(f.fileName() + QStringLiteral(": błąd odczytu (") + f.errorString() + QLatin1Char(')'));
    return ExistingFile(path);
}

StartupPaths ReadStartupPaths()
{
    const StoredPaths stored = ReadStoredPaths();
    return {NamesBaseFromTarnIni(stored.tarnIni), ExistingFile(stored.bmpro)};
}
