#pragma once

#include <QString>
#include <cstdint>

// The program's settings for this run of brix (or of a brixcli command), as
// the window holds them: how it was started, where it finds BMPro.exe and the
// names base, how often it polls. Nothing here belongs to the tournament; the
// logic that needs one of them is given it.
struct RunSettings
{
    // This copy's processed mark: 0 Processed, n Processed<n> (brix's
    // command line 1..4, brixcli's --slot).
    int32_t processedSlot = 0;
    int32_t pollInterval = 10000; // milliseconds between the timer's passes
    QString bmproPath;            // BMPro.exe, from the stored paths
    QString namesBasePath;        // the names base, from TARN.INI
    // The event's .bws was opened as it was, not built: the terminal settings
    // dialog shows what the file holds rather than a new database's defaults.
    bool openedExisting = false;
};

// The command-line argument of brix: 1..4 chooses Processed1..Processed4,
// anything else leaves Processed.
int32_t processedSlotFromArgument(const QString &argument);
