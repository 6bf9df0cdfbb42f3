/*
 * Checks the base-layer helpers (number rules, command lines, the Windows-1250 table, stored
 * paths, versions, tournament file names) on plain texts, bytes and temporary folders. The
 * table-driven tests come as two functions: the one ending in _data fills named rows, and the slot
 * of the same name then runs once a row and fetches the columns by name. The test class has no
 * data members, and a case that needs files makes its own temporary folder, so the cases do not
 * build on each other's results.
 */
#include "base/BrixError.h"
#include "base/Checked.h"
#include "base/CommandLine.h"
#include "base/ExeVersion.h"
#include "base/Numbers.h"
#include "base/RunSettings.h"
#include "base/StoredPaths.h"
#include "base/TarnPath.h"
#include "base/TournamentFiles.h"
#include "base/UserSettings.h"
#include "base/Win1250.h"

#include "tests/support/TestFiles.h"

#include <QSettings>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Qt Test finds the cases through the private slots and runs them in the order of declaration; a
// function declared outside that section would compile but not run.
class TestShell : public QObject
{
    Q_OBJECT
private slots:
    // The answer 0 means "no slot": it stands for a number outside 1 to 4, for text that is no
    // number and for an empty argument alike, so a caller cannot tell these apart.
    void processedSlotFromCommandLine_data()
    {
        // Names and types here must match the QFETCH lines, which are checked only at run time. A
        // plain literal streamed into a row is stored as a QString, so it fits this column.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("slot");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("4") << "4" << 4;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("5") << "5" << 0;
        QTest::newRow("negative") << "-2" << 0;
        QTest::newRow("text") << "x" << 0;
        // The whole text has to be a number: the leading 3 is not taken, though 3 alone is a valid
        // slot.
        QTest::newRow("partly a number") << "3x" << 0;
        QTest::newRow("none") << "" << 0;
    }
    void processedSlotFromCommandLine()
    {
        QFETCH(QString, argument);
        QFETCH(int, slot);
        QCOMPARE(processedSlotFromArgument(argument), slot);
    }

    // Every rule on the same texts; "-" where the rule refuses the text.
    // Typed is Qt's own rule: trimming first answers alike, which is why the
    // readers that trimmed before Qt's conversion share it with those that
    // did not.
    void numberRules_data()
    {
        // Expected values are kept as text so that one column can hold either a number or a
        // refusal. The number is printed back from its value, hence "007" gives "7".
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("digits");
        QTest::newRow("digits") << "42" << "42" << "42" << "42";
        QTest::newRow("leading zeros") << "007" << "7" << "7" << "7";
        QTest::newRow("plus") << "+5" << "5" << "5" << "-";
        QTest::newRow("minus") << "-2" << "-2" << "-2" << "-";
        // The row that parts Typed from Token: only Typed forgives blanks around the number. The
        // two sign rows above part Digits from both.
        QTest::newRow("space around") << " 5\t" << "5" << "-" << "-";
        QTest::newRow("space inside") << "5 5" << "-" << "-" << "-";
        // Here "-" is the input as well as the mark of a refusal; the sign without a digit is
        // refused by all three rules.
        QTest::newRow("sign alone") << "-" << "-" << "-" << "-";
        QTest::newRow("two signs") << "+-5" << "-" << "-" << "-";
        QTest::newRow("empty") << "" << "-" << "-" << "-";
        QTest::newRow("letters after") << "3x" << "-" << "-" << "-";
        QTest::newRow("hexadecimal") << "0x10" << "-" << "-" << "-";
        QTest::newRow("exponent") << "1e3" << "-" << "-" << "-";
        // Arabic-Indic digits count as digits for Unicode, so a reader built on QChar::isDigit
        // would let them in; only 0 to 9 may pass.
        QTest::newRow("other script's digits") << "\u0661\u0662" << "-" << "-" << "-";
        QTest::newRow("int32 max") << "2147483647" << "2147483647" << "2147483647" << "2147483647";
        // The lowest value has no positive counterpart in 32 bits, so a reader that converts
        // 2147483648 first and then negates it would fail here.
        QTest::newRow("int32 min") << "-2147483648" << "-2147483648" << "-2147483648" << "-";
        // One past the limit is refused, neither clamped to 2147483647 nor wrapped to a negative
        // number.
        QTest::newRow("beyond int32") << "2147483648" << "-" << "-" << "-";
        QTest::newRow("below int32") << "-2147483649" << "-" << "-" << "-";
    }
    void numberRules()
    {
        QFETCH(QString, text);
        const auto shown = [](std::optional<int32_t> v) { return v ? QString::number(*v) : QStringLiteral("-"); };
        // QTEST fetches the named column of the current row itself, so the three expected columns
        // need no QFETCH.
        QTEST(shown(ToInt32(text, NumberRule::Typed)), "typed");
        QTEST(shown(ToInt32(text, NumberRule::Token)), "token");
        QTEST(shown(ToInt32(text, NumberRule::Digits)), "digits");
        // Bytes read as Latin-1 answer as their text does.
        if (text.size() == text.toLatin1().size()) {
            QTEST(shown(ToInt32(text.toLatin1(), NumberRule::Typed)), "typed");
            QTEST(shown(ToInt32(text.toLatin1(), NumberRule::Token)), "token");
            QTEST(shown(ToInt32(text.toLatin1(), NumberRule::Digits)), "digits");
        }
        QTEST(shown(ToInt32(text.trimmed(), NumberRule::Typed)), "typed");
    }

