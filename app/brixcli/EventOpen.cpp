/*
 * Opens a .bws as a running event and translates typed board and cell texts into places in its
 * grid. Both lookups go through the session's record, so they follow whatever that record holds at
 * the time of the call.
 */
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
    // Has to come before the next line, which moves the connection into the session and leaves db
    // empty.
    LoadEventState(state, path, *db);
    session.open(std::move(db));
}

std::optional<int32_t> OpenEvent::board(const QString &board) const
{
    const std::optional<int32_t> number = ToInt32(board, NumberRule::Typed);
    // A column of 0 or less counts as a board that is not in the grid.
    if (!number || session.record().columnOfBoard(*number) <= 0)
        return std::nullopt;
    return number;
}

std::optional<CellId> OpenEvent::findCell(const QString &cellText) const
{
    // Splits at the last colon: "A3:14" gives the header "A3" and the board "14".
    const int colon = cellText.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        throw UsageError{QStringLiteral("--cell takes ROWHEADER:BOARD, e.g. A3:14 or 3:14")};
    const QString header = cellText.left(colon).trimmed();
    const QString board = cellText.mid(colon + 1).trimmed();
    const EventRecord &record = session.record();
    const StatusGrid &grid = record.grid();
    int row = -1;
    // Row 0 is skipped. Spaces around the header and letter case are ignored, so "a3" finds "A3";
    // if two rows matched, the later one would win.
    for (int r = 1; r < grid.rowCount(); ++r)
        if (grid.rowPlace(r).header.trimmed().compare(header, Qt::CaseInsensitive) == 0)
            row = r;
    const std::optional<int32_t> number = this->board(board);
    if (row < 0)
        throw BrixError(QStringLiteral("no table \"%1\" in the grid").arg(header));
    if (!number)
        throw BrixError(QStringLiteral("no board %1 in the grid").arg(board));
    return CellAt(record, {record.columnOfBoard(*number), row});
}
