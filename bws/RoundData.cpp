/*
 * Reads, queries and rewrites the movement through BwsDatabase. read() first asks the catalog
 * which columns exist, builds a SELECT whose result positions are the same for any .bws, and turns
 * the values into RoundDataRow by those positions. replace() goes the other way, deleting and
 * inserting under one transaction. The order of fields in the struct, in the SELECT and in the
 * INSERT is matched by hand, so a new column has to be added at the same place in each.
 */
#include "bws/RoundData.h"

#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>

namespace {

// A value that is NULL, is no number or does not fit 32 bits comes back empty instead of cut:
// 3000000000 lies above 2147483647 and gives nothing.
std::optional<int32_t> intOrEmpty(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(n);
}

} // namespace

namespace RoundData {

std::vector<RoundDataRow> read(BwsDatabase &db, Order order)
{
    const QSqlRecord columns = db.database().record(QStringLiteral("RoundData"));
    // A column the table lacks is selected as the literal NULL, so the positions 0 to 10 used
    // below never shift. With an empty catalog record the real names are used, and the SELECT
    // itself then fails with the engine's message.
    auto column = [&columns](const QString &name) {
        return columns.isEmpty() || columns.indexOf(name) >= 0 ? bq(name) : QStringLiteral("NULL");
    };
    QString sql = QStringLiteral("SELECT [Section],[Table],[Round],") + column(QStringLiteral("custom_Tarn"))
        + QLatin1Char(',') + column(QStringLiteral("custom_Komp")) + QLatin1Char(',') + column(QStringLiteral("LowBoard"))
        + QLatin1Char(',') + column(QStringLiteral("HighBoard")) + QLatin1Char(',') + column(QStringLiteral("NSPair"))
        + QLatin1Char(',') + column(QStringLiteral("EWPair")) + QLatin1Char(',') + column(QStringLiteral("custom_S"))
        + QLatin1Char(',') + column(QStringLiteral("custom_W")) + QStringLiteral(" FROM [RoundData]");
    if (order == Order::Play) {
        sql += QStringLiteral(" ORDER BY [Round],[Section],[Table]");
        // Only columns that exist can be sorted by: with LowBoard but no custom_Komp the order is
        // round, section, table, first board.
        for (const QString &name : {QStringLiteral("custom_Komp"), QStringLiteral("LowBoard")})
            if (columns.isEmpty() || columns.indexOf(name) >= 0)
                sql += QLatin1Char(',') + bq(name);
    }
    std::vector<RoundDataRow> rows;
    QSqlQuery q = db.exec(sql);
    while (q.next()) {
        const auto section = intOrEmpty(q.value(0));
        const auto table = intOrEmpty(q.value(1));
        const auto round = intOrEmpty(q.value(2));
        if (!section || !table || !round)
            continue; // a row nobody can be placed at
        // The values follow the field order of RoundDataRow. Slot, board set and boards stay empty
        // when the database has no number, while pairs and players turn into 0, which stands for
        // nobody.
        rows.push_back(RoundDataRow{*section, *table, *round, intOrEmpty(q.value(3)), intOrEmpty(q.value(4)),
                                    intOrEmpty(q.value(5)), intOrEmpty(q.value(6)),
                                    intOrEmpty(q.value(7)).value_or(0), intOrEmpty(q.value(8)).value_or(0),
                                    intOrEmpty(q.value(9)).value_or(0), intOrEmpty(q.value(10)).value_or(0)});
    }
    q.finish();
    return rows;
}

bool hasSlot(BwsDatabase &db, int32_t section, int32_t table, int32_t round, int32_t boardSet)
{
    // COUNT(*) gives one row even when nothing matches, so the answer is 0 and not an empty
    // result. A row whose custom_Komp is NULL matches no board set.
    return db.queryInt(QStringLiteral("SELECT COUNT(*) FROM [RoundData] WHERE [Section]=? AND [Table]=? AND [Round]=? "
                                      "AND [custom_Komp]=?"),
                       {section, table, round, boardSet})
        > 0;
}

void replace(BwsDatabase &db, const std::vector<RoundDataRow> &rows)
{
    // Opened before the DELETE, so that the deletion and the inserts take effect together at
    // commit(). An empty `rows` leaves the table empty.
    BwsDatabase::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM [RoundData]"));
    const BwsInsert columns(db, BwsRoundData,
                            QStringLiteral("Section,Table,Round,NSPair,EWPair,LowBoard,HighBoard,custom_Tarn,"
                                           "custom_Komp,custom_S,custom_W")
                                .split(QLatin1Char(',')));
    QSqlQuery insert = db.prepare(columns.sql());
    // An empty optional is handed on as a null QVariant, whereas a pair or player 0 goes in as the
    // number 0.
    auto value = [](const std::optional<int32_t> &v) { return v ? QVariant(*v) : QVariant(); };
    // One prepared statement serves all rows; the values must stand in the order of the column
    // list above.
    for (const RoundDataRow &r : rows)
        db.run(insert, columns.row({r.section, r.table, r.round, r.nsPair, r.ewPair, value(r.lowBoard),
                                    value(r.highBoard), value(r.tarn), value(r.komp), r.south, r.west}));
    // The statement is finished while the transaction is still open, so that nothing is pending on
    // the connection at commit.
    insert.finish();
    transaction.commit();
}

} // namespace RoundData
