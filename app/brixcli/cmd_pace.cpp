/*
 * Reports for each table how far it has got and whether it is behind. The session is refreshed,
 * PaceOf computes the pace of the room from the record and a moment in time, and each table
 * becomes one line of eight columns. The moment is the computer's clock unless --at replaces it.
 */
#include "app/brixcli/Command.h"
#include "app/brixcli/EventOpen.h"
#include "base/CommandLine.h"

#include "event/Pace.h"

#include <QDateTime>

namespace {
// A missing value becomes an empty field and not 0, so a table without any result differs from one
// whose last result came less than a minute ago.
QString optional(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

int run(const QStringList &argv, QTextStream &out)
{
    const CommandLine args(argv, {QStringLiteral("--slot"), QStringLiteral("--at")}, {});
    args.allowPositional(1);
    OpenEvent event(args.requirePositional(0, QStringLiteral("FILE.bws")), args);
    // The current time is the default and is replaced only by a valid --at.
    QDateTime now = QDateTime::currentDateTime();
    if (args.has(QStringLiteral("--at"))) {
        // The text must match the format in full, so "2024-03-09 18:05" is taken and "18:05" alone
        // is refused. Seconds are not part of it and count as 0, and the time is read as local
        // time.
        now = QDateTime::fromString(args.value(QStringLiteral("--at")), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!now.isValid())
            throw UsageError{QStringLiteral("--at takes the terminals' time as YYYY-MM-DD HH:MM, not \"%1\"")
                                 .arg(args.value(QStringLiteral("--at")))};
    }
    event.session.refresh();
    // The moment is passed in, so the same record and the same --at can be looked at again with
    // the same now.
    const RoomPace room = PaceOf(event.session.record(), now);
    // Empty fields are kept in the join, so a table that is not behind still ends with a tab and
    // its eighth column.
    for (const TablePace &t : room.tables)
        out << QStringList{QString::number(t.section),
                           t.name,
                           QString::number(t.round),
                           QString::number(t.done),
                           QString::number(t.boards),
                           optional(t.sinceLast),
                           QString::number(t.behindBoards),
                           t.behind ? QStringLiteral("behind") : QString()}
                   .join(QLatin1Char('\t'))
            << "\n";
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("pace"),
    QStringLiteral("print how far each table is, and which are behind"),
    QStringLiteral("Usage: brixcli pace FILE.bws [--at \"YYYY-MM-DD HH:MM\"] [--slot N]\n\n"
                   "Prints one tab-separated line a table of the movement: section, table (as the\n"
                   "grid names it), the round it plays, its boards with a result in Tarn's files\n"
                   "(this copy's, --slot N), the boards of that round, the minutes since its last\n"
                   "result (empty before its first), how many boards it is behind the median table\n"
                   "of its round, and \"behind\" when that is more than one board or the table has\n"
                   "been silent in the middle of its round for more than twice the room's median\n"
                   "minutes a board. Times are the terminals' times, counted to now or to --at.\n"),
    &run,
});
} // namespace
