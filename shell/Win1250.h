#pragma once

#include <QByteArray>
#include <QString>

// Every text that crosses into Tarn's files or the .bws is Windows-1250.
// Conversion happens only at those edges.
QByteArray toWin1250(const QString &text);
QString fromWin1250(const QByteArray &bytes);
bool win1250Available();
