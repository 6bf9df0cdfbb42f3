#include "event/EventSession.h"

#include "bws/BwsDatabase.h"
#include "bws/Clients.h"
#include "bws/ReceivedData.h"
#include "event/GridRows.h"
#include "files/results/ResultFiles.h"
#include "base/BrixError.h"
#include "base/MessageTexts.h"
#include "base/Prompts.h"
#include "base/RunSettings.h"
#include "files/tournament/TournamentState.h"

#include <QElapsedTimer>
#include <QScopeGuard>

namespace {

const QString NoBws = QStringLiteral("Nie otwarto żadnej bazy pierniczkowej");

// Tarn's mark of pairs that sat in the wrong lines: one added to the score
// word of a scored board.
bool wrongLines(const ReceivedResult &received)
{
    return NormalisedRemarks(received.remarks) == QLatin1String("*");
}

std::optional<int32_t> nsScore(const RowRecords &r, bool wrongLines)
{
    const uint8_t kind = r.contract.bytes[0];
    if (kind > 7 || r.scoreWord == ScoreWords::NotRecognised || r.scoreWord == ScoreWords::Average
        || r.scoreWord == ScoreWords::Empty)
        return std::nullopt;
    return r.scoreWord - (wrongLines ? 1 : 0);
}

// North-South's score as brix wrote it into Tarn's files, in words where it
// is no number.
QString scoreText(const RowRecords &r, bool wrongLines)
{
    if (const std::optional<int32_t> score = nsScore(r, wrongLines))
        return QString::number(*score) + (wrongLines ? QStringLiteral(" (złe linie)") : QString());
    const uint8_t kind = r.contract.bytes[0];
    if (r.scoreWord == ScoreWords::Average)
        return QStringLiteral("średnia");
    if (kind == ContractKind::Split) {
        const int code = r.scoreWord - 9780;
        return QStringLiteral("%1%-%2%").arg(code / 21 * 5).arg(code % 21 * 5);
    }
    if (r.scoreWord == ScoreWords::NotRecognised)
        return QStringLiteral("nie rozpoznany");
    return QString();
}

// What the terminal sent, in one line: "4 S x N +1 HK", "PASS", "35%-60%".
QString receivedText(const ReceivedResult &r)
{
    const QString remarks = NormalisedRemarks(r.remarks);
    if (remarks.contains(QLatin1Char('%')))
        return remarks;
    QStringList parts{r.contract.trimmed(), r.declarer.trimmed(), r.result.trimmed(), r.lead.trimmed()};
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

} // namespace

EventSession::EventSession(TournamentState &state, const RunSettings &settings, int passBusyTimeoutMs)
    : m_state(state), m_settings(settings), m_passBusyTimeoutMs(passBusyTimeoutMs)
{
}

EventSession::~EventSession() = default;

void EventSession::open(const QString &bwsPath)
{
    m_grid.build(m_state);
    m_passDb.reset();
    m_shared = false;
    m_bwsPath = bwsPath;
    m_transfer = std::make_unique<ResultTransfer>(m_state, m_settings.processedSlot, &m_grid);
    m_roundData.reset();
    m_cells.clear();
    m_lastPass = QDateTime();
    m_journal = std::make_unique<Journal>(m_state.files());
    m_corrected.clear();
    try {
        for (const JournalEntry &e : m_journal->entries())
            if (e.what == JournalKind::Correction && e.id > 0)
                m_corrected.insert(e.id);
    } catch (const BrixError &) {
        // A journal that cannot be read costs only the word "poprawiony" in
        // the tool tips; writing it says what is wrong.
    }
}

void EventSession::open(std::unique_ptr<BwsDatabase> connection)
{
    const QString path = connection->path();
    open(path);
    m_passDb = std::move(connection);
    m_shared = true;
}

ResultTransfer &EventSession::transfer()
{
    if (!m_transfer)
        throw BrixError(NoBws);
    return *m_transfer;
}

const Journal &EventSession::journal() const
{
    if (!m_journal)
        throw BrixError(NoBws);
    return *m_journal;
}

template <class Command>
auto EventSession::withCommandConnection(Command command)
{
    if (!isOpen())
        throw BrixError(NoBws);
    if (m_shared)
        return command(*m_passDb);
    // The window's command tries in short steps (patiently) where the
    // command line's connection waits as every connection does.
    const std::unique_ptr<BwsDatabase> db = m_commandWait ? BwsDatabase::open(m_bwsPath, m_passBusyTimeoutMs)
                                                          : BwsDatabase::open(m_bwsPath);
    return command(*db);
}

template <class Step>
auto EventSession::patiently(Step step)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            return step();
        } catch (const BrixBusyError &e) {
            if (!m_commandWait || m_shared)
                throw;
            if (waited.elapsed() >= m_commandPatienceMs)
                throw BrixError(Msg::BwsBusyNothingChanged + QStringLiteral("\n\n") + e.text());
            m_commandWait(CommandStepMs);
        }
    }
}

