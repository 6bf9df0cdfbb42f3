#include "base/BrixError.h"
#include "webui/LiveServer.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <vector>

namespace {

// One exchange over a socket of its own: what the server answered until it
// closed the connection or sent the whole body it announced.
struct Answer
{
    int status = 0;
    QByteArray head; // the status line and the header, as sent
    QByteArray body;
    bool closed = false;

    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }
};

class Client
{
public:
    explicit Client(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(5000);
    }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.waitForBytesWritten(5000);
    }
    // Reads until the answer is whole; `head` alone for a HEAD request.
    Answer read(bool headOnly = false, int timeoutMs = 10000)
    {
        Answer a;
        QByteArray all;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const int end = all.indexOf("\r\n\r\n");
            if (end >= 0) {
                a.head = all.left(end);
                a.body = all.mid(end + 4);
                const QByteArray length = a.header("Content-Length");
                if (headOnly || (!length.isEmpty() && a.body.size() >= length.toInt()))
                    break;
            }
            if (socket.state() != QAbstractSocket::ConnectedState && !socket.bytesAvailable()) {
                a.closed = true;
                break;
            }
            if (socket.waitForReadyRead(100) || socket.bytesAvailable())
                all += socket.readAll();
        }
        const QList<QByteArray> status = a.head.split(' ');
        a.status = status.size() > 1 ? status[1].toInt() : 0;
        if (!a.closed && socket.state() != QAbstractSocket::ConnectedState)
            a.closed = true;
        return a;
    }
    // Whether the server closes the connection now (it sends nothing more).
    bool closedByServer(int timeoutMs = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                return true;
            socket.waitForReadyRead(100);
            socket.readAll();
        }
        return false;
    }
    QTcpSocket socket;
};

QByteArray get(const QByteArray &path, const QByteArray &more = {})
{
    return "GET " + path + " HTTP/1.1\r\nHost: brix\r\n" + more + "\r\n";
}

std::shared_ptr<LiveDocuments> documents(const QByteArray &version)
{
    auto d = std::make_shared<LiveDocuments>();
    d->version = version;
    d->live = "{\"version\":\"" + version + "\"}";
    d->ranking = "{\"provisional\":true}";
    d->boards = "{\"boards\":[12]}";
    d->progress = "{\"rounds\":{}}";
    d->board[12] = "{\"board\":12}";
    d->pair[3] = "{\"pair\":3}";
    d->director = "{\"version\":\"" + version + "\",\"director\":true}";
    return d;
}

// The director's server of these tests: its secrets fixed, its clock in the
// test's hands.
struct DirectorServer
{
    LiveServer server;
    LiveServer::Clock::time_point now = LiveServer::Clock::now();

    void start(const QByteArray &token, const QByteArray &cookie)
    {
        LiveServer::Options o;
        o.port = 0;
        o.directorToken = token;
        o.directorCookie = cookie;
        o.guessPause = std::chrono::seconds(30);
        o.clock = [this] { return now; };
        server.start(o);
        server.publish(documents("d1"));
    }
    Answer ask(const QByteArray &path, const QByteArray &cookie = {})
    {
        Client c(server.port());
        c.send(get(path, cookie.isEmpty() ? QByteArray() : "Cookie: brix_sedzia=" + cookie + "\r\n"));
        return c.read();
    }
};

const QByteArray Token = "0123456789abcdef0123456789abcdef";
const QByteArray Cookie = "fedcba9876543210fedcba9876543210";

} // namespace

class TestLiveServer : public QObject
{
    Q_OBJECT

    LiveServer m_server;

    Answer ask(const QByteArray &request, bool headOnly = false)
    {
        Client c(m_server.port());
        c.send(request);
        return c.read(headOnly);
    }

private slots:
    void initTestCase()
    {
        LiveServer::Options o;
        o.address = QHostAddress::LocalHost;
        o.port = 0;
        m_server.start(o);
        QVERIFY(m_server.running());
        QVERIFY(m_server.port() != 0);
        QCOMPARE(m_server.url(), QStringLiteral("http://127.0.0.1:%1/").arg(m_server.port()));
        m_server.publish(documents("v1"));
    }

    // What is served, and what is not: the page and its files compiled in,
    // the documents; anything else 404, whatever the path tries.
    void served_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body"); // contained in the body

