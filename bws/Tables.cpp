/*
 * Fills and reads the tables that place the terminals. The replace functions turn plain structs
 * into lists of values, in the order of the column names beside them, and leave the writing to
 * ReplaceRows. The two readers of PlayerNumbers differ only in their SELECT and share seatRows().
 * Typist fills in numbers at seats that already have a row.
 */
#include "bws/Tables.h"

#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"
#include "bws/JetSql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Columns are taken by position: section, table, direction, number. A SELECT with only the first
// three is fine, because QSqlRecord gives an invalid value for position 3 and the number stays
// empty.
std::vector<SeatNumber> seatRows(BwsDatabase &db, const QString &sql)
{
    std::vector<SeatNumber> out;
    for (const QSqlRecord &r : db.rows(sql))
        out.push_back({r.value(0), r.value(1), r.value(2).toString(), r.value(3).toString()});
    return out;
}

} // namespace

namespace SectionTable {

int32_t replace(BwsDatabase &db, const std::vector<SectionRow> &rows)
{
    QList<QVariantList> values;
    for (const SectionRow &r : rows)
        values.append({r.id, r.letter, r.tables, r.missingPair});
    return ReplaceRows(db, BwsSection, {QStringLiteral("ID"), QStringLiteral("Letter"), QStringLiteral("Tables"),
                                        QStringLiteral("MissingPair")},
                       values);
}

} // namespace SectionTable

namespace TablesTable {

int32_t replace(BwsDatabase &db, const std::vector<TablePlace> &places, int32_t computerId)
{
    QList<QVariantList> values;
    for (const TablePlace &p : places)
        values.append({p.section, p.table, computerId});
    return ReplaceRows(db, BwsTables, {QStringLiteral("Section"), QStringLiteral("Table"), QStringLiteral("ComputerID")},
                       values);
}

} // namespace TablesTable

namespace PlayerNumbers {

int32_t replace(BwsDatabase &db, const std::vector<TablePlace> &places)
{
    QList<QVariantList> values;
    // Two places give eight rows. Number is not among the columns given.
    for (const TablePlace &p : places)
        for (const char *d : {"N", "E", "S", "W"})
            values.append({p.section, p.table, QString::fromLatin1(d)});
    return ReplaceRows(db, BwsPlayerNumbers,
                       {QStringLiteral("Section"), QStringLiteral("Table"), QStringLiteral("Direction")}, values);
}

std::vector<SeatNumber> inWritingOrder(BwsDatabase &db)
{
    QString sql = QStringLiteral("SELECT [Section],[Table],[Direction],[Number] FROM [PlayerNumbers]");
    if (db.engine() == BwsDatabase::Engine::Sqlite)
        sql = SqliteOnly(sql + QStringLiteral(" ORDER BY rowid"));
    return seatRows(db, sql);
}

std::vector<SeatNumber> seats(BwsDatabase &db)
{
    // Number is left out on purpose: with it, DISTINCT would return a seat twice when two rows
    // hold different numbers.
    return seatRows(db, QStringLiteral("SELECT DISTINCT [Section],[Table],[Direction] FROM [PlayerNumbers] "
                                       "ORDER BY [Section],[Table],[Direction]"));
}

// Keeps a reference to the database, which must therefore outlive the Typist.
Typist::Typist(BwsDatabase &db)
    : m_db(db), m_update(std::make_unique<QSqlQuery>(db.prepare(QStringLiteral(
                    "UPDATE [PlayerNumbers] SET [Number] = ? WHERE [Section] = ? AND [Table] = ? AND [Direction] = ?"))))
{
}

// Defined here because the header only declares QSqlQuery, and unique_ptr needs the complete type
// to delete it.
Typist::~Typist()
{
    m_update->finish();
}

void Typist::type(const SeatNumber &seat)
{
    // The number comes first because SET stands before WHERE in the statement. Each row of the
    // seat is changed; a seat without a row changes nothing and raises no error.
    m_db.run(*m_update, {seat.number, seat.section, seat.table, seat.direction});
}

} // namespace PlayerNumbers
