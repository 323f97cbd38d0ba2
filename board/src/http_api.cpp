// Routes, answers and the front end's two bits of memory (the rate limit and the page cache).
#include "http_api.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <httplib.h>
#include <openssl/evp.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "board_page.h"
#include "common/player_name.h"
#include "replay_header.h"
#include "store.h"
#include "worker.h"

namespace board {

using nlohmann::json;

// Answers HTTP requests by leasing a database connection from a small pool, calling the store and
// turning the result into JSON, HTML or a file. RunServer builds one Front, which the route
// lambdas hold by reference, so it has to live until listening has ended. A POST first passes the
// token bucket, before its body is read; board pages go through a cache shared by the API and the
// HTML page. The limiter, the pool, the cache and the pointer to the running server each have
// their own mutex, since several threads reach them. StopServer ends the listening from another
// thread.
struct RateLimiter {
    struct Bucket {
        double tokens;
        // Steady-clock seconds at which tokens was last brought up to date. The refill is worked
        // out from it on the next visit, so no timer is needed.
        double at;
    };
    // The refill rate and the cap. With 10 a minute these are about 0.167 tokens a second and 10
    // tokens.
    double perSecond, burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

RateLimiter* NewRateLimiter(int perMinute) {
    RateLimiter* limiter = new RateLimiter;
    limiter->perSecond = perMinute / 60.0;
    limiter->burst = perMinute;
    return limiter;
}

void FreeRateLimiter(RateLimiter* limiter) { delete limiter; }

// The caller passes the time in, in seconds on a clock that must not run backwards. A refused call
// takes nothing from the bucket, so asking again too early does not lengthen the wait. retryAfter
// is written only on refusal.
bool TakeToken(RateLimiter* limiter, const std::string& address, double now, int& retryAfter) {
    std::lock_guard<std::mutex> lock(limiter->mutex);
    // Addresses whose buckets have filled again are forgotten, so a flood of addresses cannot grow
    // the table without end.
    if (limiter->buckets.size() > 100000) {
        // Burst divided by perSecond is 60 seconds at every rate, so an entry unused for a minute
        // would be full again. Erasing it loses nothing: a new bucket starts full as well.
        for (auto it = limiter->buckets.begin(); it != limiter->buckets.end();)
            it = (now - it->second.at) * limiter->perSecond >= limiter->burst ? limiter->buckets.erase(it) : std::next(it);
    }
    // try_emplace leaves an existing bucket as it is; only an address not in the table gets the
    // full burst.
    auto [it, fresh] = limiter->buckets.try_emplace(address, RateLimiter::Bucket{limiter->burst, now});
    RateLimiter::Bucket& b = it->second;
    if (!fresh) {
        // The cap keeps a long silence from saving up more than one burst. At 10 a minute, a
        // bucket holding 2 tokens has 7 after 30 seconds, and 10 after any wait of 48 seconds or
        // more.
        b.tokens = std::min(limiter->burst, b.tokens + (now - b.at) * limiter->perSecond);
        b.at = now;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return true;
    }
    // Rounds up to a whole second past the moment the token is complete. At 10 a minute with 0.4
    // tokens left, 0.6 / 0.167 is 3.6 seconds, cut to 3, plus 1 gives 4.
    retryAfter = static_cast<int>((1 - b.tokens) / limiter->perSecond) + 1;
    return false;
}

std::string RateKey(const std::string& address) {
    unsigned char bytes[16];
    // Text that does not parse as IPv6, such as a plain IPv4 address, is its own key. The mapped
    // form is reduced to the same dotted text below, so a client gets one bucket whichever way its
    // address is written.
    if (inet_pton(AF_INET6, address.c_str(), bytes) != 1) return address;
    // An IPv4 client on an IPv6 socket counts as its IPv4 address.
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    char text[64];
    if (std::memcmp(bytes, mapped, sizeof mapped) == 0) {
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[12], bytes[13], bytes[14], bytes[15]);
        return text;
    }
    // Only the first 8 bytes go into the key. One IPv6 customer commonly holds a whole /64 and
    // could otherwise use a new address, and so a full bucket, for each submission.
    std::snprintf(text, sizeof text, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", bytes[0], bytes[1], bytes[2], bytes[3],
                  bytes[4], bytes[5], bytes[6], bytes[7]);
    return text;
}

namespace {

// A few connections to the database, shared by the request threads.
struct DbPool {
    std::string target;
    int max = 8;
    // Connections in existence or being opened, lent ones as well as idle ones. It may not pass
    // max.
    int open = 0;
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<std::unique_ptr<Db>> idle;

