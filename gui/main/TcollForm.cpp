#include "gui/main/TcollForm.h"

#include "base/BrixError.h"
#include "base/CommandLine.h"
#include "base/MessageTexts.h"
#include "base/Numbers.h"
#include "base/StoredPaths.h"
#include "base/TarnPath.h"
#include "base/UserSettings.h"
#include "event/BuildBws.h"
#include "event/ClearMarks.h"
#include "event/CorrectResult.h"
#include "event/LoadDeals.h"
#include "event/OpenBws.h"
#include "event/ReadIdentifiers.h"
#include "files/deals/PbnReader.h"
#include "gui/common/AboutBox.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FileDialog.h"
#include "gui/common/FormFont.h"
#include "gui/common/FormFrame.h"
#include "gui/common/FormPictures.h"
#include "gui/common/Guarded.h"
#include "gui/common/MessageDialog.h"
#include "gui/event/DealAnalysis.h"
#include "gui/event/EventDialogs.h"
#include "gui/event/StatusGridView.h"
#include "gui/live/LivePageDialog.h"
#include "gui/main/DialogPrompts.h"
#include "gui/main/MainWindowPictures.h"
#include "present/EventTexts.h"
#include "webui/LiveResults.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Where the controls stand (client coordinates, pixels). The window's and the
// grid's sizes come from LayoutGrid; the rest is placed around the grid.
constexpr int GridLeft = 8;
constexpr int GridTop = 37;
constexpr int ToolBarHeight = 29;
constexpr int StatusHeight = 17;
constexpr int ColumnGap = 8; // between the grid and the polling controls
constexpr QSize StartOuterSize{500, 256};

const QColor LightYellow(0xFF, 0xFF, 0xE1);
// The status line in the grid's own colours: navy on its headers' sky blue.
const QColor SkyBlue = QColor::fromRgb(StatusGridView::HeaderColour);
const QColor GridTextColour = QColor::fromRgb(StatusGridView::TextColour);

// The tool bar's strip: flat buttons on the window's colour, an etched line
// along its top.
class ToolStrip : public QWidget
{
public:
    explicit ToolStrip(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, 1, width(), 1);
    }
};

// A separator of the tool bar: empty space of its width, with an etched
// divider in its middle when it is a narrow one.
class ToolSeparator : public QWidget
{
public:
    ToolSeparator(int width, QWidget *parent) : QWidget(parent) { setFixedWidth(width); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (width() > 8)
            return;
        QPainter p(this);
        const int x = width() / 2 - 1;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(x, 2, x, height() - 3);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x + 1, 2, x + 1, height() - 3);
    }
};

// The hourglass for the length of a command; the dialogs it opens show the
// normal pointer while they wait (DialogPrompts).
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TcollForm::TcollForm(const QStringList &arguments, const QString &programDir, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("collForm"));
    setWindowTitle(QStringLiteral("Z pierniczków do Tarna"));
    setWindowIcon(QIcon(applicationPicture(32)));
    setFont(dialogFont());
    resize(clientSizeForOuter(StartOuterSize));
    m_prompts = std::make_unique<DialogPrompts>(this, QString());
    buildControls();
    RunGuarded([&] { FormCreate(arguments, programDir); });
}

TcollForm::~TcollForm()
{
    m_watch->stop();
    // The view lets go of the record before the record goes.
    StringGrid1->setRecord(nullptr);
}

