#pragma once

#include <QByteArray>
#include <QString>

// Every text that crosses into Tarn's files, TARN.INI or the names base is
// Windows-1250. Conversion happens only at those edges, through one fixed
// table of the code page, the same on every platform and every Qt build (a
// named codec exists only where Qt was built with ICU, which Qt's own
// Windows builds are not).
//
// Bytes 0x00-0x7F are ASCII. The five bytes the code page leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) read as the code points of the same value,
// as Windows' own converter reads them, and are written back as those bytes.
// A character that Windows-1250 cannot hold is written as "?", one for each
// character (a pair of surrogates is one character), as Windows writes it.
QByteArray toWin1250(const QString &text);
QString fromWin1250(const QByteArray &bytes);
