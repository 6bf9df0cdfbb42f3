/*
 * Serves the live page and its JSON over HTTP with libmicrohttpd, holding a poll open until there
 * is something newer. Requests arrive on the library's thread through answer and handle, and go on
 * to route or director; publish and publishDirector swap in whole document sets from the caller's
 * thread, under the mutex. A poll naming the current version is suspended and listed in `waiting`,
 * until a publish, the waker thread at its deadline, or stop resumes it. It then passes through
 * handle again and is answered from the newest set.
 */
#include "webui/LiveServer.h"

#include "base/BrixError.h"
#include "webui/QrCode.h"

#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include <microhttpd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Held = std::shared_ptr<const LiveDocuments>;

constexpr size_t RequestLimit = 8 * 1024; // request line and header; and the body

// What every answer says about itself: nothing from elsewhere, nothing
// framed, nothing guessed.
const char *const SecurityHeaders[][2] = {
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
    {"X-Frame-Options", "DENY"},
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self'; "
     "base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
};

const char JsonType[] = "application/json; charset=utf-8";
const char TextType[] = "text/plain; charset=utf-8";

// One file of the page, compiled into the program.
struct Asset
{
    QByteArray body;
    const char *type;
};

// What MHD keeps for one request between the calls of the handler.
struct Request
{
    size_t body = 0;      // bytes of a body seen (and dropped)
    bool waited = false;  // it waited for new documents: the next call answers
};

// Wrong tokens from one address, and until when its tokens are not looked at.
struct Guesses
{
    // Not reset when a pause ends: once the count has reached the limit, the next wrong token
    // starts a new pause at once. Only the right token, or the clearing of the whole map, starts
    // it from 0.
    int wrong = 0;
    std::chrono::steady_clock::time_point pausedUntil{};
};

QByteArray readAsset(const QString &name)
{
    QFile f(QStringLiteral(":/webui/") + name);
    if (!f.open(QIODevice::ReadOnly))
        brixFail(QStringLiteral("Strona wyników: brak pliku %1 w programie").arg(name));
    return f.readAll();
}

// The bytes of a number in a path: "/api/boards/12" gives 12; nothing for
// anything but 1 to 6 digits.
std::optional<int32_t> pathNumber(const char *text)
{
    // Six digits keep the value at 999999 or below, so the sum cannot overflow. Zeros in front are
    // accepted: 012 is board 12 too.
    const size_t n = std::strlen(text);
    if (n == 0 || n > 6)
        return std::nullopt;
    int32_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

// Whether `given` is the secret, in a time that does not tell how much of it
// matched (only the secret's length, which is no secret).
bool sameSecret(const char *given, const QByteArray &secret)
{
    // A missing cookie comes as null, and an unset secret matches nothing, not even an empty
    // cookie.
    if (!given || secret.isEmpty())
        return false;
    const size_t n = std::strlen(given);
    // A wrong length sets a bit that the |= below cannot clear. With "abc" given for "abcd", diff
    // starts at 1 and the loop still makes all four steps, taking 0 for the missing character
    // instead of reading past the end.
    unsigned char diff = n == size_t(secret.size()) ? 0 : 1;
    for (qsizetype i = 0; i < secret.size(); ++i)
        diff |= static_cast<unsigned char>((size_t(i) < n ? given[i] : 0) ^ secret[i]);
    return diff == 0;
}

// The client's address as bytes (4 or 16), what the guesses are counted by.
std::string clientAddress(MHD_Connection *c)
{
    const MHD_ConnectionInfo *info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    // Clients whose address cannot be told share the empty key, and so one count of wrong tokens.
    if (!info || !info->client_addr)
        return {};
    const sockaddr *a = info->client_addr;
    if (a->sa_family == AF_INET) {
        const auto *in4 = reinterpret_cast<const sockaddr_in *>(a);
        return std::string(reinterpret_cast<const char *>(&in4->sin_addr), sizeof in4->sin_addr);
    }
    if (a->sa_family == AF_INET6) {
        const auto *in6 = reinterpret_cast<const sockaddr_in6 *>(a);
        return std::string(reinterpret_cast<const char *>(&in6->sin6_addr), sizeof in6->sin6_addr);
    }
    return {};
}

// The page's address as a QR code to show on the projector, in SVG.
QByteArray qrSvg(const QString &url)
{
    const QrCode qr = MakeQrCode(url.toUtf8());
    // Four light modules on each side, the quiet zone that readers need around a code. A code of
    // 21 modules gives a side of 29, and its dark corner module at 0,0 is drawn as "M4 4h1v1h-1z".
    constexpr int quiet = 4;
    const int side = qr.size + 2 * quiet;
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + QByteArray::number(side) + ' '
        + QByteArray::number(side) + "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" "
        "fill=\"#fff\"/><path fill=\"#000\" d=\"";
    for (int y = 0; y < qr.size; ++y)
        for (int x = 0; x < qr.size; ++x)
            if (qr.at(x, y))
                svg += 'M' + QByteArray::number(x + quiet) + ' ' + QByteArray::number(y + quiet) + "h1v1h-1z";
    return svg + "\"/></svg>";
}

constexpr char NotFound[] = "Nie ma takiej strony.\n";

} // namespace

