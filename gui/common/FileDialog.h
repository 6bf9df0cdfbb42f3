#pragma once

#include <QFileDialog>
#include <QString>

#include <deque>

// The program's file dialogs. Tests set the name the next dialog answers
// (an empty name is "cancelled") and read what that dialog was asked with.
class FileDialog
{
public:
    struct Request
    {
        bool save = false;
        QString caption;
        QString directory;   // initial directory (or preset file name)
        QString filter;      // "Turnieje Tarna (*.inf *.ind)"
        QString defaultSuffix;
    };

    // Shows an open dialog for an existing file, or answers it from the seam.
    static QString getOpenFileName(QWidget *parent, const Request &request);
    // Shows a save dialog that asks before it overwrites, or answers it.
    static QString getSaveFileName(QWidget *parent, const Request &request);

    // Test seam: the next dialog answers `fileName` without being shown.
    static void setNextFileName(const QString &fileName);
    static bool hasNextFileName();
    static void clearNextFileNames();
    // What the last dialog was asked with.
    static const Request &lastRequest();

    // "Name|pattern1;pattern2" (the program's filter notation) as Qt writes
    // it: "Name (pattern1 pattern2)". Several pairs give several filters.
    static QString qtFilter(const QString &filter);

private:
    static QString answer(QWidget *parent, const Request &request);
    static std::deque<QString> &nextNames();
    static Request &last();
};
