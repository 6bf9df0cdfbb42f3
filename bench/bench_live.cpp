// The live results page under a room of phones: a club event of 14 tables
// (28 pairs, 13 rounds of 2 boards) with most of its results in, its page
// on, and results arriving one a second, each taken by a pass as the watcher
// would run it. The event twice, side by side, a result to each every
// second, half a second apart:
//  (a) without clients: the pass's own time (and its thread's processor
//      time), and the time to make and publish the page's documents after it;
//  (b) with 300 clients, a process of their own, each waiting for the next
//      change (GET /api/live?after=): the same times, then the time from the
//      start of a pass to each client having its result (median, 99th
//      percentile, worst), and brix's processor time and memory meanwhile;
//      5 of the clients besides are the director's phones on the director's
//      page (its token exchanged for the cookie, then waiting for the next
//      change of the director's document), their times told apart.
// BENCH_LIVE_CLIENTS (300), BENCH_LIVE_DIRECTORS (5), BENCH_LIVE_RESULTS (30
// per run) and BENCH_LIVE_GAP_MS (1000) change the figures' ground.
//
// Started as `bench_live --clients N --directors D --port P --seconds S` it
// is the clients (the director's address in BENCH_LIVE_DIRECTOR_TOKEN).
#include "bench/support/BenchEvent.h"
#include "bench/support/Figures.h"

#include "base/BrixError.h"
#include "base/RunSettings.h"
#include "event/EventSession.h"
#include "webui/LiveResults.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

namespace {
QTextStream out(stdout);
using Clock = std::chrono::steady_clock;

// Microseconds of the machine's steady clock: the same in both processes.
qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

double median(const std::vector<double> &v) { return percentile(v, 0.5); }

int intFromEnvironment(const char *name, int fallback)
{
    bool given = false;
    const int v = qEnvironmentVariableIntValue(name, &given);
    return given && v > 0 ? v : fallback;
}

// --- the clients --------------------------------------------------------------

// One phone: a kept-alive connection that asks for the page's state, then
// again and again for the change after the version it has; every answer's
// version is noted with the moment it was read whole.
class Phone : public QObject
{
public:
    Phone(int index, quint16 port, QTextStream &log, const QByteArray &directorToken = {})
        : m_index(index), m_port(port), m_log(log), m_token(directorToken)
    {
        connect(&m_socket, &QTcpSocket::connected, this, [this] { ask(); });
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
            m_buffer.clear();
            QTimer::singleShot(10, this, [this] { dial(); });
        });
        dial();
    }
    bool hasFirst() const { return !m_version.isEmpty(); }

private:
    void dial() { m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_port); }
    void ask()
    {
        const bool director = !m_token.isEmpty();
        if (director && m_cookie.isEmpty()) {
            m_socket.write("GET /sedzia/?t=" + m_token + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            return;
        }
        QByteArray target = director ? "/sedzia/api/live" : "/api/live";
        if (!m_version.isEmpty())
            target += "?after=" + m_version;
        const QByteArray cookie = director ? "Cookie: " + m_cookie + "\r\n" : QByteArray();
        m_socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: application/json\r\n" + cookie
                       + "\r\n");
    }
    void read()
    {
        m_buffer += m_socket.readAll();
        for (;;) {
            const int headEnd = int(m_buffer.indexOf("\r\n\r\n"));
            if (headEnd < 0)
                return;
            qsizetype length = 0;
            for (const QByteArray &line : m_buffer.left(headEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
                if (line.toLower().startsWith("set-cookie:"))
                    m_cookie = line.mid(11).trimmed().split(';').first();
            }
            if (m_buffer.size() < headEnd + 4 + length)
                return;
            const QByteArray body = m_buffer.mid(headEnd + 4, length);
            m_buffer.remove(0, headEnd + 4 + length);
            const qint64 at = nowUs();
            const QByteArray version = QJsonDocument::fromJson(body).object().value(QStringLiteral("version")).toString().toUtf8();
            if (!version.isEmpty() && version != m_version) {
                m_version = version;
                m_log << (m_token.isEmpty() ? "v " : "d ") << version << ' ' << m_index << ' ' << at << '\n';
                m_log.flush(); // the benchmark ends this process by killing it
            }
            ask();
        }
    }

    int m_index;
    quint16 m_port;
    QTextStream &m_log;
    QTcpSocket m_socket;
    QByteArray m_buffer;
    QByteArray m_version;
    QByteArray m_token;  // the director's phone: the token of its address
    QByteArray m_cookie; // and the cookie it was given for it
};

int runClients(int count, int directors, quint16 port, int seconds)
{
    QTextStream log(stdout);
    std::vector<std::unique_ptr<Phone>> phones;
    for (int i = 0; i < count; ++i)
        phones.push_back(std::make_unique<Phone>(i, port, log));
    const QByteArray token = qgetenv("BENCH_LIVE_DIRECTOR_TOKEN");
    for (int i = 0; i < directors; ++i)
        phones.push_back(std::make_unique<Phone>(count + i, port, log, token));
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (std::all_of(phones.begin(), phones.end(), [](const auto &p) { return p->hasFirst(); })) {
            log << "ready\n";
            log.flush();
            ready.stop();
        }
    });
    ready.start(20);
    QTimer::singleShot(seconds * 1000, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    log.flush();
    return 0;
}

