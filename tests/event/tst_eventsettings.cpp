/*
 * Tests the opening of an event database: the [Settings] row is read into a form, a scripted
 * answer stands in for the director, and the outcome is looked up in the database, in the
 * tournament state and in the start of the Bridgemate program. newEvent() builds a database with
 * its tournament file, the test's callback edits the form and returns a button, and settingsRow()
 * reads back what was stored. Other tests call the reading, checking, storing and starting
 * functions directly. The path of Ludex's player database is a user setting shared by the tests,
 * so init() puts it back before each one.
 */
#include "base/BrixError.h"
#include "base/RunSettings.h"
#include "base/TarnPath.h"
#include "base/UserSettings.h"
#include "bws/BmproLauncher.h"
#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"
#include "bws/Clients.h"
#include "bws/PlayerDatabase.h"
#include "event/EventSettings.h"
#include "event/OpenBws.h"
#include "files/tournament/TournamentState.h"

#include "event/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The Settings row as a freshly built database has it.
const QVariantMap BuiltSettings{
    {"ShowResults", true},      {"ShowOwnResult", true},   {"RepeatResults", false},    {"MaximumResults", 0},
    {"ShowPercentage", true},   {"GroupSections", true},   {"ScorePoints", 0},          {"EnterResultsMethod", 0},
    {"ShowPairNumbers", true},  {"IntermediateResults", false}, {"AutopoweroffTime", 10}, {"VerificationTime", 1},
    {"ShowContract", 0},        {"LeadCard", true},        {"MemberNumbers", false},    {"custom_pairs", true},
};

// A null path removes the value, as if Ludex had not been set up; a path that is merely empty
// would be stored. sync() writes the change out before the tested code looks for it.
void setLudexDatabase(const QString &path)
{
    UserSettings ludex(QStringLiteral("QVX"), QStringLiteral("Ludex"));
    if (path.isNull())
        ludex.remove(QStringLiteral("DatabaseName"));
    else
        ludex.setValue(QStringLiteral("DatabaseName"), path);
    ludex.sync();
}

// Opens a connection of its own, so it sees what is stored in the file and not what a form or
// state holds. If the table has no row, value(0) gives an empty record.
QSqlRecord settingsRow(const QString &bws)
{
    auto db = BwsDatabase::open(bws);
    return db->rows(QStringLiteral("SELECT * FROM [Settings]")).value(0);
}

} // namespace

class TestEventSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Holds the events and player databases of all the tests, and is removed together with the
    // test object.
    QTemporaryDir m_dir;
    // Counts events and player databases together, so a name such as e1 or ludex2 is used once in
    // the shared directory.
    int m_events = 0;
    // The database with three players, made once in initTestCase() and set again by init() before
    // each test.
    QString m_players;

    // A .bws as the build leaves it (two tables, the built Settings row with
    // `changes` over it) and the tournament file beside it.
    QString newEvent(const QVariantMap &changes = {}, bool pairs = true)
    {
        const QString dir = m_dir.filePath(QStringLiteral("e%1").arg(++m_events));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/Liga.bws");
        const QString error = CreateBwsDatabase(path, false, false, BwsDatabase::Engine::Sqlite);
        // QVERIFY leaves its function with a plain return, which a function returning a path
        // cannot have, so a failure here is thrown.
        if (!error.isEmpty())
            throw BrixError(error);
        auto db = BwsDatabase::open(path);
        BwsDatabase::Transaction transaction(*db);
        for (int table = 1; table <= 2; ++table)
            db->exec(QStringLiteral("INSERT INTO [Tables] ([Section],[Table],[ComputerID]) VALUES (?,?,?)"), {1, table, 1});
        QVariantMap row = BuiltSettings;
        // insert() replaces a value under the same key, so each column appears once in the
        // statement. The changes go in last: a custom_pairs among them would win over the
        // argument.
        row.insert(QStringLiteral("custom_pairs"), pairs);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            row.insert(it.key(), it.value());
        QStringList columns, marks;
        QVariantList values;
        // Names, question marks and values are collected in one loop, so the n-th value belongs to
        // the n-th column.
        for (auto it = row.begin(); it != row.end(); ++it) {
            columns << bq(it.key());
            marks << QStringLiteral("?");
            values << it.value();
        }
        db->exec(QStringLiteral("INSERT INTO [Settings] (%1) VALUES (%2)").arg(columns.join(','), marks.join(',')), values);
        transaction.commit();
        // 4 tables (first number 10004: no percentages), 3 rounds, 2 boards a
        // round, 2 sections, ..., 16 pairs, 8 results a board, 6 boards, 1 extra table.
        const QByteArray header = pairs ? "10004 3 2 2 0 0 0 16 8 0 0 0 0 6 1\r\n"
                                        : "4 3 2 2 10203 0 0 16 8 0 0 0 0 6\r\n";
        // The tournament file has the base name of the .bws. Pairs use .inf and individuals .ind,
        // so the file must agree with custom_pairs in the row.
        writeFileBytes(dir + (pairs ? QStringLiteral("/Liga.inf") : QStringLiteral("/Liga.ind")), header);
        return path;
    }

    // Makes a player database with the given number of players; 0 leaves the table there but
    // empty, which is a case of its own in playerDatabaseCheck().
    QString newPlayerDatabase(int players)
    {
        const QString path = m_dir.filePath(QStringLiteral("ludex%1.db").arg(++m_events));
        const QString error = CreateBwsCatalog(path, BwsDatabase::Engine::Sqlite);
        if (!error.isEmpty())
            throw BrixError(error);
        auto db = BwsDatabase::open(path);
        BwsDatabase::Transaction transaction(*db);
        db->exec(QStringLiteral("CREATE TABLE [players] ([ID] TEXT(5),[IMIE] TEXT(30),[NAZWISKO] TEXT(30))"));
        // Identifiers are padded to the five characters of the column: the first player is 1000+1,
        // written "01001".
        for (int i = 1; i <= players; ++i)
            db->exec(QStringLiteral("INSERT INTO [players] VALUES (?,?,?)"),
                     {QStringLiteral("%1").arg(1000 + i, 5, 10, QLatin1Char('0')), "Jan", "Kowalski"});
        transaction.commit();
        return path;
    }

    // With 2 a new database proposes percentages; percentageProposal() passes 0 for the case where
    // they are not proposed.
    static TournamentState stateFor(int percentDefault = 2)
    {
        TournamentState state;
        state.percentDefault = percentDefault;
        return state;
    }

    // The flag decides whether the form is filled from the stored row or with the proposals for a
    // new database. The program path leads nowhere, so a start that a test did not intend cannot
    // run a real program.
    static RunSettings settingsFor(bool openedExisting)
    {
        RunSettings settings;
        settings.openedExisting = openedExisting;
        settings.bmproPath = QStringLiteral("/nonexistent/BMPro.exe");
        return settings;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        QVERIFY(m_dir.isValid());
        // Never the director's own settings: Ludex's key lives in a temporary place.
        keepSettingsIn(m_settingsDir.path());
        m_players = newPlayerDatabase(3);
    }

    // Unless a test says otherwise, Ludex is installed and knows players.
    void init() { setLudexDatabase(m_players); }

    void showResultsOffDisablesBothBoxes()
    {
        // The row contradicts itself: results are hidden, yet repeating them and showing
        // percentages are on. The form must bring both up off and locked, and storing must put
        // that into the row.
        const QString path = newEvent({{"ShowResults", false}, {"RepeatResults", true}, {"ShowPercentage", true}});
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        ScriptedPrompts prompts;
        prompts.onEventSettings = [](EventSettingsForm &form) {
            // The checks sit in an inner function because QVERIFY and QCOMPARE return without a
            // value, which this callback cannot do. A failed check ends the inner function only;
            // the callback still gives its answer.
            [&] {
                QVERIFY(!form.checkBox0.checked);
                QVERIFY(!form.checkBox2.checked && !form.checkBox2.enabled);
                QVERIFY(!form.checkBox4.checked && !form.checkBox4.enabled);
                QVERIFY(!form.abandonEnabled);
            }();
            // No stores the form without starting the program.
            return EventSettingsAnswer::No;
        };
        OpenBridgemateDatabase(state, settings, path, prompts);
        QCOMPARE(prompts.eventSettingsShown, 1);
        const QSqlRecord row = settingsRow(path);
        QCOMPARE(row.value("ShowResults").toBool(), false);
        QCOMPARE(row.value("RepeatResults").toBool(), false);
        QCOMPARE(row.value("ShowPercentage").toBool(), false);

        // Turning it on by hand offers both boxes again, unchecked.
        EventSettingsForm form;
        // The pairs are checked and enabled, in that order.
        form.checkBox0 = {false, true};
        form.checkBox2 = form.checkBox4 = {false, false};
        form.abandonEnabled = false;
        // The handler expects the box in its new state, as after a click, so the box is changed
        // first and the handler called second.
        form.checkBox0.checked = true;
        CheckBox0Click(form);
        QVERIFY(form.checkBox2.enabled && form.checkBox4.enabled && !form.checkBox4.checked);
        // The button was off at the start; a click on a box makes it available.
        QVERIFY(form.abandonEnabled);
    }

    // The two sources are set against each other in three of the rows. For a new database
    // percentDefault decides and the column is ignored; for an existing one the column decides.
    // Reading the wrong source fails at least one row.
    void percentageProposal_data()
    {
        QTest::addColumn<bool>("openedExisting");
        QTest::addColumn<int>("percentDefault");
        QTest::addColumn<bool>("column");
        QTest::addColumn<bool>("shown");
        // The column is on, but the state's 0 wins, so the box is off.
        QTest::newRow("new, first number over 10000") << false << 0 << true << false;
        QTest::newRow("new, ordinary") << false << 2 << false << true;
        // The same two values as in the first row with the opposite answer, because the database
        // already existed.
        QTest::newRow("existing reads the column") << true << 0 << true << true;
        QTest::newRow("existing, column off") << true << 2 << false << false;
    }
    void percentageProposal()
    {
        QFETCH(bool, openedExisting);
        QFETCH(int, percentDefault);
        QFETCH(bool, column);
        QFETCH(bool, shown);
        const QString path = newEvent({{"ShowPercentage", column}});
        TournamentState state = stateFor(percentDefault);
        RunSettings settings = settingsFor(openedExisting);
        ScriptedPrompts prompts;
        auto db = BwsDatabase::open(path);
        // The reading is called directly; no dialog takes part.
        const EventSettingsForm form = ReadEventSettings(*db, state, settings, prompts);
        QCOMPARE(form.checkBox4.checked, shown);
        QVERIFY(form.checkBox4.enabled);
    }

    // Both boxes stand for their columns the other way round: a 1 comes up unchecked. Box 6 is
    // left alone and its 1 is stored back as 1, while box 7 is checked and its column turns from 1
    // to 0.
    void scorePointsOneStaysOneOnNo()
    {
        const QString path = newEvent({{"ScorePoints", 1}, {"EnterResultsMethod", 1}});
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        ScriptedPrompts prompts;
        prompts.onEventSettings = [](EventSettingsForm &form) {
            [&] {
                QVERIFY(!form.checkBox6.checked);
                QVERIFY(!form.checkBox7.checked);
            }();
            form.checkBox7.checked = true;
            // The box is changed before its handler is called, in the order of a real click.
            CheckBox7Click(form);
            return EventSettingsAnswer::No;
        };
        const OpenBwsOutcome outcome = OpenBridgemateDatabase(state, settings, path, prompts);
        QCOMPARE(outcome.dialogResult, EventSettingsAnswer::No);
        QVERIFY(!outcome.launchAttempted);
        QVERIFY(prompts.asked.isEmpty());
        const QSqlRecord row = settingsRow(path);
        QCOMPARE(row.value("ScorePoints").toInt(), 1);
        QCOMPARE(row.value("EnterResultsMethod").toInt(), 0);
    }

    // The first edit takes 5 to 60 and the second 1 to 7. The focus is 0 when both are in order, 1
    // for the first edit and 2 for the second. shown10 is the text left in the first edit, without
    // the blanks around it.
    void editsValid_data()
    {
        QTest::addColumn<QString>("edit10");
        QTest::addColumn<QString>("edit11");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("shown10");
        QTest::newRow("lowest") << "5" << "1" << true << 0 << "5";
        QTest::newRow("highest") << "60" << "7" << true << 0 << "60";
        QTest::newRow("blanks around") << "  45 " << "\t3 " << true << 0 << "45";
        QTest::newRow("3 seconds") << "3" << "2" << false << 1 << "3";
        QTest::newRow("61") << "61" << "2" << false << 1 << "61";
        QTest::newRow("empty") << "" << "2" << false << 1 << "";
        // The second character is a capital letter O, not a zero.
        QTest::newRow("not a number") << "1O" << "2" << false << 1 << "1O";
        // 10 would be in range, but the sign is refused.
        QTest::newRow("sign") << "+10" << "2" << false << 1 << "+10";
        QTest::newRow("verification 8") << "20" << "8" << false << 2 << "20";
        // The first edit is trimmed even though the second one is then refused.
        QTest::newRow("verification 0") << " 20" << "0" << false << 2 << "20";
        // Both are out of range and the focus goes to the first.
        QTest::newRow("both wrong: first") << "4" << "9" << false << 1 << "4";
    }
    void editsValid()
    {
        QFETCH(QString, edit10);
        QFETCH(QString, edit11);
        QFETCH(bool, valid);
        QFETCH(int, focus);
        QFETCH(QString, shown10);
        EventSettingsForm form;
        form.edit10 = edit10;
        form.edit11 = edit11;
        QCOMPARE(EditsValid(form), valid);
        QCOMPARE(int(form.focus), focus);
        QCOMPARE(form.edit10, shown10);
        // The check holds for all three buttons, Abandon included: a wrong edit gives no result,
        // and without a result the dialog stays open.
        for (EventSettingsAnswer button : {EventSettingsAnswer::Yes, EventSettingsAnswer::No, EventSettingsAnswer::Abandon})
            QCOMPARE(BitBtn1Click(form, button), valid ? std::optional(button) : std::nullopt);
    }

    // With 3 seconds in the database no button closes the dialog until the
    // edit is corrected; the close box closes it and nothing is stored.
    void autopoweroffThreeKeepsTheDialogOpen()
    {
        // 3 is below the lowest accepted value of 5, so the form comes up with an edit that cannot
        // be confirmed.
        const QString path = newEvent({{"AutopoweroffTime", 3}, {"ShowPairNumbers", true}});
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        ScriptedPrompts prompts;
        prompts.onEventSettings = [](EventSettingsForm &form) {
            [&] {
                QCOMPARE(form.edit10, QStringLiteral("3"));
                QCOMPARE(BitBtn1Click(form, EventSettingsAnswer::Yes), std::nullopt);
                QCOMPARE(BitBtn1Click(form, EventSettingsAnswer::No), std::nullopt);
                QCOMPARE(BitBtn1Click(form, EventSettingsAnswer::Abandon), std::nullopt);
                QCOMPARE(form.focus, EventSettingsForm::Focus::Edit10);
            }();
            // A change made just before closing. ShowPairNumbers is still true afterwards, which
            // shows that closing stored nothing.
            form.checkBox8.checked = false;
            // The answer is returned without going through BitBtn1Click, which would have refused
            // it.
            return EventSettingsAnswer::Abandon; // the close box
        };
        const OpenBwsOutcome first = OpenBridgemateDatabase(state, settings, path, prompts);
        QCOMPARE(first.dialogResult, EventSettingsAnswer::Abandon);
        QCOMPARE(settingsRow(path).value("AutopoweroffTime").toInt(), 3);
        QCOMPARE(settingsRow(path).value("ShowPairNumbers").toBool(), true);

        // The second opening finds the same 3 in the row, and this time the edit is corrected. The
        // blanks around 25 are trimmed by the check before the value is stored.
        prompts.onEventSettings = [](EventSettingsForm &form) {
            form.edit10 = QStringLiteral(" 25 ");
            CheckBox7Click(form);
            // The result is taken outside the inner function because the callback returns it after
            // the checks.
            const std::optional<EventSettingsAnswer> result = BitBtn1Click(form, EventSettingsAnswer::No);
            [&] {
                QCOMPARE(result, EventSettingsAnswer::No);
                QCOMPARE(form.edit10, QStringLiteral("25"));
            }();
            // If the button were refused, the callback would abandon, and the comparison with 25
            // below would fail.
            return result.value_or(EventSettingsAnswer::Abandon);
        };
        OpenBridgemateDatabase(state, settings, path, prompts);
        QCOMPARE(settingsRow(path).value("AutopoweroffTime").toInt(), 25);
    }

    // Storing checks the range itself and does not rely on the dialog having done so. The row
    // keeps its built value of 10.
    void storingRefusesEditsOutOfRange()
    {
        const QString path = newEvent();
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        ScriptedPrompts prompts;
        auto db = BwsDatabase::open(path);
        EventSettingsForm form = ReadEventSettings(*db, state, settings, prompts);
        form.edit10 = QStringLiteral("3");
        QVERIFY_THROWS_EXCEPTION(BrixError, StoreEventSettings(*db, form, state));
        QCOMPARE(db->queryInt(QStringLiteral("SELECT [AutopoweroffTime] FROM [Settings]")), 10);
    }

    void databaseWithoutNoBlankEntryColumn()
    {
        const QString path = newEvent({{"MemberNumbers", true}});
        // The connection is a temporary that closes at the end of the statement, so the opening
        // below meets the changed table.
        BwsDatabase::open(path)->exec(QStringLiteral("ALTER TABLE [Settings] DROP COLUMN [MemberNumbersNoBlankEntry]"));
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        ScriptedPrompts prompts;
        prompts.onEventSettings = [](EventSettingsForm &form) {
            [&] {
                QVERIFY(form.checkBox14.checked);
                // Without the column there is nothing to keep this choice in, so box 1 is off and
                // locked although identifiers are on.
                QVERIFY(!form.checkBox1.checked && !form.checkBox1.enabled);
            }();
            // One ordinary change, to show that storing still works when the column is missing.
            form.checkBox13.checked = false;
            return EventSettingsAnswer::No;
        };
        OpenBridgemateDatabase(state, settings, path, prompts);
        QCOMPARE(settingsRow(path).value("LeadCard").toBool(), false);
        // The state takes this from MemberNumbers, which is on in the row.
        QVERIFY(state.playerIdsOn);
    }

    void noBlankEntryIsStored()
    {
        const QString path = newEvent({{"MemberNumbers", true}, {"MemberNumbersNoBlankEntry", false}});
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        ScriptedPrompts prompts;
        prompts.onEventSettings = [](EventSettingsForm &form) {
            // Box 1 can be set here because identifiers are on and the column exists.
            form.checkBox1.checked = true;
            return EventSettingsAnswer::No;
        };
        OpenBridgemateDatabase(state, settings, path, prompts);
        QCOMPARE(settingsRow(path).value("MemberNumbersNoBlankEntry").toBool(), true);
    }

    void missingTableColumnEndsTheOpening()
    {
        const QString path = newEvent();
        BwsDatabase::open(path)->exec(QStringLiteral("ALTER TABLE [Settings] DROP COLUMN [LeadCard]"));
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        ScriptedPrompts prompts;
        // The exception is caught by hand because its text is checked as well: it must begin with
        // the database's path and name the missing column.
        try {
            OpenBridgemateDatabase(state, settings, path, prompts);
            QFAIL("opened");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().startsWith(path) && e.text().contains("LeadCard"), qPrintable(e.text()));
        }
        // The columns are checked before the director is asked anything.
        QCOMPARE(prompts.eventSettingsShown, 0);
    }

    // A new database proposes identifiers; without a player database the
    // director is told before the dialog, and the box comes up off.
    void noPlayerDatabaseNoticeBeforeTheDialog()
    {
        // The null string takes Ludex's value away, undoing what init() has just set.
        setLudexDatabase(QString());
        const QString path = newEvent();
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(false);
        // Having this path set is enough for namesBaseKnown; the test does not create the file.
        settings.namesBasePath = QStringLiteral("/srv/rolvex/NAZWISKA.BAN");
        ScriptedPrompts prompts;
        // -1 would remain if the callback did not run, which tells that case from a dialog shown
        // without a notice.
        int noticesBefore = -1;
        prompts.onEventSettings = [&](EventSettingsForm &form) {
            // Counted while the dialog is up, which proves that the notice came first and not
            // after the answer.
            noticesBefore = int(prompts.asked.size());
            [&] {
                QVERIFY(!form.checkBox14.checked);
                QVERIFY(!form.checkBox1.checked && !form.checkBox1.enabled);
                QVERIFY(form.namesBaseKnown);
                QVERIFY(!form.abandonEnabled);
            }();
            // With a names base known, checking the box by hand asks nothing.
            form.checkBox14.checked = true;
            CheckBox14Click(form, prompts);
            [&] {
                QVERIFY(form.checkBox14.checked);
                QVERIFY(form.checkBox1.enabled && !form.checkBox1.checked);
            }();
            return EventSettingsAnswer::Abandon;
        };
        OpenBridgemateDatabase(state, settings, path, prompts);
        QCOMPARE(noticesBefore, 1);
        // The list still holds the one notice, so checking box 14 by hand added no other.
        QCOMPARE(prompts.askedTexts(), QStringList{Msg::NoBanBaiOrRolvex});
        QCOMPARE(prompts.asked.first().kind, MessageKind::Information);
        // "Zaniechaj" keeps the proposal, although the box was off.
        QVERIFY(state.playerIdsOn);
        // The answer was Abandon, so the row keeps its built value although the state has
        // identifiers on.
        QCOMPARE(settingsRow(path).value("MemberNumbers").toBool(), false);
    }

    // Five ways of having no players must all end in the same answer, without an exception: no
    // value, no file, a file that is no database, a database without the table, and a table
    // without rows.
    void playerDatabaseCheck_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("players");
        QTest::newRow("players") << "players" << true;
        QTest::newRow("no value") << "none" << false;
        QTest::newRow("empty table") << "empty" << false;
        QTest::newRow("missing file") << "missing" << false;
        QTest::newRow("not a database") << "text" << false;
        QTest::newRow("no players table") << "bws" << false;
    }
    void playerDatabaseCheck()
    {
        QFETCH(QString, kind);
        QFETCH(bool, players);
        // Stays null for "none", and setLudexDatabase() then removes the value.
        QString path;
        if (kind == "players")
            path = newPlayerDatabase(2);
        else if (kind == "empty")
            path = newPlayerDatabase(0);
        else if (kind == "missing")
            path = m_dir.filePath("brak.mdb");
        else if (kind == "text") {
            path = m_dir.filePath("ludex.txt");
            // The file exists, so looking for the file alone would not tell it from a database.
            writeFileBytes(path, "players\r\n");
        } else if (kind == "bws")
            path = newEvent();
        // Replaces the path that init() set for this test.
        setLudexDatabase(path);
        QCOMPARE(PlayerDatabasePath(), path);
        QCOMPARE(PlayerDatabaseHasPlayers(), players);

        // The same answer decides a new database's identifier box.
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(false);
        ScriptedPrompts prompts;
        const QString event = newEvent();
        auto db = BwsDatabase::open(event);
        const EventSettingsForm form = ReadEventSettings(*db, state, settings, prompts);
        QCOMPARE(form.checkBox14.checked, players);
        QCOMPARE(form.checkBox1.enabled, players);
        // The notice comes only where no players were found.
        QCOMPARE(prompts.asked.size(), players ? 0 : 1);
        // The state keeps the proposal in both cases; only the box in the form depends on the
        // players.
        QVERIFY(state.playerIdsOn);
    }

    // Box 14 can be checked without a notice for two reasons: a names base is known, or the player
    // database has players. Each row leaves only one of them in force.
    void uncheckAndCheckIdentifiers_data()
    {
        QTest::addColumn<bool>("namesBaseKnown");
        QTest::newRow("names base known") << true;
        QTest::newRow("player database with players") << false;
    }
    void uncheckAndCheckIdentifiers()
    {
        QFETCH(bool, namesBaseKnown);
        // In the other row the database set by init() stays, with its three players.
        if (namesBaseKnown)
            setLudexDatabase(QString()); // would fail the check, were it run
        EventSettingsForm form;
        form.namesBaseKnown = namesBaseKnown;
        form.checkBox14 = {true, true};
        form.checkBox1 = {true, true};
        form.abandonEnabled = false;
        ScriptedPrompts prompts;
        form.checkBox14.checked = false;
        CheckBox14Click(form, prompts);
        // Unchecking identifiers also clears box 1 and locks it, since that choice has no meaning
        // without them.
        QVERIFY(!form.checkBox1.checked && !form.checkBox1.enabled);
        QVERIFY(form.abandonEnabled);
        form.checkBox14.checked = true;
        CheckBox14Click(form, prompts);
        QVERIFY(form.checkBox14.checked);
        // Checking identifiers again unlocks box 1 but does not bring back its earlier check.
        QVERIFY(!form.checkBox1.checked && form.checkBox1.enabled);
        QVERIFY(prompts.asked.isEmpty());
    }

    void existingDatabaseKeepsItsIdentifierChoice()
    {
        const QString path = newEvent({{"MemberNumbers", false}});
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        // Set against the row on purpose: reading must replace the state's value with the stored
        // false, not keep it.
        state.playerIdsOn = true;
        ScriptedPrompts prompts;
        auto db = BwsDatabase::open(path);
        const EventSettingsForm form = ReadEventSettings(*db, state, settings, prompts);
        QVERIFY(!form.checkBox14.checked);
        QVERIFY(!state.playerIdsOn);
        QVERIFY(prompts.asked.isEmpty());
    }

    // The numbers are values of EventSettingsAnswer: 7 is No, which stores, and 2 is Abandon,
    // which does not.
    void nieStoresZaniechajDoesNot_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Nie") << 7 << true;
        QTest::newRow("Zaniechaj") << 2 << false;
    }
    void nieStoresZaniechajDoesNot()
    {
        QFETCH(int, result);
        QFETCH(bool, stored);
        const QString path = newEvent({{"MemberNumbers", true}});
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        ScriptedPrompts prompts;
        prompts.onEventSettings = [result](EventSettingsForm &form) {
            // All four values differ from those in the row, so each comparison below can tell
            // stored from not stored.
            form.checkBox8.checked = false;
            form.checkBox14.checked = false;
            form.edit10 = QStringLiteral("30");
            form.edit11 = QStringLiteral("7");
            return EventSettingsAnswer(result);
        };
        const OpenBwsOutcome outcome = OpenBridgemateDatabase(state, settings, path, prompts);
        QCOMPARE(outcome.dialogResult, EventSettingsAnswer(result));
        QVERIFY(!outcome.launchAttempted);
        QVERIFY(prompts.asked.isEmpty());
        const QSqlRecord row = settingsRow(path);
        QCOMPARE(row.value("ShowPairNumbers").toBool(), !stored);
        QCOMPARE(row.value("AutopoweroffTime").toInt(), stored ? 30 : 10);
        QCOMPARE(row.value("VerificationTime").toInt(), stored ? 7 : 1);
        QCOMPARE(row.value("MemberNumbers").toBool(), !stored);
        // The state follows the same answer as the row: identifiers go off with No and stay on
        // with Abandon.
        QCOMPARE(state.playerIdsOn, !stored);
        // Nothing the dialog does not own is touched.
        QCOMPARE(row.value("GroupSections").toBool(), true);
        QCOMPARE(row.value("ShowContract").toInt(), 0);
    }

    void takStoresAndStarts()
    {
        // A stand-in for BMPro.exe that writes down the words it was given.
        const QString bin = m_dir.filePath(QStringLiteral("Bridgemate Pro"));
        QDir().mkpath(bin);
        const QString program = bin + QStringLiteral("/BMPro.exe");
        QVERIFY(QFile::copy(qEnvironmentVariable("BRIX_STANDIN_BMPRO"), program));
        const QString argsFile = m_dir.filePath(QStringLiteral("args.txt"));
        // The started program inherits the environment and learns from this variable where to
        // write. It must be set before the start.
        qputenv("BRIX_STANDIN_RECORD", QFile::encodeName(argsFile));

        // Spaces and Polish letters in the path, which goes to the program unquoted.
        const QString dir = m_dir.filePath(QStringLiteral("Liga jesienna Łódź"));
        QDir().mkpath(dir);
        const QString event = newEvent();
        const QString path = dir + QStringLiteral("/Liga.bws");
        // The database moves to the new directory and its tournament file has to follow, since it
        // is looked for beside the .bws under the same base name.
        QVERIFY(QFile::rename(event, path));
        QVERIFY(QFile::copy(cutExtension(event) + ".inf", dir + "/Liga.inf"));

        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        settings.bmproPath = program;
        ScriptedPrompts prompts;
        prompts.onEventSettings = [](EventSettingsForm &form) {
            // A change that only storing can bring into the row, so the test covers both halves of
            // Yes.
            form.checkBox13.checked = false;
            return EventSettingsAnswer::Yes;
        };
        const OpenBwsOutcome outcome = OpenBridgemateDatabase(state, settings, path, prompts);
        QCOMPARE(outcome.dialogResult, EventSettingsAnswer::Yes);
        QVERIFY(outcome.launchAttempted);
        QVERIFY(outcome.launch.started);
        QVERIFY(prompts.asked.isEmpty());
        QCOMPARE(settingsRow(path).value("LeadCard").toBool(), false);
        // The program runs on its own and the opening does not wait for it, so the record may
        // appear later; up to 10 seconds are allowed.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(argsFile), 10000);
        const QString given = QString::fromUtf8(readFileBytes(argsFile));
#ifdef Q_OS_WIN
        // The shell hands the program one line, the path in Windows' own form.
        QCOMPARE(given, "/f:[" + QDir::toNativeSeparators(path) + "] /s /r /m\n");
#else
        // The words are recorded one to a line. The path has spaces and still arrives as part of a
        // single word.
        QCOMPARE(given.split('\n', Qt::SkipEmptyParts), (QStringList{"/f:[" + path + "]", "/s", "/r", "/m"}));
#endif
    }

    void takWithoutTheProgramShowsTheError()
    {
        const QString path = newEvent();
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        settings.bmproPath = m_dir.filePath(QStringLiteral("BMPro.exe"));
        ScriptedPrompts prompts;
        prompts.onEventSettings = [](EventSettingsForm &form) {
            form.checkBox8.checked = false;
            return EventSettingsAnswer::Yes;
        };
        const OpenBwsOutcome outcome = OpenBridgemateDatabase(state, settings, path, prompts);
        QVERIFY(outcome.launchAttempted);
        QVERIFY(!outcome.launch.started);
        // Code 2 is the one for a file that was not found, and the message shown is the text that
        // belongs to it.
        QCOMPARE(outcome.launch.code, 2);
        QCOMPARE(prompts.askedTexts(), QStringList{QStringLiteral("Nie znaleziono pliku")});
        // The failed start is shown as an error with a single OK button, and the opening still
        // returns its outcome normally.
        QCOMPARE(prompts.asked.first().kind, MessageKind::Error);
        QCOMPARE(prompts.asked.first().buttons, unsigned(MessageButton::Ok));
        // The settings were stored before the start was tried.
        QCOMPARE(settingsRow(path).value("ShowPairNumbers").toBool(), false);
    }

    // A stored path wins over the variable. Without one the program is looked for below
    // ProgramFiles, and an unset variable, the empty QVariant, leaves a path that begins with the
    // backslash.
    void programPath_data()
    {
        QTest::addColumn<QString>("bmproPath");
        QTest::addColumn<QVariant>("programFiles");
        QTest::addColumn<QString>("program");
        QTest::newRow("ProgramFiles") << "" << QVariant("C:\\Program Files")
                                      << "C:\\Program Files\\Bridgemate Pro\\BMPro.exe";
        QTest::newRow("no variable") << "" << QVariant() << "\\Bridgemate Pro\\BMPro.exe";
        QTest::newRow("stored path") << "D:\\BM\\BMPro.exe" << QVariant("C:\\Program Files") << "D:\\BM\\BMPro.exe";
    }
    void programPath()
    {
        QFETCH(QString, bmproPath);
        QFETCH(QVariant, programFiles);
        QFETCH(QString, program);
        QString got;
        {
            // The path is worked out while this object is alive and kept in `got`, so the
            // comparison comes after the object is gone.
            ProgramFilesVariables variables;
            variables.set(programFiles);
            got = BmproProgramPath(bmproPath);
        }
        QCOMPARE(got, program);
        QCOMPARE(BmproParameters(QStringLiteral("C:\\T\\Liga.bws")), QStringLiteral("/f:[C:\\T\\Liga.bws] /s /r /m"));
        // The same words as a list: the blank in the path must not split it, and the brackets
        // belong to the word.
        QCOMPARE(BmproArguments(QStringLiteral("C:\\T\\Liga jesień.bws")),
                 (QStringList{"/f:[C:\\T\\Liga jesień.bws]", "/s", "/r", "/m"}));
    }

    // 0 and 8 share a text. A code without a text of its own, such as 26 or 31, is shown as a
    // number after a general one.
    void failureTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Brak zasobów.";
        QTest::newRow("8") << 8 << "Brak zasobów.";
        QTest::newRow("2") << 2 << "Nie znaleziono pliku";
        QTest::newRow("3") << 3 << "Nie znaleziono kartoteki.";
        QTest::newRow("5") << 5 << "Dostęp zabroniony.";
        QTest::newRow("11") << 11 << "Uszkodzony plik.";
        QTest::newRow("31") << 31 << "Błąd wykonania:31";
        QTest::newRow("26") << 26 << "Błąd wykonania:26";
    }
    void failureTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(BmproFailureText(code), text);
    }

