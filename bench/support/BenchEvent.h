#pragma once

#include "bws/BwsDatabase.h"
#include "files/tournament/TournamentState.h"
#include "tests/support/event/EventFixture.h"

#include <QElapsedTimer>
#include <functional>
#include <memory>

// A pairs event for the benchmarks: the tests' event (S sections of T tables
// and R rounds, a plain Mitchell in RoundData, Tarn's result files with every
// slot empty) with terminal rows for every board played, table by table and
// round by round, unmarked.
class BenchEvent
{
public:
    BenchEvent(int sections, int tables, int rounds, int boardsPerRound);

    QString base() const { return m_event.base(); }
    QString bwsPath() const { return m_event.bwsPath(); }
    int resultsPerBoard() const { return m_sections * m_rounds; }

    // An event with `marked` results taken over and `fresh` more entered
    // after them. The processed-mark index is made first, as the first pass
    // of a run makes it.
    static std::unique_ptr<BenchEvent> withResults(int sections, int tables, int rounds, int boardsPerRound,
                                                   int marked, int fresh);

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
    EventFixture m_event;
    int m_sections, m_tables, m_rounds, m_boardsPerRound;
};

// Runs `body` `repeat` times and returns the fastest run in milliseconds.
double bestOf(int repeat, const std::function<void()> &prepare, const std::function<void()> &body);