struct LiveServer::Impl
{
    // Non-null exactly while the server runs; stop, running and the addresses all go by it.
    MHD_Daemon *daemon = nullptr;
    Options options;
    quint16 port = 0;
    std::map<std::string, Asset> assets;         // the room's page
    std::map<std::string, Asset> directorAssets; // under /sedzia/
    std::map<std::string, Guesses> guesses;      // by the client's address, under the mutex
    QByteArray qr;                               // /qr.svg, under the mutex

    mutable std::mutex mutex;
    Held documents;
    Held directorDocuments; // the set the director's document is served from
    struct Waiting
    {
        // Each entry is a suspended connection. Whoever takes it off the list resumes it in the
        // same hold of the mutex, so it is neither resumed twice nor forgotten.
        MHD_Connection *connection;
        Clock::time_point until;
        bool director; // for the director's document
    };
    std::vector<Waiting> waiting;
    bool stopping = false;
    std::condition_variable wake;
    std::thread waker;
    std::atomic<uint64_t> requests{0};
    std::string lastLog;

    // The library's messages; only the last is kept, for start to put into its error. It takes the
    // mutex, so start must not hold it while the daemon is being started. A message longer than
    // 511 characters is cut.
    static void log(void *cls, const char *format, va_list ap)
    {
        char line[512];
        std::vsnprintf(line, sizeof line, format, ap);
        auto *d = static_cast<Impl *>(cls);
        std::lock_guard lock(d->mutex);
        d->lastLog = line;
        while (!d->lastLog.empty() && (d->lastLog.back() == '\n' || d->lastLog.back() == '\r'))
            d->lastLog.pop_back();
    }

    // Called by the library when a request ends, however it ended, so the state made in handle is
    // freed here and nowhere else.
    static void completed(void *, MHD_Connection *, void **context, MHD_RequestTerminationCode)
    {
        delete static_cast<Request *>(*context);
        *context = nullptr;
    }

    static MHD_Result answer(void *cls, MHD_Connection *connection, const char *url, const char *method,
                             const char *, const char *, size_t *uploadSize, void **context)
    {
        return static_cast<Impl *>(cls)->handle(connection, url, method, uploadSize, context);
    }

