/*
 * Checks that PBN text becomes the right deals, that bad text is refused with an exact message,
 * and that dealer, vulnerability, double-dummy tricks and par come out right. Many tests build a
 * small file in memory with game() from the two deals below, pass it to ReadPbn and compare the
 * returned boards or the error text. The last tests hand deals on to AnalyseDeals, whose trick
 * tables feed ParOf. No state is shared between tests, so they can run alone or in any order.
 */
#include "base/BrixError.h"
#include "files/deals/DoubleDummy.h"
#include "files/deals/PbnReader.h"

#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <QTest>

namespace {

// Every hand a different suit: a seat or a suit swapped anywhere shows.
const char OneSuitEach[] = "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432";
// An ordinary deal: hands go clockwise from North, and suits inside a hand run spades, hearts,
// diamonds, clubs. West's text ends in a dot because that hand has no clubs: 8 + 2 + 3 + 0 cards
// make 13.
const char Dealt[] = "N:2.T98.K752.KJT84 5.J7642.986.9763 AQ8.AQ5.QJT.AQ52 KJT97643.K3.A43.";

// Builds one PBN game that ends in an empty line, so results can be joined with +. Tags passed in
// more land between Board and Deal, and each has to bring its own line end.
QByteArray game(const QByteArray &board, const QByteArray &deal, const QByteArray &more = {})
{
    return "[Board \"" + board + "\"]\n" + more + "[Deal \"" + deal + "\"]\n\n";
}

} // namespace

