#include "FormFont.h"

#include <QFontDatabase>

namespace {

QFont familyOrDialogFont(const QString &family)
{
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
