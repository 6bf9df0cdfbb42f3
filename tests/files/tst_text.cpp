/*
 * Checks how TText cuts bytes, given directly or read from a file, into tokens and numbers.
 * Blanks, line breaks, the 0x1A byte and comments from a star to the end of the line separate
 * tokens, while quotes join several into one text. Each read moves the same reader forward, so
 * successive calls in a test see successive tokens, and reading past the end gives 0 or an empty
 * string instead of an error. One further test covers the bounds checks of TournamentState.
 */
#include "base/BrixError.h"
#include "files/tournament/TText.h"
#include "files/tournament/TournamentState.h"

#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

using Numbers = QList<int>;

class TestText : public QObject
{
    Q_OBJECT
private slots:
    // The tournament's movement and pairs are reached only inside their bounds.
    void stateAccessIsChecked()
    {
        TournamentState st;
        // Two rows of three slots, so slot(2, 0) and slot(1, 3) are the first positions outside in
        // each direction. No pairs are set up, so even pairNumber(0) must throw.
        st.movement.assign(2, std::vector<MovementSlot>(3));
        st.slot(1, 2).round = 7;
        QCOMPARE(st.slot(1, 2).round, 7);
        QVERIFY_THROWS_EXCEPTION(BrixError, st.slot(2, 0));
        QVERIFY_THROWS_EXCEPTION(BrixError, st.slot(1, 3));
        QVERIFY_THROWS_EXCEPTION(BrixError, st.pairNumber(0));
    }

