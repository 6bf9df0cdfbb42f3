#pragma once

#include "event/EventRecord.h"
#include "event/StatusGrid.h"
#include "gui/event/GridGeometry.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <functional>
#include <vector>

class QScrollBar;

// The main window's result grid, StringGrid1: a view over a StatusGrid,
// drawn as a classic string grid.
//
// - Row 0 and column 0 are the fixed headers; they stay put while the rest
//   scrolls, and scrolling moves by whole cells.
// - Cells are 18 x 18 pixels, the header column 28 wide, with a 1-pixel grid
//   line after every cell, inside a 2-pixel sunken border; scroll bars are
//   16 pixels thick. So a grid sized by LayoutGrid shows exactly its cells.
// - Headers are sky blue; a data cell is light green when its trimmed text
//   is not empty, yellow when it is. The text is bold navy, centred across
//   the cell 2 pixels below its top, clipped to the cell. While the view has
//   the focus, the current cell carries the focus rectangle.
// - Rows and columns are resized by dragging their lines in the headers.
//
// The view shows the grid of an event's record and follows the record's
// change notice: a pass, a correction, a cleared mark, clearing all marks, a
// refresh or a new event repaints just what changed. The record is not owned;
// it may go first (the view then shows nothing). A plain grid can be shown as
// well (setGrid), as it stands.
//
// What the main window connects:
// - rightMouseDown(column, row): a right click, after the right-click rule
//   (RightClickOnGrid) has moved the current cell and cleared
//   cellClickValid();
// - customContextMenuRequested(pos): the menu (PopupMenu1), pos in viewport
//   coordinates; it comes after rightMouseDown, and for the keyboard's menu
//   key at the current cell;
// - cellDoubleClicked(column, row): the cell under the mouse; the commands
//   act on currentCell(), which the first click of the double click set;
// - boardHeaderDoubleClicked(column): a double click on a board's header
//   (the traveller of that board) instead of cellDoubleClicked;
// - setCellDetails(...): the text of a cell's tool tip (none where empty);
// - currentCellChanged(column, row).
class StatusGridView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int DefaultColumnWidth = 18;
    static constexpr int DefaultRowHeight = 18;
    static constexpr int HeaderColumnWidth = 28;
    static constexpr int GridLineWidth = 1;
    static constexpr int BorderWidth = 2;
    static constexpr int ScrollBarExtent = 16;

    static constexpr QRgb HeaderColour = 0xA6CAF0; // sky blue
    static constexpr QRgb FilledColour = 0x88FF88; // light green
    static constexpr QRgb EmptyColour = 0xFFFF00;  // yellow, also beyond the last cell
    static constexpr QRgb TextColour = 0x000080;   // navy
    static constexpr QRgb HeaderLineColour = 0x000000;
    static constexpr QRgb DataLineColour = 0xC0C0C0;

    explicit StatusGridView(QWidget *parent = nullptr);
    ~StatusGridView() override;

    // The record whose grid is shown and followed; nullptr shows nothing.
    // Sizes, widths and the current cell start afresh, as after a new build.
    void setRecord(const EventRecord *record);
    const EventRecord *record() const { return m_record; }
    // A grid shown as it stands, followed by nobody (a picture); the caller
    // keeps it alive while it is shown.
    void setGrid(const StatusGrid *grid);
    const StatusGrid *grid() const;
    // What the record told: repaints just what changed.
    void follow(const EventChange &change);

    // The right-click rule's flag (RightClickOnGrid): cleared by a right
    // click outside the data cells.
    bool cellClickValid() const { return m_cellClickValid; }
    void setCellClickValid(bool valid) { m_cellClickValid = valid; }
    // Whether a command of the grid's menu may act on the current cell: not
    // once after a right click outside the data cells, which the command
    // then only re-arms, so that a menu opened from a header acts on nothing.
    bool takeCellClick();

    // The current cell; (1, 1) after a build when the grid has data cells.
    GridCell currentCell() const { return m_current; }
    // Moves it to a data cell (others are ignored) and scrolls it into view.
    void setCurrentCell(int column, int row);

    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);

    // The first scrolling column and row shown (1 when not scrolled).
    int leftColumn() const { return m_leftColumn; }
    int topRow() const { return m_topRow; }
    void scrollTo(int leftColumn, int topRow);

    // The cell at a viewport point: -1 on an axis beyond the last cell.
    GridCell cellAt(const QPoint &viewportPos) const;
    // What a cell's tool tip says; the view asks when the mouse rests on a
    // cell.
    void setCellDetails(std::function<QString(int column, int row)> details) { m_cellDetails = std::move(details); }
    // The cell's rectangle in the viewport, without its grid lines; empty when
    // the cell is scrolled away.
    QRect cellRect(int column, int row) const;
    // The columns and rows shown, headers included, the last possibly cut.
    int shownColumns() const;
    int shownRows() const;

    // Sizes the view as LayoutGrid says (grid width and height); the window
    // places it and sizes itself.
    void applyLayout(const GridLayout &layout);

    QSize sizeHint() const override;

signals:
    void currentCellChanged(int column, int row);
    void rightMouseDown(int column, int row);
    void cellDoubleClicked(int column, int row);
    void boardHeaderDoubleClicked(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct Span
    {
        int index;
        int start;
        int size;
    };
    // A cell with a text, painted once and then copied wherever the same
    // text shows on the same background in a cell of the same size.
    struct CellPicture
    {
        QRgb background;
        QSize size;
        QImage image;
    };
    struct Drag
    {
        Qt::Orientation orientation = Qt::Horizontal;
        int index = -1; // column or row being resized; -1 when none
        int origin = 0; // its start in the viewport
    };

    void cellChanged(int column, int row);
    void gridReset();

    void resetGeometry();
    void setSize(std::vector<int> &sizes, int index, int size);
    void updateScrollBars();
    void ensureVisible(GridCell cell);
    void updateCell(GridCell cell);
    std::vector<Span> shownSpans(const std::vector<int> &sizes, int first, int extent) const;
    Drag resizeLineAt(const QPoint &pos) const;
    QImage pictureOf(const QString &text, QRgb background, const QSize &size);
    // Where `text` inks when painted from x = 0 on `baseline` in `font`: its
    // first column and row and one past its last, in the cell's pixels (all 0
    // for no ink).
    struct TextInk
    {
        qreal left = 0;
        qreal right = 0;
        qreal top = 0;
        qreal bottom = 0;
        qreal width() const { return right - left; }
        qreal height() const { return bottom - top; }
    };
    TextInk inkOf(const QString &text, const QFont &font, int baseline, QRgb background, const QSize &size,
                  qreal ratio) const;
    bool keyboardMenu(QEvent *event);

    QPointer<const EventRecord> m_record;
    QMetaObject::Connection m_following;
    QMetaObject::Connection m_recordGone;
    const StatusGrid *m_plainGrid = nullptr;
    bool m_cellClickValid = true;
    std::function<QString(int, int)> m_cellDetails;
    std::vector<int> m_columnWidths;
    std::vector<int> m_rowHeights;
    int m_leftColumn = 1;
    int m_topRow = 1;
    GridCell m_current;
    Drag m_drag;
    QFont m_font;
    QHash<QString, std::vector<CellPicture>> m_pictures;
    int m_pictureCount = 0;
    qreal m_pictureRatio = 0; // the device pixel ratio they were painted for
    int m_pendingCells = 0; // cells asked to repaint since the last paint
};
