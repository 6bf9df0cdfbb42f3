/*
 * Paints the icons as vector shapes on a square of 16 by 16 units, whatever the pixmap's size.
 * Each function passes its drawing to picture(), which runs it once per size and collects both
 * pixmaps in one icon. Later shapes cover earlier ones, so the order of the calls is part of each
 * picture.
 */
#include "gui/main/MainWindowPictures.h"

#include "gui/common/FormPictures.h"

#include <QPainter>

namespace {

// Drawn at twice the size as well, so that the pictures stay sharp on a
// screen that scales.
QIcon picture(const std::function<void(QPainter &)> &draw)
{
    QIcon icon(drawnPixmap(16, draw));
    icon.addPixmap(drawnPixmap(32, draw));
    return icon;
}

const QColor Navy(0, 0, 128);
const QColor Gingerbread(176, 106, 48);

} // namespace

QIcon toolImageOpenTournament()
{
    return picture([](QPainter &p) {
        // The sheet first, the folder's front over its lower half.
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 0.5, 8, 10));
        p.setPen(QPen(Navy, 1));
        // The lines fall at y = 3, 5 and 7; the folder's rectangle starts at 5.5, so it has to be
        // drawn after them.
        for (int line = 0; line < 3; ++line)
            p.drawLine(QPointF(7, 3 + 2 * line), QPointF(12, 3 + 2 * line));
        drawOpenFolder(p, QRectF(0.5, 5.5, 13, 10));
    });
}

QIcon toolImageOpenDatabase()
{
    return picture([](QPainter &p) {
        p.setPen(QPen(Gingerbread.darker(160), 1));
        p.setBrush(Gingerbread);
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        // Filled without an outline, the ellipse rounds off the base and paints over the body's
        // straight bottom edge at y = 12.5.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(2.5, 10, 11, 5));
        p.setPen(QPen(Gingerbread.darker(160), 1));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree, counterclockwise from three o'clock: starting at
        // 180 and spanning 180 gives the lower half, the rim seen from the front.
        p.drawArc(QRectF(2.5, 10, 11, 5), 180 * 16, 180 * 16);
        p.drawArc(QRectF(2.5, 6.5, 11, 5), 180 * 16, 180 * 16);
        p.setBrush(Gingerbread.lighter(140));
        // The lid spans y = 1 to 6 and hides the body's top edge at 3.5.
        p.drawEllipse(QRectF(2.5, 1, 11, 5));
        p.drawLine(QPointF(2.5, 3.5), QPointF(2.5, 12.5));
        p.drawLine(QPointF(13.5, 3.5), QPointF(13.5, 12.5));
    });
}

QIcon toolImageExit()
{
    return picture([](QPainter &p) {
        p.setPen(QPen(QColor(90, 60, 30), 1));
        p.setBrush(QColor(150, 100, 50));
        p.drawRect(QRectF(1.5, 0.5, 8, 15));
        p.setBrush(QColor(255, 220, 120));
        p.drawEllipse(QRectF(6.5, 7.5, 1.5, 1.5));
        p.setPen(QPen(QColor(200, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 8), QPointF(13, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 0, 0));
        // The head starts at x = 11.5, before the shaft ends at 13, so the shaft's round cap
        // disappears inside it.
        p.drawPolygon(QPolygonF({QPointF(11.5, 4.5), QPointF(15.8, 8), QPointF(11.5, 11.5)}));
    });
}

QIcon toolImageAbout() { return glyphAbout(); }

QIcon glyphStart()
{
    return picture([](QPainter &p) {
        p.setPen(QPen(QColor(0, 100, 0), 1));
        p.setBrush(QColor(0, 170, 0));
        p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(14, 8), QPointF(3.5, 14.5)}));
    });
}

QIcon glyphStop()
{
    return picture([](QPainter &p) {
        p.setPen(QPen(QColor(120, 0, 0), 1));
        p.setBrush(QColor(210, 0, 0));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.5, 1.5);
    });
}

QIcon glyphIdentifiers()
{
    return picture([](QPainter &p) {
        p.setPen(QPen(QColor(70, 70, 120), 1));
        p.setBrush(QColor(225, 235, 255));
        p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Navy);
        p.drawEllipse(QRectF(2.5, 4.5, 4, 4));
        // Half a turn from three o'clock fills the upper half of the circle: shoulders from y =
        // 8.5, where the head ends, down to 11.5.
        p.drawPie(QRectF(1.5, 8.5, 6, 6), 0, 180 * 16);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        // Three lines at y = 5.5, 8 and 10.5, starting at x = 9 to clear the shoulders, which end
        // at 7.5.
        for (int line = 0; line < 3; ++line)
            p.drawLine(QPointF(9, 5.5 + 2.5 * line), QPointF(14, 5.5 + 2.5 * line));
    });
}
