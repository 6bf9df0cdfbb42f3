#include "tests/support/TestFiles.h"
#include "tests/support/event/OpenedEvent.h"

#include "base/BrixError.h"
#include "base/RunSettings.h"
#include "base/TournamentFiles.h"
#include "bws/BwsSchema.h"
#include "bws/HandRecords.h"
#include "bws/JetSql.h"
#include "event/EventSession.h"
#include "event/Journal.h"
#include "event/LoadDeals.h"
#include "files/deals/PbnReader.h"
#include "files/tournament/TournamentState.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Every hand a different suit, and a deal as a dealer deals: a seat or a
// suit swapped on the way into the .bws shows in both.
const char OneSuitEach[] = "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432";
const char Dealt[] = "N:2.T98.K752.KJT84 5.J7642.986.9763 AQ8.AQ5.QJT.AQ52 KJT97643.K3.A43.";
const char Other[] = "N:KQ92.K852.AQ32.K AJ4.QJ97.J85.Q94 875.63.K97.J8653 T63.AT4.T64.AT72";

QByteArray game(int board, const char *deal, const QByteArray &more = {})
{
    return "[Board \"" + QByteArray::number(board) + "\"]\n" + more + "[Deal \"" + deal + "\"]\n\n";
}

// The event of 2 sections of 4 tables, 4 rounds of 2 boards: both sections
// play boards 1 to 8.
struct Event : OpenedEvent
{
    Event() : OpenedEvent(2, 4, 4, 2) {}
    DealsLoaded load(const QByteArray &file)
    {
        const DealsPlan plan = PlanDeals(st, ReadPbn(file, "T.pbn"));
        std::vector<Deal> deals;
        for (const PbnBoard &b : plan.boards)
            deals.push_back(b.deal);
        return LoadDeals(session, plan, AnalyseDeals(deals), "T.pbn");
    }
    QSqlRecord row(const char *table, int section, int board)
    {
        auto db = ev.open();
        const QList<QSqlRecord> rows =
            db->rows(QStringLiteral("SELECT * FROM [%1] WHERE [Section]=? AND [Board]=?").arg(QLatin1String(table)),
                     {section, board});
        return rows.size() == 1 ? rows.first() : QSqlRecord();
    }
    // How many suits of HandRecord hold what the condition says.
    int voids(const char *condition)
    {
        auto db = ev.open();
        int n = 0;
        for (const char *seat : {"North", "East", "South", "West"})
            for (const char *suit : {"Spades", "Hearts", "Diamonds", "Clubs"})
                n += db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [HandRecord] WHERE [%1%2] %3")
                                      .arg(QLatin1String(seat), QLatin1String(suit), QLatin1String(condition)));
        return n;
    }
    int count(const char *table)
    {
        auto db = ev.open();
        return db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(table)));
    }
};

} // namespace

