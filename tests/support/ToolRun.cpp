#include "tests/support/ToolRun.h"

#include "base/BrixError.h"

#include <QProcess>

QString ToolRun::describe() const
{
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3").arg(exitCode).arg(out, err);
}

QString toolPath(const QString &name)
{
#ifdef Q_OS_WIN
    const QString suffix = QStringLiteral(".exe");
#else
    const QString suffix;
#endif
    return qEnvironmentVariable("BRIX_BIN_DIR") + QLatin1Char('/') + name + suffix;
}

QString consoleText(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

ToolRun runTool(const QString &name, const QStringList &args, const QByteArray &input, int timeoutMs)
{
    QProcess p;
    p.start(toolPath(name), args);
    ToolRun r;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = name + QStringLiteral(" did not finish");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = consoleText(p.readAllStandardOutput());
    r.err = consoleText(p.readAllStandardError());
    return r;
}

QString brixErrorText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const BrixError &e) {
        return e.text();
    }
    return QString();
}
