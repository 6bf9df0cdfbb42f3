/*
 * Exercises the two binary files that hold a tournament's results: a score file (.ZAP for pairs,
 * .ZAI for individuals) of 2-byte words and a .KNT file of 8-byte contract records. A result has
 * the same record number in both, worked out by ResultSlot, and WriteResult puts its two halves in
 * place. An empty place reads 30000 in the one and starts with byte 9 in the other. The file tests
 * fill a temporary directory, act, then mostly compare entire files byte by byte, so a stray write
 * shows as well as a missing one.
 */
#include "base/BrixError.h"
#include "base/TournamentFiles.h"
#include "files/results/ResultFiles.h"
#include "files/results/ResultView.h"

#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/ToolRun.h"
#include <QtEndian>

// Lets QTest::addColumn and QFETCH carry a ContractRecord; it must stand at global scope, before
// the first use.
Q_DECLARE_METATYPE(ContractRecord)

namespace {

// Fills the record from its first byte on. Bytes not given keep ContractRecord's defaults, which
// the tests expect to be zero, and the list may not be longer than the record's 8 bytes.
ContractRecord record(std::initializer_list<int> bytes)
{
    ContractRecord r;
    size_t i = 0;
    for (int b : bytes)
        r.bytes[i++] = uint8_t(b);
    return r;
}

// Content of a contract file with no results yet: each 8-byte record is a 9 followed by seven
// zeros.
QByteArray emptyKnt(int records)
{
    QByteArray bytes(records * 8, '\0');
    for (int i = 0; i < records; ++i)
        bytes[i * 8] = 9;
    return bytes;
}

} // namespace

