#pragma once

#include "base/TournamentFiles.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Where a tournament's files come from: the tournament file (.INF for pairs,
// .IND for an individual tournament) and its board numbering (.INR). The
// readers take a source and read bytes, so that they touch no file: the file
// source reads the files beside each other when asked, the source in memory
// serves the tests and the fuzz targets.
class TournamentSource
{
public:
    virtual ~TournamentSource() = default;

    // The tournament's path without extension (tournamentBase).
    virtual QString base() const = 0;
    virtual bool isPairs() const = 0;

    // The tournament file's name, as the messages name it.
    virtual QString tournamentFile() const = 0;
    // Its bytes. Throws BrixError naming the file when it cannot be read.
    virtual QByteArray tournamentBytes() const = 0;

    // The board numbering's name.
    virtual QString numberingFile() const = 0;
    // Its bytes, or nothing when there is no numbering (no file, or one that
    // cannot be opened: the boards keep Tarn's own numbers). Throws BrixError
    // naming the file when it is there but too large or cannot be read.
    virtual std::optional<QByteArray> numberingBytes() const = 0;
};

// The files themselves, found whatever the case of their names, read when
// the reader asks for them.
class TournamentFileSource : public TournamentSource
{
public:
    explicit TournamentFileSource(const TournamentFiles &files) : m_files(files) {}

    QString base() const override { return m_files.base(); }
    bool isPairs() const override { return m_files.isPairs(); }
    QString tournamentFile() const override;
    QByteArray tournamentBytes() const override;
    QString numberingFile() const override;
    std::optional<QByteArray> numberingBytes() const override;

private:
    TournamentFiles m_files;
};

// Bytes already in memory; the names only appear in messages.
class TournamentBytes : public TournamentSource
{
public:
    TournamentBytes(const TournamentFiles &files, const QByteArray &tournament,
                    const std::optional<QByteArray> &numbering = std::nullopt);

    QString base() const override { return m_files.base(); }
    bool isPairs() const override { return m_files.isPairs(); }
    QString tournamentFile() const override;
    QByteArray tournamentBytes() const override { return m_tournament; }
    QString numberingFile() const override { return m_files.base() + QStringLiteral(".INR"); }
    std::optional<QByteArray> numberingBytes() const override { return m_numbering; }

private:
    TournamentFiles m_files;
    QByteArray m_tournament;
    std::optional<QByteArray> m_numbering;
};
