/*
 * Puts the identifiers typed at the tables into player slots, looks each one up and writes the
 * names files. Both routes start with slotsWithIdentifiers, which builds the slots from the
 * tournament file and fills ID through the round 1 seating; they then fill the name fields of the
 * same slot table and pass it to the writers. The player-database route hands over to the
 * names-base route before it has built a slot. The search by number and the two neighbouring slots
 * of a pair depend on the sort in BuildPlayerSlots.
 */
#include "event/PlayerIdentifiers.h"

#include "base/Numbers.h"

#include "base/BrixError.h"
#include "base/Checked.h"
#include "base/MessageTexts.h"
#include "base/Prompts.h"
#include "base/TarnPath.h"
#include "base/Win1250.h"
#include "bws/BwsDatabase.h"
#include "bws/PlayerDatabase.h"
#include "bws/RoundData.h"
#include "bws/Tables.h"
#include "files/players/NamesFiles.h"
#include "files/tournament/TournamentReader.h"
#include "files/tournament/TournamentSource.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace {

// Who sat where in round 1 at one table: the seating decides whose
// identifier a row is, whichever round it was typed in.
struct Seating
{
    // In an individual event nsPair holds North's number and ewPair East's. sPlayer and wPlayer
    // are filled only there and stay 0 in pairs.
    int32_t nsPair = 0;
    int32_t ewPair = 0;
    int32_t sPlayer = 0;
    int32_t wPlayer = 0;
};

using TableKey = QPair<int32_t, int32_t>; // section, table

std::optional<int32_t> intValue(const QVariant &v)
{
    // Refused before the conversion, so that a NULL cannot pass as section or table 0.
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const int32_t n = v.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QHash<TableKey, Seating> roundOneSeating(BwsDatabase &bws, bool isPairs)
{
    QHash<TableKey, Seating> seating;
    for (const RoundDataRow &r : RoundData::read(bws)) {
        if (r.round != 1)
            continue;
        const TableKey key(r.section, r.table);
        if (seating.contains(key))
            continue; // the first row of a table counts, as a lookup would find it
        Seating s;
        s.nsPair = r.nsPair;
        s.ewPair = r.ewPair;
        if (!isPairs) {
            s.sPlayer = r.south;
            s.wPlayer = r.west;
        }
        seating.insert(key, s);
    }
    return seating;
}

// The number whose slot a seat belongs to, and whether it is the second
// slot of a pair; 0 when the direction is none the tournament knows.
int32_t seatNumber(const Seating &s, const QString &direction, bool isPairs, bool &secondOfPair)
{
    secondOfPair = false;
    if (isPairs) {
        // In pairs only the first letter counts, and it must be a capital. An individual event
        // needs the bare letter: "North" finds a seat here but gives 0 there.
        if (direction.startsWith(QLatin1Char('N')) || direction.startsWith(QLatin1Char('S'))) {
            secondOfPair = direction.startsWith(QLatin1Char('S'));
            return s.nsPair;
        }
        if (direction.startsWith(QLatin1Char('E')) || direction.startsWith(QLatin1Char('W'))) {
            secondOfPair = direction.startsWith(QLatin1Char('W'));
            return s.ewPair;
        }
        return 0;
    }
    // Each seat has a number of its own here, so secondOfPair stays false.
    if (direction == QLatin1String("N"))
        return s.nsPair;
    if (direction == QLatin1String("E"))
        return s.ewPair;
    if (direction == QLatin1String("S"))
        return s.sPlayer;
    if (direction == QLatin1String("W"))
        return s.wPlayer;
    return 0;
}

// Index of the first slot with `number`; 0 when there is none.
size_t firstSlotOf(const std::vector<PlayerSlot> &slotTable, int32_t number)
{
    // Without this an empty vector would make begin() + 1 run past the end. Index 0 is free to
    // mean "none" because no player's slot stands there.
    if (slotTable.size() < 2)
        return 0;
    // Needs the slots sorted by number, and lands on the first of equal ones. With the numbers 1,
    // 1, 2, 2 in slots 1 to 4, pair 2 gives index 3 and its second player is at 4.
    const auto it = std::lower_bound(slotTable.begin() + 1, slotTable.end(), number,
                                     [](const PlayerSlot &s, int32_t n) { return s.number < n; });
    if (it == slotTable.end() || it->number != number)
        return 0;
    return size_t(it - slotTable.begin());
}

// Build the slots and fill in the identifiers from the event's .bws.
std::vector<PlayerSlot> slotsWithIdentifiers(const TournamentState &state, BwsDatabase &bws,
                                             IdNormalisation normalisation, int &placed)
{
    std::vector<PlayerSlot> slotTable = BuildPlayerSlots(state);
    placed = AssignIdentifiers(state, bws, slotTable, normalisation);
    return slotTable;
}

void takeText(QByteArray &field, const QVariant &value)
{
    // A blank value leaves the field as it was, so a new slot keeps its "?" where the database has
    // nothing to say.
    const QString text = value.toString().trimmed();
    if (!text.isEmpty())
        field = toWin1250(text);
}

} // namespace

