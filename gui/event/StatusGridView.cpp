#include "gui/event/StatusGridView.h"

#include "gui/common/FormFont.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QScrollBar>
#include <algorithm>

namespace {

// Scroll bars as thick as the window's sizes count on, whatever the style's
// own thickness.
class GridScrollBar : public QScrollBar
{
public:
    GridScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent) {}

    QSize sizeHint() const override
    {
        QSize size = QScrollBar::sizeHint();
        if (orientation() == Qt::Vertical)
            size.setWidth(StatusGridView::ScrollBarExtent);
        else
            size.setHeight(StatusGridView::ScrollBarExtent);
        return size;
    }
};

// A grid line may be grabbed this many pixels off, in the headers.
constexpr int GrabDistance = 2;
// More single cells than this waiting for one paint: repaint the view whole,
// which costs less than a region of hundreds of rectangles.
constexpr int MaxPendingCells = 256;
// Cell pictures kept; a grid shows a few hundred different ones.
constexpr int MaxCellPictures = 4096;

// The smallest first scrolling index that still shows the last one whole
// within `available` pixels (1 when everything fits).
int lastFirstIndex(const std::vector<int> &sizes, int available)
{
    const int n = int(sizes.size());
    int first = n - 1;
    int used = 0;
    for (int i = n - 1; i >= 1; --i) {
        used += sizes[size_t(i)] + StatusGridView::GridLineWidth;
        if (used > available)
            break;
        first = i;
    }
    return std::max(1, first);
}

// How many scrolling indices from `first` on fit whole within `available`.
int wholeFrom(const std::vector<int> &sizes, int first, int available)
{
    int count = 0;
    int used = 0;
    for (int i = first; i < int(sizes.size()); ++i) {
        used += sizes[size_t(i)] + StatusGridView::GridLineWidth;
        if (used > available)
            break;
        ++count;
    }
    return count;
}

} // namespace

StatusGridView::StatusGridView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("StringGrid1"));
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setHorizontalScrollBar(new GridScrollBar(Qt::Horizontal, this));
    setVerticalScrollBar(new GridScrollBar(Qt::Vertical, this));
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Every pixel of the viewport is painted here: nothing to fill first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);

    m_font = formFont(QStringLiteral("MS Sans Serif"), 8, true);
    resetGeometry();
}

StatusGridView::~StatusGridView() = default;

void StatusGridView::setRecord(const EventRecord *record)
{
    disconnect(m_following);
    disconnect(m_recordGone);
    m_plainGrid = nullptr;
    m_record = record;
    if (record) {
        m_following = connect(record, &EventRecord::changed, this, &StatusGridView::follow);
        // By the time it says so its grid is gone: let go of it first.
        m_recordGone = connect(record, &QObject::destroyed, this, [this] {
            m_record = nullptr;
            gridReset();
        });
    }
    gridReset();
}

void StatusGridView::setGrid(const StatusGrid *grid)
{
    setRecord(nullptr);
    m_plainGrid = grid;
    gridReset();
}

const StatusGrid *StatusGridView::grid() const
{
    return m_record ? &m_record->grid() : m_plainGrid;
}

void StatusGridView::follow(const EventChange &change)
{
    if (change.rebuilt) {
        gridReset();
        return;
    }
    if (change.everyCell) {
        viewport()->update();
        return;
    }
    for (const CellId &cell : change.cells) {
        const GridPlace place = PlaceOf(*m_record, cell);
        cellChanged(place.column, place.row);
    }
}

bool StatusGridView::takeCellClick()
{
    if (m_cellClickValid)
        return true;
    m_cellClickValid = true;
    return false;
}

// ---- what changed -----------------------------------------------------------

void StatusGridView::cellChanged(int column, int row)
{
    if (m_pendingCells > MaxPendingCells)
        return; // the whole view is already to be painted
    if (++m_pendingCells > MaxPendingCells) {
        viewport()->update();
        return;
    }
    updateCell(GridCell{column, row});
}

void StatusGridView::gridReset()
{
    resetGeometry();
    updateScrollBars();
    viewport()->update();
    emit currentCellChanged(m_current.column, m_current.row);
}

// ---- geometry -------------------------------------------------------------