BwsDatabase &EventSession::passConnection()
{
    if (!m_passDb)
        m_passDb = BwsDatabase::open(m_bwsPath, m_passBusyTimeoutMs);
    return *m_passDb;
}

void EventSession::ensureRoundData(BwsDatabase &db)
{
    if (!m_roundData)
        m_roundData = RoundDataIndex::load(db);
}

void EventSession::remember(const Placement &p, const ReceivedRow &row)
{
    CellResult &c = m_cells[{p.column, p.row}];
    c.id = row.id;
    c.round = row.round.toInt();
    c.received = row.result;
    c.records = BuildRowRecords(row.result);
    c.entries.insert(row.id);
}

void EventSession::remember(const PassOutcome &outcome)
{
    for (const TransferredResult &t : outcome.transferred) {
        CellResult &c = m_cells[{t.column, t.row}];
        c.id = t.id;
        c.round = t.round;
        c.received = t.received;
        c.records = RowRecords{t.scoreWord, t.contract};
        c.entries.insert(t.id);
    }
}

void EventSession::refresh()
{
    withCommandConnection([&](BwsDatabase &db) {
        patiently([&] {
            ensureRoundData(db);
            m_cells.clear();
            RefreshGrid(m_state, db, m_grid, m_settings.processedSlot, *m_roundData,
                        [this](const Placement &p, const ReceivedRow &row) { remember(p, row); });
        });
    });
}

JournalEntry EventSession::journalEntry(const QString &what, int column, int row, int64_t id) const
{
    JournalEntry e;
    e.time = QDateTime::currentDateTime();
    e.computer = ComputerName();
    e.what = what;
    e.id = id;
    if (column > 0 && row > 0) {
        const GridRowPlace place = m_grid.rowPlace(row);
        const int32_t board = column < int(m_state.boardNumbers.size()) ? m_state.boardNumbers[size_t(column)] : column;
        e.cell = QStringLiteral("stół %1, rozdanie %2").arg(place.header.trimmed()).arg(board);
        const auto cell = m_cells.find({column, row});
        if (cell != m_cells.end())
            e.cell += QStringLiteral(", runda %1").arg(cell->second.round);
    }
    return e;
}

void EventSession::journalPass(const PassOutcome &outcome)
{
    if (outcome.transferred.isEmpty())
        return;
    JournalEntry e = journalEntry(JournalKind::Pass, 0, 0, 0);
    e.after = QStringLiteral("wyniki przeniesione do Tarna: %1").arg(outcome.transferred.size());
    m_journal->append(e);
}

PassOutcome EventSession::pass()
{
    ResultTransfer &t = transfer();
    try {
        t.PollResults(passConnection());
    } catch (const BrixError &) {
        remember(t.lastOutcome());
        throw;
    }
    remember(t.lastOutcome());
    m_lastPass = QDateTime::currentDateTime();
    journalPass(t.lastOutcome());
    return t.lastOutcome();
}

