#pragma once

#include "BwsDatabase.h"
#include "TournamentState.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A pairs event for the benchmarks: S sections of T tables and R rounds, a
// plain Mitchell in RoundData (board set j at table t in round r when
// j = t + r - 1, cyclically), Tarn's result files with every slot empty, and
// `results` terminal rows (one per board played, table by table and round
// by round), unmarked.
class BenchEvent
{
public:
    BenchEvent(int sections, int tables, int rounds, int boardsPerRound);

    QString base() const { return m_base; }
    QString bwsPath() const { return m_base + QStringLiteral(".bws"); }
    int resultsPerBoard() const { return m_sections * m_rounds; }
    int boardSetAt(int table, int round) const { return (table + round - 2) % m_tables + 1; }

    // Appends one terminal row for every board every table plays; returns the count.
    int addAllResults(BwsDatabase &db, int limit);
    // Fresh copies of the event's files under another base name, so every
    // run starts from the same bytes.
    QString copyAs(const QString &name) const;
    TournamentState loadState(BwsDatabase &db, const QString &base) const;

    int sections() const { return m_sections; }
    int tables() const { return m_tables; }
    int rounds() const { return m_rounds; }
    int boardsPerRound() const { return m_boardsPerRound; }

private:
    QTemporaryDir m_dir;
    QString m_base;
    int m_sections, m_tables, m_rounds, m_boardsPerRound;
};

// Runs `body` `repeat` times and returns the fastest run in milliseconds.
double bestOf(int repeat, const std::function<void()> &prepare, const std::function<void()> &body);