    void readNumber_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<Numbers>("expected");
        QTest::newRow("one per line") << QByteArray("7\r\n5\r\n3\r\n") << Numbers{7, 5, 3};
        QTest::newRow("spread with comments")
            << QByteArray("7 * stoly\r\n\r\n   5*rundy\r\n* cala linia\r\n\t3  ") << Numbers{7, 5, 3};
        QTest::newRow("comment right after a number") << QByteArray("12*x 99\n4") << Numbers{12, 4};
        QTest::newRow("comment at the start") << QByteArray("* BAZA=2, STOLY=2\r\n2\t2") << Numbers{2, 2};
        // The literal is split because a hex escape takes every hex digit that follows: "\x1a3"
        // would be a single escape.
        QTest::newRow("tab and end-of-file mark separate") << QByteArray("1\t2\x1a" "3") << Numbers{1, 2, 3};
        QTest::newRow("plus plus") << QByteArray("++ 5") << Numbers{2147483647, 5};
        // A token that is not wholly a number reads as 0 but is still used up, so the 5 after
        // "12a" comes out in its place.
        QTest::newRow("not wholly a number") << QByteArray("12a 5 a12 - ") << Numbers{0, 5, 0, 0};
        QTest::newRow("quoted number") << QByteArray("\"12\" 4") << Numbers{12, 4};
        QTest::newRow("quoted words") << QByteArray("\"Jan  Kowalski\" 4") << Numbers{0, 4};
        QTest::newRow("negative") << QByteArray("-2 -0") << Numbers{-2, 0};
        // Values outside the 32-bit range read as 0 instead of being clamped. The lowest value is
        // written as -2147483647 - 1 because 2147483648 is not an int literal.
        QTest::newRow("int32 limits")
            << QByteArray("2147483647 -2147483648 2147483648 99999999999") << Numbers{2147483647, -2147483647 - 1, 0, 0};
        QTest::newRow("past the end") << QByteArray("5") << Numbers{5, 0, 0};
        QTest::newRow("empty") << QByteArray() << Numbers{0};
        QTest::newRow("only a comment") << QByteArray("* nic") << Numbers{0, 0};
    }
    void readNumber()
    {
        QFETCH(QByteArray, data);
        QFETCH(Numbers, expected);
        TText in(data);
        Numbers got;
        // The length of the expected list sets how many reads are made, so extra zeros at the end
        // of a row test reads past the end.
        for (qsizetype k = 0; k < expected.size(); ++k)
            got << in.ReadNumber();
        QCOMPARE(got, expected);
    }

    void readToken_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << QByteArray("  ab\tcd\r\n") << QStringList{"ab", "cd", ""};
        QTest::newRow("quoted joined with single blanks")
            << QByteArray("\"Jan \t  Maria\r\nKowalska\" x") << QStringList{"Jan Maria Kowalska", "x"};
        // A token that ends with a quote ends the quoted text, even inside a word.
        QTest::newRow("quote inside a word") << QByteArray("\"a\"b\" c\" d") << QStringList{"a\"b", "c\"", "d"};
        QTest::newRow("lone quote") << QByteArray("\" x") << QStringList{"", "x"};
        // The star still separates inside quotes and starts a comment.
        QTest::newRow("star inside quotes") << QByteArray("\"a*b\" x\r\nc\" d") << QStringList{"a c", "d"};
        // A quoted text inside a quoted text is joined first, then taken in.
        QTest::newRow("nested quotes") << QByteArray("\"a \"b c\" d\" 5") << QStringList{"a b c d", "5"};
        // The d is written as \x64 because a plain d after \xF3 would be taken as one more hex
        // digit of that escape.
        QTest::newRow("windows-1250") << QByteArray("\"\xA3\xF3\x64\x9F\"") << QStringList{QStringLiteral("Łódź")};
    }
    void readToken()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, expected);
        TText in(data);
        QStringList got;
        for (qsizetype k = 0; k < expected.size(); ++k)
            got << in.ReadToken();
        QCOMPARE(got, expected);
    }

    void unclosedQuoteEndsAtTheEnd_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("words") << QByteArray("\"Jan Kowalski");
        QTest::newRow("trailing blanks") << QByteArray("\"Jan   \r\n  ");
        QTest::newRow("trailing comment") << QByteArray("\"Jan * tu koniec");
        QTest::newRow("quote only") << QByteArray("\"");
    }
    void unclosedQuoteEndsAtTheEnd()
    {
        QFETCH(QByteArray, data);
        TText in(data);
        // The text returned is not compared. What counts is that this one read uses up everything,
        // so the next token is empty and the next number is 0.
        in.ReadToken();
        QVERIFY(in.ReadToken().isEmpty());
        QVERIFY(in.endOfData());
        QCOMPARE(in.ReadNumber(), 0);
    }

    void deeplyNestedUnclosedQuotesEnd()
    {
        // Every token opens a quoted text that never closes: a million levels.
        QByteArray data;
        // A reader that called itself for each opening quote would need a million nested calls
        // here and could exhaust the stack.
        for (int k = 0; k < 1'000'000; ++k)
            data += "\"a ";
        // The 7 lies inside the unclosed quotes, so it belongs to the token and the later
        // ReadNumber finds nothing.
        data += "7";
        TText in(data);
        const QString token = in.ReadToken();
        QVERIFY(token.startsWith(QLatin1String("a a a ")));
        QVERIFY(in.endOfData());
        QCOMPARE(in.ReadNumber(), 0);
    }

    void skipCommentStopsOnTheNextNonEmptyLine()
    {
        TText in(QByteArray("rest of line\r\n\r\n\n  7 8"));
        in.SkipComment();
        QVERIFY(!in.endOfData());
        // Blanks at the start of the next line are not line breaks: they stay.
        QCOMPARE(in.ReadToken(), QString("7"));
        // The 8 is still on the current line, so it is dropped as the rest of that line and the
        // reader reaches the end.
        in.SkipComment();
        QVERIFY(in.endOfData());
        QCOMPARE(in.ReadToken(), QString());
    }

    void skipBlanksStopsOnTheFirstTokenByte()
    {
        // The comment, its line break and the 0x1A byte count as blanks too. The 9 must not be
        // used up, or the next token would be "x".
        TText in(QByteArray(" \t* komentarz\r\n\x1a  9x"));
        in.SkipBlanks();
        QVERIFY(!in.endOfData());
        QCOMPARE(in.ReadToken(), QString("9x"));
        in.SkipBlanks();
        QVERIFY(in.endOfData());
    }

    void readsAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("T.INF");
        writeFileBytes(path, "10012 * stoly\r\n7\r\n");
        // A QString argument is a path to open, while the QByteArray in the other tests is the
        // data itself.
        TText in(path);
        QCOMPARE(in.fileName(), path);
        QCOMPARE(in.ReadNumber(), 10012);
        QCOMPARE(in.ReadNumber(), 7);
        QCOMPARE(in.ReadNumber(), 0);
    }

    void missingFileIsAnErrorNamingIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("BRAK.INF");
        // Caught by hand because the message has to contain the path. The error must come from the
        // constructor, before anything is read.
        try {
            TText in(path);
            QFAIL("no error");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains(path), qPrintable(e.text()));
        }
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
