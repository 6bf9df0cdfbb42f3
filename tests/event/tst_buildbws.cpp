/*
 * Builds .bws databases from small tournament files made on the spot and reads the tables back
 * with SQL. A typical test writes the file into m_dir, runs BuildBwsFromTournament with the
 * answers scripted in ScriptedPrompts, and compares rows, questions asked and result fields.
 * pairsInf() and individualInd() produce the tournament as a list of numbers, so the expected rows
 * follow by arithmetic from their arguments. A few tests go through OpenTournamentAndWrite()
 * instead, which fills a .bws that is already there. The later tests cover declined questions,
 * folders that cannot be written, missing tables and headers that do not fit.
 */
#include "base/BrixError.h"
#include "base/MessageTexts.h"
#include "base/RunSettings.h"
#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"
#include "event/BuildBws.h"
#include "event/EventSettings.h"
#include "event/OpenBws.h"
#include "event/OpenTournament.h"
#include "files/tournament/TournamentReader.h"
#include "files/tournament/TournamentState.h"

#include "event/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray lines(const QList<int> &numbers)
{
    QByteArray out;
    for (int n : numbers)
        out += QByteArray::number(n) + "\r\n";
    return out;
}

// A pairs tournament of S regular Mitchell sections (pairs 1..2TS in list
// order) and, when E > 0, an extra block of E entries per board set whose
// positions name the extra pairs 2TS + 1 .. 2TS + 2E.
QList<int> pairsInf(int T, int R, int perSet, int S, int E)
{
    // L counts the entries of the pair list: two pairs a table in each section plus two for each
    // extra entry. For T = 8, S = 1, E = 5 that is 16 + 10 = 26, so the extra pairs are 17 to 26.
    const int L = 2 * T * S + 2 * E;
    // The order of the header is fixed, and boardSetsBeyondTheBoards() overwrites index 13, the
    // number of boards. Index 8 holds the slots of a board set, S * R + E. With T = 8, R = 7,
    // perSet = 2, S = 1, E = 5 these are 16 boards and 12 slots.
    QList<int> n = {T, R, perSet, S, 0, R, 0, L, S * R + E, 0, 0, 0, 0, T * perSet, E};
    for (int i = 1; i <= L; ++i)
        n << i;
    if (E < 1) {
        n << 1; // East-West step
        if (S == 2)
            n << 0 << 0;
        return n;
    }
    // Each board set opens with its number of entries and a zero, then come E entries of four
    // numbers. The first position is e; the third lies in E + 1 .. 2E and shifts with j. For E = 5
    // and j = 3, entry 2 gets 5 + 5 % 5 + 1 = 6 and entry 3 gets 7, so within a set no position
    // comes twice.
    for (int j = 1; j <= T; ++j) {
        n << E << 0;
        for (int e = 1; e <= E; ++e)
            n << e << 0 << E + (e + j) % E + 1 << 0;
    }
    return n;
}

// An individual tournament with S regular sections and F sub-sectors of W
// tables in its extra block. Player i of the list has the number 1000 + i.
QList<int> individualInd(int T, int R, int perSet, int S, int F, int W)
{
    // For the call with T = 6, R = 5, S = 1, F = 2, W = 5: E is 10, the regular section takes 24
    // positions and the extra block 40, so L is 64 and the players are 1001 to 1064.
    const int E = F * W;
    const int regular = 4 * T * S;
    const int L = regular + 4 * E;
    // The fifth number packs the extra block into one value when there are sub-sectors: F = 2 and
    // E = 10 give 10000 + 200 + 10 = 10210. Without them it is E, which is then 0. The ninth is
    // the slots of a board set, in that call 5 + 10 = 15.
    QList<int> n = {T, R, perSet, S, F > 0 ? 10000 + 100 * F + E : E, 0, 0, L, S * R + F * R, 0, 0, 0, 0, T * perSet, R};
    for (int i = 1; i <= L; ++i)
        n << 1000 + i;
    n << 0 << 1 << 0 << -1; // steps N, E, S, W
    for (int j = 1; j <= T; ++j) {
        for (int e = 1; e <= E; ++e) {
            // Entries are dealt to the sub-sectors in runs of R, so f stays below F as long as W
            // is not above R. The call with sub-sectors has both at 5, which puts entries 1 to 5
            // in sub-sector 0 and 6 to 10 in 1.
            const int f = (e - 1) / R; // sub-sector of the entry, from 0
            // Each seat draws from its own group of W positions, so the four seats of an entry
            // cannot name the same position. For j = 1, e = 7 in that call, 24 + 20 + seat * 5 +
            // (8 + seat) % 5 + 1 gives 48, 54, 55 and 61. With F = 0 there are no entries, so W =
            // 0 is never used as a divisor.
            for (int seat = 0; seat < 4; ++seat)
                n << regular + f * 4 * W + seat * W + (j + e + seat) % W + 1;
        }
    }
    return n;
}

