#include "EventOpen.h"

#include "CliArgs.h"
#include "EventState.h"
#include "TarnPath.h"

OpenEvent openEvent(const QString &bwsPath, const CliArgs &args)
{
    OpenEvent e;
    const QString path = existingPathAnyCase(bwsPath);
    e.db = BwsDatabase::open(path);
    e.state.processedSlot = args.intValue(QStringLiteral("--slot"), 0, 0, 4);
    LoadEventState(e.state, path, *e.db);
    return e;
}
