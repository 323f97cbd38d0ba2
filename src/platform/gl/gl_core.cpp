// Start-up and shutdown of the drawing core, the detail level, shader building, the frame's start
// and end, the handle table and the drawing counters.
#include "platform/gl/gl_core.h"

#include <cstdio>
#include <map>

#include "platform/common/text_capture.h"

namespace glcore {

// State the whole drawing core shares: InitCore fills it before the batcher and models build their
// programs, and ShutdownCore takes it down after flushing what is queued. Between those two,
// BeginFrame and EndFrame bracket a frame's draws, while the handle table gives out numbered slots
// whose generation tells one use of a number from the next.
CoreState core;
DrawCounters drawCounters;

namespace {

DrawCounters lastFrame;

// One white RGBA pixel, so the pitch is 4 bytes. Sampling it gives 1 in each channel, so the
// sprite shader's product leaves just the tint, and BatchQuad compares against this texture to
// turn plain boxes into fills.
void CreateWhiteTexture() {
    static const uint8_t white[4] = {255, 255, 255, 255};
    RgbaImage image;
    image.pixels = white;
    image.width = image.height = 1;
    image.pitch = 4;
    glGenTextures(1, &core.whiteTexture);
    UploadTexture(core.whiteTexture, image);
}

// Whether the renderer string names a rasteriser that runs on the processor.
bool SoftwareRenderer(const char* renderer) {
    if (!renderer) return false;
    std::string name(renderer);
    // Lower-cases ASCII by hand, independent of the locale, so the lower-case names below match
    // however the driver spells them.
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const char* soft : {"llvmpipe", "softpipe", "swiftshader"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

GLuint Compile(GLenum type, const char* body, const char* what) {
    // The header has to come first because GLSL accepts #version only ahead of other code, and the
    // bodies carry none.
    const std::string source = core.shaderHeader + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "wandfire: %s shader does not compile: %s\n", what, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// ---- Handle table ----
std::vector<AssetSlot> slots;
std::vector<int> freeSlots;
std::map<std::string, std::string> loadErrors;

}  // namespace

// An explicit high or low request wins; any other value is decided by the renderer's name, and a
// null name counts as hardware, giving high.
int ResolveDetail(int requested, const char* renderer) {
    if (requested == DETAIL_HIGH || requested == DETAIL_LOW) return requested;
    return SoftwareRenderer(renderer) ? DETAIL_LOW : DETAIL_HIGH;
}

int InitCore(const char* shaderHeader, int detail, const char* renderer, const char* dataDir) {
    // Must be set before InitBatcher, whose shaders are compiled with this header in front.
    core.shaderHeader = shaderHeader ? shaderHeader : "";
    core.dataDir = dataDir ? dataDir : ".";
    core.lowDetail = ResolveDetail(detail, renderer) == DETAIL_LOW;
    core.target = 0;
    CreateWhiteTexture();
    InitBatcher();
    InitModels();
    core.ready = 1;
    return 0;
}

void ShutdownCore() {
    if (!core.ready) return;
    // Queued draws refer to textures and the batcher's buffers, so they go out before any of those
    // are deleted.
    FlushBatch();
    FreeAllTextCache();
    ShutdownModels();
    ShutdownBatcher();
    for (TextureRec& t : textures) {
        if (t.id) glDeleteTextures(1, &t.id);
        t = TextureRec();
    }
    if (core.whiteTexture) glDeleteTextures(1, &core.whiteTexture);
    core.whiteTexture = 0;
    core.ready = 0;
}

// With a data directory "data", "a.png" becomes "data/a.png"; absolute paths, and all paths when
// the directory is empty or ".", stay as they are. A null path gives an empty string.
std::string FullPath(const char* path) {
    if (!path) return std::string();
    if (path[0] == '/' || core.dataDir.empty() || core.dataDir == ".") return path;
    return core.dataDir + "/" + path;
}

GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const char* const* attributes,
                    int attributeCount, const char* what) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, what);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect only at link time, so they are bound before it. The array order is the
    // location: InitBatcher's aPos, aUv, aColor and aFlags become 0 to 3, matching its attribute
    // pointers.
    for (int i = 0; i < attributeCount; i++) glBindAttribLocation(program, i, attributes[i]);
#ifndef __EMSCRIPTEN__
    // GLSL 1.30 has no layout qualifiers; ES 3.00 puts a lone output at 0 by itself.
    glBindFragDataLocation(program, 0, "fragColor");
#endif
    glLinkProgram(program);
    // Still attached, the shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "wandfire: %s shaders do not link: %s\n", what, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void BeginFrame() {
    FlushBatch();
    QueueClear();
    ClearCapturedTexts();
}

void EndFrame() { FlushFrame(); }

void EndFrameCounters() {
    // The finished frame is copied before the counters restart, so LastFrameDrawStats never
    // reports a half-counted frame.
    lastFrame = drawCounters;
    drawCounters = DrawCounters();
}

// Reuses the most recently freed handle, otherwise grows the table; the very first call returns 1.
// Growing may move the slots, so pointers from FindSlot must not be kept across this call.
int NewSlot(AssetKind kind) {
    if (slots.empty()) slots.emplace_back();   // handle 0 means "no picture" to the game
    int handle;
    if (!freeSlots.empty()) {
        handle = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slots.emplace_back();
        handle = static_cast<int>(slots.size()) - 1;
    }
    // The generation survives the reset, so a reused handle stays distinguishable from its earlier
    // use.
    const uint32_t generation = slots[handle].generation;
    slots[handle] = AssetSlot();
    slots[handle].generation = generation;
    slots[handle].kind = kind;
    slots[handle].state = ASSET_LOADING;
    return handle;
}

// KIND_NONE as the wanted kind accepts a slot of any kind in use; a free slot, a wrong kind or an
// out-of-range handle gives null.
AssetSlot* FindSlot(int handle, AssetKind kind) {
    if (handle < 0 || handle >= static_cast<int>(slots.size())) return nullptr;
    AssetSlot* slot = &slots[handle];
    if (slot->kind == KIND_NONE || (kind != KIND_NONE && slot->kind != kind)) return nullptr;
    return slot;
}

void ReleaseSlot(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_NONE);
    if (!slot) return;
    // A slot freed at generation 5 is handed out next at 6, so work that noted 5 can tell its
    // handle now means something else.
    const uint32_t generation = slot->generation + 1;
    *slot = AssetSlot();
    slot->generation = generation;
    freeSlots.push_back(handle);
}

uint32_t SlotGeneration(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_NONE);
    return slot ? slot->generation : 0;
}

// The callback gets a reference into the table, which is no longer valid once a NewSlot call
// inside it makes the table grow.
void ForEachSlot(void (*fn)(int handle, AssetSlot& slot)) {
    for (size_t i = 0; i < slots.size(); i++)
        if (slots[i].kind != KIND_NONE) fn(static_cast<int>(i), slots[i]);
}

// The key is the full path, since AssetLoadError looks it up through FullPath; a later error for
// the same path replaces the earlier one.
void ReportLoadError(const std::string& fullPath, const std::string& error) { loadErrors[fullPath] = error; }

}  // namespace glcore

using namespace glcore;

const char* AssetLoadError(const char* path) {
    if (!path) return "";
    auto found = loadErrors.find(FullPath(path));
    return found == loadErrors.end() ? "" : found->second.c_str();
}

FrameDrawStats LastFrameDrawStats() {
    FrameDrawStats stats;
    stats.drawCalls = lastFrame.drawCalls;
    stats.uploads = lastFrame.uploads;
    stats.detail = core.lowDetail ? DETAIL_LOW : DETAIL_HIGH;
    return stats;
}
