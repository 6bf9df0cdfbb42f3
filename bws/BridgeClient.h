#pragma once

#include "bridge/BridgeProtocol.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QProcess;

// A text into a request, as the bridge reads it (UTF-16).
inline void WriteText(bridge::Writer &out, const QString &s)
{
    out.text(std::u16string_view(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size())));
}

// One running bwsbridge and the frames to and from it.
//
// Where the program is: BRIX_BWSBRIDGE when set (a path to the program),
// else beside the running executable (bwsbridge.exe beside brix.exe on
// Windows), else, off Windows, where the build put it.
class BridgeClient
{
public:
    // What went wrong on the way: the bridge could not be started, ended, or
    // did not answer in time. The bridge is gone afterwards.
    struct TransportError
    {
        QString text;
    };

    BridgeClient();
    ~BridgeClient();
    BridgeClient(const BridgeClient &) = delete;
    BridgeClient &operator=(const BridgeClient &) = delete;

    static QString programPath();
    // How long the bridge may take to start and answer its first request:
    // BRIX_BRIDGE_START_TIMEOUT_MS when set, else 10 s. A bridge run under
    // emulation (a 32-bit Wine on a machine without 32-bit support) takes
    // longer than any PC.
    static int startTimeoutMs();

    // Starts the bridge and checks that it speaks this protocol.
    void start();
    bool isRunning() const;
    // Closes its input (it ends by itself) and waits a moment for it.
    void stop();
    qint64 processId() const;

    // Sends one request and returns the reply's payload (its Status first).
    // No reply within `timeoutMs`: the bridge is killed and TransportError
    // thrown, as when it ends or cannot be started.
    QByteArray call(const bridge::Writer &request, int timeoutMs);

private:
    [[noreturn]] void lost(const QString &why);

    std::unique_ptr<QProcess> m_process;
    QByteArray m_pending; // bytes read past the reply being assembled
};