    // Hands out an idle connection, or opens one while fewer than max exist, or else waits for
    // Give without a time limit. Returns null with error set when opening fails. The caller owns
    // the connection until it gives it back.
    std::unique_ptr<Db> Take(std::string& error) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            freed.wait(lock, [&] { return !idle.empty() || open < max; });
            if (!idle.empty()) {
                std::unique_ptr<Db> db = std::move(idle.back());
                idle.pop_back();
                return db;
            }
            // The place is reserved under the lock but the connection is opened outside it, so a
            // slow database does not keep other threads from giving back or taking idle
            // connections.
            open++;
        }
        auto db = std::make_unique<Db>();
        if (OpenDb(target, *db) != 0) {
            error = db->error;
            std::lock_guard<std::mutex> lock(mutex);
            // The reserved place is returned and one waiter woken. Without this, each failed
            // attempt would shrink the pool for good, until Take waited forever.
            open--;
            freed.notify_one();
            return nullptr;
        }
        return db;
    }
    void Give(std::unique_ptr<Db> db) {
        std::lock_guard<std::mutex> lock(mutex);
        idle.push_back(std::move(db));
        freed.notify_one();
    }
};

// One connection for the length of a request.
struct Lease {
    DbPool& pool;
    std::unique_ptr<Db> db;
    std::string error;
    // Take runs in the constructor's body, when error, declared after db, has been constructed. A
    // caller must test db before use: it is null when no connection could be opened, and error
    // then says why.
    explicit Lease(DbPool& p) : pool(p) { db = pool.Take(error); }
    ~Lease() {
        // Runs on every way out of a handler, including early returns and exceptions, so a
        // connection cannot stay lent out. A null db was never counted as lent and is not given
        // back.
        if (db) pool.Give(std::move(db));
    }
};

struct PageCache {
    struct Entry {
        // Shared and const: a request can go on reading its page after the entry has been replaced
        // or the whole map cleared.
        std::shared_ptr<const BoardPage> page;
        std::chrono::steady_clock::time_point at;
        // True while one request reads a newer copy. The others then take page even though it is
        // past its age.
        bool refreshing = false;
    };
    std::mutex mutex;
    std::map<std::string, Entry> entries;
};

// The library listens with a backlog of 5, which a burst of new connections overflows: the socket
// is given a deeper queue once it is bound.
struct BoardServer : httplib::Server {
    // Calling listen again on a listening socket changes the length of its queue. The kernel may
    // cap the number at its own limit.
    void DeepenBacklog() { ::listen(svr_sock_, 1024); }
};

struct Front {
    ServerConfig config;
    BoardServer server;
    DbPool pool;
    // Null when there is no rate limit. RunServer creates it and frees it on each of its exits, as
    // Front has no destructor for it.
    RateLimiter* limiter = nullptr;
    PageCache cache;
};

// Points at the Front that RunServer owns, from just before it listens until just after. Read and
// written under runningMutex.
Front* running = nullptr;
bool stopRequested = false;         // a stop that came before the server was up
std::mutex runningMutex;

// The steady clock does not jump when the system time is set, so a clock change can neither fill
// the buckets nor freeze them.
double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // dump throws on invalid UTF-8 by default; the replace handler puts U+FFFD in its place, so
    // one odd byte in a text cannot turn the answer into an error.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
}

void Problem(httplib::Response& res, int status, const std::string& message) { Answer(res, status, {{"error", message}}); }