class TestDeals : public QObject
{
    Q_OBJECT
private slots:
    // Files as dealing machines and programs write them, each import rule
    // once: the deal read is the same whichever way it was written.
    void readsWhatDealersWrite_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("deal"); // from North
        QTest::addColumn<QString>("dealer");
        QTest::addColumn<QString>("vulnerable");
        const QString dealt = QString::fromLatin1(Dealt);
        QTest::newRow("plain") << game("1", Dealt) << 1 << dealt << "" << "";
        // The letter before the colon names the seat of the first hand, so these hands are East,
        // South, West, North and must be rotated back to match dealt.
        QTest::newRow("first seat East") << game("1", "E:5.J7642.986.9763 AQ8.AQ5.QJT.AQ52 KJT97643.K3.A43. 2.T98.K752.KJT84")
                                         << 1 << dealt << "" << "";
        // Here 10JQ is three cards, the ten being two characters, and must equal QJT in the
        // expected deal.
        QTest::newRow("first seat West, lower case, 10, ranks in any order")
            << game("7", "w:7643KJT9.3K.4A3. 2.89t.752K.8K4JT 5.2764J.896.3796 8QA.Q5A.10JQ.Q5A2") << 7 << dealt << "" << "";
        // A dash can stand for one hand. The three others hold 39 cards, so East gets the 13 that
        // are left.
        QTest::newRow("a hand not given: the rest of the pack")
            << game("1", "N:2.T98.K752.KJT84 - AQ8.AQ5.QJT.AQ52 KJT97643.K3.A43.") << 1 << dealt << "" << "";
        QTest::newRow("dealer and vulnerability")
            << game("12", Dealt, "[Dealer \"W\"]\n[Vulnerable \"Both\"]\n") << 12 << dealt << "W" << "Both";
        QTest::newRow("vulnerability by other names")
            << game("3", Dealt, "[Vulnerable \"Love\"]\n[Dealer \"s\"]\n") << 3 << dealt << "S" << "None";
        // The Board 2 tag sits inside a brace comment that spans lines, so the number must come
        // out as 5. Lines starting with % and the auction lines below the Auction tag are passed
        // over too.
        QTest::newRow("comments, escape lines, tags unknown")
            << QByteArray("% PBN 2.1\n%Content-type: text/x-pbn\n{ a comment\n[Board \"2\"]\nover lines }\n"
                          "[Event \"Klub\"] ; the club's night\n[Board \"5\"]\n[Annotator \"-\"]\n"
                          "[Deal \"") + Dealt + "\"] {the deal}\n[Auction \"N\"]\n1C Pass 1S Pass\n\n"
            << 5 << dealt << "" << "";
        QTest::newRow("byte-order mark and CRLF")
            << QByteArray("\xEF\xBB\xBF[Board \"4\"]\r\n[Deal \"") + Dealt + "\"]\r\n\r\n" << 4 << dealt << "" << "";
        QTest::newRow("deal before board, no empty line after")
            << QByteArray("[Deal \"") + Dealt + "\"]\n[Board \"9\"]" << 9 << dealt << "" << "";
        QTest::newRow("a void in every hand")
            << game("1", OneSuitEach) << 1 << QString::fromLatin1(OneSuitEach) << "" << "";
    }
    void readsWhatDealersWrite()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, board);
        QFETCH(QString, deal);
        QFETCH(QString, dealer);
        QFETCH(QString, vulnerable);
        const std::vector<PbnBoard> boards = ReadPbn(file, "T.pbn");
        QCOMPARE(int(boards.size()), 1);
        QCOMPARE(boards[0].board, board);
        QCOMPARE(dealText(boards[0].deal), deal);
        // An unset dealer is turned into an empty string instead of being dereferenced, so one
        // text column covers both a given and a missing tag.
        QCOMPARE(boards[0].dealer ? QString(seatLetter(*boards[0].dealer)) : QString(), dealer);
        // Indexed by the enum's number, so this order has to follow the one in Vulnerability, with
        // None at 0 and Both at 3.
        const char *const names[] = {"None", "NS", "EW", "Both"};
        QCOMPARE(boards[0].vulnerable ? QString::fromLatin1(names[int(*boards[0].vulnerable)]) : QString(), vulnerable);
    }

    void gamesFollowEachOther()
    {
        QByteArray file = game("1", Dealt, "[Dealer \"N\"]\n") + game("2", OneSuitEach, "[Dealer \"#\"]\n");
        file += "[Event \"Koniec\"]\n\n"; // a game without a board: nothing to read
        const std::vector<PbnBoard> boards = ReadPbn(file, "T.pbn");
        QCOMPARE(int(boards.size()), 2);
        QCOMPARE(boards[1].board, 2);
        QCOMPARE(boards[1].dealer, std::optional<Seat>(Seat::North)); // "#": the game before's
        // South's AQ8.AQ5.QJT.AQ52, with A 4, K 3, Q 2 and J 1, counts 6 + 6 + 3 + 6 = 21.
        QCOMPARE(boards[0].deal.hcp(Seat::South), 21);
        QCOMPARE(boards[0].deal.holder(Suit::Spades, 14), std::optional<Seat>(Seat::South));
    }

    // A bad file: one message naming the board and what is wrong, and
    // nothing read.
    void refusesWhatIsNoDeal_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        // West still has 13 cards (8 + 2 + 2 + 1), so a count alone would not notice that the C2
        // is also in South.
        QTest::newRow("a card twice") << game("3", "N:2.T98.K752.KJT84 5.J7642.986.9763 AQ8.AQ5.QJT.AQ52 KJT97643.K3.A4.2")
                                      << "T.pbn: rozdanie 3: karta C2 i w ręce S, i w ręce W";
        // The moved club leaves West with 14 cards, yet the message has to be about the repeated
        // S2 in North.
        QTest::newRow("a card twice in one hand") << game("3", "N:22.T98.K752.KJT8 5.J7642.986.9763 AQ8.AQ5.QJT.AQ52 KJT97643.K3.A43.4")
                                                  << "T.pbn: rozdanie 3: karta S2 dwa razy w ręce N";
        QTest::newRow("12 cards in West") << game("6", "N:2.T98.K752.KJT84 5.J7642.986.9763 AQ8.AQ5.QJT.AQ52 KJT97643.K3.A4.")
                                          << "T.pbn: rozdanie 6: 12 kart w ręce W zamiast 13";
        QTest::newRow("a board number twice") << game("2", Dealt) + game("2", OneSuitEach)
                                              << "T.pbn: rozdanie 2: numer występuje w pliku dwa razy";
        QTest::newRow("no Deal") << QByteArray("[Board \"8\"]\n[Dealer \"N\"]\n\n") << "T.pbn: rozdanie 8: brak rozkładu kart (znacznika Deal)";
        QTest::newRow("two hands missing") << game("4", "N:2.T98.K752.KJT84 - - KJT97643.K3.A43.")
                                           << "T.pbn: rozdanie 4: nie podano 2 rąk; uzupełnić można tylko jedną";
        // A hand left out is not the same as a dash: only a dash asks for the hand to be filled
        // in.
        QTest::newRow("three hands") << game("4", "N:2.T98.K752.KJT84 5.J7642.986.9763 AQ8.AQ5.QJT.AQ52")
                                     << "T.pbn: rozdanie 4: rozdanie musi mieć 4 ręce, a ma 3";
        QTest::newRow("no card") << game("4", "N:2.T98.K752.KJX84 5.J7642.986.9763 AQ8.AQ5.QJT.AQ52 KJT97643.K3.A43.")
                                 << "T.pbn: rozdanie 4: nieznana karta \"X\" w ręce N";
        QTest::newRow("no board number") << QByteArray("[Deal \"") + Dealt + "\"]\n\n"
                                         << QString("T.pbn: rozdanie bez numeru (brak znacznika Board): ") + Dealt;
        QTest::newRow("a board number that is none") << game("1a", Dealt) << "T.pbn: nieprawidłowy numer rozdania \"1a\"";
        // A game without a board is passed over beside real ones, as in gamesFollowEachOther, but
        // a file holding nothing else is an error.
        QTest::newRow("nothing but a header") << QByteArray("[Event \"Nic\"]\n") << "T.pbn: w pliku nie ma żadnego rozdania";
        QTest::newRow("a vulnerability nobody plays") << game("1", Dealt, "[Vulnerable \"Half\"]\n")
                                                     << "T.pbn: rozdanie 1: nieznane założenia \"Half\"";
    }
    void refusesWhatIsNoDeal()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QCOMPARE(brixErrorText([&] { ReadPbn(file, "T.pbn"); }), message);
    }

    // The standard rotation of 16 boards.
    void dealerAndVulnerabilityOfABoard()
    {
        const char dealers[] = "NESWNESWNESWNESW";
        // Each group of four starts one step further along None, NS, EW, Both. With n = board - 1
        // the index is (n + n / 4) % 4: board 7 gives (6 + 1) % 4 = 3, Both.
        const Vulnerability v[16] = {Vulnerability::None,       Vulnerability::NorthSouth, Vulnerability::EastWest,
                                     Vulnerability::Both,       Vulnerability::NorthSouth, Vulnerability::EastWest,
                                     Vulnerability::Both,       Vulnerability::None,       Vulnerability::EastWest,
                                     Vulnerability::Both,       Vulnerability::None,       Vulnerability::NorthSouth,
                                     Vulnerability::Both,       Vulnerability::None,       Vulnerability::NorthSouth,
                                     Vulnerability::EastWest};
        for (int board = 1; board <= 32; ++board) {
            QCOMPARE(seatLetter(dealerOfBoard(board)), QLatin1Char(dealers[(board - 1) % 16]));
            QCOMPARE(vulnerabilityOfBoard(board), v[(board - 1) % 16]);
        }
    }

    // Every hand one suit: each side makes a grand slam in its suits and in
    // no trump takes nothing (the opening lead runs a suit of thirteen);
    // spades outrank the rest, so North-South's 7 spades is par whoever deals.
    void doubleDummyAndParOfAKnownDeal_data()
    {
        QTest::addColumn<int>("dealer");
        QTest::addColumn<int>("vulnerable");
        QTest::addColumn<int>("score");
        // Seven spades made scores 7 * 30 = 210 for tricks, plus 300 for game and 1000 for the
        // grand slam when not vulnerable: 1510. Vulnerable it is 210 + 500 + 1500 = 2210.
        QTest::newRow("North deals, none vulnerable") << int(Seat::North) << int(Vulnerability::None) << 1510;
        QTest::newRow("East deals, NS vulnerable") << int(Seat::East) << int(Vulnerability::NorthSouth) << 2210;
    }
    void doubleDummyAndParOfAKnownDeal()
    {
        QFETCH(int, dealer);
        QFETCH(int, vulnerable);
        QFETCH(int, score);
        const Deal deal = ReadPbn(game("1", OneSuitEach), "T.pbn").front().deal;
        const std::vector<DdTable> tables = AnalyseDeals({deal});
        QCOMPARE(int(tables.size()), 1);
        const DdTable &t = tables[0];
        for (int s = 0; s < 4; ++s) {
            const Seat seat = Seat(s);
            const bool northSouth = seat == Seat::North || seat == Seat::South;
            QCOMPARE(t.at(Strain::Spades, seat), northSouth ? 13 : 0);
            QCOMPARE(t.at(Strain::Diamonds, seat), northSouth ? 13 : 0);
            QCOMPARE(t.at(Strain::Hearts, seat), northSouth ? 0 : 13);
            QCOMPARE(t.at(Strain::Clubs, seat), northSouth ? 0 : 13);
            QCOMPARE(t.at(Strain::NoTrump, seat), 0);
            QCOMPARE(deal.hcp(seat), 10);
        }
        const ParResult par = ParOf(t, Seat(dealer), Vulnerability(vulnerable));
        QCOMPARE(par.score, score);
        // Only 7 no trump could outbid 7 spades, and East-West would take no trick in it, which
        // costs far more than the slam. So one contract is left, and both partners are listed
        // because either makes it.
        QCOMPARE(int(par.contracts.size()), 1);
        QCOMPARE(par.contracts[0].level, 7);
        QCOMPARE(par.contracts[0].strain, Strain::Spades);
        QCOMPARE(par.contracts[0].seats, (std::vector<Seat>{Seat::North, Seat::South}));
    }

    // Many deals in one batch give what each gives alone, in their order.
    void aBatchIsEachDealAlone()
    {
        std::vector<Deal> deals;
        for (int s = 1; s <= 2; ++s)
            for (const PbnBoard &b : ReadPbnFile(testDataPath(QStringLiteral("deals/session%1.pbn").arg(s))))
                if (deals.size() < 41) // one more than the solver takes in one call
                    deals.push_back(b.deal);
        std::vector<int> told;
        // QCOMPARE inside the lambda returns from the lambda only: a mismatch is recorded as a
        // failure, but the analysis carries on.
        const std::vector<DdTable> batch = AnalyseDeals(deals, [&](int done, int total) {
            QCOMPARE(total, 41);
            told.push_back(done);
        });
        // Progress comes once per solver call with the running total: 40 deals, then the one left
        // over.
        QCOMPARE(told, (std::vector<int>{40, 41}));
        // First and last deal of the full call, then the only deal of the second, where an offset
        // mistake between calls would show.
        for (const size_t i : {size_t(0), size_t(39), size_t(40)})
            QCOMPARE(AnalyseDeals({deals[i]}).front(), batch[i]);
    }
};

// The moc include below is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDeals)
#include "tst_deals.moc"
