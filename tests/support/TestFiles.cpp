#include "TestFiles.h"

#include "BrixError.h"

#include <QFile>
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