QByteArray NormaliseIdentifier(const QString &typed, IdNormalisation normalisation)
{
    const QString text = typed.trimmed();
    if (normalisation == IdNormalisation::PlayerDatabase) {
        // The number is only tested; the result is built from the text as typed. "999" gives the
        // empty text, "1234" goes on to become "01234".
        const std::optional<int32_t> value = ToInt32(text, NumberRule::Typed);
        if (!value || *value < 1000)
            return QByteArray("");
    }
    QByteArray id = toWin1250(text);
    // Longer identifiers are kept whole, not cut: "123456" stays as it is.
    if (id.size() < 5)
        id.prepend(QByteArray(5 - id.size(), '0'));
    return id;
}

std::vector<PlayerSlot> BuildPlayerSlots(const TournamentState &state)
{
    TournamentFileSource source(state.files());
    const std::vector<int32_t> list = ReadPairList(source, state);
    const size_t perEntry = state.isPairs ? 2 : 1;
    // One element more than there are players, so that indexes count from 1: three pairs make 1 +
    // 3 * 2 = 7 elements.
    std::vector<PlayerSlot> slotTable(1 + list.size() * perEntry);
    size_t k = 1;
    for (const int32_t number : list) {
        for (size_t i = 0; i < perEntry; ++i)
            slotTable[k++].number = number;
    }
    // firstSlotOf searches by halves and fails on an unsorted table. Element 0 stays out of the
    // sort, and slots of equal number keep the order of the list.
    std::stable_sort(slotTable.begin() + 1, slotTable.end(),
                     [](const PlayerSlot &a, const PlayerSlot &b) { return a.number < b.number; });
    return slotTable;
}

int AssignIdentifiers(const TournamentState &state, BwsDatabase &bws, std::vector<PlayerSlot> &slotTable,
                      IdNormalisation normalisation)
{
    const QHash<TableKey, Seating> seating = roundOneSeating(bws, state.isPairs);
    // In the order the terminals' server wrote them: a seat typed twice
    // ends with its later identifier.
    const std::vector<SeatNumber> rows = PlayerNumbers::inWritingOrder(bws);

    const QString what = bws.path() + QStringLiteral(": PlayerNumbers");
    int placed = 0;
    for (const SeatNumber &r : rows) {
        const QString typed = r.number.trimmed();
        // Skipped before anything is stored, so a blank row does not wipe an identifier typed
        // earlier for the same seat.
        if (typed.isEmpty())
            continue;
        const auto section = intValue(r.section);
        const auto table = intValue(r.table);
        if (!section || !table)
            continue;
        const auto seat = seating.constFind(TableKey(*section, *table));
        if (seat == seating.constEnd())
            continue;
        bool second = false;
        const int32_t number = seatNumber(*seat, r.direction, state.isPairs, second);
        // Covers both a direction that seatNumber does not know and a seat without a player in
        // round 1.
        if (number <= 0)
            continue;
        size_t index = firstSlotOf(slotTable, number);
        if (index == 0)
            continue;
        // The second player's slot stands directly behind the first one's.
        if (second)
            ++index;
        checked::at(slotTable, int64_t(index), what).ID = NormaliseIdentifier(typed, normalisation);
        // Counts rows, not players: a seat typed twice adds two, and an identifier that normalised
        // to nothing still adds one.
        ++placed;
    }
    return placed;
}