void StatusGridView::resetGeometry()
{
    const int columns = grid() ? grid()->columnCount() : 0;
    const int rows = grid() ? grid()->rowCount() : 0;
    m_columnWidths.assign(size_t(columns), DefaultColumnWidth);
    if (columns > 0)
        m_columnWidths[0] = HeaderColumnWidth;
    m_rowHeights.assign(size_t(rows), DefaultRowHeight);
    m_leftColumn = 1;
    m_topRow = 1;
    m_current = GridCell{columns > 1 ? 1 : 0, rows > 1 ? 1 : 0};
    m_drag = Drag();
    m_pendingCells = 0;
}

namespace {
int sizeAt(const std::vector<int> &sizes, int index)
{
    return index >= 0 && index < int(sizes.size()) ? sizes[size_t(index)] : 0;
}
} // namespace

void StatusGridView::setSize(std::vector<int> &sizes, int index, int size)
{
    if (index < 0 || index >= int(sizes.size()))
        return;
    sizes[size_t(index)] = std::max(0, size);
    updateScrollBars();
    viewport()->update();
}

int StatusGridView::columnWidth(int column) const
{
    return sizeAt(m_columnWidths, column);
}

void StatusGridView::setColumnWidth(int column, int width)
{
    setSize(m_columnWidths, column, width);
}

int StatusGridView::rowHeight(int row) const
{
    return sizeAt(m_rowHeights, row);
}

void StatusGridView::setRowHeight(int row, int height)
{
    setSize(m_rowHeights, row, height);
}

std::vector<StatusGridView::Span> StatusGridView::shownSpans(const std::vector<int> &sizes, int first, int extent) const
{
    std::vector<Span> spans;
    if (sizes.empty())
        return spans;
    spans.push_back(Span{0, 0, sizes[0]});
    int pos = sizes[0] + GridLineWidth;
    for (int i = std::max(first, 1); i < int(sizes.size()) && pos < extent; ++i) {
        spans.push_back(Span{i, pos, sizes[size_t(i)]});
        pos += sizes[size_t(i)] + GridLineWidth;
    }
    return spans;
}

int StatusGridView::shownColumns() const
{
    return int(shownSpans(m_columnWidths, m_leftColumn, viewport()->width()).size());
}

int StatusGridView::shownRows() const
{
    return int(shownSpans(m_rowHeights, m_topRow, viewport()->height()).size());
}

GridCell StatusGridView::cellAt(const QPoint &pos) const
{
    // A grid line belongs to the cell before it.
    auto find = [](const std::vector<Span> &spans, int p) {
        for (const Span &s : spans)
            if (p >= s.start && p < s.start + s.size + GridLineWidth)
                return s.index;
        return -1;
    };
    return GridCell{find(shownSpans(m_columnWidths, m_leftColumn, viewport()->width()), pos.x()),
                    find(shownSpans(m_rowHeights, m_topRow, viewport()->height()), pos.y())};
}

QRect StatusGridView::cellRect(int column, int row) const
{
    auto start = [](const std::vector<int> &sizes, int first, int index, int extent) {
        if (index < 0 || index >= int(sizes.size()) || (index > 0 && index < first))
            return -1;
        if (index == 0)
            return 0;
        int pos = sizes[0] + GridLineWidth;
        for (int i = first; i < index && pos < extent; ++i)
            pos += sizes[size_t(i)] + GridLineWidth;
        return pos < extent ? pos : -1;
    };
    const int x = start(m_columnWidths, m_leftColumn, column, viewport()->width());
    const int y = start(m_rowHeights, m_topRow, row, viewport()->height());
    if (x < 0 || y < 0)
        return QRect();
    return QRect(x, y, m_columnWidths[size_t(column)], m_rowHeights[size_t(row)]);
}

