// The HTTP calls of platform/platform.h in the browser, on emscripten's fetch (the browser's own
// request machinery, which runs beside the page's script: the game polls and never waits). A form
// is sent as a multipart/form-data body built here. The browser has one timeout for the whole
// exchange, so the connect timeout is not used. A request the game lets go of while it runs is
// left to finish or time out by itself and dropped then: this fetch library frees a request it is
// asked to close without stopping it, and its answer would then be written into freed memory.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace {

struct WebTransfer {
    int state = HTTP_RUNNING;
    int status = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string failure;
    // Kept alive while the fetch runs: the library reads them as it sends.
    std::string requestBody;
    std::string contentType;
    const char* requestHeaders[3] = {};
    size_t maxBytes = 0;
    int timeoutMs = 0;
    double startedAt = 0;
    bool closed = false;
};

std::map<int, std::unique_ptr<WebTransfer>>& Transfers() {
    static std::map<int, std::unique_ptr<WebTransfer>> transfers;
    return transfers;
}
int nextHandle = 1;

// "Name: value" lines of the answer's headers.
void ReadHeaders(emscripten_fetch_t* fetch, WebTransfer& t) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return;
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    size_t at = 0;
    while (at < text.size() && t.headers.size() < 100) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.pop_back();
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        const size_t first = value.find_first_not_of(" \t");
        t.headers.emplace_back(line.substr(0, colon), first == std::string::npos ? "" : value.substr(first));
    }
}

void Finish(emscripten_fetch_t* fetch) {
    const int handle = static_cast<int>(reinterpret_cast<intptr_t>(fetch->userData));
    auto& transfers = Transfers();
    auto it = transfers.find(handle);
    if (it == transfers.end() || it->second->state != HTTP_RUNNING) return;
    WebTransfer& t = *it->second;
    // Status 0: no answer the page may read (no connection, a cross-origin answer without the
    // headers that allow it, or the time ran out).
    if (fetch->status >= 100 && fetch->status < 600) {
        if (fetch->numBytes > t.maxBytes) {
            t.state = HTTP_FAILED;
            t.failure = "the answer is larger than " + std::to_string(t.maxBytes) + " bytes";
        } else {
            t.state = HTTP_ANSWERED;
            t.status = fetch->status;
            if (fetch->data) t.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            ReadHeaders(fetch, t);
        }
    } else {
        t.state = HTTP_FAILED;
        char text[160];
        if (emscripten_get_now() - t.startedAt >= t.timeoutMs - 50)
            std::snprintf(text, sizeof text, "no answer within %.1f s", t.timeoutMs / 1000.0);
        else
            std::snprintf(text, sizeof text, "no answer (no connection, or the server does not allow this page to read it)");
        t.failure = text;
    }
    if (t.closed) transfers.erase(it);
    emscripten_fetch_close(fetch);
}

bool IsWebAddress(const char* url) {
    return url && (!strncasecmp(url, "http://", 7) || !strncasecmp(url, "https://", 8));
}

// A multipart/form-data body whose boundary appears nowhere in the fields.
std::string FormBody(const HttpRequest& request, std::string& boundary) {
    for (unsigned attempt = 0;; attempt++) {
        char text[64];
        std::snprintf(text, sizeof text, "----wandfire%08x%08x", static_cast<unsigned>(emscripten_get_now() * 1000),
                      attempt * 2654435761u);
        boundary = text;
        bool clash = false;
        for (int i = 0; i < request.partCount && !clash; i++) {
            const HttpFormPart& p = request.parts[i];
            clash = p.data && std::string(p.data, static_cast<size_t>(std::max(0, p.size))).find(boundary) != std::string::npos;
        }
        if (!clash) break;
    }
    std::string body;
    for (int i = 0; i < request.partCount; i++) {
        const HttpFormPart& p = request.parts[i];
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + std::string(p.name ? p.name : "") + "\"";
        if (p.fileName) body += "; filename=\"" + std::string(p.fileName) + "\"\r\nContent-Type: application/octet-stream";
        body += "\r\n\r\n";
        if (p.data && p.size > 0) body.append(p.data, static_cast<size_t>(p.size));
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

WebTransfer* Find(int handle) {
    auto it = Transfers().find(handle);
    return it == Transfers().end() || it->second->closed ? nullptr : it->second.get();
}

}  // namespace

int HttpStart(const HttpRequest& request) {
    const int handle = nextHandle++;
    auto owned = std::make_unique<WebTransfer>();
    WebTransfer& t = *owned;
    Transfers()[handle] = std::move(owned);
    t.maxBytes = static_cast<size_t>(std::max(0, request.maxAnswerBytes));
    t.timeoutMs = std::max(1, request.totalTimeoutMs);
    t.startedAt = emscripten_get_now();
    if (!IsWebAddress(request.url)) {
        t.state = HTTP_FAILED;
        t.failure = "only http:// and https:// addresses can be reached";
        return handle;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(t.timeoutMs);
    attr.onsuccess = Finish;
    attr.onerror = Finish;
    attr.userData = reinterpret_cast<void*>(static_cast<intptr_t>(handle));
    if (request.partCount > 0) {
        std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "POST");
        std::string boundary;
        t.requestBody = FormBody(request, boundary);
        t.contentType = "multipart/form-data; boundary=" + boundary;
        t.requestHeaders[0] = "Content-Type";
        t.requestHeaders[1] = t.contentType.c_str();
        t.requestHeaders[2] = nullptr;
        attr.requestHeaders = t.requestHeaders;
        attr.requestData = t.requestBody.data();
        attr.requestDataSize = t.requestBody.size();
    } else {
        std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "GET");
    }
    if (!emscripten_fetch(&attr, request.url)) {
        t.state = HTTP_FAILED;
        t.failure = "the browser refused the request";
    }
    return handle;
}

int HttpState(int handle) {
    const WebTransfer* t = Find(handle);
    return t ? t->state : HTTP_FAILED;
}

int HttpAnswerStatus(int handle) {
    const WebTransfer* t = Find(handle);
    return t && t->state == HTTP_ANSWERED ? t->status : 0;
}

const char* HttpAnswerBody(int handle, int* size) {
    const WebTransfer* t = Find(handle);
    const bool answered = t && t->state == HTTP_ANSWERED;
    if (size) *size = answered ? static_cast<int>(t->body.size()) : 0;
    return answered ? t->body.c_str() : "";
}

const char* HttpAnswerHeader(int handle, const char* name) {
    const WebTransfer* t = Find(handle);
    if (!t || t->state != HTTP_ANSWERED || !name) return "";
    for (const auto& [key, value] : t->headers)
        if (!strcasecmp(key.c_str(), name)) return value.c_str();
    return "";
}

const char* HttpFailure(int handle) {
    const WebTransfer* t = Find(handle);
    if (!t) return "no such request";
    return t->state == HTTP_FAILED ? t->failure.c_str() : "";
}

void HttpClose(int handle) {
    auto& transfers = Transfers();
    auto it = transfers.find(handle);
    if (it == transfers.end()) return;
    // A running fetch keeps its entry (and the body it sends) until it ends by itself.
    if (it->second->state == HTTP_RUNNING) it->second->closed = true;
    else transfers.erase(it);
}