// --- brix's side -------------------------------------------------------------

struct Entry
{
    int section, table, round, board;
};

struct RunFigures
{
    std::vector<double> passMs, passProcessorMs, publishMs;
    std::map<QByteArray, qint64> passStarted; // version published -> its pass's start
    double processor = 0;
};

class Room
{
public:
    Room()
        : m_event(1, 14, 13, 2)
    {
        const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(m_event.bwsPath());
        for (const QSqlRecord &r :
             db->rows(QStringLiteral("SELECT [Section],[Table],[Round],[LowBoard],[HighBoard] FROM [RoundData] "
                                     "ORDER BY [Round],[Section],[Table]")))
            for (int b = r.value(3).toInt(); b <= r.value(4).toInt(); ++b)
                m_entries.push_back({r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), b});
        m_server = BwsDatabase::open(m_event.bwsPath());
        std::unique_ptr<BwsDatabase> own = BwsDatabase::open(m_event.bwsPath());
        m_state = m_event.loadState(*own, m_event.base());
        m_session.open(std::move(own));
        m_session.refresh();
    }

    EventSession &session() { return m_session; }
    size_t left() const { return m_entries.size() - m_next; }

    // The terminals' server stores the next result.
    void store(int count = 1)
    {
        static const char *const contracts[] = {"4 S", "3 NT", "2 H x", "PASS", "1 C", "6 D", "3 NT x", "4 H xx"};
        static const char *const declarers[] = {"N", "E", "S", "W"};
        static const char *const results[] = {"=", "+1", "-1", "=", "-2", "+2", "=", "-3"};
        BwsDatabase::Transaction transaction(*m_server);
        for (int i = 0; i < count && m_next < m_entries.size(); ++i, ++m_next) {
            const Entry &e = m_entries[m_next];
            const size_t n = m_next * 7 + size_t(e.table);
            m_server->exec(QStringLiteral("INSERT INTO [ReceivedData] ([Section],[Table],[Round],[Board],[PairNS],"
                                          "[PairEW],[NS/EW],[Contract],[Result],[LeadCard],[Remarks]) "
                                          "VALUES (?,?,?,?,0,0,?,?,?,'HK','')"),
                           {e.section, e.table, e.round, e.board, declarers[n % 4], contracts[n % 8],
                            results[(n / 8) % 8]});
        }
        transaction.commit();
    }

private:
    BenchEvent m_event;
    std::vector<Entry> m_entries;
    size_t m_next = 0;
    std::unique_ptr<BwsDatabase> m_server;
    TournamentState m_state;
    RunSettings m_settings;
    EventSession m_session{m_state, m_settings};
};

