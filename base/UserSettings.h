#pragma once

#include <QSettings>
#include <QString>

// The settings of organisation `organisation`, application `application`, in
// the user's own scope: the registry on Windows
// (HKEY_CURRENT_USER\Software\<organisation>\<application>), a file under the
// user's configuration folder elsewhere. Every setting brix, brixset,
// brixcli and bmsim read or write goes through here.
//
// When the environment variable BRIX_SETTINGS_DIR names a folder, the
// settings are INI files in that folder instead (<folder>/<organisation>/
// <application>.ini), on every platform: a dry run or a test keeps them out of
// the user's own settings, and the programs it starts inherit the variable
// and read the same files. The registry itself cannot be moved elsewhere.
class UserSettings : public QSettings
{
public:
    UserSettings(const QString &organisation, const QString &application);
};
