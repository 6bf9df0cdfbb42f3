#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class SectorCheckSession;
class SectorGrid;

// The sector check grid ("Sektor nietypowy - sprawdzenie"): one board set of
// a non-typical sector at a time, with the two pairs (or players) of every
// play and editable cells for its table and round.
//
// One window from the first board set to accept or abandon: previous, next,
// load and save run the session's commands and show its grid again; accept
// closes with 1, abandon and the close box with 2, and so does a command that
// failed (the session reports its error once the window has closed). Enter
// presses "next", or "accept" on the last set; Esc presses "previous", or
// "abandon" on the first set.
class TfrmNietyp : public QDialog
{
    Q_OBJECT

public:
    // `session` must outlive the dialog.
    explicit TfrmNietyp(SectorCheckSession &session, QWidget *parent = nullptr);

    void reject() override; // the close box: 2

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class SectorCellDelegate;

    void BitBtn1Click(); // previous board set
    void BitBtn2Click(); // next board set
    void BitBtn3Click(); // accept
    void BitBtn4Click(); // abandon
    void BitBtn5Click(); // load a pattern
    void BitBtn6Click(); // save as a pattern
    // The text of the edited cell changed (grid row, 1..X).
    void StringGrid1SetEditText(int column, int row, const QString &text);

    // Enter and Esc where no button has the focus.
    void pressDefault();
    void pressCancel();
    // Tab and Shift+Tab out of the cell editor.
    void leaveGrid(bool forward);

    void runCommand(bool (SectorCheckSession::*command)());
    // Shows everything the session's grid holds, the cursor on its cell.
    void showBoardSet();
    void showCells();

    SectorCheckSession &m_session;
    int m_gridBottomGap = 0;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    SectorGrid *StringGrid1 = nullptr;
    QCheckBox *pomocCB = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtn6 = nullptr;
};

// What the main window calls when the logic shows the sector check grid:
// shows TfrmNietyp modally over `parent` (through execModal, so a test answers
// it with DialogSeam<TfrmNietyp>) and returns 1 (accept) or 2 (abandon, the
// close box, or a failed command).
int ShowSectorCheckDialog(SectorCheckSession &session, QWidget *parent);
