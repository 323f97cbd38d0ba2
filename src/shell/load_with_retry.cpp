// Carrying out asset requests: the retry pattern behind the loading screen, single loads, and the
// free-and-load-again of a reload. A file that keeps failing is named on screen and once on stderr.
#include "shell/load_with_retry.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "platform/platform.h"
#include "shell/asset_catalogue.h"

namespace {

const char MATERIAL_DIR[] = "skyvane material/";
// "HGP行書体", the brush face of every font in the game.
const char BRUSH_FACE[] = "\x48\x47\x50\x8d\x73\x8f\x91\x91\xcc";
constexpr int FRAME_MS = 16;

int givenUp = 0;                    // the window was closed while loading, or the frame bound was reached
int loadingFrameLimit = -1;         // --frames: unfinished loading-screen frames allowed; -1 no bound
int ranOut = 0;                     // the frame bound was reached
std::string neverLoaded;            // files given up on when the bound was reached
int notRequested = 0;               // retried loads skipped after that
int lastFrameTick = 0;
std::set<std::string> reported;     // files already named on stderr

int HandleCount(const AssetRequest& r) { return r.kind == REQUEST_SHEET ? r.count : 1; }

void Request(const AssetRequest& r, int* handles) {
    char path[512];
    if (r.file) std::snprintf(path, sizeof path, "%s%s", MATERIAL_DIR, r.file);
    switch (r.kind) {
    case REQUEST_IMAGE: handles[0] = LoadImage(path); break;
    case REQUEST_SHEET:
        if (LoadImageSheet(path, r.count, r.across, r.down, r.cellWidth, r.cellHeight, handles) != 0)
            for (int i = 0; i < r.count; i++) handles[i] = -1;
        break;
    case REQUEST_FONT: handles[0] = CreateFont(BRUSH_FACE, r.fontSize, r.fontThickness); break;
    case REQUEST_SOUND: handles[0] = LoadSound(path); break;
    case REQUEST_MODEL: handles[0] = LoadModel(path); break;
    }
}

void Release(const AssetRequest& r, int* handles) {
    for (int i = 0; i < HandleCount(r); i++) {
        if (handles[i] < 0) continue;
        switch (r.kind) {
        case REQUEST_IMAGE:
        case REQUEST_SHEET: FreeImage(handles[i]); break;
        case REQUEST_FONT: FreeFont(handles[i]); break;
        case REQUEST_SOUND: FreeSound(handles[i]); break;
        case REQUEST_MODEL: FreeModel(handles[i]); break;
        }
        handles[i] = -1;
    }
}

// What the player reads on stderr: the path, or the font face and size.
std::string Describe(const AssetRequest& r) {
    if (r.kind == REQUEST_FONT)
        return "font HGP行書体 " + std::to_string(r.fontSize) + "/" + std::to_string(r.fontThickness);
    return std::string(MATERIAL_DIR) + r.file;
}

// The on-screen text is Shift-JIS; file names are UTF-8. ASCII passes through, the few kanji and
// katakana of the game's file names are mapped, anything else shows as '?'.
void FileNameToSjis(const char* utf8, char* out, size_t capacity) {
    static const struct {
        const char* utf8;
        const char* sjis;
    } kMap[] = {
        {"真", "\x90\x5e"}, {"魔", "\x96\x82"}, {"法", "\x96\x40"}, {"陣", "\x90\x77"},
        {"画", "\x89\xe6"}, {"像", "\x91\x9c"}, {"カ", "\x83\x4a"}, {"ッ", "\x83\x62"},
        {"ト", "\x83\x67"}, {"イ", "\x83\x43"}, {"ン", "\x83\x93"},
    };
    size_t used = 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s && used + 3 < capacity) {
        if (*s < 0x80) {
            out[used++] = static_cast<char>(*s++);
            continue;
        }
        int length = *s >= 0xF0 ? 4 : *s >= 0xE0 ? 3 : 2;
        const char* mapped = "?";
        for (const auto& m : kMap)
            if (std::strncmp(reinterpret_cast<const char*>(s), m.utf8, 3) == 0) mapped = m.sjis;
        for (const char* c = mapped; *c; c++) out[used++] = *c;
        for (int i = 0; i < length && *s; i++) s++;
    }
    out[used] = 0;
}

void ShowMissing(const AssetRequest& r) {
    char name[160];
    if (r.kind == REQUEST_FONT) std::snprintf(name, sizeof name, "%s %d/%d", BRUSH_FACE, r.fontSize, r.fontThickness);
    else FileNameToSjis(r.file, name, sizeof name);
    SetLoadingScreenMissing(name);
}

void ReportOnce(const AssetRequest& r, const char* what) {
    std::string described = Describe(r);
    if (!reported.insert(described).second) return;
    const char* reason = r.kind == REQUEST_FONT ? "" : AssetLoadError(described.c_str());
    if (*reason) std::fprintf(stderr, "wandfire: cannot load %s (%s); %s\n", described.c_str(), reason, what);
    else std::fprintf(stderr, "wandfire: cannot load %s; %s\n", described.c_str(), what);
}