void StatusGridView::updateScrollBars()
{
    // Which scroll bars are needed follows from the room there is without
    // any, not from the bars shown now: a view that grew must lose them.
    auto extent = [](const std::vector<int> &sizes) {
        int total = 0;
        for (int s : sizes)
            total += s + GridLineWidth;
        return total;
    };
    const QSize room = maximumViewportSize();
    const int contentWidth = extent(m_columnWidths);
    const int contentHeight = extent(m_rowHeights);
    bool horizontal = contentWidth > room.width();
    bool vertical = contentHeight > room.height();
    if (horizontal && !vertical)
        vertical = contentHeight > room.height() - ScrollBarExtent;
    if (vertical && !horizontal)
        horizontal = contentWidth > room.width() - ScrollBarExtent;

    const int headerWidth = m_columnWidths.empty() ? 0 : m_columnWidths[0] + GridLineWidth;
    const int headerHeight = m_rowHeights.empty() ? 0 : m_rowHeights[0] + GridLineWidth;
    const int availableWidth = room.width() - (vertical ? ScrollBarExtent : 0) - headerWidth;
    const int availableHeight = room.height() - (horizontal ? ScrollBarExtent : 0) - headerHeight;
    const int lastLeft = m_columnWidths.size() > 1 ? lastFirstIndex(m_columnWidths, availableWidth) : 1;
    const int lastTop = m_rowHeights.size() > 1 ? lastFirstIndex(m_rowHeights, availableHeight) : 1;
    const int left = std::clamp(m_leftColumn, 1, lastLeft);
    const int top = std::clamp(m_topRow, 1, lastTop);

    // Scroll bar value v shows column (row) v + 1 first. A new range may
    // show or hide a bar, which resizes the viewport and comes back here.
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, lastLeft - 1);
    h->setPageStep(std::max(1, wholeFrom(m_columnWidths, left, availableWidth)));
    h->setValue(left - 1);
    QScrollBar *v = verticalScrollBar();
    v->setRange(0, lastTop - 1);
    v->setPageStep(std::max(1, wholeFrom(m_rowHeights, top, availableHeight)));
    v->setValue(top - 1);
    m_leftColumn = h->value() + 1;
    m_topRow = v->value() + 1;
}

void StatusGridView::scrollTo(int leftColumn, int topRow)
{
    horizontalScrollBar()->setValue(leftColumn - 1);
    verticalScrollBar()->setValue(topRow - 1);
}

void StatusGridView::scrollContentsBy(int, int)
{
    m_leftColumn = horizontalScrollBar()->value() + 1;
    m_topRow = verticalScrollBar()->value() + 1;
    viewport()->update();
}

void StatusGridView::resizeEvent(QResizeEvent *)
{
    // The viewport's size: the scroll bars may have come or gone.
    updateScrollBars();
}

void StatusGridView::applyLayout(const GridLayout &layout)
{
    resize(layout.gridWidth, layout.gridHeight);
}

QSize StatusGridView::sizeHint() const
{
    int width = 2 * BorderWidth;
    for (int w : m_columnWidths)
        width += w + GridLineWidth;
    int height = 2 * BorderWidth;
    for (int h : m_rowHeights)
        height += h + GridLineWidth;
    return QSize(width, height);
}

void StatusGridView::ensureVisible(GridCell cell)
{
    auto firstShowing = [](const std::vector<int> &sizes, int first, int index, int available) {
        if (index < 1 || index >= int(sizes.size()))
            return first;
        if (index < first)
            return index;
        // Move on until the cell ends within the view (or is the first).
        while (first < index) {
            int used = 0;
            for (int i = first; i <= index; ++i)
                used += sizes[size_t(i)] + GridLineWidth;
            if (used <= available)
                break;
            ++first;
        }
        return first;
    };
    const int headerWidth = m_columnWidths.empty() ? 0 : m_columnWidths[0] + GridLineWidth;
    const int headerHeight = m_rowHeights.empty() ? 0 : m_rowHeights[0] + GridLineWidth;
    const int left = firstShowing(m_columnWidths, m_leftColumn, cell.column, viewport()->width() - headerWidth);
    const int top = firstShowing(m_rowHeights, m_topRow, cell.row, viewport()->height() - headerHeight);
    if (left != m_leftColumn || top != m_topRow)
        scrollTo(left, top);
}

// ---- the current cell -----------------------------------------------------

void StatusGridView::setCurrentCell(int column, int row)
{
    if (!grid() || column < 1 || column >= grid()->columnCount() || row < 1 || row >= grid()->rowCount())
        return;
    const GridCell next{column, row};
    ensureVisible(next);
    if (next == m_current)
        return;
    updateCell(m_current);
    m_current = next;
    updateCell(m_current);
    emit currentCellChanged(column, row);
}

void StatusGridView::updateCell(GridCell cell)
{
    const QRect r = cellRect(cell.column, cell.row);
    if (!r.isEmpty())
        viewport()->update(r);
}

// ---- painting -------------------------------------------------------------

