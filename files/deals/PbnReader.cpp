/*
 * Reads the boards of a PBN file and stops with a BrixError at the first thing that cannot be
 * right. ReadPbnFile loads the bytes and hands them to ReadPbn, where the text is split into games
 * of tags, the "#" values are filled in from earlier games, and each game with a Board or Deal tag
 * becomes a PbnBoard. The "#" step has to come between the other two, because a board is built
 * from its own game's tags alone. Reader carries the file's name so that its errors begin with it.
 */
#include "files/deals/PbnReader.h"

#include "base/BrixError.h"
#include "base/Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <map>
#include <set>

namespace {

// Thousands of boards are a few hundred kilobytes; anything this big is no
// file of deals.
constexpr qint64 MaxPbnBytes = 64 * 1024 * 1024;

struct Tag
{
    QString name;
    QString value;
};

// The tags of one game, in the file's order.
using Game = std::vector<Tag>;

// Gives the first tag of that name in any case, or null. The pointer leads into the game's own
// vector and is good only until that vector changes.
const Tag *find(const Game &game, const char *name)
{
    for (const Tag &t : game)
        if (t.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

class Reader
{
public:
    Reader(const QString &file) : m_file(file) {}

    [[noreturn]] void fail(const QString &what) const { throw BrixError(m_file + QStringLiteral(": ") + what); }
    [[noreturn]] void failBoard(const QString &board, const QString &what) const
    {
        fail(QStringLiteral("rozdanie %1: %2").arg(board, what));
    }

    std::vector<Game> games(const QString &text) const;
    PbnBoard board(const Game &game) const;

private:
    Deal deal(const QString &board, const QString &value) const;

    QString m_file;
};

// Splits the text into games: tag pairs, comments and escape lines removed.
// An empty line ends a game; so does a Board or Deal tag that the game
// already holds (a file without empty lines between its games).
std::vector<Game> Reader::games(const QString &text) const
{
    std::vector<Game> games;
    Game current;
    auto close = [&] {
        if (!current.empty())
            games.push_back(std::move(current));
        // A vector that has been moved from has no promised content, so it is cleared before the
        // next game is collected.
        current.clear();
    };
    // Lives outside the loop over lines because a brace comment may run over several of them; an
    // empty line or a leading "%" inside one has no meaning of its own.
    bool inBrace = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // The text is split at line feeds, so a file with CR LF line ends leaves a carriage return
        // here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!inBrace && line.trimmed().isEmpty()) {
            close();
            continue;
        }
        // Only a "%" in the very first column makes an escape line; after a space it is skipped
        // like other text outside tags.
        if (!inBrace && line.startsWith(QLatin1Char('%')))
            continue;
        qsizetype i = 0;
        const qsizetype n = line.size();
        while (i < n) {
            const QChar c = line.at(i);
            if (inBrace) {
                if (c == QLatin1Char('}'))
                    inBrace = false;
                ++i;
            } else if (c == QLatin1Char('{')) {
                inBrace = true;
                ++i;
            } else if (c == QLatin1Char(';')) {
                break; // the rest of the line is a comment
            } else if (c == QLatin1Char('[')) {
                qsizetype j = i + 1;
                while (j < n && line.at(j).isSpace())
                    ++j;
                const qsizetype nameStart = j;
                while (j < n && (line.at(j).isLetterOrNumber() || line.at(j) == QLatin1Char('_')))
                    ++j;
                Tag tag;
                tag.name = line.mid(nameStart, j - nameStart);
                while (j < n && line.at(j).isSpace())
                    ++j;
                if (tag.name.isEmpty() || j >= n || line.at(j) != QLatin1Char('"'))
                    fail(QStringLiteral("nieczytelny znacznik: %1").arg(line.trimmed()));
                ++j;
                while (j < n && line.at(j) != QLatin1Char('"')) {
                    // A backslash gives way to the character after it, so an escaped quote becomes
                    // part of the value instead of ending it.
                    if (line.at(j) == QLatin1Char('\\') && j + 1 < n)
                        ++j;
                    tag.value += line.at(j);
                    ++j;
                }
                while (j < n && line.at(j) != QLatin1Char(']'))
                    ++j;
                // A tag must be complete on its own line: a value without its closing quote, or a
                // tag without its bracket, runs to the line's end and is refused here.
                if (j >= n)
                    fail(QStringLiteral("nieczytelny znacznik: %1").arg(line.trimmed()));
                i = j + 1;
                const bool repeats = (tag.name.compare(QLatin1String("Board"), Qt::CaseInsensitive) == 0
                                      || tag.name.compare(QLatin1String("Deal"), Qt::CaseInsensitive) == 0)
                    && find(current, tag.name.toLatin1().constData());
                // The old game is closed before the tag is stored, so the repeated tag becomes the
                // first of the new game. With Board 1, Deal, Board 2, Deal and no empty lines, the
                // cut falls at Board 2, and the second Deal then finds no other in its game.
                if (repeats)
                    close();
                current.push_back(std::move(tag));
            } else {
                ++i; // the auction, the play, notes' text: not read
            }
        }
    }
    // The last game may end with the file instead of an empty line.
    close();
    return games;
}

Deal Reader::deal(const QString &board, const QString &value) const
{
    // Runs of white space shrink to single spaces, so the hands can be split at one space each.
    const QString text = value.simplified();
    const std::optional<Seat> first = text.size() >= 2 && text.at(1) == QLatin1Char(':')
        ? seatFromLetter(text.at(0))
        : std::nullopt;
    if (!first)
        failBoard(board, QStringLiteral("nieczytelny zapis rozdania \"%1\" (brak pierwszej ręki, np. \"N:\")").arg(value));
    const QStringList hands = text.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (hands.size() != 4)
        failBoard(board, QStringLiteral("rozdanie musi mieć 4 ręce, a ma %1").arg(hands.size()));
    Deal d;
    std::optional<Seat> missing;
    int missingCount = 0;
    for (int k = 0; k < 4; ++k) {
        const Seat seat = nextSeat(*first, k);
        if (hands.at(k) == QLatin1String("-")) {
            // Only the seat is noted here; its cards can be worked out only after the other three
            // hands are read and counted.
            missing = seat;
            ++missingCount;
            continue;
        }
        // Empty parts are kept, because a void is an empty string between dots: "AKQ..JT98.765432"
        // still splits into four suits, with no hearts.
        const QStringList suits = hands.at(k).split(QLatin1Char('.'));
        if (suits.size() != 4)
            failBoard(board, QStringLiteral("ręka %1 \"%2\" nie ma 4 kolorów").arg(seatLetter(seat)).arg(hands.at(k)));
        for (int s = 0; s < 4; ++s) {
            const QString &cards = suits.at(s);
            for (qsizetype i = 0; i < cards.size(); ++i) {
                QString rankText(cards.at(i));
                // A ten may be written with two characters; the second is stepped over here so
                // that the "0" is not read as a card. A "1" without it is an unknown card.
                if (cards.at(i) == QLatin1Char('1') && i + 1 < cards.size() && cards.at(i + 1) == QLatin1Char('0')) {
                    rankText = QStringLiteral("10");
                    ++i;
                }
                const int rank = rankFromText(rankText);
                if (rank == 0)
                    failBoard(board, QStringLiteral("nieznana karta \"%1\" w ręce %2").arg(rankText).arg(seatLetter(seat)));
                const Suit suit = Suit(s);
                // The search covers the hands read so far and this one, and comes before the bit
                // is set; afterwards a repeated card could no longer be told from a single one.
                if (const std::optional<Seat> holder = d.holder(suit, rank)) {
                    const QString card = suitLetter(suit) + (rank == 10 ? QStringLiteral("10") : QString(rankLetter(rank)));
                    failBoard(board, *holder == seat
                                         ? QStringLiteral("karta %1 dwa razy w ręce %2").arg(card).arg(seatLetter(seat))
                                         : QStringLiteral("karta %1 i w ręce %2, i w ręce %3")
                                               .arg(card)
                                               .arg(seatLetter(*holder))
                                               .arg(seatLetter(seat)));
                }
                d.at(seat, suit) |= SuitCards(1u << rank);
            }
        }
    }
    if (missingCount > 1)
        failBoard(board, QStringLiteral("nie podano %1 rąk; uzupełnić można tylko jedną").arg(missingCount));
    // This count has to come before the missing hand is filled in. Three hands of 13 different
    // cards leave exactly 13, so the fourth needs no check of its own.
    for (int s = 0; s < 4; ++s) {
        const Seat seat = Seat(s);
        if (missing && seat == *missing)
            continue;
        if (d.count(seat) != 13)
            failBoard(board, QStringLiteral("%1 kart w ręce %2 zamiast 13").arg(d.count(seat)).arg(seatLetter(seat)));
    }
    if (missing) {
        // The rest of the pack: 13 cards, as the three hands given hold 39.
        for (int s = 0; s < 4; ++s) {
            SuitCards rest = 0x7FFC; // the deuce to the ace
            // The missing hand is still empty in this suit, so including it in the loop takes
            // nothing away. If the other three hold all spades but the ace and the three, bits 14
            // and 3 remain.
            for (int h = 0; h < 4; ++h)
                rest &= SuitCards(~d.cards[size_t(h)][size_t(s)]);
            d.at(*missing, Suit(s)) = rest;
        }
    }
    return d;
}

PbnBoard Reader::board(const Game &game) const
{
    const Tag *boardTag = find(game, "Board");
    const Tag *dealTag = find(game, "Deal");
    const QString number = boardTag ? boardTag->value.trimmed() : QString();
    // The message reads dealTag without a test: the game must hold at least one of the two tags,
    // which ReadPbn checks before calling.
    if (!boardTag)
        fail(QStringLiteral("rozdanie bez numeru (brak znacznika Board): %1").arg(dealTag->value));
    const std::optional<int32_t> n = ToInt32(number, NumberRule::Digits);
    if (!n || *n < 1)
        fail(QStringLiteral("nieprawidłowy numer rozdania \"%1\"").arg(number));
    // A Deal tag that is empty or "?" counts as missing, since a board without cards is of no use
    // to the caller.
    if (!dealTag || dealTag->value.trimmed().isEmpty() || dealTag->value.trimmed() == QLatin1String("?"))
        failBoard(number, QStringLiteral("brak rozkładu kart (znacznika Deal)"));
    PbnBoard b;
    b.board = *n;
    b.deal = deal(number, dealTag->value);
    if (const Tag *dealer = find(game, "Dealer")) {
        const QString v = dealer->value.trimmed();
        // A missing tag, an empty value and "?" all leave the dealer unset, while other text is an
        // error. The vulnerability below is treated the same way.
        if (v.size() == 1 && seatFromLetter(v.at(0)))
            b.dealer = seatFromLetter(v.at(0));
        else if (!v.isEmpty() && v != QLatin1String("?"))
            failBoard(number, QStringLiteral("nieznany rozdający \"%1\"").arg(v));
    }
    if (const Tag *vulnerable = find(game, "Vulnerable")) {
        const QString v = vulnerable->value.trimmed();
        if (const std::optional<Vulnerability> known = vulnerabilityFromCode(v))
            b.vulnerable = *known;
        else if (!v.isEmpty() && v != QLatin1String("?"))
            failBoard(number, QStringLiteral("nieznane założenia \"%1\"").arg(vulnerable->value));
    }
    return b;
}

} // namespace

