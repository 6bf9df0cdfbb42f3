#pragma once

// Texts as they reach the logic from the .bws: any QString, including lone
// surrogates and characters outside Latin-1.

#include <QByteArray>
#include <QString>

namespace fuzz {

// `raw16`: the bytes are UTF-16 code units as they are (any sequence, valid
// or not); otherwise UTF-8, which keeps ASCII texts easy for the fuzzer.
inline QString textFrom(const QByteArray &bytes, bool raw16)
{
    if (!raw16)
        return QString::fromUtf8(bytes);
    QString s;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        s.append(QChar(char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8))));
    return s;
}

} // namespace fuzz
