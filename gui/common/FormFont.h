#pragma once

#include <QFont>
#include <QString>

// The fonts the forms were designed with ("MS Sans Serif", "Comic Sans MS")
// are Windows fonts. Where a family is not installed, the platform's dialog
// font stands in at the same size, so that a form keeps its proportions.

// A font of `family` at `pointSize` points.
QFont formFont(const QString &family, qreal pointSize, bool bold = false);
// A font of `family` whose characters are `pixelHeight` pixels high.
QFont formFontPixels(const QString &family, int pixelHeight, bool bold = false);

// The dialogs' own font: "MS Sans Serif", 8 points.
QFont dialogFont();

// `font` itself when its face scales smoothly, else the same size and weight
// in a face that does: the first of "Microsoft Sans Serif" (the TrueType twin
// of Windows' bitmap "MS Sans Serif"), "Tahoma", "Arial" that is installed,
// or the platform's dialog font. A bitmap face can be drawn narrower only by
// dropping columns of pixels, which turns a "0" into a "C".
QFont smoothlyScalable(const QFont &font);

// `font` where every line of `lines` fits in `width` pixels; else the same
// face made smaller (smoothly scalable) until they fit. A form keeps its
// sizes and texts where the designed face is not installed and the one that
// stands in is wider.
QFont fittedFont(const QFont &font, const QStringList &lines, int width);