#ifndef Q_OS_WIN
    // The starts that fail outside Windows are given the same codes that BmproFailureText() turns
    // into messages.
    void startFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("no such file") << "missing" << 2;
        QTest::newRow("no such directory") << "nodir" << 3;
        QTest::newRow("not allowed") << "noexec" << 5;
        QTest::newRow("a directory") << "dir" << 5;
        QTest::newRow("not a program") << "garbage" << 11;
    }
    void startFailures()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        // The kind is part of the name, so what one row leaves in the directory does not get in
        // another's way. For "missing" nothing is created.
        const QString program = m_dir.filePath(QStringLiteral("start-") + kind);
        if (kind == "nodir") {
            // Here the directory above the program is missing as well, which gives 3; a missing
            // file in an existing directory gives 2.
            const BmproStart start = StartBmpro(program + "/BMPro.exe", "/t/Liga.bws");
            QCOMPARE(start.code, code);
            return;
        }
        // The file is written without permission to execute, so the start is refused before its
        // content matters.
        if (kind == "noexec")
            writeFileBytes(program, "#!/bin/sh\n");
        else if (kind == "dir")
            QDir().mkpath(program);
        else if (kind == "garbage") {
            writeFileBytes(program, QByteArray("\x01\x02\x03 not a program\n"));
            // With permission to execute the start gets as far as the content, which is no
            // program, and the code is 11 instead of 5.
            QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        }
        const BmproStart start = StartBmpro(program, "/t/Liga.bws");
        QVERIFY(!start.started);
        QCOMPARE(start.code, code);
    }
