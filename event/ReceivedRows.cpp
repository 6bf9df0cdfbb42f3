/*
 * Builds a row by column position, so the select list, the numeric indexes in the reader and
 * ReceivedRowColumnCount must change together.
 */
#include "event/ReceivedRows.h"

#include "bws/YesNo.h"

#include <QSqlQuery>

QString ReceivedRowColumns()
{
    return QStringLiteral("[ID],[Section],[Table],[Round],[Board],[NS/EW],[Contract],[Result],[LeadCard],[Remarks],[Erased]");
}

ReceivedRow ReadReceivedRow(const QSqlQuery &q)
{
    ReceivedRow r;
    // Starts after ID, so values[0] is Section and values[9] is Erased: ten entries for eleven
    // columns.
    for (int i = 1; i < ReceivedRowColumnCount; ++i)
        r.values << q.value(i);
    r.id = q.value(0).toLongLong();
    r.section = q.value(1);
    r.table = q.value(2);
    r.round = q.value(3);
    r.board = q.value(4);
    r.result.board = q.value(4).toInt();
    r.result.declarer = q.value(5).toString();
    r.result.contract = q.value(6).toString();
    r.result.result = q.value(7).toString();
    r.result.lead = q.value(8).toString();
    r.result.remarks = q.value(9).toString();
    r.result.erased = ReadYesNo(q.value(10));
    return r;
}