QList<QSqlRecord> rows(const QString &path, const QString &sql)
{
    const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);
    return db->rows(sql);
}

int count(const QString &path, const QString &table)
{
    const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);
    return db->queryInt(QStringLiteral("SELECT COUNT(*) FROM ") + bq(table));
}

// Stops the build once the rows are written, without the event settings dialog. Tests that want
// the opening too start from these options and set openAfterBuild back to true.
BuildBwsOptions rowsOnly()
{
    BuildBwsOptions o;
    o.engine = BwsDatabase::Engine::Sqlite;
    o.openAfterBuild = false;
    return o;
}

// A .bws made the way the tool bar command makes it, with one result in it.
void makeOldBws(const QString &path)
{
    // QCOMPARE returns from this helper, not from the test that called it; the failure is recorded
    // and the test runs on.
    QCOMPARE(CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Sqlite), QString());
    const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);
    // The two rows serve as marks: the result shows whether the old file was kept, and section 9
    // occurs in none of the tournaments made here, so table 9 of section 9 shows whether the old
    // tables were cleared.
    db->exec(QStringLiteral("INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board]) VALUES (1,1,1,1)"));
    db->exec(QStringLiteral("INSERT INTO [Tables] ([Section],[Table]) VALUES (9,9)"));
}

// A folder in which no file can be made or removed, the way a director meets
// a read-only share. An administrator may write a folder whatever its
// permissions, so there it is also made immutable. Restored when it goes.
class LockedFolder
{
public:
    explicit LockedFolder(const QString &path) : m_path(path)
    {
        // Without the write permission a folder takes no new entries and gives none up; the
        // execute permission stays so that files in it can still be opened.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // The lock is tried out, not assumed: if a file can still be made, chattr is called, and a
        // second try decides m_locked. A test must ask isLocked() first, since neither step need
        // work on a given file system.
        if (canCreate())
            m_immutable = chattr(QStringLiteral("+i"));
        m_locked = !canCreate();
    }
    ~LockedFolder()
    {
        // The immutable flag has to go first, because the permissions of an immutable folder
        // cannot be changed. Full owner permissions are then put back, which init() and
        // QTemporaryDir need to delete the folder.
        if (m_immutable)
            chattr(QStringLiteral("-i"));
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool isLocked() const { return m_locked; }

private:
    // Makes a real file and deletes it again, so the answer holds for the current user and file
    // system, which the permission bits alone do not tell.
    bool canCreate() const
    {
        QFile probe(m_path + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }
    // False stands for a program that is not there, runs longer than ten seconds, crashes or
    // returns an error code. The folder then counts as not made immutable, and the destructor
    // leaves the flag alone.
    bool chattr(const QString &flag) const
    {
        QProcess p;
        p.start(QStringLiteral("chattr"), {flag, m_path});
        return p.waitForFinished(10'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString m_path;
    bool m_immutable = false;
    bool m_locked = false;
};

} // namespace

class TestBuildBws : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // QTest calls this before each test function and each data row, so file names such as P.bws
    // and E.bws can be used again.
    void init()
    {
        // Each test starts in an empty directory.
        QDir dir(m_dir.path());
        for (const QString &f : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            QFileInfo(dir.filePath(f)).isDir() ? QDir(dir.filePath(f)).removeRecursively() : dir.remove(f);
    }

    void twoRegularSections()
    {
        // Written as T.inf but asked for as T.INF: the file must be found in spite of the other
        // case, and the result must still be named T.bws.
        writeFileBytes(path("T.inf"), lines(pairsInf(7, 7, 2, 2, 0)));
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        BuildBwsResult result;
        QVERIFY(BuildBwsFromTournament(state, settings, path("T.INF"), prompts, rowsOnly(), &result));
        const QString bws = path("T.bws");
        QCOMPARE(result.path, bws);
        QVERIFY(prompts.asked.isEmpty());
        QVERIFY(!result.opened);

        const QList<QSqlRecord> sections = rows(bws, "SELECT [ID],[Letter],[Tables],[MissingPair] FROM [Section] ORDER BY [ID]");
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections[0].value(1).toString(), QString("A"));
        QCOMPARE(sections[1].value(1).toString(), QString("B"));
        for (const QSqlRecord &r : sections) {
            QCOMPARE(r.value(2).toInt(), 7);
            QCOMPARE(r.value(3).toInt(), 0);
        }
        QCOMPARE(count(bws, "Tables"), 14);
        QCOMPARE(count(bws, "PlayerNumbers"), 56);
        QCOMPARE(result.contents.tables, 14);
        QCOMPARE(result.contents.seats, 56);
        QCOMPARE(result.contents.letters, QString("AB"));

        const QList<QSqlRecord> rd = rows(bws, "SELECT [Section],[Table],[Round],[NSPair],[EWPair],[LowBoard],[HighBoard],"
                                               "[custom_Tarn],[custom_Komp],[custom_S],[custom_W] FROM [RoundData]");
        QCOMPARE(rd.size(), 98);
        QCOMPARE(result.contents.roundDataRows, 98);
        // Rows come board set by board set, the slots of a set numbered 1..14.
        QMap<QPair<int, int>, QSet<int>> tablesOfRound; // (section, round) -> tables over all sets
        QMap<QPair<int, int>, QSet<int>> pairsOfRound;
        // The SELECT has no ORDER BY, so the loop takes the rows in the order they were written.
        // Row 20, for example, is board set 20 / 14 + 1 = 2 and slot 20 % 14 + 1 = 7: section 1,
        // round 7, boards 3 and 4.
        for (int i = 0; i < rd.size(); ++i) {
            const QSqlRecord &r = rd[i];
            const int set = i / 14 + 1;
            const int p = i % 14 + 1;
            QCOMPARE(r.value("custom_Komp").toInt(), set);
            QCOMPARE(r.value("custom_Tarn").toInt(), p);
            QCOMPARE(r.value("Section").toInt(), p <= 7 ? 1 : 2);
            QCOMPARE(r.value("Round").toInt(), (p - 1) % 7 + 1);
            QCOMPARE(r.value("LowBoard").toInt(), 2 * set - 1);
            QCOMPARE(r.value("HighBoard").toInt(), 2 * set);
            QCOMPARE(r.value("custom_S").toInt(), 0);
            QCOMPARE(r.value("custom_W").toInt(), 0);
            const QPair<int, int> key(r.value("Section").toInt(), r.value("Round").toInt());
            tablesOfRound[key] << r.value("Table").toInt();
            pairsOfRound[key] << r.value("NSPair").toInt() << r.value("EWPair").toInt();
        }
        // In every round of a section each board set is at another table and
        // every pair of the section plays.
        for (auto it = tablesOfRound.cbegin(); it != tablesOfRound.cend(); ++it) {
            // Each of the seven board sets adds one table, so seven different tables mean that
            // none came twice. The same goes for the pairs: 14 values are added and 14 different
            // ones expected, 1 to 14 in section 1 and 15 to 28 in section 2.
            QCOMPARE(it.value(), (QSet<int>{1, 2, 3, 4, 5, 6, 7}));
            const int first = (it.key().first - 1) * 14;
            QSet<int> expected;
            for (int k = 1; k <= 14; ++k)
                expected << first + k;
            QCOMPARE(pairsOfRound[it.key()], expected);
        }
        // Four seats per table, in the order N, E, S, W.
        const QList<QSqlRecord> seats = rows(bws, "SELECT [Section],[Table],[Direction],[Number] FROM [PlayerNumbers]");
        // Row 4 opens table 2 after the four seats of table 1, and row 28 opens section 2 after
        // the 7 * 4 seats of section 1.
        QCOMPARE(seats[4].value(1).toInt(), 2);
        QCOMPARE(seats[28].value(0).toInt(), 2);
        QStringList directions;
        for (int i = 0; i < 4; ++i)
            directions << seats[i].value(2).toString();
        QCOMPARE(directions, QStringList({"N", "E", "S", "W"}));
        QCOMPARE(seats[0].value(3).toString(), QString());
        const QList<QSqlRecord> tables = rows(bws, "SELECT [Section],[Table],[ComputerID],[LogOnOff] FROM [Tables]");
        QCOMPARE(tables[13].value(0).toInt(), 2);
        QCOMPARE(tables[13].value(1).toInt(), 7);
        QCOMPARE(tables[13].value(2).toInt(), 1);
        QCOMPARE(tables[13].value(3).toInt(), 2); // the column default stays
    }

    void nonTypicalSectorOfFiveTables()
    {
        writeFileBytes(path("N.inf"), lines(pairsInf(8, 7, 2, 1, 5)));
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        prompts.sectorKinds = {SectorKind::BigHowell}; // a big Howell: board set j in round j, entry e at table e
        QVERIFY(BuildBwsFromTournament(state, settings, path("N.inf"), prompts, rowsOnly()));
        const QString bws = path("N.bws");

        const QList<QSqlRecord> sections = rows(bws, "SELECT [ID],[Letter],[Tables] FROM [Section] ORDER BY [ID]");
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections[1].value(1).toString(), QString("B"));
        // Both Section rows say eight, the table count of the tournament, while Tables holds just
        // five rows for section B.
        QCOMPARE(sections[0].value(2).toInt(), 8);
        QCOMPARE(sections[1].value(2).toInt(), 8);
        const QList<QSqlRecord> tablesB = rows(bws, "SELECT [Table] FROM [Tables] WHERE [Section] = 2");
        QCOMPARE(tablesB.size(), 5);
        QCOMPARE(tablesB.last().value(0).toInt(), 5);
        QCOMPARE(count(bws, "Tables"), 13);
        QCOMPARE(count(bws, "PlayerNumbers"), 52);

        // Seven regular and five non-typical rows per board set.
        QCOMPARE(count(bws, "RoundData"), 8 * 12);
        const QList<QSqlRecord> extra = rows(bws, "SELECT [Table],[Round],[NSPair],[custom_Tarn],[custom_Komp] "
                                                  "FROM [RoundData] WHERE [Section] = 2 AND [custom_Komp] = 3");
        QCOMPARE(extra.size(), 5);
        // The regular section has 2 * 8 = 16 pairs, so the extra pairs start at 17. Its seven
        // rounds take slots 1 to 7 of each board set, which leaves 8 to 12 to the five entries.
        for (int e = 1; e <= 5; ++e) {
            const QSqlRecord &r = extra[e - 1];
            QCOMPARE(r.value(0).toInt(), e);
            QCOMPARE(r.value(1).toInt(), 3);
            QCOMPARE(r.value(2).toInt(), 16 + e); // extra pair at position e
            QCOMPARE(r.value(3).toInt(), 7 + e);
        }
    }

    void individualWithTwoSubSectors()
    {
        writeFileBytes(path("I.ind"), lines(individualInd(6, 5, 2, 1, 2, 5)));
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        BuildBwsResult result;
        QVERIFY(BuildBwsFromTournament(state, settings, path("I.ind"), prompts, rowsOnly(), &result));
        QVERIFY(prompts.asked.isEmpty());
        const QString bws = path("I.bws");

        // Sub-sectors of five tables each; their Section rows still say six.
        const QList<QSqlRecord> sections = rows(bws, "SELECT [Letter],[Tables] FROM [Section] ORDER BY [ID]");
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections[2].value(0).toString(), QString("C"));
        for (const QSqlRecord &r : sections)
            QCOMPARE(r.value(1).toInt(), 6);
        for (int s = 2; s <= 3; ++s) {
            const QList<QSqlRecord> t = rows(bws, QString("SELECT [Table] FROM [Tables] WHERE [Section] = %1").arg(s));
            QCOMPARE(t.size(), 5);
        }
        QCOMPARE(count(bws, "Tables"), 16);

        // Per board set: 5 regular rows, then R rows of each sub-sector.
        const QList<QSqlRecord> rd = rows(bws, "SELECT [Section],[Table],[Round],[NSPair],[EWPair],[custom_S],[custom_W],"
                                               "[custom_Tarn],[custom_Komp] FROM [RoundData]");
        QCOMPARE(rd.size(), 6 * 15);
        // Slots 1 to 5 of a board set belong to the regular section, 6 to 10 to the first
        // sub-sector and 11 to 15 to the second. Slot 12, for example, is section 3 and round (12
        // - 6) % 5 + 1 = 2.
        for (int i = 0; i < rd.size(); ++i) {
            const QSqlRecord &r = rd[i];
            const int set = i / 15 + 1;
            const int p = i % 15 + 1;
            QCOMPARE(r.value("custom_Tarn").toInt(), p);
            QCOMPARE(r.value("custom_Komp").toInt(), set);
            QCOMPARE(r.value("Section").toInt(), p <= 5 ? 1 : p <= 10 ? 2 : 3);
            // Pairs and players are compared with the state the build has filled, so this checks
            // that the rows repeat the slots, not how the reader arrived at them.
            const MovementSlot &m = state.slot(set, p);
            QCOMPARE(r.value("NSPair").toInt(), m.nsPair);
            QCOMPARE(r.value("EWPair").toInt(), m.ewPair);
            QCOMPARE(r.value("custom_S").toInt(), m.sPlayer);
            QCOMPARE(r.value("custom_W").toInt(), m.wPlayer);
            // Individual: all four seats hold players (numbers from 1001 on).
            QVERIFY(r.value("custom_S").toInt() > 1000);
            QVERIFY(r.value("custom_W").toInt() > 1000);
            if (p > 5 && set <= 5) {
                QCOMPARE(r.value("Round").toInt(), (p - 6) % 5 + 1);
                QVERIFY(r.value("Table").toInt() >= 1 && r.value("Table").toInt() <= 5);
            }
        }
        // Board set 6 lies outside the sub-sectors of five tables: its extra
        // slots keep table and round 0 and are written all the same.
        QCOMPARE(rd[5 * 15 + 7].value("Table").toInt(), 0);
        // Row 5 * 15 + 7 = 82 is board set 6, slot 8, which belongs to the first sub-sector.
        QCOMPARE(rd[5 * 15 + 7].value("Round").toInt(), 0);
    }