        QTest::newRow("the page") << QByteArray("/") << 200 << QByteArray("text/html; charset=utf-8")
                                  << QByteArray("<script src=\"/app.js\"");
        QTest::newRow("the page by name, a query ignored")
            << QByteArray("/index.html?x=1") << 200 << QByteArray("text/html; charset=utf-8") << QByteArray("</html>");
        QTest::newRow("script") << QByteArray("/app.js") << 200 << QByteArray("text/javascript; charset=utf-8")
                                << QByteArray("/api/live");
        QTest::newRow("style") << QByteArray("/style.css") << 200 << QByteArray("text/css; charset=utf-8")
                               << QByteArray("@media");
        QTest::newRow("ranking") << QByteArray("/api/ranking") << 200 << QByteArray("application/json; charset=utf-8")
                                 << QByteArray("{\"provisional\":true}");
        QTest::newRow("finished boards") << QByteArray("/api/boards") << 200
                                         << QByteArray("application/json; charset=utf-8") << QByteArray("[12]");
        QTest::newRow("a finished board") << QByteArray("/api/boards/12") << 200
                                          << QByteArray("application/json; charset=utf-8") << QByteArray("{\"board\":12}");
        QTest::newRow("a board not finished") << QByteArray("/api/boards/13") << 404 << QByteArray("text/plain; charset=utf-8")
                                              << QByteArray();
        QTest::newRow("a board by no number") << QByteArray("/api/boards/12a") << 404 << QByteArray() << QByteArray();
        QTest::newRow("a board too long") << QByteArray("/api/boards/0000012") << 404 << QByteArray() << QByteArray();
        QTest::newRow("a pair") << QByteArray("/api/pairs/3") << 200 << QByteArray() << QByteArray("{\"pair\":3}");
        QTest::newRow("a pair not ranked") << QByteArray("/api/pairs/4") << 404 << QByteArray() << QByteArray();
        QTest::newRow("progress") << QByteArray("/api/progress") << 200 << QByteArray() << QByteArray("rounds");
        QTest::newRow("up the tree") << QByteArray("/../../etc/passwd") << 404 << QByteArray() << QByteArray();
        QTest::newRow("up the tree, escaped") << QByteArray("/%2e%2e/%2e%2e/etc/passwd") << 404 << QByteArray()
                                              << QByteArray();
        QTest::newRow("up from a document") << QByteArray("/api/../app.js") << 404 << QByteArray() << QByteArray();
        QTest::newRow("a file of the source") << QByteArray("/page/app.js") << 404 << QByteArray() << QByteArray();
        QTest::newRow("the event") << QByteArray("/LIGA.bws") << 404 << QByteArray() << QByteArray();
    }

    void served()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        const Answer a = ask(get(path));
        QCOMPARE(a.status, status);
        if (!type.isEmpty())
            QCOMPARE(a.header("Content-Type"), type);
        QVERIFY2(a.body.contains(body), a.body.constData());
        // Nothing of it may be framed, sniffed or fetched from elsewhere.
        QCOMPARE(a.header("X-Content-Type-Options"), QByteArray("nosniff"));
        QVERIFY(a.header("Content-Security-Policy").startsWith("default-src 'none'"));
    }

    void headHasNoBody()
    {
        const Answer get = ask("GET /api/ranking HTTP/1.1\r\nHost: brix\r\n\r\n");
        Client c(m_server.port());
        c.send("HEAD /api/ranking HTTP/1.1\r\nHost: brix\r\nConnection: close\r\n\r\n");
        const Answer head = c.read(true);
        QCOMPARE(head.status, 200);
        QCOMPARE(head.header("Content-Length"), get.header("Content-Length"));
        QVERIFY(c.closedByServer());
        QVERIFY(head.body.isEmpty());
    }

    // Read-only, and strict with what it reads: any other method 405 (with
    // what is allowed), more than 8 KiB of header or body refused, bad HTTP
    // 400; each of them closes the connection.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QList<int>>("statuses");

        QTest::newRow("POST") << QByteArray("POST /api/ranking HTTP/1.1\r\nHost: brix\r\nContent-Length: 2\r\n\r\n{}")
                              << QList<int>{405};
        QTest::newRow("PUT") << QByteArray("PUT /index.html HTTP/1.1\r\nHost: brix\r\nContent-Length: 1\r\n\r\nx")
                             << QList<int>{405};
        QTest::newRow("DELETE") << QByteArray("DELETE / HTTP/1.1\r\nHost: brix\r\n\r\n") << QList<int>{405};
        QTest::newRow("OPTIONS") << QByteArray("OPTIONS * HTTP/1.1\r\nHost: brix\r\n\r\n") << QList<int>{405};
        QTest::newRow("a header of 9 KiB")
            << get("/", "X-Long: " + QByteArray(9 * 1024, 'a') + "\r\n") << QList<int>{431};
        QTest::newRow("a header of 64 KiB")
            << get("/", "X-Long: " + QByteArray(64 * 1024, 'a') + "\r\n") << QList<int>{431, 413, 414};
        QTest::newRow("a path of 12 KiB") << get("/" + QByteArray(12 * 1024, 'a')) << QList<int>{431, 414};
        QTest::newRow("a body of 9 KiB")
            << QByteArray("GET / HTTP/1.1\r\nHost: brix\r\nContent-Length: 9216\r\n\r\n" + QByteArray(9216, 'b'))
            << QList<int>{413};
        // A line that is no request line at all is closed without an answer
        // (0): the server cannot know it speaks HTTP.
        QTest::newRow("no HTTP") << QByteArray("HELLO\r\n\r\n") << QList<int>{400, 0};
        QTest::newRow("a TLS hello") << QByteArray::fromHex("160301020001000100030300") + "\r\n\r\n"
                                     << QList<int>{400, 0};
        QTest::newRow("a version that is none") << QByteArray("GET / HTTP/one\r\nHost: brix\r\n\r\n")
                                                << QList<int>{400, 505};
        QTest::newRow("HTTP/2 in clear") << QByteArray("GET / HTTP/2.0\r\nHost: brix\r\n\r\n") << QList<int>{505};
        QTest::newRow("HTTP/1.1 without Host") << QByteArray("GET / HTTP/1.1\r\n\r\n") << QList<int>{400};
        QTest::newRow("a header line without a colon") << QByteArray("GET / HTTP/1.1\r\nHost: brix\r\nnonsense\r\n\r\n")
                                                        << QList<int>{400};
    }

    void refused()
    {
        QFETCH(QByteArray, request);
        QFETCH(QList<int>, statuses);
        Client c(m_server.port());
        c.send(request);
        const Answer a = c.read();
        QVERIFY2(statuses.contains(a.status), (a.head + "|" + a.body.left(80) + (a.closed ? "|closed" : "")).constData());
        if (a.status == 405)
            QCOMPARE(a.header("Allow"), QByteArray("GET, HEAD"));
        QVERIFY(c.closedByServer());
    }

    // A page that has the newest documents waits for the next; one that
    // has older ones, or none, is answered at once.
    void waitsForTheNextDocuments()
    {
        m_server.publish(documents("v2"));
        QCOMPARE(ask(get("/api/live?after=v1")).body, QByteArray("{\"version\":\"v2\"}"));
        QCOMPARE(ask(get("/api/live")).body, QByteArray("{\"version\":\"v2\"}"));

        // A room of pages waiting at once, one after another (the server
        // keeps time for each while more come).
        std::vector<std::unique_ptr<Client>> waiting;
        for (int i = 1; i <= 6; ++i) {
            waiting.push_back(std::make_unique<Client>(m_server.port()));
            waiting.back()->send(get("/api/live?after=v2"));
            QTRY_COMPARE_WITH_TIMEOUT(m_server.counts().waiting, i, 30000);
        }
        waiting.front()->socket.waitForReadyRead(0);
        QCOMPARE(waiting.front()->socket.bytesAvailable(), 0); // nothing yet
        // Meanwhile the server answers everyone else.
        QCOMPARE(ask(get("/api/ranking")).status, 200);
        m_server.publish(documents("v3"));
        for (const auto &c : waiting) {
            const Answer a = c->read();
            QCOMPARE(a.status, 200);
            QCOMPARE(a.body, QByteArray("{\"version\":\"v3\"}"));
        }
        QCOMPARE(m_server.counts().waiting, 0);
    }

    // Held no longer than its time: then the same documents again.
    void heldForItsTimeOnly()
    {
        LiveServer quick;
        LiveServer::Options o;
        o.port = 0;
        o.holdFor = std::chrono::seconds(0);
        quick.start(o);
        quick.publish(documents("q1"));
        Client c(quick.port());
        c.send(get("/api/live?after=q1"));
        const Answer a = c.read();
        QCOMPARE(a.status, 200);
        QCOMPARE(a.body, QByteArray("{\"version\":\"q1\"}"));
    }

    // Stopping answers the waiting pages and closes; nothing is left listening.
    void stopsWithPagesWaiting()
    {
        LiveServer s;
        LiveServer::Options o;
        o.port = 0;
        s.start(o);
        const quint16 port = s.port();
        s.publish(documents("s1"));
        Client c(port);
        c.send(get("/api/live?after=s1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.counts().waiting, 1, 30000);
        s.stop();
        QVERIFY(!s.running());
        QVERIFY(c.closedByServer());
        QTcpSocket again;
        again.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!again.waitForConnected(2000));
    }

    void beforeAnyDocuments()
    {
        LiveServer s;
        LiveServer::Options o;
        o.port = 0;
        s.start(o);
        Client c(s.port());
        c.send(get("/api/ranking"));
        QCOMPARE(c.read().status, 503);
        Client page(s.port());
        page.send(get("/"));
        QCOMPARE(page.read().status, 200);
    }

    // The director's page and its document answer nobody without the
    // cookie, exactly as a path that does not exist does; the token is
    // exchanged for the cookie once and leaves the address.
    void theDirectorsPathsWithoutTheCookie_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("cookie");
        QTest::newRow("the page, no token") << QByteArray("/sedzia/") << QByteArray();
        QTest::newRow("the document, no token") << QByteArray("/sedzia/api/live") << QByteArray();
        QTest::newRow("its script") << QByteArray("/sedzia/sedzia.js") << QByteArray();
        QTest::newRow("a wrong token") << QByteArray("/sedzia/?t=0123456789abcdef0123456789abcdee") << QByteArray();
        QTest::newRow("a token too short") << QByteArray("/sedzia/?t=0123456789abcdef") << QByteArray();
        QTest::newRow("the token on the document") << "/sedzia/api/live?t=" + Token << QByteArray();
        QTest::newRow("the token as the cookie") << QByteArray("/sedzia/api/live") << Token;
        QTest::newRow("a wrong cookie") << QByteArray("/sedzia/api/live") << QByteArray("fedcba9876543210fedcba987654321f");
        QTest::newRow("an empty cookie") << QByteArray("/sedzia/") << QByteArray("\"\"");
    }

    void theDirectorsPathsWithoutTheCookie()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, cookie);
        DirectorServer d;
        d.start(Token, Cookie);
        const Answer unknown = d.ask("/nie-ma");
        const Answer a = d.ask(path, cookie);
        QCOMPARE(a.status, 404);
        QCOMPARE(a.body, unknown.body);
        QCOMPARE(a.header("Content-Type"), unknown.header("Content-Type"));
        QVERIFY(a.header("Set-Cookie").isEmpty());
        QVERIFY(!a.body.contains("director"));
    }

    void theTokenBecomesACookie()
    {
        DirectorServer d;
        d.start(Token, Cookie);
        QCOMPARE(d.server.directorUrl(),
                 QStringLiteral("http://127.0.0.1:%1/sedzia/?t=%2").arg(d.server.port()).arg(QString(Token)));
        const Answer in = d.ask("/sedzia/?t=" + Token);
        QCOMPARE(in.status, 303);
        QCOMPARE(in.header("Location"), QByteArray("/sedzia/")); // the token left behind
        QCOMPARE(in.header("Cache-Control"), QByteArray("no-store"));
        const QList<QByteArray> parts = in.header("Set-Cookie").split(';');
        QCOMPARE(parts[0].trimmed(), "brix_sedzia=" + Cookie);
        QList<QByteArray> attributes;
        for (const QByteArray &p : parts.mid(1))
            attributes << p.trimmed();
        QVERIFY(attributes.contains("HttpOnly"));
        QVERIFY(attributes.contains("SameSite=Strict"));
        QVERIFY(attributes.contains("Path=/sedzia/"));

        // With the cookie: the page, its script and the document, none cached.
        const struct
        {
            QByteArray path, type, body;
        } served[] = {{"/sedzia/", "text/html; charset=utf-8", "/sedzia/sedzia.js"},
                      {"/sedzia/sedzia.js", "text/javascript; charset=utf-8", "/sedzia/api/live"},
                      {"/sedzia/api/live", "application/json; charset=utf-8", "\"director\":true"}};
        for (const auto &s : served) {
            const Answer a = d.ask(s.path, Cookie);
            QCOMPARE(a.status, 200);
            QCOMPARE(a.header("Content-Type"), s.type);
            QCOMPARE(a.header("Cache-Control"), QByteArray("no-store"));
            QVERIFY2(a.body.contains(s.body), s.path.constData());
        }

        // The director waits for the next change as the room does; the
        // room's documents go out first, the director's of the same moment
        // after them.
        Client waiting(d.server.port());
        waiting.send(get("/sedzia/api/live?after=d1", "Cookie: brix_sedzia=" + Cookie + "\r\n"));
        Client room(d.server.port());
        room.send(get("/api/live?after=d1"));
        QTRY_COMPARE_WITH_TIMEOUT(d.server.counts().waiting, 2, 30000);
        std::shared_ptr<LiveDocuments> next = documents("d2");
        const QByteArray directors = next->director;
        next->director.clear();
        d.server.publish(next);
        QCOMPARE(room.read().body, QByteArray("{\"version\":\"d2\"}"));
        QCOMPARE(d.server.counts().waiting, 1); // the director's still waits
        auto withDirector = std::make_shared<LiveDocuments>(*next);
        withDirector->director = directors;
        d.server.publishDirector(withDirector);
        QVERIFY(waiting.read().body.contains("\"version\":\"d2\""));

        // The cookie opens nothing of the room's that the room cannot see,
        // and a token in a room's address is no key there.
        QCOMPARE(d.ask("/api/boards/13", Cookie).status, 404);
        for (const QByteArray &room : {QByteArray("/?t=") + Token, QByteArray("/api/live?t=") + Token}) {
            const Answer a = d.ask(room);
            QCOMPARE(a.status, 200);
            QVERIFY(a.header("Set-Cookie").isEmpty());
            QVERIFY(!a.body.contains("director"));
        }

        // Turned off and on: new secrets, the old ones open nothing.
        d.server.stop();
        d.start("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
        QCOMPARE(d.ask("/sedzia/?t=" + Token).status, 404);
        QCOMPARE(d.ask("/sedzia/api/live", Cookie).status, 404);
        QCOMPARE(d.ask("/sedzia/?t=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa").status, 303);
    }

    // After 10 wrong tokens from one address its tokens are not looked at,
    // the right one neither, until the pause is over.
    void guessesAreSlowed()
    {
        DirectorServer d;
        d.start(Token, Cookie);
        for (int i = 0; i < LiveServer::GuessesBeforePause - 1; ++i)
            QCOMPARE(d.ask("/sedzia/?t=" + QByteArray::number(i).rightJustified(32, 'f')).status, 404);
        QCOMPARE(d.ask("/sedzia/?t=" + Token).status, 303); // 9 wrong ones: still heard, and forgiven
        for (int i = 0; i < LiveServer::GuessesBeforePause; ++i)
            QCOMPARE(d.ask("/sedzia/?t=" + QByteArray::number(i).rightJustified(32, 'e')).status, 404);
        const Answer paused = d.ask("/sedzia/?t=" + Token);
        QCOMPARE(paused.status, 404);
        QCOMPARE(paused.body, d.ask("/nie-ma").body);
        QCOMPARE(d.ask("/sedzia/", Cookie).status, 200); // a director let in before goes on
        d.now += std::chrono::seconds(29);
        QCOMPARE(d.ask("/sedzia/?t=" + Token).status, 404);
        d.now += std::chrono::seconds(2);
        QCOMPARE(d.ask("/sedzia/?t=" + Token).status, 303);
    }

    void aPortInUse()
    {
        LiveServer second;
        LiveServer::Options o;
        o.port = m_server.port();
        try {
            second.start(o);
            QFAIL("a second server listened at a port in use");
        } catch (const BrixError &e) {
            QVERIFY2(e.text().contains(QString::number(o.port)), qPrintable(e.text()));
        }
        QVERIFY(!second.running());
    }
};

QTEST_GUILESS_MAIN(TestLiveServer)
#include "tst_liveserver.moc"
