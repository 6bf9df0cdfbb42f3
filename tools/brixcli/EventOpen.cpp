#include "EventOpen.h"

#include "CliArgs.h"
#include "EventState.h"
#include "TarnPath.h"

OpenEvent openEvent(const QString &bwsPath, const CliArgs &args)
{
    OpenEvent e;
    // A wrong --slot is a usage error whatever the file holds.
    e.state.processedSlot = args.intValue(QStringLiteral("--slot"), 0, 0, 4);
    const QString path = existingPathAnyCase(bwsPath);
    e.db = BwsDatabase::open(path);
    LoadEventState(e.state, path, *e.db);
    return e;
}