void TcollForm::buildControls()
{
    auto *strip = new ToolStrip(this);
    ToolBar1 = strip;
    strip->setObjectName(QStringLiteral("ToolBar1"));
    strip->setGeometry(0, 0, width(), ToolBarHeight);

    int x = 0;
    auto separator = [&](const char *name, int w) {
        auto *s = new ToolSeparator(w, strip);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(x, 2, w, 22);
        x += w;
    };
    auto button = [&](const char *name, const QIcon &image, const QString &hint) {
        auto *b = new QToolButton(strip);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(image);
        b->setIconSize(QSize(16, 16));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus); // tool bar commands take no focus
        b->setToolTip(hint);
        b->setGeometry(x, 2, 23, 22);
        x += 23;
        return b;
    };
    separator("ToolButton1", 8);
    ToolButton2 = button("ToolButton2", toolImageOpenTournament(), QStringLiteral("Otwórz turniej Tarna"));
    separator("ToolButton3", 8);
    ToolButton4 = button("ToolButton4", toolImageOpenDatabase(), QStringLiteral("Otwórz bazę pierniczkową"));
    separator("ToolButton5", 8);
    ToolButton8 = button("ToolButton8", toolImageAbout(), QStringLiteral("o programie..."));
    separator("ToolButton7", 316);
    ToolButton6 = button("ToolButton6", toolImageExit(), QStringLiteral("Wyjście"));

    connect(ToolButton2, &QToolButton::clicked, this, guarded([this] { Otwrz1Click(); }));
    connect(ToolButton4, &QToolButton::clicked, this, guarded([this] { Otwrz2Click(); }));
    connect(ToolButton8, &QToolButton::clicked, this, guarded([this] { ToolButton8Click(); }));
    connect(ToolButton6, &QToolButton::clicked, this, guarded([this] { Koniec1Click(); }));

    StringGrid1 = new StatusGridView(this);
    StringGrid1->setRecord(&m_session.record());
    StringGrid1->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Poprawzapis1 = PopupMenu1->addAction(QStringLiteral("Popraw zapis"));
    Poprawzapis1->setObjectName(QStringLiteral("Poprawzapis1"));
    QFont bold = PopupMenu1->font();
    bold.setBold(true);
    Poprawzapis1->setFont(bold);
    PopupMenu1->setDefaultAction(Poprawzapis1);
    Zgazaznaczenie1 = PopupMenu1->addAction(QStringLiteral("Zgaś zaznaczenie"));
    Zgazaznaczenie1->setObjectName(QStringLiteral("Zgazaznaczenie1"));
    Zgawszystkiezaznaczenia1 = PopupMenu1->addAction(QStringLiteral("Zgaś wszystkie zaznaczenia"));
    Zgawszystkiezaznaczenia1->setObjectName(QStringLiteral("Zgawszystkiezaznaczenia1"));

    connect(PopupMenu1, &QMenu::aboutToShow, this, guarded([this] { PopupMenu1Popup(); }));
    connect(Poprawzapis1, &QAction::triggered, this, guarded([this] { StringGrid1DblClick(); }));
    connect(Zgazaznaczenie1, &QAction::triggered, this, guarded([this] { Zgazaznaczenie1Click(); }));
    connect(Zgawszystkiezaznaczenia1, &QAction::triggered, this,
            guarded([this] { Zgawszystkiezaznaczenia1Click(); }));
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos)); });
    connect(StringGrid1, &StatusGridView::cellDoubleClicked, this, guarded([this] { StringGrid1DblClick(); }));

    Label2 = new QLabel(QStringLiteral("Co ile sekund:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->hide();

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    QPalette yellow = Edit1->palette();
    yellow.setColor(QPalette::Base, LightYellow);
    Edit1->setPalette(yellow);
    Edit1->hide();

    auto glyphButton = [this](const char *name, const QIcon &glyph, const QString &hint) {
        auto *b = new QPushButton(glyph, QString(), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(hint);
        b->hide();
        return b;
    };
    Button1 = glyphButton("Button1", glyphStart(), QStringLiteral("Start"));
    Button2 = glyphButton("Button2", glyphStop(), QStringLiteral("Stop"));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));

    // The status line and the counts beside it: bold navy on sky blue, centred.
    auto statusLabel = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        QPalette status = label->palette();
        status.setColor(QPalette::Window, SkyBlue);
        status.setColor(QPalette::WindowText, GridTextColour);
        label->setPalette(status);
        QFont bold = dialogFont();
        bold.setBold(true);
        label->setFont(bold);
        label->hide();
        return label;
    };
    Label3 = statusLabel("Label3");

    btnIDS = new QPushButton(glyphIdentifiers(), QStringLiteral("Czytaj identyfikatory"), this);
    btnIDS->setObjectName(QStringLiteral("btnIDS"));
    btnIDS->hide();
    connect(btnIDS, &QPushButton::clicked, this, guarded([this] { btnIDSClick(); }));

    CheckBoxCezar = new QCheckBox(QStringLiteral("cezarowe"), this);
    CheckBoxCezar->setObjectName(QStringLiteral("CheckBoxCezar"));
    CheckBoxCezar->setChecked(true);
    CheckBoxCezar->hide();

    LabelCounts = statusLabel("LabelCounts");
    LabelCounts->setWordWrap(true);

    btnJournal = new QPushButton(QStringLiteral("Dziennik zmian"), this);
    btnJournal->setObjectName(QStringLiteral("btnJournal"));
    btnJournal->hide();
    connect(btnJournal, &QPushButton::clicked, this, guarded([this] { btnJournalClick(); }));

    btnDeals = new QPushButton(QStringLiteral("Rozdania (PBN)"), this);
    btnDeals->setObjectName(QStringLiteral("btnDeals"));
    btnDeals->hide();
    connect(btnDeals, &QPushButton::clicked, this, guarded([this] { btnDealsClick(); }));

    btnPace = new QPushButton(QStringLiteral("Tempo sali"), this);
    btnPace->setObjectName(QStringLiteral("btnPace"));
    btnPace->hide();
    connect(btnPace, &QPushButton::clicked, this, guarded([this] { btnPaceClick(); }));

    btnLive = new QPushButton(QStringLiteral("Wyniki na żywo"), this);
    btnLive->setObjectName(QStringLiteral("btnLive"));
    btnLive->hide();
    connect(btnLive, &QPushButton::clicked, this, guarded([this] { btnLiveClick(); }));
    m_live = new LiveResults(m_session.record(), this);

    StringGrid1->setCellDetails(
        [this](int column, int row) {
            const std::optional<CellId> cell = CellAt(m_session.record(), {column, row});
            return cell ? EventTexts::cellDetails(m_session.record(), *cell) : QString();
        });
    // The counts follow the record: a pass, a correction, a cleared mark.
    connect(&m_session.record(), &EventRecord::changed, this, [this](const EventChange &change) {
        if (change.counts || change.lastPass)
            UpdateCounts();
    });
    connect(StringGrid1, &StatusGridView::boardHeaderDoubleClicked, this,
            [this](int column) { RunGuarded([&] { StringGrid1HeaderDblClick(column); }); });

    // The passes: a failure is shown while the pass still counts as under
    // way, so the ticks that come meanwhile only say "są problemy..."; once
    // the box is closed, the next tick tries again. The box waits under the
    // normal pointer.
    m_watch = new EventWatch(m_session, this);
    m_watch->setReport([this](const BrixError &error) {
        showHourglass(false);
        setStatus(Msg::Problems);
        ShowError(error.text());
    });
    connect(m_watch, &EventWatch::passStarting, this, [this] {
        setStatus(Msg::Working);
        showHourglass(true);
        Label3->repaint();
    });
    connect(m_watch, &EventWatch::passEnded, this, [this](const PassOutcome &outcome) {
        showHourglass(false);
        setStatus(outcome.status == PassOutcome::Status::Done ? Msg::Watching : Msg::Problems);
    });

    // A command that meets a lock tries again in short steps while the
    // window keeps painting; what the director clicks meanwhile waits.
    m_session.setCommandWait([](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    });

    Timer1 = m_watch->timer();
    Timer1->setObjectName(QStringLiteral("Timer1"));

    placeAnchored();
}