    // The library calls this several times for one request: first with the header alone and a null
    // `*context`, then once for each piece of a body, then with a size of 0 when the request is
    // complete. A request that was suspended comes back in that last form, with its Request kept.
    MHD_Result handle(MHD_Connection *c, const char *url, const char *method, size_t *uploadSize, void **context)
    {
        auto *r = static_cast<Request *>(*context);
        if (!r) {
            // The request line and header are in: refuse early what will
            // never be served, before any body is read.
            r = new Request;
            *context = r;
            if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 && std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0)
                return plain(c, MHD_HTTP_METHOD_NOT_ALLOWED, "Tylko GET i HEAD.\n", true);
            if (headerBytes(c, url, method) > RequestLimit)
                return plain(c, MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE, "Zbyt długie zapytanie.\n");
            // A body announced too long is refused before it is read.
            const char *length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            // The length is tested as text first, so that at most 9 characters are converted and a
            // huge number cannot overflow. 8192 passes, 8193 is refused.
            if (length && (std::strlen(length) > 9 || std::strtoull(length, nullptr, 10) > RequestLimit))
                return plain(c, MHD_HTTP_CONTENT_TOO_LARGE, "Zbyt długie zapytanie.\n");
            return MHD_YES;
        }
        if (*uploadSize != 0) {
            // A body sent in chunks is dropped as it comes, and the
            // connection closed once it passes the limit.
            r->body += *uploadSize;
            *uploadSize = 0;
            // Setting the size to 0 told the library that the piece was consumed. MHD_NO closes
            // the connection without an answer.
            return r->body > RequestLimit ? MHD_NO : MHD_YES;
        }
        return route(c, url, r);
    }

    MHD_Result route(MHD_Connection *c, const char *url, Request *r)
    {
        // The size counts the closing zero: 9 for these 8 characters. So 8 are compared, and the
        // path handed on starts at offset 7, keeping its slash: "/sedzia/api/live" becomes
        // "/api/live".
        static constexpr char directorPrefix[] = "/sedzia/";
        if (std::strncmp(url, directorPrefix, sizeof directorPrefix - 1) == 0)
            return director(c, url + sizeof directorPrefix - 2, r);
        // Found without the lock: start fills the map before the daemon runs, and nothing changes
        // it afterwards. "no-cache" lets a browser keep the file but makes it ask again before
        // using it.
        if (const auto a = assets.find(url); a != assets.end())
            return send(c, MHD_HTTP_OK, a->second.body, a->second.type, "no-cache", nullptr);
        if (std::strcmp(url, "/qr.svg") == 0)
            return qrCode(c);

        // Only the pointer is copied under the lock. The set itself is const and stays alive
        // through `docs`, so a publish in the middle of this request cannot change or free what is
        // being answered.
        Held docs;
        {
            std::lock_guard lock(mutex);
            docs = documents;
        }
        if (!docs)
            return plain(c, MHD_HTTP_SERVICE_UNAVAILABLE, "Wyniki jeszcze się nie wczytały.\n");

        static constexpr char boardPrefix[] = "/api/boards/";
        static constexpr char pairPrefix[] = "/api/pairs/";
        if (std::strcmp(url, "/api/live") == 0) {
            const char *after = MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, "after");
            // Once wait has suspended the connection no answer may be queued: MHD_YES just ends
            // this call. The request comes through here again when resumed, and `waited` then
            // keeps it from being held a second time.
            if (after && !r->waited && wait(c, r, after, false))
                return MHD_YES;
            std::lock_guard lock(mutex);
            docs = documents; // the newest, after a wait
        }
        if (std::strcmp(url, "/api/live") == 0)
            return json(c, docs, docs->live);
        if (std::strcmp(url, "/api/ranking") == 0)
            return json(c, docs, docs->ranking);
        if (std::strcmp(url, "/api/boards") == 0)
            return json(c, docs, docs->boards);
        if (std::strcmp(url, "/api/progress") == 0)
            return json(c, docs, docs->progress);
        if (std::strncmp(url, boardPrefix, sizeof boardPrefix - 1) == 0) {
            // A path that is no number and a board not in the set get the same answer; a finished
            // board becomes known here with the set that first holds it.
            const std::optional<int32_t> n = pathNumber(url + sizeof boardPrefix - 1);
            if (n)
                if (const auto b = docs->board.find(*n); b != docs->board.end())
                    return json(c, docs, b->second);
            return plain(c, MHD_HTTP_NOT_FOUND, "Tego rozdania jeszcze nie pokazujemy.\n");
        }
        if (std::strncmp(url, pairPrefix, sizeof pairPrefix - 1) == 0) {
            const std::optional<int32_t> n = pathNumber(url + sizeof pairPrefix - 1);
            if (n)
                if (const auto p = docs->pair.find(*n); p != docs->pair.end())
                    return json(c, docs, p->second);
        }
        return plain(c, MHD_HTTP_NOT_FOUND, NotFound);
    }

    // The director's paths, `path` from the slash after /sedzia. Nothing of
    // them is answered, or told apart from an unknown path, without the
    // cookie; the token is looked at on /sedzia/ alone.
    MHD_Result director(MHD_Connection *c, const char *path, Request *r)
    {
        const char *token = MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, "t");
        // A token on the first page is judged alone, even if the browser already has the cookie. A
        // wrong one gets the same answer as an unknown path.
        if (token && std::strcmp(path, "/") == 0)
            return tokenAccepted(c, token) ? letIn(c) : plain(c, MHD_HTTP_NOT_FOUND, NotFound);
        if (!sameSecret(MHD_lookup_connection_value(c, MHD_COOKIE_KIND, DirectorCookie), options.directorCookie))
            return plain(c, MHD_HTTP_NOT_FOUND, NotFound);
        // "no-store" here, unlike the room's files, so that a browser keeps no copy of pages that
        // need the cookie.
        if (const auto a = directorAssets.find(path); a != directorAssets.end())
            return send(c, MHD_HTTP_OK, a->second.body, a->second.type, "no-store", nullptr);
        if (std::strcmp(path, "/api/live") != 0)
            return plain(c, MHD_HTTP_NOT_FOUND, NotFound);
        Held docs;
        {
            std::lock_guard lock(mutex);
            docs = directorDocuments;
        }
        if (!docs)
            return plain(c, MHD_HTTP_SERVICE_UNAVAILABLE, "Wyniki jeszcze się nie wczytały.\n");
        const char *after = MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, "after");
        // The version is compared with the director's set, which moves on with the pace while the
        // room's stands still; the two must not be mixed up here.
        if (after && !r->waited && wait(c, r, after, true))
            return MHD_YES;
        {
            std::lock_guard lock(mutex);
            docs = directorDocuments; // the newest, after a wait
        }
        return json(c, docs, docs->director);
    }

    MHD_Result qrCode(MHD_Connection *c)
    {
        QByteArray svg;
        {
            std::lock_guard lock(mutex);
            svg = qr;
        }
        if (svg.isEmpty())
            return plain(c, MHD_HTTP_NOT_FOUND, NotFound);
        requests.fetch_add(1, std::memory_order_relaxed);
        // The picture is a local copy that ends with this method, while the library sends after it
        // returns: hence MUST_COPY.
        MHD_Response *response =
            MHD_create_response_from_buffer(size_t(svg.size()), svg.data(), MHD_RESPMEM_MUST_COPY);
        if (!response)
            return MHD_NO;
        addHeaders(response, "image/svg+xml", "no-cache");
        const MHD_Result result = MHD_queue_response(c, MHD_HTTP_OK, response);
        MHD_destroy_response(response);
        return result;
    }

    // Whether the token is the director's; counts the wrong ones by address.
    bool tokenAccepted(MHD_Connection *c, const char *token)
    {
        const Clock::time_point now = options.clock ? options.clock() : Clock::now();
        const std::string who = clientAddress(c);
        std::lock_guard lock(mutex);
        // Makes an entry for an address not seen before. Its pausedUntil is the clock's epoch, so
        // it does not count as paused.
        Guesses &g = guesses[who];
        // During a pause even the right token is refused, and wrong ones neither add to the count
        // nor lengthen the pause.
        if (now < g.pausedUntil)
            return false;
        if (sameSecret(token, options.directorToken)) {
            guesses.erase(who);
            return true;
        }
        // Reaching the limit is enough: with a limit of 5, the fifth wrong token starts the pause
        // and the sixth is no longer compared.
        if (++g.wrong >= GuessesBeforePause)
            g.pausedUntil = now + options.guessPause;
        // Bounded: a flood of addresses forgets those not paused.
        if (guesses.size() > 4096)
            for (auto it = guesses.begin(); it != guesses.end();)
                it = now < it->second.pausedUntil ? std::next(it) : guesses.erase(it);
        return false;
    }

    // The token was right: the cookie instead, and on to the page without it.
    MHD_Result letIn(MHD_Connection *c)
    {
        requests.fetch_add(1, std::memory_order_relaxed);
        MHD_Response *response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
        if (!response)
            return MHD_NO;
        addHeaders(response, TextType, "no-store");
        // The path makes the browser send the cookie only under /sedzia/, HttpOnly hides it from
        // scripts, and SameSite=Strict withholds it from requests that other sites start.
        const QByteArray cookie = QByteArray(DirectorCookie) + '=' + options.directorCookie
            + "; Path=/sedzia/; HttpOnly; SameSite=Strict";
        MHD_add_response_header(response, MHD_HTTP_HEADER_SET_COOKIE, cookie.constData());
        MHD_add_response_header(response, MHD_HTTP_HEADER_LOCATION, "/sedzia/");
        // See Other makes the browser fetch the new address with GET, so the page it ends on has
        // no token in its address.
        const MHD_Result result = MHD_queue_response(c, MHD_HTTP_SEE_OTHER, response);
        MHD_destroy_response(response);
        return result;
    }

    // Holds the request while the page has the newest documents already;
    // false when it should be answered now.
    bool wait(MHD_Connection *c, Request *r, const char *after, bool director)
    {
        std::lock_guard lock(mutex);
        const Held &newest = director ? directorDocuments : documents;
        // Any difference answers at once, not only an older version: a page left open from an
        // earlier run gets the new documents immediately. When stopping, nothing more may be
        // suspended, since stop has already resumed the list.
        if (stopping || !newest || newest->version != QByteArray(after))
            return false;
        // Set before the suspension, so that a request whose time ran out is answered with the
        // same version instead of being held again.
        r->waited = true;
        // Listing and suspending happen in one hold of the mutex. Otherwise a publish could resume
        // the connection before it was suspended, and it would then sleep on with no entry to wake
        // it.
        waiting.push_back({c, Clock::now() + options.holdFor, director});
        MHD_suspend_connection(c);
        // The waker may be sleeping without a deadline, or until a later one, and must look at the
        // list again.
        wake.notify_one();
        return true;
    }

    // Answers the waiting requests whose time is up, until stopped.
    void wakeUp()
    {
        std::unique_lock lock(mutex);
        while (!stopping) {
            const auto soonest = std::min_element(waiting.begin(), waiting.end(),
                                                  [](const Waiting &a, const Waiting &b) { return a.until < b.until; });
            if (soonest == waiting.end()) {
                // With nobody waiting there is no deadline; a new request, a publish or stop wakes
                // the thread.
                wake.wait(lock);
            } else {
                // A copy: while this thread waits, a new request may grow
                // the list and move its elements.
                const Clock::time_point until = soonest->until;
                wake.wait_until(lock, until);
            }
            // The reason for waking does not matter: a notice or a chance wake-up finds nobody
            // due, and the loop picks the soonest deadline again. With requests due at 10 and 25
            // seconds, waking at 10 resumes the first and then sleeps until 25.
            const Clock::time_point now = Clock::now();
            for (auto w = waiting.begin(); w != waiting.end();) {
                if (w->until <= now) {
                    MHD_resume_connection(w->connection);
                    w = waiting.erase(w);
                } else {
                    ++w;
                }
            }
        }
    }

    // Called with the mutex held: the room's waiting pages, the director's,
    // or (stopping) all.
    void resume(bool room, bool director)
    {
        for (auto w = waiting.begin(); w != waiting.end();) {
            // Each entry looks only at the flag of its own kind, so (false, true) leaves the
            // room's pages waiting.
            if (w->director ? director : room) {
                MHD_resume_connection(w->connection);
                w = waiting.erase(w);
            } else {
                ++w;
            }
        }
    }

    static size_t headerBytes(MHD_Connection *c, const char *url, const char *method)
    {
        // An estimate, with a fixed allowance for the request line and for each value. "GET" of
        // "/" with one header "Host" of value "a" counts 4 + 16 and then 5 + 4, 29 in all. The
        // arguments are added separately, as the library hands over `url` without them; one
        // without a value comes as null.
        size_t total = std::strlen(url) + std::strlen(method) + 16;
        const auto add = [](void *cls, MHD_ValueKind, const char *key, const char *value) -> MHD_Result {
            *static_cast<size_t *>(cls) += std::strlen(key) + (value ? std::strlen(value) : 0) + 4;
            return MHD_YES;
        };
        MHD_get_connection_values(c, MHD_HEADER_KIND, add, &total);
        MHD_get_connection_values(c, MHD_GET_ARGUMENT_KIND, add, &total);
        return total;
    }

    static void addHeaders(MHD_Response *response, const char *type, const char *cache)
    {
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
        MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, cache);
        for (const auto &h : SecurityHeaders)
            MHD_add_response_header(response, h[0], h[1]);
    }

    // Sends `body`, which `keep` (when given) holds alive until it is sent.
    static MHD_Result send(MHD_Connection *c, unsigned status, const QByteArray &body, const char *type,
                           const char *cache, const Held *keep)
    {
        MHD_Response *response = nullptr;
        void *data = const_cast<char *>(body.constData());
        if (keep) {
            // The library sends from the body's own memory after this method returns. A shared
            // pointer on the heap goes along with the response and is deleted with it, so the set
            // outlives a publish that replaces it.
            response = MHD_create_response_from_buffer_with_free_callback_cls(
                size_t(body.size()), data, [](void *held) { delete static_cast<Held *>(held); }, new Held(*keep));
        } else {
            // Without `keep` the bytes must outlast every response: the callers pass only files
            // from the asset maps, which stay until the Impl goes.
            response = MHD_create_response_from_buffer(size_t(body.size()), data, MHD_RESPMEM_PERSISTENT);
        }
        if (!response)
            return MHD_NO;
        addHeaders(response, type, cache);
        const MHD_Result result = MHD_queue_response(c, status, response);
        // Gives up this method's reference only; a queued response keeps its own until it is sent.
        MHD_destroy_response(response);
        return result;
    }

    MHD_Result json(MHD_Connection *c, const Held &docs, const QByteArray &body)
    {
        // A plain tally that orders nothing else, so relaxed is enough. The page's files go
        // straight to send and are not counted.
        requests.fetch_add(1, std::memory_order_relaxed);
        return send(c, MHD_HTTP_OK, body, JsonType, "no-store", &docs);
    }

    MHD_Result plain(MHD_Connection *c, unsigned status, const char *text, bool allowHeader = false)
    {
        requests.fetch_add(1, std::memory_order_relaxed);
        MHD_Response *response = MHD_create_response_from_buffer(std::strlen(text), const_cast<char *>(text),
                                                                 MHD_RESPMEM_PERSISTENT);
        if (!response)
            return MHD_NO;
        addHeaders(response, TextType, "no-store");
        if (allowHeader)
            MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
        // Closes after a refused method or an oversized request, where a body may still be on its
        // way. After 404 and 503 the connection can be used again.
        if (status >= 400 && status != MHD_HTTP_NOT_FOUND && status != MHD_HTTP_SERVICE_UNAVAILABLE)
            MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
        const MHD_Result result = MHD_queue_response(c, status, response);
        MHD_destroy_response(response);
        return result;
    }
};

