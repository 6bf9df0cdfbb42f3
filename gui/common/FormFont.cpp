/*
 * Makes fonts for the forms and shrinks them where text would not fit. The makers settle the
 * family first and set size and weight afterwards, so these hold for a substitute too. The fitting
 * measures the given font first and moves to a scalable face only when a line is too wide.
 */
#include "gui/common/FormFont.h"

#include <QFontMetrics>
#include <QStringList>

#include <QFontDatabase>
#include <QFontInfo>

namespace {

QFont familyOrDialogFont(const QString &family)
{
    // Asked explicitly, because QFont accepts an unknown name and picks a substitute of its own.
    if (QFontDatabase::hasFamily(family))
        return QFont(family);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

} // namespace

QFont formFont(const QString &family, qreal pointSize, bool bold)
{
    QFont font = familyOrDialogFont(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont formFontPixels(const QString &family, int pixelHeight, bool bold)
{
    QFont font = familyOrDialogFont(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont dialogFont()
{
    return formFont(QStringLiteral("MS Sans Serif"), 8);
}

QFont smoothlyScalable(const QFont &font)
{
    // QFontInfo tells the face really used, which may differ from the one the font asks for.
    const QString family = QFontInfo(font).family();
    if (QFontDatabase::isSmoothlyScalable(family))
        return font;
    QFont scalable = font;
    for (const char *twin : {"Microsoft Sans Serif", "Tahoma", "Arial"}) {
        const QString name = QString::fromLatin1(twin);
        if (QFontDatabase::hasFamily(name) && QFontDatabase::isSmoothlyScalable(name)) {
            scalable.setFamily(name);
            return scalable;
        }
    }
    scalable.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return scalable;
}

QFont fittedFont(const QFont &font, const QStringList &lines, int width)
{
    const auto fits = [&](const QFont &f) {
        const QFontMetrics metrics(f);
        for (const QString &line : lines)
            if (metrics.horizontalAdvance(line) > width)
                return false;
        return true;
    };
    if (fits(font))
        return font;
    QFont smaller = smoothlyScalable(font);
    // pixelSize() is -1 for a font sized in points, so each kind shrinks in its own unit: pixels
    // by 1 down to 6, points by 0.5 down to 5. From 8 points that is at most six steps. At the
    // floor, or after 40 steps, the result may still be too wide.
    const bool pixels = smaller.pixelSize() > 0;
    for (int step = 0; step < 40 && !fits(smaller); ++step) {
        if (pixels) {
            if (smaller.pixelSize() <= 6)
                break;
            smaller.setPixelSize(smaller.pixelSize() - 1);
        } else {
            if (smaller.pointSizeF() <= 5)
                break;
            smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
        }
    }
    return smaller;
}
