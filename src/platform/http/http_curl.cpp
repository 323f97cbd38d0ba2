// The HTTP calls of platform/platform.h for the native backends (SDL and headless), on libcurl.
// One thread of its own runs every request through a curl multi handle; the game's thread only
// hands requests over and reads finished answers under a lock, so it never waits on the network.
// At program exit that thread is told to stop and given a moment; one that does not finish in it
// (a name lookup the system will not cut short) is left behind, as the process is ending anyway.
// libcurl is opened with the first request, not at start-up: a game that never talks to a board
// does not map the network and TLS libraries, about 5 MB of resident memory.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <strings.h>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace {

// How long program exit waits for the request thread to let go.
constexpr int EXIT_WAIT_MS = 1000;

struct Part {
    std::string name, fileName, data;
    bool isFile = false;
};

struct Transfer {
    // Set by HttpStart, read by the request thread.
    std::string url;
    std::vector<Part> parts;
    long connectMs = 0, totalMs = 0;
    size_t maxBytes = 0;
    // The request thread's own until the transfer is published.
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    curl_slist* headersOut = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Under the service's lock.
    int state = HTTP_RUNNING;
    int status = 0;
    std::string failure;
    bool closed = false;       // the game let go of it: the request thread drops it
};

struct Service {
    std::mutex mutex;
    std::condition_variable stopped;
    std::map<int, std::shared_ptr<Transfer>> open;    // by handle, as the game holds them
    std::vector<std::shared_ptr<Transfer>> incoming;  // started, not yet taken by the thread
    int nextHandle = 1;
    bool stop = false, finished = false, threadStarted = false;
    CURLM* multi = nullptr;
    std::thread thread;
};

// The libcurl functions this file calls, taken from the library when the first request is made.
struct CurlApi {
#define WF_CURL_FUNCTIONS(X)                                                                          \
    X(easy_cleanup) X(easy_getinfo) X(easy_init) X(easy_setopt) X(easy_strerror) X(global_cleanup)    \
    X(global_init) X(mime_addpart) X(mime_data) X(mime_filename) X(mime_free) X(mime_init)           \
    X(mime_name) X(mime_type) X(multi_add_handle) X(multi_cleanup) X(multi_info_read) X(multi_init) \
    X(multi_perform) X(multi_poll) X(multi_remove_handle) X(multi_wakeup) X(slist_append)            \
    X(slist_free_all)
#define WF_CURL_POINTER(name) decltype(&curl_##name) name = nullptr;
    WF_CURL_FUNCTIONS(WF_CURL_POINTER)
#undef WF_CURL_POINTER
} api;

// Opens libcurl and takes its functions; on failure says why. Once taken, the library stays open
// for the rest of the run (a request thread left behind at exit may still be in it).
bool LoadCurl(std::string& why) {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = std::string("the network library could not be loaded (") + (error ? error : "libcurl.so.4") + ")";
        return false;
    }
    CurlApi loaded;
    bool complete = true;
#define WF_CURL_TAKE(name)                                                                        \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(library, "curl_" #name));        \
    complete = complete && loaded.name != nullptr;
    WF_CURL_FUNCTIONS(WF_CURL_TAKE)
#undef WF_CURL_TAKE
#undef WF_CURL_FUNCTIONS
    if (!complete) {
        dlclose(library);   // nothing of it is in use yet
        why = "the network library is too old (libcurl 7.68 or later is needed)";
        return false;
    }
    api = loaded;
    return true;
}

// Never destroyed: a request thread left running at exit may still look at it.
Service& TheService() {
    static Service* service = new Service;
    return *service;
}

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t.body.size() + bytes > t.maxBytes) {
        t.tooLarge = true;
        return 0;   // curl ends the transfer with a write error
    }
    t.body.append(data, bytes);
    return bytes;
}

size_t KeepHeader(char* data, size_t size, size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // A new status line (after a 100 Continue) starts the headers over.
    if (line.rfind("HTTP/", 0) == 0) t.headers.clear();
    const size_t colon = line.find(':');
    if (colon != std::string::npos && t.headers.size() < 100) {
        std::string value = line.substr(colon + 1);
        const size_t first = value.find_first_not_of(" \t");
        t.headers.emplace_back(line.substr(0, colon), first == std::string::npos ? "" : value.substr(first));
    }
    return bytes;
}

