/*
 * Reads, marks, corrects and appends rows of [ReceivedData]. The reads that return whole rows
 * share one column list and readRow(), which ties its order to fixed indexes. The slot number
 * picks the mark column: unmarked() gives the rows whose mark is 0 or NULL, setMarks() sets or
 * clears it, and storeCorrection() clears it along with the new values, so that the row comes up
 * as unmarked again. Only Appender keeps anything between calls, its prepared INSERT.
 */
#include "bws/ReceivedData.h"

#include "base/BrixError.h"
#include "bws/BwsDatabase.h"
#include "bws/JetSql.h"
#include "bws/YesNo.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {

// The columns read, in this order: ID first, Erased last.
const QString RowColumns = QStringLiteral("[ID],[Section],[Table],[Round],[Board],[NS/EW],[Contract],[Result],"
                                          "[LeadCard],[Remarks],[DateLog],[TimeLog],[Erased]");
// Must equal the number of columns in RowColumns: readRow() loops up to it, and all() finds the
// mark at this index, right after [Erased].
constexpr int RowColumnCount = 13;

// When the terminal stored a row: DateLog's day and TimeLog's time, as the
// driver gives them (a date, a time, a date and time, or their text);
// invalid when either is missing.
QDateTime enteredAt(const QVariant &date, const QVariant &time)
{
    if (date.isNull() || time.isNull())
        return {};
    // As text only the first ten characters count, the ISO date; a time after them is dropped.
    const QDate day = date.typeId() == QMetaType::QString
        ? QDate::fromString(date.toString().trimmed().left(10), Qt::ISODate)
        : date.toDate();
    QTime at;
    if (time.typeId() == QMetaType::QString) {
        // "13:57:42", or a whole date and time ("1899-12-30 13:57:42")
        const QString text = time.toString().trimmed();
        // The blank becomes ISO's T for parsing, and only the time is kept, so the 1899 day plays
        // no part.
        at = text.contains(QLatin1Char(' ')) || text.contains(QLatin1Char('T'))
            ? QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate).time()
            : QTime::fromString(text, Qt::ISODate);
    } else if (time.typeId() == QMetaType::QDateTime) {
        at = time.toDateTime().time();
    } else {
        at = time.toTime();
    }
    if (!day.isValid() || !at.isValid())
        return {};
    return QDateTime(day, at);
}

// A yes/no column that is NULL reads as no (YesNo.h): a table made without
// its defaults leaves NULL where the terminals' server sets nothing.
const QString NotErased = QStringLiteral("([Erased]=0 OR [Erased] IS NULL)");

// The query must select RowColumns first and in order. values skips the ID, so column i lands at
// index i - 1: [Section] at 0, [Erased], as the driver gave it, at 11.
ReceivedRow readRow(const QSqlQuery &q)
{
    ReceivedRow r;
    for (int i = 1; i < RowColumnCount; ++i)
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
    r.result.entered = enteredAt(q.value(10), q.value(11));
    r.result.erased = ReadYesNo(q.value(12));
    return r;
}

// where starts with a blank, as it is joined straight to the table name; its ? are filled from
// values in order. Rows come in rising ID, and no match gives an empty vector.
std::vector<ReceivedRow> readRows(BwsDatabase &db, const QString &where, const QVariantList &values = {})
{
    std::vector<ReceivedRow> rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ") + RowColumns + QStringLiteral(" FROM [ReceivedData]") + where
                              + QStringLiteral(" ORDER BY [ID]"),
                          values);
    while (q.next())
        rows.push_back(readRow(q));
    q.finish();
    return rows;
}

QString mark(int32_t processedSlot)
{
    return bq(ProcessedColumn(processedSlot));
}

// int64_t is long on some platforms, for which QVariant has no constructor of its own; qlonglong
// binds the same way on all.
QVariant id(int64_t value)
{
    return QVariant::fromValue<qlonglong>(value);
}

} // namespace

// Slot 3 gives Processed3; 0, 5 or any other number outside 1 to 4 gives plain Processed.
QString ProcessedColumn(int32_t processedSlot)
{
    if (processedSlot < 1 || processedSlot > 4)
        return QStringLiteral("Processed");
    return QStringLiteral("Processed%1").arg(processedSlot);
}

