#include "bws/PlayerDatabase.h"

#include "base/BrixError.h"
#include "bws/BwsDatabase.h"

#include "base/UserSettings.h"

QString PlayerDatabasePath()
{
    const UserSettings ludex(QStringLiteral("QVX"), QStringLiteral("Ludex"));
    return ludex.value(QStringLiteral("DatabaseName")).toString();
}

bool PlayerDatabaseHasPlayers()
{
    const QString path = PlayerDatabasePath();
    if (path.isEmpty())
        return false;
    try {
        const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);
        return db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [players]")) >= 1;
    } catch (const BrixError &) {
        return false;
    }
}
