/*
 * Checks contract bridge scoring from three sides: rows of fixed results for GetScore and
 * EntryScore, the provider's literal tables against the formulas in namespace rules, and the
 * brixcli program run as a separate process. GetScore takes a board, a result relative to the
 * contract and a contract text ending in the declarer's seat, and scores for North-South;
 * EntryScore takes a vulnerability, an entry number and the total of tricks taken, and scores for
 * the declarer. A slot whose name ends in _data fills the table that Qt Test feeds, row by row, to
 * the slot of the same name. In both functions 9999 is the answer for input that cannot be scored.
 */
#include "files/results/ScoreProvider.h"

#include <QFileInfo>
#include <QTest>

#include "tests/support/ToolRun.h"

// The scoring rules written out a second way, from the Laws' description,
// to check the literal tables against.
namespace rules {

// Points for the tricks bid, without bonuses. Strain runs 0 to 4 as C, D, H, S, NT, and doubling
// must be 0, 1 or 2 because it indexes multiplier. 3NT gives 40 + 30 * 2 = 100; 4S redoubled gives
// 30 * 4 * 4 = 480.
int trickScore(int level, int strain, int doubling)
{
    const int perTrick = strain < 2 ? 20 : 30;
    const int base = strain == 4 ? 40 + 30 * (level - 1) : perTrick * level;
    const int multiplier[] = {1, 2, 4};
    return base * multiplier[doubling];
}

// Score of a contract made exactly; overtricks are not part of it. 7NT vulnerable is 220 for
// tricks, 500 for game and 1500 for level 7, so 2220.
int made(bool vulnerable, int level, int strain, int doubling)
{
    const int trick = trickScore(level, strain, doubling);
    int score = trick;
    // The threshold is tested on the trick score after doubling, so 2S doubled (60 * 2 = 120)
    // earns the game bonus while plain 2S (60) gets only 50.
    score += trick >= 100 ? (vulnerable ? 500 : 300) : 50;
    if (level == 6)
        score += vulnerable ? 750 : 500;
    if (level == 7)
        score += vulnerable ? 1500 : 1000;
    score += doubling * 50;
    return score;
}

// Penalty as a positive number, matching the sign used in UndertrickTable. Doubled and not
// vulnerable, four down costs 100 + 200 + 200 + 300 = 800.
int penalty(bool vulnerable, int doubling, int down)
{
    if (doubling == 0)
        return down * (vulnerable ? 100 : 50);
    int p = 0;
    for (int k = 1; k <= down; ++k) {
        if (vulnerable)
            p += k == 1 ? 200 : 300;
        else
            p += k == 1 ? 100 : (k <= 3 ? 200 : 300);
    }
    // The loop adds up doubled undertricks, and redoubling doubles that sum: 13 down vulnerable is
    // 200 + 12 * 300 = 3800, redoubled 7600.
    return doubling == 2 ? 2 * p : p;
}

} // namespace rules

