/*
 * Checks how the identifiers typed at the tables become players in a tournament's slots, and how
 * the names found for them reach Tarn's files. A test builds its own event on disk (tournament
 * file and .bws) and gets back the state naming it; it then places identifiers directly, or runs a
 * whole route through Ludex's player database or Rolvex's names base. What is compared is the slot
 * table, the questions asked and the exact bytes written. The tests share one temporary directory,
 * kept apart by numbered event names, and the stored settings, which are reset before each test.
 * The last test drives the same routes through brixcli as a separate process.
 */
#include "base/BrixError.h"
#include "base/MessageTexts.h"
#include "base/TarnPath.h"
#include "base/UserSettings.h"
#include "base/Win1250.h"
#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"
#include "event/PlayerIdentifiers.h"
#include "event/PlayerNames.h"
#include "files/players/NamesFiles.h"

#include "event/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One row of RoundData. A pair event fills the first five numbers and leaves s and w at 0; an
// individual event gives seven, and the last four are then the players at North, East, South and
// West.
struct RoundRow
{
    // The order matters, as the tests use bare braces: {1, 1, 1, 4, 7, 1, 9} is section 1, table
    // 1, round 1 with player 4 North, 7 East, 1 South and 9 West.
    int section, table, round, ns, ew, s = 0, w = 0;
};

// One row of PlayerNumbers, with the number as text just as it was typed: blanks, letters and
// leading zeros are part of what is tested.
struct SeatRow
{
    int section, table;
    QString direction;
    QString number;
};

// Tarn's tournament file: 15 header numbers, then the pair (player) list.
void writeTournamentFile(const QString &path, const QList<int> &list)
{
    // The eighth of the header numbers is the length of the list that follows, so a header built
    // apart from the list could disagree with it.
    QByteArray text = "2 2 2 1 0 2 0 " + QByteArray::number(list.size()) + " 2 0 0 0 0 4 0\r\n* lista\r\n";
    for (int n : list)
        text += QByteArray::number(n) + ' ';
    writeFileBytes(path, text + "\r\n");
}

// Rows go in in the order given, and some tests rely on that: a round listed early, or a second
// identifier for one seat. Boards are fixed at 1 to 2, as placing a player doesn't depend on them.
void writeBws(const QString &path, bool isPairs, const QList<RoundRow> &rounds, const QList<SeatRow> &seats)
{
    // A failure comes back as text, empty when the file was made. It is thrown here so that a test
    // stops at its fixture and not at a puzzling comparison later.
    const QString error = CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Sqlite);
    if (!error.isEmpty())
        throw BrixError(error);
    auto db = BwsDatabase::open(path);
    db->exec(QStringLiteral("INSERT INTO [Settings] ([Section],[custom_pairs]) VALUES (?,?)"), {1, isPairs});
    for (const RoundRow &r : rounds)
        db->exec(QStringLiteral("INSERT INTO [RoundData] ([Section],[Table],[Round],[NSPair],[EWPair],[LowBoard],"
                                "[HighBoard],[custom_S],[custom_W]) VALUES (?,?,?,?,?,1,2,?,?)"),
                 {r.section, r.table, r.round, r.ns, r.ew, r.s, r.w});
    for (const SeatRow &s : seats)
        db->exec(QStringLiteral("INSERT INTO [PlayerNumbers] ([Section],[Table],[Direction],[Number]) VALUES (?,?,?,?)"),
                 {s.section, s.table, s.direction, s.number});
}

// The fields stand in the order of the columns of the players table, because the values are bound
// by position.
struct Player
{
    QString id, imie, nazwisko, wk, okreg, info, klub;
};

