#include "tools/brixcli/EventOpen.h"

#include "bwsdb/BwsDatabase.h"
#include "event/EventState.h"
#include "shell/base/CommandLine.h"
#include "shell/base/TarnPath.h"

OpenEvent::OpenEvent(const QString &bwsPath, const CommandLine &args)
{
    // A wrong --slot is a usage error whatever the file holds.
    state.processedSlot = int32_t(args.number(QStringLiteral("--slot"), 0, 0, 4));
    const QString path = existingPathAnyCase(bwsPath);
    std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);
    LoadEventState(state, path, *db);
    session.open(std::move(db));
}