void TcollForm::FormCreate(const QStringList &arguments, const QString &programDir)
{
    m_settings.processedSlot = 0;
    m_state.percentDefault = 2;
    const CommandLine line(arguments.mid(1), CommandLine::Lenient{});
    if (!line.positional().isEmpty())
        m_settings.processedSlot = processedSlotFromArgument(line.positional().first());
    // The sector patterns live beside the program, where every director of
    // the club finds them. An install folder that cannot take the folder (a
    // read-only one) must not cost the patterns: they then go to a folder of
    // the user's own.
    const QString besideProgram = QDir(programDir).filePath(QStringLiteral("BMT"));
    auto usable = [](const QString &dir) {
        return QDir().mkpath(dir) && QFileInfo(dir).isDir() && QFileInfo(dir).isWritable();
    };
    m_patternDirectory = QDir::toNativeSeparators(besideProgram);
    m_patternDirectoryIsPerUser = false;
    if (!usable(besideProgram)) {
        const QString perUser = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                    .filePath(QStringLiteral("QVX/brix/BMT"));
        if (usable(perUser)) {
            m_patternDirectory = QDir::toNativeSeparators(perUser);
            m_patternDirectoryIsPerUser = true;
        }
    }
    m_prompts->setPatternDirectory(m_patternDirectory);

    StringGrid1->setCellClickValid(true);
    // BMPro.exe first: a TARN.INI that cannot be read (its error shown)
    // costs the names base only.
    const StoredPaths stored = ReadStoredPaths();
    m_settings.bmproPath = ExistingFile(stored.bmpro);
    m_settings.namesBasePath = NamesBaseFromTarnIni(stored.tarnIni);
}

