/*
 * Finds the command named by the first word, runs it and turns its exceptions into one message on
 * stderr and an exit code. Commands enter the list through static CommandRegistration objects in
 * their own source files, so the list is filled without main() knowing them. Exit code 2 stands
 * for a wrong command line and 1 for a failure during the work; otherwise the command's own code
 * is passed on.
 */
#include "app/brixcli/Command.h"

#include "base/BrixError.h"
#include "base/CommandLine.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {
// The list is a local static, built at the first call. Registrations run during static
// initialisation, whose order across source files is not fixed, so a plain global list might not
// exist yet.
QList<Command> &commands()
{
    static QList<Command> list;
    return list;
}

void printGeneralHelp(QTextStream &out)
{
    out << "brixcli: brix from the command line, for directors and scripts.\n\n"
           "Usage: brixcli COMMAND [ARGUMENTS...]\n"
           "       brixcli COMMAND --help\n\n"
           "Commands:\n";
    // Commands appear in the order they registered, which follows from static initialisation and
    // is not sorted.
    for (const Command &c : commands())
        out << "  " << c.name.leftJustified(10) << " " << c.summary << "\n";
}
} // namespace

CommandRegistration::CommandRegistration(const Command &command) { commands().append(command); }

const QList<Command> &registeredCommands() { return commands(); }

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    // Help that was asked for returns 0; a call without arguments prints the same text but returns
    // 2, so a script notices.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printGeneralHelp(out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const Command &c : commands()) {
        if (c.name != name)
            continue;
        // Looked for anywhere among the arguments and before run(), so asking for help never
        // starts the command, not even in "transfer x.bws --help".
        if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
            out << c.usage;
            if (!c.usage.endsWith(QLatin1Char('\n')))
                out << "\n";
            return 0;
        }
        // Handlers are tried in order, so BrixError must precede std::exception, its base. Each
        // one flushes the output first, to keep printed results ahead of the message.
        try {
            const int rc = c.run(args, out);
            out.flush();
            return rc;
        } catch (const UsageError &e) {
            out.flush();
            err << "brixcli " << name << ": " << e.text << "\n";
            return 2;
        } catch (const CommandLineError &e) {
            out.flush();
            err << "brixcli " << name << ": " << e.text << "\n";
            return 2;
        } catch (const BrixError &e) {
            out.flush();
            err << "brixcli " << name << ": " << QString(e.text()).replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
            return 1;
        } catch (const std::exception &e) {
            out.flush();
            err << "brixcli " << name << ": " << e.what() << "\n";
            return 1;
        }
    }
    err << "brixcli: unknown command \"" << name << "\"; see brixcli --help\n";
    return 2;
}