void SetUp(Transfer& t) {
    CURL* e = api.easy_init();
    t.easy = e;
    if (!e) return;
    api.easy_setopt(e, CURLOPT_URL, t.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    api.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    api.easy_setopt(e, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    api.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    api.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.connectMs);
    api.easy_setopt(e, CURLOPT_TIMEOUT_MS, t.totalMs);
    api.easy_setopt(e, CURLOPT_WRITEFUNCTION, KeepBody);
    api.easy_setopt(e, CURLOPT_WRITEDATA, &t);
    api.easy_setopt(e, CURLOPT_HEADERFUNCTION, KeepHeader);
    api.easy_setopt(e, CURLOPT_HEADERDATA, &t);
    api.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    api.easy_setopt(e, CURLOPT_PRIVATE, &t);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A cancelled name lookup is abandoned rather than waited for.
    api.easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
    if (!t.parts.empty()) {
        t.mime = api.mime_init(e);
        for (const Part& p : t.parts) {
            curl_mimepart* part = api.mime_addpart(t.mime);
            api.mime_name(part, p.name.c_str());
            api.mime_data(part, p.data.data(), p.data.size());
            if (p.isFile) {
                api.mime_filename(part, p.fileName.c_str());
                api.mime_type(part, "application/octet-stream");
            }
        }
        api.easy_setopt(e, CURLOPT_MIMEPOST, t.mime);
        // The whole form goes at once, without asking the server first (no "Expect: 100-continue").
        t.headersOut = api.slist_append(nullptr, "Expect:");
        api.easy_setopt(e, CURLOPT_HTTPHEADER, t.headersOut);
    }
}

void Release(Service& s, Transfer& t) {
    if (t.easy) {
        api.multi_remove_handle(s.multi, t.easy);
        api.easy_cleanup(t.easy);
    }
    api.mime_free(t.mime);
    api.slist_free_all(t.headersOut);
    t.easy = nullptr;
    t.mime = nullptr;
    t.headersOut = nullptr;
}

std::string Seconds(long ms) {
    char text[32];
    std::snprintf(text, sizeof text, ms % 1000 ? "%.1f s" : "%.0f s", ms / 1000.0);
    return text;
}

std::string FailureText(const Transfer& t, CURLcode code) {
    if (t.tooLarge) return "the answer is larger than " + std::to_string(t.maxBytes) + " bytes";
    std::string detail = t.errorText[0] ? t.errorText : api.easy_strerror(code);
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == '.')) detail.pop_back();
    if (code == CURLE_OPERATION_TIMEDOUT) return "no answer within " + Seconds(t.totalMs) + " (" + detail + ")";
    return detail;
}

void Publish(Service& s, Transfer& t, int state, int status, std::string failure) {
    std::lock_guard<std::mutex> lock(s.mutex);
    t.state = state;
    t.status = status;
    t.failure = std::move(failure);
}

void Work(Service& s) {
    std::vector<std::shared_ptr<Transfer>> active;
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> fresh;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.stop) break;
            fresh.swap(s.incoming);
            // Requests the game let go of are dropped, finished or not.
            for (auto it = active.begin(); it != active.end();) {
                if ((*it)->closed) {
                    Release(s, **it);
                    it = active.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto& t : fresh) {
            SetUp(*t);
            if (!t->easy || api.multi_add_handle(s.multi, t->easy) != CURLM_OK) {
                Release(s, *t);
                Publish(s, *t, HTTP_FAILED, 0, "the request could not be set up");
                continue;
            }
            active.push_back(t);
        }
        int running = 0;
        api.multi_perform(s.multi, &running);
        int left = 0;
        while (CURLMsg* msg = api.multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            api.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            auto it = std::find_if(active.begin(), active.end(), [t](const auto& a) { return a.get() == t; });
            if (it == active.end()) continue;
            const CURLcode code = msg->data.result;
            long status = 0;
            api.easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            const std::string failure = code == CURLE_OK ? "" : FailureText(*t, code);
            Release(s, *t);
            Publish(s, *t, code == CURLE_OK ? HTTP_ANSWERED : HTTP_FAILED, code == CURLE_OK ? static_cast<int>(status) : 0,
                    failure);
            active.erase(it);
        }
        api.multi_poll(s.multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : active) Release(s, *t);
    // Under the lock: whoever wakes the thread does so under it too, so never after this.
    std::lock_guard<std::mutex> lock(s.mutex);
    api.multi_cleanup(s.multi);
    s.multi = nullptr;
    s.finished = true;
    s.stopped.notify_all();
}

