#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// One brixcli command. Every command file registers itself with a static
// CommandRegistration; main() finds it by name.
struct Command
{
    QString name;
    QString summary; // one line for the general --help
    QString usage;   // the command's own --help text
    int (*run)(const QStringList &args, QTextStream &out);
};

struct CommandRegistration
{
    explicit CommandRegistration(const Command &command);
};

const QList<Command> &registeredCommands();

// A failure the command reports as its one-line error; main() prints it
// to stderr as "brixcli: <text>" and exits with status 1. BrixError from the
// logic is reported the same way.
struct UsageError
{
    QString text;
};