// Gives 64 lower-case hex digits for the 32-byte digest, the high half of each byte first: 0x3A
// becomes "3a".
std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; i++) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// The client's address: the peer, or what a trusted proxy says in front of it.
std::string ClientAddress(const Front& f, const httplib::Request& req) {
    for (const std::string& proxy : f.config.trustedProxies) {
        // Compared as text, so a proxy has to be configured exactly as the library writes the
        // peer's address. From any other peer the header is ignored, since a client could put any
        // address in it and escape its bucket.
        if (req.remote_addr != proxy) continue;
        const std::string forwarded = req.get_header_value("X-Forwarded-For");
        if (forwarded.empty()) break;
        // A proxy appends the peer it saw, so only the last entry comes from the trusted one;
        // those before it may have been sent by the client. "a, b" gives "b".
        std::string last = forwarded.substr(forwarded.rfind(',') == std::string::npos ? 0 : forwarded.rfind(',') + 1);
        while (!last.empty() && last.front() == ' ') last.erase(0, 1);
        while (!last.empty() && last.back() == ' ') last.pop_back();
        if (!last.empty()) return last;
    }
    return req.remote_addr;
}

// A whole non-negative number from a query value within [0, max], or fallback when absent; -1 when malformed.
int64_t QueryNumber(const httplib::Request& req, const char* key, int64_t fallback, int64_t max) {
    if (!req.has_param(key)) return fallback;
    const std::string text = req.get_param_value(key);
    // Twelve digits stay below 10^12, so the loop cannot overflow an int64_t. A parameter that is
    // present but empty counts as malformed, not as absent.
    if (text.empty() || text.size() > 12) return -1;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value > max ? -1 : value;
}

// The board query of a request, or an error naming the bad parameter.
bool ReadBoardQuery(const httplib::Request& req, BoardQuery& q, std::string& error) {
    // Negative means malformed or out of range for all five. limit is tested against 1 below,
    // because 0 is a well-formed number but no usable page size.
    int64_t level = QueryNumber(req, "level", 0, LEVELS - 1), loadout = QueryNumber(req, "loadout", 0, LOADOUTS - 1),
            practice = QueryNumber(req, "practice", 0, PRACTICES - 1), limit = QueryNumber(req, "limit", 50, 100),
            offset = QueryNumber(req, "offset", 0, 1000000000);
    if (level < 0) error = "level: 0 to 2";
    else if (loadout < 0) error = "loadout: 0 or 1";
    else if (practice < 0) error = "practice: 0 (full game) to 3";
    else if (limit < 1) error = "limit: 1 to 100";
    else if (offset < 0) error = "offset: a whole number from 0";
    // Success is judged by error being empty, so the caller must pass it in empty. On failure q
    // keeps its old values.
    if (!error.empty()) return false;
    q.level = static_cast<int>(level);
    q.loadout = static_cast<int>(loadout);
    q.practice = static_cast<int>(practice);
    q.limit = limit;
    q.offset = offset;
    return true;
}

// A board page, from the cache while it is fresh. When it has gone stale one request reads it
// again while the others are still answered from the old copy, so a popular page never sends every
// waiting request to the database at once.
std::shared_ptr<const BoardPage> LoadBoard(Front& f, const BoardQuery& q, std::string& error) {
    // Every field of the query that changes the result has to be in the key, or one query would be
    // answered with another's page. Level 1, loadout 0, practice 2, limit 50, offset 100 gives
    // "1/0/2/50/100".
    const std::string key = std::to_string(q.level) + "/" + std::to_string(q.loadout) + "/" + std::to_string(q.practice) +
                            "/" + std::to_string(q.limit) + "/" + std::to_string(q.offset);
    // Taken before the read, so a page's age includes the time the query took.
    const auto now = std::chrono::steady_clock::now();
    std::shared_ptr<const BoardPage> stale;
    if (f.config.cacheMs > 0) {
        std::lock_guard<std::mutex> lock(f.cache.mutex);
        auto it = f.cache.entries.find(key);
        if (it != f.cache.entries.end()) {
            PageCache::Entry& e = it->second;
            if (now - e.at < std::chrono::milliseconds(f.config.cacheMs) || e.refreshing) return e.page;
            // Set under the same lock as the test above, so of several requests that find the
            // entry stale only one goes on to the database.
            e.refreshing = true;
            stale = e.page;
        }
    }
    auto page = std::make_shared<BoardPage>();
    bool read = false;
    {
        // The cache lock is not held here. Waiting for a connection or a slow query therefore does
        // not hold up requests that the cache can answer. The lease ends with this block, before
        // the cache is locked again.
        Lease lease(f.pool);
        if (!lease.db) error = lease.error;
        else if (GetBoard(*lease.db, q, *page) != 0) error = lease.db->error;
        else read = true;
    }
    if (f.config.cacheMs > 0) {
        std::lock_guard<std::mutex> lock(f.cache.mutex);
        if (read) {
            // Offsets and limits come from the visitor, so the number of keys has to be bounded.
            // Dropping everything is enough, as each entry can be read again.
            if (f.cache.entries.size() > 4096) f.cache.entries.clear();
            // The new entry starts with refreshing false, which also ends the refresh that this
            // request may have claimed.
            f.cache.entries[key] = PageCache::Entry{page, now, false};
        } else if (stale) {
            f.cache.entries[key].refreshing = false;
        }
    }
    if (!read) return nullptr;
    return page;
}

