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

// Wrong arguments: main() prints the text as one line on stderr and exits
// with status 2. A BrixError from the logic is printed the same way and
// exits with status 1.
struct UsageError
{
    QString text;
};
