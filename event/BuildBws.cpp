#include "event/BuildBws.h"

#include "base/BrixError.h"
#include "base/MessageTexts.h"
#include "base/RunSettings.h"
#include "base/TarnPath.h"
#include "base/Win1250.h"
#include "bws/BwsSchema.h"
#include "bws/RoundData.h"
#include "bws/Settings.h"
#include "bws/Tables.h"
#include "event/EventPrompts.h"
#include "event/OpenTournament.h"
#include "files/tournament/TournamentData.h"
#include "files/tournament/TournamentReader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Section letters run through the code page from "A"; byte 0xFF is the last.
constexpr int32_t MaxSections = 0xFF - 'A' + 1;
// Far above any room a director can fill with tables, far below a number
// that would keep the database busy for hours.
constexpr int64_t MaxTables = 100'000;

// The shape of the rows, worked out once from the state.
struct Layout
{
    int32_t S = 0, T = 0, R = 0, E = 0, F = 0;
    int32_t extraSections = 0;   // sections after the regular ones
    int32_t tablesPerExtra = 0;  // Tables rows of each of them
    int64_t extraSlots = 0;      // RoundData rows of the non-typical part per board set
};

Layout layoutOf(const TournamentState &state)
{
    Layout l;
    l.S = std::max(state.sectionCount, 0);
    l.T = std::max(state.tableCount, 0);
    l.R = std::max(state.roundCount, 0);
    l.E = std::max(state.extraTables, 0);
    l.F = state.extraSectors;
    if (l.F < 1) {
        // One non-typical sector of E tables, when there is one.
        l.extraSections = l.E > 0 ? 1 : 0;
        l.tablesPerExtra = l.E;
        l.extraSlots = l.E;
    } else {
        // F sub-sectors of E div F tables, each played over R rounds.
        l.extraSections = l.F;
        l.tablesPerExtra = l.E / l.F;
        l.extraSlots = int64_t(l.F) * l.R;
    }
    return l;
}

// The printed number of Tarn's board `ordinal`, as an error of the tournament
// file when the board numbers do not reach that far.
int32_t boardNumberAt(const TournamentState &state, int64_t ordinal, int32_t boardSet, const QString &file)
{
    if (ordinal < 0 || ordinal >= int64_t(state.boardNumbers.size()))
        brixFail(QStringLiteral("%1: komplet %2 sięga rozdania %3, a turniej ma tylko rozdania 1..%4")
                     .arg(file)
                     .arg(boardSet)
                     .arg(ordinal)
                     .arg(int64_t(state.boardNumbers.size()) - 1));
    return state.boardNumbers[size_t(ordinal)];
}

