/*
 * Moves the terminal settings between the database's Settings table and a form that stands for the
 * dialog. ReadEventSettings fills the form by changing controls and running their handlers, so
 * dependent boxes end up as they would after a director's clicks. BitBtn1Click lets the dialog
 * close only with valid times, and StoreEventSettings then writes the form back. The player
 * identifier choice is also kept in the tournament state, which both reading and storing update.
 */
#include "event/EventSettings.h"

#include "base/RunSettings.h"

#include "base/Numbers.h"

#include "base/BrixError.h"
#include "base/MessageTexts.h"
#include "base/Prompts.h"
#include "bws/BwsDatabase.h"
#include "bws/PlayerDatabase.h"
#include "bws/Settings.h"
#include "bws/YesNo.h"
#include "files/tournament/TournamentState.h"

#include <QSqlRecord>

namespace {

const QString NoBlankEntry = QStringLiteral("MemberNumbersNoBlankEntry");

// A whole decimal number within [low, high]; the text is already trimmed.
bool inRange(const QString &text, int low, int high)
{
    const std::optional<int32_t> value = ToInt32(text, NumberRule::Digits);
    return value && *value >= low && *value <= high;
}

bool trimmedInRange(QString &text, int low, int high)
{
    // The caller's text is replaced even when the range check then fails.
    text = text.trimmed();
    return inRange(text, low, high);
}

// The first Settings row, every column the dialog needs present.
class SettingsRow
{
public:
    SettingsRow(BwsDatabase &db) : m_path(db.path()), m_record(SettingsTable::firstRow(db)) {}

    // Lets a caller test for an optional column first, since value() throws on a missing one.
    bool has(const QString &column) const { return m_record.indexOf(column) >= 0; }

    QVariant value(const QString &column) const
    {
        // Throws with the database path and the column name instead of letting an absent column
        // pass for an empty value, which number() would turn into 0.
        if (!has(column))
            throw BrixError(m_path + QStringLiteral(": w tabeli [Settings] brak kolumny ") + bq(column));
        return m_record.value(column);
    }
    bool yes(const QString &column) const { return ReadYesNo(value(column)); }
    int number(const QString &column) const { return value(column).toInt(); }

private:
    QString m_path;
    QSqlRecord m_record;
};

// The program setting a control runs its handler, as the director would;
// setting the value it already has runs nothing.
void setOther(EventSettingsForm &form, SettingsCheck &box, bool checked)
{
    // With the box already as asked, the handler must not run. For instance, LeadCard false on a
    // new form changes nothing, while true ticks the box and runs CheckBox7Click.
    if (box.checked == checked)
        return;
    box.checked = checked;
    CheckBox7Click(form);
}

void setEdit(EventSettingsForm &form, QString &edit, const QString &text)
{
    if (edit == text)
        return;
    edit = text;
    CheckBox7Click(form);
}

} // namespace

void CheckBox0Click(EventSettingsForm &form)
{
    if (form.checkBox0.checked) {
        // Checking only makes the two boxes usable again; ticks lost when this box was cleared do
        // not come back.
        form.checkBox2.enabled = true;
        form.checkBox4.enabled = true;
    } else {
        form.checkBox2 = {false, false};
        form.checkBox4 = {false, false};
    }
    form.abandonEnabled = true;
}

void CheckBox7Click(EventSettingsForm &form)
{
    form.abandonEnabled = true;
}

void CheckBox14Click(EventSettingsForm &form, MessagePrompts &prompts)
{
    form.abandonEnabled = true;
    if (!form.checkBox14.checked) {
        // The dependent box is cleared as well as disabled, so a tick the director can no longer
        // reach is not stored.
        form.checkBox1 = {false, false};
        return;
    }
    form.checkBox1.enabled = true;
    // A known names base short-circuits the test, so the player database is not queried.
    if (form.namesBaseKnown || PlayerDatabaseHasPlayers())
        return;
    // Turning the box off runs this handler for the unchecked state.
    form.checkBox14.checked = false;
    // The box is already unchecked, so this call takes the early return above and goes no deeper.
    // The notice comes after it, when the form is consistent again.
    CheckBox14Click(form, prompts);
    prompts.showInfo(Msg::NoBanBaiOrRolvex);
}

bool EditsValid(EventSettingsForm &form)
{
    // The check stops at the first bad edit: with "70" and " 9 ", focus goes to edit10 and edit11
    // is not even trimmed yet.
    if (!trimmedInRange(form.edit10, 5, 60)) {
        form.focus = EventSettingsForm::Focus::Edit10;
        return false;
    }
    if (!trimmedInRange(form.edit11, 1, 7)) {
        form.focus = EventSettingsForm::Focus::Edit11;
        return false;
    }
    return true;
}

std::optional<EventSettingsAnswer> BitBtn1Click(EventSettingsForm &form, EventSettingsAnswer button)
{
    // Every button passes this check, whichever answer it stands for.
    if (!EditsValid(form))
        return std::nullopt;
    return button;
}

