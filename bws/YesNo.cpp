/*
 * Turns a database value into yes or no, trying null, boolean, number and text in that order.
 */
#include "bws/YesNo.h"

#include <QString>

bool ReadYesNo(const QVariant &value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) {
        bool ok = false;
        const double n = value.toDouble(&ok);
        return ok && n != 0;
    }
    // Numbers in text go first: " -1 " is yes, "0" is no. A word not listed below, such as
    // "False", is no.
    const QString text = value.toString().trimmed();
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (ok)
        return n != 0;
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
}
