/*
 * Turns a label into a link by following the mouse. The four event handlers keep two pieces of
 * state, whether a press began here and which colour is shown, and showAs() writes that colour
 * into the palette. A release on the label after such a press hands target() to the shared opener,
 * or to the desktop when none is set.
 */
#include "gui/common/WebLabel.h"

#include "base/AboutTexts.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace {
TWebLabel::Opener &opener()
{
    // One function for all labels, so setOpener() also affects those that already exist.
    static TWebLabel::Opener open;
    return open;
}
} // namespace

TWebLabel::TWebLabel(QWidget *parent)
    : QLabel(QStringLiteral("Kliknij!"), parent)
    , m_url(ReadAboutLinks().webUrl)
{
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    showAs(Shown::Normal);
}

void TWebLabel::setOpener(Opener open) { opener() = std::move(open); }

void TWebLabel::setColorNormal(const QColor &colour)
{
    m_colorNormal = colour;
    // Applies the current state again, so a new colour shows at once if it is the one in use.
    showAs(m_shown);
}

void TWebLabel::setColorMoveOver(const QColor &colour)
{
    m_colorMoveOver = colour;
    showAs(m_shown);
}

void TWebLabel::setColorClick(const QColor &colour)
{
    m_colorClick = colour;
    showAs(m_shown);
}

QColor TWebLabel::textColour() const { return palette().color(QPalette::WindowText); }

void TWebLabel::showAs(Shown shown)
{
    m_shown = shown;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, shown == Shown::Click      ? m_colorClick
                                     : shown == Shown::MoveOver ? m_colorMoveOver
                                                                : m_colorNormal);
    setPalette(p);
}

QUrl TWebLabel::target() const
{
    return QUrl::fromUserInput(m_url.isEmpty() ? text() : m_url);
}

void TWebLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    showAs(Shown::Click);
    event->accept();
}

void TWebLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The widget that took the press also gets the release, so the point can lie outside it.
    if (at.x() < 0 || at.y() < 0 || at.y() > height() || at.x() > width()) {
        showAs(Shown::Normal);
    } else {
        if (m_pressed) {
            const QUrl address = target();
            if (opener())
                opener()(address);
            else
                QDesktopServices::openUrl(address);
        }
        showAs(Shown::MoveOver);
    }
    m_pressed = false;
    event->accept();
}

void TWebLabel::enterEvent(QEnterEvent *event)
{
    showAs(m_pressed ? Shown::Click : Shown::MoveOver);
    setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void TWebLabel::leaveEvent(QEvent *event)
{
    // m_pressed is left as it is: a press that leaves the label, comes back and is released there
    // still opens the link.
    showAs(Shown::Normal);
    unsetCursor();
    QLabel::leaveEvent(event);
}
