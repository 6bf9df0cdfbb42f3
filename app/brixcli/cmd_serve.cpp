/*
 * Keeps an event open, takes its results in passes and serves them as a live web page until a
 * signal asks it to stop. All options are checked before the event is opened. EventWatch runs the
 * passes on the session, LiveResults serves the session's record, and both depend on the event
 * loop started by exec. The signal handler only raises a flag, which a timer looks at to end the
 * loop, after which the watch and the server are stopped in turn.
 */
#include "app/brixcli/Command.h"
#include "app/brixcli/EventOpen.h"
#include "base/CommandLine.h"

#include "base/BrixError.h"
#include "event/EventWatch.h"
#include "webui/Addresses.h"
#include "webui/LiveResults.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>

namespace {
// Shared between the signal handler and the timer, and at namespace scope because a handler gets
// no argument but the signal number.
std::atomic<bool> stopAsked{false};

// Very little may be done inside a signal handler, so it sets the flag and leaves the call to quit
// to the event loop.
void onSignal(int) { stopAsked = true; }

int run(const QStringList &argv, QTextStream &out)
{
    const CommandLine args(argv,
                           {QStringLiteral("--slot"), QStringLiteral("--address"), QStringLiteral("--port"),
                            QStringLiteral("--scoring"), QStringLiteral("--closed-round"), QStringLiteral("--watch")},
                           {QStringLiteral("--director")});
    args.allowPositional(1);
    const QString file = args.requirePositional(0, QStringLiteral("FILE.bws"));
    LiveServer::Options server;
    if (args.has(QStringLiteral("--address"))) {
        // QHostAddress is null for text that is not an IP address, so a host name ends in the
        // error below.
        server.address = QHostAddress(args.value(QStringLiteral("--address")));
        if (server.address.isNull())
            throw UsageError{QStringLiteral("--address takes an IP address of this computer, not \"%1\"")
                                 .arg(args.value(QStringLiteral("--address")))};
    } else {
        server.address = DefaultLiveAddress();
    }
    // The upper bound of 65535 is the largest quint16, so the cast loses nothing.
    server.port = quint16(args.number(QStringLiteral("--port"), 8080, 0, 65535));
    LiveOptions options;
    const QString scoring = args.value(QStringLiteral("--scoring"), QStringLiteral("mp"));
    // Only imp changes the options. For mp the scoring stays at the default of LiveOptions, and
    // other words are refused.
    if (scoring == QLatin1String("imp"))
        options.scoring = Scoring::Imps;
    else if (scoring != QLatin1String("mp"))
        throw UsageError{QStringLiteral("--scoring takes mp or imp, not \"%1\"").arg(scoring)};
    options.closedRound = int(args.number(QStringLiteral("--closed-round"), 0, 0, 1000));
    // The upper bound keeps the later conversion to milliseconds within an int: 2,000,000 * 1000
    // is 2,000,000,000, below the limit of 2,147,483,647.
    const int seconds = int(args.number(QStringLiteral("--watch"), 10, 5, 2'000'000));

    OpenEvent event(file, args);
    EventSession &session = event.session;
    // The record is filled before LiveResults is built on it.
    session.refresh();

    // Declared before the watch so that it outlives it: the report callback below holds a
    // reference to this stream.
    QTextStream err(stderr);
    // The passes as the window's watching runs them; a failure is printed
    // and the next pass tries again.
    EventWatch watch(session);
    watch.setReport([&](const BrixError &e) {
        // Line breaks in the message become spaces, so each failure takes one line of the error
        // output.
        err << "brixcli serve: " << QString(e.text()).replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
        err.flush();
    });
    // Passes that transferred nothing stay silent. The flush is needed because the command runs on
    // for a long time, and whoever follows its output would otherwise see the line late.
    QObject::connect(&watch, &EventWatch::passEnded, [&](const PassOutcome &outcome) {
        if (!outcome.transferred.empty()) {
            out << "pass: " << outcome.transferred.size() << " transferred\n";
            out.flush();
        }
    });

    LiveResults live(session.record());
    live.setOptions(options);
    // One pass is run before the server starts, so the first page served can already show the
    // results waiting in the database. The options are set before that as well.
    watch.pass();
    live.start(server);
    watch.start(seconds * 1000, true);
    // Printed after start, when the server can tell its real address. With --port 0 the port is
    // not known earlier.
    out << "serving " << live.url() << "\n";
    // The director's address holds the token: printed only when asked for.
    if (args.has(QStringLiteral("--director")))
        out << "director " << live.directorUrl() << "\n";
    out.flush();

    // The flag is cleared before the handlers are installed; clearing it afterwards could wipe out
    // a signal that had just arrived.
    stopAsked = false;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, [] {
        if (stopAsked)
            QCoreApplication::quit();
    });
    // The flag is looked at every 100 ms, so a signal ends the loop after about a tenth of a
    // second at most when the loop is idle.
    stopCheck.start(100);
    QCoreApplication::exec();

    // The watch stops first, so no new pass begins while the server is closing.
    watch.stop();
    live.stop();
    out << "stopped\n";
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("serve"),
    QStringLiteral("serve the live results page of an event to the room, taking results as they come"),
    QStringLiteral(
        "Usage: brixcli serve FILE.bws [--address A] [--port N] [--scoring mp|imp]\n"
        "                             [--closed-round N] [--watch SECONDS] [--slot N]\n"
        "                             [--director]\n\n"
        "Opens the event and takes its results into Tarn's files as the window does\n"
        "while it watches: a pass shortly after the terminals' server writes the\n"
        ".bws, and one every SECONDS (10 by default) besides. Meanwhile it serves the\n"
        "live results page (the provisional ranking, each pair's boards, the boards\n"
        "the whole room has finished, how far the event is) at http://A:N/ until\n"
        "interrupted (Ctrl+C, SIGTERM), then stops cleanly. Prints \"serving URL\"\n"
        "once it listens.\n\n"
        "  --address A         the address to listen at: one of this computer's\n"
        "                      (default: its first network address)\n"
        "  --port N            the port (default 8080; 0 takes any free one)\n"
        "  --scoring mp|imp    matchpoints in percent (default) or IMPs across the field\n"
        "  --closed-round N    the rounds up to N are closed: their boards are shown\n"
        "                      though a table has no result there\n"
        "  --slot N            this copy's processed mark, 0 to 4\n"
        "  --director          print the director's page's address too (\"director URL\"):\n"
        "                      every board, the pace and the journal, for the director\n"
        "                      alone; the address holds a token made anew at each start,\n"
        "                      so keep it to yourself\n\n"
        "The page answers GET and HEAD only; its documents are JSON at /api/ranking,\n"
        "/api/boards, /api/boards/<board>, /api/pairs/<pair>, /api/progress and\n"
        "/api/live (?after=<version> waits for the next change). The director's page is\n"
        "at /sedzia/, reached only through its address with the token.\n"),
    run,
});
} // namespace
