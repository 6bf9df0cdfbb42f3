/*
 * Qt Test suite that writes small tournament files as lists of number tokens, opens them through
 * OpenTournament and compares the resulting TournamentState with movements worked out by hand. The
 * helpers in the unnamed namespace build the header, the pair or player list and the steps in the
 * order the readers take them, and the numbers they hand out tell a seat, so an expected slot can
 * be computed from table and round alone. Files go into numbered folders of one temporary
 * directory, and questions a reader may ask are answered by ScriptedPrompts. Further cases call
 * the header, list and board number readers directly on a hand-filled state. The last ones run the
 * example files and the brixcli program.
 */
#include "base/BrixError.h"
#include "base/MessageTexts.h"
#include "event/OpenTournament.h"
#include "files/tournament/TournamentReader.h"
#include "files/tournament/TournamentSource.h"
#include "files/tournament/TournamentState.h"

#include "event/ScriptedPrompts.h"
#include "files/tournament/SectorCheck.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <set>
#include <tuple>

using Numbers = QList<int>;
// Needed because individualRoundOffset carries a MovementSlot as a test data column, and addColumn
// and QFETCH work through QVariant.
Q_DECLARE_METATYPE(MovementSlot)

char *toString(const MovementSlot &m)
{
    // QCOMPARE prints slots through this overload when they differ. Qt Test frees the returned
    // text with delete[], so it has to be a copy made by qstrdup, not a pointer into the temporary
    // byte array.
    return qstrdup(QStringLiteral("{ns %1 ew %2 s %3 w %4 round %5 table %6}")
                       .arg(m.nsPair).arg(m.ewPair).arg(m.sPlayer).arg(m.wPlayer).arg(m.round).arg(m.table)
                       .toLatin1());
}

namespace {

// Pair numbers that tell where a pair sits: section s, NS position k is
// 100 s + k, EW position k is 100 s + 50 + k.
int nsNumber(int s, int k) { return 100 * s + k; }
// Section 2, EW position 4 is 200 + 50 + 4 = 254.
int ewNumber(int s, int k) { return 100 * s + 50 + k; }
// Gives the same position for both directions: 103 and 153 both yield 3. It holds for positions
// below 50, since position 50 would come out as 0.
int positionOf(int pair) { return pair % 50; }
bool isNorthSouth(int pair) { return pair % 100 < 50; }

// Section by section, NS numbers before EW numbers. T = 5 and S = 2 give 101..105, 151..155,
// 201..205, 251..255, which are 2 * T * S = 20 numbers, the list length regularInf writes into its
// header.
QStringList pairList(int T, int S)
{
    QStringList out;
    for (int s = 1; s <= S; ++s) {
        for (int k = 1; k <= T; ++k)
            out << QString::number(nsNumber(s, k));
        for (int k = 1; k <= T; ++k)
            out << QString::number(ewNumber(s, k));
    }
    return out;
}

// The fifteen header numbers of a .INF: tables, rounds, boards per set,
// sections, -, switch round, round offset, list length, results per board,
// -, -, -, -, boards, extra tables.
QStringList infHeader(const QString &first, int R, int S, int A, int O, int L, int E, int perRound = 3)
{
    // The first number may carry the 10000 mark that percentageMark tests. The remainder is the
    // real table count, so "10012" still gives 12 tables and 12 * 3 = 36 boards.
    const int T = first.toInt() % 10000;
    return {first, QString::number(R), QString::number(perRound), QString::number(S), "0", QString::number(A),
            QString::number(O), QString::number(L), QString::number(S * R + E), "0", "0", "0", "0",
            QString::number(T * perRound), QString::number(E)};
}

// A regular pairs tournament: header, pair list, step D and any tail.
QStringList regularInf(int T, int R, int S, int A, int O, int D, const QStringList &tail = {})
{
    // The header takes tokens 0 to 14 and the list 2 * T * S more, so for T = 5 and S = 1 the step
    // D is token 25. The tables in badInput_data replace tokens by these positions, so a change of
    // layout here has to be followed there.
    return infHeader(QString::number(T), R, S, A, O, 2 * T * S, 0) + pairList(T, S) + QStringList{QString::number(D)}
           + tail;
}

// One token per line, with a line end after the last one too.
QByteArray crlf(const QStringList &tokens) { return tokens.join("\r\n").toLatin1() + "\r\n"; }

// Brings a position back into 1..n. The inner remainder can be negative in C++, hence the added n:
// wrap(0, 7) goes -1, 6, 6 and ends at 7, while wrap(8, 7) gives 1.
int wrap(int v, int n) { return ((v - 1) % n + n) % n + 1; }

// Player numbers that tell the seat: N position k is 10 + k, E 20 + k,
// S 30 + k, W 40 + k (tables up to 9).
QStringList playerList(int T)
{
    // The order is seat by seat, not table by table: T = 5 gives 11..15, 21..25, 31..35, 41..45.
    // At position 10 the number for N would be 20 and no longer tell the seat, hence the limit of
    // 9 tables.
    QStringList out;
    for (int seat = 1; seat <= 4; ++seat)
        for (int k = 1; k <= T; ++k)
            out << QString::number(10 * seat + k);
    return out;
}

// Header of an individual .IND, again fifteen numbers but with other meanings. Tokens 11, 12 and
// 14 hold the bounds of the switched rounds, and the fifth token describes extra tables or
// sub-sectors. It is passed as text because its digits are grouped, as in "10103". The results per
// board do not count extra tables here.
QStringList indHeader(int T, int R, int S, const QString &fifth, int O, int L, int low1, int high1, int low2,
                      int perRound = 2)
{
    return {QString::number(T), QString::number(R), QString::number(perRound), QString::number(S), fifth, "0",
            QString::number(O), QString::number(L), QString::number(S * R), "0", "0", QString::number(low1),
            QString::number(high1), QString::number(T * perRound), QString::number(low2)};
}

// Movement steps in the order N, E, S, W, to be put right after the player list.
QStringList steps(int n, int e, int s, int w)
{
    return {QString::number(n), QString::number(e), QString::number(s), QString::number(w)};
}

// The tournament's files beside the state's base, as the readers take them.
TournamentFileSource filesOf(const TournamentState &st)
{
    return TournamentFileSource(st.files());
}

// Pairs the state with the result of OpenTournament. ok is false when the opening was abandoned;
// bad input shows up as a BrixError instead, so no Opened comes back then.
struct Opened
{
    TournamentState state;
    bool ok = false;
};

// Without prompts a local ScriptedPrompts with no answers set up is used, which suits files that
// ask nothing. A BrixError is not caught here, and individualSubSectorWithALargeStep relies on it
// reaching the caller.
Opened openFile(const QString &path, ScriptedPrompts *prompts = nullptr)
{
    Opened o;
    ScriptedPrompts none;
    o.ok = OpenTournament(o.state, path, prompts ? *prompts : none);
    return o;
}

} // namespace