namespace ReceivedData {

// NULL=0 is not true in SQL, so the NULL test is needed to find rows whose mark was never set.
std::vector<ReceivedRow> unmarked(BwsDatabase &db, int32_t processedSlot)
{
    const QString m = mark(processedSlot);
    return readRows(db, QStringLiteral(" WHERE (") + m + QStringLiteral("=0 OR ") + m + QStringLiteral(" IS NULL)"));
}

// NULL<>0 is not true either, so each row is in exactly one of marked() and unmarked().
std::vector<ReceivedRow> marked(BwsDatabase &db, int32_t processedSlot)
{
    return readRows(db, QStringLiteral(" WHERE ") + mark(processedSlot) + QStringLiteral("<>0"));
}

std::vector<MarkedRow> all(BwsDatabase &db, int32_t processedSlot)
{
    std::vector<MarkedRow> rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ") + RowColumns + QLatin1Char(',') + mark(processedSlot)
                          + QStringLiteral(" FROM [ReceivedData] ORDER BY [ID]"));
    while (q.next())
        rows.push_back({readRow(q), ReadYesNo(q.value(RowColumnCount))});
    q.finish();
    return rows;
}

std::vector<ReceivedRow> range(BwsDatabase &db, int64_t first, int64_t last)
{
    return readRows(db, QStringLiteral(" WHERE [ID]>=? AND [ID]<=?"), {id(first), id(last)});
}

// Each batch entry follows the order of the ? in the statement, mark first and ID second. No IDs
// means no statement at all.
void setMarks(BwsDatabase &db, int32_t processedSlot, const std::vector<int64_t> &ids, bool marked)
{
    if (ids.empty())
        return;
    QSqlQuery update = db.prepare(QStringLiteral("UPDATE [ReceivedData] SET ") + mark(processedSlot)
                                  + QStringLiteral("=? WHERE [ID]=?"));
    // One batch: through the bridge that is one request, not one per row.
    QList<QVariantList> values;
    values.reserve(qsizetype(ids.size()));
    for (const int64_t i : ids)
        values.append({marked, id(i)});
    db.runBatch(update, values);
    update.finish();
}

bool clearMark(BwsDatabase &db, int32_t processedSlot, int64_t rowId)
{
    QSqlQuery q = db.exec(QStringLiteral("UPDATE [ReceivedData] SET ") + mark(processedSlot)
                              + QStringLiteral("=? WHERE [ID]=?"),
                          {false, id(rowId)});
    // SQLite counts the row even when its mark was already clear, so there false means no such
    // row; a driver that cannot tell gives -1, which reads as true.
    return q.numRowsAffected() != 0;
}

void clearAllMarks(BwsDatabase &db, int32_t processedSlot)
{
    db.exec(QStringLiteral("UPDATE [ReceivedData] SET ") + mark(processedSlot) + QStringLiteral("=0"));
}

int countMarked(BwsDatabase &db, int32_t processedSlot)
{
    return db.queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE ") + mark(processedSlot)
                       + QStringLiteral("<>0"));
}

// The highest ID among the rows of this place is taken as the newest. Rows with [Erased] NULL are
// searched only when erased is false.
int64_t newest(BwsDatabase &db, const ReceivedPlace &place, bool erased)
{
    return db.queryInt(QStringLiteral("SELECT MAX([ID]) FROM [ReceivedData] WHERE [Section]=? AND [Table]=? AND "
                                      "[Board]=? AND [Round]=? AND ")
                           + (erased ? QStringLiteral("[Erased]<>0") : NotErased),
                       {place.section, place.table, place.board, place.round});
}

bool anyValid(BwsDatabase &db, int32_t section, int32_t table, int32_t board)
{
    return db.queryInt(QStringLiteral("SELECT COUNT(*) FROM [ReceivedData] WHERE [Section]=? AND [Table]=? "
                                      "AND [Board]=? AND ")
                           + NotErased,
                       {section, table, board})
        > 0;
}

