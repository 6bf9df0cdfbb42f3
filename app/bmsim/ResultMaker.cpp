/*
 * Draws results for the simulator from the random stream its caller owns, so every call moves that
 * stream on. fresh() decides between a board without a played contract and a call to played(), and
 * changed() derives a second entry from a first. A level above 0 marks a played contract, and the
 * numeric overtricks are kept beside their text so that changed() can compute with them.
 */
#include "app/bmsim/ResultMaker.h"

#include "app/bmsim/SimRandom.h"

#include <QStringList>
#include <algorithm>

namespace {

const char *const Strains[] = {"C", "D", "H", "S", "NT"};
const char *const Seats[] = {"N", "E", "S", "W"};
const char *const Suits[] = {"C", "D", "H", "S"};
const char *const Ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
const char *const SplitScores[] = {"40%-60%", "60%-40%", "50%-50%", "30%-70%", "70%-30%", "45%-55%"};

// Tricks must lie between 0 and 13: level + 6 + overtricks.
int clampResult(int level, int overtricks) { return std::clamp(overtricks, -(level + 6), 7 - level); }

} // namespace

int TerminalResult::declarerPair(int pairNS, int pairEW) const
{
    if (declarer == QLatin1String("N") || declarer == QLatin1String("S"))
        return pairNS;
    if (declarer == QLatin1String("E") || declarer == QLatin1String("W"))
        return pairEW;
    // Reached with an empty declarer, as in passed-out boards, arbitral scores and erasures.
    return 0;
}

QString ResultMaker::resultText(int overtricks)
{
    // Zero has its own sign; negative numbers bring their minus along, so only the plus is added
    // by hand.
    if (overtricks == 0)
        return QStringLiteral("=");
    return (overtricks > 0 ? QStringLiteral("+") : QString()) + QString::number(overtricks);
}

TerminalResult ResultMaker::fresh()
{
    // Of 1000 rolls, 0 to 11 are not played, 12 to 21 a split score, 22 to 49 passed out, and the
    // remaining 950 a played contract. The limits are cumulative, so moving one changes both its
    // neighbours.
    const int roll = m_random.below(1000);
    TerminalResult r;
    if (roll < 12) {
        r.remarks = QStringLiteral("Not played");
        return r;
    }
    if (roll < 22) {
        r.remarks = QLatin1String(SplitScores[m_random.below(int(std::size(SplitScores)))]);
        return r;
    }
    if (roll < 50) {
        r.contract = QStringLiteral("PASS");
        return r;
    }
    r = played();
    // The pairs sat in the wrong lines.
    if (m_random.below(100) < 1)
        r.remarks = QStringLiteral("*");
    return r;
}

TerminalResult ResultMaker::played()
{
    TerminalResult r;
    r.level = 1 + m_random.weighted({6, 16, 26, 32, 9, 8, 3});
    int strain = 0;
    // The weights follow the game bonuses: notrump is favoured at level 3, the majors at level 4
    // and the minors at level 5.
    switch (r.level) {
    case 3: strain = m_random.weighted({12, 12, 13, 13, 50}); break;
    case 4: strain = m_random.weighted({5, 5, 42, 43, 5}); break;
    case 5: strain = m_random.weighted({44, 44, 5, 5, 2}); break;
    default: strain = m_random.weighted({15, 15, 25, 25, 20}); break;
    }
    QString contract = QString::number(r.level) + QLatin1Char(' ') + QLatin1String(Strains[strain]);
    int doubled = 0;
    if (m_random.below(100) < 7)
        doubled = m_random.below(12) == 0 ? 2 : 1;
    if (doubled)
        contract += doubled == 2 ? QStringLiteral(" xx") : QStringLiteral(" x");
    r.contract = contract;
    r.declarer = QLatin1String(Seats[m_random.below(4)]);
    // Mostly made exactly or one off either way; doubled contracts go down more.
    int overtricks = m_random.weighted({3, 8, 20, 38, 20, 8, 3}) - 3;
    if (doubled && m_random.below(2) == 0)
        --overtricks;
    // Clamping is needed at high levels: a drawn +2 at level 6 becomes +1, and at level 7 every
    // overtrick becomes "=".
    r.overtricks = clampResult(r.level, overtricks);
    r.result = resultText(r.overtricks);
    r.leadCard = QLatin1String(Suits[m_random.below(4)]) + QLatin1String(Ranks[m_random.below(13)]);
    return r;
}

// At level 7 with 0 overtricks a step up is clamped back to 0, so the step is turned round and
// gives -1. An `overtricks` within range always gets a different value.
int ResultMaker::otherResult(int level, int overtricks)
{
    // One trick more or less, whichever the board allows.
    const int step = m_random.below(2) == 0 ? -1 : 1;
    int other = clampResult(level, overtricks + step);
    if (other == overtricks)
        other = clampResult(level, overtricks - step);
    return other;
}

TerminalResult ResultMaker::changed(const TerminalResult &before)
{
    if (!before.played())
        return played();
    // Copying keeps contract, declarer, lead and remarks; only the number of tricks and its text
    // are replaced.
    TerminalResult r = before;
    r.overtricks = otherResult(before.level, before.overtricks);
    r.result = resultText(r.overtricks);
    return r;
}