// A database that was deleted leaves nothing for SQLite to find again; a
// journal left behind by a crashed writer would otherwise be rolled into the
// new file of the same name.
void removeWithCompanions(const QString &path)
{
    if (!QFile::remove(path))
        return; // not reported: the rows then go into the file that is there
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

void CheckBwsBuildable(const TournamentState &state)
{
    const QString file = tournamentdata::tournamentFile(state);
    const Layout l = layoutOf(state);

    const int64_t sections = int64_t(l.S) + l.extraSections;
    if (sections > MaxSections)
        brixFail(QStringLiteral("%1: liczba sektorów (%2) przekracza liczbę liter sektorów (%3)").arg(file).arg(sections).arg(MaxSections));
    const int64_t tables = int64_t(l.S) * l.T + int64_t(l.extraSections) * l.tablesPerExtra;
    if (tables > MaxTables)
        brixFail(QStringLiteral("%1: liczba stołów (%2) jest za duża dla bazy pierniczków").arg(file).arg(tables));

    const int64_t slotCount = int64_t(l.S) * l.R + l.extraSlots;
    if (l.T > 0 && int64_t(state.movement.size()) <= l.T)
        brixFail(QStringLiteral("%1: ruch nie obejmuje kompletu %2").arg(file).arg(l.T));
    for (int32_t j = 1; j <= l.T; ++j) {
        if (int64_t(state.movement[size_t(j)].size()) <= slotCount)
            brixFail(QStringLiteral("%1: ruch kompletu %2 ma pozycje 1..%3, a potrzebne są 1..%4")
                         .arg(file)
                         .arg(j)
                         .arg(int64_t(state.movement[size_t(j)].size()) - 1)
                         .arg(slotCount));
        boardNumberAt(state, (int64_t(j) - 1) * state.boardsPerRound + 1, j, file);
        boardNumberAt(state, int64_t(j) * state.boardsPerRound, j, file);
    }
}

BwsContents WriteBwsTables(BwsDatabase &db, const TournamentState &state)
{
    CheckBwsBuildable(state);
    const QString file = tournamentdata::tournamentFile(state);
    const Layout l = layoutOf(state);
    BwsContents contents;

    // Every (Section, Table) the terminals serve, in the order of [Tables].
    std::vector<TablePlace> places;
    for (int32_t s = 1; s <= l.S; ++s)
        for (int32_t t = 1; t <= l.T; ++t)
            places.push_back({s, t});
    for (int32_t e = 1; e <= l.extraSections; ++e)
        for (int32_t t = 1; t <= l.tablesPerExtra; ++t)
            places.push_back({l.S + e, t});

    // ComputerID 1 until the event is opened and this computer registered.
    contents.tables = TablesTable::replace(db, places, 1);
    contents.seats = PlayerNumbers::replace(db, places);

    // The non-typical sections, too, say the regular section's size.
    std::vector<SectionRow> sections;
    for (int32_t s = 1; s <= l.S + l.extraSections; ++s) {
        sections.push_back({s, SectionLetter(s), state.tableCount, 0});
        contents.letters += sections.back().letter;
    }
    contents.sections = SectionTable::replace(db, sections);

    // Board set by board set; p numbers the slots of a set in the order of
    // the results of a board in Tarn's result files.
    std::vector<RoundDataRow> movement;
    for (int32_t j = 1; j <= l.T; ++j) {
        const int32_t low = boardNumberAt(state, (int64_t(j) - 1) * state.boardsPerRound + 1, j, file);
        const int32_t high = boardNumberAt(state, int64_t(j) * state.boardsPerRound, j, file);
        int32_t p = 0;
        auto row = [&](int32_t section) {
            ++p;
            const MovementSlot &m = state.slot(j, p);
            movement.push_back({section, m.table, m.round, p, j, low, high, m.nsPair, m.ewPair, m.sPlayer, m.wPlayer});
        };
        for (int32_t s = 1; s <= l.S; ++s)
            for (int32_t r = 1; r <= l.R; ++r)
                row(s);
        if (l.F < 1) {
            for (int32_t e = 1; e <= l.E; ++e)
                row(l.S + 1);
        } else {
            for (int32_t e = 1; e <= l.F; ++e)
                for (int32_t r = 1; r <= l.R; ++r)
                    row(l.S + e);
        }
    }
    RoundData::replace(db, movement);
    contents.roundDataRows = int32_t(movement.size());

    // The terminal behaviour fixed at build time and the proposals the
    // director may change when the event is opened. Section stays empty.
    QStringList columns = QStringLiteral("ShowResults,ShowOwnResult,RepeatResults,MaximumResults,ShowPercentage,"
                                         "GroupSections,ScorePoints,EnterResultsMethod,ShowPairNumbers,"
                                         "IntermediateResults,AutopoweroffTime,VerificationTime,ShowContract,LeadCard,"
                                         "MemberNumbers")
                              .split(QLatin1Char(','));
    QVariantList values = {true, true, false, 0, true, true, 0, 0, true, false, 10, 1, 0, true, false};
    // An older Settings table without custom_pairs takes the row without it.
    if (db.hasColumn(QStringLiteral("Settings"), QStringLiteral("custom_pairs"))) {
        columns << QStringLiteral("custom_pairs");
        values.append(state.isPairs);
    }
    SettingsTable::replace(db, columns, values);

    return contents;
}

BwsContents WriteBwsTables(const QString &path, const TournamentState &state)
{
    const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);
    return WriteBwsTables(*db, state);
}

bool BuildBwsFromTournament(TournamentState &state, RunSettings &settings, const QString &chosenFile,
                            EventPrompts &prompts, const BuildBwsOptions &options, BuildBwsResult *result)
{
    if (!OpenTournament(state, chosenFile, prompts))
        return false;
    settings.openedExisting = false;
    // A tournament that cannot be written, or an engine that cannot make the
    // file here (no Access driver), is reported before any .bws is touched.
    CheckBwsBuildable(state);
    BwsDatabase::requireEngine(options.engine);

    // The new file gets the program's spelling; an existing one is found
    // whatever the case of its name.
    const QString f = state.tournamentBase + QStringLiteral(".bws");
    const QString existing = tarnPath(state.tournamentBase, QStringLiteral(".bws"));
    if (QFileInfo::exists(existing)) {
        const DialogResult answer = prompts.askMessage(existing + Msg::ExistsOverwrite, MessageKind::Confirmation,
                                                       MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
        if (answer != DialogResult::Yes)
            return false;
        removeWithCompanions(existing);
    }
    if (result)
        result->path = f;

    // When the old file could not be deleted, creating fails and the rows go
    // into the file that is there. When there was none to fill, the reason
    // the new one could not be made (no driver, a folder that cannot be
    // written) is the error to report, not what writing into nothing says.
    const bool fileThere = QFileInfo::exists(f) || QFileInfo::exists(existing);
    const QString createError = CreateBwsDatabase(f, false, false, options.engine);
    if (!createError.isEmpty() && !fileThere)
        throw BrixError(createError);
    const QString target = QFileInfo::exists(f) ? f : existing;
    const BwsContents contents = WriteBwsTables(target, state);
    if (result) {
        result->path = target;
        result->contents = contents;
    }

    if (options.openAfterBuild) {
        const OpenBwsOutcome outcome = OpenBridgemateDatabase(state, settings, target, prompts, options.buildGrid);
        if (result) {
            result->opened = true;
            result->outcome = outcome;
        }
    }
    return true;
}

QString SectionLetter(int32_t section)
{
    return fromWin1250(QByteArray(1, char('A' + section - 1)));
}
