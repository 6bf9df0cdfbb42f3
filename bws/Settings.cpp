/*
 * Reads, replaces and updates the Settings table with short statements passed to BwsDatabase and
 * ReplaceRows.
 */
#include "bws/Settings.h"

#include "base/BrixError.h"
#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"

namespace SettingsTable {

QSqlRecord firstRow(BwsDatabase &db)
{
    // No ORDER BY: the first row is whichever the engine returns first.
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT * FROM [Settings]"));
    if (rows.isEmpty())
        throw BrixError(db.path() + QStringLiteral(": tabela [Settings] jest pusta"));
    return rows.first();
}

void replace(BwsDatabase &db, const QStringList &columns, const QVariantList &values)
{
    ReplaceRows(db, BwsSettings, columns, {values});
}

// Values are bound by position, so columns[i] takes values[i], and both lists need the same
// length: columns A and B give two assignments with a "?" each. At least one column is needed for
// a valid statement.
void set(BwsDatabase &db, const QStringList &columns, const QVariantList &values)
{
    QStringList assignments;
    for (const QString &c : columns)
        assignments << bq(c) + QStringLiteral(" = ?");
    db.exec(QStringLiteral("UPDATE [Settings] SET ") + assignments.join(QStringLiteral(", ")), values);
}

} // namespace SettingsTable
