#pragma once

#include <QIcon>
#include <QPixmap>

#include <functional>

class QPainter;
class QRectF;

// The small pictures of the shell's windows, drawn here rather than shipped
// as files: glyphs of the message dialog's and brixset's buttons, the
// program's own icon, the About box's two icons and the splash picture.

QIcon glyphYes();     // green tick ("&Tak")
QIcon glyphOk();      // green tick in a frame ("OK")
QIcon glyphNo();      // red cross ("&Nie", cancel)
QIcon glyphRetry();   // circular arrow ("&Popraw")
QIcon glyphIgnore();  // arrow past a bar ("&Ignoruj")
QIcon glyphBrowse();  // open folder (browse for a file)
QIcon glyphAbout();   // "i" in a blue circle (About box)

// What the pictures of both programs are drawn with: `draw` paints on a
// 16 x 16 canvas, rendered `size` pixels square on a transparent background.
QPixmap drawnPixmap(int size, const std::function<void(QPainter &)> &draw);
// An open folder (browsing for a file, opening a tournament): its back fills
// `back`, its front leans 2 pixels out to the right.
void drawOpenFolder(QPainter &p, const QRectF &back);

// A window with a title bar: stands in for the program's icon where the
// application has none.
QPixmap applicationPicture(int size);
// The About box's icons, 32 x 32: playing cards, and a scoring terminal.
QPixmap cardsPicture();
QPixmap terminalPicture();
// The splash picture, 430 x 91, on a transparent background.
QPixmap splashPicture();
