#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QWidget>

// Some sizes of the windows are outer sizes, as a Windows dialog of the
// classic look measures them: frame and caption bar included. Qt sizes a
// window by its client area and lets the platform add the frame, so an outer
// size becomes the client area that the classic dialog frame leaves: a
// 3-pixel border on every side and a 19-pixel caption bar. Controls keep
// their places in the client area; where the platform's frame is thicker the
// window only grows outwards, and nothing inside moves or clips.
namespace formframe {
inline constexpr int Border = 3;
inline constexpr int CaptionBar = 19;
inline constexpr QSize NonClient{2 * Border, 2 * Border + CaptionBar};
} // namespace formframe

inline QSize clientSizeForOuter(const QSize &outer) { return outer - formframe::NonClient; }
inline QSize outerSizeOfClient(const QSize &client) { return client + formframe::NonClient; }

// Fixes a window's size (it cannot be resized) from its outer size.
inline void setFixedOuterSize(QWidget *window, const QSize &outer)
{
    window->setFixedSize(clientSizeForOuter(outer));
}
// The outer size of a window sized by setFixedOuterSize().
inline QSize outerSize(const QWidget *window) { return outerSizeOfClient(window->size()); }

// Puts a window whose outer size is `outer` in the centre of the screen.
inline void centreOnScreen(QWidget *window, const QSize &outer)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint centre = screen->geometry().center();
    window->move(centre.x() - outer.width() / 2, centre.y() - outer.height() / 2);
}
