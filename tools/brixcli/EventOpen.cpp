#include "tools/brixcli/EventOpen.h"

#include "bwsdb/BwsDatabase.h"
#include "event/EventState.h"
#include "shell/base/TarnPath.h"
#include "tools/brixcli/CliArgs.h"

OpenEvent::OpenEvent(const QString &bwsPath, const CliArgs &args)
{
    // A wrong --slot is a usage error whatever the file holds.
    state.processedSlot = args.intValue(QStringLiteral("--slot"), 0, 0, 4);
    const QString path = existingPathAnyCase(bwsPath);
    std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);
    LoadEventState(state, path, *db);
    session.open(std::move(db));
}
