/*
 * Checks how the extra tables of a non-typical tournament get their round and table: by a rule
 * picked in a chooser, by typing in a check grid, or from a pattern file. A case typically fills a
 * TournamentState in memory, scripts the user through ScriptedPrompts, runs a resolve or check
 * routine and reads the movement slots back. The number returned by onSectorCheck stands for a
 * button: 1 accepts, 2 abandons, 4 loads a pattern, 5 saves one, 6 goes to the next board set and
 * 7 to the previous one. Other cases drive the grid helpers, the pattern reader and
 * SectorCheckSession directly, and the last one opens an example tournament from disk.
 */
#include "base/BrixError.h"
#include "base/MessageTexts.h"
#include "event/OpenTournament.h"
#include "files/tournament/NonTypical.h"
#include "files/tournament/SectorCheck.h"
#include "files/tournament/TournamentReader.h"
#include "files/tournament/TournamentState.h"
#include "files/tournament/TText.h"

#include "event/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/ToolRun.h"
#include <set>

using Numbers = QList<int>;
using Offer = std::array<bool, 4>;
// Lets QTest data tables carry an Offer as a column value. The alias is needed here because the
// comma in std::array<bool, 4> would split the macro argument in two.
Q_DECLARE_METATYPE(Offer)

namespace {

// A tournament whose extra block the test fills by hand: T board sets, X extra
// tables, S regular sections of R rounds before it. Extra pair (player) q has
// the number 500 + q; board i of Tarn is printed as 100 + i.
TournamentState extraBlock(const QString &base, int T, int X, int S = 0, int R = 0, bool pairs = true)
{
    TournamentState st;
    st.tournamentBase = base;
    st.isPairs = pairs;
    st.tableCount = T;
    st.extraTables = X;
    st.sectionCount = S;
    st.roundCount = R;
    st.boardsPerRound = 3;
    st.boardCount = 3 * T;
    // One element more than there are boards, because boards count from 1 and index 0 stays
    // unused. The pair list and the movement below are sized the same way.
    st.boardNumbers.assign(size_t(st.boardCount) + 1, 0);
    for (int i = 1; i <= st.boardCount; ++i)
        st.boardNumbers[size_t(i)] = 100 + i;
    // Two pairs, or four players, sit at each regular table. The extra block starts right after
    // them: with T = 3, S = 1 and single players, regular is 12 and the first extra player has
    // index 13.
    const int regular = (pairs ? 2 : 4) * T * S;
    // Fixed at twelve whatever X is. positionOutsideThePairList relies on this: position 13 is the
    // first one past the end of the list.
    const int extra = 12;
    st.pairListLength = regular + extra;
    st.pairNumbers.assign(size_t(st.pairListLength) + 1, 0);
    for (int k = 1; k <= regular; ++k)
        st.pairNumbers[size_t(k)] = k;
    for (int q = 1; q <= extra; ++q)
        st.pairNumbers[size_t(regular + q)] = 500 + q;
    // Each board set gets a row of slots, first S * R for the regular rounds and then X for the
    // extra tables. The slots start value-initialised, so tests may count on zeros in fields they
    // did not fill.
    st.movement.assign(size_t(T) + 1, std::vector<MovementSlot>(size_t(S * R + X) + 1));
    return st;
}

// Finds entry e, counted from 1, of board set j in the extra block by skipping the regular rounds.
// With S = 1 and R = 3 the first extra entry is slot 4. It returns a reference, so tests both fill
// and check slots through it.
MovementSlot &extra(TournamentState &st, int j, int e)
{
    return st.movement[size_t(j)][size_t(st.sectionCount * st.roundCount + e)];
}

// Takes positions within the extra block, not printed numbers: position 5 becomes 505 once the
// sector is resolved. Round and table are left alone, since finding them is the job of the code
// under test.
void setPositions(TournamentState &st, int j, int e, int ns, int ew)
{
    extra(st, j, e).nsPair = ns;
    extra(st, j, e).ewPair = ew;
}

} // namespace

// QTest runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for its namesake. Every test builds its own TournamentState, so m_dir is all they share. No test
// may create brak.bmt there, because two of them need that file to be absent.
class TestSector : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A path without extension. The error tests expect this base with .inf added, so the message
    // names the tournament's file.
    QString base() const { return m_dir.filePath("TURNIEJ"); }