// The database's own message goes to the log; the client gets a fixed text that shows nothing of
// the set-up.
void Unavailable(httplib::Response& res, const std::string& why) {
    Log("database: " + why);
    Problem(res, 503, "the board's database cannot be reached; try again later");
}

std::string ReplayUrl(int64_t id) { return "/runs/" + std::to_string(id) + ".wfr"; }

// Takes a replay either as a form (file in "replay", name in "name") or as the bare body with the
// name in the query. All checks that need no database come first, so a refused upload does not
// occupy a connection. The run is stored as pending and answered at once; playing it is left to
// the verifiers.
void PostRun(Front& f, const httplib::Request& req, httplib::Response& res) {
    std::string bytes, rawName;
    if (req.is_multipart_form_data()) {
        if (!req.has_file("replay")) return Problem(res, 400, "no replay: send the file in the form field \"replay\"");
        bytes = req.get_file_value("replay").content;
        rawName = req.has_file("name") ? req.get_file_value("name").content : "";
    } else {
        bytes = req.body;
        rawName = req.get_param_value("name");
    }
    // The server's own limit leaves 16 KB of room for the form's lines, so a bare body of 257 KB
    // gets past it and is caught here.
    if (bytes.size() > REPLAY_MAX_BYTES)
        return Problem(res, 413, "the replay is larger than " + std::to_string(REPLAY_MAX_BYTES / 1024) + " KB");
    ReplayHeader header;
    std::string why;
    if (ReadReplayHeader(bytes, header, why) != 0) return Problem(res, 400, "not a Wandfire replay: " + why);
    if (!f.config.gameVersion.empty() && header.gameVersion != f.config.gameVersion) {
        std::string shown;
        // The version text comes out of the uploaded file. Bytes outside printable ASCII become
        // '?', so the message stays readable whatever the file holds.
        for (char c : header.gameVersion) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
        return Problem(res, 400, "recorded by game version " + shown + "; this board plays version " + f.config.gameVersion);
    }
    // Frames are counted at 60 a second, so 3600 make a minute: the default of 432000 is 120
    // minutes, and a run of 540000 is reported as 150.
    if (header.frameCount > f.config.maxFrames)
        return Problem(res, 400, "the run is " + std::to_string(header.frameCount / 3600) + " minutes long; this board takes runs of up to " +
                                     std::to_string(f.config.maxFrames / 3600) + " minutes");
    NewRun run;
    if (CheckPlayerName(rawName, run.name, why) != 0) return Problem(res, 400, why);
    // The hash has to be taken before the next line moves bytes away.
    run.hash = Sha256Hex(bytes);
    run.replay = std::move(bytes);
    run.header = header;
    run.now = static_cast<int64_t>(std::time(nullptr));
    Lease lease(f.pool);
    if (!lease.db) return Unavailable(res, lease.error);
    int64_t id = 0;
    // Negative is a database failure and 1 a replay already stored, in which case id names the
    // earlier run and the 409 answer points to it. Anything else is a new run.
    const int stored = SubmitRun(*lease.db, run, id);
    if (stored < 0) return Unavailable(res, lease.db->error);
    if (stored == 1)
        return Answer(res, 409, {{"error", "this replay was submitted before"}, {"id", id}, {"url", "/api/runs/" + std::to_string(id)}});
    res.set_header("Location", "/api/runs/" + std::to_string(id));
    Answer(res, 202, {{"id", id}, {"status", "pending"}, {"url", "/api/runs/" + std::to_string(id)}, {"replay", ReplayUrl(id)}});
    // Called only after the run is stored, so a woken verifier can find it. The test is needed
    // because calling an empty std::function throws, and a front end without verifiers sets none.
    if (f.config.onSubmit) f.config.onSubmit();
}