class TestScore : public QObject
{
    Q_OBJECT
private slots:
    // The result column counts tricks against the contract: 0 is just made, positive means
    // overtricks, negative means down. Scores are from North-South's side, so a contract made by
    // East or West is negative and one they fail in is positive.
    void getScore_data()
    {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("score");

        QTest::newRow("PASS") << 1 << "PASS" << 0 << 0;
        QTest::newRow("Pass N") << 2 << "PassN" << 0 << 0;
        QTest::newRow("P W") << 3 << "P W" << 0 << 0;
        // A passed board scores 0 whatever result comes with it, here 5.
        QTest::newRow("p alone") << 4 << "p" << 5 << 0;
        // Board 2 has North-South vulnerable: 240 for tricks, 500 for game, 50 for the double and
        // 200 for the overtrick make 990.
        QTest::newRow("4Sx N board 2 +1") << 2 << "4 S xN" << 1 << 990;
        QTest::newRow("3NT E board 1 -2") << 1 << "3 NTE" << -2 << 100;
        QTest::newRow("4Sxx W board 7 =") << 7 << "4 S xxW" << 0 << -1080;
        QTest::newRow("3NTx E board 5 +1") << 5 << "3 NT xE" << 1 << -650;
        QTest::newRow("7NTxx S board 4 -13") << 4 << "7 NT xxS" << -13 << -7600;
        QTest::newRow("7NT S board 4 =") << 4 << "7 NTS" << 0 << 2220;
        QTest::newRow("board 17 like board 1") << 17 << "4 HE" << 0 << -420;
        QTest::newRow("board 16 EW vulnerable") << 16 << "4 HE" << 0 << -620;
        QTest::newRow("board 16 NS not vulnerable") << 16 << "4 HN" << 0 << 420;
        QTest::newRow("1C N board 3 +2") << 3 << "1 CN" << 2 << 110;
        QTest::newRow("surrounding blanks, lower-case declarer") << 1 << "  1 NT  n " << 0 << 90;
        QTest::newRow("undoubled down vulnerable") << 2 << "2 SN" << -3 << -300;
        QTest::newRow("no declarer letter") << 1 << "2 C" << 0 << 9999;
        QTest::newRow("declarer not a seat") << 1 << "2 CX" << 0 << 9999;
        QTest::newRow("lower-case strain") << 1 << "2 cN" << 0 << 9999;
        QTest::newRow("upper-case double") << 1 << "2 C XN" << 0 << 9999;
        QTest::newRow("level 8") << 1 << "8 CN" << 0 << 9999;
        QTest::newRow("level 0") << 1 << "0 NTN" << 0 << 9999;
        QTest::newRow("level only") << 1 << "4N" << 0 << 9999;
        QTest::newRow("digit only") << 1 << "4" << 0 << 9999;
        QTest::newRow("not a contract") << 1 << "ABC" << 0 << 9999;
        QTest::newRow("empty") << 1 << "" << 0 << 9999;
        QTest::newRow("blanks") << 1 << "   " << 0 << 9999;
        // Results no board can give: past 13 down, or fewer than no tricks.
        QTest::newRow("14 down") << 1 << "7 NTN" << -14 << 9999;
        // 1C needs 7 tricks, so 8 down would mean -1 tricks taken; 7 down is the lowest possible
        // result for this contract.
        QTest::newRow("minus one trick taken") << 1 << "1 CN" << -8 << 9999;
        // The negation of INT32_MIN does not fit in an int, so this result has to be refused
        // before it is turned into a count of undertricks.
        QTest::newRow("absurd down") << 1 << "1 CN" << INT32_MIN << 9999;
        QTest::newRow("board 0") << 0 << "4 SE" << 0 << -620;      // like board 16
        QTest::newRow("board -15") << -15 << "4 SN" << 0 << 420;   // like board 1
        // INT32_MIN is a multiple of 16 and so falls on the same place in the cycle as board 16,
        // where North-South are not vulnerable: 20 + 50 = 70.
        QTest::newRow("lowest board number") << INT32_MIN << "1 CN" << 0 << 70;
    }

    void getScore()
    {
        QFETCH(int, board);
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(int, score);
        // GetScore takes the result before the text, unlike the column order of the table.
        QCOMPARE(TScoreProvider::GetScore(board, result, text), score);
    }

    // The range starts below zero because % in C++ gives negative remainders there: -1 % 16 is -1
    // and 15 % 16 is 15, yet boards -1 and 15 must agree.
    void vulnerabilityCycle()
    {
        // Board b and b + 16 always share their vulnerability; boards 1..4
        // start the cycle with nobody, NS, EW, both.
        for (int b = -40; b <= 40; ++b)
            QCOMPARE(TScoreProvider::Vulnerability(b), TScoreProvider::Vulnerability(b + 16));
        QCOMPARE(TScoreProvider::Vulnerability(1), 0);
        QCOMPARE(TScoreProvider::Vulnerability(2), 1);
        QCOMPARE(TScoreProvider::Vulnerability(3), 2);
        QCOMPARE(TScoreProvider::Vulnerability(4), 3);
        QCOMPARE(TScoreProvider::VulnerabilityNames[3], QStringLiteral("all"));
        QCOMPARE(TScoreProvider::VulnerabilityNamesPolish[3], QStringLiteral("obie"));
    }

