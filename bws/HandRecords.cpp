/*
 * Stores the deals of the boards in a .bws and reads them back from three tables joined by section
 * and board: HandRecord has the cards, HandEvaluation the tricks and points, custom_Deals the
 * dealer, vulnerability and par. All three must exist before replace, and ensureTables makes the
 * missing ones; read does without them. A HandRecord with other columns is caught by
 * layoutProblem, which makes ensureTables throw and read return nothing. Column lists and value
 * loops share one order, seat first, then suit or strain, and can only be changed together.
 */
#include "bws/HandRecords.h"

#include "base/BrixError.h"
#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <map>

namespace {

// Position matters as much as spelling: the loops cast the same index to Seat, Suit or Strain, so
// North is 0 and Notrump is 4.
const char *const Seats[] = {"North", "East", "South", "West"};
const char *const Suits[] = {"Spades", "Hearts", "Diamonds", "Clubs"};
const char *const Strains[] = {"Spades", "Hearts", "Diamonds", "Clubs", "Notrump"};

// The seat is the outer loop, so part i of seat h stands at h * count + i, the position that
// replace and read count on. parts must have at least count entries.
QString columnsOf(const char *const *parts, int count, const QString &suffix = QString())
{
    QStringList columns;
    for (const char *seat : Seats)
        for (int i = 0; i < count; ++i)
            columns << bq(QLatin1String(seat) + QLatin1String(parts[i]) + suffix);
    return columns.join(QLatin1Char(','));
}

QString handColumns()
{
    return columnsOf(Suits, 4);
}

QString evaluationColumns()
{
    QString columns = columnsOf(Strains, 5);
    // The points follow all 20 trick columns and are not mixed in with each seat.
    for (const char *seat : Seats)
        columns += QLatin1Char(',') + bq(QLatin1String(seat) + QLatin1String("Hcp"));
    return columns;
}

// marks(3) gives "?,?,?". The number has to equal the columns named in the same INSERT.
QString marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

// A suit as HandRecord holds it; nothing for a text that is no suit.
std::optional<SuitCards> suitFromText(const QString &text)
{
    // One bit for each rank, so the order of the cards in the text does not matter. Empty text
    // gives 0, a void, which is different from returning nothing.
    SuitCards cards = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString rank(text.at(i));
        // A ten written as 10 is two characters but one card, so the index also steps over the
        // zero. A 1 without a 0 after it goes to rankFromText as it stands.
        if (text.at(i) == QLatin1Char('1') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('0')) {
            rank = QStringLiteral("10");
            ++i;
        }
        const int r = rankFromText(rank);
        // A bit already set means the card is there twice, as in AKA, and the whole suit is
        // refused.
        if (r == 0 || (cards & (1u << r)))
            return std::nullopt;
        cards |= SuitCards(1u << r);
    }
    return cards;
}

// Four hands of thirteen cards with no card in two hands make 52 different cards, so the pack is
// full without looking for each card.
bool complete(const Deal &deal)
{
    for (int s = 0; s < 4; ++s) {
        if (deal.count(Seat(s)) != 13)
            return false;
        SuitCards all = 0;
        for (int h = 0; h < 4; ++h) {
            if (all & deal.cards[size_t(h)][size_t(s)])
                return false;
            all |= deal.cards[size_t(h)][size_t(s)];
        }
    }
    return true;
}

// The par contracts in one text: "4S:NS 5Dx:EW-2 3N:N+1".
QString parText(const ParResult &par)
{
    QStringList out;
    for (const ParContract &c : par.contracts) {
        // The strain's number picks the letter, so SHDCN must follow the order of Strain and be
        // the same in parFromText.
        QString t = QString::number(c.level) + QLatin1Char("SHDCN"[int(c.strain)]) + (c.doubled ? QStringLiteral("x") : QString())
            + QLatin1Char(':');
        for (const Seat s : c.seats)
            t += seatLetter(s);
        if (c.overTricks > 0)
            t += QStringLiteral("+%1").arg(c.overTricks);
        if (c.underTricks > 0)
            t += QStringLiteral("-%1").arg(c.underTricks);
        out << t;
    }
    return out.join(QLatin1Char(' '));
}

