#pragma once

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

class BwsDatabase;

// The terminals' behaviour in the .bws: the Settings table. Bridgemate Pro
// Control reads one row. Every statement on it is here.
namespace SettingsTable {

// The first row with every column the table has; throws BrixError when the
// table is empty.
QSqlRecord firstRow(BwsDatabase &db);

// Every row replaced by one: the columns given with their values, every
// other column the schema gives a default with that default.
void replace(BwsDatabase &db, const QStringList &columns, const QVariantList &values);

// The columns set in every row (should a database carry more than one, they
// all get the director's choice).
void set(BwsDatabase &db, const QStringList &columns, const QVariantList &values);

} // namespace SettingsTable