class TestResultFiles : public QObject
{
    Q_OBJECT
private slots:
    void createKntFileFillsEmptyRecords()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        // 24 boards with 12 results each make 288 records, and 288 * 8 = 2304 bytes.
        CreateKntFile(TournamentFiles(base, true), 24 * 12);
        const QByteArray bytes = readFileBytes(base + QStringLiteral(".KNT"));
        QCOMPARE(bytes.size(), 2304);
        QCOMPARE(bytes, emptyKnt(288));
    }

    void createKntFileLeavesExistingFile()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        // A contract file with a result already in it, under another case of its name.
        QByteArray bytes = emptyKnt(5);
        bytes.replace(16, 8, QByteArray("\x04\x03\x01\x00\x02\x0c\x01\x00", 8));
        writeFileBytes(dir.filePath(QStringLiteral("t1.knt")), bytes);
        // The lookup has to ignore case here. Otherwise T1.KNT would be made beside t1.knt on a
        // case-sensitive file system, and the count of one file below would fail.
        CreateKntFile(TournamentFiles(base, true), 24 * 12);
        QCOMPARE(readFileBytes(dir.filePath(QStringLiteral("t1.knt"))), bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

    void resultSlot_data()
    {
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("perBoard");
        QTest::addColumn<int>("record");
        QTest::newRow("first") << 1 << 1 << 12 << 0;
        // Ordinal and slot count from 1, the record from 0: (5 - 1) * 12 + (3 - 1) = 50.
        QTest::newRow("slot 3 of ordinal 5") << 5 << 3 << 12 << 50;
        QTest::newRow("last of board 1") << 1 << 12 << 12 << 11;
        QTest::newRow("first of board 2") << 2 << 1 << 12 << 12;
    }

    void resultSlot()
    {
        QFETCH(int, ordinal);
        QFETCH(int, slot);
        QFETCH(int, perBoard);
        QFETCH(int, record);
        QCOMPARE(ResultSlot(ordinal, slot, perBoard), record);
    }

    void resultSlotRejectsImpossiblePlaces_data()
    {
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("perBoard");
        QTest::newRow("ordinal 0") << 0 << 1 << 12;
        QTest::newRow("slot 0") << 1 << 0 << 12;
        QTest::newRow("no results per board") << 1 << 1 << 0;
        // Here (INT32_MAX - 1) * 12 is past the range of int. In the next row the product is only
        // 12, but adding INT32_MAX - 1 to it goes over.
        QTest::newRow("overflow") << INT32_MAX << 1 << 12;
        QTest::newRow("overflow in slot") << 2 << INT32_MAX << 12;
    }

    void resultSlotRejectsImpossiblePlaces()
    {
        QFETCH(int, ordinal);
        QFETCH(int, slot);
        QFETCH(int, perBoard);
        QVERIFY_THROWS_EXCEPTION(BrixError, ResultSlot(ordinal, slot, perBoard));
    }

    // All rows fit one formula: with both percentages as steps of 5, the code is 10000 + 21 * (a /
    // 5 - 10) + (b / 5 - 10). For 35-60 that is 10000 - 63 + 2 = 9939. Each side has 21 steps from
    // 0 to 100, so no two pairs of steps share a code.
    void encodeSplitScore_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("code");
        QTest::newRow("60-40") << 60 << 40 << 10040;
        QTest::newRow("0-100") << 0 << 100 << 9800;
        QTest::newRow("100-0") << 100 << 0 << 10200;
        // The score word alone cannot tell this split from a contract not recognised, also 9999;
        // the first byte of the contract record decides, 10 for a split.
        QTest::newRow("50-45 same as NoScore") << 50 << 45 << 9999;
        QTest::newRow("50-50 same as average") << 50 << 50 << 10000;
        QTest::newRow("35-60") << 35 << 60 << 9939;
        QTest::newRow("0-0 lowest") << 0 << 0 << 9780;
    }

    void encodeSplitScore()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, code);
        QCOMPARE(EncodeSplitScore(a, b), code);
    }

    // Percentages go to the nearest multiple of 5 on either side: 62 becomes 60 and 63 becomes 65.
    void encodeSplitScoreRoundsToSteps()
    {
        QCOMPARE(EncodeSplitScore(62, 40), EncodeSplitScore(60, 40));
        QCOMPARE(EncodeSplitScore(63, 40), EncodeSplitScore(65, 40));
        QCOMPARE(EncodeSplitScore(40, 62), EncodeSplitScore(40, 60));
        QCOMPARE(EncodeSplitScore(40, 63), EncodeSplitScore(40, 65));
    }

    // ParseSplitScore also changes its text: blanks are taken out even when the text is then
    // refused, which is what the cleaned column checks. Unlike EncodeSplitScore it does not round,
    // so 62% is refused.
    void parseSplitScore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("35-60") << "35%-60%" << true << 35 << 60 << "35%-60%";
        QTest::newRow("spaces around parts") << "  35 % - 60 %  " << true << 35 << 60 << "35%-60%";
        QTest::newRow("0-100") << "0%-100%" << true << 0 << 100 << "0%-100%";
        // What follows the second percent sign stays in the text but has no effect on the two
        // numbers.
        QTest::newRow("tail ignored") << "40%-60% ok" << true << 40 << 60 << "40%-60%ok";
        QTest::newRow("62 not a step") << "62%-38%" << false << 0 << 0 << "62%-38%";
        QTest::newRow("second 63") << "35%-63%" << false << 0 << 0 << "35%-63%";
        QTest::newRow("105") << "105%-0%" << false << 0 << 0 << "105%-0%";
        QTest::newRow("no dash") << "35%60%" << false << 0 << 0 << "35%60%";
        QTest::newRow("no second percent") << "35%-60" << false << 0 << 0 << "35%-60";
        QTest::newRow("empty") << "" << false << 0 << 0 << "";
        QTest::newRow("blanks") << "   " << false << 0 << 0 << "";
        QTest::newRow("no first number") << "%-60%" << false << 0 << 0 << "%-60%";
        QTest::newRow("no second number") << "35%-%" << false << 0 << 0 << "35%-%";
        QTest::newRow("signed") << "+5%-95%" << false << 0 << 0 << "+5%-95%";
        QTest::newRow("dash at end") << "35%-" << false << 0 << 0 << "35%-";
        QTest::newRow("Not played") << "Not played" << false << 0 << 0 << "Notplayed";
    }

    void parseSplitScore()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, cleaned);
        // Values no percentage can have, so an output left unset after a true return is noticed.
        // After false the outputs are not checked.
        int gotA = -1;
        int gotB = -1;
        QCOMPARE(ParseSplitScore(text, gotA, gotB), valid);
        QCOMPARE(text, cleaned);
        if (valid) {
            QCOMPARE(gotA, a);
            QCOMPARE(gotB, b);
        }
    }

    void writeResultPutsBothRecordsInPlace_data()
    {
        QTest::addColumn<bool>("isPairs");
        QTest::addColumn<QString>("scoreName");
        QTest::addColumn<QString>("kntName");
        QTest::newRow("pairs") << true << "T1.ZAP" << "T1.KNT";
        QTest::newRow("individual") << false << "T1.ZAI" << "T1.KNT";
        QTest::newRow("names in lower case") << true << "t1.zap" << "t1.knt";
    }

    void writeResultPutsBothRecordsInPlace()
    {
        QFETCH(bool, isPairs);
        QFETCH(QString, scoreName);
        QFETCH(QString, kntName);
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        const QString scorePath = dir.filePath(scoreName);
        const QString kntPath = dir.filePath(kntName);
        // Both files have to exist beforehand, as WriteResult does not create them;
        // writeResultFailures checks that.
        writeEmptyScoreFile(scorePath, 288);
        writeFileBytes(kntPath, emptyKnt(288));
        const QByteArray scoresBefore = readFileBytes(scorePath);
        const QByteArray kntBefore = readFileBytes(kntPath);

        const ContractRecord r = record({4, 3, 1, 0, 2, 12, 1, 0});
        WriteResult(TournamentFiles(base, isPairs), ResultSlot(5, 3, 12), 990, r);

        QByteArray scoresExpected = scoresBefore;
        // Record 50 starts at byte 50 * 2 = 100 here and at 50 * 8 = 400 in the contract file; 990
        // is 0x03DE, stored low byte first.
        scoresExpected.replace(100, 2, QByteArray("\xde\x03", 2)); // 990
        QByteArray kntExpected = kntBefore;
        kntExpected.replace(400, 8, QByteArray("\x04\x03\x01\x00\x02\x0c\x01\x00", 8));
        QCOMPARE(readFileBytes(scorePath), scoresExpected);
        QCOMPARE(readFileBytes(kntPath), kntExpected);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);

        // Writing the same slot again replaces it: the newer result wins.
        WriteResult(TournamentFiles(base, isPairs), 50, -100, record({3, 4, 0, 1, 0, 0, 0xFE, 0xFF}));
        QCOMPARE(qFromLittleEndian<qint16>(readFileBytes(scorePath).constData() + 100), qint16(-100));
        QCOMPARE(readFileBytes(kntPath).mid(400, 8), QByteArray("\x03\x04\x00\x01\x00\x00\xfe\xff", 8));
    }

    void writeResultToLastRecord()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        writeEmptyScoreFile(base + QStringLiteral(".ZAP"), 4);
        writeFileBytes(base + QStringLiteral(".KNT"), emptyKnt(4));
        // Slot 3 is the last of 4 records, so the bounds check must let it through and the files
        // must keep their length.
        WriteResult(TournamentFiles(base, true), 3, 0, ContractRecord{});
        QCOMPARE(readFileBytes(base + QStringLiteral(".ZAP")).size(), 8);
        QCOMPARE(readFileBytes(base + QStringLiteral(".ZAP")).right(2), QByteArray(2, '\0'));
        QCOMPARE(readFileBytes(base + QStringLiteral(".KNT")), emptyKnt(3) + QByteArray(8, '\0'));
    }

    void writeResultFailures_data()
    {
        QTest::addColumn<int>("scoreRecords"); // -1: no file
        QTest::addColumn<int>("kntRecords");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("named");
        QTest::newRow("score file missing") << -1 << 60 << 50 << "T1.ZAP";
        QTest::newRow("contract file missing") << 60 << -1 << 50 << "T1.KNT";
        // A file of 50 records ends at record 49, so slot 50 is the first one outside.
        QTest::newRow("score file too short") << 50 << 60 << 50 << "T1.ZAP";
        QTest::newRow("contract file too short") << 60 << 50 << 50 << "T1.KNT";
        QTest::newRow("score file empty") << 0 << 60 << 0 << "T1.ZAP";
        QTest::newRow("negative slot") << 60 << 60 << -1 << "T1.ZAP";
    }

    void writeResultFailures()
    {
        QFETCH(int, scoreRecords);
        QFETCH(int, kntRecords);
        QFETCH(int, slot);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        if (scoreRecords >= 0)
            writeEmptyScoreFile(base + QStringLiteral(".ZAP"), scoreRecords);
        if (kntRecords >= 0)
            writeFileBytes(base + QStringLiteral(".KNT"), emptyKnt(kntRecords));

        // Both files must be checked before either is written: with a short contract file, a score
        // written first would already have changed T1.ZAP.
        const QString error = brixErrorText([&] { WriteResult(TournamentFiles(base, true), slot, 990, record({4, 3, 1, 0, 2, 12, 1, 0})); });
        QVERIFY2(error.contains(named), qPrintable(error));

        // Nothing was created, extended or changed: a failed result is
        // written whole on the next pass or not at all.
        if (scoreRecords >= 0) {
            QByteArray expected(scoreRecords * 2, '\0');
            for (int i = 0; i < scoreRecords; ++i)
                qToLittleEndian<qint16>(30000, expected.data() + 2 * i);
            QCOMPARE(readFileBytes(base + QStringLiteral(".ZAP")), expected);
        } else {
            QVERIFY(!QFile::exists(base + QStringLiteral(".ZAP")));
        }
        if (kntRecords >= 0)
            QCOMPARE(readFileBytes(base + QStringLiteral(".KNT")), emptyKnt(kntRecords));
        else
            QVERIFY(!QFile::exists(base + QStringLiteral(".KNT")));
    }

    void writeResultReadOnlyFile()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        const QString zap = base + QStringLiteral(".ZAP");
        writeEmptyScoreFile(zap, 60);
        writeFileBytes(base + QStringLiteral(".KNT"), emptyKnt(60));
        ReadOnlyFile readOnly(zap);
        // Some accounts, such as root, may write to a file whatever its permissions say, so the
        // case cannot be set up everywhere.
        if (!readOnly.isReadOnly())
            QSKIP("the score file cannot be made read-only here");
        const QString error = brixErrorText([&] { WriteResult(TournamentFiles(base, true), 10, 990, ContractRecord{}); });
        QVERIFY2(error.contains(QStringLiteral("T1.ZAP")), qPrintable(error));
        // The contract file must be untouched when the score file cannot be written, or the two
        // would disagree about record 10.
        QCOMPARE(readFileBytes(base + QStringLiteral(".KNT")), emptyKnt(60));
    }

    void writeResultIntoDirectory()
    {
        // Something that is there but cannot be opened as a file.
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("T1.ZAP")));
        writeFileBytes(base + QStringLiteral(".KNT"), emptyKnt(60));
        const QString error = brixErrorText([&] { WriteResult(TournamentFiles(base, true), 10, 990, ContractRecord{}); });
        QVERIFY2(error.contains(QStringLiteral("T1.ZAP")), qPrintable(error));
        QCOMPARE(readFileBytes(base + QStringLiteral(".KNT")), emptyKnt(60));
    }

    void readersGiveWholeRecords()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        writeEmptyScoreFile(base + QStringLiteral(".ZAI"), 3);
        writeFileBytes(base + QStringLiteral(".KNT"), emptyKnt(3) + QByteArray("\x04\x03", 2));
        WriteResult(TournamentFiles(base, false), 1, -620, record({4, 3, 0, 1, 2, 12, 0, 0}));

        const QList<ScoreWord> words = ReadScoreWords(TournamentFiles(base, false));
        QCOMPARE(words, (QList<ScoreWord>{30000, -620, 30000}));
        const QList<ContractRecord> records = ReadContractRecords(TournamentFiles(base, false));
        QCOMPARE(records.size(), 3); // the 2 bytes after the last record are no record
        QCOMPARE(records.at(1), record({4, 3, 0, 1, 2, 12, 0, 0}));
        QCOMPARE(records.at(2), record({9}));

        // Asking for pairs makes the reader look for T1.ZAP, and only the individual T1.ZAI is
        // here.
        const QString error = brixErrorText([&] { ReadScoreWords(TournamentFiles(base, true)); });
        QVERIFY2(error.contains(QStringLiteral("T1.ZAP")), qPrintable(error));

        // From bytes alone: little-endian words, a byte left over is no word.
        QCOMPARE(ScoreWordsFromBytes(QByteArray("\x6C\x02\x9C\xFF\x30", 5)), (QList<ScoreWord>{620, -100}));
        QCOMPARE(ScoreWordsFromBytes(QByteArray()), QList<ScoreWord>());
        QCOMPARE(ContractRecordsFromBytes(QByteArray(15, '\x09')).size(), 1);
    }

    // The rows show the layout of a record. Byte 0 is the level, or 8 for average, 9 for empty, 10
    // for split. Then come the strain (0 to 4 for C, D, H, S, NT), doubling (0 to 2), declarer (0
    // to 3 for N, E, S, W), and the lead's suit and rank. The last two bytes are the tricks over
    // or under as a signed little-endian number, so FE FF is -2.
    void describeResult_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<ContractRecord>("knt");
        QTest::addColumn<QString>("text");
        QTest::newRow("played") << 990 << record({4, 3, 1, 0, 2, 12, 1, 0}) << "990 4 S x N +1 HK";
        QTest::newRow("down, no lead") << 100 << record({3, 4, 0, 1, 0, 0, 0xFE, 0xFF}) << "100 3 NT E -2";
        // The rank byte is one less than the card's rank, so 9 is the ten and 12 the king; 0 means
        // no lead, as in the row before.
        QTest::newRow("made exactly, redoubled") << -1080 << record({4, 3, 2, 3, 0, 9, 0, 0}) << "-1080 4 S xx W = C10";
        QTest::newRow("lead suit unknown") << 110 << record({1, 0, 0, 2, 4, 4, 2, 0}) << "110 1 C S +2 ?5";
        QTest::newRow("not recognised") << 9999 << record({2, 0, 0, 0, 0, 0, 0, 0}) << "not recognised 2 C N =";
        QTest::newRow("pass") << 0 << record({}) << "pass";
        // With score 1 the same zero record is no longer called a pass, and just the number is
        // shown.
        QTest::newRow("pass, wrong lines") << 1 << record({}) << "1";
        QTest::newRow("average") << 10000 << record({8}) << "average";
        // In a split record the last two bytes hold the score code again: 0x26D3 is 9939. The
        // shares follow from it: 9939 - 9780 = 159 = 7 * 21 + 12, so 7 * 5 = 35% and 12 * 5 = 60%.
        QTest::newRow("split") << 9939 << record({10, 0, 0, 0, 0, 0, 0xD3, 0x26}) << "split 35%-60%";
        QTest::newRow("split 50-45") << 9999 << record({10, 0, 0, 0, 0, 0, 0x0F, 0x27}) << "split 50%-45%";
        QTest::newRow("empty") << 30000 << record({9}) << "empty";
        QTest::newRow("strange bytes") << 50 << record({2, 7, 5, 9, 0, 0, 0, 0}) << "50 2 ? ? ? =";
    }

    void describeResult()
    {
        QFETCH(int, score);
        QFETCH(ContractRecord, knt);
        QFETCH(QString, text);
        QCOMPARE(DescribeResult(ScoreWord(score), knt).toText(), text);
    }
};


QTEST_GUILESS_MAIN(TestResultFiles)
#include "tst_resultfiles.moc"
