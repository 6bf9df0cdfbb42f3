#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

// Small helpers for tests that work on real files in a QTemporaryDir.
void writeFileBytes(const QString &path, const QByteArray &bytes);
QByteArray readFileBytes(const QString &path);
// A score file the way Tarn leaves it before results arrive: every slot 30000.
void writeEmptyScoreFile(const QString &path, int records);
QString testDataPath(const QString &name);

// File names as the platform compares them. Windows ignores case: a file made
// as A.INF is opened, and named in a message, as A.inf when that is how the
// program asks for it; elsewhere the program finds A.INF and names that.
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif
inline bool samePath(const QString &a, const QString &b) { return a.compare(b, FileNameCase) == 0; }

// Keeps every setting of the test and of the programs it starts (the stored
// paths, the player database's location, the PIN code) in INI files in `dir`,
// never in the user's own settings or the registry.
void keepSettingsIn(const QString &dir);

// The environment variables that name the program-files folder where
// Bridgemate Pro Control lives: "ProgramFiles", and on 64-bit Windows also
// "ProgramFiles(x86)", which a 64-bit brix reads first. set() gives them all
// one value (an invalid QVariant unsets them); they are restored when the
// object goes.
class ProgramFilesVariables
{
public:
    ProgramFilesVariables();
    ~ProgramFilesVariables();
    void set(const QVariant &value);

private:
    struct Saved
    {
        QByteArray name;
        bool was = false;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

// Makes a file read-only the way a director would meet it (Tarn holding it,
// a read-only share). An administrator may write read-only files, so there
// the file is also made immutable (chattr); Wine run by root writes them too,
// so on Windows the file is also held open with a share mode that denies
// writing, as Tarn may hold it. isReadOnly() is false when the file stays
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
    void *m_heldOpen = nullptr; // Windows: the handle that denies writing
};