// One result stored in the room's event, taken by a pass at once and
// published: its figures added to `f`.
void playOne(Room &room, LiveResults &live, RunFigures &f)
{
    room.store();
    const qint64 started = nowUs();
    const double threadBefore = threadProcessorMs();
    room.session().pass();
    const double threadPassed = threadProcessorMs();
    const qint64 passed = nowUs();
    // What the program does once its thread is free: the page's documents.
    {
        QEventLoop loop;
        QObject::connect(&live, &LiveResults::published, &loop, &QEventLoop::quit);
        QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const qint64 published = nowUs();
    f.passMs.push_back(double(passed - started) / 1000.0);
    f.passProcessorMs.push_back(threadPassed - threadBefore);
    f.publishMs.push_back(double(published - passed) / 1000.0);
    f.processor += threadProcessorMs() - threadBefore;
    f.passStarted[live.documents()->version] = started;
}

QString ms(double v) { return QString::number(v, 'f', 2); }

int runBenchmark(const QString &self)
{
    const int clients = intFromEnvironment("BENCH_LIVE_CLIENTS", 300);
    const int directors = intFromEnvironment("BENCH_LIVE_DIRECTORS", 5);
    const int results = intFromEnvironment("BENCH_LIVE_RESULTS", 30);
    const int gapMs = intFromEnvironment("BENCH_LIVE_GAP_MS", 1000);

    // The same event twice, each with most of it played already (300 of its
    // 364 results) and its page on: the passes with and without clients do
    // the same work on the same rows.
    struct Stage
    {
        Room room;
        LiveResults live{room.session().record()};
        Stage()
        {
            room.store(300);
            room.session().pass();
            LiveServer::Options options;
            options.address = QHostAddress::LocalHost;
            options.port = 0;
            live.start(options);
        }
    };

    out << "(goal: each client has a result within a second of its pass; the pass slows by at most 10 % with the "
           "clients)\n";
    out.flush();
    // Both events at once, a result to each every gap, half a gap apart:
    // whatever the machine does meanwhile befalls both alike.
    Stage quiet, crowded;
    const double memoryBefore = residentMiB();
    QProcess phones;
    const int seconds = results * gapMs / 1000 + 30;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BENCH_LIVE_DIRECTOR_TOKEN"),
                       QUrlQuery(QUrl(crowded.live.directorUrl())).queryItemValue(QStringLiteral("t")));
    phones.setProcessEnvironment(environment);
    phones.start(self, {QStringLiteral("--clients"), QString::number(clients), QStringLiteral("--directors"),
                        QString::number(directors), QStringLiteral("--port"),
                        QString::number(crowded.live.server().port()), QStringLiteral("--seconds"),
                        QString::number(seconds)});
    if (!phones.waitForStarted())
        throw BrixError(QStringLiteral("the clients did not start"));
    QByteArray clientLog;
    while (!clientLog.contains("ready\n")) {
        if (phones.state() == QProcess::NotRunning)
            throw BrixError(QStringLiteral("the clients ended before all had the page"));
        runFor(20);
        clientLog += phones.readAllStandardOutput();
    }
    const double memoryWaiting = residentMiB();
    RunFigures alone, busy;
    const double processorBefore = processorMs();
    for (int i = 0; i < results && crowded.room.left() > 0; ++i) {
        const auto due = Clock::now() + std::chrono::milliseconds(gapMs);
        playOne(quiet.room, quiet.live, alone);
        runFor(gapMs / 2);
        playOne(crowded.room, crowded.live, busy);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
        if (wait > 0)
            runFor(int(wait));
    }
    const double processorAll = processorMs() - processorBefore;
    const double memoryAfter = residentMiB();
    const LiveServer::Counts counts = crowded.live.server().counts();
    phones.kill();
    phones.waitForFinished();
    clientLog += phones.readAllStandardOutput();

    std::vector<double> delivery, directorDelivery;
    for (const QByteArray &line : clientLog.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 4 || (parts[0] != "v" && parts[0] != "d"))
            continue;
        const auto it = busy.passStarted.find(parts[1]);
        if (it != busy.passStarted.end())
            (parts[0] == "v" ? delivery : directorDelivery).push_back(double(parts[3].toLongLong() - it->second) / 1000.0);
    }
    const auto passLine = [](const RunFigures &f) {
        return QStringLiteral("%1 passes, pass median %2 ms (worst %3; its thread's processor time median %4 ms), "
                              "documents made and published median %5 ms")
            .arg(f.passMs.size())
            .arg(ms(median(f.passMs)), ms(percentile(f.passMs, 1)), ms(median(f.passProcessorMs)),
                 ms(median(f.publishMs)));
    };
    const auto change = [](double with, double without) {
        return QString::number((with / without - 1) * 100, 'f', 1) + QStringLiteral(" %");
    };
    out << "(a) without clients:  " << passLine(alone) << "\n";
    out << "(b) with " << clients << " clients: " << passLine(busy) << "\n";
    out << "    the pass with clients against without: " << change(median(busy.passMs), median(alone.passMs))
        << " in time, " << change(median(busy.passProcessorMs), median(alone.passProcessorMs))
        << " in processor time\n";
    out << "    pass start to a client having the result: median " << ms(median(delivery)) << " ms, 99th percentile "
        << ms(percentile(delivery, 0.99)) << " ms, worst " << ms(percentile(delivery, 1)) << " ms ("
        << delivery.size() << " of " << busy.passStarted.size() * size_t(clients)
        << " deliveries seen; a client still reading one change skips to the newest)\n";
    if (directors > 0)
        out << "    and to a director's phone (" << directors << " on the director's page): median "
            << ms(median(directorDelivery)) << " ms, worst " << ms(percentile(directorDelivery, 1)) << " ms ("
            << directorDelivery.size() << " of " << busy.passStarted.size() * size_t(directors) << " seen)\n";
    out << "    brix's processor time over the run: " << ms(processorAll) << " ms in all, of which passes and "
        << "documents " << ms(alone.processor) << " ms without clients and " << ms(busy.processor)
        << " ms with; the rest is serving the clients and waiting\n";
    out << "    memory (resident): " << ms(memoryBefore) << " MiB both pages on, " << ms(memoryWaiting) << " MiB with "
        << clients << " clients waiting, " << ms(memoryAfter) << " MiB after the run; " << counts.requests
        << " requests answered\n";
    out.flush();
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype clients = args.indexOf(QStringLiteral("--clients"));
    try {
        if (clients > 0)
            return runClients(args.value(clients + 1).toInt(),
                              args.value(args.indexOf(QStringLiteral("--directors")) + 1).toInt(),
                              quint16(args.value(args.indexOf(QStringLiteral("--port")) + 1).toUInt()),
                              args.value(args.indexOf(QStringLiteral("--seconds")) + 1).toInt());
        return runBenchmark(app.applicationFilePath());
    } catch (const BrixError &e) {
        QTextStream(stderr) << "bench_live: " << e.text() << "\n";
        return 1;
    }
}