void TcollForm::FormClose()
{
    m_watch->stop();
    m_state.boardNumbers.clear();
    m_state.pairNumbers.clear();
    for (auto &set : m_state.movement)
        set.clear();
    m_state.movement.clear();
}

void TcollForm::closeEvent(QCloseEvent *event)
{
    // A pass is never cut short here: it runs to its end on this thread
    // before a close can be handled, and its marks follow its writes.
    RunGuarded([this] { FormClose(); });
    event->accept();
}

void TcollForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAnchored();
}

void TcollForm::placeAnchored()
{
    ToolBar1->setGeometry(0, 0, width(), ToolBarHeight);
    if (StringGrid1->isHidden()) {
        Label3->setGeometry(GridLeft, GridTop, width() - 2 * GridLeft, StatusHeight);
        return;
    }
    // The grid keeps its distance to the window's bottom edge; what stands
    // under it follows the bottom edge.
    QRect g = StringGrid1->geometry();
    g.setHeight(std::max(StatusGridView::DefaultRowHeight * 2, height() - g.top() - m_gridBottomMargin));
    StringGrid1->setGeometry(g);

    Label3->setGeometry(g.left() + 1, g.top() + g.height(), g.width() - 2, StatusHeight);

    // The polling controls stand in the strip beside the grid; the caption
    // takes two lines where the strip is narrow.
    const int column = g.left() + g.width() + ColumnGap;
    const int oneLine = Label2->fontMetrics().horizontalAdvance(Label2->text()) + 2;
    const int captionWidth = std::min(oneLine, std::max(40, width() - column - 4));
    Label2->setGeometry(column, g.top(), captionWidth, Label2->heightForWidth(captionWidth));
    const int editTop = Label2->geometry().bottom() + 3;
    Edit1->setGeometry(column, editTop, 41, 21);
    Button1->setGeometry(column, editTop + 27, 41, 30);
    Button2->setGeometry(Button1->geometry());

    const int below = Label3->geometry().bottom() + 9;
    btnIDS->setGeometry(GridLeft, below, 150, 25);
    CheckBoxCezar->setGeometry(GridLeft + 160, below + 4, 100, 17);
    btnJournal->setGeometry(GridLeft + 270, below, std::max(120, btnJournal->sizeHint().width()), 25);
    // The deals under the journal: beside it the smallest window has no room.
    btnDeals->setGeometry(btnJournal->x(), below + 31, btnJournal->width(), 25);
    // The live page under the identifiers: the window's height has room for
    // two rows of buttons only.
    btnLive->setGeometry(GridLeft, below + 31, std::max(150, btnLive->sizeHint().width()), 25);
    // The pace between them, under "cezarowe".
    btnPace->setGeometry(btnLive->geometry().right() + 11, below + 31,
                         std::max(100, btnPace->sizeHint().width()), 25);
    // The counts stand beside the status line, in the strip of the polling
    // controls, on as many lines as the strip needs, ending where it ends.
    const int countsWidth = std::max(40, width() - column - 4);
    const int countsHeight = std::max(StatusHeight, LabelCounts->heightForWidth(countsWidth));
    const int countsTop = std::max(Button1->geometry().bottom() + 6, Label3->geometry().bottom() + 1 - countsHeight);
    LabelCounts->setGeometry(column, countsTop, countsWidth, countsHeight);
}

