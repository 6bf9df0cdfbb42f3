#pragma once

#include "files/results/RowRecords.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>

class QSqlQuery;

// A ReceivedData row as the terminals' server stored it, read the one way
// every reader of results reads it (the pass and the check).

// The columns read, in this order, for a SELECT: ID first, Erased last.
QString ReceivedRowColumns();
constexpr int ReceivedRowColumnCount = 11;

struct ReceivedRow
{
    int64_t id = 0;
    // Where it was entered, as the database gives it (a row that cannot be
    // placed may hold anything here).
    QVariant section, table, round, board;
    ReceivedResult result; // result.board: the board as a whole number, 0 when it is none
    // The columns after ID as read, to see later whether the row changed.
    QVariantList values;
};

// The row at the query's current position, its first ReceivedRowColumnCount
// columns those of ReceivedRowColumns().
ReceivedRow ReadReceivedRow(const QSqlQuery &query);
