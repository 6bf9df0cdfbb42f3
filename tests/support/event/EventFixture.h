#pragma once

#include "bws/BwsDatabase.h"
#include "files/tournament/TournamentState.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

// A running pairs event on disk, small enough to reason about in a test:
// a tournament header (.inf), a .bws whose RoundData follows a plain
// Mitchell (board set j at table t in round r when j = t + r - 1, cyclically;
// result slot = (section - 1) * rounds + round), Tarn's result files with
// every slot empty (score 30000, contract kind 9), and the state a command
// reads back from them.
class EventFixture
{
public:
    EventFixture(int sections, int tables, int rounds, int boardsPerRound);

    QString base() const { return m_base; }
    QString bwsPath() const { return m_base + QStringLiteral(".bws"); }
    QString scorePath() const { return m_base + QStringLiteral(".ZAP"); }
    QString kntPath() const { return m_base + QStringLiteral(".KNT"); }
    int records() const { return m_records; }

    std::unique_ptr<BwsDatabase> open(int busyTimeoutMs = BwsDatabase::defaultBusyTimeoutMs()) const;
    // The state as brixcli and the window load it (LoadEventState).
    TournamentState loadState(BwsDatabase &db) const;

    // The board set played at a table in a round, and its printed boards.
    int boardSetAt(int table, int round) const;
    int firstBoardOf(int boardSet) const { return (boardSet - 1) * m_boardsPerRound + 1; }

    // Appends a row the way the terminals' server does; returns its ID.
    static qlonglong addResult(BwsDatabase &db, int section, int table, int round, int board, const QString &contract,
                               const QString &declarer, const QString &result, const QString &lead = {},
                               const QString &remarks = {}, bool erased = false);
    // A "3 NT S =" the terminal stored at `when` (DateLog, TimeLog).
    static qlonglong addResultAt(BwsDatabase &db, int section, int table, int round, int board, const QDateTime &when,
                                 bool erased = false);

    // The score word and contract record at a 0-based record of the files.
    qint16 scoreAt(int record) const;
    QByteArray contractAt(int record) const;

private:
    QTemporaryDir m_dir;
    QString m_base;
    int m_sections, m_tables, m_rounds, m_boardsPerRound, m_records;
};
