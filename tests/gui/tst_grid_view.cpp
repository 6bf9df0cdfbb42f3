#include "tests/support/event/EventFixture.h"
#include "tests/support/forms/FormTest.h"

#include "base/RunSettings.h"
#include "base/TournamentFiles.h"
#include "event/ClearMarks.h"
#include "event/Corrections.h"
#include "event/CorrectResult.h"
#include "event/EventSession.h"
#include "event/ScriptedPrompts.h"
#include "event/StatusGrid.h"
#include "event/TransferPass.h"
#include "gui/common/FormFont.h"
#include "gui/event/GridGeometry.h"
#include "gui/event/StatusGridView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

QRgb rgb(QRgb colour) { return colour & 0xFFFFFF; }
QRgb pixel(const QImage &image, int x, int y) { return rgb(image.pixel(x, y)); }

// What the view's viewport paints, in its own coordinates.
QImage painted(StatusGridView &view) { return view.viewport()->grab().toImage(); }

// A grid of `tables` tables of one section against `boards` boards numbered 1..
TournamentState shape(int tables, int boards)
{
    TournamentState st;
    st.sectionCount = 1;
    st.tableCount = tables;
    st.totalTables = tables;
    st.boardCount = boards;
    st.boardNumbers.resize(size_t(boards) + 1);
    for (int i = 0; i <= boards; ++i)
        st.boardNumbers[size_t(i)] = i;
    return st;
}

// The pixels of a cell that are not its background: the text's ink.
QRect inkOf(const QImage &image, const QRect &cell, QRgb background)
{
    QRect ink;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (pixel(image, x, y) != rgb(background))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

bool holdsColour(const QImage &image, const QRect &area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (pixel(image, x, y) == rgb(colour))
                return true;
    return false;
}

// Collects the regions the viewport is asked to paint.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(QWidget *w) : m_widget(w) { w->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

    void settle()
    {
        painted = QRegion();
        paints = 0;
        QCoreApplication::processEvents();
        painted = QRegion();
        paints = 0;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_widget && e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent *>(e)->region();
            ++paints;
        }
        return false;
    }

private:
    QWidget *m_widget;
};

} // namespace

class TestGridView : public QObject
{
    Q_OBJECT

