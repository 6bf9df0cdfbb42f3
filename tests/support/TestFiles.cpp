#include "TestFiles.h"

#include "BrixError.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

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
    if (writable(path))
        m_immutable = runChattr(QStringLiteral("+i"), path);
    m_readOnly = !writable(path);
}

ReadOnlyFile::~ReadOnlyFile()
{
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
