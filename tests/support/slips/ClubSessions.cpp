/*
 * Makes repeatable club results from dealt boards, plants known typing slips in them, and counts
 * how many the slip rules find. ClubSessions reads a session's deals, has them analysed double
 * dummy, picks contracts for nine tables a board and turns the tricks into typed text and a score.
 * Once the session's boards are built it alters some of their lines and notes the kind of slip
 * beside them. MarkAndCount hands the rules the bare lines and compares their marks with those
 * notes. A session shares one stream of draws, so adding or reordering a draw changes what follows
 * it there.
 */
#include "tests/support/slips/ClubSessions.h"

#include "files/deals/PbnReader.h"
#include "files/results/ResultFiles.h"
#include "files/results/RowRecords.h"
#include "files/results/ScoreProvider.h"

#include <QDir>
#include <algorithm>
#include <random>

namespace {

// The draws of one session. Only the engine's raw numbers are used, so
// that every standard library deals the same results.
class Draw
{
public:
    explicit Draw(uint32_t seed) : m_engine(seed) {}
    // The range n must be above zero, because a remainder by zero is undefined. A standard
    // distribution would not do here, as its algorithm is left to the library.
    int below(int n) { return int(m_engine() % uint32_t(n)); }
    bool percent(int p) { return below(100) < p; }

private:
    std::mt19937 m_engine;
};

// Doubling is kept apart, as a flag handed to typeIn, so contracts are compared by their undoubled
// scores.
struct Contract
{
    Seat declarer = Seat::North;
    Strain strain = Strain::NoTrump;
    int level = 1;
};

int gameLevel(Strain s)
{
    return s == Strain::NoTrump ? 3 : (s == Strain::Spades || s == Strain::Hearts) ? 4 : 5;
}

bool northSouth(Seat s)
{
    return s == Seat::North || s == Seat::South;
}

// What a side bids in a strain when it takes `tricks`: a slam, a game, or a
// part score below the game.
int levelFor(Strain strain, int tricks)
{
    if (tricks >= 13)
        return 7;
    if (tricks >= 12)
        return 6;
    // Tricks beyond game but short of a slam do not raise the level: 11 tricks in spades still
    // give 4.
    if (tricks - 6 >= gameLevel(strain))
        return gameLevel(strain);
    // 9 tricks in spades give 9 - 6 = 3, one below game. The lower bound lifts a side with 5
    // tricks from -1 to level 1.
    return std::clamp(tricks - 6, 1, gameLevel(strain) - 1);
}

int32_t declarerScore(int32_t board, const Contract &c, int tricks)
{
    // The order must match the numbers of Strain, which index this array. The name is joined
    // without a blank ("4S") for the search in ContractTable, unlike the typed form in typeIn ("4
    // S").
    static const char *const strains[] = {"S", "H", "D", "C", "NT"};
    const QString contract = QStringLiteral("%1%2").arg(c.level).arg(QLatin1String(strains[int(c.strain)]));
    // Entries count from 1, so the position found in the table is raised by one.
    const int entry = int(std::find(TScoreProvider::ContractTable.begin(), TScoreProvider::ContractTable.end(),
                                    contract.toStdString())
                          - TScoreProvider::ContractTable.begin())
        + 1;
    const int vul = TScoreProvider::Vulnerability(board);
    // A value of 1 is read as North-South vulnerable, 2 as East-West and 3 as both sides.
    const bool vulnerable = northSouth(c.declarer) ? (vul == 1 || vul == 3) : (vul == 2 || vul == 3);
    return TScoreProvider::EntryScore(vulnerable ? 1 : 0, entry, tricks);
}

// A side's best contract: the strain whose contract scores most.
Contract bestFor(int32_t board, const DdTable &dd, bool ns, int skipStrain = -1)
{
    Contract best;
    int32_t bestScore = std::numeric_limits<int32_t>::min();
    for (const Strain strain : {Strain::NoTrump, Strain::Spades, Strain::Hearts, Strain::Diamonds, Strain::Clubs}) {
        // The default of -1 matches no strain, so nothing is left out then.
        if (int(strain) == skipStrain)
            continue;
        const Seat a = ns ? Seat::North : Seat::East;
        const Seat b = nextSeat(a, 2);
        // The partner who takes more tricks declares; equal tricks go to North or East.
        const Seat declarer = dd.at(strain, a) >= dd.at(strain, b) ? a : b;
        const int tricks = dd.at(strain, declarer);
        Contract c{declarer, strain, levelFor(strain, tricks)};
        const int32_t score = declarerScore(board, c, tricks);
        // On equal scores the earlier strain stays, so the order of the list above is part of the
        // result.
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

int noise(Draw &draw)
{
    // In a thousand: mostly as double dummy or one trick away, now and then
    // two, three or four.
    const int r = draw.below(1000);
    // Running totals of the chances: 0 takes 620 in a thousand, +1 the next 140, -1 the next 160.
    // A draw of 700 is not below 620 but is below 760, so it gives +1. The last total must stay
    // above the highest draw, 999.
    const int steps[] = {620, 760, 920, 950, 980, 988, 996, 999, 1000};
    const int delta[] = {0, 1, -1, 2, -2, 3, -3, 4, -4};
    for (int i = 0; i < 9; ++i)
        if (r < steps[i])
            return delta[i];
    return 0;
}

QString resultText(int over)
{
    // A negative number brings its own minus sign, but a plus has to be added.
    return over == 0 ? QStringLiteral("=") : over > 0 ? QStringLiteral("+%1").arg(over) : QString::number(over);
}

QString leadCard(const Deal &deal, Seat seat, Draw &draw)
{
    // The hand is listed first so that a single draw picks among its cards with equal weight. It
    // must hold at least one card, or the range of the draw would be zero.
    std::vector<std::pair<Suit, int>> cards;
    for (int s = 0; s < 4; ++s)
        for (int rank = 2; rank <= 14; ++rank)
            if (deal.at(seat, Suit(s)) & (1u << rank))
                cards.emplace_back(Suit(s), rank);
    const auto [suit, rank] = cards[size_t(draw.below(int(cards.size())))];
    return suitLetter(suit) + (rank == 10 ? QStringLiteral("10") : QString(rankLetter(rank)));
}

// Fills the fields the rules read and what the result scores.
void typeIn(ClubLine &l, int32_t board, const Contract &c, bool doubled, int tricks, const QString &lead)
{
    static const char *const strains[] = {"S", "H", "D", "C", "NT"};
    TravellerLine &t = l.line;
    t.contract = QStringLiteral("%1 %2%3").arg(c.level).arg(QLatin1String(strains[int(c.strain)]),
                                                        doubled ? QStringLiteral(" x") : QString());
    t.declarer = seatLetter(c.declarer);
    // Four spades with 11 tricks give 11 - 6 - 4 = 1, typed as "+1"; with 9 tricks they give "-1".
    t.result = resultText(tricks - 6 - c.level);
    t.lead = lead;
    ReceivedResult received;
    received.board = board;
    received.contract = t.contract;
    received.declarer = t.declarer;
    received.result = t.result;
    received.lead = t.lead;
    // The score is built from the typed strings and not from the trick count, so the text and the
    // score agree.
    const RowRecords records = BuildRowRecords(received);
    t.records = records;
    t.nsScore = records.scoreWord;
}

} // namespace

std::vector<ClubBoard> ClubSessions(const QString &dealsFolder, int sessions, int slipsPerSession)
{
    std::vector<ClubBoard> boards;
    for (int session = 1; session <= sessions; ++session) {
        const std::vector<PbnBoard> file =
            ReadPbnFile(QDir(dealsFolder).filePath(QStringLiteral("session%1.pbn").arg(session)));
        std::vector<Deal> deals;
        for (const PbnBoard &b : file)
            deals.push_back(b.deal);
        const std::vector<DdTable> dd = AnalyseDeals(deals);
        // Seeding by session number keeps a session's results the same however many sessions are
        // asked for.
        Draw draw(uint32_t(20261215 + session));
        // Remembers where this session's boards begin, so that its slips do not land in an earlier
        // session.
        const size_t first = boards.size();
        for (size_t i = 0; i < file.size(); ++i) {
            ClubBoard board;
            board.session = session;
            board.board = file[i].board;
            board.deal.deal = file[i].deal;
            board.deal.dd = dd[i];
            const DdTable &t = dd[i];
            const Contract ns = bestFor(board.board, t, true);
            const Contract ew = bestFor(board.board, t, false);
            const bool nsDeclares = declarerScore(board.board, ns, t.at(ns.strain, ns.declarer))
                >= declarerScore(board.board, ew, t.at(ew.strain, ew.declarer));
            const Contract natural = nsDeclares ? ns : ew;
            for (int table = 1; table <= 9; ++table) {
                Contract c = natural;
                const int r = draw.below(100);
                // Draws below 80 keep the natural contract. The next ten move it one level up or
                // down within 1 to 7, and the five after that take the same side's best contract
                // in another strain.
                if (r >= 80 && r < 90) {
                    c.level = std::clamp(c.level + (draw.percent(50) ? 1 : -1), 1, 7);
                } else if (r >= 90 && r < 95) {
                    c = bestFor(board.board, t, nsDeclares, int(natural.strain));
                } else if (r >= 95) {
                    c = nsDeclares ? ew : ns; // the other side competes
                }
                const Seat partner = nextSeat(c.declarer, 2);
                // The draw comes before the test of tricks, so it is used up whether or not
                // partner can declare. Partner may be at most one trick worse.
                if (draw.percent(25) && t.at(c.strain, partner) >= t.at(c.strain, c.declarer) - 1)
                    c.declarer = partner;
                const int tricks = std::clamp(t.at(c.strain, c.declarer) + noise(draw), 0, 13);
                // Doubling needs a contract at least two down: at level 4 that means 8 tricks or
                // fewer.
                const bool doubled = tricks <= 6 + c.level - 2 && draw.percent(50);
                ClubLine line;
                line.leadEntered = !draw.percent(8);
                // The card is drawn even when it will not be entered, so a missing lead does not
                // shift the later draws.
                const QString lead = leadCard(board.deal.deal, nextSeat(c.declarer), draw);
                typeIn(line, board.board, c, doubled, tricks, line.leadEntered ? lead : QString());
                // The third number runs from 1 to 9 and differs between the tables of a board: for
                // the first board, table 1 gets 2 and table 9 gets 1.
                line.line.cell = CellId{1, table, (table + int(i)) % 9 + 1, board.board};
                line.line.table = QString::number(table).rightJustified(2);
                board.lines.push_back(line);
            }
            boards.push_back(std::move(board));
        }
        // The slips of the session, at lines drawn at random.
        for (int planted = 0; planted < slipsPerSession;) {
            // A line that is already altered or cannot take the slip is drawn again without being
            // counted. The session therefore needs enough usable lines for the number asked.
            ClubBoard &b = boards[first + size_t(draw.below(int(boards.size() - first)))];
            ClubLine &l = b.lines[size_t(draw.below(int(b.lines.size())))];
            if (l.slip != ClubLine::Slip::None)
                continue;
            if (draw.percent(50)) {
                // The declarer typed as one of the opponents.
                const Seat wrong = nextSeat(*seatFromLetter(l.line.declarer.at(0)), draw.percent(50) ? 1 : 3);
                l.line.declarer = seatLetter(wrong);
                l.slip = ClubLine::Slip::Side;
            } else {
                const int over = l.line.result == QLatin1String("=") ? 0 : l.line.result.toInt();
                const int level = l.line.contract.left(1).toInt();
                // With the sign turned the tricks would be 6 + level - over. Level 4 four down
                // would become +4, which is 14 tricks, so it is passed over; three down becomes
                // +3, exactly 13.
                if (over == 0 || level - over > 7)
                    continue; // no sign to get wrong, or no such result
                l.line.result = resultText(-over);
                l.signTricks = std::abs(over);
                l.slip = ClubLine::Slip::Sign;
            }
            // The score follows what was typed.
            ReceivedResult received;
            received.board = b.board;
            received.contract = l.line.contract;
            received.declarer = l.line.declarer;
            received.result = l.line.result;
            received.lead = l.line.lead;
            // Built again from the altered strings; without this the line would keep the score it
            // had before the slip.
            l.line.records = BuildRowRecords(received);
            l.line.nsScore = l.line.records.scoreWord;
            ++planted;
        }
    }
    return boards;
}

SlipFigures MarkAndCount(std::vector<ClubBoard> boards, bool withDeals)
{
    SlipFigures f;
    for (ClubBoard &b : boards) {
        std::vector<TravellerLine> lines;
        for (const ClubLine &l : b.lines)
            lines.push_back(l.line);
        // The rules get copies of the traveller lines without the slip notes. The counting below
        // pairs both lists by index, so their order must stay the same.
        MarkLikelySlips(lines, withDeals ? &b.deal : nullptr);
        for (size_t i = 0; i < lines.size(); ++i) {
            const ClubLine &l = b.lines[i];
            const bool marked = lines[i].marked();
            switch (l.slip) {
            case ClubLine::Slip::None:
                ++f.clean;
                // A mark counts as 1 and no mark as 0. On an unaltered line a mark is a false
                // alarm.
                f.falseAlarms += marked;
                break;
            case ClubLine::Slip::Side:
                ++f.sideSlips;
                f.sideCaught += marked;
                // These lines are counted a second time as a subset, since a lead shows which hand
                // played first and so bears on the declarer's side.
                if (l.leadEntered) {
                    ++f.sideWithLead;
                    f.sideWithLeadCaught += marked;
                }
                break;
            case ClubLine::Slip::Sign:
                ++f.signSlips;
                f.signCaught += marked;
                if (l.signTricks >= 2) {
                    ++f.signSlips2;
                    f.signCaught2 += marked;
                }
                break;
            }
        }
    }
    return f;
}