void GetRunAnswer(Front& f, const httplib::Request& req, httplib::Response& res) {
    // The route allows at most 18 digits, which always fit an int64_t, so the conversion cannot
    // overflow.
    const int64_t id = std::strtoll(req.matches[1].str().c_str(), nullptr, 10);
    Lease lease(f.pool);
    if (!lease.db) return Unavailable(res, lease.error);
    RunInfo info;
    const int found = GetRun(*lease.db, id, info);
    if (found < 0) return Unavailable(res, lease.db->error);
    if (found == 0) return Problem(res, 404, "no run " + std::to_string(id));
    // What is not known yet is null rather than 0 or "", so a client can tell a score of 0 from a
    // run not played. The keys are always present; reason is filled for rejected runs only, and
    // verified stays null while the run is pending.
    json body = {{"id", info.id},
                 {"name", info.name},
                 {"status", info.status},
                 {"reason", info.status == "rejected" ? json(info.reason) : json(nullptr)},
                 {"score", info.played ? json(info.score) : json(nullptr)},
                 {"stage", info.played ? json(info.stage) : json(nullptr)},
                 {"frames", info.played ? json(info.frames) : json(nullptr)},
                 {"level", info.level},
                 {"loadout", info.loadout},
                 {"practice", info.practice},
                 {"submitted", info.submittedAt},
                 {"verified", info.status == "pending" ? json(nullptr) : json(info.verifiedAt)},
                 {"rank", info.rank > 0 ? json(info.rank) : json(nullptr)},
                 {"replay", ReplayUrl(info.id)}};
    Answer(res, 200, body);
}

void GetBoardAnswer(Front& f, const httplib::Request& req, httplib::Response& res) {
    BoardQuery q;
    std::string error;
    if (!ReadBoardQuery(req, q, error)) return Problem(res, 400, error);
    const auto page = LoadBoard(f, q, error);
    if (!page) return Unavailable(res, error);
    // Set explicitly to an array: a default json value is null, and an empty board would then be
    // sent as null instead of [].
    json runs = json::array();
    for (const BoardRow& r : page->rows)
        runs.push_back({{"rank", r.rank},
                        {"id", r.id},
                        {"name", r.name},
                        {"score", r.score},
                        {"stage", r.stage},
                        {"frames", r.frames},
                        {"date", r.submittedAt},
                        {"replay", ReplayUrl(r.id)}});
    Answer(res, 200,
           {{"level", q.level}, {"loadout", q.loadout}, {"practice", q.practice}, {"limit", q.limit},
            {"offset", q.offset}, {"total", page->total}, {"runs", runs}});
}

void GetPage(Front& f, const httplib::Request& req, httplib::Response& res) {
    BoardQuery q;
    std::string error;
    // The same query and cache as the API, but a person is reading, so errors are small HTML pages
    // and not JSON.
    if (!ReadBoardQuery(req, q, error)) {
        res.status = 400;
        res.set_content("<!DOCTYPE html><title>Wandfire score board</title><p>" + EscapeHtml(error) +
                            "</p><p><a href=\"/\">The board</a></p>",
                        "text/html; charset=utf-8");
        return;
    }
    const auto page = LoadBoard(f, q, error);
    if (!page) {
        Log("database: " + error);
        res.status = 503;
        res.set_content("<!DOCTYPE html><title>Wandfire score board</title><p>The board cannot be read right now; try again later.</p>",
                         "text/html; charset=utf-8");
        return;
    }
    // Scripts and styles may come only from this server's own files. Inline script or style added
    // to the page will be blocked by the browser; it belongs in board.js or board.css.
    res.set_header("Content-Security-Policy",
                   "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; object-src 'none'; "
                   "base-uri 'none'; form-action 'self'; frame-ancestors 'none'");
    res.set_content(RenderBoardPage(q, *page, f.config.playDir.empty() ? "" : "/play/"), "text/html; charset=utf-8");
}

