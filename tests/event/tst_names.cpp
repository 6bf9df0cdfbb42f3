/*
 * Checks the files of player names that a tournament writes and the names base it reads. The
 * writing tests build a table of PlayerSlot values, hand it to WriteNamesList or WriteNamesRecords
 * with scripted answers, and compare the resulting bytes. The reading tests lay out a base byte by
 * byte, open it with OpenNamesBase and look records up by identifier. Between the two stand tests
 * of NamesRecord and of the conversion between Windows-1250 and Tarn's letters. Tests that write
 * files use their own temporary directory, so they share no state and may run in any order.
 */
#include "base/BrixError.h"
#include "base/TournamentFiles.h"
#include "base/Win1250.h"
#include "files/players/NamesFiles.h"

#include "event/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/ToolRun.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Lets record_data() store a PlayerSlot in a test data column, which passes through QVariant
// before record() fetches it.
Q_DECLARE_METATYPE(PlayerSlot)

namespace {

// Sets the number alone. The other fields keep their defaults, which the list file shows as "?"
// and the record file as spaces.
PlayerSlot slot(int number)
{
    PlayerSlot s;
    s.number = number;
    return s;
}

// Slots hold Windows-1250 bytes, not QString, so the text is converted here. The tests that expect
// Tarn's letters rely on starting from this encoding.
PlayerSlot found(int number, const QString &imie, const QString &nazwisko, const QString &wk, const QString &okreg)
{
    PlayerSlot s = slot(number);
    s.IMIE = toWin1250(imie);
    s.NAZWISKO = toWin1250(nazwisko);
    s.WK = toWin1250(wk);
    s.OKREG = toWin1250(okreg);
    return s;
}

// A names base record laid out as Rolvex writes it.
QByteArray baseRecord(bool full, char first, const QByteArray &name, const QByteArray &wk, const QByteArray &district,
                      const QByteArray &id)
{
    // The record starts as spaces, so a field shorter than its width is already padded. A long
    // record has 63 bytes and a short one 31.
    QByteArray r(full ? 63 : 31, ' ');
    r[0] = first;
    // Each replacement swaps a field for as many bytes as it holds, so the record keeps its length
    // while the values fit. In a short record the name starts at 2, WK at 17, the district at 21
    // and the identifier at 26, which leaves 15, 4, 5 and 5 bytes for them.
    r.replace(full ? 12 : 2, name.size(), name);
    r.replace(full ? 29 : 17, wk.size(), wk);
    r.replace(full ? 33 : 21, district.size(), district);
    r.replace(full ? 58 : 26, id.size(), id);
    return r;
}

// Splits at LF, drops the empty piece after the last line break and strips each CR. "a\r\nb\r\n"
// gives "a" and "b". One bare LF, or a last line with no line break, gives an empty list, so the
// callers' size checks fail instead of passing over a wrong line ending.
QList<QByteArray> crlfLines(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (!line.endsWith('\r'))
            return {}; // every line must end with CR LF
        line.chop(1);
    }
    return lines;
}

} // namespace

class TestNames : public QObject
{
    Q_OBJECT
private slots:
    void pairsFilesSizes()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        // Element 0 is a placeholder: players count from 1, and nothing is written for it. In a
        // pairs table two neighbouring slots carry the same number.
        std::vector<PlayerSlot> table{PlayerSlot{}, slot(3), slot(3), slot(7), slot(7)};
        ScriptedPrompts prompts;
        QVERIFY(WriteNamesList(TournamentFiles(base, true), table, prompts));
        QVERIFY(WriteNamesRecords(TournamentFiles(base, true), table, true, prompts));
        QVERIFY(prompts.asked.isEmpty());

