#pragma once

#include <QString>
#include <QStringList>

class MessagePrompts;

// Starting Bridgemate Pro Control on a .bws. Success and failure come as the
// Windows shell reports them; elsewhere a failure to start is mapped to the
// same numbers (2 file missing, 3 directory missing, 5 not allowed, 11 not a
// program), or to the system's error number.

struct BmproStart
{
    bool started = false;
    int code = 0; // 42 when started, else the failure number
};

// The program to start: bmproPath, or else the program-files folder
// (ProgramFilesFolder(): %ProgramFiles%, %ProgramFiles(x86)% for a 64-bit brix
// on Windows) + "\Bridgemate Pro\BMPro.exe" (an absent variable leaves the
// prefix empty; the file is not looked for).
QString BmproProgramPath(const QString &bmproPath);

// "/f:[" + path + "] /s /r /m": the program takes everything between "/f:["
// and "]" as the path, so the path is not quoted.
QString BmproParameters(const QString &bwsPath);
// The same words as a list of arguments, for starting without a shell.
QStringList BmproArguments(const QString &bwsPath);

// Starts the program without waiting for it.
BmproStart StartBmpro(const QString &program, const QString &bwsPath);

// What the director reads when the start failed with `code`.
QString BmproFailureText(int code);

// Starts the program for the database and, when that fails, shows the error
// in the message dialog (kind Error, button OK).
BmproStart LaunchBmpro(const QString &bmproPath, const QString &bwsPath, MessagePrompts &prompts);
