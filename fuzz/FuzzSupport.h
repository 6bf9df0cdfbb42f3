#pragma once

// Pieces shared by the fuzz targets: a cursor over the fuzz input, a scratch
// directory for the files a director names, and a director that answers from
// the input without ever blocking.

#include "base/BrixError.h"
#include "event/ScriptedPrompts.h"
#include "files/tournament/SectorCheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace fuzz {

// Reads fixed-size values from the front of the input; past the end every
// read gives zeros, so a short input is still a valid (if dull) case.
class Cursor
{
public:
    Cursor(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    int32_t int32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(byte()) << (8 * i);
        return int32_t(v);
    }
    bool flag() { return byte() & 1; }
    // Bytes up to (not including) the next `separator`, which is consumed.
    QByteArray until(char separator)
    {
        const size_t start = m_pos;
        while (m_pos < m_size && char(m_data[m_pos]) != separator)
            ++m_pos;
        QByteArray out(reinterpret_cast<const char *>(m_data + start), qsizetype(m_pos - start));
        if (m_pos < m_size)
            ++m_pos;
        return out;
    }
    QByteArray rest()
    {
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(m_size - m_pos));
        m_pos = m_size;
        return out;
    }
    bool atEnd() const { return m_pos >= m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Splits `bytes` at every `marker` byte; there is always at least one part.
inline QList<QByteArray> splitAt(const QByteArray &bytes, char marker) { return bytes.split(marker); }

// One directory for the whole fuzzing process: the pattern files the
// director is asked for.
// /dev/shm keeps the many small writes off the disk where it exists.
class Scratch
{
public:
    static Scratch &instance()
    {
        static Scratch s;
        return s;
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "fuzz: cannot write scratch file %s\n", qPrintable(path(name)));
            std::abort();
        }
    }

private:
    Scratch()
    {
        const QString root = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        m_dir = std::make_unique<QTemporaryDir>(root + QStringLiteral("/brix-fuzz-XXXXXX"));
        if (!m_dir->isValid()) {
            std::fprintf(stderr, "fuzz: cannot create a scratch directory\n");
            std::abort();
        }
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The director, played by the input: the scripted prompts of the tests,
// answering from the input's bytes. Every question gets an answer at once;
// the sector check grid is shown a bounded number of times and then accepted
// or abandoned, so a reader can never wait on it for ever.
class Director
{
public:
    // `script` supplies the answers in order (cycled); `pattern` is the
    // pattern file offered when the grid asks to load one (none: cancelled).
    // The pattern is written to the scratch folder only when it is asked for.
    Director(QByteArray script, std::optional<QByteArray> pattern)
        : m_script(std::move(script)), m_pattern(std::move(pattern))
    {
        prompts.onMessage = [this](const ScriptedPrompts::Asked &) -> std::optional<DialogResult> {
            if (prompts.asked.size() > 1000) {
                std::fprintf(stderr, "fuzz: more than 1000 messages for one input\n");
                std::abort();
            }
            static const DialogResult answers[] = {DialogResult::Yes, DialogResult::No, DialogResult::Cancel};
            return answers[next() % 3];
        };
        prompts.onSectorKind = [this](const std::array<bool, 4> &enabled) {
            const uint8_t b = next();
            const int k = b % 5;
            if (k == 4)
                return SectorKind::Closed;
            // A director can only pick an offered kind; the input may still ask
            // for one that is not, to see the reader cope (high bit set).
            if (!enabled[size_t(k)] && !(b & 0x80))
                return SectorKind::Closed;
            return SectorKind(int(SectorKind::ReservoirHowell) + k);
        };
        prompts.onSectorCheck = [this](SectorCheckGrid &grid) {
            // A few edits of the table and round cells, as a director types them.
            const int edits = next() % 4;
            for (int i = 0; i < edits; ++i) {
                grid.helpChecked = next() & 1;
                const int column = 2 + (next() & 1);
                const int row = grid.entryCount > 0 ? 1 + next() % grid.entryCount : 1;
                const uint8_t v = next();
                const QString text = (v & 0x80) ? QStringLiteral("x%1").arg(v) : QString::number(int(v) - 8);
                StringGrid1SetEditText(grid, column, row, text);
            }
            if (++m_presses > 25)
                return (next() & 1) ? 1 : 2;
            static const int answers[] = {1, 2, 4, 5, 6, 7, 6, 0};
            return answers[next() % 8];
        };
        prompts.onPatternToLoad = [this] {
            if (!m_pattern || !(next() & 1))
                return QString();
            Scratch::instance().write(QStringLiteral("P.bmt"), *m_pattern);
            return Scratch::instance().path(QStringLiteral("P.bmt"));
        };
        prompts.onPatternToSave = [this] {
            return (next() & 1) ? Scratch::instance().path(QStringLiteral("S.bmt")) : QString();
        };
        prompts.onEventSettings = [](EventSettingsForm &) { return EventSettingsAnswer::Abandon; };
    }
    Director(const Director &) = delete;
    Director &operator=(const Director &) = delete;

    ScriptedPrompts prompts;

private:
    uint8_t next()
    {
        if (m_script.isEmpty())
            return 0;
        const uint8_t b = uint8_t(m_script.at(m_at % m_script.size()));
        ++m_at;
        return b;
    }

    QByteArray m_script;
    qsizetype m_at = 0;
    std::optional<QByteArray> m_pattern;
    int m_presses = 0;
};

// With BRIX_FUZZ_VERBOSE set, the text of an expected error is shown: for
// checking what a seed reaches.
inline void expected(const BrixError &e)
{
    static const bool verbose = qEnvironmentVariableIsSet("BRIX_FUZZ_VERBOSE");
    if (verbose)
        std::fprintf(stderr, "BrixError: %s\n", qPrintable(e.text()));
}

[[noreturn]] inline void finding(const char *what)
{
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

} // namespace fuzz
