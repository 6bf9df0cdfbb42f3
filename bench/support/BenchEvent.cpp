/*
 * Builds the benchmarks' event on disk and fills its .bws with generated terminal rows, the first
 * part of them marked as processed. Loading the state and one transfer pass come before the rows,
 * so that pass finds none to take over. Runs that change the files work on copies, each loaded
 * through its own base name.
 */
#include "bench/support/BenchEvent.h"

#include "base/BrixError.h"
#include "event/EventState.h"
#include "event/TransferPass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

BenchEvent::BenchEvent(int sections, int tables, int rounds, int boardsPerRound)
    : m_event(sections, tables, rounds, boardsPerRound), m_sections(sections), m_tables(tables), m_rounds(rounds),
      m_boardsPerRound(boardsPerRound)
{
}

int BenchEvent::addAllResults(BwsDatabase &db, int limit)
{
    static const char *const contracts[] = {"4 S", "3 NT", "2 H x", "PASS", "1 C", "6 D", "3 NT x", "4 H xx"};
    static const char *const declarers[] = {"N", "E", "S", "W"};
    static const char *const results[] = {"=", "+1", "-1", "=", "-2", "+2", "=", "-3"};
    // One transaction spans all the rows, so they appear together at the commit.
    BwsDatabase::Transaction transaction(db);
    QSqlQuery insert = db.prepare(QStringLiteral(
        "INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board],[PairNS],[PairEW],[NS/EW],[Contract],"
        "[Result],[LeadCard],[Remarks]) VALUES (?,?,?,?,0,0,?,?,?,?,?)"));
    // n is both the row count and the source of the values: row 9 gets declarer E, contract 3 NT
    // and result +1. Every loop tests it, so filling stops exactly at the limit, even in
    // mid-round.
    int n = 0;
    for (int s = 1; s <= m_sections && n < limit; ++s)
        for (int r = 1; r <= m_rounds && n < limit; ++r)
            for (int t = 1; t <= m_tables && n < limit; ++t) {
                const int low = m_event.firstBoardOf(m_event.boardSetAt(t, r));
                for (int b = low; b < low + m_boardsPerRound && n < limit; ++b, ++n)
                    db.run(insert, {s, t, r, b, declarers[n % 4], contracts[n % 8], results[(n / 8) % 8],
                                    QStringLiteral("HK"), n % 97 == 0 ? QStringLiteral("*") : QString()});
            }
    transaction.commit();
    return n;
}

std::unique_ptr<BenchEvent> BenchEvent::withResults(int sections, int tables, int rounds, int boardsPerRound,
                                                    int marked, int fresh)
{
    auto ev = std::make_unique<BenchEvent>(sections, tables, rounds, boardsPerRound);
    const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(ev->bwsPath());
    TournamentState st = ev->loadState(*db, ev->base());
    ResultTransfer(st, 0).PollResults(*db);
    ev->addAllResults(*db, marked + fresh);
    // Counts on IDs running from 1 in insertion order: with 5000 marked and 90 fresh, rows 5001 to
    // 5090 stay unmarked. If the event has too few boards, the fresh rows fall short first.
    db->exec(QStringLiteral("UPDATE [ReceivedData] SET [Processed]=1 WHERE [ID]<=?"), {marked});
    return ev;
}

QString BenchEvent::copyAs(const QString &name) const
{
    const QString target = QFileInfo(base()).dir().filePath(name);
    for (const char *ext : {".inf", ".ZAP", ".KNT", ".bws"}) {
        // QFile::copy does not overwrite, so a name used by an earlier run must be cleared first.
        QFile::remove(target + QLatin1String(ext));
        if (!QFile::copy(base() + QLatin1String(ext), target + QLatin1String(ext)))
            throw BrixError(QStringLiteral("cannot copy ") + base() + QLatin1String(ext));
    }
    return target;
}

TournamentState BenchEvent::loadState(BwsDatabase &db, const QString &base) const
{
    TournamentState st;
    LoadEventState(st, base + QStringLiteral(".bws"), db);
    return st;
}

double bestOf(int repeat, const std::function<void()> &prepare, const std::function<void()> &body)
{
    // Returned unchanged when repeat is zero or less.
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < repeat; ++i) {
        if (prepare)
            prepare();
        // Started after prepare, whose time is not counted.
        QElapsedTimer t;
        t.start();
        body();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}
