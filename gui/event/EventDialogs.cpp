/*
 * Shows three live views of one EventRecord: the results of a board, the journal of changes and
 * the pace of the tables. Each constructor builds its table, fills it through reload() and listens
 * to the record's changed signal, reloading just for the changes that touch its view. The record
 * is held by reference and must outlive the dialogs. None of them writes to it directly: the
 * traveller hands the chosen cell to a callback, and the pace view also reloads on a timer, since
 * its figures depend on the clock.
 */
#include "gui/event/EventDialogs.h"

#include "files/tournament/TournamentState.h"
#include "gui/common/FormFont.h"
#include "present/EventTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A dialog's table over a row of its label and buttons, "Zamknij" last.
void layOut(QDialog *dialog, QTableWidget *table, QLabel *label, QPushButton *button = nullptr)
{
    auto *close = new QPushButton(QStringLiteral("Zamknij"), dialog);
    close->setObjectName(QStringLiteral("btnClose"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addWidget(label, 1);
    if (button)
        row->addWidget(button);
    row->addWidget(close);
    // Makes the vertical box the dialog's own layout; the traveller's constructor relies on that
    // type when it inserts the deal above the table.
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(table, 1);
    layout->addLayout(row);
}

// Wide enough for every column of the table, within bounds.
int widthFor(const QTableWidget *table, int least, int most)
{
    // Call it after the columns are sized. Columns of 300 in all give 340, which a least width of
    // 560 raises to 560; columns of 1200 give 1240, cut to a most of 1100.
    int width = 40;
    for (int c = 0; c < table->columnCount(); ++c)
        width += table->columnWidth(c);
    return std::clamp(width, least, most);
}

} // namespace

// `correct` must hold a function, as it is called without a check. It gets the cell of the chosen
// line, from a double click or from the button.
TfrmTraveller::TfrmTraveller(const EventRecord &record, int32_t boardNumber,
                             std::function<void(const CellId &)> correct, QWidget *parent)
    : QDialog(parent), m_record(record), m_board(boardNumber), m_correct(std::move(correct))
{
    const bool isPairs = record.state().isPairs;
    setObjectName(QStringLiteral("frmTraveller"));
    setWindowTitle(QStringLiteral("Protokół rozdania %1").arg(boardNumber));
    setFont(dialogFont());

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("TravellerTable"));
    m_table->setColumnCount(10);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Runda"), QStringLiteral("Stół"),
                                        isPairs ? QStringLiteral("Pary") : QStringLiteral("Gracze"),
                                        QStringLiteral("Kontrakt"), QStringLiteral("Rozgr."), QStringLiteral("Wynik"),
                                        QStringLiteral("Wist"), QStringLiteral("Zapis NS"), QStringLiteral("Na widne"),
                                        QStringLiteral("Uwagi")});
    m_deal = new QLabel(this);
    m_deal->setObjectName(QStringLiteral("TravellerDeal"));
    m_deal->setTextFormat(Qt::RichText);
    m_deal->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] { correctSelected(); });

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("TravellerSummary"));

    m_correctButton = new QPushButton(QStringLiteral("Popraw zapis"), this);
    m_correctButton->setObjectName(QStringLiteral("btnCorrect"));
    connect(m_correctButton, &QPushButton::clicked, this, [this] { correctSelected(); });
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            [this] { m_correctButton->setEnabled(!m_table->selectedItems().isEmpty()); });
    layOut(this, m_table, m_summary, m_correctButton);
    // The cast holds because layOut() has just set a QVBoxLayout; before that call layout() would
    // be null.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_deal);
    reload();
    connect(&m_record, &EventRecord::changed, this, [this](const EventChange &change) {
        // Reloads when every cell changed, when this board is named, or when deals changed without
        // any board being named, which is taken to include this one.
        if (change.everyCell || change.boards.count(m_board) || (change.deals && change.boards.empty()))
            reload();
    });
    // Every column and up to 16 lines in view, under the deal when there is one.
    const int rows = std::max<int>(4, std::min<int>(int(m_shown.size()), 16));
    // The dialog is not on the screen yet, so isVisible() would be false here; isVisibleTo() tells
    // whether the deal will show once the dialog does.
    const int deal = m_deal->isVisibleTo(this) ? m_deal->sizeHint().height() + layout()->spacing() : 0;
    // Two results still get room for 4 lines, and 30 results get 16 and a scroll bar.
    resize(widthFor(m_table, 560, 1100),
           deal + m_table->horizontalHeader()->height() + rows * m_table->verticalHeader()->defaultSectionSize() + 64);
}