private slots:
    void chooserOffers_data()
    {
        QTest::addColumn<int>("roundOffset");
        QTest::addColumn<int>("T");
        QTest::addColumn<int>("X");
        QTest::addColumn<int>("S");
        // Position 2 in an Offer is the barometer and position 3 is "something else", which stays
        // on offer in every row. X = T - 1 is the limit at which the first two rules drop out.
        QTest::addColumn<Offer>("offered");
        QTest::newRow("S=0 O=0 X<T-1: all four") << 0 << 5 << 3 << 0 << Offer{true, true, true, true};
        QTest::newRow("round offset: only other") << 1 << 5 << 3 << 0 << Offer{false, false, false, true};
        QTest::newRow("X=T-1 with sections: only other") << 0 << 5 << 4 << 1 << Offer{false, false, false, true};
        QTest::newRow("X=T-1 alone: barometer or other") << 0 << 5 << 4 << 0 << Offer{false, false, true, true};
        QTest::newRow("with sections: no barometer") << 0 << 5 << 2 << 1 << Offer{true, true, false, true};
    }
    void chooserOffers()
    {
        QFETCH(int, roundOffset);
        QFETCH(int, T);
        QFETCH(int, X);
        QFETCH(int, S);
        QFETCH(Offer, offered);
        // R is fixed at 2, so the rows with S = 1 have two regular slots in front of the extra
        // block, and those with S = 0 have none.
        TournamentState st = extraBlock(base(), T, X, S, 2);
        QCOMPARE(SectorKindsOffered(st, roundOffset), offered);

        // The number of open options decides which window comes first, so the expected course of
        // the test follows from the same row as the offer itself.
        const int enabled = int(std::count(offered.begin(), offered.end(), true));
        ScriptedPrompts prompts;
        int gridShown = 0;
        prompts.sectorKinds = {SectorKind::Closed}; // the chooser's close box
        // Answers 2, which abandons. The resolve therefore returns false whichever window appears,
        // and the counter tells the two routes apart.
        prompts.onSectorCheck = [&](SectorCheckGrid &) { ++gridShown; return 2; };
        QVERIFY(!ResolveNonTypicalPairs(st, roundOffset, prompts));
        if (enabled > 1) {
            QCOMPARE(prompts.chooserOffers.size(), 1);
            QCOMPARE(prompts.chooserOffers[0], offered);
            QCOMPARE(gridShown, 0); // closing the chooser abandons at once
        } else {
            // One option only: it is "something else", and the grid opens directly.
            QVERIFY(prompts.chooserOffers.isEmpty());
            QCOMPARE(gridShown, 1);
        }
    }

    // The barometer plays one board set per round at all tables, so entry e of set j must get
    // round j and table e. No grid is involved.
    void barometer()
    {
        const int T = 3;
        const int X = 4;
        TournamentState st = extraBlock(base(), T, X);
        for (int j = 1; j <= T; ++j)
            for (int e = 1; e <= X; ++e)
                setPositions(st, j, e, 2 * e - 1, 2 * e);
        // Two entries are spoilt on purpose: one has both positions empty, the other has a valid
        // NS position and a negative EW one. This shows that each side is replaced independently
        // and that a negative position counts as empty.
        setPositions(st, 3, 4, 0, 0);
        setPositions(st, 1, 2, 7, -1);
        ScriptedPrompts prompts; // no grid: any showing would fail
        prompts.sectorKinds = {SectorKind::Barometer};
        QVERIFY(ResolveNonTypicalPairs(st, 0, prompts));
        QCOMPARE(extra(st, 2, 3).round, 2);
        QCOMPARE(extra(st, 2, 3).table, 3);
        for (int j = 1; j <= T; ++j) {
            for (int e = 1; e <= X; ++e) {
                QCOMPARE(extra(st, j, e).round, j);
                QCOMPARE(extra(st, j, e).table, e);
            }
        }
        // The initialiser order is NS or N, EW or E, S, W, round, table. Round comes before table
        // here, while the grid and the pattern files put the table first. Positions 5 and 6 of
        // entry 3 have become 505 and 506.
        QCOMPARE(extra(st, 2, 3), (MovementSlot{505, 506, 0, 0, 2, 3}));
        // Empty entries get the first two extra pairs.
        QCOMPARE(extra(st, 3, 4).nsPair, 501);
        QCOMPARE(extra(st, 3, 4).ewPair, 502);
        QCOMPARE(extra(st, 1, 2).nsPair, 507);
        QCOMPARE(extra(st, 1, 2).ewPair, 502);
    }

    // Entry 2 of set 4 holds positions 2 and 4, so it must come out as pairs 502 and 504 in round
    // 4 at table 2. X = 2 is below T - 1 = 4, which keeps this rule on offer.
    void bigHowellByTableNumber()
    {
        const int T = 5;
        const int X = 2;
        TournamentState st = extraBlock(base(), T, X);
        for (int j = 1; j <= T; ++j)
            for (int e = 1; e <= X; ++e)
                setPositions(st, j, e, e, e + 2);
        ScriptedPrompts prompts;
        prompts.sectorKinds = {SectorKind::BigHowell};
        QVERIFY(ResolveNonTypicalPairs(st, 0, prompts));
        QCOMPARE(extra(st, 4, 2), (MovementSlot{502, 504, 0, 0, 4, 2}));
    }

    // Sets whose first entries share a pair are linked: sets 1 and 2 share pair 5 and start at
    // table 1 in rounds 1 and 2, sets 3 and 4 share pair 6 and start at table 2 in the same
    // rounds. The second entry then lies two rounds later at the other table, so set 1 goes from
    // table 1, round 1 to table 2, round 3.
    void reservoirHowellWorkedExample()
    {
        TournamentState st = extraBlock(base(), 4, 2);
        setPositions(st, 1, 1, 5, 1);
        setPositions(st, 2, 1, 5, 3);
        setPositions(st, 3, 1, 6, 2);
        setPositions(st, 4, 1, 6, 4);
        // The later entries' positions play no part in the derivation.
        setPositions(st, 1, 2, 6, 3);
        setPositions(st, 2, 2, 1, 2);
        setPositions(st, 3, 2, 0, 0);
        setPositions(st, 4, 2, 5, 2);
        ScriptedPrompts prompts;
        prompts.sectorKinds = {SectorKind::ReservoirHowell};
        QList<std::array<QString, 4>> firstShown;
        prompts.onSectorCheck = [&](SectorCheckGrid &g) {
            // Copies the rows for entries 1 and 2, as row 0 holds the headings. Accepting at once,
            // still on set 1, shows that the derived values pass the check without visiting the
            // other sets.
            firstShown = {g.cells[1], g.cells[2]};
            return 1;
        };
        QVERIFY(ResolveNonTypicalPairs(st, 0, prompts));
        // Pairs of table and round, in the order set 1 entry 1, set 1 entry 2, set 2 entry 1 and
        // so on, matching the loops that collect them.
        const QList<QPair<int, int>> expected = {{1, 1}, {2, 3}, {1, 2}, {2, 4}, {2, 1}, {1, 3}, {2, 2}, {1, 4}};
        QList<QPair<int, int>> got;
        for (int j = 1; j <= 4; ++j)
            for (int e = 1; e <= 2; ++e)
                got << qMakePair(extra(st, j, e).table, extra(st, j, e).round);
        QCOMPARE(got, expected);
        // Positions are translated through the pair list; 0 stays nobody.
        QCOMPARE(extra(st, 1, 1).nsPair, 505);
        QCOMPARE(extra(st, 1, 1).ewPair, 501);
        QCOMPARE(extra(st, 3, 2).nsPair, 0);
        // The director saw the derived values of board set 1.
        QCOMPARE(firstShown[0], (std::array<QString, 4>{"  505", "  501", "1", "1"}));
        QCOMPARE(firstShown[1], (std::array<QString, 4>{"  506", "  503", "2", "3"}));
    }

    void reservoirHowellFillsEveryTableRound()
    {
        // Three stationary pairs 7, 8, 9 with two board sets each.
        const int T = 6;
        const int X = 3;
        TournamentState st = extraBlock(base(), T, X);
        const QList<QPair<int, int>> first = {{7, 1}, {7, 2}, {8, 5}, {8, 2}, {9, 4}, {9, 6}};
        // Only the first entry of each set gets positions, since the derivation needs no more. The
        // other entries keep position 0, which this rule leaves as nobody.
        for (int j = 1; j <= T; ++j)
            setPositions(st, j, 1, first[j - 1].first, first[j - 1].second);
        ScriptedPrompts prompts;
        prompts.sectorKinds = {SectorKind::ReservoirHowell};
        prompts.onSectorCheck = [](SectorCheckGrid &) { return 1; };
        QVERIFY(ResolveNonTypicalPairs(st, 0, prompts));
        // Every table plays one set in each of the six rounds, and every set
        // is played at each table once.
        std::set<std::pair<int, int>> tableRounds;
        for (int j = 1; j <= T; ++j) {
            std::set<int> tables;
            std::set<int> rounds;
            for (int e = 1; e <= X; ++e) {
                const MovementSlot &m = extra(st, j, e);
                QVERIFY(m.table >= 1 && m.table <= X);
                QVERIFY(m.round >= 1 && m.round <= T);
                tableRounds.insert({m.table, m.round});
                tables.insert(m.table);
                rounds.insert(m.round);
            }
            // X entries with X different tables mean the set visits each table exactly once. The
            // same count for rounds rules out a set being played twice in one round.
            QCOMPARE(tables.size(), size_t(X));
            QCOMPARE(rounds.size(), size_t(X));
        }
        // The ranges were checked above, so there are just 3 x 6 = 18 possible pairs of table and
        // round. Finding 18 different ones proves that no table is double-booked and none is idle
        // in any round.
        QCOMPARE(tableRounds.size(), size_t(T * X));
        // Linked sets share the first table, in consecutive rounds.
        QCOMPARE(extra(st, 3, 1).table, 2);
        QCOMPARE(extra(st, 4, 1).round, 2);
    }

    void reservoirHowellWalkPastTheLastEntry()
    {
        // No set is linked: tables 1, 2, 1, 2 cannot be reached in two plays.
        TournamentState st = extraBlock(base(), 4, 2);
        setPositions(st, 1, 1, 5, 1);
        setPositions(st, 2, 1, 6, 3);
        setPositions(st, 3, 1, 7, 2);
        setPositions(st, 4, 1, 8, 4);
        ScriptedPrompts prompts;
        prompts.sectorKinds = {SectorKind::ReservoirHowell};
        // The failure arrives as an error and not as a false result, since the positions come from
        // the tournament file and the user cannot mend them in the chooser. The text must name
        // that file.
        const QString error = brixErrorText([&] { ResolveNonTypicalPairs(st, 0, prompts); });
        QVERIFY2(error.contains(base() + ".inf"), qPrintable(error));
    }

    void positionOutsideThePairList()
    {
        TournamentState st = extraBlock(base(), 3, 2);
        setPositions(st, 2, 1, 13, 1); // 12 extra pairs only
        ScriptedPrompts prompts;
        prompts.sectorKinds = {SectorKind::Other};
        const QString error = brixErrorText([&] { ResolveNonTypicalPairs(st, 0, prompts); });
        // The message has to give both the file and the offending position, so that the bad entry
        // can be found.
        QVERIFY2(error.contains(base() + ".inf") && error.contains("13"), qPrintable(error));
    }

    // With sub-sectors set, rounds and tables follow from the entry number alone. In sub-sector f,
    // counted from 0, entry f * R + r is round r, and the table moves by the step of -1 each
    // round: set 1 plays at tables 1, 3, 2.
    void individualSubSectors()
    {
        // One regular section of 3 rounds, then two sub-sectors of 3 tables.
        const int T = 3;
        const int R = 3;
        TournamentState st = extraBlock(base(), T, 6, 1, R, false);
        st.extraSectors = 2;
        for (int j = 1; j <= T; ++j)
            for (int e = 1; e <= 6; ++e)
                extra(st, j, e) = MovementSlot{10 * e + 1, 10 * e + 2, 10 * e + 3, 10 * e + 4, 0, 0};
        SwitchRounds switched;
        switched.set(2);
        ScriptedPrompts prompts; // no question may be asked
        QVERIFY(ResolveNonTypicalIndividual(st, 0, -1, switched, prompts));
        const QList<Numbers> tables = {{1, 3, 2}, {2, 1, 3}, {3, 2, 1}};
        for (int f = 0; f < 2; ++f) {
            for (int j = 1; j <= T; ++j) {
                for (int r = 1; r <= R; ++r) {
                    const int e = f * R + r;
                    const MovementSlot &m = extra(st, j, e);
                    QCOMPARE(m.round, r);
                    QCOMPARE(m.table, tables[j - 1][r - 1]);
                    // The partnerships change direction in round 2.
                    const bool sw = r == 2;
                    // In a switched round N and E change places, and so do S and W. For entry 2,
                    // which is round 2, N reads 22 instead of 21 and S reads 24 instead of 23.
                    QCOMPARE(m.nsPair, 10 * e + (sw ? 2 : 1));
                    QCOMPARE(m.sPlayer, 10 * e + (sw ? 4 : 3));
                }
            }
        }
        QVERIFY(prompts.asked.isEmpty());
    }

    // Each sub-sector has 2 tables, so it uses board sets 1 and 2. Sets 3 and 4 must keep their
    // empty slots even though T is 4.
    void individualSubSectorsLeaveHigherBoardSets()
    {
        TournamentState st = extraBlock(base(), 4, 6, 0, 2, false);
        st.extraSectors = 3; // W = 2 tables each
        ScriptedPrompts prompts;
        QVERIFY(ResolveNonTypicalIndividual(st, 1, 1, SwitchRounds(), prompts));
        QCOMPARE(extra(st, 1, 1).table, 2); // offset 1 x step 1, wrapped in 1..2
        QCOMPARE(extra(st, 1, 2).table, 1);
        // Entry 5 opens the third sub-sector, as entries 1-2 and 3-4 belong to the first two. Its
        // round is 1: the round offset shifts the table, not the stored round.
        QCOMPARE(extra(st, 2, 5).round, 1);
        QCOMPARE(extra(st, 3, 1), MovementSlot{});
        QCOMPARE(extra(st, 4, 6), MovementSlot{});
    }

    // Without sub-sectors the user is asked whether this is a barometer. Yes assigns everything at
    // once, No leads to the check grid, and closing the question makes the resolve return false.
    void individualBarometerQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("gridShown");
        QTest::newRow("yes") << int(DialogResult::Yes) << true << 0;
        QTest::newRow("no opens the grid") << int(DialogResult::No) << true << 1;
        QTest::newRow("close box abandons") << int(DialogResult::Cancel) << false << 0;
    }
    void individualBarometerQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(int, gridShown);
        const int T = 2;
        const int X = 2;
        TournamentState st = extraBlock(base(), T, X, 1, 2, false);
        for (int j = 1; j <= T; ++j)
            for (int e = 1; e <= X; ++e)
                extra(st, j, e) = MovementSlot{1, 2, 3, 4, 0, 0};
        // Leaves N, E and S empty but W taken, to show which empty seats are filled in and which
        // stay at 0.
        extra(st, 2, 2) = MovementSlot{0, 0, 0, 7, 0, 0};
        ScriptedPrompts prompts;
        prompts.messageAnswers = {DialogResult(answer)};
        int shown = 0;
        // Types table e and the current set number as the round into each row, then moves on until
        // the last set, where it accepts. The window is thus answered once per set, so the test
        // below compares whether it was shown, not how often.
        prompts.onSectorCheck = [&](SectorCheckGrid &g) {
            ++shown;
            for (int e = 1; e <= X; ++e) {
                StringGrid1SetEditText(g, 2, e, QString::number(e));
                StringGrid1SetEditText(g, 3, e, QString::number(g.boardSet));
            }
            return g.boardSet < T ? 6 : 1;
        };
        QCOMPARE(ResolveNonTypicalIndividual(st, 0, 1, SwitchRounds(), prompts), result);
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked[0].text, Msg::AskBarometer);
        QCOMPARE(prompts.asked[0].kind, MessageKind::Confirmation);
        QCOMPARE(prompts.asked[0].buttons, unsigned(MessageButton::Yes | MessageButton::No | MessageButton::Cancel));
        QCOMPARE(shown > 0 ? 1 : 0, gridShown);
        if (DialogResult(answer) == DialogResult::Yes) {
            // Empty N and E seats get the first two extra players; S and W stay.
            QCOMPARE(extra(st, 2, 2), (MovementSlot{501, 502, 0, 7, 2, 2}));
            // An entry with all seats taken keeps its numbers unchanged and gains round 1 and
            // table 2.
            QCOMPARE(extra(st, 1, 2), (MovementSlot{1, 2, 3, 4, 1, 2}));
        } else if (DialogResult(answer) == DialogResult::No) {
            QCOMPARE(extra(st, 2, 1), (MovementSlot{1, 2, 3, 4, 2, 1}));
        }
    }

    void gridGeometry_data()
    {
        QTest::addColumn<int>("X");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("formHeight");
        QTest::addColumn<bool>("scrolls");
        // The height is 19 per row, heading included, plus 3: 5 rows give 98 and 23 rows give 440.
        // From 23 tables on it stays at 440, the grid becomes 16 wider and it scrolls. The form is
        // 100 higher than the grid.
        QTest::newRow("4 tables") << 4 << 167 << 98 << 198 << false;
        QTest::newRow("22 tables") << 22 << 167 << 440 << 540 << false;
        QTest::newRow("23 tables") << 23 << 183 << 440 << 540 << true;
        QTest::newRow("30 tables") << 30 << 183 << 440 << 540 << true;
    }
    void gridGeometry()
    {
        QFETCH(int, X);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, formHeight);
        QFETCH(bool, scrolls);
        SectorCheckGrid g;
        SetUpSectorCheckGrid(g, X, 5, true);
        QCOMPARE(g.gridWidth, width);
        QCOMPARE(g.gridHeight, height);
        QCOMPARE(g.formHeight, formHeight);
        QCOMPARE(g.scrolls, scrolls);
        QCOMPARE(g.rowCount, X + 1);
        QCOMPARE(int(g.cells.size()), X + 1);
        QCOMPARE(int(g.ShownTables.size()), X + 1);
    }

    // The grid has 6 tables and 3 rounds. Below the edited row, tables count down and go from 1
    // back to 6, while rounds count up and go from 3 back to 1. Rows above the edited one are
    // never filled.
    void autoFill_data()
    {
        QTest::addColumn<bool>("help");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("typed"); // successive texts of the edited cell
        QTest::addColumn<QStringList>("columnAfter"); // rows 1..6 of that column
        QTest::newRow("table 5") << true << 2 << 1 << QStringList{"5"} << QStringList{"5", "4", "3", "2", "1", "6"};
        QTest::newRow("round 2, T=3") << true << 3 << 1 << QStringList{"2"} << QStringList{"2", "3", "1", "2", "3", "1"};
        // Row 4 is 2, row 5 becomes 1 and row 6 wraps to 6. Rows 1 to 3 stay empty.
        QTest::newRow("from row 4") << true << 2 << 4 << QStringList{"2"} << QStringList{"", "", "", "2", "1", "6"};
        // Typing 12 passes through the text 1, which already fills 2, 3, 1, 2 below. The second
        // text must overwrite that: 12 is past the last round, so the fill starts again at 1.
        QTest::newRow("two digits: the last fill wins")
            << true << 3 << 2 << QStringList{"1", "12"} << QStringList{"", "12", "1", "2", "3", "1"};
        QTest::newRow("zero fills nothing") << true << 2 << 1 << QStringList{"0"} << QStringList{"0", "", "", "", "", ""};
        QTest::newRow("a letter fills nothing") << true << 2 << 1 << QStringList{"x"} << QStringList{"x", "", "", "", "", ""};
        QTest::newRow("the value shown fills nothing")
            << true << 2 << 2 << QStringList{"4"} << QStringList{"", "4", "", "", "", ""};
        QTest::newRow("last row") << true << 2 << 6 << QStringList{"3"} << QStringList{"", "", "", "", "", "3"};
        QTest::newRow("Pomagaj off") << false << 2 << 1 << QStringList{"5"} << QStringList{"5", "", "", "", "", ""};
        // Below 1 the next table is the last one; the most negative number
        // there is must not wrap around to the largest.
        QTest::newRow("negative table") << true << 2 << 1 << QStringList{"-3"} << QStringList{"-3", "6", "5", "4", "3", "2"};
        QTest::newRow("most negative table")
            << true << 2 << 1 << QStringList{"-2147483648"}
            << QStringList{"-2147483648", "6", "5", "4", "3", "2"};
        // Adding 1 to the largest int would overflow, so the wrap to round 1 has to be decided
        // before any counting up.
        QTest::newRow("largest round") << true << 3 << 1 << QStringList{"2147483647"}
                                       << QStringList{"2147483647", "1", "2", "3", "1", "2"};
    }
    void autoFill()
    {
        QFETCH(bool, help);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, columnAfter);
        SectorCheckGrid g;
        SetUpSectorCheckGrid(g, 6, 3, true);
        g.ShownTables[2] = 4; // row 2 already shows table 4
        g.helpChecked = help;
        // Feeds the texts one after another, as the edit event does for each keystroke.
        for (const QString &text : typed)
            StringGrid1SetEditText(g, column, row, text);
        QStringList got;
        for (int e = 1; e <= 6; ++e)
            got << g.cell(column, e);
        // Compares the whole column, so it also catches a fill that touches rows above the edited
        // one.
        QCOMPARE(got, columnAfter);
        // What was filled is remembered as shown.
        const std::vector<int32_t> &shown = column == 2 ? g.ShownTables : g.ShownRounds;
        for (int e = row + 1; e <= 6; ++e)
            if (!got[e - 1].isEmpty())
                QCOMPARE(shown[size_t(e)], got[e - 1].toInt());
        // The other editable column is untouched.
        for (int e = 1; e <= 6; ++e)
            QCOMPARE(g.cell(column == 2 ? 3 : 2, e), QString());
    }

    // Follows one board set from the movement to the grid and back. Note the two ways to address a
    // cell: cells[row][column], but cell(column, row).
    void showAndStoreBoardSet()
    {
        TournamentState st = extraBlock(base(), 3, 3);
        extra(st, 2, 1) = MovementSlot{501, 502, 0, 0, 3, 1};
        extra(st, 2, 2) = MovementSlot{503, 0, 0, 0, 0, -1};
        SectorCheckGrid g;
        SetUpSectorCheckGrid(g, 3, 3, true);
        QCOMPARE(g.cells[0], (std::array<QString, 4>{"  NS", "  EW", "stolik", "runda"}));
        g.helpChecked = true;
        ShowBoardSet(g, st, 2, 0);
        QCOMPARE(g.label1, QString("Kpl.2"));
        // Set 2 has boards 4 to 6 at three boards per round, and the label shows their printed
        // numbers.
        QCOMPARE(g.label2, QString("104-106"));
        QVERIFY(g.previousEnabled);
        QVERIFY(g.nextEnabled);
        QVERIFY(g.helpChecked);
        QCOMPARE(g.currentColumn, 2);
        QCOMPARE(g.currentRow, 1);
        QCOMPARE(g.cells[1], (std::array<QString, 4>{"  501", "  502", "1", "3"}));
        // Numbers below 1 appear as an empty cell for table and round, while an absent pair is
        // shown as 0.
        QCOMPARE(g.cells[2], (std::array<QString, 4>{"  503", "  0", "", ""}));
        QCOMPARE(g.ShownTables[2], -1); // kept as it is, also below 1

        ShowBoardSet(g, st, 1, 0);
        QVERIFY(!g.previousEnabled);
        ShowBoardSet(g, st, 3, 0);
        QVERIFY(!g.nextEnabled);

        // Turns the automatic fill off, so that each typed text changes its own cell only and row
        // 3 stays empty for the last check.
        g.helpChecked = false;
        StringGrid1SetEditText(g, 2, 1, " 7 ");
        StringGrid1SetEditText(g, 3, 1, "x");
        StringGrid1SetEditText(g, 2, 2, "-2");
        StoreBoardSet(g, st, 3, 0);
        // Storing trims spaces and keeps a negative number as typed, but turns a letter or an
        // empty cell into 0. It does no range check: table 7 is stored although there are 3
        // tables.
        QCOMPARE(extra(st, 3, 1).table, 7);
        QCOMPARE(extra(st, 3, 1).round, 0);
        QCOMPARE(extra(st, 3, 2).table, -2);
        QCOMPARE(extra(st, 3, 3).table, 0);

        SectorCheckGrid gi;
        SetUpSectorCheckGrid(gi, 1, 3, false);
        QCOMPARE(gi.cells[0], (std::array<QString, 4>{"  N", "  E", "stolik", "runda"}));
    }

    void checkGridNavigationAndAccept()
    {
        const int T = 3;
        const int X = 2;
        TournamentState st = extraBlock(base(), T, X);
        ScriptedPrompts prompts;
        QStringList seen;
        int step = 0;
        // Each call records what is on screen before typing, so seen lists the view that resulted
        // from the previous button. Help is on, so typing row 1 fills row 2 as well.
        prompts.onSectorCheck = [&](SectorCheckGrid &g) {
            seen << g.label1 + ":" + g.cell(2, 1) + "/" + g.cell(3, 1);
            g.helpChecked = true;
            switch (step++) {
            case 0: // set 1: type table 2, round 1; go back (disabled here: stays)
                StringGrid1SetEditText(g, 2, 1, "2");
                StringGrid1SetEditText(g, 3, 1, "1");
                return 7;
            case 1:
                return 6;
            case 2: // set 2
                StringGrid1SetEditText(g, 2, 1, "1");
                StringGrid1SetEditText(g, 3, 1, "2");
                return 6;
            case 3: // set 3
                StringGrid1SetEditText(g, 2, 1, "2");
                StringGrid1SetEditText(g, 3, 1, "3");
                return 6; // the last set: stays
            case 4:
                return 7;
            default:
                return 1;
            }
        };
        QVERIFY(CheckNonTypicalSector(st, X, 0, prompts));
        // Pressing 7 on the first set and 6 on the last show the same set again, now with the
        // values just typed. Going back from set 3 brings up what was stored for set 2.
        QCOMPARE(seen, (QStringList{"Kpl.1:/", "Kpl.1:2/1", "Kpl.2:/", "Kpl.3:/", "Kpl.3:2/3", "Kpl.2:1/2"}));
        QCOMPARE(prompts.sectorChecksShown, 1); // one window for every press
        // Row 2 was filled, not typed. Set 1 counts table 2 down to 1 and round 1 up to 2; set 2
        // wraps table 1 to 2; set 3 wraps round 3 to 1.
        QCOMPARE(extra(st, 1, 2), (MovementSlot{0, 0, 0, 0, 2, 1}));
        QCOMPARE(extra(st, 2, 2), (MovementSlot{0, 0, 0, 0, 3, 2}));
        QCOMPARE(extra(st, 3, 2), (MovementSlot{0, 0, 0, 0, 1, 1}));
    }

    void checkGridFinalCheckAndAbandon()
    {
        const int T = 2;
        const int X = 2;
        TournamentState st = extraBlock(base(), T, X);
        for (int j = 1; j <= T; ++j)
            for (int e = 1; e <= X; ++e)
                extra(st, j, e) = MovementSlot{0, 0, 0, 0, j, e};
        ScriptedPrompts prompts;
        // An empty table cell on set 2 makes accepting fail, without a message.
        prompts.onSectorCheck = [](SectorCheckGrid &g) {
            if (g.boardSet == 1)
                return 6;
            g.setCell(2, 2, QString());
            return 1;
        };
        // The refused set is stored all the same: the emptied cell ends up as table 0 in the
        // movement.
        QVERIFY(!CheckNonTypicalSector(st, X, 0, prompts));
        QVERIFY(prompts.asked.isEmpty());
        QCOMPARE(extra(st, 2, 2).table, 0);

        // Abandoning drops the edits on screen; earlier sets keep theirs.
        extra(st, 2, 2).table = 2;
        // Writes round 9 in both sets. Set 1 is left with 6, which stores it, and set 2 with 2,
        // which does not, so only the first 9 survives.
        prompts.onSectorCheck = [](SectorCheckGrid &g) {
            g.setCell(3, 1, "9");
            return g.boardSet == 1 ? 6 : 2;
        };
        QVERIFY(!CheckNonTypicalSector(st, X, 0, prompts));
        QCOMPARE(extra(st, 1, 1).round, 9);
        QCOMPARE(extra(st, 2, 1).round, 2);
    }

    // Fixes the file format byte for byte: a comment line, the two sizes, then for each set a
    // heading and one line per entry with table, round, a star and the numbers. Table -3 is
    // written as 0.
    void patternBytes()
    {
        TournamentState st = extraBlock(base(), 2, 2);
        extra(st, 1, 1) = MovementSlot{12, 7, 0, 0, 1, 3};
        extra(st, 1, 2) = MovementSlot{5, 6, 0, 0, 2, 1};
        extra(st, 2, 1) = MovementSlot{8, 0, 0, 0, 0, 2};
        extra(st, 2, 2) = MovementSlot{9, 10, 0, 0, 4, -3};
        QCOMPARE(PatternBytes(st, 2, 0), QByteArray("* BAZA=2, STOLY=2\r\n"
                                                    "2\t2\r\n"
                                                    "* KOMPLET 1\t\tNS\tEW\r\n"
                                                    "3\t1\t*\t12\t7\r\n"
                                                    "1\t2\t*\t5\t6\r\n"
                                                    "* KOMPLET 2\t\tNS\tEW\r\n"
                                                    "2\t0\t*\t8\t0\r\n"
                                                    "0\t4\t*\t9\t10\r\n"));
        st.isPairs = false;
        extra(st, 1, 1) = MovementSlot{1, 2, 3, 4, 5, 6};
        QByteArray set;
        WritePatternSet(set, st, 1, 1, 0);
        // For single players the seats are written in the order N, S, W, E, which differs from the
        // slot's N, E, S, W. Slot values 1, 2, 3, 4 therefore come out as 1, 3, 4, 2.
        QCOMPARE(set, QByteArray("* KOMPLET 1\t\tN\tS\tW\tE\r\n6\t5\t*\t1\t3\t4\t2\r\n"));
    }

    void patternSavedAndLoadedThroughTheGrid()
    {
        const int T = 2;
        const int X = 2;
        TournamentState st = extraBlock(base(), T, X);
        for (int j = 1; j <= T; ++j)
            for (int e = 1; e <= X; ++e)
                extra(st, j, e) = MovementSlot{500 + e, 510 + j, 0, 0, j + e, e};
        const QString path = m_dir.filePath("wzor.bmt");
        ScriptedPrompts save;
        save.patternsToSave = {path};
        int step = 0;
        // Saves on the first call and accepts on the second: saving keeps the window open.
        save.onSectorCheck = [&](SectorCheckGrid &) { return step++ == 0 ? 5 : 1; };
        QVERIFY(CheckNonTypicalSector(st, X, 0, save));
        QCOMPARE(readFileBytes(path), PatternBytes(st, X, 0));

        TournamentState next = extraBlock(base(), T, X);
        ScriptedPrompts load;
        load.patternsToLoad = {path};
        step = 0;
        load.onSectorCheck = [&](SectorCheckGrid &g) {
            if (step++ == 0)
                return 4;
            // The loaded values are on screen.
            return g.cell(2, 2) == "2" && g.cell(3, 2) == "3" ? 1 : 2;
        };
        QVERIFY(CheckNonTypicalSector(next, X, 0, load));
        for (int j = 1; j <= T; ++j) {
            for (int e = 1; e <= X; ++e) {
                QCOMPARE(extra(next, j, e).table, extra(st, j, e).table);
                QCOMPARE(extra(next, j, e).round, extra(st, j, e).round);
                QCOMPARE(extra(next, j, e).nsPair, 0); // only tables and rounds are loaded
            }
        }
    }

    void patternOfAnotherShape()
    {
        TournamentState st = extraBlock(base(), 2, 3);
        // Table 3 differs from the 1s in the file, so even a partial load before the refusal would
        // show up in the comparison with the copy.
        extra(st, 1, 1).table = 3;
        const auto before = st.movement;
        TText in(QByteArray("* BAZA=2, STOLY=2\r\n2\t2\r\n1 1 1 1 1 1 1 1\r\n"), "wzor.bmt");
        ScriptedPrompts prompts;
        // The tournament has 3 extra tables and the file gives 2. The mismatch is reported in a
        // message and the reader returns false, without raising an error.
        QVERIFY(!ReadPattern(in, st, 0, prompts));
        QCOMPARE(prompts.askedTexts(), QStringList{QStringLiteral("To nie jest wzorzec dla tego turnieju\nTutaj baza=2, stołów jest 2.")});
        QCOMPARE(prompts.asked[0].kind, MessageKind::Information);
        QVERIFY(st.movement == before);
    }

    void patternEndingEarly()
    {
        TournamentState st = extraBlock(base(), 2, 2);
        for (int j = 1; j <= 2; ++j)
            for (int e = 1; e <= 2; ++e)
                extra(st, j, e) = MovementSlot{0, 0, 0, 0, 9, 9};
        // Each line gives a table and a round, and the rest of it after these is ignored. The text
        // ++ reads as the largest int, and whatever is missing after the final 3 reads as 0, so a
        // short file still counts as loaded.
        TText in(QByteArray("2 2\r\n1 1 * a\r\n++ 2\r\n3"));
        ScriptedPrompts prompts;
        QVERIFY(ReadPattern(in, st, 0, prompts));
        QCOMPARE(extra(st, 1, 1).table, 1);
        QCOMPARE(extra(st, 1, 2).table, 2147483647);
        QCOMPARE(extra(st, 1, 2).round, 2);
        QCOMPARE(extra(st, 2, 1).table, 3);
        QCOMPARE(extra(st, 2, 1).round, 0);
        QCOMPARE(extra(st, 2, 2).table, 0);
    }

    void unreadablePatternEndsTheOpening()
    {
        TournamentState st = extraBlock(base(), 2, 2);
        ScriptedPrompts prompts;
        const QString missing = m_dir.filePath("brak.bmt");
        prompts.patternsToLoad = {missing};
        int presses = 0;
        prompts.onSectorCheck = [&](SectorCheckGrid &g) {
            ++presses;
            g.setCell(2, 1, "2");
            return 4;
        };
        // A file that cannot be read raises an error that leaves CheckNonTypicalSector, unlike a
        // pattern of the wrong shape, which gives a message and lets the user go on.
        const QString error = brixErrorText([&] { CheckNonTypicalSector(st, 2, 0, prompts); });
        QVERIFY2(error.contains(missing), qPrintable(error));
        QCOMPARE(presses, 1); // the window closed at the failure
        QCOMPARE(extra(st, 1, 1).table, 2); // the cells on screen were stored before loading
    }

    // A window that goes on after a failed command (or accepts anyway) still
    // gets the error, and the failed session takes no further command.
    void aFailedCommandEndsTheSession()
    {
        struct AcceptAfterFailure : ScriptedPrompts
        {
            // Starts as true so that the final check also fails if next() is never reached.
            bool nextAfterFailure = true;
            SectorCheckAnswer showSectorCheck(SectorCheckSession &session) override
            {
                // A load that succeeds would abandon without an error, and the test would then
                // fail on the missing error text.
                if (session.loadPattern())
                    return SectorCheckAnswer::Abandon;
                nextAfterFailure = session.next();
                return SectorCheckAnswer::Accept;
            }
        };
        TournamentState st = extraBlock(base(), 2, 2);
        AcceptAfterFailure prompts;
        prompts.patternsToLoad = {m_dir.filePath("brak.bmt")};
        const QString error = brixErrorText([&] { CheckNonTypicalSector(st, 2, 0, prompts); });
        QVERIFY2(error.contains("brak.bmt"), qPrintable(error));
        QVERIFY(!prompts.nextAfterFailure);
    }

    // The open session, as the window drives it: every command stores the
    // set on screen and leaves the set to show in the grid.
    void sessionCommands()
    {
        const int T = 3;
        const int X = 2;
        TournamentState st = extraBlock(base(), T, X);
        extra(st, 3, 1) = MovementSlot{501, 502, 0, 0, 3, 2};
        ScriptedPrompts prompts;
        // The session shows set 1 as soon as it is constructed. The grid reference stays valid
        // across commands, so the test keeps reading the same object after each move.
        SectorCheckSession session(st, X, 0, prompts);
        SectorCheckGrid &g = session.grid();
        QCOMPARE(g.label1, QString("Kpl.1"));
        QVERIFY(!g.previousEnabled);
        QVERIFY(session.previous()); // on set 1: set 1 again, stored
        QCOMPARE(g.boardSet, 1);
        // Table 4 is more than the 2 tables there are. Moving on stores it unchanged, because
        // values are judged on acceptance and not while browsing.
        StringGrid1SetEditText(g, 2, 1, "4");
        QVERIFY(session.next());
        QCOMPARE(extra(st, 1, 1).table, 4);
        QCOMPARE(g.boardSet, 2);
        QVERIFY(session.next());
        QCOMPARE(g.label1, QString("Kpl.3"));
        QCOMPARE(g.cell(2, 1), QString("2"));
        QVERIFY(!g.nextEnabled);
        QVERIFY(session.next()); // the last set stays
        QCOMPARE(g.boardSet, 3);
        QVERIFY(session.previous());
        QCOMPARE(g.boardSet, 2);
        // A cancelled file dialog loads and saves nothing; the set stays on screen.
        StringGrid1SetEditText(g, 3, 2, "7");
        // No file names are scripted, so both dialogs count as cancelled. The commands return
        // true, since a cancelled dialog is not a failure, yet the round typed before them has
        // been stored.
        QVERIFY(session.loadPattern());
        QVERIFY(session.savePattern());
        QCOMPARE(g.boardSet, 2);
        QCOMPARE(g.cell(3, 2), QString("7"));
        QCOMPARE(extra(st, 2, 2).round, 7);
        QVERIFY(!session.failed());
        QVERIFY(prompts.asked.isEmpty());
    }

    void examplePatternMatchesTheDerivation()
    {
        // The example's pattern holds what the reservoir derivation finds.
        const QString examples = testDataPath("../../examples/nontypical");
        // Opens a copy in the temporary directory, so that nothing is opened for work inside the
        // examples folder.
        QVERIFY(QFile::copy(examples + "/RESERWA.INF", m_dir.filePath("RESERWA.INF")));
        TournamentState st;
        ScriptedPrompts prompts;
        prompts.sectorKinds = {SectorKind::ReservoirHowell};
        prompts.onSectorCheck = [](SectorCheckGrid &) { return 1; };
        QVERIFY(OpenTournament(st, m_dir.filePath("RESERWA.INF"), prompts));
        // Compares whole files, so the header, the pair numbers and the line ends must match as
        // well as the derived tables and rounds.
        QCOMPARE(PatternBytes(st, st.extraTables, 0), readFileBytes(examples + "/RESERWA.bmt"));
    }
};

// Runs the tests without a GUI application, which is enough because the windows are played by
// scripts. The moc file has to be included after the class, as Q_OBJECT is used in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TestSector)
#include "tst_sector.moc"
