/*
 * Chooses between native settings and INI files in a given folder.
 */
#include "base/UserSettings.h"

namespace {
QSettings::Format formatInUse()
{
    const QString folder = qEnvironmentVariable("BRIX_SETTINGS_DIR");
    if (folder.isEmpty())
        return QSettings::NativeFormat;
    // Must precede the QSettings constructor, which fixes its file path; the base initialiser's
    // argument ensures that.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    return QSettings::IniFormat;
}
} // namespace

UserSettings::UserSettings(const QString &organisation, const QString &application)
    : QSettings(formatInUse(), QSettings::UserScope, organisation, application)
{
}
