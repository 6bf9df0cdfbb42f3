/*
 * Paints the program's icons and pictures with QPainter on transparent pixmaps. Each picture is a
 * function that paints in fixed design coordinates; one helper prepares the pixmap and the painter
 * and runs it. Button glyphs are designed on 16 x 16 units and go through a scaling step, while
 * the larger pictures set their own scale or paint pixel for pixel. Later shapes cover earlier
 * ones, so the order of the drawing calls matters.
 */
#include "gui/common/FormPictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap drawn(int width, int height, const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(width, height);
    // A new QPixmap has undefined contents, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pixmap;
}

QIcon glyph(const std::function<void(QPainter &)> &draw)
{
    // At size 16 the scale is 1, so one design unit is one pixel of the icon.
    return QIcon(drawnPixmap(16, draw));
}

void tick(QPainter &p, const QColor &colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
}

void cross(QPainter &p, const QColor &colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

const QColor Green(0, 128, 0);
const QColor Red(200, 0, 0);
const QColor Navy(0, 0, 128);

// A suit sign centred on `centre`, `size` pixels high.
void suit(QPainter &p, QChar sign, const QPointF &centre, qreal size, const QColor &colour)
{
    QFont font;
    font.setPixelSize(int(size));
    p.setFont(font);
    p.setPen(colour);
    // The box reaches `size` to every side of the centre, twice the character's height, to leave
    // room around the sign: size 13 at (0, 0) gives a box of 26 x 26 from (-13, -13).
    const QRectF box(centre.x() - size, centre.y() - size, 2 * size, 2 * size);
    p.drawText(box, Qt::AlignCenter, QString(sign));
}

// A scoring terminal: a rounded body with a screen and a few keys.
void terminal(QPainter &p, const QRectF &body, const QColor &colour)
{
    // Every measure derives from the body's width or height, so terminals of other sizes keep
    // their look.
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawRoundedRect(body, body.width() * 0.18, body.width() * 0.18);
    const qreal m = body.width() * 0.16;
    const QRectF screen(body.left() + m, body.top() + m, body.width() - 2 * m, body.height() * 0.3);
    p.setBrush(QColor(200, 230, 200));
    p.drawRect(screen);
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(170));
    // The width inside the margins is split in five: three keys and two gaps as wide as a key. For
    // a body 15 wide the margin is 2.4 and a key (15 - 4.8) / 5 = 2.04. Rows are 1.6 keys apart,
    // which leaves gaps of 0.6 key.
    const qreal key = (body.width() - 2 * m) / 5;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(body.left() + m + col * 2 * key, screen.bottom() + key * (1 + 1.6 * row), key, key));
}

} // namespace

QPixmap drawnPixmap(int size, const std::function<void(QPainter &)> &draw)
{
    return drawn(size, size, [size, &draw](QPainter &p) {
        // Scales the 16-unit canvas to the pixmap: for size 32 the factor is 2 and the point (8,
        // 8) lands on (16, 16). `draw` can be captured by reference because drawn() runs this
        // function before it returns.
        p.scale(size / 16.0, size / 16.0);
        draw(p);
    });
}

void drawOpenFolder(QPainter &p, const QRectF &back)
{
    const qreal l = back.left(), t = back.top(), r = back.right(), b = back.bottom();
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.setBrush(QColor(250, 210, 80));
    // The back has a tab at the upper left, 4.5 wide, which slopes down 1.5 to the rest of the top
    // edge.
    p.drawPolygon(QPolygonF({QPointF(l, t), QPointF(l + 4.5, t), QPointF(l + 6, t + 1.5), QPointF(r, t + 1.5),
                             QPointF(r, b), QPointF(l, b)}));
    // Painted after the back, so that the lighter front covers its lower part.
    p.setBrush(QColor(255, 235, 140));
    p.drawPolygon(QPolygonF({QPointF(l, b), QPointF(l + 2.5, t + 4), QPointF(r + 2, t + 4), QPointF(r, b)}));
}

QIcon glyphYes()
{
    return glyph([](QPainter &p) { tick(p, Green, 2.4); });
}

QIcon glyphOk()
{
    return glyph([](QPainter &p) {
        // No brush is set, so the frame stays hollow and the tick shows on the button's own
        // colour.
        p.setPen(QPen(Green.lighter(150), 1));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        tick(p, Green, 2.2);
    });
}

QIcon glyphNo()
{
    return glyph([](QPainter &p) { cross(p, Red, 2.4); });
}

QIcon glyphRetry()
{
    return glyph([](QPainter &p) {
        p.setPen(QPen(QColor(0, 90, 200), 2, Qt::SolidLine, Qt::FlatCap));
        // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock. This one
        // starts at 100 degrees and runs 280, to 20 degrees, which leaves the gap at the upper
        // right; the arrowhead sits at the 100 degree end and points into the gap.
        p.drawArc(QRectF(3, 3, 10, 10), 100 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 90, 200));
        p.drawPolygon(QPolygonF({QPointF(7, 0.5), QPointF(11.5, 3.5), QPointF(7, 6.5)}));
    });
}

