/*
 * Starts an external program on a database file and turns a failed start into a number and a
 * Polish message. LaunchBmpro is the whole path: it settles the program, starts it, and prompts if
 * that failed. On Windows the shell does the start and supplies the code; elsewhere the file is
 * checked first and QProcess starts it detached, with errors translated to the shell's numbers.
 */
#include "bws/BmproLauncher.h"

#include "base/MessageTexts.h"
#include "base/Prompts.h"
#include "base/StoredPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <string>
#else
#include <cstring>
#endif

QString BmproProgramPath(const QString &bmproPath)
{
    if (!bmproPath.isEmpty())
        return bmproPath;
    return ProgramFilesFolder() + QStringLiteral("\\Bridgemate Pro\\BMPro.exe");
}

QString BmproParameters(const QString &bwsPath)
{
    // In Windows' own form: a path brix holds with "/" is still read by a
    // program that looks for "\" in it.
    return QStringLiteral("/f:[") + QDir::toNativeSeparators(bwsPath) + QStringLiteral("] /s /r /m");
}

QStringList BmproArguments(const QString &bwsPath)
{
    // The path with its brackets is one list element, so spaces in it do not split the argument.
    return {QStringLiteral("/f:[") + QDir::toNativeSeparators(bwsPath) + QLatin1Char(']'), QStringLiteral("/s"), QStringLiteral("/r"),
            QStringLiteral("/m")};
}

#ifndef Q_OS_WIN
namespace {

// The shell's numbers for the failures they share with the system's.
int shellCode(int error)
{
    switch (error) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EACCES:
    case EPERM:
        return 5;
    case ENOMEM:
        return 8;
    case ENOEXEC:
        return 11;
    default:
        return error;
    }
}

// QProcess reports why the start failed only in words; find the system error
// whose words they are.
int errorFromText(const QString &text)
{
    // Tries the error numbers in ascending order and takes the first whose words occur in the
    // text; 0 means none did.
    for (int e = 1; e < 200; ++e) {
        const QString words = QString::fromLocal8Bit(std::strerror(e));
        if (!words.startsWith(QLatin1String("Unknown error")) && text.contains(words, Qt::CaseInsensitive))
            return e;
    }
    return 0;
}

} // namespace
#endif

BmproStart StartBmpro(const QString &program, const QString &bwsPath)
{
#ifdef Q_OS_WIN
    // Both strings are held in locals because ShellExecuteW receives pointers into them.
    const std::wstring file = program.toStdWString();
    const std::wstring parameters = BmproParameters(bwsPath).toStdWString();
    const INT_PTR code = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.c_str(), parameters.c_str(), L"", SW_SHOW));
    // The shell documents every value up to and including 32 as a failure.
    return {code > 32, int(code)};
#else
    const QFileInfo info(program);
    // Tells a missing file (2) from a missing folder (3) before any start is tried.
    if (!info.exists())
        return {false, info.absoluteDir().exists() ? 2 : 3};
    if (info.isDir() || !info.isExecutable())
        return {false, 5};
    QProcess process;
    process.setProgram(program);
    process.setArguments(BmproArguments(bwsPath));
    if (process.startDetached())
        return {true, 42};
    // An unrecognised reason becomes 31, which has no text of its own and is shown as "Błąd
    // wykonania:31".
    const int error = errorFromText(process.errorString());
    return {false, error == 0 ? 31 : shellCode(error)};
#endif
}

QString BmproFailureText(int code)
{
    switch (code) {
    case 0:
    case 8:
        return QStringLiteral("Brak zasobów.");
    case 2:
        return QStringLiteral("Nie znaleziono pliku");
    case 3:
        return QStringLiteral("Nie znaleziono kartoteki.");
    case 5:
        return QStringLiteral("Dostęp zabroniony.");
    case 11:
        return QStringLiteral("Uszkodzony plik.");
    default:
        return QStringLiteral("Błąd wykonania:") + QString::number(code);
    }
}

BmproStart LaunchBmpro(const QString &bmproPath, const QString &bwsPath, MessagePrompts &prompts)
{
    // The result goes back to the caller in both cases, after the message has been shown on
    // failure.
    const BmproStart start = StartBmpro(BmproProgramPath(bmproPath), bwsPath);
    if (!start.started)
        prompts.askMessage(BmproFailureText(start.code), MessageKind::Error, MessageButton::Ok);
    return start;
}
