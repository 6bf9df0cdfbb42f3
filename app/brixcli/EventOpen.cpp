#include "app/brixcli/EventOpen.h"

#include "app/brixcli/Command.h"
#include "base/BrixError.h"
#include "base/CommandLine.h"
#include "base/Numbers.h"
#include "base/TarnPath.h"
#include "bws/BwsDatabase.h"
#include "event/EventState.h"

OpenEvent::OpenEvent(const QString &bwsPath, const CommandLine &args)
{
    // A wrong --slot is a usage error whatever the file holds.
    settings.processedSlot = int32_t(args.number(QStringLiteral("--slot"), 0, 0, 4));
    const QString path = existingPathAnyCase(bwsPath);
    std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);
    LoadEventState(state, path, *db);
    session.open(std::move(db));
}

int OpenEvent::columnOfBoard(const QString &board) const
{
    const std::optional<int32_t> number = ToInt32(board, NumberRule::Typed);
    return number ? session.record().columnOfBoard(*number) : 0;
}

void OpenEvent::findCell(const QString &cellText, int &column, int &row) const
{
    const int colon = cellText.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        throw UsageError{QStringLiteral("--cell takes ROWHEADER:BOARD, e.g. A3:14 or 3:14")};
    const QString header = cellText.left(colon).trimmed();
    const QString board = cellText.mid(colon + 1).trimmed();
    const StatusGrid &grid = session.record().grid();
    row = -1;
    for (int r = 1; r < grid.rowCount(); ++r)
        if (grid.rowPlace(r).header.trimmed().compare(header, Qt::CaseInsensitive) == 0)
            row = r;
    column = columnOfBoard(board);
    if (row < 0)
        throw BrixError(QStringLiteral("no table \"%1\" in the grid").arg(header));
    if (column <= 0)
        throw BrixError(QStringLiteral("no board %1 in the grid").arg(board));
}