    void contractTableNames()
    {
        const char *strains[] = {"C", "D", "H", "S", "NT"};
        const char *doublings[] = {"", "x", "xx"};
        // Entries are numbered from 1: 5 strains within 7 levels within 3 doublings, 105 in all.
        // For i = 54, 53 / 35 = 1 is "x", 53 % 35 = 18 gives level 18 / 5 + 1 = 4, and 53 % 5 = 3
        // is S, so the name is 4Sx.
        for (int i = 1; i <= 105; ++i) {
            const int level = ((i - 1) % 35) / 5 + 1;
            const QString expected = QString::number(level) + QLatin1String(strains[(i - 1) % 5])
                + QLatin1String(doublings[(i - 1) / 35]);
            QCOMPARE(QString::fromLatin1(TScoreProvider::ContractTable[size_t(i - 1)]), expected);
        }
    }

    void madeScoreTableMatchesRules()
    {
        for (int v = 0; v < 2; ++v) {
            for (int i = 1; i <= 105; ++i) {
                const int level = ((i - 1) % 35) / 5 + 1;
                const int strain = (i - 1) % 5;
                const int doubling = (i - 1) / 35;
                const int expected = rules::made(v == 1, level, strain, doubling);
                // Compared by hand so that a failure names the contract and vulnerability, which
                // the bare numbers would not show.
                if (TScoreProvider::MadeScoreTable[size_t(v)][size_t(i - 1)] != expected)
                    QFAIL(qPrintable(QStringLiteral("made %1, vulnerable %2: table %3, rules %4")
                                         .arg(QLatin1String(TScoreProvider::ContractTable[size_t(i - 1)]))
                                         .arg(v)
                                         .arg(TScoreProvider::MadeScoreTable[size_t(v)][size_t(i - 1)])
                                         .arg(expected)));
                // EntryScore counts all tricks taken, so level + 6 is the contract just made and
                // must give the table value unchanged.
                QCOMPARE(TScoreProvider::EntryScore(v, i, level + 6), expected);
            }
        }
    }

    void undertrickTableMatchesRules()
    {
        // The last index is the number of tricks down minus one, and 13 is the most a declarer can
        // lose.
        for (int v = 0; v < 2; ++v)
            for (int d = 0; d < 3; ++d)
                for (int n = 1; n <= 13; ++n)
                    QCOMPARE(TScoreProvider::UndertrickTable[size_t(v)][size_t(d)][size_t(n - 1)],
                             rules::penalty(v == 1, d, n));
    }

    void entryScore_data()
    {
        QTest::addColumn<int>("vulnerable");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("tricks");
        QTest::addColumn<int>("score");
        // Entry numbers: 1 = 1C, 19 = 4S, 54 = 4Sx, 71 = 1Cxx.
        QTest::newRow("entry 0") << 1 << 0 << 10 << 0;
        QTest::newRow("4S +2") << 0 << 19 << 12 << 480;
        QTest::newRow("1NT +3") << 0 << 5 << 10 << 180;
        QTest::newRow("2D +1") << 1 << 7 << 9 << 110;
        QTest::newRow("4Sx +1 vul") << 1 << 54 << 11 << 990;
        // 1C redoubled is 80 + 50 + 100 = 230; each overtrick adds 200 here and 400 when
        // vulnerable, hence 630 and 1030 in this row and the next.
        QTest::newRow("1Cxx +2 not vul") << 0 << 71 << 9 << 630;
        QTest::newRow("1Cxx +2 vul") << 1 << 71 << 9 << 1030;
        QTest::newRow("3NTx -4 not vul") << 0 << 50 << 5 << -800;
        QTest::newRow("13 down") << 0 << 35 << 0 << -650;
        QTest::newRow("overtricks not limited") << 0 << 1 << 20 << 70 + 13 * 20;
        QTest::newRow("any non-zero is vulnerable") << 7 << 19 << 10 << 620;
        QTest::newRow("entry 106") << 0 << 106 << 10 << 9999;
        QTest::newRow("negative entry") << 0 << -1 << 10 << 9999;
        QTest::newRow("14 down") << 0 << 35 << -1 << 9999;
        QTest::newRow("absurd tricks down") << 0 << 35 << INT32_MIN << 9999;
        // Entry 105 is 7NTxx, and this many overtricks at 400 each cannot be held in an int.
        QTest::newRow("absurd overtricks") << 1 << 105 << INT32_MAX << 9999;
    }