    // A grid of 5 tables and 10 boards, sized as the window sizes it.
    struct Small
    {
        TournamentState st = shape(5, 10);
        StatusGrid grid;
        StatusGridView view;
        Small()
        {
            grid.build(st);
            view.setGrid(&grid);
            view.applyLayout(LayoutGrid(grid.rowCount(), grid.columnCount()));
            view.show();
            exposed = QTest::qWaitForWindowExposed(&view);
            view.clearFocus(); // no focus rectangle unless a test asks for it
        }
        bool exposed = false;
    };

private slots:
    // The window's and the grid's sizes for an event's rows and columns.
    void layout_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("sizes"); // window w, h, grid w, h
        QTest::newRow("40 tables, 60 boards") << 41 << 61 << QList<int>{1063, 796, 961, 628};
        QTest::newRow("5 tables, 10 boards") << 6 << 11 << QList<int>{460, 283, 223, 118};
        QTest::newRow("only too many rows") << 41 << 11 << QList<int>{460, 796, 239, 631};
    }
    void layout()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QList<int>, sizes);
        const GridLayout g = LayoutGrid(rows, columns);
        QCOMPARE((QList<int>{g.windowWidth, g.windowHeight, g.gridWidth, g.gridHeight}), sizes);
        QCOMPARE(g.windowLeft, 1);
        QCOMPARE(g.windowTop, 1);
    }

    void cellColours_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("colour");
        QTest::newRow("corner") << 0 << 0 << QString() << uint(StatusGridView::HeaderColour);
        QTest::newRow("board header") << 4 << 0 << QString("4") << uint(StatusGridView::HeaderColour);
        QTest::newRow("table header") << 0 << 3 << QString(" 3") << uint(StatusGridView::HeaderColour);
        QTest::newRow("round shown") << 2 << 1 << QString("7") << uint(0x88FF88);
        QTest::newRow("two digits") << 10 << 5 << QString("12") << uint(0x88FF88);
        QTest::newRow("empty") << 3 << 2 << QString() << uint(0xFFFF00);
        QTest::newRow("blanks only") << 5 << 4 << QString("  ") << uint(0xFFFF00);
    }
    void cellColours()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(uint, colour);
        Small g;
        if (column > 0 && row > 0)
            g.grid.setCell(column, row, text);
        QCOMPARE(g.grid.cell(column, row), text);
        const QImage image = painted(g.view);
        const QRect cell = g.view.cellRect(column, row);
        QCOMPARE(cell.size(), QSize(column == 0 ? 28 : 18, 18));
        // The corners are clear of any text.
        for (const QPoint &p : {cell.topLeft(), cell.topRight(), cell.bottomLeft(), cell.bottomRight()})
            QCOMPARE(pixel(image, p.x(), p.y()), rgb(colour));
    }

    void gridLines()
    {
        Small g;
        const QImage image = painted(g.view);
        // One pixel after every cell: black along and inside the headers,
        // silver between data cells.
        const QRect data = g.view.cellRect(3, 2);
        QCOMPARE(pixel(image, data.right() + 1, data.center().y()), rgb(StatusGridView::DataLineColour));
        QCOMPARE(pixel(image, data.center().x(), data.bottom() + 1), rgb(StatusGridView::DataLineColour));
        QCOMPARE(pixel(image, data.right() + 2, data.center().y()), rgb(0xFFFF00)); // the next cell
        const QRect rowHeader = g.view.cellRect(0, 2);
        QCOMPARE(pixel(image, rowHeader.right() + 1, rowHeader.center().y()), rgb(StatusGridView::HeaderLineColour));
        QCOMPARE(pixel(image, rowHeader.center().x(), rowHeader.bottom() + 1), rgb(StatusGridView::HeaderLineColour));
        const QRect columnHeader = g.view.cellRect(3, 0);
        QCOMPARE(pixel(image, columnHeader.center().x(), columnHeader.bottom() + 1), rgb(StatusGridView::HeaderLineColour));
        QCOMPARE(g.view.cellRect(1, 1).topLeft(), QPoint(29, 19));
        QCOMPARE(g.view.cellRect(10, 5).topLeft(), QPoint(29 + 9 * 19, 5 * 19));
    }

    // The text is navy and bold, centred across the cell (x = left +
    // (width + 1 - text width) / 2, never left of the cell) with its top 2
    // pixels below the cell's top, and never outside its cell.
    void textPlacement_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("one digit") << 1 << 1 << "3";
        QTest::newRow("two digits") << 4 << 2 << "25";
        QTest::newRow("header") << 0 << 4 << "H4";
        QTest::newRow("board number") << 7 << 0 << "7";
    }
    void textPlacement()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, text);
        Small g;
        g.grid.setCell(column, row, text);
        const QImage image = painted(g.view);
        const QRect cell = g.view.cellRect(column, row);
        const QRgb background = column == 0 || row == 0 ? StatusGridView::HeaderColour : 0x88FF88;
        const QRect ink = inkOf(image, cell, background);
        QVERIFY(!ink.isEmpty());

        const QFont font = formFont("MS Sans Serif", 8, true);
        QVERIFY(font.bold());
        const QFontMetrics fm(font);
        const int x = cell.left() + std::max(0, (cell.width() + 1 - fm.horizontalAdvance(text)) / 2);
        const QRect tight = fm.tightBoundingRect(text);
        const QRect expected(x + tight.left(), cell.top() + 2 + fm.ascent() + tight.top(), tight.width(),
                             tight.height());
        QVERIFY2(std::abs(ink.left() - expected.left()) <= 1 && std::abs(ink.right() - expected.right()) <= 1,
                 qPrintable(QString("ink x %1..%2, expected %3..%4").arg(ink.left()).arg(ink.right())
                                .arg(expected.left()).arg(expected.right())));
        QVERIFY2(std::abs(ink.top() - expected.top()) <= 1 && std::abs(ink.bottom() - expected.bottom()) <= 1,
                 qPrintable(QString("ink y %1..%2, expected %3..%4").arg(ink.top()).arg(ink.bottom())
                                .arg(expected.top()).arg(expected.bottom())));
        QVERIFY(holdsColour(image, ink, StatusGridView::TextColour));
    }

    // Three-digit board numbers (Tarn's boards printed as 101..) and rounds
    // beyond 99 are drawn narrower than the font's own width, whole, inside
    // their cell: cut, "101" and "102" would both read "10".
    void threeDigitsShowWhole_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("board number") << 3 << 0;
        QTest::newRow("round") << 2 << 2;
    }
    void threeDigitsShowWhole()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        Small g;
        g.grid.setCell(column, row, "108");
        const QImage image = painted(g.view);
        const QRect cell = g.view.cellRect(column, row);
        const QRgb background = row == 0 ? StatusGridView::HeaderColour : 0x88FF88;
        const QRect ink = inkOf(image, cell, background);
        QVERIFY(holdsColour(image, ink, StatusGridView::TextColour));
        QVERIFY2(ink.left() > cell.left() && ink.right() < cell.right(),
                 qPrintable(QString("ink x %1..%2 in the cell %3..%4").arg(ink.left()).arg(ink.right())
                                .arg(cell.left()).arg(cell.right())));
        // Narrower, not smaller: as high as a number that fits.
        g.grid.setCell(column, row, "8");
        const QRect oneDigit = inkOf(painted(g.view), cell, background);
        QCOMPARE(ink.top(), oneDigit.top());
        QCOMPARE(ink.bottom(), oneDigit.bottom());
    }

    void aTextWiderThanItsCellStaysInIt()
    {
        Small g;
        g.grid.setCell(2, 3, "123456");
        const QImage image = painted(g.view);
        const QRect cell = g.view.cellRect(2, 3);
        QVERIFY(holdsColour(image, cell, StatusGridView::TextColour));
        // Beyond the cell only its grid lines and the yellow neighbours.
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            QCOMPARE(pixel(image, cell.left() - 1, y), rgb(StatusGridView::DataLineColour));
            QCOMPARE(pixel(image, cell.left() - 2, y), rgb(0xFFFF00));
            QCOMPARE(pixel(image, cell.right() + 1, y), rgb(StatusGridView::DataLineColour));
            QCOMPARE(pixel(image, cell.right() + 2, y), rgb(0xFFFF00));
        }
    }

    void focusRectangleOnTheCurrentCell()
    {
        Small g;
        g.view.show();
        g.view.activateWindow();
        if (!QTest::qWaitForWindowActive(&g.view))
            QSKIP("no window activation on this platform");
        g.view.setFocus();
        QVERIFY(g.view.hasFocus());
        g.view.setCurrentCell(3, 2);
        auto frameHasText = [&](const QImage &image, const QRect &cell) {
            int dark = 0;
            for (int x = cell.left(); x <= cell.right(); ++x)
                dark += (pixel(image, x, cell.top()) == rgb(StatusGridView::TextColour))
                        + (pixel(image, x, cell.bottom()) == rgb(StatusGridView::TextColour));
            return dark;
        };
        QImage image = painted(g.view);
        const int dots = frameHasText(image, g.view.cellRect(3, 2));
        QVERIFY2(dots >= 8 && dots <= 30, qPrintable(QString::number(dots))); // dotted, not solid
        QCOMPARE(frameHasText(image, g.view.cellRect(4, 2)), 0);
        g.view.clearFocus();
        image = painted(g.view);
        QCOMPARE(frameHasText(image, g.view.cellRect(3, 2)), 0);
    }

    // The window's and grid's sizes come from LayoutGrid, which counts on
    // 18-pixel cells, a 28-pixel header column, 1-pixel lines, a 2-pixel
    // border and 16-pixel scroll bars: then the grid shows whole cells to its
    // last pixel, with scroll bars exactly where the layout reserved room.
    void layoutShowsWholeCells_data()
    {
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("boards");
        QTest::addColumn<int>("shownColumns"); // headers included
        QTest::addColumn<int>("shownRows");
        QTest::newRow("40 tables, 60 boards") << 40 << 60 << 49 << 32;
        QTest::newRow("5 tables, 10 boards") << 5 << 10 << 11 << 6;
        QTest::newRow("40 tables, 10 boards") << 40 << 10 << 11 << 33;
    }
    void layoutShowsWholeCells()
    {
        QFETCH(int, tables);
        QFETCH(int, boards);
        QFETCH(int, shownColumns);
        QFETCH(int, shownRows);
        const TournamentState st = shape(tables, boards);
        StatusGrid grid;
        grid.build(st);
        StatusGridView view;
        view.setGrid(&grid);
        const GridLayout layout = LayoutGrid(grid.rowCount(), grid.columnCount());
        view.applyLayout(layout);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.size(), QSize(layout.gridWidth, layout.gridHeight));
        QCOMPARE(view.horizontalScrollBar()->isVisible(), layout.horizontalScroll);
        QCOMPARE(view.verticalScrollBar()->isVisible(), layout.verticalScroll);
        QCOMPARE(view.shownColumns(), shownColumns);
        QCOMPARE(view.shownRows(), shownRows);
        // The last cell shown ends with its line on the viewport's last pixel.
        const QRect last = view.cellRect(shownColumns - 1, shownRows - 1);
        QCOMPARE(last.right() + 2, view.viewport()->width());
        QCOMPARE(last.bottom() + 2, view.viewport()->height());
        const QImage image = painted(view);
        QCOMPARE(pixel(image, image.width() - 1, last.center().y()), rgb(StatusGridView::DataLineColour));
        QCOMPARE(pixel(image, last.center().x(), image.height() - 1), rgb(StatusGridView::DataLineColour));

        // Room for every cell: no scroll bars; the window's size again: back they come.
        view.resize(view.sizeHint());
        QCoreApplication::processEvents();
        QVERIFY(!view.horizontalScrollBar()->isVisible() && !view.verticalScrollBar()->isVisible());
        QCOMPARE(view.shownColumns(), boards + 1);
        QCOMPARE(view.shownRows(), tables + 1);
        view.applyLayout(layout);
        QCoreApplication::processEvents();
        QCOMPARE(view.horizontalScrollBar()->isVisible(), layout.horizontalScroll);
        QCOMPARE(view.verticalScrollBar()->isVisible(), layout.verticalScroll);
        QCOMPARE(view.viewport()->size(), QSize(last.right() + 2, last.bottom() + 2));

        // The headers stay put while the rest scrolls by whole cells.
        if (layout.horizontalScroll || layout.verticalScroll) {
            view.scrollTo(5, 3);
            QCOMPARE(view.leftColumn(), layout.horizontalScroll ? 5 : 1);
            QCOMPARE(view.topRow(), layout.verticalScroll ? 3 : 1);
            QCOMPARE(view.cellRect(0, 0).topLeft(), QPoint(0, 0));
            QCOMPARE(view.cellRect(view.leftColumn(), view.topRow()).topLeft(), QPoint(29, 19));
            const QImage scrolled = painted(view);
            QCOMPARE(pixel(scrolled, 0, 40), rgb(StatusGridView::HeaderColour));
            QCOMPARE(pixel(scrolled, 40, 0), rgb(StatusGridView::HeaderColour));
            // The last board and the last table can be brought into view whole.
            view.setCurrentCell(boards, tables);
            const QRect corner = view.cellRect(boards, tables);
            QVERIFY(!corner.isEmpty());
            QVERIFY(corner.right() < view.viewport()->width() && corner.bottom() < view.viewport()->height());
        }
    }

    // A right click, before the menu opens: see RightClickOnGrid. Cells are
    // given as column, row; -1 is beyond the last column or row.
    void rightClickRule_data()
    {
        QTest::addColumn<QPoint>("current");
        QTest::addColumn<bool>("validBefore");
        QTest::addColumn<QPoint>("clicked");
        QTest::addColumn<QPoint>("currentAfter");
        QTest::addColumn<bool>("validAfter");
        QTest::newRow("data cell") << QPoint(1, 1) << true << QPoint(3, 2) << QPoint(3, 2) << true;
        QTest::newRow("board header: column moves") << QPoint(1, 1) << true << QPoint(3, 0) << QPoint(3, 1) << false;
        QTest::newRow("table header: row moves") << QPoint(2, 2) << true << QPoint(0, 4) << QPoint(2, 4) << false;
        QTest::newRow("corner") << QPoint(2, 2) << true << QPoint(0, 0) << QPoint(2, 2) << false;
        QTest::newRow("beyond the last board") << QPoint(2, 2) << true << QPoint(-1, 3) << QPoint(2, 3) << false;
        QTest::newRow("beyond the last table") << QPoint(2, 2) << true << QPoint(5, -1) << QPoint(5, 2) << false;
        QTest::newRow("beyond both") << QPoint(2, 2) << true << QPoint(-1, -1) << QPoint(2, 2) << false;
        QTest::newRow("a data cell does not set the flag again")
            << QPoint(1, 1) << false << QPoint(4, 4) << QPoint(4, 4) << false;
    }
    void rightClickRule()
    {
        QFETCH(QPoint, current);
        QFETCH(bool, validBefore);
        QFETCH(QPoint, clicked);
        QFETCH(QPoint, currentAfter);
        QFETCH(bool, validAfter);

        // The rule itself.
        Small g;
        bool valid = validBefore;
        const GridCell after = RightClickOnGrid(g.grid, GridCell{current.x(), current.y()}, clicked.x(), clicked.y(), valid);
        QCOMPARE(QPoint(after.column, after.row), currentAfter);
        QCOMPARE(valid, validBefore && validAfter);

        // Applied by the view on its own flag, before the menu opens.
        g.view.setCellClickValid(validBefore);
        g.view.resize(400, 200); // room beyond the last row and column
        g.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.view));
        g.view.setCurrentCell(current.x(), current.y());
        QStringList order;
        connect(&g.view, &StatusGridView::rightMouseDown, this, [&](int c, int r) {
            order << QString("mouse down %1,%2").arg(c).arg(r);
        });
        connect(&g.view, &QWidget::customContextMenuRequested, this, [&](const QPoint &) { order << "menu"; });
        const QRect sample = g.view.cellRect(2, 2);
        const int x = clicked.x() < 0 ? 300 : g.view.cellRect(clicked.x(), 0).center().x();
        const int y = clicked.y() < 0 ? 170 : g.view.cellRect(0, clicked.y()).center().y();
        QVERIFY(!sample.isEmpty());
        QTest::mouseClick(g.view.viewport(), Qt::RightButton, {}, QPoint(x, y));
        QCOMPARE(QPoint(g.view.currentCell().column, g.view.currentCell().row), currentAfter);
        QCOMPARE(g.view.cellClickValid(), validBefore && validAfter);
        // The next command of the menu acts only when the click was valid,
        // and re-arms the flag either way.
        QCOMPARE(g.view.takeCellClick(), validBefore && validAfter);
        QVERIFY(g.view.cellClickValid());
        g.view.setCellClickValid(validBefore && validAfter);
        QCOMPARE(order, QStringList{QString("mouse down %1,%2").arg(clicked.x()).arg(clicked.y())});
        // The platform's menu event follows the press: the menu opens where
        // the mouse is, on the cell the rule just chose.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(x, y), g.view.viewport()->mapToGlobal(QPoint(x, y)));
        QApplication::sendEvent(g.view.viewport(), &menu);
        QCOMPARE(order.size(), 2);
        QCOMPARE(order.last(), QString("menu"));
    }

    void clicksAndKeys()
    {
        Small g;
        g.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.view));
        QCOMPARE(g.view.currentCell(), (GridCell{1, 1}));
        QSignalSpy doubled(&g.view, &StatusGridView::cellDoubleClicked);
        QTest::mouseDClick(g.view.viewport(), Qt::LeftButton, {}, g.view.cellRect(6, 3).center());
        QCOMPARE(g.view.currentCell(), (GridCell{6, 3}));
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(doubled.first(), (QList<QVariant>{6, 3}));
        // A left click on a header leaves the current cell.
        QTest::mouseClick(g.view.viewport(), Qt::LeftButton, {}, g.view.cellRect(0, 5).center());
        QCOMPARE(g.view.currentCell(), (GridCell{6, 3}));

        QTest::keyClick(&g.view, Qt::Key_Right);
        QTest::keyClick(&g.view, Qt::Key_Down);
        QCOMPARE(g.view.currentCell(), (GridCell{7, 4}));
        QTest::keyClick(&g.view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(g.view.currentCell(), (GridCell{10, 5}));
        QTest::keyClick(&g.view, Qt::Key_Home);
        QCOMPARE(g.view.currentCell(), (GridCell{1, 5}));
        QTest::keyClick(&g.view, Qt::Key_Up);
        QTest::keyClick(&g.view, Qt::Key_Left); // stays in the data cells
        QCOMPARE(g.view.currentCell(), (GridCell{1, 4}));

        // The keyboard's menu key opens the menu on the current cell.
        QSignalSpy menu(&g.view, &QWidget::customContextMenuRequested);
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), g.view.mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(&g.view, &key);
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu.first().first().toPoint(), g.view.cellRect(1, 4).center());
    }

    void columnsAndRowsResizeByTheirHeaderLines()
    {
        Small g;
        g.view.resize(400, 200);
        g.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.view));
        QWidget *vp = g.view.viewport();
        // The line after board 2, in the header row: 10 pixels wider.
        const QRect board2 = g.view.cellRect(2, 0);
        const QPoint grab(board2.right() + 1, board2.center().y());
        QTest::mousePress(vp, Qt::LeftButton, {}, grab);
        QTest::mouseMove(vp, grab + QPoint(10, 0));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, grab + QPoint(10, 0));
        QCOMPARE(g.view.columnWidth(2), 28);
        QCOMPARE(g.view.columnWidth(3), 18);
        QCOMPARE(g.view.cellRect(3, 1).left(), board2.left() + 28 + 1);
        QCOMPARE(g.view.currentCell(), (GridCell{1, 1})); // a drag is no click on a cell
        // The line under table 3, in the header column: 6 pixels lower.
        const QRect table3 = g.view.cellRect(0, 3);
        const QPoint line(table3.center().x(), table3.bottom() + 1);
        QTest::mousePress(vp, Qt::LeftButton, {}, line);
        QTest::mouseMove(vp, line + QPoint(0, 6));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, line + QPoint(0, 6));
        QCOMPARE(g.view.rowHeight(3), 24);
        QCOMPARE(g.view.rowHeight(2), 18);
    }

    // Every change the record of an event tells reaches the view: single
    // cells repaint alone, changes of all cells repaint it whole.
    void cellsFollowTheRecord()
    {
        EventFixture ev(1, 4, 4, 2);
        TournamentState st;
        {
            auto db = ev.open();
            st = ev.loadState(*db);
        }
        const RunSettings settings;
        EventSession session(st, settings);
        session.open(ev.bwsPath());
        StatusGridView view;
        view.setRecord(&session.record());
        QCOMPARE(view.grid(), &session.record().grid());
        view.applyLayout(LayoutGrid(view.grid()->rowCount(), view.grid()->columnCount()));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        PaintWatcher watch(view.viewport());
        watch.settle();
        const QRect whole = view.viewport()->rect();

        // A pass: table 1 round 1 board 2, table 3 round 2 board 7.
        {
            auto db = ev.open();
            EventFixture::addResult(*db, 1, 1, 1, 2, "4 S", "N", "=");
            EventFixture::addResult(*db, 1, 3, 2, 7, "3 NT", "S", "+1");
        }
        QCOMPARE(session.pass().transferred.size(), 2);
        QCoreApplication::processEvents();
        QVERIFY(watch.paints >= 1);
        QVERIFY(watch.painted.contains(view.cellRect(2, 1)));
        QVERIFY(watch.painted.contains(view.cellRect(7, 3)));
        QVERIFY(!watch.painted.contains(view.cellRect(1, 1)));
        QImage image = painted(view);
        QCOMPARE(pixel(image, view.cellRect(2, 1).left(), view.cellRect(2, 1).top()), rgb(0x88FF88));
        QCOMPARE(pixel(image, view.cellRect(7, 3).left(), view.cellRect(7, 3).top()), rgb(0x88FF88));
        QCOMPARE(pixel(image, view.cellRect(1, 1).left(), view.cellRect(1, 1).top()), rgb(0xFFFF00));

        // A pass with nothing new paints nothing.
        watch.settle();
        QCOMPARE(session.pass().transferred.size(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(watch.paints, 0);

        // A correction empties its cell until the next pass.
        watch.settle();
        QCOMPARE(CorrectResult(session, *CellAt(session.record(), {7, 3}),
                               [](CorrectionForm &form) {
                                   form.contract = "2 S";
                                   return AcceptCorrection(form);
                               }),
                 Correction::Stored);
        QCoreApplication::processEvents();
        QVERIFY(watch.painted.contains(view.cellRect(7, 3)));
        QVERIFY(!watch.painted.contains(view.cellRect(2, 1)));
        image = painted(view);
        QCOMPARE(pixel(image, view.cellRect(7, 3).left(), view.cellRect(7, 3).top()), rgb(0xFFFF00));

        // A cleared mark, then the pass that writes it again.
        QCOMPARE(session.pass().transferred.size(), 1);
        watch.settle();
        QVERIFY(ClearResultMark(session, *CellAt(session.record(), {2, 1})));
        QCoreApplication::processEvents();
        QVERIFY(watch.painted.contains(view.cellRect(2, 1)));
        QVERIFY(!watch.painted.contains(view.cellRect(7, 3)));

        // Clearing all marks, and a refresh, repaint the whole grid once.
        session.pass();
        watch.settle();
        ScriptedPrompts prompts;
        ClearEveryMark(session, prompts);
        QCoreApplication::processEvents();
        QCOMPARE(watch.paints, 1);
        QCOMPARE(watch.painted.boundingRect(), whole);
        image = painted(view);
        QCOMPARE(pixel(image, view.cellRect(2, 1).left(), view.cellRect(2, 1).top()), rgb(0xFFFF00));
        QCOMPARE(pixel(image, view.cellRect(7, 3).left(), view.cellRect(7, 3).top()), rgb(0xFFFF00));

        session.pass();
        watch.settle();
        session.refresh();
        QCoreApplication::processEvents();
        QCOMPARE(watch.paints, 1);
        QCOMPARE(watch.painted.boundingRect(), whole);
        image = painted(view);
        QCOMPARE(pixel(image, view.cellRect(2, 1).left(), view.cellRect(2, 1).top()), rgb(0x88FF88));

        // A new event starts the view afresh.
        view.setCurrentCell(5, 4);
        st = shape(2, 3);
        session.open(ev.bwsPath());
        QCOMPARE(view.currentCell(), (GridCell{1, 1}));
        QCOMPARE(view.shownColumns(), 4);
        QCOMPARE(view.shownRows(), 3);
    }

    void aRecordThatGoesFirstLeavesAnEmptyView()
    {
        QTemporaryDir dir;
        StatusGridView view;
        {
            const TournamentState st = shape(3, 4);
            EventRecord record(st);
            record.reset(Journal(TournamentFiles(dir.filePath("T"), true)));
            view.setRecord(&record);
            QCOMPARE(view.grid(), &record.grid());
        }
        QCOMPARE(view.grid(), nullptr);
        view.resize(200, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage image = painted(view);
        QCOMPARE(pixel(image, 10, 10), rgb(0xFFFF00));
    }

    // A picture of the grid during an event: 2 sections of 8 tables, 7
    // rounds of 3 boards, some results in, the cursor on one of them.
    void screenshotDuringAnEvent()
    {
        EventFixture ev(2, 8, 7, 3);
        auto db = ev.open();
        TournamentState st = ev.loadState(*db);
        const char *contracts[] = {"4 S", "3 NT", "2 H", "PASS", "5 D x"};
        int n = 0;
        for (int s = 1; s <= 2; ++s)
            for (int r = 1; r <= 4; ++r)
                for (int t = 1; t <= 8; ++t) {
                    if ((t + r + s) % 5 == 0 && r == 4)
                        continue; // a table still playing its round
                    const int first = ev.firstBoardOf(ev.boardSetAt(t, r));
                    for (int b = first; b < first + 3; ++b)
                        EventFixture::addResult(*db, s, t, r, b, contracts[n++ % 5], "N", "=");
                }
        StatusGrid grid;
        grid.build(st);
        grid.showPass(ResultTransfer(st, 0).PollResults(*db));
        StatusGridView view;
        view.setGrid(&grid);
        view.applyLayout(LayoutGrid(grid.rowCount(), grid.columnCount()));
        view.show();
        view.activateWindow();
        if (QTest::qWaitForWindowActive(&view))
            view.setFocus();
        // table A3 played boards 10-12 in round 2
        view.setCurrentCell(10, 3);
        QCOMPARE(grid.cell(10, 3), QString("2"));
        const QImage image = painted(view);
        QCOMPARE(pixel(image, view.cellRect(10, 3).right() - 1, view.cellRect(10, 3).bottom() - 3), rgb(0x88FF88));
        saveScreenshot(&view, "grid-during-event");

        // The largest event the window shows without scrolling further: 40 x 60.
        const TournamentState big = shape(40, 60);
        StatusGrid bigGrid;
        bigGrid.build(big);
        for (int r = 1; r <= 40; ++r)
            for (int c = 1; c <= 60; ++c)
                if ((r * 7 + c * 3) % 11 > 3)
                    bigGrid.setCell(c, r, QString::number((r + c) % 13 + 1));
        StatusGridView bigView;
        bigView.setGrid(&bigGrid);
        bigView.applyLayout(LayoutGrid(bigGrid.rowCount(), bigGrid.columnCount()));
        bigView.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bigView));
        bigView.setCurrentCell(52, 35);
        saveScreenshot(&bigView, "grid-40x60-scrolled");
    }
};

QTEST_MAIN(TestGridView)
#include "tst_grid_view.moc"