// The indexes follow this SELECT's own order, not RowColumns.
std::optional<ReceivedForCorrection> forCorrection(BwsDatabase &db, int64_t rowId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT [Contract],[NS/EW],[LeadCard],[Result],[Round],[PairNS],[PairEW],"
                                         "[Remarks] FROM [ReceivedData] WHERE [ID]=?"),
                          {id(rowId)});
    if (!q.next())
        return std::nullopt;
    ReceivedForCorrection r;
    r.contract = q.value(0).toString();
    r.declarer = q.value(1).toString();
    r.lead = q.value(2).toString();
    r.result = q.value(3).toString();
    r.round = q.value(4);
    r.pairNS = q.value(5);
    r.pairEW = q.value(6);
    r.remarks = q.value(7).toString();
    q.finish();
    return r;
}

// The new values and the cleared mark go in one UPDATE, so no reader sees the new values with the
// old mark. Round and pairs stay as they are.
void storeCorrection(BwsDatabase &db, int32_t processedSlot, int64_t rowId, const ReceivedCorrection &c)
{
    db.exec(QStringLiteral("UPDATE [ReceivedData] SET [Contract]=?,[Remarks]=?,[NS/EW]=?,[LeadCard]=?,[Result]=?,")
                + mark(processedSlot) + QStringLiteral("=? WHERE [ID]=?"),
            {c.contract, c.remarks, c.declarer, c.lead, c.result, false, id(rowId)});
}

void ensureMarkIndex(BwsDatabase &db, int32_t processedSlot)
{
    if (db.engine() != BwsDatabase::Engine::Sqlite)
        return;
    const QString column = ProcessedColumn(processedSlot);
    // Through Qt's own SQLite driver the lock wait is switched off for this
    // one statement and given back afterwards.
    int wait = -1;
    // wait stays -1 for other drivers, which also tells the code below that there is nothing to
    // give back.
    if (db.driver() == BwsDatabase::Driver::Native) {
        wait = db.queryInt(SqliteOnly(QStringLiteral("PRAGMA busy_timeout")));
        db.exec(SqliteOnly(QStringLiteral("PRAGMA busy_timeout=0")));
    }
    QString failure;
    bool busy = false;
    try {
        // For slot 2 this is brix_Processed2 on [Processed2]. A failure is only noted here,
        // because the lock wait must be given back before it is thrown on.
        db.exec(SqliteOnly(QStringLiteral("CREATE INDEX IF NOT EXISTS [brix_%1] ON [ReceivedData] ([%1])").arg(column)));
    } catch (const BrixBusyError &e) {
        failure = e.text();
        busy = true;
    } catch (const BrixError &e) {
        failure = e.text();
    }
    if (wait >= 0) {
        try {
            db.exec(SqliteOnly(QStringLiteral("PRAGMA busy_timeout=%1").arg(wait)));
        } catch (const BrixError &) {
            // Setting a number on the connection needs no lock and does not
            // fail; should it, statements give up at once and the next pass
            // tries again.
        }
    }
    if (busy)
        throw BrixBusyError(failure);
    if (!failure.isEmpty())
        throw BrixError(failure);
}

// db must outlive the Appender, which keeps a reference. [ID] and the Processed columns are not
// named, so the database fills them.
Appender::Appender(BwsDatabase &db)
    : m_db(db),
      m_insert(std::make_unique<QSqlQuery>(db.prepare(QStringLiteral(
          "INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board],[PairNS],[PairEW],[Declarer],[NS/EW],"
          "[Contract],[Result],[LeadCard],[Remarks],[DateLog],[TimeLog],[Erased]) "
          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"))))
{
}

Appender::~Appender()
{
    m_insert->finish();
}

// The values follow the INSERT's column order. [Declarer] takes declarerPair and [NS/EW] takes
// declarer, the column readRow() reads the declarer from.
void Appender::append(const NewRow &r)
{
    m_db.run(*m_insert, {r.section, r.table, r.round, r.board, r.pairNS, r.pairEW, r.declarerPair, r.declarer,
                         r.contract, r.result, r.lead, r.remarks, r.date, r.time, r.erased});
}

} // namespace ReceivedData
