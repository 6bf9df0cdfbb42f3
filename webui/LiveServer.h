#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

// The documents of the live results page at one moment of the event, as
// JSON; never changed once published (a new moment is a new set).
struct LiveDocuments
{
    QByteArray version;  // changes with every set: what a waiting page compares
    QByteArray live;     // /api/live: what the page's front shows (ranking, progress, finished boards)
    QByteArray ranking;  // /api/ranking
    QByteArray boards;   // /api/boards: the finished boards' numbers
    QByteArray progress; // /api/progress
    std::map<int32_t, QByteArray> board; // /api/boards/<n>: the finished boards only
    std::map<int32_t, QByteArray> pair;  // /api/pairs/<n>: every pair (player) ranked
    QByteArray director;                 // /sedzia/api/live: the director's alone; empty for none
};

// The web server of the live results page: read-only, the compiled-in page
// and the JSON of the last documents published, nothing else. It runs on a
// thread of its own, so that it keeps serving whatever the program's own
// thread does (a dialog open, a pass running); a page waits for the next
// documents with GET /api/live?after=<version>, held until they come (or
// `holdFor` passes).
//
// Towards the room it is strict: GET and HEAD only (405 otherwise), a path
// it does not serve is 404, a request line and header over 8 KiB is 431
// and a body over 8 KiB 413, bad HTTP 400 with the connection closed; a
// connection idle for `idleFor` is closed, and each holds a bounded pool
// of memory, so a client that never reads cannot grow the program.
//
// The director's page lives under /sedzia/ and is served to the director
// alone. Its address carries a secret token (`directorUrl`, ?t=...): the
// token is exchanged for a cookie (HttpOnly, SameSite=Strict, path /sedzia/)
// and the browser sent on to /sedzia/ without it, so the token does not stay
// in the address bar. Without the cookie every path under /sedzia/ answers
// exactly as an unknown path does (404), and a wrong token the same; after
// `GuessesBeforePause` wrong tokens from one address, that address's tokens
// are not even looked at for `guessPause`. Tokens and cookies are compared
// in constant time, and nothing of the director's is cached.
class LiveServer
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int GuessesBeforePause = 10;
    static constexpr char DirectorCookie[] = "brix_sedzia";

    struct Options
    {
        QHostAddress address = QHostAddress::LocalHost;
        quint16 port = 8080; // 0: any free port
        std::chrono::seconds holdFor{25};
        std::chrono::seconds idleFor{30};
        unsigned connectionLimit = 1000;
        // The director's secrets, made anew each time the page is turned on
        // (MakeDirectorSecret); empty: no director's page.
        QByteArray directorToken;  // in the address the director scans
        QByteArray directorCookie; // what the browser holds instead
        std::chrono::seconds guessPause{30};
        std::function<Clock::time_point()> clock; // the server's time; steady_clock's when empty
    };

    struct Counts
    {
        uint64_t requests = 0; // answered, whatever the answer
        int waiting = 0;       // pages waiting for the next documents now
    };

    LiveServer();
    ~LiveServer();
    LiveServer(const LiveServer &) = delete;
    LiveServer &operator=(const LiveServer &) = delete;

    // Listens at the address and port. Throws BrixError saying why it
    // cannot (the port taken, the address not this computer's).
    void start(const Options &options);
    // Answers the waiting pages, stops listening and closes every connection.
    void stop();
    bool running() const;
    // The port it listens at (the one chosen for port 0).
    quint16 port() const;
    // "http://192.168.1.20:8080/"
    QString url() const;
    // "http://192.168.1.20:8080/sedzia/?t=<token>"; empty without a director's page.
    QString directorUrl() const;

    // The documents served from now on; the waiting pages get them at once
    // (the director's too when they hold the director's document).
    void publish(std::shared_ptr<const LiveDocuments> documents);
    // The director's document served from now on (the rest of `documents`
    // unused); the director's waiting pages get it at once, the room's are
    // left waiting.
    void publishDirector(std::shared_ptr<const LiveDocuments> documents);
    Counts counts() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// A new secret for the director's page: 128 random bits from the system's
// generator, as 32 hexadecimal digits.
QByteArray MakeDirectorSecret();
