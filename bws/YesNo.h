#pragma once

#include <QVariant>

// A yes/no column of the .bws as the driver hands it over. Access gives a
// boolean, SQLite an integer (1, or -1 where Access's own True was copied),
// and an ODBC driver that does not know the column's type gives its text:
// "1", "-1", "0", or "True"/"False" where the value was stored as a word.
// NULL reads as no, as the database components read it.
bool ReadYesNo(const QVariant &value);
