#include "gui/event/EventDialogs.h"

#include "gui/common/FormFont.h"
#include "present/EventTexts.h"
#include "files/tournament/TournamentState.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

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
    m_table->setColumnCount(9);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Runda"), QStringLiteral("Stół"),
                                        isPairs ? QStringLiteral("Pary") : QStringLiteral("Gracze"),
                                        QStringLiteral("Kontrakt"), QStringLiteral("Rozgr."), QStringLiteral("Wynik"),
                                        QStringLiteral("Wist"), QStringLiteral("Zapis NS"), QStringLiteral("Uwagi")});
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
    auto *close = new QPushButton(QStringLiteral("Zamknij"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            [this] { m_correctButton->setEnabled(!m_table->selectedItems().isEmpty()); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_summary, 1);
    buttons->addWidget(m_correctButton);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    reload();
    connect(&m_record, &EventRecord::changed, this, [this](const EventChange &change) {
        if (change.everyCell || change.boards.count(m_board))
            reload();
    });
    // Every column and up to 16 lines in view.
    int width = 40;
    for (int c = 0; c < m_table->columnCount(); ++c)
        width += m_table->columnWidth(c);
    const int rows = std::max<int>(4, std::min<int>(int(m_shown.size()), 16));
    resize(std::clamp(width, 560, 1100),
           m_table->horizontalHeader()->height() + rows * m_table->verticalHeader()->defaultSectionSize() + 64);
}

void TfrmTraveller::reload()
{
    m_shown = m_record.traveller(m_board);
    const int selected = m_table->currentRow();
    m_table->clearContents();
    m_table->setRowCount(int(m_shown.size()));
    int marked = 0;
    for (int i = 0; i < int(m_shown.size()); ++i) {
        const TravellerLine &l = m_shown[size_t(i)];
        const QStringList cells = EventTexts::travellerCells(l, m_record.state().isPairs);
        QStringList reasons;
        for (const SlipReason r : l.reasons)
            reasons << EventTexts::slip(r);
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            if (c < 8)
                item->setTextAlignment(Qt::AlignCenter);
            if (l.marked()) {
                item->setBackground(QColor::fromRgb(MarkedColour));
                item->setToolTip(reasons.join(QLatin1Char('\n')));
            }
            m_table->setItem(i, c, item);
        }
        if (l.marked())
            ++marked;
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_summary->setText(marked == 0 ? QStringLiteral("wyników: %1").arg(m_shown.size())
                                   : QStringLiteral("wyników: %1, do sprawdzenia: %2").arg(m_shown.size()).arg(marked));
    if (selected >= 0 && selected < m_table->rowCount())
        m_table->selectRow(selected);
    m_correctButton->setEnabled(!m_table->selectedItems().isEmpty());
}

void TfrmTraveller::correctSelected()
{
    const int line = m_table->currentRow();
    if (line < 0 || line >= int(m_shown.size()))
        return;
    const TravellerLine chosen = m_shown[size_t(line)];
    m_correct(chosen.cell);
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
    auto *close = new QPushButton(QStringLiteral("Zamknij"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_where, 1);
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);
    reload();
    connect(&m_record, &EventRecord::changed, this, [this](const EventChange &change) {
        if (change.journal)
            reload();
    });
    int width = 40;
    for (int c = 0; c < m_table->columnCount(); ++c)
        width += m_table->columnWidth(c);
    resize(std::clamp(width, 600, 1100), 360);
}

void TfrmJournal::reload()
{
    const QList<JournalEntry> &entries = m_record.journal();
    const QString path = QDir::toNativeSeparators(m_record.journalPath());
    m_table->setRowCount(int(entries.size()));
    for (int i = 0; i < int(entries.size()); ++i) {
        const JournalEntry &e = entries.at(i);
        const QStringList cells{e.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), e.computer, e.what, e.cell,
                                e.id > 0 ? QStringLiteral("#%1").arg(e.id) : QString(), e.before, e.after};
        for (int c = 0; c < cells.size(); ++c)
            m_table->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->scrollToBottom();
    m_where->setText(entries.isEmpty() ? QStringLiteral("Dziennik jest jeszcze pusty: %1").arg(path) : path);
}