PassOutcome EventSession::pass(const std::function<void(const BrixError &)> &report)
{
    ResultTransfer &t = transfer();
    PassOutcome outcome;
    if (passUnderWay()) {
        outcome.status = PassOutcome::Status::Busy;
        return outcome;
    }
    BwsDatabase *db = nullptr;
    try {
        db = &passConnection();
    } catch (const BrixBusyError &e) {
        // The server holds the file: the next tick tries again.
        outcome.status = PassOutcome::Status::Locked;
        outcome.error = e.text();
        return outcome;
    } catch (const BrixError &e) {
        // Shown as a failed pass is, and under way as long as it is shown.
        outcome.status = PassOutcome::Status::Failed;
        outcome.error = e.text();
        m_reportingOpenFailure = true;
        const auto release = qScopeGuard([this] { m_reportingOpenFailure = false; });
        report(e);
        return outcome;
    }
    outcome = t.PollResults(*db, report);
    remember(outcome);
    if (outcome.status == PassOutcome::Status::Done) {
        m_lastPass = QDateTime::currentDateTime();
        try {
            journalPass(outcome);
        } catch (const BrixError &e) {
            m_reportingOpenFailure = true;
            const auto release = qScopeGuard([this] { m_reportingOpenFailure = false; });
            report(e);
        }
    }
    return outcome;
}

bool EventSession::passUnderWay() const
{
    return m_reportingOpenFailure || (m_transfer && m_transfer->busy());
}

bool EventSession::cellCommandsEnabled(int column, int row)
{
    if (!isOpen() || column < 1 || column >= m_grid.columnCount() || row < 1 || row >= m_grid.rowCount())
        return false;
    try {
        return CellCommandsEnabled(m_state, passConnection(), m_grid, column, row);
    } catch (const BrixBusyError &) {
        return true;
    }
}

EventSession::Correction EventSession::correct(int column, int row, const std::function<bool(CorrectionForm &)> &edit)
{
    return withCommandConnection([&](BwsDatabase &db) {
        const std::optional<CorrectionSession> begun =
            patiently([&] { return BeginCorrection(m_state, db, m_grid, column, row); });
        if (!begun)
            return Correction::NothingToCorrect;
        CorrectionSession session = *begun;
        JournalEntry entry = journalEntry(JournalKind::Correction, column, row, session.id);
        entry.before = CorrectionSummary(session.form);
        if (!edit(session.form))
            return Correction::Cancelled;
        entry.after = CorrectionSummary(session.form);
        const std::optional<int32_t> shown = m_grid.round(column, row);
        patiently([&] {
            // The row changes only together with its line in the journal.
            bool journaled = false;
            try {
                BwsDatabase::Transaction transaction(db);
                ApplyCorrection(m_state, db, session, m_grid, m_settings.processedSlot);
                m_journal->append(entry);
                journaled = true;
                transaction.commit();
            } catch (...) {
                m_grid.setRound(column, row, shown);
                if (journaled) {
                    JournalEntry undone = entry;
                    undone.what = JournalKind::Correction + QStringLiteral(" wycofana");
                    try {
                        m_journal->append(undone);
                    } catch (...) {
                    }
                }
                throw;
            }
        });
        m_corrected.insert(session.id);
        return Correction::Stored;
    });
}

bool EventSession::clearMark(int column, int row)
{
    return withCommandConnection([&](BwsDatabase &db) {
        const auto cell = m_cells.find({column, row});
        JournalEntry entry = journalEntry(JournalKind::MarkCleared, column, row,
                                          cell != m_cells.end() ? cell->second.id : 0);
        if (cell != m_cells.end())
            entry.before = receivedText(cell->second.received) + QStringLiteral(" (w Tarnie)");
        entry.after = QStringLiteral("do ponownego przeniesienia");
        const std::optional<int32_t> shown = m_grid.round(column, row);
        return patiently([&] {
            try {
                BwsDatabase::Transaction transaction(db);
                if (!ClearMark(m_state, db, m_grid, column, row, m_settings.processedSlot))
                    return false;
                m_journal->append(entry);
                transaction.commit();
            } catch (...) {
                m_grid.setRound(column, row, shown);
                throw;
            }
            return true;
        });
    });
}

