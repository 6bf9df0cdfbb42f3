/*
 * Turns received result rows, given as texts, into a score word and an 8-byte contract record, and
 * checks both halves. Each table row is built by played(), goes through BuildRowRecords and is
 * compared with a number and bytes written out by hand. The erased flag, the remarks and the
 * contract can each decide the outcome, and several rows pin which of them wins.
 */
#include "files/results/RowRecords.h"

#include <QTest>

Q_DECLARE_METATYPE(ContractRecord)
Q_DECLARE_METATYPE(ReceivedResult)

namespace {

ContractRecord record(std::initializer_list<int> bytes)
{
    ContractRecord r;
    size_t i = 0;
    for (int b : bytes)
        r.bytes[i++] = uint8_t(b);
    return r;
}

// Fields not named here, such as erased, stay at their defaults. The board number matters because
// it sets the vulnerability and so the score.
ReceivedResult played(int board, const QString &contract, const QString &declarer, const QString &result,
                      const QString &lead = QString(), const QString &remarks = QString())
{
    ReceivedResult r;
    r.board = board;
    r.contract = contract;
    r.declarer = declarer;
    r.result = result;
    r.lead = lead;
    r.remarks = remarks;
    return r;
}

} // namespace

class TestRowRecords : public QObject
{
    Q_OBJECT
private slots:
    void records_data()
    {
        QTest::addColumn<ReceivedResult>("row");
        QTest::addColumn<int>("score");
        QTest::addColumn<ContractRecord>("knt");

        // Board 2 has North-South vulnerable: 240 for the doubled tricks, 500 for game, 50 for
        // making it and 200 for the overtrick make 990.
        QTest::newRow("4 S x by N +1 HK board 2")
            << played(2, "4 S x", "N", "+1", "HK") << 990 << record({4, 3, 1, 0, 2, 12, 1, 0});
        // Scores are from North-South's side, so East's two down, not vulnerable, gives +100.
        QTest::newRow("3 NT by E -2 board 1")
            << played(1, "3 NT", "E", "-2", "S7") << 100 << record({3, 4, 0, 1, 3, 6, 0xFE, 0xFF});
        QTest::newRow("made exactly, no lead")
            << played(7, "4 S xx", "W", "=") << -1080 << record({4, 3, 2, 3, 0, 0, 0, 0});
        QTest::newRow("texts padded as the database gives them")
            << played(2, " 4 S x ", " N ", " +1 ", " HK ") << 990 << record({4, 3, 1, 0, 2, 12, 1, 0});
        QTest::newRow("lower-case lead and contract bytes")
            << played(3, "1 C", "n", "+2", "da") << 110 << record({1, 0, 0, 0, 1, 13, 2, 0});
        QTest::newRow("PASS") << played(5, "PASS", "", "") << 0 << record({});
        QTest::newRow("PASS with declarer") << played(5, "PASS", "N", "=") << 0 << record({});
        QTest::newRow("lead D10") << played(4, "2 H", "S", "=", "D10") << 110 << record({2, 2, 0, 2, 1, 9, 0, 0});
        QTest::newRow("lead suit letter alone") << played(1, "1 NT", "W", "-1", "C") << 50 << record({1, 4, 0, 3, 0, 4, 0xFF, 0xFF});
        QTest::newRow("lead unknown suit and rank") << played(1, "1 NT", "W", "-1", "X?") << 50 << record({1, 4, 0, 3, 4, 0, 0xFF, 0xFF});
        // Bridge scores are multiples of 10, so the extra 1 stays visible. It is added whatever
        // the sign: -420 becomes -419 in the next row.
        QTest::newRow("wrong lines adds 1") << played(2, "4 S", "N", "=", "", "*") << 621 << record({4, 3, 0, 0, 0, 0, 0, 0});
        QTest::newRow("wrong lines for East-West score") << played(1, "4 S", "E", "=", "", " * ") << -419 << record({4, 3, 0, 1, 0, 0, 0, 0});
        QTest::newRow("wrong lines on a pass") << played(1, "PASS", "", "", "", "*") << 1 << record({});
        QTest::newRow("other remark changes nothing") << played(2, "4 S", "N", "=", "", "**") << 620 << record({4, 3, 0, 0, 0, 0, 0, 0});
        QTest::newRow("declarer NS") << played(1, "2 D", "NS", "=") << 9999 << record({2, 1, 0, 0, 0, 0, 0, 0});
        QTest::newRow("declarer WE") << played(1, "2 D", "WE", "=") << 9999 << record({2, 1, 0, 1, 0, 0, 0, 0});
        QTest::newRow("contract not recognised") << played(1, "4 Z", "N", "+1") << 9999 << record({4, 0, 0, 0, 0, 0, 1, 0});
        QTest::newRow("not recognised, wrong lines") << played(1, "4 Z", "N", "=", "", "*") << 9999 << record({4, 0, 0, 0, 0, 0, 0, 0});
        QTest::newRow("level and nothing after it") << played(1, "4", "N", "+1", "HK") << 9999 << record({4, 0, 0, 0, 2, 12, 1, 0});
        // A level of 8 must not reach the record, where first byte 8 means average. The bytes are
        // then those of a pass, and only the score 9999 tells the two apart.
        QTest::newRow("level 8 is no contract") << played(1, "8 C", "N", "=") << 9999 << record({});
        QTest::newRow("empty contract") << played(1, "", "N", "=") << 9999 << record({});
        QTest::newRow("result not a number") << played(1, "3 NT", "S", "abc") << 400 << record({3, 4, 0, 2, 0, 0, 0, 0});
        // The result is held at the lowest 16-bit value, -32768 (0x8000), instead of wrapping
        // round to a believable number.
        QTest::newRow("absurd result") << played(1, "3 NT", "S", "-40000") << 9999 << record({3, 4, 0, 2, 0, 0, 0x00, 0x80});
        // Each redoubled overtrick is 400 when vulnerable, so 100 of them come to 40000, more than
        // the 32767 a score word holds.
        QTest::newRow("score beyond a word") << played(4, "1 C xx", "S", "+100") << 9999 << record({1, 0, 2, 2, 0, 0, 100, 0});

        ReceivedResult erased = played(2, "4 S x", "N", "+1", "HK", "40%-60%");
        // Set in spite of a valid contract and a split in the remarks: erased comes before both.
        erased.erased = true;
        QTest::newRow("erased") << erased << 30000 << record({9});
        QTest::newRow("Not played") << played(2, "", "", "", "", "Not played") << 10000 << record({8});
        QTest::newRow("Not played with blanks") << played(2, "", "", "", "", "  Not played ") << 10000 << record({8});
        // The match is exact in case, so this row is scored by its contract.
        QTest::newRow("not played in lower case") << played(2, "PASS", "", "", "", "not played") << 0 << record({});
        QTest::newRow("35%-60%") << played(2, "4 S x", "N", "+1", "HK", "35%-60%") << 9939
                                 << record({10, 0, 0, 0, 0, 0, 0xD3, 0x26});
        QTest::newRow("split with blanks") << played(2, "", "", "", "", " 60 % - 40 % ") << 10040
                                           << record({10, 0, 0, 0, 0, 0, 0x38, 0x27});
        // An even split has code 10000, the average itself, and is stored as an average record and
        // not as a split.
        QTest::newRow("50%-50%") << played(2, "", "", "", "", "50%-50%") << 10000 << record({8});
        // A percent sign is enough for the remark to override the contract; when no split can be
        // read from it, average is stored.
        QTest::newRow("unparseable percent") << played(2, "4 S", "N", "=", "", "62%-38%") << 10000 << record({8});
        QTest::newRow("just a percent sign") << played(2, "4 S", "N", "=", "", "%") << 10000 << record({8});
    }

    void records()
    {
        QFETCH(ReceivedResult, row);
        QFETCH(int, score);
        QFETCH(ContractRecord, knt);
        const RowRecords out = BuildRowRecords(row);
        QCOMPARE(int(out.scoreWord), score);
        QCOMPARE(out.contract, knt);
    }
};


QTEST_GUILESS_MAIN(TestRowRecords)
#include "tst_rowrecords.moc"