void StopAtExit() {
    Service& s = TheService();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.threadStarted) return;
    s.stop = true;
    api.multi_wakeup(s.multi);
    if (s.stopped.wait_for(lock, std::chrono::milliseconds(EXIT_WAIT_MS), [&] { return s.finished; })) {
        lock.unlock();
        s.thread.join();
        api.global_cleanup();
    } else {
        s.thread.detach();
    }
}

// Starts the request thread on the first request (opening libcurl); false, with the reason, when
// curl cannot be set up.
bool EnsureThread(Service& s, std::string& why) {
    if (s.threadStarted) return true;
    if (!api.global_init && !LoadCurl(why)) return false;
    why = "the network library could not be set up";
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
    s.multi = api.multi_init();
    if (!s.multi) return false;
    s.threadStarted = true;
    s.thread = std::thread(Work, std::ref(s));
    std::atexit(StopAtExit);
    return true;
}

std::shared_ptr<Transfer> Find(Service& s, int handle) {
    auto it = s.open.find(handle);
    return it == s.open.end() ? nullptr : it->second;
}

bool IsWebAddress(const char* url) {
    return url && (!strncasecmp(url, "http://", 7) || !strncasecmp(url, "https://", 8));
}

}  // namespace

int HttpStart(const HttpRequest& request) {
    Service& s = TheService();
    auto t = std::make_shared<Transfer>();
    t->url = request.url ? request.url : "";
    t->connectMs = std::max(1, request.connectTimeoutMs);
    t->totalMs = std::max(1, request.totalTimeoutMs);
    t->maxBytes = static_cast<size_t>(std::max(0, request.maxAnswerBytes));
    for (int i = 0; i < request.partCount; i++) {
        const HttpFormPart& p = request.parts[i];
        Part part;
        part.name = p.name ? p.name : "";
        part.isFile = p.fileName != nullptr;
        part.fileName = p.fileName ? p.fileName : "";
        if (p.data && p.size > 0) part.data.assign(p.data, static_cast<size_t>(p.size));
        t->parts.push_back(std::move(part));
    }
    std::string refusal;
    if (!IsWebAddress(request.url)) refusal = "only http:// and https:// addresses can be reached";
    std::lock_guard<std::mutex> lock(s.mutex);
    if (refusal.empty()) {
        std::string why;
        if (!EnsureThread(s, why)) refusal = why;
    }
    const int handle = s.nextHandle++;
    s.open[handle] = t;
    if (!refusal.empty()) {
        t->state = HTTP_FAILED;
        t->failure = refusal;
        return handle;
    }
    s.incoming.push_back(t);
    if (s.multi) api.multi_wakeup(s.multi);
    return handle;
}

int HttpState(int handle) {
    Service& s = TheService();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto t = Find(s, handle);
    return t ? t->state : HTTP_FAILED;
}

int HttpAnswerStatus(int handle) {
    Service& s = TheService();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto t = Find(s, handle);
    return t && t->state == HTTP_ANSWERED ? t->status : 0;
}

const char* HttpAnswerBody(int handle, int* size) {
    Service& s = TheService();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto t = Find(s, handle);
    const bool answered = t && t->state == HTTP_ANSWERED;
    if (size) *size = answered ? static_cast<int>(t->body.size()) : 0;
    return answered ? t->body.c_str() : "";
}

const char* HttpAnswerHeader(int handle, const char* name) {
    Service& s = TheService();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto t = Find(s, handle);
    if (!t || t->state != HTTP_ANSWERED || !name) return "";
    for (const auto& [key, value] : t->headers)
        if (!strcasecmp(key.c_str(), name)) return value.c_str();
    return "";
}

const char* HttpFailure(int handle) {
    Service& s = TheService();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto t = Find(s, handle);
    if (!t) return "no such request";
    return t->state == HTTP_FAILED ? t->failure.c_str() : "";
}

void HttpClose(int handle) {
    Service& s = TheService();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.open.find(handle);
    if (it == s.open.end()) return;
    it->second->closed = true;
    s.open.erase(it);
    // The request thread drops it at its next turn; one still waiting for its turn is dropped here.
    s.incoming.erase(std::remove_if(s.incoming.begin(), s.incoming.end(), [](const auto& t) { return t->closed; }),
                     s.incoming.end());
    if (s.multi) api.multi_wakeup(s.multi);
}