// One temporary directory serves the whole run and is removed with the test object. Slots ending
// in _data fill the rows for the test of the same name.
class TestTournament : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The name is relative to the temporary directory and may contain a subfolder, which must
    // exist already. An older file of that name is removed first, so the new bytes never mix with
    // it.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        writeFileBytes(path, bytes);
        return path;
    }

    // A fresh directory per case, so .INR and .KNT files of other cases do not
    // get in the way.
    QString fresh(const QString &name, const QByteArray &bytes)
    {
        // The counter is static and so runs on through the whole program. Two calls within one
        // test also get separate folders, which lets a test open two versions of "X.INF" without
        // sharing a contract file.
        static int n = 0;
        const QString sub = QStringLiteral("case%1").arg(++n);
        QDir(m_dir.path()).mkpath(sub);
        return write(sub + QLatin1Char('/') + name, bytes);
    }

private slots:
    // Full check of the plainest case: one section, seven tables, seven rounds, no switch because
    // A equals R.
    void mitchellSection()
    {
        const int T = 7;
        const int R = 7;
        // The step -2 is counted from the board set, not from the table. A set goes down one table
        // a round while the EW pairs go up one, so each round the set meets the pair two positions
        // lower.
        const QString path = fresh("LIGA.INF", crlf(regularInf(T, R, 1, R, 0, -2)));
        Opened o = openFile(path);
        QVERIFY(o.ok);
        const TournamentState &st = o.state;
        // The base is the chosen path without its four-character extension. The .KNT and .INR
        // names are made by adding to it.
        QCOMPARE(st.tournamentBase, path.chopped(4));
        QVERIFY(st.isPairs);
        QCOMPARE(st.percentDefault, 2);
        QCOMPARE(st.tableCount, T);
        QCOMPARE(st.roundCount, R);
        QCOMPARE(st.sectionCount, 1);
        QCOMPARE(st.extraTables, 0);
        QCOMPARE(st.extraSectors, 0);
        QCOMPARE(st.pairListLength, 2 * T);
        QCOMPARE(st.boardCount, 21);
        // Tables in the state count from 1 and leave slot 0 unused, so 21 boards need 22 entries.
        // The same holds for both dimensions of movement below.
        QCOMPARE(st.boardNumbers.size(), size_t(22));
        QCOMPARE(st.boardNumbers[21], 21); // no .INR: Tarn's own numbers
        QCOMPARE(st.movement.size(), size_t(T + 1));
        // Seven results for each of 21 boards at 8 bytes a record make 1176 bytes.
        QCOMPARE(st.movement[1].size(), size_t(R + 1));
        // Contract file made beside the tournament: results x boards records.
        QCOMPARE(readFileBytes(st.tournamentBase + ".KNT").size(), qsizetype(7 * 21 * 8));

        // A Mitchell: NS pairs stay, EW pairs move one table up, the boards
        // one table down each round.
        for (int j = 1; j <= T; ++j) {
            for (int r = 1; r <= R; ++r) {
                const MovementSlot &m = st.movement[size_t(j)][size_t(r)];
                // Set 3 in round 2 lies on table 2 and meets EW position 1, pair 151. In round 3
                // it lies on table 1, and the EW position 1 - 2 = -1 wraps to 6, pair 156.
                const int table = wrap(j - (r - 1), T);
                QCOMPARE(m.round, r);
                QCOMPARE(m.table, table);
                QCOMPARE(m.nsPair, nsNumber(1, table));
                QCOMPARE(m.ewPair, ewNumber(1, wrap(table - (r - 1), T)));
                // A pairs event leaves the S and W players at 0.
                QCOMPARE(m.sPlayer, 0);
                QCOMPARE(m.wPlayer, 0);
            }
        }
    }

    // With an even number of tables the plain movement would bring EW pairs back to sets they have
    // played, so they skip one table halfway. The even rows follow T / 2 + 1 - O: 8 tables give
    // round 5, or round 3 when two rounds are already behind. A skipRound of 0 matches no round.
    void eastWestSkipRound_data()
    {
        QTest::addColumn<int>("T");
        QTest::addColumn<int>("O");
        QTest::addColumn<int>("skipRound");
        QTest::newRow("odd T never skips") << 7 << 0 << 0;
        QTest::newRow("T=8 O=0 in round 5") << 8 << 0 << 5;
        QTest::newRow("T=8 O=2 in round 3") << 8 << 2 << 3;
        QTest::newRow("T=6 O=0 in round 4") << 6 << 0 << 4;
    }
    void eastWestSkipRound()
    {
        QFETCH(int, T);
        QFETCH(int, O);
        QFETCH(int, skipRound);
        // One round fewer than tables, since the skip in an even movement leaves room for T - 1
        // rounds.
        const int R = T - 1;
        const int D = -2;
        Opened o = openFile(fresh("S.INF", crlf(regularInf(T, R, 1, R, O, D))));
        QVERIFY(o.ok);
        for (int j = 1; j <= T; ++j) {
            const auto &set = o.state.movement[size_t(j)];
            // The round offset starts the movement as if O rounds were played.
            QCOMPARE(positionOf(set[1].nsPair), wrap(j - O, T));
            // With T = 8, O = 2 and D = -2, set 1 starts with NS position 1 - 2 = -1, wrapped to
            // 7, and EW position 1 - 4 = -3, wrapped to 5. No skip enters this sum because it
            // comes after the offset rounds in the rows used.
            QCOMPARE(positionOf(set[1].ewPair), wrap(j + O * D, T));
            for (int r = 2; r <= R; ++r) {
                // Measures how far the EW position moved between two rounds, as a value in 1..T.
                // Both sides go through wrap, so a step of -2 and one of +6 at eight tables count
                // as equal.
                const int moved = wrap(positionOf(set[size_t(r)].ewPair) - positionOf(set[size_t(r - 1)].ewPair) + T, T);
                // At eight tables the normal step gives 14, wrapped to 6, and the skip round 13,
                // wrapped to 5.
                const int expected = wrap(D - (r == skipRound ? 1 : 0) + 2 * T, T);
                QVERIFY2(moved == expected, qPrintable(QString("board set %1 round %2").arg(j).arg(r)));
                // NS pairs keep their home table even in the skip round, so the table number
                // equals the NS position.
                QCOMPARE(positionOf(set[size_t(r)].nsPair), set[size_t(r)].table);
            }
        }
    }

    // A is the last round played in the normal direction. The first switched round is therefore A
    // + 1, and any A from R upwards switches nothing.
    void switchRound_data()
    {
        QTest::addColumn<int>("A");
        QTest::addColumn<int>("firstSwitched"); // R + 1: none
        QTest::newRow("A=0 every round") << 0 << 1;
        QTest::newRow("A=3") << 3 << 4;
        QTest::newRow("A=R none") << 5 << 6;
        QTest::newRow("A above R none") << 40 << 6;
    }
    void switchRound()
    {
        QFETCH(int, A);
        QFETCH(int, firstSwitched);
        const int T = 5;
        const int R = 5;
        Opened o = openFile(fresh("A.INF", crlf(regularInf(T, R, 1, A, 0, -2))));
        QVERIFY(o.ok);
        for (int j = 1; j <= T; ++j) {
            for (int r = 1; r <= R; ++r) {
                const MovementSlot &m = o.state.movement[size_t(j)][size_t(r)];
                // A switch exchanges the two pairs of a slot between nsPair and ewPair. The number
                // itself still tells the home direction, which is how the switch is recognised
                // here.
                const bool switched = r >= firstSwitched;
                QCOMPARE(isNorthSouth(m.nsPair), !switched);
                QCOMPARE(isNorthSouth(m.ewPair), switched);
                // The table still follows the pair with the NS number, whichever field it is in,
                // because a switch changes directions and not tables.
                QCOMPARE(m.table, positionOf(switched ? m.ewPair : m.nsPair));
            }
        }
    }

    void percentageMark()
    {
        // Built from infHeader directly, because regularInf makes its first token from the plain
        // table count. The 10000 in "10012" must not enter the table count and sets percentDefault
        // to 0.
        QStringList marked = infHeader("10012", 3, 1, 3, 0, 24, 0) + pairList(12, 1) + QStringList{"-2"};
        Opened o = openFile(fresh("P.INF", crlf(marked)));
        QVERIFY(o.ok);
        QCOMPARE(o.state.tableCount, 12);
        QCOMPARE(o.state.percentDefault, 0);

        // The next tournament opened into the same state has it on again.
        ScriptedPrompts prompts;
        // Opens into the state that still holds 0 from the marked file, so it proves that opening
        // resets the value and not just that a new state starts with 2.
        QVERIFY(OpenTournament(o.state, fresh("Q.INF", crlf(regularInf(12, 3, 1, 3, 0, -2))), prompts));
        QCOMPARE(o.state.tableCount, 12);
        QCOMPARE(o.state.percentDefault, 2);
    }

    // Line breaks carry no meaning in a tournament file: the same tokens laid out in two ways must
    // give the same state.
    void numbersSpreadOverLinesReadTheSame()
    {
        const QStringList tokens = regularInf(5, 5, 1, 3, 1, -2);
        Opened plain = openFile(fresh("A.INF", crlf(tokens)));

        // A line beginning with an asterisk is passed over before the first number.
        QByteArray spread = "* turniej ligowy\r\n";
        for (int k = 0; k < tokens.size(); ++k) {
            spread += tokens[k].toLatin1();
            // Every third number is followed by trailing text and a blank line, the others by a
            // tab or a space. The 26th and last token gets a tab, so the file also ends without a
            // line break.
            spread += (k % 3 == 2) ? "  * trzy liczby\r\n\r\n" : (k % 2 ? "\t" : " ");
        }
        Opened commented = openFile(fresh("B.INF", spread));
        QVERIFY(plain.ok && commented.ok);
        QCOMPARE(commented.state.movement, plain.state.movement);
        QCOMPARE(commented.state.pairNumbers, plain.state.pairNumbers);
        QCOMPARE(commented.state.boardCount, plain.state.boardCount);
    }

    // A single positive number shifts the boards, so 100 makes board 1 into 101, and a negative
    // one restarts the count, so -8 makes board 9 into 1 again. With several numbers they are
    // taken as a list, and boards 4 to 6 beyond a list of three come out as 4, 5, 6. The spellings
    // of the file name vary to show that the .INR is found in any of these cases.
    void boardNumbers_data()
    {
        QTest::addColumn<QString>("inrName");
        QTest::addColumn<QByteArray>("inr");
        QTest::addColumn<int>("boards");
        QTest::addColumn<Numbers>("expected");
        QTest::newRow("no file") << "" << QByteArray() << 4 << Numbers{1, 2, 3, 4};
        QTest::newRow("repeat every 8")
            << "T.INR" << QByteArray("-8\r\n") << 16 << Numbers{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("shift 100") << "T.INR" << QByteArray("100\r\n") << 3 << Numbers{101, 102, 103};
        QTest::newRow("explicit list") << "T.INR" << QByteArray("3\r\n1\r\n2\r\n") << 6 << Numbers{3, 1, 2, 4, 5, 6};
        // The zeros do not count as list entries, so the 5 stands alone and shifts: board 1
        // becomes 6.
        QTest::newRow("zeros, blank lines and text ignored")
            << "t.inr" << QByteArray("0\r\n\r\n  5 od szostego\r\n0\r\n\r\n") << 3 << Numbers{6, 7, 8};
        QTest::newRow("only zeros") << "T.inr" << QByteArray("0\n0\n") << 2 << Numbers{1, 2};
        QTest::newRow("empty file") << "T.INR" << QByteArray() << 2 << Numbers{1, 2};
    }
    void boardNumbers()
    {
        QFETCH(QString, inrName);
        QFETCH(QByteArray, inr);
        QFETCH(int, boards);
        QFETCH(Numbers, expected);
        // The .INF is empty and just supplies a folder and a base. The readers called here need
        // nothing from it, since the base and board count are set by hand below.
        const QString path = fresh("T.INF", "");
        // write takes names relative to the temporary directory, so the case folder has to be put
        // back in front to place the .INR beside the .INF.
        if (!inrName.isEmpty())
            write(QFileInfo(path).dir().dirName() + QLatin1Char('/') + inrName, inr);
        TournamentState st;
        st.tournamentBase = path.chopped(4);
        st.boardCount = boards;
        FillBoardNumbers(filesOf(st), st);
        QCOMPARE(st.boardNumbers.size(), size_t(boards + 1));
        Numbers got;
        for (int i = 1; i <= boards; ++i) {
            got << st.boardNumbers[size_t(i)];
            // Asking for one board must agree with the filled table, both being ways to get at the
            // same numbers.
            QCOMPARE(BoardNumberFor(filesOf(st), i), st.boardNumbers[size_t(i)]);
        }
        QCOMPARE(got, expected);
    }

    // Unlike in the .INF, a line with an asterisk and text is not passed over in an .INR. The
    // error has to name the file and the second line.
    void inrLineWithoutNumberIsAnError()
    {
        const QString path = fresh("T.INF", "");
        const QString inr = path.chopped(4) + ".INR";
        writeFileBytes(inr, "1\r\n* komentarz\r\n");
        TournamentState st;
        st.tournamentBase = path.chopped(4);
        st.boardCount = 2;
        // QFAIL sits inside the try so that a call returning normally fails the test, while a
        // BrixError goes to the checks below.
        try {
            FillBoardNumbers(filesOf(st), st);
            QFAIL("no error");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains(inr) && e.text().contains("2"), qPrintable(e.text()));
        }
    }

    // Two sections need two more numbers after the step D, and here both are 0, which means no
    // exchange and no coupled pair.
    void twoSectionsWithoutRules()
    {
        const int T = 5;
        const int R = 5;
        Opened o = openFile(fresh("D.INF", crlf(regularInf(T, R, 2, 2, 1, -2, {"0", "0"}))));
        QVERIFY(o.ok);
        // A row holds the rounds of section 1 in slots 1..R and those of section 2 in R + 1..2R,
        // with slot 0 unused.
        QCOMPARE(o.state.movement[1].size(), size_t(2 * R + 1));
        for (int j = 1; j <= T; ++j) {
            for (int r = 1; r <= R; ++r) {
                const MovementSlot &one = o.state.movement[size_t(j)][size_t(r)];
                // Same round, other section: with R = 5, round 2 is slot 2 in section 1 and slot 7
                // in section 2. The pair numbers differ by exactly 100 because of nsNumber and
                // ewNumber.
                const MovementSlot &two = o.state.movement[size_t(j)][size_t(R + r)];
                QCOMPARE(two.round, one.round);
                QCOMPARE(two.table, one.table);
                QCOMPARE(two.nsPair, one.nsPair + 100);
                QCOMPARE(two.ewPair, one.ewPair + 100);
            }
        }
    }

    // The first tail number set to 1 makes the sections exchange their moving pairs in the last
    // round. Those are the EW-numbered pairs, but with A = 2 rounds 3 to 5 are switched, so in the
    // last round they are found in nsPair.
    void twoSectionsExchangeMovingPairs_data()
    {
        QTest::addColumn<int>("A");
        QTest::addColumn<bool>("northSouthMove");
        QTest::newRow("no switch: EW pairs") << 5 << false;
        QTest::newRow("last round switched: NS side") << 2 << true;
    }
    void twoSectionsExchangeMovingPairs()
    {
        QFETCH(int, A);
        QFETCH(bool, northSouthMove);
        const int T = 5;
        const int R = 5;
        Opened plain = openFile(fresh("X.INF", crlf(regularInf(T, R, 2, A, 0, -2, {"0", "0"}))));
        Opened x = openFile(fresh("X.INF", crlf(regularInf(T, R, 2, A, 0, -2, {"1", "0"}))));
        QVERIFY(plain.ok && x.ok);
        for (int j = 1; j <= T; ++j) {
            // Starts from the row read without the rule and applies the exchange by hand to slots
            // R and 2R, so any other difference between the two files shows up as well.
            auto expected = plain.state.movement[size_t(j)];
            if (northSouthMove)
                std::swap(expected[size_t(R)].nsPair, expected[size_t(2 * R)].nsPair);
            else
                std::swap(expected[size_t(R)].ewPair, expected[size_t(2 * R)].ewPair);
            QCOMPARE(x.state.movement[size_t(j)], expected);
        }
    }

    // The second tail number Y couples NS pair Y of section 1 with NS pair Y of section 2. The
    // rows cover the pairs in their home direction, switched for part of the event, and switched
    // throughout.
    void twoSectionsCoupledPairs_data()
    {
        QTest::addColumn<int>("A");
        QTest::addColumn<int>("Y");
        QTest::newRow("no switch") << 5 << 2;
        QTest::newRow("switched from round 3") << 2 << 2;
        QTest::newRow("every round switched") << 0 << 4;
    }
    void twoSectionsCoupledPairs()
    {
        QFETCH(int, A);
        QFETCH(int, Y);
        const int T = 5;
        const int R = 5;
        Opened plain = openFile(fresh("Y.INF", crlf(regularInf(T, R, 2, A, 0, -2, {"0", "0"}))));
        Opened y = openFile(fresh("Y.INF", crlf(regularInf(T, R, 2, A, 0, -2, {"0", QString::number(Y)}))));
        QVERIFY(plain.ok && y.ok);
        // For Y = 2, a is 102 and z is 202. Without a switch, set 3 in round 2 has 202 against 251
        // in slot 7 and 102 against 151 in slot 2. With the coupling, slot 7 becomes 202 against
        // 102 and slot 2 becomes 251 against 151.
        const int a = nsNumber(1, Y);
        const int z = nsNumber(2, Y);
        // Counts the meetings, so that the test cannot pass by comparing unchanged rows.
        int metZ = 0;
        for (int j = 1; j <= T; ++j) {
            auto expected = plain.state.movement[size_t(j)];
            // Where z meets the set, a becomes z's opponent, and z's former
            // opponent takes a's own place with the set (0 when z never does).
            int formerOpponent = 0;
            for (int f = 1; f <= 2 * R; ++f) {
                MovementSlot &m = expected[size_t(f)];
                // Points at the seat across from z, in whichever direction z sits, or is null when
                // z is not in this slot.
                int *opponent = m.nsPair == z ? &m.ewPair : m.ewPair == z ? &m.nsPair : nullptr;
                if (opponent) {
                    // The former opponent has to be saved before a overwrites it, because the
                    // second loop needs it for the place a leaves.
                    formerOpponent = *opponent;
                    *opponent = a;
                    ++metZ;
                }
            }
            // Runs over section 1 alone. z belongs to section 2, so the a just written lies above
            // slot R and must not be replaced again.
            for (int f = 1; f <= R; ++f) {
                MovementSlot &m = expected[size_t(f)];
                int *own = m.nsPair == a ? &m.nsPair : m.ewPair == a ? &m.ewPair : nullptr;
                if (own)
                    *own = formerOpponent;
            }
            QCOMPARE(y.state.movement[size_t(j)], expected);
        }
        QVERIFY(metZ > 0);
    }

    // In an individual event each seat moves by its own step, and nsPair and ewPair hold the N and
    // E players.
    void individualMovement()
    {
        const int T = 5;
        const QStringList tokens = indHeader(T, 5, 1, "0", 0, 4 * T, 0, 0, 5) + playerList(T) + steps(0, 1, 0, -1);
        Opened o = openFile(fresh("INDY.IND", crlf(tokens)));
        QVERIFY(o.ok);
        const TournamentState &st = o.state;
        QVERIFY(!st.isPairs);
        QVERIFY(st.tournamentBase.endsWith("/INDY"));
        QCOMPARE(st.pairListLength, 20);
        QCOMPARE(st.pairNumbers[0], 0);
        QVERIFY(QFile::exists(st.tournamentBase + ".KNT"));
        // Returns a copy of the slot, with set and round both counted from 1.
        auto at = [&](int j, int r) { return st.movement[size_t(j)][size_t(r)]; };
        QCOMPARE(at(3, 1), (MovementSlot{13, 23, 33, 43, 1, 3}));
        // From round 1 to 2, E goes up one from 23 to 24 and W down one from 43 to 42, while N and
        // S stay. The table stays 3 because it goes with N, whose step is 0.
        QCOMPARE(at(3, 2), (MovementSlot{13, 24, 33, 42, 2, 3}));
        // Four steps later E is at 3 + 4 = 7, wrapped to 2, and W at 3 - 4 = -1, wrapped to 4.
        QCOMPARE(at(3, 5).ewPair, 22);
        QCOMPARE(at(3, 5).wPlayer, 44);
    }

    // An offset of 1 means that one step has been taken before round 1, while the slot still says
    // round 1. Set 3 with an E step of 4 meets E position 7, wrapped to 2, player 22. For set 4 an
    // N step of 3 also gives position 2, and the table follows N to 2.
    void individualRoundOffset_data()
    {
        QTest::addColumn<QStringList>("stepList");
        QTest::addColumn<int>("boardSet");
        QTest::addColumn<MovementSlot>("firstRound");
        QTest::newRow("stepE 4") << steps(0, 4, 0, 0) << 3 << MovementSlot{13, 22, 33, 43, 1, 3};
        QTest::newRow("stepN 3") << steps(3, 0, 0, 0) << 4 << MovementSlot{12, 24, 34, 44, 1, 2};
    }
    void individualRoundOffset()
    {
        QFETCH(QStringList, stepList);
        QFETCH(int, boardSet);
        QFETCH(MovementSlot, firstRound);
        const int T = 5;
        Opened o = openFile(fresh("O.IND", crlf(indHeader(T, 3, 1, "0", 1, 4 * T, 0, 0, 3) + playerList(T) + stepList)));
        QVERIFY(o.ok);
        QCOMPARE(o.state.movement[size_t(boardSet)][1], firstRound);
    }

    // A round r is switched when low1 < r <= high1 or when r > low2. So 2, 3, 5 gives round 3
    // alone in five rounds, and 0, 0, 3 has an empty first range and switches rounds 4 and 5.
    // Other tests pass low2 equal to the number of rounds to switch nothing.
    void individualSwitchRounds_data()
    {
        QTest::addColumn<int>("low1");
        QTest::addColumn<int>("high1");
        QTest::addColumn<int>("low2");
        QTest::addColumn<Numbers>("switched");
        QTest::newRow("2 3 5") << 2 << 3 << 5 << Numbers{3};
        QTest::newRow("0 0 3") << 0 << 0 << 3 << Numbers{4, 5};
        QTest::newRow("both ranges") << 0 << 1 << 4 << Numbers{1, 5};
    }
    void individualSwitchRounds()
    {
        QFETCH(int, low1);
        QFETCH(int, high1);
        QFETCH(int, low2);
        QFETCH(Numbers, switched);
        const int T = 5;
        Opened o = openFile(
            fresh("W.IND", crlf(indHeader(T, 5, 1, "0", 0, 4 * T, low1, high1, low2) + playerList(T) + steps(-1, 1, 2, -2))));
        QVERIFY(o.ok);
        for (int r = 1; r <= 5; ++r) {
            for (int j = 1; j <= T; ++j) {
                const MovementSlot &m = o.state.movement[size_t(j)][size_t(r)];
                const bool sw = switched.contains(r);
                // Seat numbers 1 N, 2 E, 3 S, 4 W in the tens digit.
                QCOMPARE(m.nsPair / 10, sw ? 2 : 1);
                QCOMPARE(m.ewPair / 10, sw ? 1 : 2);
                QCOMPARE(m.sPlayer / 10, sw ? 4 : 3);
                QCOMPARE(m.wPlayer / 10, sw ? 3 : 4);
                // With an N step of -1 the table goes down one each round, and the switch leaves
                // it alone: it still belongs to the player with the N number.
                QCOMPARE(m.table, wrap(j - (r - 1), T));
            }
        }
    }

    // The chosen extension decides between a pairs and an individual event, and neither its
    // spelling nor that of the file on disk may matter, even when the two differ.
    void individualChosenWhateverTheCase_data()
    {
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("lower") << "t.ind" << "t.ind";
        QTest::newRow("mixed") << "T.InD" << "T.InD";
        QTest::newRow("chosen in other case") << "T.IND" << "t.ind";
    }
    void individualChosenWhateverTheCase()
    {
        QFETCH(QString, onDisk);
        QFETCH(QString, chosen);
        const QString path = fresh(onDisk, crlf(indHeader(3, 2, 1, "0", 0, 12, 0, 0, 2) + playerList(3) + steps(-1, 1, 0, 0)));
        Opened o = openFile(QFileInfo(path).dir().filePath(chosen));
        QVERIFY(o.ok);
        QVERIFY(!o.state.isPairs);
        // Shows that the movement was really read: N starts at table 2 and its step of -1 leads to
        // table 1 in round 2.
        QCOMPARE(o.state.movement[2][2].table, 1);
    }

    void pairsFileFoundWhateverTheCase()
    {
        const QString path = fresh("LIGA.INF", crlf(regularInf(3, 3, 1, 3, 0, -2)));
        Opened o = openFile(QFileInfo(path).dir().filePath("liga.inf"));
        QVERIFY(o.ok);
        QVERIFY(o.state.isPairs);
        QCOMPARE(o.state.tableCount, 3);
    }

    // One extra table, so the list holds 12 regular players and four more, 91 to 94, at places 13
    // to 16. After the steps come four numbers per board set, which are places in that list and
    // not player numbers; 0 is an empty seat. Set 3 has 14, 0, 16, 0 and so shows 92 for N and 0
    // for E.
    void individualExtraBlockWithEmptySeats()
    {
        const int T = 3;
        QStringList tokens = indHeader(T, 2, 1, "1", 0, 4 * T + 4, 0, 0, 2) + playerList(T) + QStringList{"91", "92", "93", "94"}
                             + steps(-1, 1, 0, 0);
        // Board set 1 is played by the four extra players, set 2 by nobody,
        // set 3 by two of them.
        tokens += QStringList{"13", "14", "15", "16", "0", "0", "0", "0", "14", "0", "16", "0"};
        ScriptedPrompts prompts;
        // The extra table leads to the barometer question, which is answered with No.
        prompts.messageAnswers = {DialogResult::No};
        // What the check grid shows of each board set's first extra entry
        // (players N and E), paging through the sets, then abandoned: an
        // abandoned reading leaves the caller's state as it was.
        QStringList shown;
        prompts.onSectorCheck = [&](SectorCheckGrid &grid) {
            shown << grid.cell(0, 1).trimmed() + QLatin1Char('/') + grid.cell(1, 1).trimmed();
            // 6 pages on to the next board set and 2 gives up. The grid is therefore visited once
            // for each of the three sets and the opening ends with ok false.
            return grid.nextEnabled ? 6 : 2;
        };
        Opened o = openFile(fresh("E.IND", crlf(tokens)), &prompts);
        QVERIFY(!o.ok);
        QCOMPARE(prompts.askedTexts(), QStringList{Msg::AskBarometer});
        QCOMPARE(shown, (QStringList{"91/92", "0/0", "92/0"}));
        QVERIFY(o.state.movement.empty());
    }

    // The fifth number 10300 reads as 1, 03, 00: sub-sectors, three of them, with no tables. There
    // is then no extra block to read and nothing to ask.
    void individualSubSectorsWithoutTables()
    {
        const int T = 3;
        ScriptedPrompts prompts; // any question would fail the test
        Opened o = openFile(fresh("F.IND", crlf(indHeader(T, 2, 1, "10300", 0, 4 * T, 0, 0, 2) + playerList(T)
                                                + steps(-1, 1, 0, 0))),
                            &prompts);
        QVERIFY(o.ok);
        QCOMPARE(o.state.extraSectors, 3);
        QCOMPARE(o.state.extraTables, 0);
        QVERIFY(prompts.asked.isEmpty());
    }

    // A sub-sector of 3 tables whose N step (7) is larger than the sub-sector:
    // only the tables some round is played at must lie in 1..3.
    void individualSubSectorWithALargeStep_data()
    {
        // Table 1 moved by the step 7 is 8, and taking off one lap of 3 tables leaves 5, the
        // number quoted in the refusal. With one round and no offset that step is not reached, so
        // the same file opens.
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("roundOffset");
        QTest::addColumn<QString>("refusal"); // empty: opens
        QTest::newRow("one round: the step is never taken") << 1 << 0 << QString();
        QTest::newRow("two rounds: round 2 at table 5") << 2 << 0 << "stół podsektora wypada poza stoły 1..3 (5)";
        QTest::newRow("offset 1: round 1 already at table 5") << 1 << 1 << "stół podsektora wypada poza stoły 1..3 (5)";
    }
    void individualSubSectorWithALargeStep()
    {
        QFETCH(int, rounds);
        QFETCH(int, roundOffset);
        QFETCH(QString, refusal);
        const int T = 8; // board sets
        const int X = 3; // one sub-sector of 3 tables: fifth header number 10103
        QStringList tokens = indHeader(T, rounds, 1, "10103", roundOffset, 4 * T, 0, 0, rounds) + playerList(T)
                             + steps(7, 1, 0, 0);
        // The extra block has four seats for each of 3 tables and 8 board sets, 96 numbers. Zeros
        // leave them all empty, so just the table numbers are under test.
        for (int i = 0; i < T * X * 4; ++i)
            tokens << "0";
        ScriptedPrompts prompts; // sub-sectors ask nothing
        const QString path = fresh(QStringLiteral("S%1%2.IND").arg(rounds).arg(roundOffset), crlf(tokens));
        if (!refusal.isEmpty()) {
            // The opening is expected to throw here, and the text must give both the reason and
            // the tournament's base.
            const QString error = brixErrorText([&] { openFile(path, &prompts); });
            QVERIFY2(error.contains(refusal) && error.contains(path.chopped(4)), qPrintable(error));
            return;
        }
        Opened o = openFile(path, &prompts);
        QVERIFY(o.ok);
        QCOMPARE(o.state.extraSectors, 1);
        QCOMPARE(o.state.extraTables, X);
        // Slots of the sub-sector follow those of the regular rounds, and with one section there
        // are as many of these as rounds. Its round 1 is therefore slot p0 + 1.
        const int p0 = 1 * rounds;
        for (int j = 1; j <= X; ++j) {
            QCOMPARE(o.state.movement[j][p0 + 1].table, j);
            QCOMPARE(o.state.movement[j][p0 + 1].round, 1);
        }
        // The sub-sector has three tables and uses sets 1 to 3 in this round, so set 4 must keep
        // an untouched slot.
        QCOMPARE(o.state.movement[4][p0 + 1], MovementSlot{}); // board sets above the sub-sector
        QVERIFY(prompts.asked.isEmpty());
    }

    // Reads just the header into a state that already has values, to show which of them are
    // replaced.
    void headerReadAgain()
    {
        const QString pairs = fresh("H.INF", crlf(infHeader("10004", 3, 2, 3, 0, 16, 0) + pairList(4, 2) + QStringList{"-2", "0", "0"}));
        TournamentState st;
        st.tournamentBase = pairs.chopped(4);
        st.isPairs = true;
        // Both are stale on purpose: extraSectors has to go back to 0 for a pairs file, while
        // percentDefault has to survive although the header carries the 10000 mark.
        st.extraSectors = 5;
        st.percentDefault = 7;
        ReadTournamentHeader(filesOf(st), st);
        QCOMPARE(st.tableCount, 4);
        QCOMPARE(st.roundCount, 3);
        QCOMPARE(st.boardsPerRound, 3);
        QCOMPARE(st.sectionCount, 2);
        QCOMPARE(st.pairListLength, 16);
        QCOMPARE(st.resultsPerBoard, 6);
        QCOMPARE(st.boardCount, 12);
        QCOMPARE(st.extraTables, 0);
        QCOMPARE(st.extraSectors, 0);
        // Four tables in each of two sections, with no extra ones.
        QCOMPARE(st.totalTables, 8);
        QCOMPARE(st.percentDefault, 7); // the mark is not looked at here
        QVERIFY(st.movement.empty());   // nothing after the header

        // This list starts at index 0, unlike pairNumbers in the state, which keeps slot 0 unused.
        // Hence front is 101 and back is 254.
        const std::vector<int32_t> list = ReadPairList(filesOf(st), st);
        QCOMPARE(list.size(), size_t(16));
        QCOMPARE(list.front(), nsNumber(1, 1));
        QCOMPARE(list.back(), ewNumber(2, 4));

        const QString ind = fresh("h.ind", crlf(indHeader(6, 4, 1, "10212", 0, 24, 0, 0, 4) + playerList(6)));
        TournamentState si;
        si.tournamentBase = ind.chopped(4);
        // The base has no extension, so isPairs must be right before the call: it tells the reader
        // whether to take the .INF or the .IND.
        si.isPairs = false;
        ReadTournamentHeader(filesOf(si), si);
        QCOMPARE(si.tableCount, 6);
        QCOMPARE(si.extraSectors, 2);
        // 10212 splits into two sub-sectors and 12 tables. Together with the six regular tables
        // this makes the 18 of totalTables.
        QCOMPARE(si.extraTables, 12);
        QCOMPARE(si.boardCount, 12);
        QCOMPARE(si.totalTables, 18);
        // Index 23 is the last of 24 players, W at position 6. The file ends after this list, so
        // neither reader may depend on the steps.
        QCOMPARE(ReadPairList(filesOf(si), si).at(23), 46);
    }

    // Read again when a .bws is opened, the header sizes the status grid and
    // the result walk: numbers no event has are an error naming the file.
    void headerReadAgainRefusesAbsurdSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // Replaces one number of an otherwise good header: 3 is the sections, 8 the results per
        // board, 13 the boards and 14 the extra tables.
        auto inf = [](int index, const QString &value) {
            QStringList header = infHeader("4", 3, 2, 3, 0, 16, 0);
            header[index] = value;
            return crlf(header + pairList(4, 2));
        };
        QTest::newRow("negative sections") << "A.INF" << inf(3, "-1");
        QTest::newRow("tables of all sections beyond the grid")
            << "A.INF" << crlf(QStringList{"9999", "3", "3", "100000", "0", "3", "0", "0", "6", "0", "0", "0", "0", "12", "0"});
        // Each number alone might pass, but 9999 tables in 10 sections times 100000 boards is
        // about ten thousand million cells, more than a 32-bit int holds.
        QTest::newRow("tables times boards beyond the grid")
            << "A.INF" << crlf(QStringList{"9999", "3", "3", "10", "0", "3", "0", "0", "6", "0", "0", "0", "0", "100000", "0"});
        QTest::newRow("boards ++") << "A.INF" << inf(13, "++");
        QTest::newRow("extra tables beyond any room") << "A.INF" << inf(14, "200000");
        QTest::newRow("results per board ++") << "A.INF" << inf(8, "++");
        // 50000 results on each of 100 boards are 5 million places, at 8 bytes each in a contract
        // file.
        QTest::newRow("result places beyond the files")
            << "A.INF" << crlf(QStringList{"4", "3", "3", "2", "0", "3", "0", "16", "50000", "0", "0", "0", "0", "100", "0"}
                               + pairList(4, 2));
        QTest::newRow("individual negative extra tables")
            << "A.IND" << crlf(indHeader(4, 3, 1, "-5", 0, 16, 0, 0, 3) + playerList(4));
    }
    void headerReadAgainRefusesAbsurdSizes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = fresh(name, bytes);
        TournamentState st;
        st.tournamentBase = path.chopped(4);
        // Chosen from the row's name, so that the reader looks for the file that was written.
        st.isPairs = name.endsWith(".INF");
        try {
            ReadTournamentHeader(filesOf(st), st);
            QFAIL("no error");
        } catch (const BrixError &e) {
            // The text must name the file; the comparison takes its case rule from FileNameCase,
            // as the reader may spell the extension differently.
            QVERIFY2(e.text().contains(path, FileNameCase), qPrintable(e.text()));
        }
    }

    // Each row spoils one thing in a file that would otherwise open, and the error must name that
    // file. The rows cover single tokens, numbers that do not fit each other, and files cut short.
    void badInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // Takes the tokens by value, so the good list stays intact for the next row.
        auto inf = [](QStringList tokens, int index, const QString &value) {
            tokens[index] = value;
            return crlf(tokens);
        };
        const QStringList good = regularInf(5, 5, 1, 5, 0, -2);
        QTest::newRow("pair list length ++") << "B.INF" << inf(good, 7, "++");
        QTest::newRow("switch round ++") << "B.INF" << inf(good, 5, "++");
        QTest::newRow("rounds ++") << "B.INF" << inf(good, 1, "++");
        QTest::newRow("extra tables ++") << "B.INF" << inf(good, 14, "++");
        QTest::newRow("negative tables") << "B.INF" << inf(good, 0, "-5");
        QTest::newRow("results x boards overflow") << "B.INF" << inf(good, 8, "++");
        // One section of five tables needs ten pairs, and the list announces four.
        QTest::newRow("pair list shorter than the sections") << "B.INF" << inf(good, 7, "4");
        QTest::newRow("round offset beyond the tables") << "B.INF" << inf(good, 6, "12");
        // Token 25 is the step D: fifteen header numbers and ten pairs come before it.
        QTest::newRow("EW step beyond the tables") << "B.INF" << inf(good, 25, "40");
        QTest::newRow("truncated after the header") << "B.INF" << crlf(good.mid(0, 4));
        // Position 40 has no pair, as each direction of a section has five.
        QTest::newRow("coupled pair outside the list")
            << "B.INF" << crlf(infHeader("5", 5, 2, 5, 0, 20, 0) + pairList(5, 2) + QStringList{"-2", "0", "40"});
        QTest::newRow("empty file") << "B.INF" << QByteArray();
        QTest::newRow("not a tournament") << "B.INF" << QByteArray("Ala ma kota\r\n");

        const QStringList ind = indHeader(3, 3, 1, "1", 0, 12, 0, 0, 3) + playerList(3) + steps(-1, 1, 0, 0);
        QTest::newRow("individual switch round above 255")
            << "B.IND" << crlf(indHeader(3, 3, 1, "0", 0, 12, 0, 300, 3) + playerList(3) + steps(-1, 1, 0, 0));
        // No round comes after 300, so this range would switch nothing, yet the bound itself is
        // refused.
        QTest::newRow("individual empty switch range with a bound above 255")
            << "B.IND" << crlf(indHeader(3, 3, 1, "0", 0, 12, 0, 0, 300) + playerList(3) + steps(-1, 1, 0, 0));
        // The extra block refers to places in the player list, which here ends at 12, so 13 points
        // past it.
        QTest::newRow("individual extra player outside the list") << "B.IND" << crlf(ind + QStringList{"1", "2", "3", "13"});
        QTest::newRow("individual step beyond the tables")
            << "B.IND" << crlf(indHeader(3, 3, 1, "0", 0, 12, 0, 0, 3) + playerList(3) + steps(-1, 7, 0, 0));
        QTest::newRow("individual player list length ++")
            << "B.IND" << inf(indHeader(3, 3, 1, "0", 0, 12, 0, 0, 3), 7, "++");
        // 10108 asks for one sub-sector of 8 tables, while the event has just 3 board sets.
        QTest::newRow("individual sub-sector tables beyond the board sets")
            << "B.IND" << crlf(indHeader(3, 2, 1, "10108", 0, 12, 0, 0, 2) + playerList(3) + steps(-1, 1, 0, 0));
    }
    void badInput()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = fresh(name, bytes);
        ScriptedPrompts prompts;
        // An answer is ready for the row with an extra table, where the barometer question can
        // come up.
        prompts.messageAnswers = {DialogResult::Yes};
        TournamentState st;
        try {
            OpenTournament(st, path, prompts);
            QFAIL("no error");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains(path, FileNameCase), qPrintable(e.text()));
        }
    }

    // The error names the file with the extension in small letters, although the chosen path had
    // capitals.
    void missingTournamentFile()
    {
        TournamentState st;
        ScriptedPrompts prompts;
        const QString path = m_dir.filePath("NIE_MA.INF");
        try {
            OpenTournament(st, path, prompts);
            QFAIL("no error");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains(m_dir.filePath("NIE_MA.inf")), qPrintable(e.text()));
        }
    }

    void examplesAreConsistent_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("pairs") << "pairs" << "LIGA.INF";
        QTest::newRow("individual") << "individual" << "INDY.IND";
        QTest::newRow("non-typical") << "nontypical" << "RESERWA.INF";
    }
    // Checks rules that any playable movement keeps, without listing expected slots: no table used
    // twice at once, no player in two places, no board set played twice by the same player.
    void examplesAreConsistent()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        const QString source = testDataPath("../../examples/") + folder;
        const QString dir = m_dir.filePath("examples-" + folder);
        QDir().mkpath(dir);
        // Works on copies, because opening a tournament creates a contract file beside it. The
        // copy fails if the target exists, so each row has its own folder.
        for (const QString &name : QDir(source).entryList(QDir::Files))
            QVERIFY(QFile::copy(source + "/" + name, dir + "/" + name));

        ScriptedPrompts prompts;
        prompts.sectorKinds = {SectorKind::ReservoirHowell};
        // 1 accepts the grid as shown, which lets the non-typical example open.
        prompts.onSectorCheck = [](SectorCheckGrid &) { return 1; };
        Opened o = openFile(dir + "/" + file, &prompts);
        QVERIFY(o.ok);
        const TournamentState &st = o.state;
        QCOMPARE(st.boardCount, st.tableCount * st.boardsPerRound);
        // Starts at the second entry because slot 0 is unused and its 0 would count as a listed
        // pair.
        const std::set<int> listed(st.pairNumbers.begin() + 1, st.pairNumbers.end());
        std::set<std::tuple<int, int, int>> tableRounds; // section (0 extra), round, table
        std::set<std::pair<int, int>> seatedInRound;     // round, player
        std::set<std::pair<int, int>> playedSet;         // player, board set
        const int regular = st.sectionCount * st.roundCount;
        for (int j = 1; j <= st.tableCount; ++j) {
            int plays = 0;
            for (size_t p = 1; p < st.movement[size_t(j)].size(); ++p) {
                const MovementSlot &m = st.movement[size_t(j)][p];
                QVERIFY2(m.round >= 1 && m.table >= 1, qPrintable(QString("set %1 slot %2").arg(j).arg(p)));
                // Slots up to sections times rounds are regular and yield the section number: with
                // 7 rounds, slot 7 is section 1 and slot 8 would be section 2. Later slots belong
                // to extra tables and share the key 0.
                const int section = int(p) <= regular ? (int(p) - 1) / st.roundCount + 1 : 0;
                // insert reports false when the key is already there, meaning that two board sets
                // lie on one table in the same round.
                QVERIFY(tableRounds.insert({section, m.round, m.table}).second);
                ++plays;
                for (int player : {m.nsPair, m.ewPair, m.sPlayer, m.wPlayer}) {
                    if (player == 0)
                        continue;
                    QVERIFY2(listed.count(player), qPrintable(QString("pair %1").arg(player)));
                    // The key has no section, so a pair that plays in another section or at an
                    // extra table in the same round is caught too.
                    QVERIFY2(seatedInRound.insert({m.round, player}).second, qPrintable(QString("pair %1 twice in round %2").arg(player).arg(m.round)));
                    QVERIFY2(playedSet.insert({player, j}).second, qPrintable(QString("pair %1 plays set %2 twice").arg(player).arg(j)));
                }
            }
            // The contract file has room for resultsPerBoard results on a board, so a set must not
            // be played more often than that.
            QVERIFY(plays <= st.resultsPerBoard);
        }
    }

    // Runs the program as a separate process, and is skipped where it has not been built.
    void cliMovement()
    {
        const QString cli = toolPath("brixcli");
        if (!QFile::exists(cli))
            QSKIP("brixcli is not built");
        const QString examples = testDataPath("../../examples");
        const QString dir = m_dir.filePath("cli");
        QDir().mkpath(dir);
        for (const QString &name : QStringList{"LIGA.INF", "LIGA.INR"})
            QVERIFY(QFile::copy(examples + "/pairs/" + name, dir + "/" + name));

        QProcess p;
        // The name is given in small letters while the files on disk have capitals, so the search
        // for a matching spelling is tested from outside as well.
        p.start(cli, {"movement", dir + "/liga.inf"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QStringList lines = consoleText(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines[0], QString("# T=7 R=7 S=1 E=0 F=0 boards=21 perRound=3 results=7 pairs=1 percent=2"));
        QVERIFY2(lines[1].startsWith("# boardNumbers: 101 102 103 "), qPrintable(lines[1]));
        // Two lines beginning with # and then one line for each of 7 board sets in 7 rounds.
        QCOMPARE(lines.size(), 2 + 7 * 7);
        // Pairs 1 and 8 meet, and the two zeros are the S and W players that a pairs event does
        // not have.
        QCOMPARE(lines[2], QString("1 1 1 8 0 0 1 1"));
        // A new file gets the spelling of the name chosen.
        QVERIFY(QFile::exists(dir + "/liga.KNT"));

        // The eighth number, the length of the pair list, is the bad one.
        writeFileBytes(dir + "/ZLY.INF", "5 5 3 1 0 5 0 ++ 5\r\n");
        QProcess bad;
        bad.start(cli, {"movement", dir + "/ZLY.INF"});
        QVERIFY(bad.waitForFinished(60000));
        QCOMPARE(bad.exitStatus(), QProcess::NormalExit);
        QVERIFY(bad.exitCode() != 0);
        const QStringList errors = consoleText(bad.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        // The user is to get one line naming the file, not a series of messages.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("ZLY.inf") || errors[0].contains("ZLY.INF"), qPrintable(errors[0]));
    }

    // A --pattern made for another tournament is refused by the grid; the
    // command must not then accept the derived tables as if it had loaded it.
    void cliMovementRefusesAPatternOfAnotherShape()
    {
        const QString cli = toolPath("brixcli");
        if (!QFile::exists(cli))
            QSKIP("brixcli is not built");
        const QString examples = testDataPath("../../examples/nontypical");
        const QString dir = m_dir.filePath("cli-pattern");
        QDir().mkpath(dir);
        for (const QString &name : QStringList{"RESERWA.INF", "RESERWA.bmt"})
            QVERIFY(QFile::copy(examples + "/" + name, dir + "/" + name));
        // A pattern for base 5 and two tables, which does not fit the RESERWA tournament.
        writeFileBytes(dir + "/INNY.bmt", "* BAZA=5, STOLY=2\r\n5\t2\r\n");

        auto movement = [&](const QString &pattern) {
            QProcess p;
            p.start(cli, {"movement", dir + "/RESERWA.INF", "--sector-kind", "reservoir", "--pattern", dir + "/" + pattern});
            p.waitForFinished(60000);
            // A crash gives -1, which differs from both exit codes expected below. Standard error
            // comes along for the message check.
            return std::make_pair(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                                  consoleText(p.readAllStandardError()));
        };
        // The fitting pattern has to succeed first. Otherwise the refusal below could come from
        // the tournament or the options and not from the shape of the pattern.
        QCOMPARE(movement("RESERWA.bmt").first, 0);
        const auto [code, error] = movement("INNY.bmt");
        QCOMPARE(code, 1);
        // The message must name the pattern file and quote the base 5 and 2 tables found in it.
        QVERIFY2(error.contains(dir + "/INNY.bmt") && error.contains(Msg::NotPatternForTournament)
                     && error.contains(Msg::HereBase + "5" + Msg::TablesAre + "2."),
                 qPrintable(error));
    }
};

// Runs without a GUI application object, so no display is needed. The .moc file has to be included
// after the class because its Q_OBJECT declaration stands in a source file and not in a header.
QTEST_GUILESS_MAIN(TestTournament)
#include "tst_tournament.moc"