void GetReplayFile(Front& f, const httplib::Request& req, httplib::Response& res) {
    const int64_t id = std::strtoll(req.matches[1].str().c_str(), nullptr, 10);
    Lease lease(f.pool);
    if (!lease.db) return Unavailable(res, lease.error);
    std::string bytes;
    const int found = GetReplay(*lease.db, id, bytes);
    if (found < 0) return Unavailable(res, lease.db->error);
    if (found == 0) return Problem(res, 404, "no run " + std::to_string(id));
    res.set_header("Content-Disposition", "attachment; filename=\"wandfire-run-" + std::to_string(id) + ".wfr\"");
    // Set only once the replay has been found, so a 404 or 503 is not cached for the day (86400
    // seconds) that the file is. It relies on the bytes under an id not changing.
    res.set_header("Cache-Control", "public, max-age=86400, immutable");
    res.set_content(bytes, "application/octet-stream");
}

// The API and the replay files are open to pages of other sites (the browser game served from
// elsewhere and pointed at this board): the board keeps no cookies or logins, so nothing in an
// answer is any one visitor's. The board page and the game served here stay same-origin only.
bool OpenToOtherSites(const std::string& path) { return path.rfind("/api/", 0) == 0 || path.rfind("/runs/", 0) == 0; }

void SetUpRoutes(Front& f) {
    httplib::Server& s = f.server;
    s.set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "same-origin"}});
    s.set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!OpenToOtherSites(req.path)) return;
        res.set_header("Access-Control-Allow-Origin", "*");
        // A script from another site can read only a few standard headers unless others are named.
        // These two carry the new run's address and the wait after a 429.
        res.set_header("Access-Control-Expose-Headers", "Location, Retry-After");
    });
    // A browser asks before a request it does not count as simple.
    s.Options(R"(/(api|runs)/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        // The browser may reuse this permission for up to a day (86400 seconds) instead of asking
        // before each submission.
        res.set_header("Access-Control-Max-Age", "86400");
    });
    // Before any route: /play goes to /play/ (the game's page at /play would look for its files one
    // folder too high), and a submission beyond the rate limit is answered before its body is read.
    s.set_pre_routing_handler([&f](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/play" && !f.config.playDir.empty() && (req.method == "GET" || req.method == "HEAD")) {
            // The query is carried over, so "/play?a=1" becomes "/play/?a=1" and the game still
            // gets its parameters.
            const size_t query = req.target.find('?');
            res.set_redirect("/play/" + (query == std::string::npos ? std::string() : req.target.substr(query)));
            return httplib::Server::HandlerResponse::Handled;
        }
        // Only POST requests cost a token. Reading the board, fetching replays and the browser's
        // OPTIONS request are not counted.
        if (req.method != "POST" || !f.limiter) return httplib::Server::HandlerResponse::Unhandled;
        int retryAfter = 1;
        if (TakeToken(f.limiter, RateKey(ClientAddress(f, req)), NowSeconds(), retryAfter))
            return httplib::Server::HandlerResponse::Unhandled;
        res.set_header("Retry-After", std::to_string(retryAfter));
        // The body has not been read. On a connection kept open its bytes would be taken for the
        // start of the next request.
        res.set_header("Connection", "close");
        Problem(res, 429,
                "too many submissions from this address; at most " + std::to_string(f.config.rateLimit) + " a minute");
        return httplib::Server::HandlerResponse::Handled;
    });
    s.Post("/api/runs", [&f](const httplib::Request& req, httplib::Response& res) { PostRun(f, req, res); });
    s.Get(R"(/api/runs/(\d{1,18}))", [&f](const httplib::Request& req, httplib::Response& res) { GetRunAnswer(f, req, res); });
    s.Get("/api/board", [&f](const httplib::Request& req, httplib::Response& res) { GetBoardAnswer(f, req, res); });
    s.Get(R"(/runs/(\d{1,18})\.wfr)", [&f](const httplib::Request& req, httplib::Response& res) { GetReplayFile(f, req, res); });
    s.Get("/api/health", [&f](const httplib::Request&, httplib::Response& res) {
        Lease lease(f.pool);
        // Counting the queue makes this a real query, so "ok" also means that the database
        // answered. Without a connection -1 leads to the same 503 as a failed count.
        const int64_t pending = lease.db ? PendingCount(*lease.db) : -1;
        if (pending < 0) return Unavailable(res, lease.db ? lease.db->error : lease.error);
        Answer(res, 200, {{"ok", true}, {"pending", pending}});
    });
    s.Get("/", [&f](const httplib::Request& req, httplib::Response& res) { GetPage(f, req, res); });
    s.Get("/board.js", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(BOARD_JS, "text/javascript; charset=utf-8");
    });
    s.Get("/board.css", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(BOARD_CSS, "text/css; charset=utf-8");
    });
    if (!f.config.playDir.empty()) s.set_mount_point("/play", f.config.playDir);
    // What the library answers by itself (unknown paths, bodies too large, bad requests) gets a
    // JSON reason like every other answer of the API.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Also called for error answers made by the handlers above. Those have a body already, and
        // their more exact reason must not be overwritten.
        if (!res.body.empty()) return;
        if (res.status == 413) Problem(res, 413, "the replay is larger than " + std::to_string(REPLAY_MAX_BYTES / 1024) + " KB");
        else if (res.status == 404) Problem(res, 404, "no such page");
        else if (res.status == 400) Problem(res, 400, "a malformed request");
        else Problem(res, res.status, "the request was not served (HTTP " + std::to_string(res.status) + ")");
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        // The exception's own text is kept out of the answer.
        Problem(res, 500, "the board failed on this request");
    });
}

}  // namespace