    void boardNumbersFromInr()
    {
        writeFileBytes(path("B.inf"), lines(pairsInf(3, 3, 3, 1, 0)));
        // Nine board numbers for three sets of three. Text after a number is ignored and an empty
        // line does not count: if it did, set 2 would end at 50 and not at 60.
        writeFileBytes(path("B.INR"), "10\r\n20\r\n30 first half\r\n40\r\n\r\n50\r\n60\r\n70\r\n80\r\n90\r\n");
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        QVERIFY(BuildBwsFromTournament(state, settings, path("B.inf"), prompts, rowsOnly()));
        const QList<QSqlRecord> rd = rows(path("B.bws"), "SELECT [custom_Komp],[LowBoard],[HighBoard] FROM [RoundData]");
        QCOMPARE(rd.size(), 9);
        for (const QSqlRecord &r : rd) {
            const int set = r.value(0).toInt();
            QCOMPARE(r.value(1).toInt(), 30 * set - 20); // Tarn's boards 1, 4, 7
            QCOMPARE(r.value(2).toInt(), 30 * set);      // 3, 6, 9
        }
    }

    void settingsRow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("pairs");
        QTest::newRow("pairs") << "P.inf" << true;
        QTest::newRow("individual") << "P.ind" << false;
    }

    // The extension goes with the kind of tournament, and custom_pairs is the one expected value
    // that differs between the two data rows. Both write P.bws, which init() has cleared in
    // between.
    void settingsRow()
    {
        QFETCH(QString, file);
        QFETCH(bool, pairs);
        if (pairs)
            writeFileBytes(path(file), lines(pairsInf(3, 3, 2, 1, 0)));
        else
            writeFileBytes(path(file), lines(individualInd(5, 5, 2, 1, 0, 0)));
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        QVERIFY(BuildBwsFromTournament(state, settings, path(file), prompts, rowsOnly()));
        const QList<QSqlRecord> stored = rows(path("P.bws"), "SELECT * FROM [Settings]");
        QCOMPARE(stored.size(), 1);
        const QSqlRecord &s = stored.first();
        QVERIFY(s.isNull("Section"));
        const QList<QPair<QString, int>> expected = {
            {"ShowResults", 1},      {"ShowOwnResult", 1},       {"RepeatResults", 0},   {"MaximumResults", 0},
            {"ShowPercentage", 1},   {"GroupSections", 1},       {"ScorePoints", 0},     {"EnterResultsMethod", 0},
            {"ShowPairNumbers", 1},  {"IntermediateResults", 0}, {"AutopoweroffTime", 10}, {"VerificationTime", 1},
            {"ShowContract", 0},     {"LeadCard", 1},            {"MemberNumbers", 0},   {"custom_pairs", pairs ? 1 : 0},
            // Columns the build leaves to their defaults.
            {"MemberNumbersNoBlankEntry", 0}, {"BoardOrderVerification", 1}, {"AutoShutDownBPC", 0}};
        for (const auto &[column, value] : expected)
            QVERIFY2(s.value(column).toInt() == value, qPrintable(column + "=" + s.value(column).toString()));
    }

    void settingsWithoutCustomPairs()
    {
        // An older .bws whose Settings table lacks custom_pairs.
        writeFileBytes(path("O.inf"), lines(pairsInf(3, 3, 2, 1, 0)));
        TournamentState state;
        RunSettings settings;
        const QString bws = path("O.bws");
        {
            QVERIFY(CreateBwsCatalog(bws, BwsDatabase::Engine::Sqlite).isEmpty());
            const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
            for (int k : {1, 2, 3, 4, 5, 6, 10})
                db->exec(SqliteStatement(BwsStatement(k, false)));
            // Takes the current statement and cuts the column out of it. replace() does nothing
            // when the text is not found, so the check after it makes sure the cut took place.
            QString settings = SettingsStatement(false, false);
            settings.replace(",[custom_pairs] YESNO DEFAULT True", "");
            QVERIFY(!settings.contains("custom_pairs"));
            db->exec(settings);
        }
        // Written into the file as it is, not replaced.
        QVERIFY(OpenTournamentAndWrite(state, path("O.inf"), bws));
        const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
        // The missing column must neither stop the writing nor be added; the other settings and
        // the round data are stored as usual.
        QVERIFY(!db->hasColumn("Settings", "custom_pairs"));
        QCOMPARE(db->queryInt("SELECT [AutopoweroffTime] FROM [Settings]"), 10);
        QCOMPARE(db->queryInt("SELECT COUNT(*) FROM [RoundData]"), 9);
    }

    void writingKeepsResultsAndClients()
    {
        // When the old file cannot be replaced the rows go into it: the five
        // tables are replaced, the results and registered computers stay.
        writeFileBytes(path("K.inf"), lines(pairsInf(3, 3, 2, 1, 0)));
        const QString bws = path("K.bws");
        makeOldBws(bws);
        {
            // The Clients row must survive. The settings row and the round data of section 7 must
            // go, or the counts below would be 2 and 10 instead of 1 and 9.
            const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
            db->exec("INSERT INTO [Clients] ([Computer]) VALUES ('X')");
            db->exec("INSERT INTO [Settings] ([ShowResults]) VALUES (?)", {false});
            db->exec("INSERT INTO [RoundData] ([Section]) VALUES (7)");
        }
        TournamentState state;
        RunSettings settings;
        QVERIFY(OpenTournamentAndWrite(state, path("K.inf"), bws));
        QCOMPARE(count(bws, "ReceivedData"), 1);
        QCOMPARE(count(bws, "Clients"), 1);
        QCOMPARE(count(bws, "Tables"), 3);
        QCOMPARE(count(bws, "Settings"), 1);
        QCOMPARE(count(bws, "RoundData"), 9);
    }

    void existingBwsDeclined_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(DialogResult::No);
        QTest::newRow("Cancel") << int(DialogResult::Cancel);
    }

    // No and Cancel must have the same effect: the old file stays as it is and the event is not
    // opened, even though openAfterBuild asks for it.
    void existingBwsDeclined()
    {
        QFETCH(int, answer);
        writeFileBytes(path("E.inf"), lines(pairsInf(3, 3, 2, 1, 0)));
        const QString bws = path("E.bws");
        makeOldBws(bws);
        // Bytes and time are both kept, because equal bytes alone would not show a file rewritten
        // with the same content.
        const QByteArray before = readFileBytes(bws);
        const QDateTime modified = QFileInfo(bws).lastModified();

        TournamentState state;
        RunSettings settings;
        // Set beforehand to show that the flag is reset even when the build is declined.
        settings.openedExisting = true;
        ScriptedPrompts prompts;
        prompts.messageAnswers = {DialogResult(answer)};
        BuildBwsOptions options = rowsOnly();
        options.openAfterBuild = true;
        QVERIFY(!BuildBwsFromTournament(state, settings, path("E.inf"), prompts, options));
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked[0].text, bws + Msg::ExistsOverwrite);
        QCOMPARE(prompts.asked[0].kind, MessageKind::Confirmation);
        QCOMPARE(prompts.asked[0].buttons, unsigned(MessageButton::Yes | MessageButton::No | MessageButton::Cancel));
        QCOMPARE(readFileBytes(bws), before);
        QCOMPARE(QFileInfo(bws).lastModified(), modified);
        QCOMPARE(prompts.eventSettingsShown, 0);
        // The tournament was read all the same.
        QCOMPARE(state.tableCount, 3);
        QVERIFY(!settings.openedExisting);
    }

    void existingBwsReplaced()
    {
        writeFileBytes(path("R.inf"), lines(pairsInf(3, 3, 2, 1, 0)));
        const QString bws = path("R.bws");
        makeOldBws(bws);
        // SQLite takes a file named like the database plus -journal for its rollback journal, so a
        // stale one must not be left beside the new database.
        writeFileBytes(bws + "-journal", "left by a crash");
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        prompts.messageAnswers = {DialogResult::Yes};
        QVERIFY(BuildBwsFromTournament(state, settings, path("R.inf"), prompts, rowsOnly()));
        QCOMPARE(prompts.asked.size(), 1);
        // The old result is gone as well, which tells a file made anew from one that was just
        // refilled: refilling keeps ReceivedData.
        QCOMPARE(count(bws, "ReceivedData"), 0);
        QCOMPARE(count(bws, "Tables"), 3);
        QCOMPARE(rows(bws, "SELECT [Section] FROM [Tables]").first().value(0).toInt(), 1);
        QVERIFY(!QFile::exists(bws + "-journal"));
    }

    // Where the file system tells case apart, C.BWS and C.bws are two files; the question must
    // name the old one, and a single file may be left. The *.bws filter of QDir ignores case, so a
    // remaining C.BWS would be found too.
    void existingBwsInOtherCase()
    {
        writeFileBytes(path("C.inf"), lines(pairsInf(3, 3, 2, 1, 0)));
        makeOldBws(path("C.BWS"));
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        prompts.messageAnswers = {DialogResult::Yes};
        BuildBwsResult result;
        QVERIFY(BuildBwsFromTournament(state, settings, path("C.inf"), prompts, rowsOnly(), &result));
        QVERIFY2(samePath(prompts.asked[0].text, path("C.BWS") + Msg::ExistsOverwrite), qPrintable(prompts.asked[0].text));
        // The old file went; the new one has the spelling the program writes.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.bws")}, QDir::Files), QStringList{QStringLiteral("C.bws")});
        QCOMPARE(result.path, path("C.bws"));
        QCOMPARE(count(path("C.bws"), "RoundData"), 9);
    }

    void openedForTheEventAfterBuilding()
    {
        writeFileBytes(path("V.inf"), lines(pairsInf(3, 3, 2, 2, 0)));
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        EventSettingsForm shown;
        // The form is copied as the dialog receives it and then answered with No, so the build
        // goes through the opening without launching anything.
        prompts.onEventSettings = [&](EventSettingsForm &form) {
            shown = form;
            return EventSettingsAnswer::No;
        };
        int gridsBuilt = 0;
        BuildBwsOptions options = rowsOnly();
        options.openAfterBuild = true;
        options.buildGrid = [&] { ++gridsBuilt; };
        BuildBwsResult result;
        QVERIFY(BuildBwsFromTournament(state, settings, path("V.inf"), prompts, options, &result));
        QVERIFY(result.opened);
        QCOMPARE(result.outcome.dialogResult, EventSettingsAnswer::No);
        QVERIFY(!result.outcome.launchAttempted);
        QCOMPARE(prompts.eventSettingsShown, 1);
        QCOMPARE(gridsBuilt, 1);
        // The dialog showed what the build wrote.
        QCOMPARE(shown.edit10, QString("10"));
        QCOMPARE(shown.edit11, QString("1"));
        QVERIFY(shown.checkBox13.checked);
        QVERIFY(shown.checkBox6.checked);

        const QString bws = path("V.bws");
        QCOMPARE(count(bws, "Clients"), 1);
        // The rows of Tables must carry the ID of the one Clients row that is there after the
        // opening, so the number is read and not assumed.
        const int id = rows(bws, "SELECT [ID] FROM [Clients]").first().value(0).toInt();
        for (const QSqlRecord &r : rows(bws, "SELECT [ComputerID] FROM [Tables]"))
            QCOMPARE(r.value(0).toInt(), id);
        QCOMPARE(state.totalTables, 6);
        QVERIFY(!settings.openedExisting);
    }

    // Giving up at the sector question makes the build return false without an error, before a
    // .bws is made and before a message is shown.
    void abandonedOpeningBuildsNothing()
    {
        writeFileBytes(path("A.inf"), lines(pairsInf(8, 7, 2, 1, 5)));
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        prompts.sectorKinds = {SectorKind::Closed}; // the chooser closed without a choice
        BuildBwsOptions options = rowsOnly();
        options.openAfterBuild = true;
        QVERIFY(!BuildBwsFromTournament(state, settings, path("A.inf"), prompts, options));
        QVERIFY(!QFile::exists(path("A.bws")));
        QVERIFY(prompts.asked.isEmpty());
        QCOMPARE(prompts.eventSettingsShown, 0);
    }

    void noFileCanBeMade()
    {
        // A directory where the .bws should be: it cannot be deleted or
        // replaced, and filling fails before the event is opened.
        writeFileBytes(path("D.inf"), lines(pairsInf(3, 3, 2, 1, 0)));
        QVERIFY(QDir(m_dir.path()).mkdir("D.bws"));
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        prompts.messageAnswers = {DialogResult::Yes};
        BuildBwsOptions options = rowsOnly();
        options.openAfterBuild = true;
        // The failure must leave the build as a BrixError that names the path, and the event
        // settings must not appear. QFAIL ends the test when no error comes.
        try {
            BuildBwsFromTournament(state, settings, path("D.inf"), prompts, options);
            QFAIL("no error");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains(path("D.bws")), qPrintable(e.text()));
        }
        QCOMPARE(prompts.eventSettingsShown, 0);
    }

    void creationErrorWhenNothingIsThere()
    {
        // A folder where nothing new can be made (a read-only share, a locked
        // folder): the director reads why the database could not be created,
        // not what writing rows into a missing file says afterwards.
        const QString folder = path("locked");
        QVERIFY(QDir(m_dir.path()).mkdir("locked"));
        const QString inf = folder + "/L.inf";
        writeFileBytes(inf, lines(pairsInf(3, 3, 2, 1, 0)));
        {
            TournamentState first; // Tarn's contract file, made while the folder is open
            ScriptedPrompts prompts;
            QVERIFY(OpenTournament(first, inf, prompts));
        }
        const QString bws = folder + "/L.bws";
        QString expected;
        {
            LockedFolder locked(folder);
            // QSKIP returns from the test, and the destructor of locked still opens the folder
            // again on the way out.
            if (!locked.isLocked())
                QSKIP("this file system lets the folder be written whatever its permissions");
            // The wanted text is taken from the same failure met directly, so the test does not
            // depend on its wording; the build must pass it on unchanged.
            expected = CreateBwsDatabase(bws, false, false, BwsDatabase::Engine::Sqlite);
            QVERIFY2(!expected.isEmpty() && !QFileInfo::exists(bws), qPrintable(expected));

            TournamentState state;
            RunSettings settings;
            ScriptedPrompts prompts;
            BuildBwsOptions options = rowsOnly();
            options.openAfterBuild = true;
            QCOMPARE(brixErrorText([&] { BuildBwsFromTournament(state, settings, inf, prompts, options); }), expected);
            QCOMPARE(prompts.eventSettingsShown, 0);
        }
        QVERIFY(expected.contains(bws));
        QVERIFY(!QFileInfo::exists(bws));
    }

    void missingTableStopsTheFilling()
    {
        writeFileBytes(path("M.inf"), lines(pairsInf(3, 3, 2, 1, 0)));
        const QString bws = path("M.bws");
        QVERIFY(CreateBwsCatalog(bws, BwsDatabase::Engine::Sqlite).isEmpty());
        {
            const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(bws);
            for (int k : {1, 2, 3, 10}) // no RoundData, no Settings
                db->exec(SqliteStatement(BwsStatement(k, false)));
        }
        TournamentState state;
        RunSettings settings;
        try {
            // Section is filled before RoundData is reached, and its row stays when the filling
            // stops there: the error does not undo the tables already written.
            OpenTournamentAndWrite(state, path("M.inf"), bws);
            QFAIL("no error");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains(bws) && e.text().contains("RoundData"), qPrintable(e.text()));
        }
        // The tables before it are written.
        QCOMPARE(count(bws, "Section"), 1);
    }

    void boardSetsBeyondTheBoards()
    {
        // Fewer boards in the header than the board sets need.
        QList<int> inf = pairsInf(3, 3, 2, 1, 0);
        // Index 13 is the number of boards. Three sets of two need six; with four, set 3 would
        // need boards 5 and 6, so the error names set 3 and no .bws is made.
        inf[13] = 4;
        writeFileBytes(path("S.inf"), lines(inf));
        TournamentState state;
        RunSettings settings;
        ScriptedPrompts prompts;
        try {
            BuildBwsFromTournament(state, settings, path("S.inf"), prompts, rowsOnly());
            QFAIL("no error");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains("S.inf") && e.text().contains("komplet 3"), qPrintable(e.text()));
        }
        QVERIFY(!QFile::exists(path("S.bws")));
    }

private:
    // Reads the tournament and writes its rows into the existing `bws`.
    static bool OpenTournamentAndWrite(TournamentState &state, const QString &file, const QString &bws);
};

// Leaves out what BuildBwsFromTournament does around the writing: no question about an existing
// file and no new database. The state must be read first, as WriteBwsTables takes the rows from
// it; a BrixError from either step passes through to the test.
bool TestBuildBws::OpenTournamentAndWrite(TournamentState &state, const QString &file, const QString &bws)
{
    ScriptedPrompts prompts;
    // False means the opening was given up; bws is then left untouched.
    if (!OpenTournament(state, file, prompts))
        return false;
    WriteBwsTables(bws, state);
    return true;
}

QTEST_GUILESS_MAIN(TestBuildBws)
#include "tst_buildbws.moc"
