#pragma once

#include <QByteArray>
#include <QString>

// Small helpers for tests that work on real files in a QTemporaryDir.
void writeFileBytes(const QString &path, const QByteArray &bytes);
QByteArray readFileBytes(const QString &path);
// A score file the way Tarn leaves it before results arrive: every slot 30000.
void writeEmptyScoreFile(const QString &path, int records);
QString testDataPath(const QString &name);
