#include "tests/support/TestFiles.h"

#include "base/BrixError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw BrixError(QStringLiteral("cannot write test file ") + path);
}

QByteArray readFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw BrixError(QStringLiteral("cannot read test file ") + path);
    return f.readAll();
}

void writeEmptyScoreFile(const QString &path, int records)
{
    QByteArray bytes(records * 2, '\0');
    for (int i = 0; i < records; ++i)
        qToLittleEndian<qint16>(30000, bytes.data() + 2 * i);
    writeFileBytes(path, bytes);
}

QString testDataPath(const QString &name)
{
    return qEnvironmentVariable("BRIX_TEST_DATA") + QLatin1Char('/') + name;
}

ProgramFilesVariables::ProgramFilesVariables()
{
    QList<QByteArray> names{"ProgramFiles"};
#if defined(Q_OS_WIN) && QT_POINTER_SIZE == 8
    names.append("ProgramFiles(x86)");
#endif
    for (const QByteArray &name : names)
        m_saved.push_back({name, qEnvironmentVariableIsSet(name.constData()), qgetenv(name.constData())});
}

ProgramFilesVariables::~ProgramFilesVariables()
{
    for (const Saved &s : m_saved) {
        if (s.was)
            qputenv(s.name.constData(), s.value);
        else
            qunsetenv(s.name.constData());
    }
}

void ProgramFilesVariables::set(const QVariant &value)
{
    for (const Saved &s : m_saved) {
        if (value.isValid())
            qputenv(s.name.constData(), value.toString().toLocal8Bit());
        else
            qunsetenv(s.name.constData());
    }
}

namespace {
bool writable(const QString &path)
{
    QFile probe(path);
    return probe.open(QIODevice::ReadWrite);
}

bool runChattr(const QString &flag, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("chattr"), {flag, path});
    return p.waitForFinished(10'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

ReadOnlyFile::ReadOnlyFile(const QString &path) : m_path(path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
#ifdef Q_OS_WIN
    if (writable(path)) {
        const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                     GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
        if (h != INVALID_HANDLE_VALUE)
            m_heldOpen = h;
    }
#else
    if (writable(path))
        m_immutable = runChattr(QStringLiteral("+i"), path);
#endif
    m_readOnly = !writable(path);
}

ReadOnlyFile::~ReadOnlyFile()
{
#ifdef Q_OS_WIN
    if (m_heldOpen)
        CloseHandle(static_cast<HANDLE>(m_heldOpen));
#endif
    if (m_immutable)
        runChattr(QStringLiteral("-i"), m_path);
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void keepSettingsIn(const QString &dir)
{
    // Through the environment, so that the programs a test starts (brixcli,
    // bmsim) read the same settings.
    qputenv("BRIX_SETTINGS_DIR", QFile::encodeName(dir));
}