void EventSession::clearAllMarks(MessagePrompts &prompts)
{
    withCommandConnection([&](BwsDatabase &db) {
        JournalEntry entry = journalEntry(JournalKind::AllMarksCleared, 0, 0, 0);
        patiently([&] {
            entry.before = QStringLiteral("zaznaczonych wierszy: %1")
                               .arg(ReceivedData::countMarked(db, m_settings.processedSlot));
            entry.after = QStringLiteral("zaznaczonych wierszy: 0");
            BwsDatabase::Transaction transaction(db);
            ClearAllMarks(db, m_grid, m_settings.processedSlot);
            m_journal->append(entry);
            transaction.commit();
        });
    });
    prompts.showInfo(Msg::StartWatchingManually);
}

NamesRun EventSession::readIdentifiers(NamesSource source, MessagePrompts &prompts)
{
    if (!isOpen())
        throw BrixError(NoBws);
    // The connection waits for a lock as connections do, without the
    // window's short steps: the names files are written and the director
    // asked on the way, none of which may happen twice.
    const std::unique_ptr<BwsDatabase> own = m_shared ? nullptr : BwsDatabase::open(m_bwsPath);
    BwsDatabase &db = m_shared ? *m_passDb : *own;
    return source == NamesSource::PlayerDatabase
        ? ResolveFromPlayerDatabase(m_state, db, m_settings.namesBasePath, prompts)
        : ResolveFromNamesBase(m_state, db, m_settings.namesBasePath, prompts);
}

ResultCheckReport EventSession::check()
{
    return withCommandConnection([&](BwsDatabase &db) { return CheckResults(m_state, db, m_settings.processedSlot); });
}

const RoundDataRow *EventSession::seating(int column, int row, std::optional<int32_t> round) const
{
    if (!m_roundData || column < 1 || column >= m_grid.columnCount() || row < 1 || row >= m_grid.rowCount()
        || m_state.boardsPerRound <= 0)
        return nullptr;
    const GridRowPlace place = m_grid.rowPlace(row);
    if (!place.table)
        return nullptr;
    const int32_t boardSet = (column - 1) / m_state.boardsPerRound + 1;
    if (round)
        return m_roundData->findInSet(place.section, *place.table, *round, boardSet);
    return m_roundData->findBySet(place.section, *place.table, boardSet);
}

QString EventSession::seatingText(const RoundDataRow &r) const
{
    if (m_state.isPairs)
        return QStringLiteral("pary: NS %1, EW %2").arg(r.nsPair).arg(r.ewPair);
    return QStringLiteral("gracze: N %1, E %2, S %3, W %4").arg(r.nsPair).arg(r.ewPair).arg(r.south).arg(r.west);
}