LiveServer::LiveServer() : d(std::make_unique<Impl>()) {}

LiveServer::~LiveServer()
{
    // Joins the waker: destroying a std::thread that is still joinable would end the program.
    stop();
}

void LiveServer::start(const Options &options)
{
    // No daemon or waker thread runs after this, which is why the options, the guesses and the
    // asset maps can be written below without the lock.
    stop();
    d->options = options;
    d->stopping = false;
    d->lastLog.clear();
    d->guesses.clear();
    {
        std::lock_guard lock(d->mutex);
        d->directorDocuments.reset(); // the last run's, for its cookie only
    }
    // The files are part of the program and cannot change between runs, so a later start uses the
    // ones already read.
    if (d->assets.empty()) {
        const Asset page{readAsset(QStringLiteral("index.html")), "text/html; charset=utf-8"};
        d->assets["/"] = page;
        d->assets["/index.html"] = page;
        d->assets["/app.js"] = {readAsset(QStringLiteral("app.js")), "text/javascript; charset=utf-8"};
        d->assets["/common.js"] = {readAsset(QStringLiteral("common.js")), "text/javascript; charset=utf-8"};
        d->assets["/style.css"] = {readAsset(QStringLiteral("style.css")), "text/css; charset=utf-8"};
        d->directorAssets["/"] = {readAsset(QStringLiteral("sedzia.html")), "text/html; charset=utf-8"};
        d->directorAssets["/sedzia.js"] = {readAsset(QStringLiteral("sedzia.js")), "text/javascript; charset=utf-8"};
    }

    sockaddr_storage address{};
    // The library allows suspending only with MHD_ALLOW_SUSPEND_RESUME, and calls the logger given
    // below only with MHD_USE_ERROR_LOG.
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    const QString text = options.address.toString();
    if (options.address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *in6 = reinterpret_cast<sockaddr_in6 *>(&address);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(options.port);
        const Q_IPV6ADDR bytes = options.address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, bytes.c, 16);
        in6->sin6_scope_id = options.address.scopeId().toUInt();
        flags |= MHD_USE_IPv6;
    } else if (options.address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *in4 = reinterpret_cast<sockaddr_in *>(&address);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(options.port);
        // Qt gives an IPv4 address as a number in the host's byte order, so it is turned; the 16
        // bytes of an IPv6 address are in network order already.
        in4->sin_addr.s_addr = htonl(options.address.toIPv4Address());
    } else {
        brixFail(QStringLiteral("Strona wyników: nieprawidłowy adres \"%1\"").arg(text));
    }

    d->daemon = MHD_start_daemon(
        flags, options.port, nullptr, nullptr, &Impl::answer, d.get(),
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr *>(&address),
        MHD_OPTION_CONNECTION_LIMIT, options.connectionLimit,
        MHD_OPTION_CONNECTION_TIMEOUT, unsigned(options.idleFor.count()),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(32 * 1024),
        MHD_OPTION_STRICT_FOR_CLIENT, 1,
        MHD_OPTION_NOTIFY_COMPLETED, &Impl::completed, d.get(),
        MHD_OPTION_EXTERNAL_LOGGER, &Impl::log, d.get(),
        MHD_OPTION_END);
    // The daemon stays null, so running() is false and a later stop returns at once. The logger
    // has run by now, and its last message tells why.
    if (!d->daemon) {
        std::string why;
        {
            std::lock_guard lock(d->mutex);
            why = d->lastLog;
        }
        brixFail(QStringLiteral("Strona wyników: nie można słuchać pod adresem %1, port %2%3")
                     .arg(text)
                     .arg(options.port)
                     .arg(why.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(why.c_str()))));
    }
    // With port 0 the system chooses one, so the port in use is asked back; url() needs it for the
    // code below.
    const MHD_DaemonInfo *info = MHD_get_daemon_info(d->daemon, MHD_DAEMON_INFO_BIND_PORT);
    d->port = info ? info->port : options.port;
    // The page's own address, for the projector's corner.
    try {
        const QByteArray svg = qrSvg(url());
        std::lock_guard lock(d->mutex);
        d->qr = svg;
    } catch (const BrixError &) {
        // An address too long for a QR code: the corner shows the address alone.
    }
    // Started last, after everything above that can fail, so that a daemon that runs has a waker
    // for stop to join.
    d->waker = std::thread([impl = d.get()] { impl->wakeUp(); });
}

