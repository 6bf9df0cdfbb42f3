/*
 * Builds the short Polish texts and table cells that describe an event: scores, slips, hands, par,
 * cell details and pace. The functions keep no state and leave the records they are given
 * unchanged. Larger texts are put together from smaller ones: travellerCells draws on slip,
 * players and score, par on parContract, and both parContract and hand on strain. cellDetails
 * looks a cell up in the EventRecord and describes it line by line. Where data is absent, the
 * result is usually an empty string, a placeholder or a short phrase.
 */
#include "present/EventTexts.h"

#include "files/results/ResultFiles.h"
#include "files/tournament/TournamentState.h"

#include <QLocale>

namespace {

// The same two fields serve both kinds of event: nsPair and ewPair are pair numbers for pairs, but
// the N and E players for individuals. Only the second form shows south and west.
QString seatingText(const EventRecord::Seating &s, bool isPairs)
{
    if (isPairs)
        return QStringLiteral("pary: NS %1, EW %2").arg(s.nsPair).arg(s.ewPair);
    return QStringLiteral("gracze: N %1, E %2, S %3, W %4").arg(s.nsPair).arg(s.ewPair).arg(s.south).arg(s.west);
}

QString capitalised(QString text)
{
    // text[0] needs a character to refer to, so an empty text is returned as it came.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

namespace EventTexts {

// The first reading that fits wins: a number from NsScore, the average, a split score, then the
// not-recognised word. If none fits, the text is empty. Only a numeric score gets the wrong-lines
// suffix.
QString score(const RowRecords &r, bool wrongLines)
{
    const uint8_t kind = r.contract.bytes[0];
    if (const std::optional<int32_t> ns = NsScore(r, wrongLines))
        return QString::number(*ns) + (wrongLines ? QStringLiteral(" (złe linie)") : QString());
    if (r.scoreWord == ScoreWords::Average)
        return QStringLiteral("średnia");
    // The score word is decoded as a split only under this contract kind. Shares of 60 and 40 give
    // "60%-40%"; a word that does not decode falls through to the last test.
    if (kind == ContractKind::Split) {
        if (const std::optional<std::pair<int, int>> split = DecodeSplitScore(r.scoreWord))
            return QStringLiteral("%1%-%2%").arg(split->first).arg(split->second);
    }
    if (r.scoreWord == ScoreWords::NotRecognised)
        return QStringLiteral("nie rozpoznany");
    return QString();
}

QString tricks(int count)
{
    // Polish counts: 1 lewa, 2-4 lewy (22-24 and on, but never 12-14), else lew.
    const int tens = count % 100 / 10;
    const int units = count % 10;
    if (count == 1)
        return QStringLiteral("1 lewa");
    // The tens digit is taken within the hundred, so 112 has tens 1 and units 2 and gives "112
    // lew", while 22 gives "22 lewy". 21 ends in 1 but is "21 lew", as only 1 itself is "lewa".
    if (tens != 1 && units >= 2 && units <= 4)
        return QStringLiteral("%1 lewy").arg(count);
    return QStringLiteral("%1 lew").arg(count);
}

QString slip(SlipReason reason, const TravellerLine &line)
{
    switch (reason) {
    case SlipReason::LeadNotInHand: {
        const QString declarer = line.declarer.trimmed().toUpper();
        // at(0) needs a character, hence the size test first. A declarer that is not exactly one
        // letter leaves d empty, and "?" then stands for the hand that should have led.
        const std::optional<Seat> d = declarer.size() == 1 ? seatFromLetter(declarer.at(0)) : std::nullopt;
        // All four texts go into one arg() call, so a percent sign inside one of them is not taken
        // for a place marker.
        return QStringLiteral("wist %1 jest w ręce %2, nie %3 na lewo od rozgrywającego %4: zły rozgrywający albo wist")
            .arg(line.lead.trimmed().toUpper(), line.leadHolder ? QString(seatLetter(*line.leadHolder)) : QStringLiteral("?"),
                 d ? QString(seatLetter(nextSeat(*d))) : QStringLiteral("?"), declarer);
    }
    case SlipReason::FarFromDoubleDummy:
        return QStringLiteral("wynik daleko od analizy na widne karty (%1): warto sprawdzić")
            .arg(tricks(line.ddTricks.value_or(0)));
    case SlipReason::SidesSwapped:
        return QStringLiteral("rozgrywa inna linia niż przy większości stołów w tym kolorze (zamienione NS i EW?)");
    case SlipReason::SignSwapped:
        // The first value is the result with its sign turned, the second the result as entered:
        // "-1" reads "+1 zamiast -1".
        return QStringLiteral("wynik z odwrotnym znakiem pasowałby do rozdania (%1 zamiast %2?)")
            .arg(line.result.startsWith(QLatin1Char('-')) ? QStringLiteral("+") + line.result.mid(1)
                                                           : QStringLiteral("-") + line.result.mid(1),
                 line.result);
    case SlipReason::TricksFarOff:
        return QStringLiteral("liczba lew o 4 lub więcej różna od każdego innego stołu w tym kontrakcie");
    case SlipReason::ScoreFarOff:
        return QStringLiteral("zapis daleko poza zapisami pozostałych stołów");
    }
    // The switch has no default, so a compiler can warn when a new reason has no text; only a
    // value outside the cases gets here.
    return QString();
}

QString players(const TravellerLine &l, bool isPairs)
{
    // Four zeros count as no seating known. One other number is enough for a text, so a 0 can
    // still appear in it, as in "5-0".
    if (l.nsPair == 0 && l.ewPair == 0 && l.south == 0 && l.west == 0)
        return QString();
    if (isPairs)
        return QStringLiteral("%1-%2").arg(l.nsPair).arg(l.ewPair);
    return QStringLiteral("%1-%2-%3-%4").arg(l.nsPair).arg(l.ewPair).arg(l.south).arg(l.west);
}

QStringList travellerCells(const TravellerLine &l, bool isPairs)
{
    QStringList reasons;
    for (const SlipReason r : l.reasons)
        reasons << slip(r, l);
    // Ten cells in a fixed order. A value that is absent, such as the double dummy tricks, leaves
    // an empty cell instead of being dropped, so the later ones stay in their columns.
    return {QString::number(l.cell.round), l.table.trimmed(), players(l, isPairs), l.contract, l.declarer,
            l.result, l.lead, score(l.records, l.wrongLines), l.ddTricks ? QString::number(*l.ddTricks) : QString(),
            reasons.join(QStringLiteral("; "))};
}

QString strain(Strain s)
{
    // Indexed by the number of the Strain, so the order must match the enum's; "BA" is no trump.
    // The remainder below brings a number above 4 back into the table.
    static const char16_t *const symbols[] = {u"♠", u"♥", u"♦", u"♣", u"BA"};
    return QString::fromUtf16(symbols[int(s) % 5]);
}

QString hand(const Deal &deal, Seat seat)
{
    QStringList suits;
    for (int s = 0; s < 4; ++s) {
        // The same s is cast to Suit here and to Strain below, so both enums must number the four
        // suits alike. A void is shown as a dash after its symbol.
        const QString cards = suitText(deal.at(seat, Suit(s)));
        suits << strain(Strain(s)) + (cards.isEmpty() ? QStringLiteral("—") : cards);
    }
    return suits.join(QLatin1Char(' '));
}

QString rankingListTitle(RankingList::Kind kind, bool isPairs)
{
    switch (kind) {
    case RankingList::Kind::NorthSouth:
        return QStringLiteral("Linia NS");
    case RankingList::Kind::EastWest:
        return QStringLiteral("Linia EW");
    // Leaves the switch for the shared return below, where the title depends on the kind of event
    // instead of the line.
    case RankingList::Kind::Everyone:
        break;
    }
    return isPairs ? QStringLiteral("Klasyfikacja") : QStringLiteral("Klasyfikacja indywidualna");
}

QString vulnerability(Vulnerability v)
{
    switch (v) {
    case Vulnerability::None:
        return QStringLiteral("po partii: nikt");
    case Vulnerability::NorthSouth:
        return QStringLiteral("po partii: NS");
    case Vulnerability::EastWest:
        return QStringLiteral("po partii: EW");
    case Vulnerability::Both:
        return QStringLiteral("po partii: obie");
    }
    return QString();
}

QString parContract(const ParContract &c)
{
    QString seats;
    for (const Seat s : c.seats)
        seats += seatLetter(s);
    // Four spades doubled by N and S, two down, gives "4♠x NS -2". A contract made exactly has
    // neither suffix.
    QString text = QString::number(c.level) + strain(c.strain) + (c.doubled ? QStringLiteral("x") : QString())
        + QLatin1Char(' ') + seats;
    if (c.overTricks > 0)
        text += QStringLiteral(" +%1").arg(c.overTricks);
    if (c.underTricks > 0)
        text += QStringLiteral(" -%1").arg(c.underTricks);
    return text;
}

QString par(const ParResult &p)
{
    QStringList contracts;
    for (const ParContract &c : p.contracts)
        contracts << parContract(c);
    // QString::number writes the minus itself but no plus, so only a positive score needs one
    // added; 0 stays unsigned. With one contract the text is like "+420 (4♠ NS)", and without
    // contracts the brackets are left out.
    const QString score = p.score > 0 ? QStringLiteral("+%1").arg(p.score) : QString::number(p.score);
    return contracts.isEmpty() ? score : score + QStringLiteral(" (") + contracts.join(QStringLiteral("; ")) + QLatin1Char(')');
}

// There are three outcomes: an empty text when nobody is seated for the cell, the place and the
// seating when there is no result yet, and otherwise one line for each thing known about the
// result.
QString cellDetails(const EventRecord &record, const CellId &cell)
{
    const std::optional<EventRecord::Seating> seat = record.seating(cell);
    if (!seat)
        return QString();
    const bool isPairs = record.state().isPairs;
    const QString where = QStringLiteral("Stół %1, rozdanie %2, runda %3")
                              .arg(record.tableName(cell))
                              .arg(seat->cell.board)
                              .arg(seat->cell.round);
    const EventRecord::CellResult *c = record.result(cell);
    if (!c)
        return where + QStringLiteral("\nBrak wyniku; grają ") + seatingText(*seat, isPairs);
    QStringList lines{where, capitalised(seatingText(*seat, isPairs))};
    const QString remarks = NormalisedRemarks(c->received.remarks);
    // A percent sign in the normalised remarks marks a split score. The contract, declarer and
    // lead are then left out, and the score is read without the wrong-lines flag.
    if (remarks.contains(QLatin1Char('%'))) {
        lines << QStringLiteral("Zapis dzielony: %1").arg(score(c->records, false));
    } else {
        QStringList played;
        // The contract is always listed; the declarer, result and lead only when something is left
        // after trimming, so no label stands without a value.
        played << QStringLiteral("kontrakt %1").arg(c->received.contract.trimmed());
        if (!c->received.declarer.trimmed().isEmpty())
            played << QStringLiteral("rozgrywa %1").arg(c->received.declarer.trimmed());
        if (!c->received.result.trimmed().isEmpty())
            played << QStringLiteral("wynik %1").arg(c->received.result.trimmed());
        if (!c->received.lead.trimmed().isEmpty())
            played << QStringLiteral("wist %1").arg(c->received.lead.trimmed());
        lines << capitalised(played.join(QStringLiteral(", ")))
              << QStringLiteral("Zapis NS: %1").arg(score(c->records, IsWrongLines(remarks)));
        // The deal known: what its contract takes double dummy.
        if (const BoardDeal *d = record.deal(seat->cell.board, seat->cell.section); d && d->dd) {
            // DoubleDummyTricks takes a TravellerLine, so one is filled with just the received
            // contract, declarer and result. When it gives no count, the line is omitted.
            TravellerLine line;
            line.contract = c->received.contract;
            line.declarer = c->received.declarer;
            line.result = c->received.result;
            // This local `tricks` hides the function of the same name, which is why the call below
            // is qualified with EventTexts.
            if (const std::optional<int> tricks = DoubleDummyTricks(line, *d->dd))
                lines << QStringLiteral("Na widne karty: %1").arg(EventTexts::tricks(*tricks));
        }
    }
    if (c->corrected)
        lines << QStringLiteral("Wynik poprawiony");
    // Shown from two entries upwards, so "razy" fits the number; a single entry gets no line.
    if (c->rows.size() > 1)
        lines << QStringLiteral("Wprowadzony %1 razy").arg(c->rows.size());
    return lines.join(QLatin1Char('\n'));
}

QString counts(const EventRecord &record)
{
    const EventRecord::Counts counts = record.counts();
    QString text = QStringLiteral("wyniki: %1/%2").arg(counts.taken).arg(counts.expected);
    // Without a valid time of the last pass the text ends after the counts; with one it reads like
    // "wyniki: 12/48, 19:05:30".
    if (record.lastPass().isValid())
        text += QStringLiteral(", ") + record.lastPass().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

QString paceSummary(const RoomPace &room)
{
    // A round of 0 or less stands for a room without results, so there is no progress to report.
    if (room.round <= 0)
        return QStringLiteral("Żaden stół nie ma jeszcze wyniku.");
    QString text = QStringLiteral("Runda %1: rundę skończyło %2 z %3 stołów").arg(room.round).arg(room.finished).arg(room.inRound);
    // The Polish locale writes a decimal comma: 7.5 becomes "7,5 min na rozdanie". Without a pace
    // this part is skipped, and the closing full stop follows either form.
    if (room.minutesPerBoard)
        text += QStringLiteral(", %1 min na rozdanie").arg(QLocale(QLocale::Polish).toString(*room.minutesPerBoard, 'f', 1));
    return text + QLatin1Char('.');
}

QStringList paceCells(const TablePace &t)
{
    // Always six cells, empty where there is nothing to say. The boards behind and the "za wolno"
    // mark come from separate fields, so one may be filled without the other.
    return {t.name,
            QString::number(t.round),
            QStringLiteral("%1 z %2").arg(t.done).arg(t.boards),
            t.sinceLast ? QStringLiteral("%1 min temu").arg(*t.sinceLast) : QStringLiteral("brak wyników"),
            t.behindBoards > 0 ? QStringLiteral("%1 rozd.").arg(t.behindBoards) : QString(),
            t.behind ? QStringLiteral("za wolno") : QString()};
}

} // namespace EventTexts