        const QList<QByteArray> lines = crlfLines(readFileBytes(base + QStringLiteral(".LU2")));
        // 11 leading lines, then 8 for each of the 4 players: 11 + 4 x 8 = 43. The block of player
        // i starts at index 11 + 8 x (i - 1), hence 11, 19, 27 and 35 below.
        QCOMPARE(lines.size(), 43);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(lines.at(i), QByteArray("?"));
        QCOMPARE(lines.at(11), QByteArray("3"));
        QCOMPARE(lines.at(19), QByteArray("3"));
        QCOMPARE(lines.at(27), QByteArray("7"));
        QCOMPARE(lines.at(35), QByteArray("7"));
        // An unfilled slot: every field "?", and 26 spaces in the record file.
        for (int i = 36; i < 43; ++i)
            QCOMPARE(lines.at(i), QByteArray("?"));
        // 4 players of 26 bytes, with no line breaks between the records.
        QCOMPARE(readFileBytes(base + QStringLiteral(".LUC")), QByteArray(104, ' '));
    }

    void individualFileNames()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T2"));
        std::vector<PlayerSlot> table{PlayerSlot{}, slot(1), slot(2), slot(5)};
        ScriptedPrompts prompts;
        QVERIFY(WriteNamesList(TournamentFiles(base, false), table, prompts));
        // The flag given to TournamentFiles picks the extensions: LU1 and LZA here, LU2 and LUC
        // when it is true. The count of files below shows that no pairs file appears beside them.
        QVERIFY(WriteNamesRecords(TournamentFiles(base, false), table, false, prompts));
        QCOMPARE(crlfLines(readFileBytes(base + QStringLiteral(".LU1"))).size(), 11 + 8 * 3);
        QCOMPARE(readFileBytes(base + QStringLiteral(".LZA")).size(), 3 * 26);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void recordOfPlayerFromDatabase()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        std::vector<PlayerSlot> table{PlayerSlot{}, found(1, QStringLiteral("Łukasz"), QStringLiteral("Żak"),
                                                          QStringLiteral("12"), QStringLiteral("WAR"))};
        ScriptedPrompts prompts;
        QVERIFY(WriteNamesRecords(TournamentFiles(base, true), table, true, prompts));
        // The initial, a space and the surname fill 17 bytes together, then WK is right-aligned in
        // 4 and the district left-aligned in 5: 5 + 12 + 4 + 5 = 26. The literal is split after
        // \x92 because the "a" that follows would otherwise be read as another hex digit.
        const QByteArray expected = QByteArray("\x9c\x20\x92" "ak") + QByteArray(12, ' ') + "  12" + "WAR  ";
        QCOMPARE(readFileBytes(base + QStringLiteral(".LUC")), expected);
    }

    void record_data()
    {
        QTest::addColumn<PlayerSlot>("player");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QByteArray>("bytes");

        // "Wielkopolskanowska" has 18 letters, and after the initial and its space 15 fit. The
        // district is cut from 6 letters to 5.
        QTest::newRow("long surname cut")
            << found(1, QStringLiteral("Anna"), QStringLiteral("Wielkopolskanowska"), QStringLiteral("1234"),
                     QStringLiteral("POZNAN"))
            << true << QByteArray("A Wielkopolskanow" "1234" "POZNA");
        QTest::newRow("WK too long keeps its first 4")
            << found(1, QStringLiteral("B"), QStringLiteral("Nowak"), QStringLiteral("123456"), QStringLiteral(""))
            << true << QByteArray("B Nowak          " "1234" "     ");
        // With the "?" gone no initial is left, and no blank takes its place: the separating space
        // comes first and the surname starts at offset 1 instead of 2. The padding grows by one,
        // so WK still starts at 17.
        QTest::newRow("question marks removed")
            << found(1, QStringLiteral("?"), QStringLiteral("No?wak"), QStringLiteral("?"), QStringLiteral("?A?"))
            << false << QByteArray(" Nowak           " "    " "A    ");
        // On the names-base route the name is already in Tarn's letters: 0x9C
        // there is Ł and must stay 0x9C.
        PlayerSlot fromBase = slot(4);
        fromBase.IMIE = QByteArray("\x9c", 1);
        fromBase.NAZWISKO = QByteArray("\x9c\xa0" "cki");
        QTest::newRow("names base bytes unchanged")
            << fromBase << false << QByteArray("\x9c \x9c\xa0" "cki          " "    " "     ");
        // Cleared fields differ from the default ones: there is no first byte to take as the
        // initial, and the record must still come out as 26 spaces.
        PlayerSlot empty = slot(5);
        empty.IMIE.clear();
        empty.NAZWISKO.clear();
        QTest::newRow("empty first name") << empty << true << QByteArray(26, ' ');
    }

    void record()
    {
        QFETCH(PlayerSlot, player);
        QFETCH(bool, convert);
        QFETCH(QByteArray, bytes);
        // Checks the row itself, so a miscounted literal shows up here and not as a fault of
        // NamesRecord.
        QCOMPARE(bytes.size(), 26);
        QCOMPARE(NamesRecord(player, convert), bytes);
    }

    void listFileFields()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        PlayerSlot p = found(12, QStringLiteral("Łukasz"), QStringLiteral(" Żak "), QStringLiteral("12"),
                             QStringLiteral("WAR"));
        p.INFO = "";
        p.KLUB = toWin1250(QStringLiteral("AZS Gliwice"));
        p.ID = "12345";
        std::vector<PlayerSlot> table{PlayerSlot{}, p};
        ScriptedPrompts prompts;
        QVERIFY(WriteNamesList(TournamentFiles(base, true), table, prompts));
        const QList<QByteArray> lines = crlfLines(readFileBytes(base + QStringLiteral(".LU2")));
        QCOMPARE(lines.size(), 19);
        const QList<QByteArray> block = lines.mid(11);
        // The block runs number, IMIE, NAZWISKO, WK, OKREG, INFO, KLUB, ID. The letters stay in
        // Windows-1250, outer spaces are trimmed, an empty value becomes "?", and a value with a
        // space inside is put in quotes.
        const QList<QByteArray> expected{"12", toWin1250(QStringLiteral("Łukasz")), toWin1250(QStringLiteral("Żak")),
                                         "12", "WAR", "?", "\"AZS Gliwice\"", "12345"};
        QCOMPARE(block, expected);
    }

    // A line break inside a value must not shift the eight-line blocks of the
    // players after it.
    void listFileLineBreaksInFields()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        PlayerSlot first = slot(1);
        first.NAZWISKO = "Nowak\r\n";
        first.INFO = "I liga\r\nslaska";
        first.KLUB = "AZS\nGliwice\r";
        first.OKREG = "WAR\tKAT";
        first.ID = "01234";
        PlayerSlot second = slot(2);
        second.NAZWISKO = "Kowal";
        std::vector<PlayerSlot> table{PlayerSlot{}, first, second};
        ScriptedPrompts prompts;
        QVERIFY(WriteNamesList(TournamentFiles(base, false), table, prompts));
        const QList<QByteArray> lines = crlfLines(readFileBytes(base + QStringLiteral(".LU1")));
        QCOMPARE(lines.size(), 11 + 8 * 2);
        // CR LF together become one space, as do a lone LF and a tab, while a break at the end of
        // a value is dropped. The space that replaces a break also brings the quotes. The
        // identifier is kept as text, so "01234" keeps its zero.
        const QList<QByteArray> expected{"1", "?", "Nowak", "?", "\"WAR KAT\"", "\"I liga slaska\"", "\"AZS Gliwice\"",
                                         "01234", "2", "?", "Kowal", "?", "?", "?", "?", "?"};
        QCOMPARE(lines.mid(11), expected);
    }

    void toTarnCharset()
    {
        const QByteArray polish = toWin1250(QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ"));
        QCOMPARE(ToTarnCharset(polish), QByteArray("\xa0\x9b\x82\x9f\xa4\xa2\x87\x91\xa8\x8f\x80\x90\x9c\xa5\x93\x98\x92\x9d"));
        // ś is 0x9C, and Ł becomes 0x9C: each byte is converted once only.
        QCOMPARE(ToTarnCharset(toWin1250(QStringLiteral("śŁ"))), QByteArray("\x87\x9c"));

        // Every other byte passes unchanged.
        QByteArray others;
        for (int b = 0; b < 256; ++b) {
            if (!polish.contains(char(b)))
                others += char(b);
        }
        QCOMPARE(others.size(), 256 - 18);
        // Since other bytes pass unchanged, the conversion can't be undone for every byte: 0x87
        // stays 0x87, and ś becomes 0x87 too. The way back is therefore checked for the Polish
        // letters.
        QCOMPARE(ToTarnCharset(others), others);

        // And back, for whoever reads the files: every Polish letter returns.
        QCOMPARE(fromWin1250(FromTarnCharset(ToTarnCharset(polish))), QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ"));
        QCOMPARE(FromTarnCharset(QByteArray("\x87\x9c")), toWin1250(QStringLiteral("śŁ")));
    }

    void overwriteAskedPerFile()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        writeFileBytes(base + QStringLiteral(".LU2"), "old list");
        // The name differs in case from the T1.LUC that would be written. The existing file must
        // still be noticed, asked about and overwritten under its own name.
        writeFileBytes(dir.filePath(QStringLiteral("t1.luc")), "old records");
        std::vector<PlayerSlot> table{PlayerSlot{}, slot(1), slot(1)};
        ScriptedPrompts prompts;
        // Answers are used up in the order of the questions: No goes to the list, Yes to the
        // records. A refusal makes the writer return false and leaves the old bytes alone.
        prompts.messageAnswers = {DialogResult::No, DialogResult::Yes};

        QVERIFY(!WriteNamesList(TournamentFiles(base, true), table, prompts));
        QVERIFY(WriteNamesRecords(TournamentFiles(base, true), table, true, prompts));

        QCOMPARE(readFileBytes(base + QStringLiteral(".LU2")), QByteArray("old list"));
        QCOMPARE(readFileBytes(dir.filePath(QStringLiteral("t1.luc"))), QByteArray(52, ' '));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no second record file beside it
        QCOMPARE(prompts.asked.size(), 2);
        QCOMPARE(prompts.asked.at(0).text, base + QStringLiteral(".LU2 istnieje.\nNadpisać?"));
        QVERIFY2(samePath(prompts.asked.at(1).text, dir.filePath(QStringLiteral("t1.luc")) + QStringLiteral(" istnieje.\nNadpisać?")),
                 qPrintable(prompts.asked.at(1).text));
        QCOMPARE(prompts.asked.at(0).kind, MessageKind::Confirmation);
        QCOMPARE(prompts.asked.at(0).buttons, unsigned(MessageButton::Yes | MessageButton::No));
    }

    void closedQuestionSkipsFile()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("T1"));
        writeFileBytes(base + QStringLiteral(".LZA"), "old");
        ScriptedPrompts prompts;
        // Closing the question counts as a refusal, the same as No.
        prompts.messageAnswers = {DialogResult::Cancel};
        QVERIFY(!WriteNamesRecords(TournamentFiles(base, false), {PlayerSlot{}, slot(1)}, false, prompts));
        QCOMPARE(readFileBytes(base + QStringLiteral(".LZA")), QByteArray("old"));
    }

    void unwritableFileNamed()
    {
        QTemporaryDir dir;
        // The directory "missing" is never created, so the file can't be opened. That failure
        // arrives as an error naming the file, unlike a refused overwrite, which just returns
        // false.
        const QString base = dir.filePath(QStringLiteral("missing/T1"));
        ScriptedPrompts prompts;
        const QString error = brixErrorText([&] { WriteNamesList(TournamentFiles(base, true), {PlayerSlot{}, slot(1)}, prompts); });
        QVERIFY2(error.contains(QStringLiteral("T1.LU2")), qPrintable(error));
    }

    void longNamesBase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NAMES.BAN"));
        // The header record is a record too: its identifier field is scanned.
        QByteArray header = baseRecord(true, 'F', "", "", "", "AB001");
        // Covers the first 20 bytes only, so the identifier at offset 58 stays in place and find()
        // can reach it.
        header.replace(0, 20, "FULL_NAMES_FOR_DIREV");
        const QByteArray second = baseRecord(true, 'J', "Kowalski", "  7", "GDA,X", "AB002");
        // The 62 trailing bytes are one short of a record, so the count stays at 2 and "ZZZZZ" is
        // not found.
        writeFileBytes(path, header + second + QByteArray(62, 'Z'));

        const NamesBase names = OpenNamesBase(path);
        QCOMPARE(names.recordLength(), 63);
        QCOMPARE(names.count(), 2);
        const std::optional<NamesBaseRecord> first = names.find("AB001");
        QVERIFY(first.has_value());
        QCOMPARE(first->firstLetter, QByteArray("F"));
        const std::optional<NamesBaseRecord> r = names.find("AB002");
        QVERIFY(r.has_value());
        QCOMPARE(r->firstLetter, QByteArray("J"));
        QCOMPARE(r->name, QByteArray("Kowalski"));
        QCOMPARE(r->wk, QByteArray("7"));
        // The district ends at the comma: "GDA,X" gives "GDA".
        QCOMPARE(r->district, QByteArray("GDA"));
        QVERIFY(!names.find("ZZZZZ").has_value());
    }

    void shortNamesBase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.ban"));
        const QByteArray a = baseRecord(false, 'A', "\x9c\xa0" "cki", "12", " WAR ", "11111");
        const QByteArray b = baseRecord(false, 'B', "Nowak", "3", "KRK", "22222");
        // The remainder holds a whole identifier, but it is no whole record.
        const QByteArray tail = QByteArray(25, ' ') + "33333";
        writeFileBytes(path, a + b + tail);

        // The file was written as names.ban, so opening it must not depend on the case of the
        // name.
        const NamesBase names = OpenNamesBase(dir.filePath(QStringLiteral("NAMES.BAN")));
        QCOMPARE(names.recordLength(), 31);
        QCOMPARE(names.count(), 2);
        QCOMPARE(names.record(0).name, QByteArray("\x9c\xa0" "cki"));
        QCOMPARE(names.record(0).district, QByteArray("WAR"));
        QCOMPARE(names.find("22222")->name, QByteArray("Nowak"));
        QVERIFY(!names.find("33333").has_value());
        QVERIFY(!names.find("?").has_value());
        // Records are numbered from 0, so with two of them index 2 is the first one out of range.
        // It throws, whereas find() returns an empty optional for an unknown identifier.
        QVERIFY_THROWS_EXCEPTION(BrixError, names.record(2));
    }

    void namesBaseFromFixture()
    {
        const NamesBase names = OpenNamesBase(testDataPath(QStringLiteral("names/short.ban")));
        QCOMPARE(names.recordLength(), 31);
        QCOMPARE(names.count(), 3);
        QCOMPARE(names.find("00002")->name, QByteArray("Nowak"));
        QCOMPARE(names.find("00003")->district, QByteArray("WAR"));
    }

    void namesBaseHoldsNoMoreThanItsFile()
    {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NAMES.BAN"));
        writeFileBytes(path, baseRecord(false, 'A', "Nowak", "3", "KRK", "11111"));
        // Everything malloc has handed out, large blocks included.
        const auto inUse = [] {
            // glibc counts blocks it maps separately in hblkhd, not in uordblks. Without the
            // second figure a large buffer could go unseen.
            const struct mallinfo2 m = mallinfo2();
            return qint64(m.uordblks) + qint64(m.hblkhd);
        };
        const qint64 before = inUse();
        const NamesBase names = OpenNamesBase(path);
        // Must be read while names is still alive, since its memory is what is measured. The limit
        // of 1 MiB leaves ample room for small allocations made along the way.
        const qint64 held = inUse() - before;
        QCOMPARE(names.count(), 1);
        QVERIFY2(held < 1024 * 1024, qPrintable(QStringLiteral("%1 bytes held for a 31-byte base").arg(held)));
#else
        QSKIP("needs glibc's malloc statistics");
#endif
    }

    void tinyAndMissingNamesBase()
    {
        QTemporaryDir dir;
        const QString tiny = dir.filePath(QStringLiteral("TINY.BAN"));
        // 10 bytes are less than either record length. Such a file opens as an empty base, while a
        // missing one is an error.
        writeFileBytes(tiny, "FULL_NAMES");
        QCOMPARE(OpenNamesBase(tiny).count(), 0);

        const QString missing = dir.filePath(QStringLiteral("NONE.BAN"));
        const QString error = brixErrorText([&] { OpenNamesBase(missing); });
        QVERIFY2(error.contains(QStringLiteral("NONE.BAN")), qPrintable(error));
    }
};


// Runs the tests without a GUI application, so no display is needed. The moc file is included
// after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestNames)
#include "tst_names.moc"