// Tool bar -----------------------------------------------------------------

namespace {
// The file the director chooses in the open dialog; empty when none.
QString chooseFile(QWidget *parent, const QString &caption, const QString &filter, const QString &suffix,
                   const QString &directory = QString())
{
    FileDialog::Request request;
    request.caption = caption;
    request.filter = filter;
    request.defaultSuffix = suffix;
    request.directory = directory;
    return FileDialog::getOpenFileName(parent, request);
}
} // namespace

void TcollForm::Otwrz1Click()
{
    const QString chosen = chooseFile(this, QStringLiteral("Otwórz turniej Tarna"),
                                      Msg::TarnTournaments + QStringLiteral("|*.inf;*.ind"), QStringLiteral("inf"));
    if (chosen.isEmpty())
        return;

    BuildBwsOptions options;
    options.buildGrid = [this] { BuildGrid(m_state.files().bws()); };
    BuildBwsResult result;
    const WaitCursor wait;
    if (!BuildBwsFromTournament(m_state, m_settings, chosen, *m_prompts, options, &result))
        return;
    afterOpen(result.outcome);
}

void TcollForm::Otwrz2Click()
{
    const QString chosen = chooseFile(this, QStringLiteral("Otwórz bazę pierniczkową"),
                                      Msg::BwsDatabases + QStringLiteral("|*.bws"), QStringLiteral("bws"));
    if (chosen.isEmpty())
        return;

    const WaitCursor wait;
    const OpenBwsOutcome outcome = OpenExistingBws(m_state, m_settings, chosen, *m_prompts,
                                                   [this, path = existingPathAnyCase(chosen)] { BuildGrid(path); });
    afterOpen(outcome);
}

void TcollForm::afterOpen(const OpenBwsOutcome &outcome)
{
    setWindowTitle(outcome.caption);
    btnIDS->setVisible(m_state.playerIdsOn);
    CheckBoxCezar->setVisible(m_state.playerIdsOn);
}

void TcollForm::ToolButton8Click()
{
    ShowAboutBox(this);
}

void TcollForm::Koniec1Click()
{
    close();
}

// The grid -----------------------------------------------------------------

void TcollForm::BuildGrid(const QString &bwsPath)
{
    setWindowTitle(m_state.tournamentBase + (m_state.isPairs ? Msg::PairsSuffix : Msg::IndividualSuffix));

    m_session.open(bwsPath);
    Edit1->setText(QString::number(Timer1->interval() / 1000));

    StringGrid1->show();
    LayoutGrid();
    repaint();
    RefreshGrid();

    Label2->show();
    Edit1->show();
    Button1->show();
    Label3->clear();
    LabelCounts->show();
    btnJournal->show();
    btnDeals->show();
    btnLive->show();
    btnPace->show();
    UpdateCounts();
    ToolButton2->setEnabled(false);
    ToolButton4->setEnabled(false);
}