class TestHandRecords : public QObject
{
    Q_OBJECT
private slots:
    // Every section that plays a board gets its rows; each suit from the
    // ace down as the terminals read it, a void empty; the tricks of each
    // hand in each strain; what the tournament lacks or the file lacks listed.
    void storedAsTheTerminalsReadThem()
    {
        Event e;
        const DealsLoaded loaded =
            e.load(game(1, OneSuitEach) + game(2, Dealt, "[Dealer \"W\"]\n[Vulnerable \"EW\"]\n") + game(99, Other));
        QCOMPARE(loaded.boards, 2);
        QCOMPARE(loaded.rows, 4);
        QCOMPARE(loaded.missing, (std::vector<int32_t>{3, 4, 5, 6, 7, 8}));
        QCOMPARE(loaded.ignored, std::vector<int32_t>{99});
        QCOMPARE(e.count("HandRecord"), 4);

        const QSqlRecord hands = e.row("HandRecord", 2, 2);
        const QStringList expected{"2", "T98", "K752", "KJT84", "5", "J7642", "986", "9763",
                                   "AQ8", "AQ5", "QJT", "AQ52", "KJT97643", "K3", "A43", ""};
        int k = 0;
        for (const char *seat : {"North", "East", "South", "West"})
            for (const char *suit : {"Spades", "Hearts", "Diamonds", "Clubs"})
                QCOMPARE(hands.value(QString::fromLatin1(seat) + QLatin1String(suit)).toString(), expected.at(k++));
        // A void is zero-length text, never NULL (12 voids on board 1, one
        // on board 2, in each section).
        QCOMPARE(e.voids("= ''"), 2 * 13);
        QCOMPARE(e.voids("IS NULL"), 0);

        const QSqlRecord tricks = e.row("HandEvaluation", 1, 1);
        for (const char *seat : {"North", "East", "South", "West"}) {
            const bool northSouth = seat[0] == 'N' || seat[0] == 'S';
            const QString s = QString::fromLatin1(seat);
            QCOMPARE(tricks.value(s + "Spades").toInt(), northSouth ? 13 : 0);
            QCOMPARE(tricks.value(s + "Hearts").toInt(), northSouth ? 0 : 13);
            QCOMPARE(tricks.value(s + "Diamonds").toInt(), northSouth ? 13 : 0);
            QCOMPARE(tricks.value(s + "Clubs").toInt(), northSouth ? 0 : 13);
            QCOMPARE(tricks.value(s + "Notrump").toInt(), 0);
            QCOMPARE(tricks.value(s + "Hcp").toInt(), 10);
        }
        // The columns in the order the terminals' tables have them.
        QStringList columns;
        for (int i = 0; i < tricks.count(); ++i)
            columns << tricks.fieldName(i);
        QCOMPARE(columns.mid(0, 4), (QStringList{"Section", "Board", "NorthSpades", "NorthHearts"}));
        QCOMPARE(columns.mid(6, 2), (QStringList{"NorthNotrump", "EastSpades"}));
        QCOMPARE(columns.mid(22), (QStringList{"NorthHcp", "EastHcp", "SouthHcp", "WestHcp"}));
        QCOMPARE(e.row("HandEvaluation", 2, 2).value("SouthHcp").toInt(), 21);

        const QSqlRecord info = e.row("custom_Deals", 1, 2);
        QCOMPARE(info.value("Dealer").toString(), QString("W"));
        QCOMPARE(info.value("Vulnerable").toString(), QString("EW"));
        QVERIFY(e.row("custom_Deals", 1, 1).value("Dealer").isNull()); // not given: none kept

        // A .bws built without HandRecord gets it from the schema's statement.
        auto db = e.ev.open();
        QCOMPARE(db->rows("SELECT [sql] FROM [sqlite_master] WHERE [name]='HandRecord'").value(0).value(0).toString(),
                 WithoutSqliteMark(SqliteStatement(BwsStatement(BwsHandRecord, false))));

        // One line in the journal.
        const QList<JournalEntry> journal = Journal(TournamentFiles(e.ev.base(), true)).entries();
        QCOMPARE(journal.size(), 1);
        QCOMPARE(journal[0].what, JournalKind::Deals);
        QCOMPARE(journal[0].after, QStringLiteral("z pliku T.pbn: 2 rozdań; brak w pliku: 3, 4, 5, 6, 7, 8"));
    }

    // A HandRecord made by another program that refuses zero-length text:
    // the voids go in as NULL, the log says so once, and the deals read
    // back whole.
    void aTableThatRefusesZeroLengthTextGetsNullVoids()
    {
        Event e;
        {
            auto db = e.ev.open();
            db->exec(SqliteOnly(QStringLiteral("DROP TABLE IF EXISTS [HandRecord]")));
            QStringList columns{QStringLiteral("[Section] SMALLINT"), QStringLiteral("[Board] SMALLINT")};
            for (const char *seat : {"North", "East", "South", "West"})
                for (const char *suit : {"Spades", "Hearts", "Diamonds", "Clubs"}) {
                    const QString c = QStringLiteral("[%1%2]").arg(QLatin1String(seat), QLatin1String(suit));
                    columns << QStringLiteral("%1 TEXT CHECK (%1 IS NULL OR length(%1) > 0)").arg(c);
                }
            db->exec(SqliteOnly(QStringLiteral("CREATE TABLE [HandRecord] (%1)").arg(columns.join(QLatin1Char(',')))));
        }
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^HandRecord refuses zero-length text .*NULL$")));
        const DealsLoaded loaded = e.load(game(1, OneSuitEach) + game(2, Dealt));
        QCOMPARE(loaded.boards, 2);
        QCOMPARE(e.count("HandRecord"), 4);
        QCOMPARE(e.voids("IS NULL"), 2 * 13);
        QCOMPARE(e.voids("= ''"), 0);
        const QSqlRecord hands = e.row("HandRecord", 1, 2);
        QCOMPARE(hands.value("WestSpades").toString(), QString("KJT97643"));
        QVERIFY(hands.value("WestClubs").isNull());
        // Read back, both deals are whole.
        auto db = e.ev.open();
        QCOMPARE(HandRecords::read(*db).size(), size_t(4));
    }