StatusGridView::TextInk StatusGridView::inkOf(const QString &text, const QFont &font, int baseline, QRgb background,
                                              const QSize &size, qreal ratio) const
{
    // Painted from x = 0 on a strip four cells wide, so that nothing is cut,
    // and scanned for the pixels the text coloured.
    QImage strip((QSizeF(size.width() * 4, size.height()) * ratio).toSize(), QImage::Format_RGB32);
    strip.setDevicePixelRatio(ratio);
    strip.setDotsPerMeterX(qRound(viewport()->logicalDpiX() / 0.0254));
    strip.setDotsPerMeterY(qRound(viewport()->logicalDpiY() / 0.0254));
    strip.fill(QColor(background));
    {
        QPainter p(&strip);
        p.setFont(font);
        p.setPen(QColor(TextColour));
        p.drawText(QPoint(0, baseline), text);
    }
    const QRgb empty = QColor(background).rgb();
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < strip.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(strip.constScanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            if (line[x] == empty)
                continue;
            if (left < 0 || x < left)
                left = x;
            right = std::max(right, x);
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    if (left < 0)
        return {};
    // In the cell's pixels, not the device's.
    return {left / ratio, (right + 1) / ratio, top / ratio, (bottom + 1) / ratio};
}

QImage StatusGridView::pictureOf(const QString &text, QRgb background, const QSize &size)
{
    const qreal ratio = viewport()->devicePixelRatioF();
    if (ratio != m_pictureRatio || m_pictureCount >= MaxCellPictures) {
        m_pictures.clear();
        m_pictureCount = 0;
        m_pictureRatio = ratio;
    }
    std::vector<CellPicture> &kept = m_pictures[text];
    for (const CellPicture &c : kept)
        if (c.background == background && c.size == size)
            return c.image;

    // Painted as on the screen (same resolution, same font size); the
    // picture's edges clip the text to the cell.
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32); // opaque: copied, not blended
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(qRound(viewport()->logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(viewport()->logicalDpiY() / 0.0254));
    image.fill(QColor(background));
    {
        const QFontMetrics fm(m_font, viewport());
        const int advance = fm.horizontalAdvance(text);
        const int baseline = 2 + fm.ascent(); // the text's top 2 pixels below the cell's top
        const int room = size.width() - 2;
        // A text wider than its cell (a three-digit board number in a column
        // of 18 pixels) is drawn narrower rather than cut, so that board 101
        // never reads as "10"; down to half its width, then the cell cuts it.
        // What counts is the ink as painted, not the font's metrics (a bold
        // face may ink a pixel beyond its advance).
        const TextInk plain = inkOf(text, m_font, baseline, background, size, ratio);
        QFont font = m_font;
        TextInk drawn = plain;
        if (drawn.width() > room) {
            // A bitmap face, as Windows' own "MS Sans Serif", gives way to a
            // scalable one, made as high as it.
            QFont twin = smoothlyScalable(m_font);
            if (twin != m_font) {
                twin.setPixelSize(QFontInfo(m_font).pixelSize());
                drawn = inkOf(text, twin, baseline, background, size, ratio);
                for (int k = 0; k < 6 && drawn.height() < plain.height(); ++k) {
                    twin.setPixelSize(twin.pixelSize() + 1);
                    drawn = inkOf(text, twin, baseline, background, size, ratio);
                }
                font = twin;
            }
        }
        for (int stretch = 95; drawn.width() > room && stretch >= 50; stretch -= 5) {
            font.setStretch(stretch);
            drawn = inkOf(text, font, baseline, background, size, ratio);
        }
        // A face that cannot be narrowed that far is squeezed by the painter.
        const qreal squeeze = drawn.width() > room ? std::max(0.5, qreal(room) / drawn.width()) : 1.0;
        QPainter p(&image);
        p.setFont(font);
        p.setPen(QColor(TextColour));
        // Centred across the cell (a narrowed text by its ink, which then
        // fills the cell but its edges), its ink as high as the plain text's.
        const bool asIs = font == m_font && squeeze == 1.0;
        const qreal x = asIs ? std::max(0, (size.width() + 1 - advance) / 2)
                             : std::max(0.0, (size.width() - drawn.width() * squeeze) / 2 - drawn.left * squeeze);
        const qreal y = asIs ? 0.0 : plain.top - drawn.top;
        p.translate(x, y);
        p.scale(squeeze, 1);
        p.drawText(QPoint(0, baseline), text);
    }
    kept.push_back(CellPicture{background, size, image});
    ++m_pictureCount;
    return image;
}

void StatusGridView::paintEvent(QPaintEvent *event)
{
    m_pendingCells = 0;
    QPainter p(viewport());
    const QRect area = event->rect();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const std::vector<Span> columns = shownSpans(m_columnWidths, m_leftColumn, width);
    const std::vector<Span> rows = shownSpans(m_rowHeights, m_topRow, height);
    const int right = columns.empty() ? 0 : columns.back().start + columns.back().size + GridLineWidth;
    const int bottom = rows.empty() ? 0 : rows.back().start + rows.back().size + GridLineWidth;

    // Beyond the last cell, the grid's own colour.
    const QColor empty(EmptyColour);
    if (right < width)
        p.fillRect(QRect(right, 0, width - right, height), empty);
    if (bottom < height)
        p.fillRect(QRect(0, bottom, std::min(right, width), height - bottom), empty);
    if (!grid() || columns.empty() || rows.empty())
        return;

    // Only the spans the paint asks for.
    auto within = [](const std::vector<Span> &spans, int from, int to) {
        auto first = std::find_if(spans.begin(), spans.end(),
                                  [from](const Span &s) { return s.start + s.size + GridLineWidth > from; });
        auto last = std::find_if(first, spans.end(), [to](const Span &s) { return s.start > to; });
        return std::make_pair(first, last);
    };
    const auto [c0, c1] = within(columns, area.left(), area.right());
    const auto [r0, r1] = within(rows, area.top(), area.bottom());

    // Cells: an empty one is filled with its colour; one with a text is
    // copied from its picture.
    for (auto r = r0; r != r1; ++r) {
        for (auto c = c0; c != c1; ++c) {
            if (c->size <= 0 || r->size <= 0)
                continue;
            const QString text = grid()->cell(c->index, r->index);
            const QRgb colour = c->index == 0 || r->index == 0 ? HeaderColour
                                : text.trimmed().isEmpty()     ? EmptyColour
                                                               : FilledColour;
            if (text.isEmpty())
                p.fillRect(QRect(c->start, r->start, c->size, r->size), QColor(colour));
            else
                p.drawImage(QPoint(c->start, r->start), pictureOf(text, colour, QSize(c->size, r->size)));
        }
    }

    // Grid lines: silver between data cells, black along and inside the
    // headers (drawn last, so they win where the two meet).
    const QColor dataLine(DataLineColour);
    const QColor headerLine(HeaderLineColour);
    const int headerRight = columns.front().size + GridLineWidth;
    const int headerBottom = rows.front().size + GridLineWidth;
    for (auto c = c0; c != c1; ++c)
        if (c->index > 0)
            p.fillRect(QRect(c->start + c->size, headerBottom, GridLineWidth, bottom - headerBottom), dataLine);
    for (auto r = r0; r != r1; ++r)
        if (r->index > 0)
            p.fillRect(QRect(headerRight, r->start + r->size, right - headerRight, GridLineWidth), dataLine);
    for (auto c = c0; c != c1; ++c)
        p.fillRect(QRect(c->start + c->size, 0, GridLineWidth, c->index == 0 ? bottom : headerBottom), headerLine);
    for (auto r = r0; r != r1; ++r)
        p.fillRect(QRect(0, r->start + r->size, r->index == 0 ? right : headerRight, GridLineWidth), headerLine);

    // The focus rectangle.
    if (hasFocus() && m_current.column > 0 && m_current.row > 0) {
        const QRect focus = cellRect(m_current.column, m_current.row);
        if (!focus.isEmpty() && focus.width() > 1 && focus.height() > 1) {
            p.setPen(QPen(QColor(TextColour), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(focus.adjusted(0, 0, -1, -1));
        }
    }
}

// ---- mouse and keys -------------------------------------------------------

StatusGridView::Drag StatusGridView::resizeLineAt(const QPoint &pos) const
{
    Drag d;
    if (m_columnWidths.empty() || m_rowHeights.empty())
        return d;
    const std::vector<Span> columns = shownSpans(m_columnWidths, m_leftColumn, viewport()->width());
    const std::vector<Span> rows = shownSpans(m_rowHeights, m_topRow, viewport()->height());
    if (pos.y() < rows.front().size + GridLineWidth) {
        for (const Span &s : columns)
            if (std::abs(pos.x() - (s.start + s.size)) <= GrabDistance)
                d = Drag{Qt::Horizontal, s.index, s.start}; // the last one near wins: the line after it
    } else if (pos.x() < columns.front().size + GridLineWidth) {
        for (const Span &s : rows)
            if (std::abs(pos.y() - (s.start + s.size)) <= GrabDistance)
                d = Drag{Qt::Vertical, s.index, s.start};
    }
    return d;
}

void StatusGridView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_drag = resizeLineAt(pos);
        if (m_drag.index >= 0)
            return;
        const GridCell cell = cellAt(pos);
        setCurrentCell(cell.column, cell.row);
        return;
    }
    if (event->button() == Qt::RightButton) {
        const GridCell cell = cellAt(pos);
        if (grid()) {
            const GridCell next = RightClickOnGrid(*grid(), m_current, cell.column, cell.row, m_cellClickValid);
            setCurrentCell(next.column, next.row);
        }
        emit rightMouseDown(cell.column, cell.row);
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void StatusGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag.index >= 0) {
        if (m_drag.orientation == Qt::Horizontal)
            setColumnWidth(m_drag.index, pos.x() - m_drag.origin);
        else
            setRowHeight(m_drag.index, pos.y() - m_drag.origin);
        return;
    }
    const Drag over = resizeLineAt(pos);
    if (over.index < 0)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(over.orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void StatusGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_drag = Drag();
    event->accept();
}

void StatusGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton || resizeLineAt(pos).index >= 0)
        return;
    // The second press of a double click moves the current cell as the
    // first one did.
    const GridCell cell = cellAt(pos);
    if (cell.row == 0 && cell.column >= 1) {
        emit boardHeaderDoubleClicked(cell.column);
        return;
    }
    setCurrentCell(cell.column, cell.row);
    emit cellDoubleClicked(cell.column, cell.row);
}