void TcollForm::LayoutGrid()
{
    const GridLayout layout = ::LayoutGrid(grid().rowCount(), grid().columnCount());
    move(layout.windowLeft, layout.windowTop);
    resize(clientSizeForOuter({layout.windowWidth, layout.windowHeight}));
    StringGrid1->setGeometry(GridLeft, GridTop, layout.gridWidth, layout.gridHeight);
    m_gridBottomMargin = height() - (GridTop + layout.gridHeight);
    placeAnchored();
    StringGrid1->setCurrentCell(1, 1);
}

void TcollForm::RefreshGrid()
{
    // A connection of its own, closed again: Bridgemate Pro Control, started
    // right after, gets the file without this program's connection on it.
    m_session.refresh();
}

// The guard of the grid commands: nothing while a pass runs; after a right
// click outside the data cells the next command only re-arms.
bool TcollForm::gridCommandAllowed()
{
    return !m_session.passUnderWay() && StringGrid1->takeCellClick();
}

template <class Command>
void TcollForm::withPollingOff(Command command)
{
    const bool wasOn = m_watch->running();
    SetPolling(false);
    try {
        command();
    } catch (...) {
        // A command that failed leaves watching as it found it: a director
        // who reads the error must not also lose the transfer unawares.
        SetPolling(wasOn);
        throw;
    }
    SetPolling(wasOn);
}

std::optional<CellId> TcollForm::currentCell() const
{
    const GridCell cell = StringGrid1->currentCell();
    return CellAt(m_session.record(), {cell.column, cell.row});
}

void TcollForm::PopupMenu1Popup()
{
    const std::optional<CellId> cell = currentCell();
    const bool found = cell && m_session.cellCommandsEnabled(*cell);
    Poprawzapis1->setEnabled(found);
    Zgazaznaczenie1->setEnabled(found);
    Zgawszystkiezaznaczenia1->setEnabled(true);
}

void TcollForm::StringGrid1DblClick()
{
    if (!gridCommandAllowed())
        return;
    if (const std::optional<CellId> cell = currentCell())
        correctCell(*cell);
}

void TcollForm::correctCell(const CellId &cell)
{
    if (!m_session.record().result(cell))
        return;
    withPollingOff([&] {
        CorrectResult(m_session, cell, [this](CorrectionForm &form) { return m_prompts->correctResult(form); });
    });
}

void TcollForm::Zgazaznaczenie1Click()
{
    if (!gridCommandAllowed())
        return;
    const std::optional<CellId> cell = currentCell();
    if (!cell || !m_session.record().result(*cell))
        return;
    withPollingOff([&] { ClearResultMark(m_session, *cell); });
}

void TcollForm::Zgawszystkiezaznaczenia1Click()
{
    if (!gridCommandAllowed())
        return;
    // Watching stays off: the director starts it again when ready, and the
    // next pass writes every result again.
    SetPolling(false);
    ClearEveryMark(m_session, *m_prompts);
}

// Polling ------------------------------------------------------------------

void TcollForm::Button1Click()
{
    SetPolling(true);
}

void TcollForm::BitBtn1Click()
{
    SetPolling(false);
}

void TcollForm::Timer1Timer()
{
    RunGuarded([this] { m_watch->pass(); });
}

void TcollForm::setStatus(const QString &text)
{
    Label3->setText(text);
}

