#include "OpenBws.h"

#include "BrixError.h"
#include "BwsDatabase.h"
#include "BwsSchema.h"
#include "EventSettings.h"
#include "MessageTexts.h"
#include "Prompts.h"
#include "TarnPath.h"
#include "TournamentReader.h"
#include "TournamentState.h"
#include "YesNo.h"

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

OpenBwsOutcome OpenBridgemateDatabase(TournamentState &state, const QString &path, Prompts &prompts,
                                      const std::function<void()> &buildGrid)
{
    OpenBwsOutcome outcome;
    outcome.path = path;
    std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);

    // A name longer than its column is cut, the same way each time, so that
    // the computer finds its own row again.
    const int id = clientId(*db, FitText(ComputerName(), BwsClients, QStringLiteral("Computer")));
    db->exec(QStringLiteral("UPDATE [Tables] SET [ComputerID] = ?"), {id});

    state.isPairs = ReadIsPairs(*db);
    state.tournamentBase = cutExtension(path);
    outcome.caption = state.tournamentBase + (state.isPairs ? Msg::PairsSuffix : Msg::IndividualSuffix);
    ReadTournamentHeader(state); // also extraSectors = 0 and totalTables
    FillBoardNumbers(state);
    if (buildGrid)
        buildGrid();

    EventSettingsForm form = ReadEventSettings(*db, state, prompts);
    outcome.dialogResult = prompts.showEventSettings(form);
    if (outcome.dialogResult == EventSettingsResult::Yes || outcome.dialogResult == EventSettingsResult::No)
        StoreEventSettings(*db, form, state);
    db.reset(); // Bridgemate Pro Control gets the file without this connection on it

    if (outcome.dialogResult == EventSettingsResult::Yes) {
        outcome.launchAttempted = true;
        outcome.launch = LaunchBmpro(state.bmproPath, path, prompts);
    }
    return outcome;
}

OpenBwsOutcome OpenExistingBws(TournamentState &state, const QString &path, Prompts &prompts,
                               const std::function<void()> &buildGrid)
{
    const QString existing = existingPathAnyCase(path);
    state.openedExisting = true;
    return OpenBridgemateDatabase(state, existing, prompts, buildGrid);
}
