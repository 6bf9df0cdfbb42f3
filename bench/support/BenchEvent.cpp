#include "BenchEvent.h"

#include "BrixError.h"
#include "BwsSchema.h"
#include "EventState.h"
#include "ResultFiles.h"

#include <QFile>
#include <QtEndian>
#include <limits>

BenchEvent::BenchEvent(int sections, int tables, int rounds, int boardsPerRound)
    : m_sections(sections), m_tables(tables), m_rounds(rounds), m_boardsPerRound(boardsPerRound)
{
    m_base = m_dir.filePath(QStringLiteral("EVENT"));
    const int boards = tables * boardsPerRound;
    const int records = boards * resultsPerBoard();
    const QString inf = QStringLiteral("%1 %2 %3 %4 0 %2 0 %5 %6 0 0 0 0 %7 0\r\n")
                            .arg(tables)
                            .arg(rounds)
                            .arg(boardsPerRound)
                            .arg(sections)
                            .arg(2 * tables * sections)
                            .arg(resultsPerBoard())
                            .arg(boards);
    QFile f(m_base + QStringLiteral(".inf"));
    if (!f.open(QIODevice::WriteOnly))
        throw BrixError(f.fileName());
    f.write(inf.toLatin1());
    f.close();
    QFile zap(m_base + QStringLiteral(".ZAP"));
    if (!zap.open(QIODevice::WriteOnly))
        throw BrixError(zap.fileName());
    QByteArray empty(records * 2, '\0');
    for (int i = 0; i < records; ++i)
        qToLittleEndian<qint16>(30000, empty.data() + 2 * i);
    zap.write(empty);
    zap.close();
    CreateKntFile(m_base, records);

    const QString error = CreateBwsDatabase(bwsPath(), false, false, BwsDatabase::Engine::Sqlite);
    if (!error.isEmpty())
        throw BrixError(error);
    auto db = BwsDatabase::open(bwsPath());
    db->begin();
    QSqlQuery insert = db->prepare(QStringLiteral(
        "INSERT INTO [RoundData] ([Section],[Table],[Round],[NSPair],[EWPair],[LowBoard],[HighBoard],"
        "[custom_Tarn],[custom_Komp],[custom_S],[custom_W]) VALUES (?,?,?,?,?,?,?,?,?,0,0)"));
    for (int s = 1; s <= sections; ++s)
        for (int t = 1; t <= tables; ++t)
            for (int r = 1; r <= rounds; ++r) {
                const int j = boardSetAt(t, r);
                const int low = (j - 1) * boardsPerRound + 1;
                db->run(insert, {s, t, r, t, tables + t, low, low + boardsPerRound - 1, (s - 1) * rounds + r, j});
            }
    db->exec(QStringLiteral("INSERT INTO [Settings] ([custom_pairs]) VALUES (?)"), {true});
    db->commit();
}

int BenchEvent::addAllResults(BwsDatabase &db, int limit)
{
    static const char *const contracts[] = {"4 S", "3 NT", "2 H x", "PASS", "1 C", "6 D", "3 NT x", "4 H xx"};
    static const char *const declarers[] = {"N", "E", "S", "W"};
    static const char *const results[] = {"=", "+1", "-1", "=", "-2", "+2", "=", "-3"};
    db.begin();
    QSqlQuery insert = db.prepare(QStringLiteral(
        "INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board],[PairNS],[PairEW],[NS/EW],[Contract],"
        "[Result],[LeadCard],[Remarks]) VALUES (?,?,?,?,0,0,?,?,?,?,?)"));
    int n = 0;
    for (int s = 1; s <= m_sections && n < limit; ++s)
        for (int r = 1; r <= m_rounds && n < limit; ++r)
            for (int t = 1; t <= m_tables && n < limit; ++t) {
                const int low = (boardSetAt(t, r) - 1) * m_boardsPerRound + 1;
                for (int b = low; b < low + m_boardsPerRound && n < limit; ++b, ++n)
                    db.run(insert, {s, t, r, b, declarers[n % 4], contracts[n % 8], results[(n / 8) % 8],
                                    QStringLiteral("HK"), n % 97 == 0 ? QStringLiteral("*") : QString()});
            }
    db.commit();
    return n;
}

QString BenchEvent::copyAs(const QString &name) const
{
    const QString target = m_dir.filePath(name);
    for (const char *ext : {".inf", ".ZAP", ".KNT", ".bws"}) {
        QFile::remove(target + QLatin1String(ext));
        if (!QFile::copy(m_base + QLatin1String(ext), target + QLatin1String(ext)))
            throw BrixError(QStringLiteral("cannot copy ") + m_base + QLatin1String(ext));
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
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < repeat; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        body();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}