EventSettingsForm ReadEventSettings(BwsDatabase &db, TournamentState &state, const RunSettings &settings,
                                    MessagePrompts &prompts)
{
    const SettingsRow row(db);
    EventSettingsForm form;

    const bool showResults = row.yes(QStringLiteral("ShowResults"));
    // A new form starts unchecked, so the handler runs only when the database says yes.
    if (form.checkBox0.checked != showResults) {
        form.checkBox0.checked = showResults;
        CheckBox0Click(form);
    }
    if (showResults) {
        setOther(form, form.checkBox2, row.yes(QStringLiteral("RepeatResults")));
        // A newly created database takes the percentage choice from the tournament's default, an
        // existing one from its own row. The box is set directly, without a handler.
        form.checkBox4.checked = settings.openedExisting ? row.yes(QStringLiteral("ShowPercentage"))
                                                         : state.percentDefault != 0;
    } else {
        form.checkBox2 = {false, false};
        form.checkBox4 = {false, false};
    }
    // Zero means checked for this column and for EnterResultsMethod; StoreEventSettings inverts
    // them the same way when writing.
    setOther(form, form.checkBox6, row.number(QStringLiteral("ScorePoints")) == 0);
    setOther(form, form.checkBox7, row.number(QStringLiteral("EnterResultsMethod")) == 0);
    setOther(form, form.checkBox8, row.yes(QStringLiteral("ShowPairNumbers")));
    // The design text "99" lies outside both allowed ranges. A stored value is shown as it is, and
    // its range is tested only when a button is pressed.
    setEdit(form, form.edit10, QString::number(row.number(QStringLiteral("AutopoweroffTime"))));
    setEdit(form, form.edit11, QString::number(row.number(QStringLiteral("VerificationTime"))));
    setOther(form, form.checkBox13, row.yes(QStringLiteral("LeadCard")));

    state.playerIdsOn = settings.openedExisting ? row.yes(QStringLiteral("MemberNumbers")) : true;
    if (form.checkBox14.checked != state.playerIdsOn) {
        form.checkBox14.checked = state.playerIdsOn;
        // namesBaseKnown is still false here, so the player database is
        // always asked at this point.
        CheckBox14Click(form, prompts);
    }

    // Follows the CheckBox14 handler, which may clear this box; only the tick is taken from the
    // row, while its enabled state stays as the handler left it.
    if (row.has(NoBlankEntry))
        form.checkBox1.checked = row.yes(NoBlankEntry);
    else
        form.checkBox1 = {false, false};

    // From here on, a director's click on CheckBox14 can skip the player database.
    form.namesBaseKnown = !settings.namesBasePath.isEmpty();
    // The handlers run during filling have set this flag, so it is cleared last; it then reflects
    // only the director's own changes.
    form.abandonEnabled = false;
    return form;
}

// The range check precedes any change, so a refused form leaves both the state and the database
// untouched. Columns and values are matched by position, so a column added to one list needs its
// value at the same place in the other.
void StoreEventSettings(BwsDatabase &db, const EventSettingsForm &form, TournamentState &state)
{
    // The dialog never closes with these out of range; a caller that skipped
    // EditsValid must not put 0 seconds into the terminals.
    if (!inRange(form.edit10.trimmed(), 5, 60) || !inRange(form.edit11.trimmed(), 1, 7))
        throw BrixError(db.path() + QStringLiteral(": czasy wyłączenia (5-60) i weryfikacji (1-7) poza zakresem: ")
                        + form.edit10.trimmed() + QStringLiteral(", ") + form.edit11.trimmed());
    state.playerIdsOn = form.checkBox14.checked;
    // Bridgemate Pro Control reads one Settings row; should a database carry
    // more, they all get the director's choice.
    SettingsTable::set(db,
                       QStringLiteral("ShowResults,ShowPercentage,RepeatResults,ScorePoints,EnterResultsMethod,"
                                      "ShowPairNumbers,AutopoweroffTime,VerificationTime,LeadCard,MemberNumbers")
                           .split(QLatin1Char(',')),
                       {form.checkBox0.checked, form.checkBox4.checked, form.checkBox2.checked,
                        form.checkBox6.checked ? 0 : 1, form.checkBox7.checked ? 0 : 1, form.checkBox8.checked,
                        form.edit10.trimmed().toInt(), form.edit11.trimmed().toInt(), form.checkBox13.checked,
                        state.playerIdsOn});
    // Older databases lack this column; they simply go without it.
    try {
        // The ten main columns are already written by now, so an error here other than a lock is
        // dropped and leaves them stored.
        if (db.hasColumn(QStringLiteral("Settings"), NoBlankEntry))
            SettingsTable::set(db, {NoBlankEntry}, {form.checkBox1.checked});
    } catch (const BrixBusyError &) {
        // A lock is passed on, unlike the errors below, so the caller learns that the settings
        // were not fully stored.
        throw;
    } catch (const BrixError &) {
    }
}
