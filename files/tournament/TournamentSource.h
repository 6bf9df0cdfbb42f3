#pragma once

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
    // The tournament a director chose: a file whose extension is ".IND" in
    // any case is an individual tournament, any other a pairs tournament.
    explicit TournamentFileSource(const QString &chosenFile);
    // The tournament beside a .bws: base + ".inf" or ".ind".
    TournamentFileSource(const QString &base, bool isPairs);

    QString base() const override { return m_base; }
    bool isPairs() const override { return m_isPairs; }
    QString tournamentFile() const override;
    QByteArray tournamentBytes() const override;
    QString numberingFile() const override;
    std::optional<QByteArray> numberingBytes() const override;

private:
    QString m_base;
    bool m_isPairs = true;
};

// Bytes already in memory; the names only appear in messages.
class TournamentBytes : public TournamentSource
{
public:
    TournamentBytes(const QString &base, bool isPairs, const QByteArray &tournament,
                    const std::optional<QByteArray> &numbering = std::nullopt);

    QString base() const override { return m_base; }
    bool isPairs() const override { return m_isPairs; }
    QString tournamentFile() const override;
    QByteArray tournamentBytes() const override { return m_tournament; }
    QString numberingFile() const override { return m_base + QStringLiteral(".INR"); }
    std::optional<QByteArray> numberingBytes() const override { return m_numbering; }

private:
    QString m_base;
    bool m_isPairs = true;
    QByteArray m_tournament;
    std::optional<QByteArray> m_numbering;
};
