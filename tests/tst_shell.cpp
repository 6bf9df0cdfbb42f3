// brix-links: brix_shell
#include "BrixError.h"
#include "Checked.h"
#include "TarnPath.h"
#include "TournamentState.h"
#include "Win1250.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

class TestShell : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the function of the same name without "_data" once for each row. Slots 1 to 4
    // are accepted and anything else gives 0, including "3x", where reading just the leading digit
    // would give 3.
    void processedSlotFromCommandLine_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("slot");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("4") << "4" << 4;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("5") << "5" << 0;
        QTest::newRow("negative") << "-2" << 0;
        QTest::newRow("text") << "x" << 0;
        QTest::newRow("partly a number") << "3x" << 0;
        QTest::newRow("none") << "" << 0;
    }
    void processedSlotFromCommandLine()
    {
        QFETCH(QString, argument);
        QFETCH(int, slot);
        QCOMPARE(processedSlotFromArgument(argument), slot);
    }

    void codecIsThere()
    {
        QVERIFY(win1250Available());
        // The "d" is written as \x64 because a hex escape takes in all hex digits that follow, so
        // "\xF3d" would be read as one escape.
        QCOMPARE(toWin1250(QStringLiteral("Łódź")), QByteArray("\xA3\xF3\x64\x9F"));
        QCOMPARE(fromWin1250(QByteArray("\x9C\xBF")), QStringLiteral("śż"));
    }

    void checkedArithmeticAndAccess()
    {
        QCOMPARE(checked::add(2, 3, "x"), 5);
        QVERIFY_THROWS_EXCEPTION(BrixError, checked::add(2147483647, 1, "x"));
        // The product is 2 to the power 32, which would wrap to 0 in 32 bits and look like a valid
        // result.
        QVERIFY_THROWS_EXCEPTION(BrixError, checked::mul(65536, 65536, "x"));
        TournamentState st;
        st.movement.assign(2, std::vector<MovementSlot>(3));
        st.slot(1, 2).round = 7;
        QCOMPARE(st.slot(1, 2).round, 7);
        // With 2 rows of 3 slots the highest indices are 1 and 2, so these two calls go one past
        // the end in each direction.
        QVERIFY_THROWS_EXCEPTION(BrixError, st.slot(2, 0));
        QVERIFY_THROWS_EXCEPTION(BrixError, st.slot(1, 3));
        QVERIFY_THROWS_EXCEPTION(BrixError, st.pairNumber(0));
    }

    void findsTarnFilesWhateverTheirCase()
    {
        QTemporaryDir dir;
        writeFileBytes(dir.filePath("T1.INF"), "8");
        const QString base = dir.filePath("t1");
        QCOMPARE(tarnPath(base, ".inf"), dir.filePath("T1.INF"));
        // a new file keeps the spelling the program writes
        QCOMPARE(tarnPath(base, ".KNT"), base + ".KNT");
        // The dot in the folder name must not be taken for the start of an extension.
        QCOMPARE(cutExtension("/a.b/t1.INF"), QString("/a.b/t1"));
        QCOMPARE(cutExtension("/a.b/t1"), QString("/a.b/t1"));
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
