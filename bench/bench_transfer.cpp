// Transfer pass figures:
//  (a) one pass over 10,000 new results of a 50-table event, beside the floor:
//      the same rows read and marked and the same records written in the
//      plainest way (no placement, no scoring, fixed records);
//  (b) a pass with no new results over ReceivedData of 1,000 to 100,000
//      marked rows: its cost should not grow with the table.
#include "bench/support/BenchEvent.h"

#include "base/BrixError.h"
#include "event/TransferPass.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <map>

namespace {
QTextStream out(stdout);

// The plainest transfer: read the unmarked rows, look the slot up in
// RoundData, write a fixed record into each file (open, seek, write, close)
// and mark the rows in one transaction.
void floorPass(BwsDatabase &db, const QString &base, int resultsPerBoard, int boardsPerRound)
{
    std::map<std::tuple<int, int, int>, std::pair<int, int>> rd;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT [Section],[Table],[Round],[custom_Komp],[custom_Tarn],[LowBoard] FROM [RoundData]")))
        rd[{r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt()}] = {r.value(5).toInt(), r.value(4).toInt()};
    struct Row { qlonglong id; int s, t, r, b; };
    std::vector<Row> rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT [ID],[Section],[Table],[Round],[Board],[NS/EW],[Contract],[Result],"
                                         "[LeadCard],[Remarks],[Erased] FROM [ReceivedData] WHERE [Processed]=0 ORDER BY [ID]"));
    while (q.next())
        rows.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt()});
    const char score[2] = {0x6C, 0x02};
    const char contract[8] = {4, 3, 0, 0, 2, 12, 0, 0};
    for (const Row &r : rows) {
        const auto [low, slot] = rd.at({r.s, r.t, r.r});
        Q_UNUSED(low);
        const qint64 record = qint64(r.b - 1) * resultsPerBoard + slot - 1;
        QFile zap(base + QStringLiteral(".ZAP"));
        zap.open(QIODevice::ReadWrite);
        zap.seek(record * 2);
        zap.write(score, 2);
        zap.close();
        QFile knt(base + QStringLiteral(".KNT"));
        knt.open(QIODevice::ReadWrite);
        knt.seek(record * 8);
        knt.write(contract, 8);
        knt.close();
    }
    Q_UNUSED(boardsPerRound);
    BwsDatabase::Transaction transaction(db);
    QSqlQuery mark = db.prepare(QStringLiteral("UPDATE [ReceivedData] SET [Processed]=? WHERE [ID]=?"));
    for (const Row &r : rows)
        db.run(mark, {true, r.id});
    transaction.commit();
}

void newResults()
{
    BenchEvent ev(2, 25, 25, 8); // 50 tables, 25 rounds, 8 boards a round
    int count = 0;
    {
        auto db = BwsDatabase::open(ev.bwsPath());
        count = ev.addAllResults(*db, 10'000);
    }
    QString base;
    int transferred = 0;
    const double pass = bestOf(
        3, [&] { base = ev.copyAs(QStringLiteral("PASS")); },
        [&] {
            auto db = BwsDatabase::open(base + QStringLiteral(".bws"));
            TournamentState st = ev.loadState(*db, base);
            ResultTransfer transfer(st, 0);
            transferred = int(transfer.PollResults(*db).transferred.size());
        });
    const double floor = bestOf(
        3, [&] { base = ev.copyAs(QStringLiteral("FLOOR")); },
        [&] {
            auto db = BwsDatabase::open(base + QStringLiteral(".bws"));
            floorPass(*db, base, ev.resultsPerBoard(), ev.boardsPerRound());
        });
    out << "(a) one pass over " << count << " new results of a " << ev.sections() * ev.tables()
        << "-table event: " << transferred << " transferred in " << QString::number(pass, 'f', 1) << " ms; floor "
        << QString::number(floor, 'f', 1) << " ms; ratio " << QString::number(pass / floor, 'f', 2)
        << " (goal: within 2x)\n";
    out.flush();
}

void nothingNew()
{
    out << "(b) a pass with no new results over marked rows (best of 5 steady passes):\n";
    for (int rows : {1'000, 10'000, 100'000}) {
        BenchEvent ev(4, 25, 25, 40); // room for 100,000 results
        auto db = BwsDatabase::open(ev.bwsPath());
        ev.addAllResults(*db, rows);
        db->exec(QStringLiteral("UPDATE [ReceivedData] SET [Processed]=1"));
        TournamentState st = ev.loadState(*db, ev.base());
        ResultTransfer transfer(st, 0);
        QElapsedTimer first;
        first.start();
        transfer.PollResults(*db); // the first pass of a run indexes the mark once
        const double firstMs = first.nsecsElapsed() / 1e6;
        const double steady = bestOf(5, {}, [&] { transfer.PollResults(*db); });
        const double floor = bestOf(5, {}, [&] {
            db->rows(QStringLiteral("SELECT [ID] FROM [ReceivedData] WHERE [Processed]=0"));
        });
        out << "    " << QString::number(rows).rightJustified(7) << " marked rows: pass "
            << QString::number(steady, 'f', 2) << " ms (first pass of the run " << QString::number(firstMs, 'f', 1)
            << " ms); floor " << QString::number(floor, 'f', 2) << " ms\n";
        out.flush();
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        newResults();
        nothingNew();
    } catch (const BrixError &e) {
        QTextStream(stderr) << "bench_transfer: " << e.text() << "\n";
        return 1;
    }
    return 0;
}