// Ludex's player database as a SQLite file; `idType` is the declared type of [ID].
void writePlayerDatabase(const QString &path, const QList<Player> &players, const QString &idType = "TEXT")
{
    // QSqlDatabase::removeDatabase needs every connection object and query of that name gone
    // first. The inner block sees to that, which leaves the name free for the next fixture.
    const QString name = QStringLiteral("ludex-fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw BrixError(db.lastError().text());
        QSqlQuery q(db);
        // The declared type decides what SQLite keeps: in an INTEGER column the text 01234 is
        // stored as the number 1234, its leading zero lost, while a TEXT column keeps all five
        // characters.
        if (!q.exec(QStringLiteral("CREATE TABLE players (ID %1, IMIE TEXT, NAZWISKO TEXT, WK TEXT, OKREG TEXT, "
                                   "INFO TEXT, KLUB TEXT)").arg(idType)))
            throw BrixError(q.lastError().text());
        for (const Player &p : players) {
            q.prepare(QStringLiteral("INSERT INTO players VALUES (?,?,?,?,?,?,?)"));
            for (const QString &v : {p.id, p.imie, p.nazwisko, p.wk, p.okreg, p.info, p.klub})
                q.addBindValue(v);
            if (!q.exec())
                throw BrixError(q.lastError().text());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// An empty path removes the key, so that "no database named" is a missing value and not an empty
// one.
void setPlayerDatabasePath(const QString &path)
{
    UserSettings ludex(QStringLiteral("QVX"), QStringLiteral("Ludex"));
    if (path.isEmpty())
        ludex.remove(QStringLiteral("DatabaseName"));
    else
        ludex.setValue(QStringLiteral("DatabaseName"), path);
}

// A short (31-byte) record of Rolvex's names base.
QByteArray baseRecord(char first, const QByteArray &name, const QByteArray &wk, const QByteArray &district,
                      const QByteArray &id)
{
    // Fields sit at fixed offsets in a blank record: the initial at 0, the name at 2, wk at 17,
    // the district at 21 and the identifier at 26. Each replacement is as long as what it covers,
    // so the record stays 31 bytes as long as the name has at most 15 bytes, wk 4, and the
    // district and the identifier 5. A longer value would run into the next field.
    QByteArray r(31, ' ');
    r[0] = first;
    r.replace(2, name.size(), name);
    r.replace(17, wk.size(), wk);
    r.replace(21, district.size(), district);
    r.replace(26, id.size(), id);
    return r;
}

// Gives the lines of a CRLF file without their line ends. The chop takes the last byte unseen, so
// every line must end in CR.
QList<QByteArray> listLines(const QString &path)
{
    QList<QByteArray> lines = readFileBytes(path).split('\n');
    // Text ending in a line feed splits into one empty piece too many; dropping it keeps the count
    // of lines exact.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &l : lines)
        l.chop(1); // CR
    return lines;
}

// Players start at index 1 of a slot table, so index 0 is left out here and in idsOf. Position k
// of the result is therefore slot k + 1.
QList<int> numbersOf(const std::vector<PlayerSlot> &slotTable)
{
    QList<int> out;
    for (size_t i = 1; i < slotTable.size(); ++i)
        out << slotTable[i].number;
    return out;
}

// A slot that got no identifier shows as "?", which is why the expected lists below are mostly
// question marks.
QList<QByteArray> idsOf(const std::vector<PlayerSlot> &slotTable)
{
    QList<QByteArray> out;
    for (size_t i = 1; i < slotTable.size(); ++i)
        out << slotTable[i].ID;
    return out;
}

} // namespace

// Qt Test calls initTestCase once, then init before every test function and again before every row
// of its data, so a test may leave settings behind without disturbing the next.
class TestIdentifiers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Shared by the whole run and removed with the object. Fixtures written here need names of
    // their own, since a second CREATE TABLE in the same file would fail.
    QTemporaryDir m_dir;
    int m_events = 0;

    // A tournament of its own for each test: its file, its .bws beside it.
    TournamentState newEvent(bool isPairs, const QList<int> &list, const QList<RoundRow> &rounds,
                             const QList<SeatRow> &seats)
    {
        // The base is a path without extension, t1, t2 and so on, to which the code adds the
        // extension of each file. The kind of event has to agree in three places: isPairs, the
        // extension .inf or .ind, and custom_pairs in the .bws.
        TournamentState state;
        state.tournamentBase = m_dir.filePath(QStringLiteral("t%1").arg(++m_events));
        state.isPairs = isPairs;
        state.pairListLength = int32_t(list.size());
        writeTournamentFile(state.tournamentBase + (isPairs ? ".inf" : ".ind"), list);
        writeBws(state.tournamentBase + ".bws", isPairs, rounds, seats);
        return state;
    }

    // Builds the slots from the tournament file, then lets the rows of the .bws fill in
    // identifiers, without looking up a name. The normalisation chosen decides which typed numbers
    // count; the number of placed rows is handed out only if asked for.
    std::vector<PlayerSlot> placed(const TournamentState &state, IdNormalisation n, int *count = nullptr)
    {
        std::vector<PlayerSlot> slotTable = BuildPlayerSlots(state);
        auto bws = BwsDatabase::open(tarnPath(state.tournamentBase, ".bws"));
        const int c = AssignIdentifiers(state, *bws, slotTable, n);
        if (count)
            *count = c;
        return slotTable;
    }

    // The two routes as the session runs them: on a connection to the
    // event's .bws (found whatever the case of its name), with the names base
    // this run knows.
    QString m_namesBase;
    // Takes the names base as well, because this route turns to it when the player database can't
    // be used.
    NamesRun fromPlayerDatabase(const TournamentState &state, MessagePrompts &prompts)
    {
        auto bws = BwsDatabase::open(state.files().bws());
        return ResolveFromPlayerDatabase(state, *bws, m_namesBase, prompts);
    }
    NamesRun fromNamesBase(const TournamentState &state, MessagePrompts &prompts)
    {
        auto bws = BwsDatabase::open(state.files().bws());
        return ResolveFromNamesBase(state, *bws, m_namesBase, prompts);
    }

    QString names(const QString &file)
    {
        return m_dir.filePath(file);
    }

private slots:
    // Settings are redirected before init first writes one, so that the user's own Ludex and Tarn
    // settings aren't touched. If a directory is not valid the check fails here, and Qt Test then
    // runs none of the tests.
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        QVERIFY(m_dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        keepSettingsIn(m_settingsDir.path());
    }

    // Every test starts with neither source known: no player database named and no names base. A
    // test that needs one sets it itself.
    void init()
    {
        setPlayerDatabasePath(QString());
        m_namesBase.clear();
    }

    // A pair takes two neighbouring slots and an individual player one, sorted by number whatever
    // the order of the list. The slot numbers expected in the later tests all follow from this.
    void slotsSortedByNumber()
    {
        TournamentState pairs = newEvent(true, {3, 1, 2}, {}, {});
        QCOMPARE(numbersOf(BuildPlayerSlots(pairs)), (QList<int>{1, 1, 2, 2, 3, 3}));
        TournamentState individual = newEvent(false, {9, 5, 12, 1}, {}, {});
        QCOMPARE(numbersOf(BuildPlayerSlots(individual)), (QList<int>{1, 5, 9, 12}));
    }

    // The ranking's names: the record file read back in slot order, in
    // Unicode, the two players of a pair together; unknown names left out.
    void namesReadBack()
    {
        const TournamentState pairs = newEvent(true, {3, 1, 2}, {}, {});
        QVERIFY(ReadPlayerNames(pairs).empty()); // no names files yet
        // Pairs 1, 2 and 3 have slots 1-2, 3-4 and 5-6. Both players of pair 1 get names below,
        // pair 2 gets none and pair 3 just one.
        std::vector<PlayerSlot> table = BuildPlayerSlots(pairs);
        const auto name = [](const QString &first, const QString &last) {
            PlayerSlot s;
            s.IMIE = toWin1250(first);
            s.NAZWISKO = toWin1250(last);
            return s;
        };
        // The assignment replaces the whole slot, its number included, so the pair must be
        // recovered from the position of the record in the file.
        table[1] = name(QStringLiteral("Jan"), QStringLiteral("Kowalski"));
        table[2] = name(QStringLiteral("Łucja"), QStringLiteral("Żak"));
        table[5] = name(QStringLiteral("Anna"), QStringLiteral("Nowak"));
        ScriptedPrompts prompts;
        QVERIFY(WriteNamesRecords(pairs.files(), table, true, prompts));
        const std::map<int32_t, QString> names = ReadPlayerNames(pairs);
        QCOMPARE(names.size(), size_t(2));
        // First names come back as initials, with a dash between two known players. Pair 3 below,
        // with one name known, shows it alone and without a dash.
        QCOMPARE(names.at(1), QStringLiteral("J Kowalski – Ł Żak"));
        QCOMPARE(names.at(3), QStringLiteral("A Nowak"));
    }

    // With pairs 1, 2 and 3 in order, pair 2 has slots 3 and 4 and pair 3 has 5 and 6. North and
    // East take the first slot of their pair, South and West the second.
    void pairSeat_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<int>("slot");
        QTest::newRow("North") << "N" << 3;
        QTest::newRow("South") << "S" << 4;
        QTest::newRow("East") << "E" << 5;
        QTest::newRow("West") << "W" << 6;
    }

    // Pairs 3, 1, 2; pair 2 sat North-South at table 1 in round 1, pair 3 East-West.
    void pairSeat()
    {
        QFETCH(QString, direction);
        QFETCH(int, slot);
        const TournamentState state =
            newEvent(true, {3, 1, 2}, {{1, 1, 1, 2, 3}, {1, 2, 1, 1, 0}}, {{1, 1, direction, "4711"}});
        const std::vector<PlayerSlot> slotTable = placed(state, IdNormalisation::PlayerDatabase);
        // Slots count from 1 and this list from 0, hence the minus one. The other five must stay
        // untouched.
        QList<QByteArray> expected(6, "?");
        expected[slot - 1] = "04711";
        QCOMPARE(idsOf(slotTable), expected);
    }

    // The seat counts, not the round: a row of table 1 belongs to whoever sat
    // there in round 1, though round 2 put another pair there and is listed first.
    void roundOneSeatingDecides()
    {
        // By round 1, North is pair 1 (slot 1) and West the second player of pair 2 (slot 4). Had
        // the round 2 row been used, 01111 would stand in slot 5, with pair 3.
        const TournamentState state = newEvent(true, {1, 2, 3, 4},
                                               {{1, 1, 2, 3, 4}, {1, 1, 1, 1, 2}, {1, 2, 1, 3, 4}},
                                               {{1, 1, "N", "1111"}, {1, 1, "W", "2222"}});
        const std::vector<PlayerSlot> slotTable = placed(state, IdNormalisation::PlayerDatabase);
        QCOMPARE(idsOf(slotTable), (QList<QByteArray>{"01111", "?", "?", "02222", "?", "?", "?", "?"}));
    }

    // Three rows for East of table 1, which is the first slot of pair 2, slot 3. The second
    // replaces the first, and the blank third doesn't wipe it out. The count is of rows used, not
    // of players, so it is 2 for one filled slot.
    void laterRowForSeatWins()
    {
        const TournamentState state = newEvent(true, {1, 2}, {{1, 1, 1, 1, 2}},
                                               {{1, 1, "E", "5001"}, {1, 1, "E", "5002"}, {1, 1, "E", "  "}});
        int count = 0;
        const std::vector<PlayerSlot> slotTable = placed(state, IdNormalisation::PlayerDatabase, &count);
        QCOMPARE(idsOf(slotTable), (QList<QByteArray>{"?", "?", "05002", "?"}));
        QCOMPARE(count, 2); // the blank row is no identifier
    }

    void individualSeats()
    {
        // Player 3 is in the list but sits nowhere, and the direction NS is no single seat: slot 2
        // stays unknown and 1005 appears nowhere.
        const TournamentState state =
            newEvent(false, {9, 4, 7, 1, 3}, {{1, 1, 1, 4, 7, 1, 9}},
                     {{1, 1, "N", "1001"}, {1, 1, "E", "1002"}, {1, 1, "S", "1003"}, {1, 1, "W", "1004"},
                      {1, 1, "NS", "1005"}});
        const std::vector<PlayerSlot> slotTable = placed(state, IdNormalisation::PlayerDatabase);
        QCOMPARE(numbersOf(slotTable), (QList<int>{1, 3, 4, 7, 9}));
        QCOMPARE(idsOf(slotTable), (QList<QByteArray>{"01003", "?", "01001", "01002", "01004"}));
    }

    // Each row fails for a different reason, and none may raise an error or land on a neighbour's
    // slot.
    void unplaceableRowsSkipped()
    {
        const TournamentState state =
            newEvent(true, {1, 2}, {{1, 1, 1, 1, 0}, {1, 2, 2, 1, 2}, {1, 3, 1, 7, 8}},
                     {{1, 1, "E", "1001"},   // nobody sat East-West there
                      {1, 2, "N", "1002"},   // table 2 has no round 1
                      {1, 3, "N", "1003"},   // pair 7 is not in the tournament
                      {2, 1, "N", "1004"},   // no section 2
                      {1, 1, "X", "1005"}}); // no such seat
        // Starts at -1 so that the 0 expected below can only have come from the call.
        int count = -1;
        const std::vector<PlayerSlot> slotTable = placed(state, IdNormalisation::PlayerDatabase, &count);
        QCOMPARE(count, 0);
        QCOMPARE(idsOf(slotTable), (QList<QByteArray>(4, "?")));
    }

    // For the player database a number must be at least 1000 by value, so 00999 fails like 999; an
    // empty result means no usable identifier. For the names base any text will do. Both pad with
    // zeros to five characters and leave longer ones whole.
    void normalisation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("playerDatabase");
        QTest::addColumn<QByteArray>("id");
        QTest::newRow("member number") << "4711" << true << QByteArray("04711");
        QTest::newRow("1000 is the first") << "1000" << true << QByteArray("01000");
        QTest::newRow("999 is none") << "999" << true << QByteArray("");
        QTest::newRow("zeros do not count") << "00999" << true << QByteArray("");
        QTest::newRow("not a number") << "12a4" << true << QByteArray("");
        QTest::newRow("long stays") << "123456" << true << QByteArray("123456");
        QTest::newRow("names base pads 999") << "999" << false << QByteArray("00999");
        QTest::newRow("names base takes text") << "A1" << false << QByteArray("000A1");
    }

    void normalisation()
    {
        QFETCH(QString, typed);
        QFETCH(bool, playerDatabase);
        QFETCH(QByteArray, id);
        QCOMPARE(NormaliseIdentifier(typed, playerDatabase ? IdNormalisation::PlayerDatabase
                                                           : IdNormalisation::NamesBase),
                 id);
    }

    // The same player must be found whether the column keeps 01234 or the bare number 1234.
    void playerDatabaseRoute_data()
    {
        QTest::addColumn<QString>("idType");
        QTest::newRow("ID as text") << "TEXT";
        QTest::newRow("ID as number") << "INTEGER";
    }

    // 1234 finds the player 01234; 5555 is unknown and reported for pair 1.
    void playerDatabaseRoute()
    {
        QFETCH(QString, idType);
        // The type is part of the file name because both rows of data write to the same directory.
        // The file is SQLite in spite of its .mdb ending, and the route has to read it all the
        // same.
        const QString ludex = m_dir.filePath(QStringLiteral("ludex-%1.mdb").arg(idType));
        writePlayerDatabase(ludex,
                            {{"01234", QString::fromUtf8("Łukasz"), QString::fromUtf8("Żak"), "12", "WAR", "",
                              "AZS Gliwice"},
                             {"04444", "Anna", "Nowak", "3", "KRA", "x", "y"}},
                            idType);
        setPlayerDatabasePath(ludex);
        TournamentState state =
            newEvent(true, {2, 1}, {{1, 1, 1, 1, 2}}, {{1, 1, "N", "1234"}, {1, 1, "S", "5555"}});
        ScriptedPrompts prompts;
        const NamesRun run = fromPlayerDatabase(state, prompts);

        // The question is information only: the run goes on and writes both files.
        QCOMPARE(prompts.askedTexts(), QStringList{QString::fromUtf8("Błędne ID w parze 1 !")});
        QCOMPARE(prompts.asked.first().kind, MessageKind::Information);
        QVERIFY(run.fromPlayerDatabase && run.listWritten && run.recordWritten);
        // 5555 is a well-formed identifier and takes its slot, so two are placed though just one
        // player is found.
        QCOMPARE(run.identifiersPlaced, 2);
        QCOMPARE(run.playersFound, 1);
        QCOMPARE(run.listFile, state.tournamentBase + ".LU2");

        const QList<QByteArray> lines = listLines(run.listFile);
        // Eleven lines of header, then eight for each of the four slots: 43 in all.
        QCOMPARE(lines.size(), 11 + 8 * 4);
        // The first slot's block starts at line index 11. The empty INFO becomes "?", and the club
        // stands in quotation marks.
        QCOMPARE(lines.mid(11, 8), (QList<QByteArray>{"1", toWin1250(QString::fromUtf8("Łukasz")),
                                                        toWin1250(QString::fromUtf8("Żak")), "12", "WAR", "?",
                                                        "\"AZS Gliwice\"", "01234"}));
        // The second block starts at 11 + 8 = 19. It keeps the pair's number, but the unknown 5555
        // isn't carried over: its place holds "?".
        QCOMPARE(lines.mid(19, 8), (QList<QByteArray>{"1", "?", "?", "?", "?", "?", "?", "?"}));

        const QByteArray records = readFileBytes(run.recordFile);
        QCOMPARE(records.size(), 4 * 26);
        // Of the 26 bytes, 17 are initial, blank and surname, 4 are wk set to the right and 5 the
        // district set to the left. The literal is split after \x92 because the "a" that follows
        // would otherwise be read as another hex digit.
        QCOMPARE(records.left(26), QByteArray("\x9C\x20\x92" "ak") + QByteArray(12, ' ') + "  12WAR  ");
        QCOMPARE(records.mid(26), QByteArray(3 * 26, ' '));
    }

    // Player 5 types 999: no member number, reported; the names base reads it as 00999.
    void identifier999()
    {
        const QString ludex = m_dir.filePath(QStringLiteral("ludex999.mdb"));
        // For this route 999 normalises to empty text, and this player's ID is empty too: he must
        // not be taken for the answer.
        writePlayerDatabase(ludex, {{"", "Pusty", "Wiersz", "", "", "", ""}});
        setPlayerDatabasePath(ludex);
        TournamentState state = newEvent(false, {5, 6, 7, 8}, {{1, 1, 1, 5, 6, 7, 8}}, {{1, 1, "N", "999"}});
        m_namesBase = m_dir.filePath(QStringLiteral("rolvex999.ban"));
        // The record wanted is the second, behind one whose identifier differs in the last digit,
        // so reading just the first would show.
        writeFileBytes(m_namesBase, baseRecord('J', "Kowalski", "7", "WAR,1", "00998")
                                                + baseRecord('Z', "Nowak", "10", "WAR,1", "00999"));

        ScriptedPrompts prompts;
        NamesRun run = fromPlayerDatabase(state, prompts);
        QCOMPARE(prompts.askedTexts(), QStringList{QString::fromUtf8("Błędne ID zawodnika 5 !")});
        QCOMPARE(run.playersFound, 0);
        QCOMPARE(listLines(run.listFile).mid(11, 8), (QList<QByteArray>{"5", "?", "?", "?", "?", "?", "?", "?"}));
        // A record file is written even when nobody was found: four blank records.
        QCOMPARE(readFileBytes(state.tournamentBase + ".LZA"), QByteArray(4 * 26, ' '));

        ScriptedPrompts again;
        // The first run left the .LZA behind, so the second asks before replacing it, and the
        // scripted Yes lets it go on.
        again.messageAnswers = {DialogResult::Yes};
        run = fromNamesBase(state, again);
        QCOMPARE(again.askedTexts(), QStringList{state.tournamentBase + ".LZA" + Msg::ExistsOverwrite});
        // The names base route writes the record file but no list, so listFile stays empty.
        QVERIFY(run.recordWritten && !run.fromPlayerDatabase && run.listFile.isEmpty());
        QCOMPARE(run.playersFound, 1);
        // The district WAR,1 loses its comma and what follows, and is filled up with blanks to
        // five bytes.
        QCOMPARE(readFileBytes(run.recordFile),
                 QByteArray("Z Nowak") + QByteArray(10, ' ') + "  10" + "WAR  " + QByteArray(3 * 26, ' '));
    }

    // Relies on init having cleared both sources. The run first reports that Rolvex is not
    // installed, then stops with an error naming the .BAN file.
    void noPlayerDatabaseNoNamesBase()
    {
        TournamentState state = newEvent(true, {1, 2}, {{1, 1, 1, 1, 2}}, {{1, 1, "N", "1234"}});
        ScriptedPrompts prompts;
        try {
            fromPlayerDatabase(state, prompts);
            QFAIL("the run should stop without a names base");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains(QLatin1String(".BAN")), qPrintable(e.text()));
        }
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked.first().text, Msg::RolvexNotInstalled);
        QCOMPARE(prompts.asked.first().kind, MessageKind::Error);
        QCOMPARE(prompts.asked.first().buttons, unsigned(MessageButton::Ok));
        // The directory holds files of other tests as well, so the filter is this event's own
        // name; the dot keeps t1 from matching t10.
        const QStringList written = QDir(m_dir.path()).entryList(
            {QFileInfo(state.tournamentBase).fileName() + ".*"}, QDir::Files);
        QCOMPARE(written.size(), 2); // the tournament file and its .bws only
    }

    // A database named but not there: Rolvex is asked for, then the names base serves.
    void unreadablePlayerDatabaseFallsBack()
    {
        setPlayerDatabasePath(m_dir.filePath(QStringLiteral("gone.mdb")));
        // 42 is too small for a member number, but after the fallback the rules of the names base
        // apply and it becomes 00042. South is the second slot of pair 1, so the first record
        // stays blank.
        TournamentState state = newEvent(true, {1}, {{1, 1, 1, 1, 0}}, {{1, 1, "S", "42"}});
        m_namesBase = m_dir.filePath(QStringLiteral("short.ban"));
        writeFileBytes(m_namesBase, baseRecord('\x8F', "Ole\x9Cnicki", "", "POZ", "00042"));
        ScriptedPrompts prompts;
        const NamesRun run = fromPlayerDatabase(state, prompts);
        QCOMPARE(prompts.askedTexts(), QStringList{Msg::RolvexRequired});
        QCOMPARE(prompts.asked.first().kind, MessageKind::Information);
        QVERIFY(!QFile::exists(state.tournamentBase + ".LU2"));
        // Names from the base are already in Tarn's letters: written as they are.
        QCOMPARE(readFileBytes(run.recordFile),
                 QByteArray(26, ' ') + "\x8F Ole\x9Cnicki" + QByteArray(6, ' ') + "    POZ  ");
    }

    // The base is named but doesn't exist: the error comes before any question, and no .LUC
    // appears beside the event.
    void unreadableNamesBaseWritesNothing()
    {
        TournamentState state = newEvent(true, {1}, {{1, 1, 1, 1, 0}}, {{1, 1, "N", "1234"}});
        m_namesBase = m_dir.filePath(QStringLiteral("missing.ban"));
        ScriptedPrompts prompts;
        QVERIFY_THROWS_EXCEPTION(BrixError, fromNamesBase(state, prompts));
        QVERIFY(prompts.asked.isEmpty());
        QVERIFY(!QFile::exists(state.tournamentBase + ".LUC"));
    }

    void bwsFoundWhateverItsCase()
    {
        // Pair 1 sits East-West here, so West is its second player: slot 2, whose record starts at
        // byte 26.
        TournamentState state = newEvent(true, {1, 2}, {{1, 1, 1, 2, 1}}, {{1, 1, "W", "3000"}});
        QVERIFY(QFile::rename(state.tournamentBase + ".bws", state.tournamentBase + ".BWS"));
        QCOMPARE(idsOf(placed(state, IdNormalisation::PlayerDatabase)), (QList<QByteArray>{"?", "03000", "?", "?"}));
        m_namesBase = m_dir.filePath(QStringLiteral("case.ban"));
        writeFileBytes(m_namesBase, baseRecord('A', "Bak", "", "", "03000"));
        ScriptedPrompts prompts;
        const NamesRun run = fromNamesBase(state, prompts);
        QCOMPARE(run.playersFound, 1);
        QCOMPARE(readFileBytes(run.recordFile).left(26), QByteArray(26, ' ')); // pair 1 North
        QCOMPARE(readFileBytes(run.recordFile).mid(26, 5), QByteArray("A Bak"));

        // With the file gone under either case, the error must give its name with the usual
        // lower-case extension.
        QFile::remove(state.tournamentBase + ".BWS");
        try {
            fromNamesBase(state, prompts);
            QFAIL("a missing .bws should stop the run");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains(QFileInfo(state.tournamentBase).fileName() + ".bws"), qPrintable(e.text()));
        }
    }

    // brixcli names on an individual event: the kind comes from the .bws.
    void cliNames()
    {
        const QString cli = toolPath("brixcli");
        // The tool is a separate program that may not be part of the build; its absence skips the
        // test and doesn't fail it.
        if (!QFile::exists(cli))
            QSKIP("brixcli is not built");
        const QString ludex = m_dir.filePath(QStringLiteral("ludex-cli.mdb"));
        writePlayerDatabase(ludex, {{"01234", "Jan", "Kos", "5", "GDA", "", ""}});
        // The child process learns of the database through the stored settings, not through an
        // argument.
        setPlayerDatabasePath(ludex);
        // Player 1 is North and player 3 South. 777 is below 1000, so the player database route
        // reports it for player 3, yet it is still counted as placed.
        const TournamentState state =
            newEvent(false, {1, 2, 3, 4}, {{1, 1, 1, 1, 2, 3, 4}}, {{1, 1, "N", "1234"}, {1, 1, "S", "777"}});
        const QString lu1 = state.tournamentBase + ".LU1";
        const QString lza = state.tournamentBase + ".LZA";

        QString output, errors;
        // Runs the tool and gives its exit code, or -1 if it didn't start, took over a minute or
        // crashed, which matches none of the codes expected below. The two texts are replaced
        // after a normal end.
        const auto names = [&](const QStringList &extra) {
            QProcess p;
            p.start(cli, QStringList{"names", state.tournamentBase + ".bws"} + extra);
            if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
                return -1;
            output = consoleText(p.readAllStandardOutput());
            errors = consoleText(p.readAllStandardError());
            return p.exitCode();
        };

        // brixcli names files as the system writes them.
        const auto shown = [](const QString &path) { return QDir::toNativeSeparators(path); };
        QCOMPARE(names({}), 0);
        // Questions show up on standard output as lines beginning with "notice:", ahead of the
        // summary.
        QCOMPARE(output.split('\n', Qt::SkipEmptyParts),
                 (QStringList{QString::fromUtf8("notice: Błędne ID zawodnika 3 !"), "names from the player database",
                              "identifiers placed: 2, players found: 1", "written: " + shown(lu1), "written: " + shown(lza)}));
        QCOMPARE(readFileBytes(lza).left(26), QByteArray("J Kos") + QByteArray(12, ' ') + "   5GDA  ");

        // The new content makes an overwrite visible. Without --overwrite, files that exist are
        // skipped and named, and the exit code is still 0.
        writeFileBytes(lza, "kept");
        QCOMPARE(names({}), 0);
        QVERIFY2(output.contains("skipped: " + shown(lu1) + " exists") && output.contains("skipped: " + shown(lza) + " exists"),
                 qPrintable(output));
        QCOMPARE(readFileBytes(lza), QByteArray("kept"));

        // The names base named in TARN.INI, under a header written loosely.
        const QString base = m_dir.filePath(QStringLiteral("cli.ban"));
        // In the names base 777 does count, as 00777, so the player reported above is now found.
        writeFileBytes(base, baseRecord('E', "Lis", "2", "OPO", "00777"));
        const QString ini = m_dir.filePath(QStringLiteral("TARN.INI"));
        // The header is indented, in lower case and followed by more text, and must still be
        // recognised; the line after it is the path.
        writeFileBytes(ini, "[OGOLNE]\r\nx=1\r\n  [nazwiska] stare\r\n" + QFile::encodeName(base) + "\r\n");
        UserSettings(QStringLiteral("QVX"), QStringLiteral("Tarn Vornik")).setValue(QStringLiteral("Tarn"), ini);
        // The player database is still set, so it is the option that turns the run to the names
        // base.
        QCOMPARE(names({"--names-base", "--overwrite"}), 0);
        QCOMPARE(output.split('\n', Qt::SkipEmptyParts),
                 (QStringList{"names from the names base " + shown(base), "identifiers placed: 2, players found: 1",
                              "written: " + shown(lza)}));
        // South is player 3, the third slot, so the record starts at byte 52.
        QCOMPARE(readFileBytes(lza).mid(2 * 26, 26), QByteArray("E Lis") + QByteArray(12, ' ') + "   2OPO  ");

        // Neither source: the error of Ludex's absence, then the names base's.
        setPlayerDatabasePath(QString());
        UserSettings(QStringLiteral("QVX"), QStringLiteral("Tarn Vornik")).remove(QStringLiteral("Tarn"));
        // The notice goes to standard output and the error that ends the run to standard error,
        // with exit code 1. An unknown option, tried last, gives 2.
        QCOMPARE(names({"--overwrite"}), 1);
        QCOMPARE(output, "notice: " + Msg::RolvexNotInstalled + "\n");
        QVERIFY2(errors.contains(".BAN"), qPrintable(errors));
        QCOMPARE(names({"--bogus"}), 2);
    }
};

// The tests need no window, so a main without the GUI is enough. The .moc is included after it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestIdentifiers)
#include "tst_identifiers.moc"