void TcollForm::showHourglass(bool on)
{
    if (on == m_hourglass)
        return;
    m_hourglass = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TcollForm::SetPolling(bool on)
{
    if (!on) {
        m_watch->stop();
        Label3->clear();
        Label3->hide();
        Button2->hide();
        Button1->show();
        return;
    }
    const std::optional<int32_t> typed = ToInt32(Edit1->text(), NumberRule::Typed);
    int seconds = typed.value_or(0);
    // Fewer than 5 seconds would keep the file busy for the terminals' server;
    // more than fits the timer's milliseconds is no interval at all.
    if (!typed || seconds < 5 || seconds > std::numeric_limits<int32_t>::max() / 1000) {
        Edit1->setText(QStringLiteral("10"));
        seconds = 10;
    }
    m_settings.pollInterval = seconds * 1000;
    m_watch->start(m_settings.pollInterval, m_watchBwsFile);
    setStatus(Msg::Watching);
    Label3->show();
    Button1->hide();
    Button2->show();
    m_watch->pass();
}

// The director's console ----------------------------------------------------

void TcollForm::UpdateCounts()
{
    if (!m_session.isOpen())
        return;
    LabelCounts->setText(EventTexts::counts(m_session.record()));
    placeAnchored(); // the text may need another line
    LabelCounts->setToolTip(QStringLiteral("Wyniki w plikach Tarna / wyniki, których ruch oczekuje w rozpoczętych "
                                           "rundach; godzina ostatniego przebiegu"));
}

void TcollForm::StringGrid1HeaderDblClick(int column)
{
    if (!m_session.isOpen() || column < 1 || column >= grid().columnCount())
        return;
    TfrmTraveller traveller(
        m_session.record(), m_session.record().boardAt(column),
        [this](const CellId &cell) {
            if (m_session.passUnderWay())
                return;
            RunGuarded([&] { correctCell(cell); });
        },
        this);
    execModal(traveller);
}

void TcollForm::btnDealsClick()
{
    UserSettings settings(QStringLiteral("QVX"), QStringLiteral("brix"));
    const QString folder = settings.value(QStringLiteral("Deals/Folder")).toString();
    const QString chosen = chooseFile(this, QStringLiteral("Rozdania z pliku PBN"),
                                      QStringLiteral("Pliki rozdań|*.pbn"), QStringLiteral("pbn"),
                                      folder.isEmpty() ? QFileInfo(m_state.tournamentBase).absolutePath() : folder);
    if (chosen.isEmpty())
        return;
    settings.setValue(QStringLiteral("Deals/Folder"), QFileInfo(chosen).absolutePath());

    DealsLoaded loaded;
    withPollingOff([&] {
        const WaitCursor wait;
        loaded = LoadPbnDeals(m_session, chosen, [&](const std::vector<Deal> &deals) {
            return AnalyseOffTheWindow(this, deals);
        });
    });
    QString text = QStringLiteral("Zapisano rozdania: %1 (w bazie pierniczkowej: %2 wierszy).")
                       .arg(loaded.boards)
                       .arg(loaded.rows);
    if (!loaded.missing.empty())
        text += QStringLiteral("\nBrak w pliku rozdań turnieju: %1.").arg(BoardNumbersText(loaded.missing));
    if (!loaded.ignored.empty())
        text += QStringLiteral("\nPominięto rozdania spoza turnieju: %1.").arg(BoardNumbersText(loaded.ignored));
    m_prompts->showInfo(text);
}

void TcollForm::btnLiveClick()
{
    if (!m_liveDialog)
        m_liveDialog = new LivePageDialog(*m_live, m_state.roundCount, this);
    m_liveDialog->show();
    m_liveDialog->raise();
    m_liveDialog->activateWindow();
}

void TcollForm::btnPaceClick()
{
    PaceDialog dialog(m_session.record(), {}, this);
    execModal(dialog);
}

void TcollForm::btnJournalClick()
{
    m_session.readJournal();
    TfrmJournal dialog(m_session.record(), this);
    execModal(dialog);
}

// Player identifiers -------------------------------------------------------

void TcollForm::btnIDSClick()
{
    const WaitCursor wait;
    ReadIdentifiers(m_session,
                    m_settings.namesBasePath.isEmpty() || CheckBoxCezar->isChecked() ? NamesSource::PlayerDatabase
                                                                                      : NamesSource::NamesBase,
                    *m_prompts);
    m_state.playerIdsOn = false;
    btnIDS->hide();
    CheckBoxCezar->hide();
}