// One loading-screen frame, window messages, and the rest of a 16 ms frame. 0 once the window is
// closed or the loading-frame bound is reached.
int WaitingFrame() {
    LoadingScreenFrame();
    if (ProcessMessages() == -1) givenUp = 1;
    if (LoadingRanOut()) givenUp = 1;
    WaitOutLoadingFrame();
    return !givenUp;
}

// Remembers a load that was still pending or failing when the bound was reached.
void NoteNeverLoaded(const AssetRequest& r) {
    if (!ranOut) return;
    const std::string described = Describe(r);
    if (neverLoaded.find(described) != std::string::npos) return;
    if (!neverLoaded.empty()) neverLoaded += ", ";
    neverLoaded += described;
    const char* reason = r.kind == REQUEST_FONT ? "" : AssetLoadError(described.c_str());
    neverLoaded += *reason ? std::string(" (") + reason + ")" : std::string(" (still loading)");
}

}  // namespace

void WaitOutLoadingFrame() {
    int now = GetTickMs();
    int wait = lastFrameTick + FRAME_MS - now;
    if (wait > FRAME_MS) wait = FRAME_MS;
    if (wait > 0) WaitMs(wait);
    lastFrameTick = GetTickMs();
}

AssetRequest ImageRequest(const char* file) { return {REQUEST_IMAGE, file, 1, 1, 1, 0, 0, 0, 0}; }

AssetRequest SheetRequest(const char* file, int count, int across, int down, int cellWidth, int cellHeight) {
    return {REQUEST_SHEET, file, count, across, down, cellWidth, cellHeight, 0, 0};
}

AssetRequest FontRequest(int size, int thickness) { return {REQUEST_FONT, nullptr, 1, 1, 1, 0, 0, size, thickness}; }
AssetRequest SoundRequest(const char* file) { return {REQUEST_SOUND, file, 1, 1, 1, 0, 0, 0, 0}; }
AssetRequest ModelRequest(const char* file) { return {REQUEST_MODEL, file, 1, 1, 1, 0, 0, 0, 0}; }

int LoadWithRetry(const AssetRequest& request, int* handles) {
    for (int i = 0; i < HandleCount(request); i++) handles[i] = -1;
    if (givenUp && ranOut) notRequested++;
    int failed = 0;
    while (!givenUp) {
        Request(request, handles);
        while (AssetState(handles[0]) == ASSET_LOADING)
            if (!WaitingFrame()) {
                NoteNeverLoaded(request);
                return -1;
            }
        if (AssetState(handles[0]) == ASSET_READY) {
            if (failed) SetLoadingScreenMissing(nullptr);
            return 0;
        }
        // Failed: say so once, keep the loading screen up, and ask again next frame.
        if (!failed) {
            failed = 1;
            ReportOnce(request, "waiting for it (retrying every frame)");
            ShowMissing(request);
        }
        Release(request, handles);
        if (!WaitingFrame()) {
            NoteNeverLoaded(request);
            break;
        }
    }
    SetLoadingScreenMissing(nullptr);
    return -1;
}

void LoadAsset(const AssetRequest& request, int* handles, LoadMode mode) {
    if (mode == LOAD_RETRY) {
        LoadWithRetry(request, handles);
        return;
    }
    if (mode == LOAD_AGAIN) Release(request, handles);
    Request(request, handles);
    // A synchronous failure is known at once; an asynchronous one is checked once loading is over.
    if (AssetState(handles[0]) == ASSET_FAILED) ReportLoadFailure(request);
}

void ReportLoadFailure(const AssetRequest& request) { ReportOnce(request, "it is left out"); }

void SetLoadingFrameLimit(int frames) { loadingFrameLimit = frames; }

int LoadingRanOut() {
    // Only a wait for a failed file counts: --frames 0 still loads a complete set of files.
    if (loadingFrameLimit >= 0 && loadingFramesRetrying > 0 && loadingFramesRetrying >= loadingFrameLimit) ranOut = 1;
    return ranOut;
}

std::string NeverLoadedDescription() {
    std::string text = neverLoaded;
    const int pending = PendingLoadCount();
    if (pending > 0)
        text += (text.empty() ? "" : "; ") + std::to_string(pending) + " file(s) still loading";
    if (notRequested > 0)
        text += (text.empty() ? "" : "; ") + std::to_string(notRequested) + " more not requested";
    return text.empty() ? "nothing (loading was about to finish)" : text;
}

void ResetLoadWithRetry() {
    givenUp = 0;
    loadingFrameLimit = -1;
    ranOut = 0;
    neverLoaded.clear();
    notRequested = 0;
    loadingFramesRetrying = 0;
    reported.clear();
    SetLoadingScreenMissing(nullptr);
}
