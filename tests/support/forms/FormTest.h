#pragma once

#include <QString>

class QWidget;

// Saves what `widget` paints as $BRIX_SCREENSHOT_DIR/<name>.png when that
// variable is set (scripts/screenshots sets it); does nothing otherwise.
// Returns the path written, or an empty text.
QString saveScreenshot(QWidget *widget, const QString &name);