void StatusGridView::keyPressEvent(QKeyEvent *event)
{
    if (!grid() || grid()->columnCount() < 2 || grid()->rowCount() < 2) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int lastColumn = grid()->columnCount() - 1;
    const int lastRow = grid()->rowCount() - 1;
    const int page = std::max(1, shownRows() - 2);
    const bool control = event->modifiers() & Qt::ControlModifier;
    GridCell next = m_current;
    switch (event->key()) {
    case Qt::Key_Left: next.column = std::max(1, next.column - 1); break;
    case Qt::Key_Right: next.column = std::min(lastColumn, next.column + 1); break;
    case Qt::Key_Up: next.row = std::max(1, next.row - 1); break;
    case Qt::Key_Down: next.row = std::min(lastRow, next.row + 1); break;
    case Qt::Key_PageUp: next.row = std::max(1, next.row - page); break;
    case Qt::Key_PageDown: next.row = std::min(lastRow, next.row + page); break;
    case Qt::Key_Home:
        next.column = 1;
        if (control)
            next.row = 1;
        break;
    case Qt::Key_End:
        next.column = lastColumn;
        if (control)
            next.row = lastRow;
        break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    setCurrentCell(next.column, next.row);
}

void StatusGridView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    updateCell(m_current);
}

void StatusGridView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    updateCell(m_current);
}

bool StatusGridView::keyboardMenu(QEvent *event)
{
    // The keyboard's menu key opens the menu at the current cell.
    if (event->type() != QEvent::ContextMenu || contextMenuPolicy() != Qt::CustomContextMenu
        || static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Keyboard)
        return false;
    const QRect r = cellRect(m_current.column, m_current.row);
    emit customContextMenuRequested(r.isEmpty() ? QPoint(0, 0) : r.center());
    event->accept();
    return true;
}

bool StatusGridView::event(QEvent *event)
{
    return keyboardMenu(event) || QAbstractScrollArea::event(event);
}

bool StatusGridView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const GridCell cell = cellAt(help->pos());
        const QString text = m_cellDetails && cell.column >= 1 && cell.row >= 1 ? m_cellDetails(cell.column, cell.row)
                                                                                : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), cellRect(cell.column, cell.row));
        return true;
    }
    return keyboardMenu(event) || QAbstractScrollArea::viewportEvent(event);
}
