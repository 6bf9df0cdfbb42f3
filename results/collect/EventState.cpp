#include "EventState.h"

#include "BrixError.h"
#include "BwsDatabase.h"
#include "TarnPath.h"
#include "TournamentReader.h"
#include "TournamentState.h"
#include "YesNo.h"

bool ReadIsPairs(BwsDatabase &db)
{
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT [custom_pairs] FROM [Settings]"));
        if (!q.next() || q.value(0).isNull())
            return true;
        return ReadYesNo(q.value(0));
    } catch (const BrixError &) {
        return true; // an older database without the column: a pairs event
    }
}

void LoadEventState(TournamentState &state, const QString &bwsPath, BwsDatabase &db)
{
    state.isPairs = ReadIsPairs(db);
    state.tournamentBase = cutExtension(bwsPath);
    ReadTournamentHeader(state);
    FillBoardNumbers(state);
}