NamesRun ResolveFromPlayerDatabase(const TournamentState &state, BwsDatabase &bws, const QString &namesBasePath,
                                   MessagePrompts &prompts)
{
    const QString path = PlayerDatabasePath();
    if (path.isEmpty()) {
        prompts.askMessage(Msg::RolvexNotInstalled, MessageKind::Error, MessageButton::Ok);
        return ResolveFromNamesBase(state, bws, namesBasePath, prompts);
    }
    std::unique_ptr<PlayerLookup> players;
    // Only the opening is guarded. A BrixError from a later lookup is not caught here and does not
    // lead to the names-base route.
    try {
        players = std::make_unique<PlayerLookup>(path);
    } catch (const BrixError &) {
        prompts.showInfo(Msg::RolvexRequired);
        return ResolveFromNamesBase(state, bws, namesBasePath, prompts);
    }

    // Created only once the fallbacks are ruled out, so the flag names the route really taken.
    NamesRun run;
    run.fromPlayerDatabase = true;
    std::vector<PlayerSlot> slotTable =
        slotsWithIdentifiers(state, bws, IdNormalisation::PlayerDatabase, run.identifiersPlaced);

    // Ludex's [ID] is meant as five-digit text, but a database whose column
    // holds numbers must still find 01234 as 1234: comparing a number column
    // with text is a type error in Access.
    const bool numericIds = players->numericIds();
    for (size_t i = 1; i < slotTable.size(); ++i) {
        PlayerSlot &slot = slotTable[i];
        // Still the mark of a new slot: no identifier was placed, so there is nothing to look up
        // or report.
        if (slot.ID == "?")
            continue;
        bool found = false;
        // An identifier that normalised to nothing names nobody, even where
        // the database holds a row without an ID.
        const std::optional<int64_t> idNumber = ToInt64(slot.ID, NumberRule::Typed);
        // Where the column holds numbers, an identifier that is not one cannot be asked for. It
        // skips the lookup and is reported as wrong below.
        if (!slot.ID.isEmpty() && (!numericIds || idNumber)) {
            // value_or(0) never supplies its 0 here, since the condition above lets a numeric
            // lookup through only with a number. "01234" is asked for as 1234 in a number column
            // and as text otherwise.
            const std::optional<PlayerRecord> player =
                players->find(numericIds ? QVariant(qlonglong(idNumber.value_or(0))) : QVariant(fromWin1250(slot.ID)));
            if (player) {
                found = true;
                takeText(slot.IMIE, player->imie);
                takeText(slot.NAZWISKO, player->nazwisko);
                takeText(slot.WK, player->wk);
                takeText(slot.OKREG, player->okreg);
                takeText(slot.INFO, player->info);
                takeText(slot.KLUB, player->klub);
            }
        }
        if (found) {
            ++run.playersFound;
        } else {
            // One message per slot, so a pair with two wrong identifiers is named twice.
            prompts.showInfo(QStringLiteral("Błędne ID ")
                             + (state.isPairs ? QStringLiteral("w parze ") : QStringLiteral("zawodnika "))
                             + QString::number(slot.number) + QStringLiteral(" !"));
            // Changed only after the lookup failed, so the wrong identifier does not reach the
            // names files.
            slot.ID = "?";
        }
    }

    run.listFile = state.files().namesList();
    run.listWritten = WriteNamesList(state.files(), slotTable, prompts);
    run.recordFile = state.files().namesRecords();
    // Written whatever became of the list file; each result is reported on its own.
    run.recordWritten = WriteNamesRecords(state.files(), slotTable, true, prompts);
    return run;
}

NamesRun ResolveFromNamesBase(const TournamentState &state, BwsDatabase &bws, const QString &namesBasePath,
                              MessagePrompts &prompts)
{
    NamesRun run;
    std::vector<PlayerSlot> slotTable =
        slotsWithIdentifiers(state, bws, IdNormalisation::NamesBase, run.identifiersPlaced);

    // Tested after the slots are built, so an unreadable tournament file is reported first.
    // Nothing has been written by then.
    if (namesBasePath.isEmpty())
        brixFail(QStringLiteral("Baza nazwisk (.BAN): nie wskazano pliku - brak ścieżki po [NAZWISKA] w TARN.INI "
                                "albo plik nie istnieje"));
    const NamesBase base = OpenNamesBase(namesBasePath);
    for (size_t i = 1; i < slotTable.size(); ++i) {
        PlayerSlot &slot = slotTable[i];
        const std::optional<NamesBaseRecord> record = base.find(slot.ID);
        // Unlike the player-database route, a miss is passed over silently and the slot keeps its
        // identifier.
        if (!record)
            continue;
        // The fields are taken over as the base gives them, without the toWin1250 step of the
        // other route.
        slot.IMIE = record->firstLetter;
        slot.NAZWISKO = record->name;
        slot.WK = record->wk;
        slot.OKREG = record->district;
        ++run.playersFound;
    }

    // listFile stays empty, which tells the caller that this route has no list file.
    run.recordFile = state.files().namesRecords();
    run.recordWritten = WriteNamesRecords(state.files(), slotTable, false, prompts);
    return run;
}