// Rebuilds all lines from the record and keeps the selection by row number, not by result: if
// lines were added or removed above it, another result may be selected afterwards.
void TfrmTraveller::reload()
{
    m_shown = m_record.traveller(m_board);
    // Read before clearContents(), which removes the selection.
    const int selected = m_table->currentRow();
    m_table->clearContents();
    m_table->setRowCount(int(m_shown.size()));
    int marked = 0;
    for (int i = 0; i < int(m_shown.size()); ++i) {
        const TravellerLine &l = m_shown[size_t(i)];
        const QStringList cells = EventTexts::travellerCells(l, m_record.state().isPairs);
        QStringList reasons;
        for (const SlipReason r : l.reasons)
            reasons << EventTexts::slip(r, l);
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // The tenth column, the remarks, keeps its left alignment.
            if (c < 9)
                item->setTextAlignment(Qt::AlignCenter);
            if (l.marked()) {
                item->setBackground(QColor::fromRgb(MarkedColour));
                // Each cell of the line carries the reasons, one per line, so the tip appears
                // wherever the pointer rests on it.
                item->setToolTip(reasons.join(QLatin1Char('\n')));
            }
            m_table->setItem(i, c, item);
        }
        if (l.marked())
            ++marked;
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Twelve results with three marked read "wyników: 12, do sprawdzenia: 3"; without marks the
    // second part is left out.
    m_summary->setText(marked == 0 ? QStringLiteral("wyników: %1").arg(m_shown.size())
                                   : QStringLiteral("wyników: %1, do sprawdzenia: %2").arg(m_shown.size()).arg(marked));
    // A row that no longer exists is not selected again.
    if (selected >= 0 && selected < m_table->rowCount())
        m_table->selectRow(selected);
    showDeal();
    // Set here as well, so the button is right even if the rebuild caused no selection signal.
    m_correctButton->setEnabled(!m_table->selectedItems().isEmpty());
}

// Writes the deal as an HTML table of three rows: North in the first, West and East in the second,
// South in the third. A fourth cell in the first row spans all three and holds the double-dummy
// tricks. A board without a deal hides the label, which gives its space back to the table.
void TfrmTraveller::showDeal()
{
    const BoardDeal *d = m_record.deal(m_board);
    m_deal->setVisible(d != nullptr);
    if (!d)
        return;
    // The four hands as they sit at the table, North at the top; beside them
    // the tricks each hand takes double dummy and the par.
    auto cell = [](const QString &text) { return QStringLiteral("<td>%1</td>").arg(text.toHtmlEscaped()); };
    auto handOf = [&](Seat seat) {
        // The label reads rich text, so the hand is escaped before it joins the markup.
        return QStringLiteral("<b>%1</b> ").arg(seatLetter(seat)) + EventTexts::hand(d->deal, seat).toHtmlEscaped();
    };
    QString html = QStringLiteral("<table cellspacing=\"4\"><tr><td>%1<br>%2</td><td>%3</td><td></td><td rowspan=\"3\">")
                       .arg(QStringLiteral("Rozdaje %1").arg(seatLetter(m_record.dealerOf(m_board))),
                            EventTexts::vulnerability(m_record.vulnerabilityOf(m_board)), handOf(Seat::North));
    // The tricks may be absent while the deal is known; the cell then stays empty. The par is
    // shown only together with the tricks.
    if (d->dd) {
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr><td></td>");
        for (int s = 0; s < 5; ++s)
            html += cell(EventTexts::strain(Strain(s)));
        html += QStringLiteral("</tr>");
        for (const Seat seat : {Seat::North, Seat::South, Seat::East, Seat::West}) {
            html += QStringLiteral("<tr>") + cell(QString(seatLetter(seat)));
            // The columns run over strains 0 to 4 in the same order as the heading row above, so
            // each number stands under its strain.
            for (int s = 0; s < 5; ++s)
                html += cell(QString::number(d->dd->at(Strain(s), seat)));
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
        if (d->par)
            html += QStringLiteral("Par: ") + EventTexts::par(*d->par).toHtmlEscaped();
    }
    html += QStringLiteral("</td></tr><tr><td>%1</td><td></td><td>%2</td></tr><tr><td></td><td>%3</td><td></td></tr></table>")
                .arg(handOf(Seat::West), handOf(Seat::East), handOf(Seat::South));
    m_deal->setText(html);
}

void TfrmTraveller::correctSelected()
{
    const int line = m_table->currentRow();
    // Without a current row the line is -1 and nothing happens.
    if (line < 0 || line >= int(m_shown.size()))
        return;
    // A copy, not a reference: the correction can change the record, whose signal runs reload()
    // and replaces m_shown while the callback is still at work.
    const TravellerLine chosen = m_shown[size_t(line)];
    m_correct(chosen.cell);
    // Brings the table up to date even when the callback caused no signal that matched this board.
    reload();
}

TfrmJournal::TfrmJournal(const EventRecord &record, QWidget *parent) : QDialog(parent), m_record(record)
{
    setObjectName(QStringLiteral("frmJournal"));
    setWindowTitle(QStringLiteral("Dziennik zmian - %1").arg(QFileInfo(record.journalPath()).fileName()));
    setFont(dialogFont());
    m_table = new QTableWidget(0, 7, this);
    m_table->setObjectName(QStringLiteral("JournalTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Czas"), QStringLiteral("Komputer"), QStringLiteral("Zmiana"),
                                        QStringLiteral("Miejsce"), QStringLiteral("Wiersz"), QStringLiteral("Przed"),
                                        QStringLiteral("Po")});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);
    m_where = new QLabel(this);
    m_where->setObjectName(QStringLiteral("JournalPath"));
    m_where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layOut(this, m_table, m_where);
    reload();
    connect(&m_record, &EventRecord::changed, this, [this](const EventChange &change) {
        if (change.journal)
            reload();
    });
    // Comes after reload(), because the width is taken from the filled columns.
    resize(widthFor(m_table, 600, 1100), 360);
}