QIcon glyphIgnore()
{
    return glyph([](QPainter &p) {
        p.setPen(QPen(QColor(110, 110, 110), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 9), QPointF(8, 14));
        p.setPen(QPen(QColor(0, 90, 200), 1.8, Qt::SolidLine, Qt::RoundCap));
        QPainterPath jump;
        jump.moveTo(2, 12);
        // The curve peaks near (7.9, 4.3), clear of the bar, whose top is at y = 9, and ends at
        // (13.5, 10) under the arrowhead drawn last.
        jump.cubicTo(3, 2, 13, 2, 13.5, 10);
        p.setBrush(Qt::NoBrush);
        p.drawPath(jump);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 90, 200));
        p.drawPolygon(QPolygonF({QPointF(11, 9), QPointF(16, 9), QPointF(13.5, 13.5)}));
    });
}

QIcon glyphBrowse()
{
    // The back ends at x = 13.5 and the front leans out to 15.5, just inside the 16 units.
    return glyph([](QPainter &p) { drawOpenFolder(p, QRectF(1.5, 3.5, 12, 10)); });
}

QIcon glyphAbout()
{
    return glyph([](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 90, 200));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setBrush(Qt::white);
        // Dot and stem of the "i" are both centred on x = 8, the middle of the circle: 6.8 + 1.2
        // and 6.9 + 1.1.
        p.drawEllipse(QRectF(6.8, 3, 2.4, 2.4));
        p.drawRect(QRectF(6.9, 6.5, 2.2, 6.5));
    });
}

QPixmap applicationPicture(int size)
{
    return drawn(size, size, [size](QPainter &p) {
        // Designed on 32 x 32 units, not 16, hence its own scale; size 16 gives a factor of 0.5.
        const qreal s = size / 32.0;
        p.scale(s, s);
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 4.5, 27, 23));
        p.setPen(Qt::NoPen);
        p.setBrush(Navy);
        p.drawRect(QRectF(3, 5, 26, 5));
    });
}

QPixmap cardsPicture()
{
    return drawn(32, 32, [](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        // Each card is drawn around its own origin, then moved and turned. Without save and
        // restore the second card would be placed in the turned coordinates of the first.
        p.save();
        p.translate(11, 17);
        p.rotate(-12);
        p.drawRoundedRect(QRectF(-8, -12, 16, 23), 2, 2);
        suit(p, QChar(0x2660), QPointF(0, 0), 13, Qt::black);
        p.restore();
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.save();
        // The second card overlaps the first and is turned the other way, so the two look like a
        // fanned hand.
        p.translate(21, 16);
        p.rotate(12);
        p.drawRoundedRect(QRectF(-8, -12, 16, 23), 2, 2);
        suit(p, QChar(0x2665), QPointF(0, 0), 13, Red);
        p.restore();
    });
}

QPixmap terminalPicture()
{
    return drawn(32, 32, [](QPainter &p) { terminal(p, QRectF(8.5, 1.5, 15, 29), QColor(190, 120, 60)); });
}

QPixmap splashPicture()
{
    // Painted pixel for pixel, without scaling, so the coordinates below hold only for this size
    // of 430 x 91.
    return drawn(430, 91, [](QPainter &p) {
        // Two terminals (the players' "gingerbreads") pass a result on to a
        // score sheet.
        terminal(p, QRectF(8.5, 8.5, 34, 70), QColor(190, 120, 60));
        terminal(p, QRectF(50.5, 14.5, 30, 62), QColor(170, 105, 50));
        p.setPen(QPen(Navy, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(90, 45), QPointF(112, 45));
        p.setPen(Qt::NoPen);
        p.setBrush(Navy);
        p.drawPolygon(QPolygonF({QPointF(110, 38), QPointF(121, 45), QPointF(110, 52)}));
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(127.5, 10.5, 44, 66));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        // Six ruled lines from y = 21 to 71, inside the sheet, which ends at 76.5.
        for (int line = 0; line < 6; ++line)
            p.drawLine(QPointF(133, 21 + 10 * line), QPointF(166, 21 + 10 * line));

        const QChar suits[4] = {QChar(0x2660), QChar(0x2665), QChar(0x2666), QChar(0x2663)};
        const QColor colours[4] = {Qt::black, Red, Red, Qt::black};
        // Centres run from x = 215 to 389 in steps of 58. Each sign's box is 52 wide, so
        // neighbours do not overlap and the last box ends at 415, inside the picture.
        for (int i = 0; i < 4; ++i)
            suit(p, suits[i], QPointF(215 + 58 * i, 24), 26, colours[i]);

        // The title as large as the space beside the sheet allows, whatever
        // font stands in.
        const QRectF titleBox(182, 46, 246, 40);
        const QString title = QStringLiteral("Z pierniczków do Tarna");
        QFont font;
        font.setBold(true);
        font.setItalic(true);
        // Tries 26 pixels first and goes down until the title fits in 246. If no size fits, the
        // font keeps the last one tried, 9.
        for (int size = 26; size > 8; --size) {
            font.setPixelSize(size);
            if (QFontMetricsF(font).horizontalAdvance(title) <= titleBox.width())
                break;
        }
        p.setFont(font);
        p.setPen(Navy);
        p.drawText(titleBox, Qt::AlignCenter, title);
    });
}
