/*
 * Runs the bridge as a child process and exchanges length-prefixed frames with it over its
 * standard input and output. start() finds the program, launches it and checks its greeting
 * through call(), which sends one request and waits for the one reply. Failures in start() and
 * call() end in a TransportError, and those met once a process exists go through lost(), which
 * removes it first. A caller can therefore call start() again after an error.
 */
#include "bws/BridgeClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
#ifdef Q_OS_WIN
const QString ProgramName = QStringLiteral("bwsbridge.exe");
#else
const QString ProgramName = QStringLiteral("bwsbridge");
#endif
} // namespace

QString BridgeClient::programPath()
{
    // An explicit setting is returned without checking that the file exists; start() does that and
    // names the path in its error.
    const QString wanted = qEnvironmentVariable("BRIX_BWSBRIDGE");
    if (!wanted.isEmpty())
        return wanted;
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(ProgramName);
        if (QFileInfo::exists(beside))
            return beside;
    }
#if defined(BRIX_BWSBRIDGE_BUILT) && !defined(Q_OS_WIN)
    // Programs run from the build (tests, benchmarks, the desktop program
    // in its own folder) find the bridge where the build put it.
    if (QFileInfo::exists(QStringLiteral(BRIX_BWSBRIDGE_BUILT)))
        return QStringLiteral(BRIX_BWSBRIDGE_BUILT);
#endif
    // Nothing was found, so the expected place is returned for the error message to show.
    if (QCoreApplication::instance())
        return QDir(QCoreApplication::applicationDirPath()).filePath(ProgramName);
    return ProgramName;
}

int BridgeClient::startTimeoutMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("BRIX_BRIDGE_START_TIMEOUT_MS", &ok);
    // Text that is not a number, zero and negative values all fall back to 10000 ms.
    return ok && ms > 0 ? ms : 10'000;
}

BridgeClient::BridgeClient() = default;

BridgeClient::~BridgeClient()
{
    stop();
}

bool BridgeClient::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

qint64 BridgeClient::processId() const
{
    return isRunning() ? m_process->processId() : 0;
}

// Callers build the text, often from m_process->errorString(), before the process is destroyed
// here. Leftover bytes go too, as they would corrupt the first reply of the next process.
void BridgeClient::lost(const QString &why)
{
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(2000);
        m_process.reset();
    }
    m_pending.clear();
    throw TransportError{why};
}

void BridgeClient::start()
{
    stop();
    const QString program = programPath();
    if (!QFileInfo::exists(program))
        throw TransportError{QStringLiteral("nie znaleziono programu %1, przez który brix sięga do bazy "
                                            "(powinien leżeć obok programu brix)")
                                 .arg(QDir::toNativeSeparators(program))};
    m_process = std::make_unique<QProcess>();
    // The bridge says nothing on its error output; should a driver do, it
    // goes where brix's own goes instead of filling a pipe nobody reads.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(program, {});
    const int startMs = startTimeoutMs();
    if (!m_process->waitForStarted(startMs))
        lost(QStringLiteral("nie można uruchomić programu %1 (%2)")
                 .arg(QDir::toNativeSeparators(program), m_process->errorString()));
    bridge::Writer hello;
    hello.u8(uint8_t(bridge::Op::Hello));
    const QByteArray reply = call(hello, startMs);
    bridge::Reader in(reply.constData(), size_t(reply.size()));
    try {
        // The version is read after an Ok status and not otherwise. The TransportError thrown by
        // lost() is no ProtocolError, so the catch below does not take it.
        if (bridge::Status(in.u8()) != bridge::Status::Ok || in.u32() != bridge::ProtocolVersion)
            lost(QStringLiteral("program %1 jest z innej wersji brix").arg(QDir::toNativeSeparators(program)));
    } catch (const bridge::ProtocolError &) {
        lost(QStringLiteral("program %1 nie odpowiada jak bwsbridge").arg(QDir::toNativeSeparators(program)));
    }
}

void BridgeClient::stop()
{
    if (!m_process)
        return;
    if (m_process->state() == QProcess::Running) {
        // End of input is the bridge's signal to roll back what is open,
        // disconnect and end; the file is free once it has.
        m_process->closeWriteChannel();
        // Kills a bridge that has not ended within 5 s of losing its input, so stop() cannot hang
        // on it.
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    m_process.reset();
    m_pending.clear();
}

QByteArray BridgeClient::call(const bridge::Writer &request, int timeoutMs)
{
    if (!isRunning())
        lost(QStringLiteral("program bwsbridge nie działa"));
    const std::string frame = request.frame();
    if (m_process->write(frame.data(), qint64(frame.size())) != qint64(frame.size()))
        lost(QStringLiteral("nie można wysłać polecenia do programu bwsbridge (%1)").arg(m_process->errorString()));

    // One deadline covers the whole reply, so a reply that trickles in does not extend it.
    QDeadlineTimer deadline(timeoutMs);
    QByteArray buffer = std::move(m_pending);
    m_pending.clear();
    // A need of 4 means the length is still unread. A length of 10 makes it 14, and the payload is
    // then bytes 4 to 13.
    qint64 need = 4;
    for (;;) {
        buffer += m_process->readAll();
        if (buffer.size() >= 4 && need == 4) {
            const uint32_t n = bridge::frameLength(reinterpret_cast<const unsigned char *>(buffer.constData()));
            if (n == 0 || n > bridge::MaxFrameBytes)
                lost(QStringLiteral("program bwsbridge odpowiedział niezrozumiale"));
            need = 4 + qint64(n);
        }
        if (buffer.size() >= need && need > 4) {
            m_pending = buffer.mid(need);
            return buffer.mid(4, need - 4);
        }
        // Checked after reading, so a complete reply written just before the process ended is
        // still returned.
        if (m_process->state() != QProcess::Running)
            lost(QStringLiteral("program bwsbridge zakończył się nieoczekiwanie"));
        if (deadline.hasExpired())
            lost(QStringLiteral("program bwsbridge nie odpowiedział w ciągu %1 s").arg(timeoutMs / 1000.0, 0, 'f', 1));
        // The wait also lets QProcess send the buffered request. A wait that merely times out is
        // left to the deadline check on the next round.
        if (!m_process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            if (m_process->state() != QProcess::Running)
                lost(QStringLiteral("program bwsbridge zakończył się nieoczekiwanie"));
        }
    }
}
