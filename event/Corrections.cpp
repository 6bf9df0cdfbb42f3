/*
 * Turns a stored result row into an editable form and back into the same row, and clears the marks
 * that keep rows out of the next pass. BeginCorrection fills the form, RebuildTricksList and
 * AcceptCorrection adapt it to what the director types, and ApplyCorrection writes it under the
 * row ID found at the start. A split score sits in the form's contract field but in the row's
 * remarks, and a percent sign tells it apart in both. No state is kept here between calls: it
 * lives in the form and session the caller holds.
 */
#include "event/Corrections.h"

#include "base/BrixError.h"
#include "base/MessageTexts.h"
#include "base/Prompts.h"
#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"
#include "bws/ReceivedData.h"
#include "bws/RoundData.h"
#include "event/BuildBws.h"
#include "event/Placement.h"
#include "files/results/ResultFiles.h"
#include "files/results/RowRecords.h"
#include "files/tournament/TournamentState.h"

namespace {
// The database's key of a result's rows; the one place it is made.
ReceivedPlace rowsOf(const CellId &c)
{
    return {c.section, c.table, c.round, c.board};
}

// A result the commands can act on: a table and board of the event, and the
// round of the result shown.
bool actionable(const TournamentState &state, const CellId &c)
{
    return c.section > 0 && c.table > 0 && c.round > 0 && state.ordinalOf(c.board) > 0;
}

// Call only after actionable(): an unknown board with ordinal 0 would give (0 - 1) / 3 + 1 = 1 and
// pass for the first board set. With 3 boards per round, ordinal 7 gives (7 - 1) / 3 + 1 = set 3.
bool inMovement(const TournamentState &state, BwsDatabase &db, const CellId &c)
{
    const int boardSet = state.boardsPerRound > 0 ? (state.ordinalOf(c.board) - 1) / state.boardsPerRound + 1 : 0;
    return RoundData::hasSlot(db, c.section, c.table, c.round, boardSet);
}
} // namespace

// Leads run from "C2" to "SA", suit before rank, with the ten as "C10". A stored lead is matched
// by exact text, so this spelling must agree with the database's.
CorrectionForm::CorrectionForm()
{
    static const char *const suits[] = {"C", "D", "H", "S"};
    static const char *const ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    for (const char *s : suits)
        for (const char *r : ranks)
            leads << QLatin1String(s) + QLatin1String(r);
    tricks = InitialTricksList();
}

// A text not in the list sets the index to -1, the form's "none", so a failed selection also drops
// the earlier choice.
bool CorrectionForm::selectIn(const QStringList &items, int &index, const QString &text)
{
    index = items.indexOf(text);
    return index >= 0;
}

// Covers every level at once: +6 is reached only at level 1 and -13 only at level 7.
QStringList InitialTricksList()
{
    return {QStringLiteral("="),  QStringLiteral("+1"), QStringLiteral("-1"),  QStringLiteral("+2"),
            QStringLiteral("-2"), QStringLiteral("+3"), QStringLiteral("-3"),  QStringLiteral("+4"),
            QStringLiteral("-4"), QStringLiteral("+5"), QStringLiteral("-5"),  QStringLiteral("+6"),
            QStringLiteral("-6"), QStringLiteral("-7"), QStringLiteral("-8"),  QStringLiteral("-9"),
            QStringLiteral("-10"), QStringLiteral("-11"), QStringLiteral("-12"), QStringLiteral("-13")};
}

