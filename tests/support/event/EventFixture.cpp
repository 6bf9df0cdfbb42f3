#include "tests/support/event/EventFixture.h"

#include "base/TournamentFiles.h"

#include "base/BrixError.h"
#include "bws/BwsSchema.h"
#include "event/EventState.h"
#include "files/results/ResultFiles.h"
#include "tests/support/TestFiles.h"

#include <QtEndian>

EventFixture::EventFixture(int sections, int tables, int rounds, int boardsPerRound)
    : m_sections(sections), m_tables(tables), m_rounds(rounds), m_boardsPerRound(boardsPerRound)
{
    m_base = m_dir.filePath(QStringLiteral("LIGA"));
    const int boards = tables * boardsPerRound;
    const int resultsPerBoard = sections * rounds;
    m_records = boards * resultsPerBoard;
    // The header as Tarn writes it; the movement lives in the .bws here.
    const QString inf = QStringLiteral("%1 %2 %3 %4 0 %2 0 %5 %6 0 0 0 0 %7 0\r\n")
                            .arg(tables)
                            .arg(rounds)
                            .arg(boardsPerRound)
                            .arg(sections)
                            .arg(2 * tables * sections)
                            .arg(resultsPerBoard)
                            .arg(boards);
    writeFileBytes(m_base + QStringLiteral(".inf"), inf.toLatin1());
    writeEmptyScoreFile(scorePath(), m_records);
    CreateKntFile(TournamentFiles(m_base, true), m_records);

    const QString error = CreateBwsDatabase(bwsPath(), false, false, BwsDatabase::Engine::Sqlite);
    if (!error.isEmpty())
        throw BrixError(error);
    auto db = open();
    BwsDatabase::Transaction transaction(*db);
    QSqlQuery insert = db->prepare(QStringLiteral(
        "INSERT INTO [RoundData] ([Section],[Table],[Round],[NSPair],[EWPair],[LowBoard],[HighBoard],"
        "[custom_Tarn],[custom_Komp],[custom_S],[custom_W]) VALUES (?,?,?,?,?,?,?,?,?,0,0)"));
    for (int s = 1; s <= sections; ++s)
        for (int t = 1; t <= tables; ++t)
            for (int r = 1; r <= rounds; ++r) {
                const int j = boardSetAt(t, r);
                db->run(insert, {s, t, r, (s - 1) * 2 * tables + t, (s - 1) * 2 * tables + tables + t,
                                 firstBoardOf(j), firstBoardOf(j) + boardsPerRound - 1, (s - 1) * rounds + r, j});
            }
    db->exec(QStringLiteral("INSERT INTO [Settings] ([custom_pairs]) VALUES (?)"), {true});
    transaction.commit();
}

std::unique_ptr<BwsDatabase> EventFixture::open(int busyTimeoutMs) const
{
    return BwsDatabase::open(bwsPath(), busyTimeoutMs);
}

TournamentState EventFixture::loadState(BwsDatabase &db) const
{
    TournamentState state;
    LoadEventState(state, bwsPath(), db);
    return state;
}

int EventFixture::boardSetAt(int table, int round) const
{
    return (table + round - 2) % m_tables + 1;
}

qlonglong EventFixture::addResult(BwsDatabase &db, int section, int table, int round, int board,
                                  const QString &contract, const QString &declarer, const QString &result,
                                  const QString &lead, const QString &remarks, bool erased)
{
    db.exec(QStringLiteral("INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board],[PairNS],[PairEW],"
                           "[NS/EW],[Contract],[Result],[LeadCard],[Remarks],[Erased]) VALUES (?,?,?,?,0,0,?,?,?,?,?,?)"),
            {section, table, round, board, declarer, contract, result, lead, remarks, erased});
    return db.queryInt(QStringLiteral("SELECT MAX([ID]) FROM [ReceivedData]"));
}

qlonglong EventFixture::addResultAt(BwsDatabase &db, int section, int table, int round, int board,
                                    const QDateTime &when, bool erased)
{
    const qlonglong id = addResult(db, section, table, round, board, QStringLiteral("3 NT"), QStringLiteral("S"),
                                   QStringLiteral("="), QStringLiteral("HK"), {}, erased);
    db.exec(QStringLiteral("UPDATE [ReceivedData] SET [DateLog]=?,[TimeLog]=? WHERE [ID]=?"),
            {when.date(), when.time(), id});
    return id;
}

qint16 EventFixture::scoreAt(int record) const
{
    const QByteArray bytes = readFileBytes(scorePath());
    return qFromLittleEndian<qint16>(bytes.constData() + 2 * record);
}

QByteArray EventFixture::contractAt(int record) const
{
    return readFileBytes(kntPath()).mid(8 * record, 8);
}