// The order matters: the library wants no suspended connection left when its daemon stops, so they
// are resumed first, and `stopping` keeps wait from adding more. The waker must be gone too, as it
// resumes connections of this daemon. A second call does nothing.
void LiveServer::stop()
{
    if (!d->daemon)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
        d->resume(true, true);
    }
    d->wake.notify_all();
    d->waker.join();
    MHD_stop_daemon(d->daemon);
    d->daemon = nullptr;
    d->port = 0;
}

bool LiveServer::running() const
{
    return d->daemon != nullptr;
}

quint16 LiveServer::port() const
{
    return d->port;
}

QString LiveServer::url() const
{
    // The host is the address listened on, and QUrl puts the brackets around an IPv6 one.
    if (!d->daemon)
        return QString();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(d->options.address.toString());
    url.setPort(d->port);
    url.setPath(QStringLiteral("/"));
    return url.toString();
}

QString LiveServer::directorUrl() const
{
    if (!d->daemon || d->options.directorToken.isEmpty())
        return QString();
    return url() + QStringLiteral("sedzia/?t=") + QString::fromLatin1(d->options.directorToken);
}

QByteArray MakeDirectorSecret()
{
    // Four words of 32 bits make 16 bytes, or 32 hex digits, which need no escaping in an address
    // or a cookie.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

void LiveServer::publish(std::shared_ptr<const LiveDocuments> documents)
{
    std::lock_guard lock(d->mutex);
    // A set without a director's document leaves the director's last one in place and those pages
    // waiting; they would otherwise be answered with an empty body.
    const bool director = !documents->director.isEmpty();
    if (director)
        d->directorDocuments = documents;
    d->documents = std::move(documents);
    d->resume(true, director);
    d->wake.notify_all();
}

void LiveServer::publishDirector(std::shared_ptr<const LiveDocuments> documents)
{
    std::lock_guard lock(d->mutex);
    d->directorDocuments = std::move(documents);
    // The room's polls stay suspended, since their documents have not changed. Those resumed block
    // on the mutex until this method returns, and then find the new set.
    d->resume(false, true);
    d->wake.notify_all();
}

LiveServer::Counts LiveServer::counts() const
{
    std::lock_guard lock(d->mutex);
    return {d->requests.load(), int(d->waiting.size())};
}
