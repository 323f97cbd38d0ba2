// A page that exposes the browser backend's HTTP calls to its script, so that web/http_test.mjs can
// drive them in headless Chromium against servers on loopback. Not part of the game.
#include <emscripten/emscripten.h>

#include "platform/platform.h"

extern "C" {

// A GET with the given total time limit.
EMSCRIPTEN_KEEPALIVE int ProbeGet(const char* url, int timeoutMs) {
    HttpRequest r;
    r.url = url;
    r.totalTimeoutMs = timeoutMs;
    return HttpStart(r);
}

// A POST of the form the board takes: a file field "replay" and a plain field "name".
EMSCRIPTEN_KEEPALIVE int ProbePost(const char* url, const char* replay, int replaySize, const char* name, int nameSize) {
    const HttpFormPart parts[2] = {{"replay", "replay.wfr", replay, replaySize}, {"name", nullptr, name, nameSize}};
    HttpRequest r;
    r.url = url;
    r.parts = parts;
    r.partCount = 2;
    return HttpStart(r);
}

EMSCRIPTEN_KEEPALIVE int ProbeState(int handle) { return HttpState(handle); }
EMSCRIPTEN_KEEPALIVE int ProbeStatus(int handle) { return HttpAnswerStatus(handle); }
EMSCRIPTEN_KEEPALIVE const char* ProbeBody(int handle) { return HttpAnswerBody(handle, nullptr); }
EMSCRIPTEN_KEEPALIVE const char* ProbeHeader(int handle, const char* name) { return HttpAnswerHeader(handle, name); }
EMSCRIPTEN_KEEPALIVE const char* ProbeFailure(int handle) { return HttpFailure(handle); }
EMSCRIPTEN_KEEPALIVE void ProbeClose(int handle) { HttpClose(handle); }

}

int main() { return 0; }