bool AcceptCorrection(CorrectionForm &form)
{
    QString t = form.contract.trimmed();
    bool accepted = false;
    if (!t.contains(QLatin1Char('%'))) {
        // The fold after four characters puts the strain in capitals and the doubling in small
        // letters: "3 nt XX" becomes "3 NT xx", "4 h X" becomes "4 H x". The form keeps this text
        // even when it is then rejected.
        t = (t.left(4).toUpper() + t.mid(4).toLower()).trimmed();
        form.contract = t;
        if (t.isEmpty()) {
            accepted = false;
        } else if (t == QLatin1String("PASS")) {
            // A passed-out board has no declarer, lead or tricks, so choices left from an earlier
            // contract must not be stored with it.
            form.declarer = form.lead = form.trick = -1;
            accepted = true;
        } else if (t.size() >= 3 && t.at(0) >= u'1' && t.at(0) <= u'7' && t.at(1) == u' '
                   && QStringLiteral("CDHSN").contains(t.at(2))) {
            // `p` is the index just after the strain: 3 for a suit, 4 for "NT". Text ending there
            // is an undoubled contract; otherwise a space and "x" or "xx" must follow.
            int p = 3;
            bool strainOk = true;
            if (t.at(2) == u'N') {
                strainOk = t.size() > 3 && t.at(3) == u'T';
                p = 4;
            }
            if (strainOk) {
                if (t.size() <= p)
                    accepted = true;
                else if (t.at(p) == u' ') {
                    const QString doubling = t.mid(p + 1);
                    accepted = doubling == QLatin1String("x") || doubling == QLatin1String("xx");
                }
            }
        }
    } else {
        // These choices go before the score is parsed, so they stay cleared even when the text is
        // rejected.
        form.declarer = form.lead = form.trick = -1;
        form.wrongLines = false;
        int a = 0, b = 0;
        accepted = ParseSplitScore(t, a, b);
        form.contract = t;
    }
    form.contractFocus = !accepted;
    return accepted;
}

void RebuildTricksList(CorrectionForm &form)
{
    QString c = form.contract.trimmed();
    // Padding makes the two reads below valid for short text; the "x" fails the test, so an empty
    // contract gets an empty list, as "PASS" does.
    while (c.size() < 2)
        c += QLatin1Char('x');
    if (c.at(0) < u'1' || c.at(0) > u'7' || c.at(1) != u' ') {
        form.tricks.clear();
        form.trick = -1;
        return;
    }
    const int level = c.at(0).unicode() - u'0';
    const QString t = form.trickText().trimmed();
    const int v = t.toInt(); // 0 for "=" and for no choice
    QStringList items{QStringLiteral("=")};
    int selected = t == QLatin1String("=") ? 0 : -1;
    for (int i = 1; i <= 13; ++i) {
        // A side takes 13 tricks at most and the contract needs level + 6. Level 4 therefore
        // offers +1 to +3 and -1 to -10.
        if (level + i <= 7) {
            items << QStringLiteral("+%1").arg(i);
            if (v == i)
                selected = int(items.size()) - 1;
        }
        if (i <= level + 6) {
            items << QStringLiteral("-%1").arg(i);
            if (v == -i)
                selected = int(items.size()) - 1;
        }
    }
    form.tricks = items;
    form.trick = selected;
}

std::optional<CorrectionSession> BeginCorrection(const TournamentState &state, BwsDatabase &db, const CellId &cell)
{
    if (!actionable(state, cell) || !inMovement(state, db, cell))
        return std::nullopt;
    const int64_t id = ReceivedData::newest(db, rowsOf(cell), false);
    // IDs are compared across valid and erased rows: with valid row 12 and erased row 15 the
    // result counts as erased, while valid row 16 would be corrected.
    const int64_t erasedId = ReceivedData::newest(db, rowsOf(cell), true);
    if (id < erasedId || id <= 0)
        return std::nullopt; // the newest row for the cell was erased: nothing to correct
    const std::optional<ReceivedForCorrection> stored = ReceivedData::forCorrection(db, id);
    if (!stored)
        return std::nullopt;
    CorrectionSession s;
    s.cell = cell;
    s.id = id;
    CorrectionForm &f = s.form;
    const QString remarks = NormalisedRemarks(stored->remarks);
    f.labelRound = QStringLiteral("Runda ") + stored->round.toString();
    f.labelTable = QStringLiteral("Stół ") + SectionLetter(cell.section) + QString::number(cell.table)
        + QLatin1Char('(') + stored->pairNS.toString() + QLatin1Char('-') + stored->pairEW.toString() + QLatin1Char(')');
    f.labelBoard = QStringLiteral("Rozdanie ") + QString::number(cell.board);
    if (const int ordinal = state.ordinalOf(cell.board); ordinal != cell.board)
        f.labelBoard += QLatin1Char('(') + QString::number(ordinal) + QLatin1Char(')');
    f.contract = stored->contract;
    f.wrongLines = IsWrongLines(remarks);
    // With a split score the remarks replace the contract text, and declarer, lead and tricks keep
    // their -1.
    if (!remarks.contains(QLatin1Char('%'))) {
        f.selectDeclarer(stored->declarer);
        f.selectLead(stored->lead);
        f.selectTrick(stored->result);
    } else {
        f.contract = remarks;
    }
    return s;
}

