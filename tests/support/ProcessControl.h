#pragma once

#include <QtGlobal>

// Another process, by its id, as the operating system sees it: the tests
// kill or freeze the bridge behind a connection to see what brix does then.

// Ends the process at once, as a crash would. False when it could not.
bool killProcess(qint64 pid);
// Stops the process without ending it, so that it never answers; and lets
// it go on. False where the system has no such thing (Windows).
bool suspendProcess(qint64 pid);
bool resumeProcess(qint64 pid);