std::optional<ParResult> parFromText(int32_t score, const QString &text)
{
    ParResult par;
    par.score = score;
    // Empty text gives a par with its score and no contracts. One contract that cannot be read
    // drops the whole par, so that no partial list is returned.
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        // Level and strain must stand before the colon; a missing colon is -1 and fails here too.
        // In "5Dx:EW-2" the colon is at 3, which gives level 5, strain 2 of SHDCN, the x for
        // doubled, the seats E and W, and 2 undertricks.
        if (colon < 2)
            return std::nullopt;
        ParContract c;
        c.level = item.left(1).toInt();
        const int strain = QStringLiteral("SHDCN").indexOf(item.at(1));
        if (c.level < 1 || c.level > 7 || strain < 0)
            return std::nullopt;
        c.strain = Strain(strain);
        c.doubled = item.mid(2, colon - 2) == QLatin1String("x");
        qsizetype i = colon + 1;
        // The seats end at the first character that is no seat letter. The size is tested first
        // because a contract without overtricks or undertricks ends with its seats.
        while (i < item.size() && seatFromLetter(item.at(i)))
            c.seats.push_back(*seatFromLetter(item.at(i++)));
        const QString rest = item.mid(i);
        if (rest.startsWith(QLatin1Char('+')))
            c.overTricks = rest.mid(1).toInt();
        else if (rest.startsWith(QLatin1Char('-')))
            c.underTricks = rest.mid(1).toInt();
        par.contracts.push_back(c);
    }
    return par;
}

using Key = std::pair<int32_t, int32_t>;

} // namespace