// Blocks until StopServer is called, then returns 0. stopRequested is not reset, so a later call
// in the same process returns 0 without serving.
int RunServer(const ServerConfig& config, std::string& error) {
    auto f = std::make_unique<Front>();
    f->config = config;
    f->pool.target = config.db;
    // At least one connection: with a maximum of 0, Take would wait forever.
    f->pool.max = std::max(1, config.dbConnections);
    if (config.rateLimit > 0) f->limiter = NewRateLimiter(config.rateLimit);
    const int threads = std::max(2, config.threads);
    // A connection occupies one of these threads for as long as it is open, idle pauses included.
    // That is why the keep-alive timeout below is short.
    f->server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // The multipart form's own lines come on top of the replay; anything much larger is refused
    // (413) before it is read.
    f->server.set_payload_max_length(REPLAY_MAX_BYTES + 16 * 1024);
    f->server.set_read_timeout(10);
    f->server.set_write_timeout(10);
    f->server.set_keep_alive_max_count(1000);
    f->server.set_keep_alive_timeout(5);
    f->server.set_tcp_nodelay(true);
    SetUpRoutes(*f);
    int port = config.port;
    // Both ways of binding end in one test: a failure leaves port at -1, and a port of 0 is
    // replaced by the one the system chose.
    if (port == 0) port = f->server.bind_to_any_port(config.host);
    else if (!f->server.bind_to_port(config.host, port)) port = -1;
    if (port <= 0) {
        error = "cannot listen on " + config.host + ":" + std::to_string(config.port);
        if (f->limiter) FreeRateLimiter(f->limiter);
        return -1;
    }
    f->server.DeepenBacklog();
    {
        std::lock_guard<std::mutex> lock(runningMutex);
        // The test and the publishing of running share one lock, so StopServer either finds
        // running set or has left its request here.
        if (stopRequested) {
            if (f->limiter) FreeRateLimiter(f->limiter);
            return 0;
        }
        running = f.get();
    }
    // A URL needs brackets around an IPv6 address, or its colons would run into the port's.
    const std::string shown = config.host.find(':') != std::string::npos ? "[" + config.host + "]" : config.host;
    std::printf("listening on http://%s:%d/\n", shown.c_str(), port);
    // Stdout is buffered when it is a pipe, and a program waiting there for this line to learn the
    // port would not see it.
    std::fflush(stdout);
    f->server.listen_after_bind();
    {
        std::lock_guard<std::mutex> lock(runningMutex);
        // Cleared under the lock before the Front is destroyed, so a late StopServer does not call
        // into a server that is gone.
        running = nullptr;
    }
    if (f->limiter) FreeRateLimiter(f->limiter);
    // The request threads have ended when listening returns and their leases are back, so idle can
    // be walked without the pool's lock.
    for (auto& db : f->pool.idle) CloseDb(*db);
    return 0;
}

// May be called before, during or after RunServer. The lock is held across stop, which keeps the
// Front alive for the length of the call.
void StopServer() {
    std::lock_guard<std::mutex> lock(runningMutex);
    stopRequested = true;
    if (running) running->server.stop();
}

}  // namespace board