    // Both limits and their nearest neighbours outside. The neighbours cannot be held in an
    // int64_t, so the overflow has to be noticed during the conversion, not by comparing the
    // result afterwards.
    void numberRulesAtTheEdgesOf64Bits()
    {
        QCOMPARE(ToInt64(u"9223372036854775807", NumberRule::Token), std::optional<int64_t>(INT64_MAX));
        QCOMPARE(ToInt64(u"-9223372036854775808", NumberRule::Token), std::optional<int64_t>(INT64_MIN));
        QCOMPARE(ToInt64(u"9223372036854775808", NumberRule::Token), std::nullopt);
        QCOMPARE(ToInt64(u"-9223372036854775809", NumberRule::Token), std::nullopt);
        // Far beyond the limit, where an overflow that wraps could land on a positive value again
        // and pass a mere check of the sign.
        QCOMPARE(ToInt64(u"99999999999999999999999", NumberRule::Digits), std::nullopt);
        QCOMPARE(ToInt64(u" 9223372036854775807 ", NumberRule::Typed), std::optional<int64_t>(INT64_MAX));
        QCOMPARE(ToInt64(u"9223372036854775808", NumberRule::Typed), std::nullopt);
    }

    // The command-line tools' reader: the same words give the same options,
    // positional words and errors whichever tool reads them.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("words");
        // Options are joined by spaces with slot always before played, whatever their order in the
        // words; then comes ";" and the positional words joined by "|".
        QTest::addColumn<QString>("read"); // "error: ..." or options;positional
        QTest::newRow("value, switch, file") << QStringList{"--slot", "2", "--played", "A.bws"} << "slot=2 played;A.bws";
        QTest::newRow("value joined") << QStringList{"A.bws", "--slot=3"} << "slot=3;A.bws";
        // Mixes the joined and the separate form on purpose: both write to the same option, so the
        // later 4 replaces the 1.
        QTest::newRow("the last value counts") << QStringList{"--slot=1", "--slot", "4"} << "slot=4;";
        // The word after a value option is its value even when it starts with a dash.
        QTest::newRow("a negative value") << QStringList{"--slot", "-1"} << "slot=-1;";
        QTest::newRow("a single dash is a word") << QStringList{"3", "4 S", "N", "-2"} << ";3|4 S|N|-2";
        // Only the first "=" separates name from value; the second belongs to the value "a=b".
        QTest::newRow("a value with =") << QStringList{"--slot=a=b"} << "slot=a=b;";
        QTest::newRow("unknown option") << QStringList{"A.bws", "--slots", "1"} << "error: unknown option --slots";
        QTest::newRow("a switch given a value") << QStringList{"--played=yes"} << "error: unknown option --played=yes";
        QTest::newRow("a bare double dash") << QStringList{"--"} << "error: unknown option --";
        QTest::newRow("value missing") << QStringList{"A.bws", "--slot"} << "error: --slot needs a value";
    }
    void commandLine()
    {
        QFETCH(QStringList, words);
        QString read;
        try {
            // The second argument lists the options that take a value, the third the switches.
            // Parsing happens in the constructor, which throws on a bad word, so the object and
            // all its uses stay inside the try.
            const CommandLine line(words, {"--slot"}, {"--played"});
            QStringList options;
            if (line.has("--slot"))
                options << "slot=" + line.value("--slot");
            if (line.has("--played"))
                options << "played";
            read = options.join(' ') + ';' + line.positional().join('|');
        } catch (const CommandLineError &e) {
            read = "error: " + e.text;
        }
        QTEST(read, "read");
    }

    // Values are kept as text and converted only when number() is asked for them, with the
    // arguments name, default, lowest and highest. That is why "x" passes the constructor here and
    // is refused later.
    void commandLineNumbers()
    {
        const CommandLine line({"--slot", " 3 ", "--watch", "x"}, {"--slot", "--watch", "--passes"}, {});
        // The blanks around the 3 are forgiven, and the bounds are inclusive: the same value is
        // refused below when the highest allowed is 2.
        QCOMPARE(line.number("--slot", 0, 0, 4), 3);
        QCOMPARE(line.number("--passes", 7, 1, 9), 7); // not given
        // Returns the message, or an empty string when nothing was thrown, so a missing exception
        // shows up as a failed comparison.
        const auto error = [&](const QString &name, int64_t min, int64_t max) {
            try {
                line.number(name, 0, min, max);
            } catch (const CommandLineError &e) {
                return e.text;
            }
            return QString();
        };
        QCOMPARE(error("--slot", 0, 2), "--slot must be a whole number from 0 to 2");
        // Text that is no number gets the same message as a number out of range.
        QCOMPARE(error("--watch", 5, 60), "--watch must be a whole number from 5 to 60");
        // The wording can vary by tool: these two settings add the rejected text and a hint to the
        // messages, while the checks above use the default wording.
        CommandLine::Texts quoted;
        quoted.quoteRejectedNumber = true;
        quoted.unknownOptionHint = " (see bmsim --help)";
        const CommandLine bmsim({"--pace", "-3"}, {"--pace"}, {}, quoted);
        try {
            bmsim.number("--pace", 0, 0, 10);
            QFAIL("out of range");
        } catch (const CommandLineError &e) {
            QCOMPARE(e.text, "--pace must be a whole number from 0 to 10, not \"-3\"");
        }
        try {
            // The temporary is built only for its constructor to throw; QFAIL is reached if it
            // does not.
            CommandLine({"--speed"}, {"--pace"}, {}, quoted);
            QFAIL("unknown option");
        } catch (const CommandLineError &e) {
            QCOMPARE(e.text, "unknown option --speed (see bmsim --help)");
        }
        // brix's own word: whatever stands first.
        QCOMPARE(CommandLine({"--x", "2"}, CommandLine::Lenient{}).positional(), (QStringList{"--x", "2"}));
    }

    void windows1250Table()
    {
        // The d is written \x64 because a hex escape swallows every hex digit after it: \xF3d
        // would be one escape. The separate "b" literal further down ends \xA1 for the same
        // reason.
        QCOMPARE(toWin1250(QStringLiteral("Łódź")), QByteArray("\xA3\xF3\x64\x9F"));
        QCOMPARE(fromWin1250(QByteArray("\x9C\xBF")), QStringLiteral("śż"));
        QCOMPARE(toWin1250(QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ")),
                 QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"));
        // What the code page cannot hold is one "?" a character, also beyond
        // the 16-bit range and for a lone surrogate.
        QCOMPARE(toWin1250(QString::fromUtf8("a\xE4\xB8\xAD\xF0\x9F\x82\xA1" "b")), QByteArray("a??b"));
        // The x must survive: half a surrogate pair is replaced alone and does not take the next
        // character with it.
        QCOMPARE(toWin1250(QString(QChar(0xD800)) + QLatin1Char('x')), QByteArray("?x"));

        // Every byte reads as a character of its own and writes back as itself.
        QByteArray all(256, Qt::Uninitialized);
        // An int counter, since a byte would wrap from 255 to 0 and the loop would not end.
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString text = fromWin1250(all);
        // Checked before the characters are picked by byte value below: position b is the reading
        // of byte b only if no byte was dropped or merged.
        QCOMPARE(text.size(), 256);
        QCOMPARE(toWin1250(text), all);
        for (const uchar undefined : {0x81, 0x83, 0x88, 0x90, 0x98})
            QCOMPARE(text.at(undefined).unicode(), char16_t(undefined));
    }

    // The table against an independent converter, where this Qt build has one
    // (Qt built with ICU): a wrong entry cannot hide in either direction.
    void windows1250TableAgreesWithTheCodec()
    {
        // Both directions need a converter of their own, and a missing one skips the case instead
        // of failing it.
        QStringDecoder decoder("windows-1250");
        QStringEncoder encoder("windows-1250");
        if (!decoder.isValid() || !encoder.isValid())
            QSKIP("this Qt build has no named Windows-1250 codec to compare with");
        const QList<uchar> undefined{0x81, 0x83, 0x88, 0x90, 0x98};
        for (int b = 0; b < 256; ++b) {
            if (undefined.contains(uchar(b)))
                continue; // the converters differ there; the table keeps the byte's own value
            const QByteArray one(1, char(b));
            QCOMPARE(fromWin1250(one), decoder.decode(one));
        }
        // Counts the characters the codec can really write, as a check on the substitution rule
        // below.
        int representable = 0;
        for (char32_t c = 1; c < 0x10000; ++c) {
            // The range test comes before the cast because uchar(c) keeps only the low byte:
            // without it U+0181 would look like 0x81 and be left out by mistake.
            if (QChar::isSurrogate(c) || (c >= 0x80 && c < 0xA0 && undefined.contains(uchar(c))))
                continue;
            const QString s{QChar(char16_t(c))};
            // U+001A itself is encoded as the byte 0x1A, so the test on c keeps that genuine
            // character apart from a substitution.
            QByteArray expected = encoder.encode(s);
            // ICU writes the substitution byte 0x1A where Windows writes "?",
            // and drops the characters that are invisible by default.
            if ((expected == QByteArray(1, '\x1A') && c != 0x1A) || expected.isEmpty())
                expected = "?";
            else
                ++representable;
            QVERIFY2(toWin1250(s) == expected, qPrintable(QString::asprintf("U+%04X", unsigned(c))));
        }
        // 250 characters: 256 bytes less the zero, which the loop does not visit, and the five
        // undefined ones. If the codec gave up on a real character, both sides might agree on "?"
        // and only this count would show it.
        QCOMPARE(representable, 255 - undefined.size());
    }

    // 65536 * 65536 is 2^32, which cut to 32 bits is 0: a check that only looks for a changed sign
    // would miss it, unlike 2147483647 + 1.
    void checkedArithmeticAndAccess()
    {
        QCOMPARE(checked::add(2, 3, "x"), 5);
        QVERIFY_THROWS_EXCEPTION(BrixError, checked::add(2147483647, 1, "x"));
        QVERIFY_THROWS_EXCEPTION(BrixError, checked::mul(65536, 65536, "x"));
    }

    void namesBaseFromTarnIni_data()
    {
        // @BASE@ stands for the path of the names base, which the test fills in for each row
        // because the temporary folder does not exist yet when the rows are made.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("found");
        QTest::newRow("plain") << QByteArray("[TARN]\r\nX=1\r\n[NAZWISKA]\r\n@BASE@\r\n") << true;
        QTest::newRow("lower case, blanks around") << QByteArray("  [nazwiska]  \r\n@BASE@\r\n") << true;
        // "[NAZWISKA]" is exactly ten characters, and what follows them on the line is ignored.
        // This row also ends its lines with \n alone.
        QTest::newRow("text after the ten characters") << QByteArray("[NAZWISKA] Rolvex\n@BASE@\n") << true;
        // A header followed by an empty line does not end the search; the path comes from the next
        // header.
        QTest::newRow("empty line, later header") << QByteArray("[NAZWISKA]\r\n\r\n[NAZWISKA]\r\n@BASE@\r\n") << true;
        QTest::newRow("header on the last line") << QByteArray("[X]\r\n[NAZWISKA]\r\n") << false;
        QTest::newRow("no header") << QByteArray("[X]\r\n@BASE@\r\n") << false;
        // The header and its path are read properly, but the answer stays empty because no file
        // has that name.
        QTest::newRow("names a missing file") << QByteArray("[NAZWISKA]\r\n@BASE@.gone\r\n") << false;
    }
    void namesBaseFromTarnIni()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, found);
        QTemporaryDir dir;
        const QString base = dir.filePath("NAZWISKA.BAN");
        // The base has to exist on disk, as a path to a missing file would be answered with an
        // empty string and the found rows would fail.
        writeFileBytes(base, "x");
        const QString iniPath = dir.filePath("TARN.INI");
        writeFileBytes(iniPath, QByteArray(ini).replace("@BASE@", base.toUtf8()));
        QCOMPARE(NamesBaseFromTarnIni(iniPath), found ? base : QString());
        QCOMPARE(NamesBaseFromTarnIni(dir.filePath("missing.ini")), QString());
    }

    void startupPathsFromTheStoredOnes()
    {
        QTemporaryDir settings, dir;
        // Comes before the first read, so that the check for "nothing stored" does not depend on
        // what is stored on the machine.
        keepSettingsIn(settings.path());
        const QString base = dir.filePath("N.BAN");
        const QString bmpro = dir.filePath("BMPro.exe");
        writeFileBytes(base, "x");
        writeFileBytes(bmpro, "x");
        writeFileBytes(dir.filePath("TARN.INI"), "[NAZWISKA]\r\n" + base.toUtf8() + "\r\n");
        StartupPaths st = ReadStartupPaths(); // nothing stored yet
        QVERIFY(st.namesBasePath.isEmpty());
        QVERIFY(st.bmproPath.isEmpty());
        {
            // The block ends this object's life before the next read. "Tarn" holds the path of
            // TARN.INI, not of the names base.
            UserSettings stored("QVX", "Tarn Vornik");
            stored.setValue("Tarn", dir.filePath("TARN.INI"));
            stored.setValue("BMPro", bmpro);
        }
        // The two paths are found differently: the names base through the line in TARN.INI, BMPro
        // directly from its stored value.
        st = ReadStartupPaths();
        QCOMPARE(st.namesBasePath, base);
        QCOMPARE(st.bmproPath, bmpro);
        // Existence is checked at each read, and the paths are judged apart: losing one file
        // empties its path and leaves the other.
        QVERIFY(QFile::remove(bmpro)); // a stored path to a file that has gone
        st = ReadStartupPaths();
        QVERIFY(st.bmproPath.isEmpty());
        QCOMPARE(st.namesBasePath, base);
    }

    void versionText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("four numbers") << "3.0.0.3" << true << QList<int>{3, 0, 0, 3};
        // Numbers left out at the end count as 0, so 3.1.2 equals 3.1.2.0.
        QTest::newRow("three") << "3.1.2" << true << QList<int>{3, 1, 2, 0};
        QTest::newRow("one") << "7" << true << QList<int>{7, 0, 0, 0};
        QTest::newRow("largest") << "65535.65535.65535.65535" << true << QList<int>{65535, 65535, 65535, 65535};
        // Each part must fit 16 bits. One part too large refuses the whole text; cut to 16 bits,
        // 65536 would have passed as 0.
        QTest::newRow("too large") << "65536.0" << false << QList<int>{};
        QTest::newRow("five numbers") << "1.2.3.4.5" << false << QList<int>{};
        QTest::newRow("empty") << "" << false << QList<int>{};
        QTest::newRow("not a number") << "3.x" << false << QList<int>{};
        // A gap between dots is refused, not read as the 0 that a missing tail gets.
        QTest::newRow("empty part") << "3..1" << false << QList<int>{};
        QTest::newRow("negative") << "-1.0" << false << QList<int>{};
    }
    void versionText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QList<int>, numbers);
        const std::optional<ExeVersion> v = ParseExeVersion(text);
        QCOMPARE(v.has_value(), valid);
        // The optional may be read only when it holds a value. The extra parentheses around the
        // list keep its commas from splitting the macro's arguments.
        if (valid)
            QCOMPARE((QList<int>{v->major, v->minor, v->release, v->build}), numbers);
    }

    void runningProgramsVersionIsTheBuildsOwn()
    {
        // Off Windows no executable carries a version resource: the version
        // the build set stands in for it.
#ifdef Q_OS_WIN
        QSKIP("on Windows the version comes from the executable's resource");
#endif
        const std::optional<ExeVersion> v = ReadExeVersion();
        QVERIFY(v.has_value());
        QCOMPARE(*v, *ParseExeVersion(QStringLiteral(BRIX_VERSION)));
        // Tied to the name of the built program: renaming the test's executable breaks this line.
        QCOMPARE(ExeName(), QStringLiteral("tst_shell"));
    }

    void findsTarnFilesWhateverTheirCase()
    {
        QTemporaryDir dir;
        writeFileBytes(dir.filePath("T1.INF"), "8");
        const QString base = dir.filePath("t1");
        // Both the base and the extension differ in case from the file on disk.
        const QString found = tarnPath(base, ".inf");
        QVERIFY2(samePath(found, dir.filePath("T1.INF")) && QFileInfo(found).isFile(), qPrintable(found));
        // a new file keeps the spelling the program writes
        QCOMPARE(tarnPath(base, ".KNT"), base + ".KNT");
        // Only a dot after the last slash starts an extension; the one in the folder's name is
        // left alone. Neither path needs to exist.
        QCOMPARE(cutExtension("/a.b/t1.INF"), QString("/a.b/t1"));
        QCOMPARE(cutExtension("/a.b/t1"), QString("/a.b/t1"));
    }

    // Pairs or individual is decided once, from the file chosen or from the
    // files beside a base; every file's name follows from it.
    void tournamentFiles_data()
    {
        QTest::addColumn<QString>("present"); // the tournament file in the folder, if any
        QTest::addColumn<QString>("given");   // chosen file, or a base without extension
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<QStringList>("names"); // scores, names list, names records
        const QStringList pairs{"T1.ZAP", "T1.LU2", "T1.LUC"}, individual{"T1.ZAI", "T1.LU1", "T1.LZA"};
        // For a chosen file the extension alone decides, in either case; none of these rows puts a
        // file in the folder.
        QTest::newRow("chosen .INF") << "" << "T1.INF" << true << pairs;
        QTest::newRow("chosen .ind, lower case") << "" << "T1.ind" << false << individual;
        QTest::newRow("chosen .IND") << "" << "T1.IND" << false << individual;
        QTest::newRow("chosen, another extension") << "" << "T1.txt" << true << pairs;
        QTest::newRow("beside: an .IND alone") << "t1.IND" << "T1" << false << individual;
        QTest::newRow("beside: an .INF") << "T1.inf" << "T1" << true << pairs;
        // With nothing to go by, the answer is pairs, the same as for an unfamiliar extension.
        QTest::newRow("beside: nothing there") << "" << "T1" << true << pairs;
    }
    void tournamentFiles()
    {
        QFETCH(QString, present);
        QFETCH(QString, given);
        QFETCH(bool, pairs);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        // Written before the names are made, because beside() decides by what lies in the folder.
        if (!present.isEmpty())
            writeFileBytes(dir.filePath(present), "8");
        // The dot is looked for in the row's short text, not in the full path, where a dot in the
        // temporary folder's name could mislead it.
        const TournamentFiles files = given.contains(QLatin1Char('.')) ? TournamentFiles::chosen(dir.filePath(given))
                                                                       : TournamentFiles::beside(dir.filePath(given));
        QCOMPARE(files.isPairs(), pairs);
        QCOMPARE(files.base(), dir.filePath("T1"));
        QCOMPARE(files.scores(), dir.filePath(names.at(0)));
        QCOMPARE(files.namesList(), dir.filePath(names.at(1)));
        QCOMPARE(files.namesRecords(), dir.filePath(names.at(2)));
        // Contracts and journal have the same names for both kinds, so they need no column.
        QCOMPARE(files.contracts(), dir.filePath("T1.KNT"));
        QCOMPARE(files.journal(), dir.filePath("T1-dziennik.txt"));
        // Compared with samePath because the spelling may differ: the row with t1.IND asks for the
        // base T1.
        if (!present.isEmpty())
            QVERIFY(samePath(files.tournament(), dir.filePath(present)));
    }
};

// Creates only a core application, so the tests run without a display.
QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