namespace HandRecords {

QString layoutProblem(BwsDatabase &db)
{
    // These are shared by all threads and connections, hence the lock, held until the return.
    // logged keeps a second connection to the same file from repeating the warning.
    static QMutex mutex;
    static QHash<QString, QString> checked; // by connection
    static QSet<QString> logged;
    const QMutexLocker lock(&mutex);
    const QString connection = db.database().connectionName();
    const auto known = checked.constFind(connection);
    if (known != checked.constEnd())
        return *known;
    const QSqlRecord record = db.database().record(QStringLiteral("HandRecord"));
    // Nothing is put in checked here, so the table is examined on a later call, once it has been
    // created.
    if (record.isEmpty())
        return {}; // not there (yet): nothing to check
    QStringList missing;
    // The brackets belong to SQL, while a QSqlRecord holds bare names. Additional columns are no
    // problem, and indexOf() ignores case.
    for (const QString &column : (QStringLiteral("Section,Board,") + handColumns().remove(QLatin1Char('[')).remove(QLatin1Char(']')))
                                     .split(QLatin1Char(',')))
        if (record.indexOf(column) < 0)
            missing << column;
    QString problem;
    if (!missing.isEmpty()) {
        problem = db.path()
                  + QStringLiteral(": tabela HandRecord ma inny układ, niż czytają go pierniczki (brak kolumn: %1); "
                                   "rozdania tej bazy nie są ani czytane, ani zapisywane")
                        .arg(missing.join(QStringLiteral(", ")));
        if (!logged.contains(problem)) {
            logged.insert(problem);
            qWarning("%s", qUtf8Printable(problem));
        }
    }
    // A good result is remembered as well, as empty text, and the columns are not looked at again
    // for this connection name.
    checked.insert(connection, problem);
    return problem;
}

void ensureTables(BwsDatabase &db)
{
    // Comes before any CREATE, so that a file with a different HandRecord gets no new tables
    // either.
    if (const QString problem = layoutProblem(db); !problem.isEmpty())
        throw BrixError(problem);
    const QStringList present = db.database().tables();
    auto has = [&](const char *name) { return present.contains(QLatin1String(name), Qt::CaseInsensitive); };
    auto create = [&](const QString &statement) {
        db.exec(db.engine() == BwsDatabase::Engine::Sqlite ? SqliteStatement(statement) : statement);
    };
    if (!has("HandRecord"))
        create(BwsStatement(BwsHandRecord, false));
    if (!has("HandEvaluation"))
        create(HandEvaluationStatement());
    if (!has("custom_Deals"))
        create(DealInfoStatement());
}

// The hands' values with every void as NULL.
static QVariantList nullVoids(QVariantList hands)
{
    // Starts at 2 to pass over section and board. The NULL keeps the type of text for the driver.
    for (qsizetype i = 2; i < hands.size(); ++i)
        if (hands[i].toString().isEmpty())
            hands[i] = QVariant(QMetaType::fromType<QString>());
    return hands;
}

void replace(BwsDatabase &db, const std::vector<StoredDeal> &deals)
{
    // No transaction is started here: whether the deals are stored together or one by one is up to
    // the caller.
    QSqlQuery removeHands = db.prepare(QStringLiteral("DELETE FROM [HandRecord] WHERE [Section]=? AND [Board]=?"));
    QSqlQuery removeEvaluation =
        db.prepare(QStringLiteral("DELETE FROM [HandEvaluation] WHERE [Section]=? AND [Board]=?"));
    QSqlQuery removeInfo = db.prepare(QStringLiteral("DELETE FROM [custom_Deals] WHERE [Section]=? AND [Board]=?"));
    // 18 marks: section, board and 4 hands of 4 suits.
    QSqlQuery insertHands = db.prepare(QStringLiteral("INSERT INTO [HandRecord] ([Section],[Board],") + handColumns()
                                       + QStringLiteral(") VALUES (") + marks(18) + QLatin1Char(')'));
    // 26 marks: section, board, 20 trick counts and 4 point counts.
    QSqlQuery insertEvaluation =
        db.prepare(QStringLiteral("INSERT INTO [HandEvaluation] ([Section],[Board],") + evaluationColumns()
                   + QStringLiteral(") VALUES (") + marks(26) + QLatin1Char(')'));
    QSqlQuery insertInfo = db.prepare(QStringLiteral("INSERT INTO [custom_Deals] ([Section],[Board],[Dealer],"
                                                     "[Vulnerable],[ParScore],[ParContracts]) VALUES (?,?,?,?,?,?)"));
    // Set once a row has gone in with NULL voids, so that later rows use NULL at once and do not
    // fail first.
    bool zeroLengthRefused = false;
    for (const StoredDeal &d : deals) {
        const QVariantList key{d.section, d.board};
        // All three tables are cleared even when the new deal has no evaluation, or the tricks of
        // the old cards would stay beside the new ones. If a section and board come twice in
        // deals, the later one remains.
        db.run(removeHands, key);
        db.run(removeEvaluation, key);
        db.run(removeInfo, key);
        // A void is zero-length text, as the terminals read it; a null
        // QString would be bound as NULL, which a reader may take for a
        // hand record that is not there.
        QVariantList hands = key;
        bool voids = false;
        for (int h = 0; h < 4; ++h)
            for (int s = 0; s < 4; ++s) {
                const QString cards = suitText(d.deal.deal.at(Seat(h), Suit(s)));
                voids = voids || cards.isEmpty();
                hands << (cards.isEmpty() ? QStringLiteral("") : cards);
            }
        try {
            db.run(insertHands, zeroLengthRefused ? nullVoids(hands) : hands);
        } catch (const BrixBusyError &) {
            throw;
        } catch (const BrixError &e) {
            // A HandRecord made by another program may refuse zero-length
            // text; its voids are then stored as NULL. Anything else that
            // fails fails again below, and is reported as it is.
            if (!voids || zeroLengthRefused)
                throw;
            // A deal without a void does not get here, since zero-length text cannot be the cause.
            // A failure of this second attempt goes to the caller.
            db.run(insertHands, nullVoids(hands));
            zeroLengthRefused = true;
            qWarning("HandRecord refuses zero-length text (%s); its void suits are stored as NULL",
                     qUtf8Printable(e.text()));
        }
        if (d.deal.dd) {
            QVariantList evaluation = key;
            for (int h = 0; h < 4; ++h)
                for (int strain = 0; strain < 5; ++strain)
                    evaluation << d.deal.dd->at(Strain(strain), Seat(h));
            // Written for other readers of the table; read does not fetch the points, as the cards
            // give them again.
            for (int h = 0; h < 4; ++h)
                evaluation << d.deal.deal.hcp(Seat(h));
            db.run(insertEvaluation, evaluation);
        }
        // This row is written for every deal, with NULL for what is unknown, so that a missing par
        // is not mistaken for a score of 0.
        db.run(insertInfo, {d.section, d.board,
                            d.deal.dealer ? QVariant(QString(seatLetter(*d.deal.dealer))) : QVariant(QMetaType::fromType<QString>()),
                            d.deal.vulnerable ? QVariant(vulnerabilityCode(*d.deal.vulnerable))
                                              : QVariant(QMetaType::fromType<QString>()),
                            d.deal.par ? QVariant(d.deal.par->score) : QVariant(QMetaType::fromType<int>()),
                            d.deal.par ? QVariant(parText(*d.deal.par)) : QVariant(QMetaType::fromType<QString>())});
    }
    for (QSqlQuery *q : {&removeHands, &removeEvaluation, &removeInfo, &insertHands, &insertEvaluation, &insertInfo})
        q->finish();
}

std::vector<StoredDeal> read(BwsDatabase &db)
{
    const QStringList present = db.database().tables();
    auto has = [&](const char *name) { return present.contains(QLatin1String(name), Qt::CaseInsensitive); };
    // The map joins the tables and sorts the result. HandRecord decides which deals exist; a
    // second row with the same section and board replaces the first.
    std::map<Key, StoredDeal> deals;
    if (!has("HandRecord"))
        return {};
    if (!layoutProblem(db).isEmpty())
        return {};
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT [Section],[Board],") + handColumns()
                                       + QStringLiteral(" FROM [HandRecord]"))) {
        StoredDeal d;
        d.section = r.value(0).toInt();
        d.board = r.value(1).toInt();
        bool readable = true;
        for (int h = 0; h < 4 && readable; ++h)
            for (int s = 0; s < 4 && readable; ++s) {
                // South's hearts, for example, are column 2 + 2 * 4 + 1 = 11. A NULL turns into
                // empty text, so a void reads the same whichever way replace stored it.
                const std::optional<SuitCards> cards = suitFromText(r.value(2 + h * 4 + s).toString().trimmed());
                readable = cards.has_value();
                if (cards)
                    d.deal.deal.at(Seat(h), Suit(s)) = *cards;
            }
        // A row another program left half filled is no deal.
        if (readable && complete(d.deal.deal))
            deals[{d.section, d.board}] = d;
    }
    if (has("HandEvaluation"))
        for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT [Section],[Board],") + evaluationColumns()
                                           + QStringLiteral(" FROM [HandEvaluation]"))) {
            // An evaluation whose cards are absent or were refused belongs to no deal and is
            // passed over.
            const auto it = deals.find({r.value(0).toInt(), r.value(1).toInt()});
            if (it == deals.end())
                continue;
            DdTable table;
            bool readable = true;
            for (int h = 0; h < 4; ++h)
                for (int strain = 0; strain < 5; ++strain) {
                    // South in notrump is column 2 + 2 * 5 + 4 = 16; the points begin at 22. NULL
                    // needs its own test because toInt() makes it 0, a valid number of tricks.
                    const QVariant v = r.value(2 + h * 5 + strain);
                    const int tricks = v.toInt();
                    readable = readable && !v.isNull() && tricks >= 0 && tricks <= 13;
                    table.tricks[size_t(strain)][size_t(h)] = int8_t(tricks);
                }
            // All 20 counts or none: a single bad one leaves the deal without a table.
            if (readable)
                it->second.deal.dd = table;
        }
    if (has("custom_Deals"))
        for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT [Section],[Board],[Dealer],[Vulnerable],[ParScore],"
                                                          "[ParContracts] FROM [custom_Deals]"))) {
            const auto it = deals.find({r.value(0).toInt(), r.value(1).toInt()});
            if (it == deals.end())
                continue;
            BoardDeal &d = it->second.deal;
            const QString dealer = r.value(2).toString();
            if (dealer.size() == 1)
                d.dealer = seatFromLetter(dealer.at(0));
            d.vulnerable = vulnerabilityFromCode(r.value(3).toString());
            // The score alone decides whether there is a par; with empty contract text it is a par
            // without contracts.
            if (!r.value(4).isNull())
                d.par = parFromText(r.value(4).toInt(), r.value(5).toString());
        }
    // The map's order carries over: by section, then by board.
    std::vector<StoredDeal> out;
    for (auto &[key, d] : deals)
        out.push_back(std::move(d));
    return out;
}

} // namespace HandRecords
