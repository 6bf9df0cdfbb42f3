#pragma once

#include "base/RunSettings.h"
#include "event/EventWatch.h"
#include "event/EventSession.h"
#include "files/tournament/TournamentState.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class DialogPrompts;
class LiveResults;
class LivePageDialog;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTimer;
class QToolButton;
class StatusGridView;
struct OpenBwsOutcome;

// The director's main window, "Z pierniczków do Tarna". It owns the state of
// the open tournament, this run's settings, the event's session (whose record
// holds the status grid and everything known of the results) and the
// event's watch (EventWatch: the polling timer, the watch of the .bws and
// the passes), and answers the logic's questions with the real dialogs
// (DialogPrompts). The grid's view, the counts, the traveller and the journal
// follow the record's change notice.
//
// When it starts only the tool bar shows; a tournament or a .bws opened
// brings the grid, the polling controls and, where the players type their
// identifiers, the identifier commands. From then on nothing else can be
// opened in this run.
//
// Its parts, by object name:
//   "ToolBar1"      the tool bar, 29 high, with "ToolButton2" (open a
//                   tournament), "ToolButton4" (open a .bws), "ToolButton8"
//                   (About box), "ToolButton6" (end) and the separators
//                   "ToolButton1", "ToolButton3", "ToolButton5" (8 wide) and
//                   "ToolButton7" (316 wide, so that the end command sits at
//                   the right)
//   "StringGrid1"   the status grid (StatusGridView), with "PopupMenu1":
//                   "Poprawzapis1" (default, bold), "Zgazaznaczenie1",
//                   "Zgawszystkiezaznaczenia1"
//   "Label2" "Co ile sekund:", "Edit1" (light yellow), "Button1" (start,
//   hint "Start") and "Button2" (stop, hint "Stop") in the same place,
//   "Label3" the status line under the grid (bold navy on sky blue),
//   "btnIDS" "Czytaj identyfikatory" and "CheckBoxCezar" "cezarowe".
//   "Timer1" is the watch's timer, a QTimer on the GUI thread.
//
// Handlers are the public methods below. Those a control or the timer runs
// go through the edge guard (Guarded.h): an error is shown in the message
// dialog and the window goes on from the state reached. Tests click the
// controls, and fire the timer by calling Timer1Timer().
class TcollForm : public QWidget
{
    Q_OBJECT

public:
    // The window as it opens: 500 x 256, FormCreate already run with
    // `arguments` (the program's command line, program name first) and the
    // folder the executable lies in, where the BMT folder of sector patterns
    // goes.
    explicit TcollForm(const QStringList &arguments = QCoreApplication::arguments(),
                       const QString &programDir = QCoreApplication::applicationDirPath(),
                       QWidget *parent = nullptr);
    ~TcollForm() override;

    TournamentState &state() { return m_state; }
    const TournamentState &state() const { return m_state; }
    // This run's settings: the processed mark, the paths, the interval.
    const RunSettings &settings() const { return m_settings; }
    const StatusGrid &grid() const { return m_session.record().grid(); }
    EventSession &session() { return m_session; }
    // Watching is on (the timer runs); a pass is under way or its failure
    // is being shown.
    bool pollingOn() const { return m_watch->running(); }
    bool transferBusy() const { return m_session.passUnderWay(); }
    StatusGridView *gridView() const { return StringGrid1; }
    QMenu *popupMenu() const { return PopupMenu1; }
    QTimer *timer() const { return Timer1; }

    // The folder of sector patterns the pattern dialogs start in: BMT beside
    // the executable, or a folder of the user's own when that one cannot be
    // created (a read-only install folder).
    const QString &patternDirectory() const { return m_patternDirectory; }
    bool patternDirectoryIsPerUser() const { return m_patternDirectoryIsPerUser; }
    // The .bws the event runs on; empty until one is open.
    const QString &bwsPath() const { return m_session.bwsPath(); }

    // Start-up and closing.
    void FormCreate(const QStringList &arguments, const QString &programDir);
    void FormClose();

    // Tool bar.
    void Otwrz1Click();
    void Otwrz2Click();
    void ToolButton8Click();
    void Koniec1Click();

    // Polling.
    void Button1Click();
    void BitBtn1Click();
    void Timer1Timer();
    void SetPolling(bool on);

    // The grid. BuildGrid shows the grid of the .bws at `bwsPath`, which the
    // timer's passes and the grid commands use from then on.
    void BuildGrid(const QString &bwsPath);
    void LayoutGrid();
    void RefreshGrid();
    void PopupMenu1Popup();
    void StringGrid1DblClick();
    void Zgazaznaczenie1Click();
    void Zgawszystkiezaznaczenia1Click();

    // Player identifiers.
    void btnIDSClick();

    // The director's console: a board's traveller (a double click on its
    // header), the journal of changes, the counts beside the status line.
    void StringGrid1HeaderDblClick(int column);
    void btnJournalClick();
    // "Rozdania": the deals of a PBN file (asked for, its folder remembered)
    // analysed double dummy and stored in the .bws; what was stored is shown.
    void btnDealsClick();
    // "Wyniki na żywo": the live results page's dialog, one, not modal.
    void btnLiveClick();
    // "Tempo sali": which tables are behind (PaceDialog).
    void btnPaceClick();
    LiveResults &live() { return *m_live; }
    void UpdateCounts();
    // Watching the .bws itself: a change runs a pass shortly after
    // (BRIX_WATCH_DELAY_MS, 150 ms by default), besides the timer.
    QTimer *watchDelay() const { return m_watch->watchDelay(); }
    // Off: the timer alone takes results, as where the file system gives no
    // notice (the benchmark's "timer only").
    void setWatchBwsFile(bool on) { m_watchBwsFile = on; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void placeAnchored();
    void afterOpen(const OpenBwsOutcome &outcome);
    void setStatus(const QString &text);
    void showHourglass(bool on);
    bool gridCommandAllowed();
    void correctCell(const CellId &cell);
    std::optional<CellId> currentCell() const;
    template <class Command>
    void withPollingOff(Command command);

    TournamentState m_state;
    RunSettings m_settings;
    EventSession m_session{m_state, m_settings};
    std::unique_ptr<DialogPrompts> m_prompts;
    EventWatch *m_watch = nullptr;
    bool m_hourglass = false; // the wait cursor is up while a pass runs
    bool m_watchBwsFile = true;
    QString m_patternDirectory;
    bool m_patternDirectoryIsPerUser = false;
    int m_gridBottomMargin = 0; // from the grid's bottom to the window's, kept on resizing

    QWidget *ToolBar1 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QToolButton *ToolButton4 = nullptr;
    QToolButton *ToolButton8 = nullptr;
    QToolButton *ToolButton6 = nullptr;
    StatusGridView *StringGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Poprawzapis1 = nullptr;
    QAction *Zgazaznaczenie1 = nullptr;
    QAction *Zgawszystkiezaznaczenia1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *btnIDS = nullptr;
    QCheckBox *CheckBoxCezar = nullptr;
    QLabel *LabelCounts = nullptr;
    QPushButton *btnJournal = nullptr;
    QPushButton *btnDeals = nullptr;
    QPushButton *btnLive = nullptr;
    QPushButton *btnPace = nullptr;
    LiveResults *m_live = nullptr;
    QPointer<LivePageDialog> m_liveDialog;
    QTimer *Timer1 = nullptr;
};