    void entryScore()
    {
        QFETCH(int, vulnerable);
        QFETCH(int, entry);
        QFETCH(int, tricks);
        QFETCH(int, score);
        QCOMPARE(TScoreProvider::EntryScore(vulnerable, entry, tricks), score);
    }

    void eastWestIsNegatedDeclarerScore()
    {
        // The same contract from either side, on every vulnerability.
        for (int board = 1; board <= 16; ++board) {
            for (int result = -13; result <= 0; ++result) {
                const int ns = TScoreProvider::GetScore(board, result, QStringLiteral("7 NT xN"));
                const int ew = TScoreProvider::GetScore(board, result, QStringLiteral("7 NT xE"));
                const int v = TScoreProvider::Vulnerability(board);
                // Only with nobody or both sides vulnerable do the two declarers score alike. With
                // values 1 and 2 the same result is worth different amounts to each side, so those
                // boards are not compared.
                if (v == 0 || v == 3)
                    QCOMPARE(ew, -ns);
            }
        }
    }

    // The command-line front end, run as a separate program.
    void commandLineOneBoard()
    {
        if (!QFileInfo(toolPath("brixcli")).isExecutable())
            QSKIP("brixcli has not been built");
        const ToolRun r = runTool("brixcli", {"score", "2", "4 S x", "N", "+1"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("990\n"));
    }

    void commandLineBatch()
    {
        if (!QFileInfo(toolPath("brixcli")).isExecutable())
            QSKIP("brixcli has not been built");
        // With no arguments after "score" the boards come as tab-separated lines. The first ends
        // in \r\n and the others in \n, and "=" stands for a result of 0.
        const ToolRun r = runTool("brixcli", {"score"}, "2\t4 S x\tN\t+1\r\n1\t3 NT\tE\t-2\n7\t4 S xx\tW\t=\n");
        QCOMPARE(r.exitCode, 0);
        const QString expected = QString::number(TScoreProvider::GetScore(2, 1, QStringLiteral("4 S xN"))) + '\n'
            + QString::number(TScoreProvider::GetScore(1, -2, QStringLiteral("3 NTE"))) + '\n'
            + QString::number(TScoreProvider::GetScore(7, 0, QStringLiteral("4 S xxW"))) + '\n';
        QCOMPARE(r.out, expected);
    }

    void commandLineBadLine()
    {
        if (!QFileInfo(toolPath("brixcli")).isExecutable())
            QSKIP("brixcli has not been built");
        const ToolRun r = runTool("brixcli", {"score"}, "2\t4 S x\tN\t+1\n1\t3 NT\tE\tdown two\n");
        QVERIFY(r.exitCode != 0);
        QCOMPARE(r.errLines().size(), 1);
        QVERIFY2(r.err.contains("line 2"), qPrintable(r.err));
        // The first line is valid, yet no score may be printed for it: one bad line leaves the
        // whole output empty.
        QCOMPARE(r.out, QString());
    }
};

// This main creates an application object without GUI support. The .moc include must follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestScore)
#include "tst_score.moc"
