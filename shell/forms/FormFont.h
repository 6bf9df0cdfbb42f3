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
