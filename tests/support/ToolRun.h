#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// One run of a built tool (brixcli, bmsim) from $BRIX_BIN_DIR.
struct ToolRun
{
    int exitCode = -1; // -1: crashed, or did not finish in time
    QString out;
    QString err;

    QStringList errLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    // For failure messages: the exit code and both streams.
    QString describe() const;
};

// The program `name` of $BRIX_BIN_DIR (with ".exe" on Windows).
QString toolPath(const QString &name);
// What a tool wrote to a stream, as text with "\n" line ends: a console
// program on Windows ends its lines with "\r\n".
QString consoleText(const QByteArray &bytes);
ToolRun runTool(const QString &name, const QStringList &args, const QByteArray &input = {}, int timeoutMs = 120'000);

// The text of the BrixError that `f` throws, or an empty text when it throws none.
QString brixErrorText(const std::function<void()> &f);