QString EventSession::cellDetails(int column, int row) const
{
    const std::optional<int32_t> round = m_grid.round(column, row);
    const RoundDataRow *seat = seating(column, row, round);
    if (!seat)
        return QString();
    const int32_t board = column < int(m_state.boardNumbers.size()) ? m_state.boardNumbers[size_t(column)] : column;
    const QString where = QStringLiteral("Stół %1, rozdanie %2, runda %3")
                              .arg(m_grid.rowPlace(row).header.trimmed())
                              .arg(board)
                              .arg(seat->round);
    const auto cell = m_cells.find({column, row});
    if (!round || cell == m_cells.end())
        return where + QStringLiteral("\nBrak wyniku; grają ") + seatingText(*seat);
    const CellResult &c = cell->second;
    QStringList lines{where, seatingText(*seat).replace(0, 1, seatingText(*seat).at(0).toUpper())};
    const QString remarks = NormalisedRemarks(c.received.remarks);
    if (remarks.contains(QLatin1Char('%'))) {
        lines << QStringLiteral("Zapis dzielony: %1").arg(scoreText(c.records, false));
    } else {
        QStringList played;
        played << QStringLiteral("kontrakt %1").arg(c.received.contract.trimmed());
        if (!c.received.declarer.trimmed().isEmpty())
            played << QStringLiteral("rozgrywa %1").arg(c.received.declarer.trimmed());
        if (!c.received.result.trimmed().isEmpty())
            played << QStringLiteral("wynik %1").arg(c.received.result.trimmed());
        if (!c.received.lead.trimmed().isEmpty())
            played << QStringLiteral("wist %1").arg(c.received.lead.trimmed());
        QString text = played.join(QStringLiteral(", "));
        text[0] = text[0].toUpper();
        lines << text << QStringLiteral("Zapis NS: %1").arg(scoreText(c.records, wrongLines(c.received)));
    }
    if (m_corrected.count(c.id))
        lines << QStringLiteral("Wynik poprawiony");
    if (c.entries.size() > 1)
        lines << QStringLiteral("Wprowadzony %1 razy").arg(c.entries.size());
    return lines.join(QLatin1Char('\n'));
}

EventSession::Counts EventSession::counts() const
{
    Counts counts;
    int32_t started = 0;
    for (int r = 1; r < m_grid.rowCount(); ++r)
        for (int c = 1; c < m_grid.columnCount(); ++c)
            if (const std::optional<int32_t> round = m_grid.round(c, r)) {
                ++counts.taken;
                started = std::max(started, *round);
            }
    if (!m_roundData)
        return counts;
    std::set<std::pair<int, int>> expected;
    for (const RoundDataRow *r : m_roundData->rows()) {
        if (r->round > started || r->table <= 0 || !r->lowBoard || !r->highBoard)
            continue;
        for (int64_t b = *r->lowBoard; b <= *r->highBoard && b - *r->lowBoard < 1000; ++b) {
            const Placement p = PlaceResult(m_state, *m_roundData, r->section, r->table, r->round, b);
            if (p.inGrid(m_state))
                expected.insert({p.column, p.row});
        }
    }
    counts.expected = int(expected.size());
    return counts;
}

std::vector<TravellerLine> EventSession::traveller(int column) const
{
    std::vector<TravellerLine> lines;
    if (column < 1 || column >= m_grid.columnCount())
        return lines;
    for (int row = 1; row < m_grid.rowCount(); ++row) {
        const std::optional<int32_t> round = m_grid.round(column, row);
        const auto cell = m_cells.find({column, row});
        if (!round || cell == m_cells.end())
            continue;
        const CellResult &c = cell->second;
        TravellerLine l;
        l.round = c.round;
        l.table = m_grid.rowPlace(row).header;
        if (const RoundDataRow *seat = seating(column, row, round)) {
            l.players = m_state.isPairs ? QStringLiteral("%1-%2").arg(seat->nsPair).arg(seat->ewPair)
                                        : QStringLiteral("%1-%2-%3-%4").arg(seat->nsPair).arg(seat->ewPair).arg(seat->south).arg(seat->west);
        }
        const bool split = NormalisedRemarks(c.received.remarks).contains(QLatin1Char('%'));
        if (!split) {
            l.contract = c.received.contract.trimmed();
            l.declarer = c.received.declarer.trimmed();
            l.result = c.received.result.trimmed();
            l.lead = c.received.lead.trimmed();
        }
        l.score = scoreText(c.records, wrongLines(c.received));
        l.nsScore = nsScore(c.records, wrongLines(c.received));
        l.column = column;
        l.row = row;
        lines.push_back(l);
    }
    MarkLikelySlips(lines);
    SortTraveller(lines);
    return lines;
}