std::vector<PbnBoard> ReadPbn(const QByteArray &bytes, const QString &fileName)
{
    QByteArray data = bytes;
    // Read as Latin-1, the UTF-8 mark would become three characters ahead of the first line, and a
    // "%" there would no longer stand in the first column.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // The tags brix reads are plain ASCII; names and notes may be in any
    // 8-bit code page, which Latin-1 reads without loss of a byte.
    const QString text = QString::fromLatin1(data);
    const Reader reader(fileName);
    std::vector<Game> games = reader.games(text);

    // "#" takes the value of the game before.
    std::map<QString, QString> previous;
    for (Game &game : games) {
        for (Tag &t : game) {
            const QString key = t.name.toLower();
            if (t.value == QLatin1String("#")) {
                const auto it = previous.find(key);
                // With no earlier value to take, the tag becomes empty, which the board's checks
                // then treat as not given.
                t.value = it == previous.end() ? QString() : it->second;
            }
        }
        // Resolved values are stored, so "NS", "#", "#" in three games gives NS in each. Storing
        // waits until the whole game is resolved, so a "#" never picks up a value from its own
        // game.
        for (const Tag &t : game)
            previous[t.name.toLower()] = t.value;
    }

    std::vector<PbnBoard> boards;
    std::set<int32_t> seen;
    for (const Game &game : games) {
        if (!find(game, "Board") && !find(game, "Deal"))
            continue; // the file's own header, or a game of notes only
        PbnBoard b = reader.board(game);
        // The insertion fails when the number is already in the set, so each board number is
        // returned at most once, in the file's order.
        if (!seen.insert(b.board).second)
            reader.failBoard(QString::number(b.board), QStringLiteral("numer występuje w pliku dwa razy"));
        boards.push_back(std::move(b));
    }
    if (boards.empty())
        reader.fail(QStringLiteral("w pliku nie ma żadnego rozdania"));
    return boards;
}

std::vector<PbnBoard> ReadPbnFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw BrixError(QStringLiteral("%1: nie można otworzyć pliku (%2)").arg(path, f.errorString()));
    // The size is checked before reading, so that an oversized file is refused without being
    // loaded into memory.
    if (f.size() > MaxPbnBytes)
        throw BrixError(QStringLiteral("%1: plik jest za duży na plik rozdań").arg(path));
    const QByteArray bytes = f.readAll();
    // readAll returns whatever it got when reading breaks off, so only the file's error state
    // tells a short read from a complete one.
    if (f.error() != QFileDevice::NoError)
        throw BrixError(QStringLiteral("%1: błąd odczytu (%2)").arg(path, f.errorString()));
    // Only the name without its folders goes on, as the prefix of the reader's messages.
    return ReadPbn(bytes, QFileInfo(path).fileName());
}