void ApplyCorrection(BwsDatabase &db, const CorrectionSession &session, int32_t processedSlot)
{
    // Reverses the split made in BeginCorrection: a text with a percent sign goes to the remarks
    // and leaves the contract empty. The remarks hold either the score or the wrong-lines mark,
    // and the score wins.
    const CorrectionForm &f = session.form;
    QString contract = f.contract;
    QString remarks;
    if (contract.contains(QLatin1Char('%'))) {
        remarks = contract;
        contract.clear();
    } else if (f.wrongLines) {
        remarks = WrongLinesMark;
    }
    // What the director typed is refused, not cut, when its column cannot
    // hold it: a shortened result would be a different result.
    const std::pair<QString, QString> fields[] = {{QStringLiteral("Contract"), contract},
                                                  {QStringLiteral("Remarks"), remarks},
                                                  {QStringLiteral("NS/EW"), f.declarerText()},
                                                  {QStringLiteral("LeadCard"), f.leadText()},
                                                  {QStringLiteral("Result"), f.trickText()}};
    // All five values are checked before the write, so a refusal leaves the row as it was. A limit
    // of 0 or less means no check for that column.
    for (const auto &[column, value] : fields) {
        const int limit = BwsTextLimit(BwsReceivedData, column);
        if (limit > 0 && value.size() > limit)
            throw BrixError(QStringLiteral("Poprawka nie zapisana: \"%1\" ma %2 znaków, a kolumna [%3] bazy "
                                           "mieści najwyżej %4.")
                                .arg(value)
                                .arg(value.size())
                                .arg(column)
                                .arg(limit));
    }
    ReceivedData::storeCorrection(db, processedSlot, session.id,
                                  {contract, remarks, f.declarerText(), f.leadText(), f.trickText()});
}

bool ClearMark(const TournamentState &state, BwsDatabase &db, const CellId &cell, int32_t processedSlot)
{
    if (!actionable(state, cell) || !inMovement(state, db, cell))
        return false;
    // Unlike BeginCorrection, this does not look at erased rows: the newest valid row is taken
    // even when a later one was erased.
    const int64_t id = ReceivedData::newest(db, rowsOf(cell), false);
    return id > 0 && ReceivedData::clearMark(db, processedSlot, id);
}

void ClearAllMarks(BwsDatabase &db, int32_t processedSlot)
{
    ReceivedData::clearAllMarks(db, processedSlot);
}

void ClearAllMarks(BwsDatabase &db, int32_t processedSlot, MessagePrompts &prompts)
{
    // The marks go first, so an exception there keeps the notice from being shown.
    ClearAllMarks(db, processedSlot);
    prompts.showInfo(Msg::StartWatchingManually);
}

// Fields with no choice are dropped before joining, so no double spaces appear: a full form gives
// "3 NT x N +1 SA", a passed-out board just "PASS".
QString CorrectionSummary(const CorrectionForm &form)
{
    QStringList parts{form.contract, form.declarerText(), form.trickText(), form.leadText()};
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' ')) + (form.wrongLines ? QStringLiteral(" (złe linie)") : QString());
}

// The round is not looked at, so a command can be enabled for a cell and still find nothing to act
// on.
bool CellCommandsEnabled(BwsDatabase &db, const CellId &cell)
{
    if (cell.section <= 0 || cell.table <= 0 || cell.board <= 0)
        return false;
    return ReceivedData::anyValid(db, cell.section, cell.table, cell.board);
}