#endif

    void computerRegistration_data()
    {
        QTest::addColumn<bool>("known");
        QTest::newRow("already in Clients") << true;
        QTest::newRow("new computer") << false;
    }
    void computerRegistration()
    {
        QFETCH(bool, known);
        const QString path = newEvent();
        {
            // The block closes this connection before the database is opened again below.
            auto db = BwsDatabase::open(path);
            // The order of the rows gives the numbers: this one is 1. A known computer comes next
            // as 2; otherwise LAPTOP is 2 and the newly added computer gets 3.
            db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"SERWER-SALI"});
            if (known)
                db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {ComputerName()});
            db->exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {"LAPTOP"});
            // A third table, in another section and under another computer's number, so that the
            // tables do not start out with one common owner.
            db->exec(QStringLiteral("INSERT INTO [Tables] ([Section],[Table],[ComputerID]) VALUES (?,?,?)"), {2, 1, 3});
        }
        const int before = BwsDatabase::open(path)->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]"));
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        ScriptedPrompts prompts;
        // Even when the director abandons the dialog, the computer is registered and the tables
        // are assigned to it.
        prompts.onEventSettings = [](EventSettingsForm &) { return EventSettingsAnswer::Abandon; };
        OpenBridgemateDatabase(state, settings, path, prompts);
        auto db = BwsDatabase::open(path);
        const int expectedId = known ? 2 : 3;
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")), known ? before : before + 1);
        QCOMPARE(db->queryInt(QStringLiteral("SELECT [ID] FROM [Clients] WHERE [Computer] = ?"), {ComputerName()}),
                 expectedId);
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Tables]")), 3);
        // All three tables now carry this computer's number, whatever they had before.
        QCOMPARE(db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Tables] WHERE [ComputerID] = ?"), {expectedId}), 3);
    }

    void headerCaptionAndGrid_data()
    {
        QTest::addColumn<bool>("pairs");
        QTest::newRow("pairs") << true;
        QTest::newRow("individual") << false;
    }
    void headerCaptionAndGrid()
    {
        QFETCH(bool, pairs);
        const QString path = newEvent({}, pairs);
        TournamentState state = stateFor(2);
        RunSettings settings = settingsFor(true);
        // Starts with the wrong kind, so that the right one can only come from the database.
        state.isPairs = !pairs;
        // A leftover value that the opening must replace, with 0 for pairs and 2 for individuals.
        state.extraSectors = 7;
        ScriptedPrompts prompts;
        int gridBuilt = 0;
        int dialogAfterGrid = -1;
        prompts.onEventSettings = [&](EventSettingsForm &) {
            // Notes how often the grid had been built when the dialog came up; 1 means that the
            // grid was there first.
            dialogAfterGrid = gridBuilt;
            return EventSettingsAnswer::Abandon;
        };
        const OpenBwsOutcome outcome = OpenBridgemateDatabase(state, settings, path, prompts, [&] {
            ++gridBuilt;
            // Seven entries for six boards. The check works directly here because this callback
            // returns nothing. The header has been read by the time it runs.
            QCOMPARE(state.boardNumbers.size(), size_t(7));
        });
        QCOMPARE(gridBuilt, 1);
        QCOMPARE(dialogAfterGrid, 1);
        QCOMPARE(state.isPairs, pairs);
        QCOMPARE(state.tournamentBase, cutExtension(path));
        QCOMPARE(outcome.caption, cutExtension(path) + (pairs ? " (turniej par)" : " (turniej indywidualny)"));
        // The pairs header starts with 10004: the 10000 is taken off and 4 tables remain, as in
        // the other header, which starts with a plain 4.
        QCOMPARE(state.tableCount, 4);
        QCOMPARE(state.sectionCount, 2);
        QCOMPARE(state.pairListLength, 16);
        QCOMPARE(state.boardCount, 6);
        QCOMPARE(state.percentDefault, 2); // the header is not asked about percentages here
        QCOMPARE(state.extraTables, pairs ? 1 : 3);
        QCOMPARE(state.extraSectors, pairs ? 0 : 2);
        // Tables times sections, plus the extra tables: 4*2+1=9 for pairs and 4*2+3=11 for
        // individuals.
        QCOMPARE(state.totalTables, pairs ? 9 : 11);
    }

    void settingsWithoutCustomPairsIsPairs()
    {
        const QString path = newEvent({}, true);
        BwsDatabase::open(path)->exec(QStringLiteral("ALTER TABLE [Settings] DROP COLUMN [custom_pairs]"));
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        // Set to false beforehand, so that true can only come from the rule that a database
        // without the column is for pairs.
        state.isPairs = false;
        ScriptedPrompts prompts;
        prompts.onEventSettings = [](EventSettingsForm &) { return EventSettingsAnswer::Abandon; };
        OpenBridgemateDatabase(state, settings, path, prompts);
        QVERIFY(state.isPairs);
    }

    void missingTournamentFile()
    {
        const QString path = newEvent();
        // The database itself is in order; only the tournament file beside it is missing, and that
        // ends the opening before the dialog.
        QVERIFY(QFile::remove(cutExtension(path) + ".inf"));
        TournamentState state = stateFor();
        RunSettings settings = settingsFor(true);
        ScriptedPrompts prompts;
        QVERIFY_THROWS_EXCEPTION(BrixError, OpenBridgemateDatabase(state, settings, path, prompts));
        QCOMPARE(prompts.eventSettingsShown, 0);
        // What was done before the failure stays done.
        QCOMPARE(BwsDatabase::open(path)->queryInt(QStringLiteral("SELECT COUNT(*) FROM [Clients]")), 1);
    }
};

// Runs the tests without a graphical application, which is enough because the forms are plain data
// and the questions are answered by ScriptedPrompts.
QTEST_GUILESS_MAIN(TestEventSettings)
#include "tst_eventsettings.moc"