// Writes every entry again in the record's order. setItem() deletes the item it replaces, so the
// table needs no clearing first.
void TfrmJournal::reload()
{
    const QList<JournalEntry> &entries = m_record.journal();
    const QString path = QDir::toNativeSeparators(m_record.journalPath());
    m_table->setRowCount(int(entries.size()));
    for (int i = 0; i < int(entries.size()); ++i) {
        const JournalEntry &e = entries.at(i);
        // The order must match the seven headings. An entry with id 12 shows "#12"; an id of 0 or
        // less leaves the cell empty.
        const QStringList cells{e.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), e.computer, e.what, e.cell,
                                e.id > 0 ? QStringLiteral("#%1").arg(e.id) : QString(), e.before, e.after};
        for (int c = 0; c < cells.size(); ++c)
            m_table->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Leaves the last entry in view after each reload.
    m_table->scrollToBottom();
    m_where->setText(entries.isEmpty() ? QStringLiteral("Dziennik jest jeszcze pusty: %1").arg(path) : path);
}

PaceDialog::PaceDialog(const EventRecord &record, std::function<QDateTime()> now, QWidget *parent)
    : QDialog(parent), m_record(record), m_now(std::move(now))
{
    // An empty `now` means the computer's clock; a caller can pass its own to fix the time that
    // the pace is measured at.
    if (!m_now)
        m_now = [] { return QDateTime::currentDateTime(); };
    setObjectName(QStringLiteral("frmPace"));
    setWindowTitle(QStringLiteral("Tempo sali"));
    setFont(dialogFont());
    m_table = new QTableWidget(0, 6, this);
    m_table->setObjectName(QStringLiteral("PaceTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Stół"), QStringLiteral("Runda"), QStringLiteral("Rozdania"),
                                        QStringLiteral("Ostatni wynik"), QStringLiteral("Za medianą"),
                                        QStringLiteral("Uwagi")});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus); // nothing to pick: no cell framed as current
    m_table->setWordWrap(false);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("PaceSummary"));
    m_summary->setWordWrap(true);
    layOut(this, m_table, m_summary);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("PaceTimer"));
    m_timer->setInterval(30000);
    // Every 30 seconds, since a table can fall behind with no change in the record to signal it.
    connect(m_timer, &QTimer::timeout, this, [this] { reload(); });
    m_timer->start();
    connect(&m_record, &EventRecord::changed, this, [this](const EventChange &change) {
        // Changes of the journal alone do not matter here and cause no reload.
        if (change.counts || change.everyCell || change.rebuilt || !change.cells.empty())
            reload();
    });
    reload();
    // With a font 15 high a row takes 21 pixels: 10 tables give 320, 3 tables give 173, raised to
    // 240, and 30 tables give 740, cut to 640.
    resize(widthFor(m_table, 480, 900), std::clamp(m_table->rowCount() * (fontMetrics().height() + 6) + 110, 240, 640));
}

// Takes the time once, so all tables and the summary are judged at the same moment.
void PaceDialog::reload()
{
    const RoomPace room = PaceOf(m_record, m_now());
    m_summary->setText(EventTexts::paceSummary(room));
    m_table->setRowCount(int(room.tables.size()));
    for (int i = 0; i < int(room.tables.size()); ++i) {
        const TablePace &t = room.tables[size_t(i)];
        const QStringList cells = EventTexts::paceCells(t);
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // Columns 1 to 4, from the round to the time behind the median, are set to the right;
            // the table and the remarks stay on the left.
            if (c >= 1 && c <= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (t.behind)
                item->setBackground(QColor::fromRgb(BehindColour));
            m_table->setItem(i, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
}
