#include "bws/Clients.h"

#include "base/BrixError.h"
#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"
#include "bws/YesNo.h"

#include <QSqlRecord>
#include <QSysInfo>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

// [Clients].[ID] of this computer, registered first when it is not there.
int clientId(BwsDatabase &db, const QString &computer)
{
    // The first registration of the name counts. Access keeps no row order
    // of its own (an index or a compacted file changes it), so say it.
    const QString find = QStringLiteral("SELECT [ID] FROM [Clients] WHERE [Computer] = ? ORDER BY [ID]");
    QList<QSqlRecord> rows = db.rows(find, {computer});
    if (rows.isEmpty()) {
        db.exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES (?)"), {computer});
        rows = db.rows(find, {computer});
        if (rows.isEmpty())
            throw BrixError(db.path() + QStringLiteral(": komputer ") + computer
                            + QStringLiteral(" nie został zapisany w tabeli [Clients]"));
    }
    return rows.first().value(0).toInt();
}

} // namespace

bool ReadIsPairs(BwsDatabase &db)
{
    try {
        const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT [custom_pairs] FROM [Settings]"));
        if (rows.isEmpty() || rows.first().isNull(0))
            return true;
        return ReadYesNo(rows.first().value(0));
    } catch (const BrixBusyError &) {
        throw;
    } catch (const BrixError &) {
        return true; // an older database without the column: a pairs event
    }
}

QString ComputerName()
{
#ifdef Q_OS_WIN
    wchar_t buffer[256] = {};
    DWORD size = 255;
    if (GetComputerNameW(buffer, &size))
        return QString::fromWCharArray(buffer, int(size));
#endif
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

void RegisterAsServer(BwsDatabase &db)
{
    // A name longer than its column is cut, the same way each time, so that
    // the computer finds its own row again.
    const int id = clientId(db, FitText(ComputerName(), BwsClients, QStringLiteral("Computer")));
    db.exec(QStringLiteral("UPDATE [Tables] SET [ComputerID] = ?"), {id});
}
