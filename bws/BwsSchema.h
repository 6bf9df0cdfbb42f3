#pragma once

#include "bws/BwsDatabase.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>

// The .bws schema: the eleven CREATE TABLE statements in Access's own text,
// and the creation of a new database from them.

// The tables in creation order, numbered 1..11.
enum BwsTable {
    BwsClients = 1,
    BwsSection,
    BwsTables,
    BwsRoundData,
    BwsReceivedData,
    BwsIntermediateData,
    BwsBiddingData,
    BwsPlayData,
    BwsHandRecord,
    BwsPlayerNumbers,
    BwsSettings,
};

// The column a database without the play tables does without, with its comma.
inline const QString HandRecordValidationColumn = QStringLiteral("[HandRecordValidation] YESNO DEFAULT True,");

// Statement k (1..11) as Access reads it; empty for any other k. Statement 11
// is the basic or the extended Settings statement, built afresh each call.
QString BwsStatement(int k, bool extendedSettings);

// The Settings statement as CreateBwsDatabase runs it: without the play
// tables the HandRecordValidation column is cut out.
QString SettingsStatement(bool extendedSettings, bool withPlayTables);

// The same statement for the SQLite engine: Access's auto-numbered COUNTER
// becomes SQLite's autoincrementing key, a SHORT column an INTEGER one, and
// every TEXT(n) column gets a check
// of its length, so that SQLite refuses what Jet would; everything else SQLite
// reads as it is. The statement comes marked SqliteOnly().
QString SqliteStatement(const QString &accessStatement);

// The n of TEXT(n) of a column of table k (1..11); 0 when the column is not
// a text column of that table.
int BwsTextLimit(int k, const QString &column);

// The text cut to what its column holds, for values that may lose their end
// (a computer's name); values that may not are refused by their writers.
QString FitText(const QString &text, int k, const QString &column);

// The four-digit default of BM2PINcode in the extended Settings statement:
// the setting Bridgemate/BM2PINcode (organisation QVX, application brix),
// "0000" when it is absent or not four digits.
QString Bm2PinCodeDefault();

// The tables brix adds for the deals of the boards, in Access's text
// (SqliteStatement reads them for SQLite): HandEvaluation, each hand's
// double-dummy tricks in each strain and its high-card points, and
// custom_Deals, the dealer, vulnerability and par of each board.
QString HandEvaluationStatement();
QString DealInfoStatement();

// The statement without its DEFAULT clauses: how a table is made where the
// driver refuses them (no row of brix depends on them, see BwsInsert).
QString WithoutDefaults(const QString &statement);

// An INSERT into table k (1..11) of a .bws that names every column it fills:
// the columns given, then each column the schema gives a default and this
// file's table has, with that default (for Settings, the default of the
// statement the table was made from, basic or extended). No row brix writes
// depends on the engine's defaults: a table made by another program, or
// where the driver refused them, has none.
class BwsInsert
{
public:
    BwsInsert(BwsDatabase &db, int k, const QStringList &columns);
    const QString &sql() const { return m_sql; }
    // The table's name, bracketed.
    const QString &table() const { return m_table; }
    // The values of the columns given, then the defaults.
    QVariantList row(QVariantList values) const { return values << m_defaults; }

private:
    QString m_table;
    QString m_sql;
    QVariantList m_defaults;
};

// Table k (1..11) emptied and filled with the rows given (the values of
// `columns`, the defaulted columns with their defaults), in one transaction:
// on a failure the table keeps its old rows. Returns how many rows.
int32_t ReplaceRows(BwsDatabase &db, int k, const QStringList &columns, const QList<QVariantList> &rows);

// Creates an empty database file (an Access file through bwsbridge); returns
// the empty text on success, else the error's text. Fails when the file
// already exists, leaving it alone.
QString CreateBwsCatalog(const QString &path, BwsDatabase::Engine engine);

// Creates the file and its tables: 1..11, without 7, 8 and 9 (and without
// HandRecordValidation) unless withPlayTables. Returns the empty text on
// success, else the text of the first failure; tables made before it remain.
QString CreateBwsDatabase(const QString &path, bool withPlayTables, bool extendedSettings,
                          BwsDatabase::Engine engine = BwsDatabase::defaultEngine());
