#include "Win1250.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray toWin1250(const QString &text)
{
    QStringEncoder enc("windows-1250");
    if (!enc.isValid())
        return text.toLatin1();
    return enc.encode(text);
}

QString fromWin1250(const QByteArray &bytes)
{
    QStringDecoder dec("windows-1250");
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

bool win1250Available()
{
    return QStringEncoder("windows-1250").isValid();
}