    // A HandRecord of another layout (the terminals' server's own) is named
    // with the columns it lacks: once in the log, where the event reads its
    // deals (none, and nothing fails), and in the error of a load, which
    // writes nothing.
    void aHandRecordOfAnotherLayoutIsNamedOnce()
    {
        Event e;
        {
            auto db = e.ev.open();
            db->exec(SqliteOnly(QStringLiteral("DROP TABLE IF EXISTS [HandRecord]")));
            db->exec(QStringLiteral("CREATE TABLE [HandRecord] ([Section] SHORT,[Board] SHORT,[North] TEXT(60),"
                                    "[East] TEXT(60),[South] TEXT(60),[West] TEXT(60))"));
        }
        const QRegularExpression named(QStringLiteral("HandRecord ma inny układ.*brak kolumn: NorthSpades, "
                                                      "NorthHearts.*WestClubs\\); rozdania tej bazy"));
        QTest::ignoreMessage(QtWarningMsg, named);
        e.session.refresh();
        e.session.refresh();
        auto db = e.ev.open();
        QVERIFY(HandRecords::read(*db).empty());
        try {
            e.load(game(1, OneSuitEach));
            QFAIL("the deals were loaded into a HandRecord of another layout");
        } catch (const BrixError &error) {
            QVERIFY2(named.match(error.text()).hasMatch(), qPrintable(error.text()));
        }
        QCOMPARE(e.count("HandRecord"), 0);
        QCOMPARE(Journal(TournamentFiles(e.ev.base(), true)).entries().size(), 0);

        // The table made again as brix makes it: a connection opened now
        // finds nothing wrong.
        {
            auto mend = e.ev.open();
            mend->exec(SqliteOnly(QStringLiteral("DROP TABLE [HandRecord]")));
            HandRecords::ensureTables(*mend);
        }
        QCOMPARE(HandRecords::layoutProblem(*e.ev.open()), QString());
    }

    // Loading again replaces the boards of the file; the boards it lacks
    // keep theirs.
    void loadingAgainReplacesTheBoardsOfTheFile()
    {
        Event e;
        e.load(game(1, OneSuitEach) + game(2, Dealt));
        e.load(game(2, Other) + game(3, Dealt));
        QCOMPARE(e.count("HandRecord"), 6);
        QCOMPARE(e.count("HandEvaluation"), 6);
        QCOMPARE(e.count("custom_Deals"), 6);
        QCOMPARE(e.row("HandRecord", 1, 1).value("NorthSpades").toString(), QString("AKQJT98765432"));
        QCOMPARE(e.row("HandRecord", 2, 2).value("NorthSpades").toString(), QString("KQ92"));
        QCOMPARE(e.row("HandRecord", 1, 3).value("WestSpades").toString(), QString("KJT97643"));
        QCOMPARE(Journal(TournamentFiles(e.ev.base(), true)).entries().size(), 2);
    }

    // What is stored is what a session opened later knows, analysis and par
    // included: nothing is computed again.
    void aSessionOpenedLaterKnowsTheDeals()
    {
        Event e;
        e.load(game(1, OneSuitEach, "[Dealer \"E\"]\n") + game(2, Dealt));
        const BoardDeal stored = *e.session.record().deal(1);
        QVERIFY(stored.dd && stored.par);
        QCOMPARE(stored.par->score, 1510);

        TournamentState again;
        const RunSettings settings;
        EventSession later(again, settings);
        auto db = e.ev.open();
        again = e.ev.loadState(*db);
        later.open(std::move(db));
        later.refresh();
        QCOMPARE(later.record().dealtBoards(), (std::vector<int32_t>{1, 2}));
        QCOMPARE(*later.record().deal(1, 2), stored);
        QCOMPARE(later.record().dealerOf(1), Seat::East);           // as the file said
        QCOMPARE(later.record().dealerOf(2), Seat::East);           // board 2 by the rotation
        QCOMPARE(later.record().vulnerabilityOf(2), Vulnerability::NorthSouth);
        QCOMPARE(dealText(later.record().deal(2)->deal), QString::fromLatin1(Dealt));
    }
};

QTEST_GUILESS_MAIN(TestHandRecords)
#include "tst_handrecords.moc"
