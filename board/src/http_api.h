// The board's HTTP front end: the JSON API, the board page, the replay files and (when built) the
// browser game under /play/. A front end holds nothing that another needs: every run is in the
// database, so any number of them can stand behind a load balancer. What it keeps in memory is a
// short-lived cache of board pages and the per-address submission counts of its rate limit.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace board {

constexpr size_t REPLAY_MAX_BYTES = 256 * 1024;

struct ServerConfig {
    std::string host = "127.0.0.1";
    int port = 8080;                    // 0: any free port (the one chosen is printed)
    std::string db;
    int threads = 64;                   // connections served at once
    int dbConnections = 8;
    int rateLimit = 10;                 // submissions per address per minute (and the burst); 0: none
    std::vector<std::string> trustedProxies;   // peers whose X-Forwarded-For names the client
    std::string playDir;                // the browser build, served under /play/ ("" for none)
    std::string gameVersion;            // replays of another version are refused ("" accepts any)
    int64_t maxFrames = 2LL * 60 * 60 * 60;    // the longest run taken (2 hours of play)
    int cacheMs = 1000;                 // how long a board page is served from memory; 0: never
    std::function<void()> onSubmit;     // called after each stored submission
};

// Serves until stop is set (checked on SIGINT/SIGTERM by the caller, which then calls StopServer).
// Prints "listening on http://HOST:PORT/" on stdout once the port is open. 0, or -1 with error.
int RunServer(const ServerConfig& config, std::string& error);
void StopServer();

// Token bucket per client address: rate tokens per minute, at most rate saved up.
struct RateLimiter;
RateLimiter* NewRateLimiter(int perMinute);
void FreeRateLimiter(RateLimiter* limiter);
// true when address may submit now; otherwise false and the seconds until it may.
bool TakeToken(RateLimiter* limiter, const std::string& address, double nowSeconds, int& retryAfter);
// The address a rate limit counts: the IPv4 address, or the /64 network of an IPv6 address.
std::string RateKey(const std::string& address);

}  // namespace board
