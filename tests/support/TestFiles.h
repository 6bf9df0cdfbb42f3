#pragma once

#include <QByteArray>
#include <QString>

// Small helpers for tests that work on real files in a QTemporaryDir.
void writeFileBytes(const QString &path, const QByteArray &bytes);
QByteArray readFileBytes(const QString &path);
// A score file the way Tarn leaves it before results arrive: every slot 30000.
void writeEmptyScoreFile(const QString &path, int records);
QString testDataPath(const QString &name);

// Keeps every setting of the test and of the programs it starts (the stored
// paths, the player database's location, the PIN code) in INI files in `dir`,
// never in the user's own settings or the registry.
void keepSettingsIn(const QString &dir);

// Makes a file read-only the way a director would meet it (Tarn holding it,
// a read-only share). An administrator may write read-only files, so there
// the file is also made immutable. Returns false when the file stays
// writable; a ReadOnlyFile restores it when it goes.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path);
    ~ReadOnlyFile();
    bool isReadOnly() const { return m_readOnly; }

private:
    QString m_path;
    bool m_immutable = false;
    bool m_readOnly = false;
};
