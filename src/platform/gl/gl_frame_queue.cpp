// The frame queue: 2D runs and model draws recorded in the game's order and run together, with the
// parts that later opaque rectangles paint over cut away first (scissor), so hidden pixels cost nothing.
#include "platform/gl/gl_core.h"

namespace glcore {
namespace {

constexpr int MAX_COMMANDS = 4096;
constexpr int MAX_MODEL_DRAWS = 256;
constexpr int MAX_COVERS = 32;
constexpr int MIN_COVER_AREA = 64 * 64;   // smaller opaque quads are not worth clipping against
constexpr int MAX_LATE_DELETES = 256;

enum CommandKind { COMMAND_2D, COMMAND_MODEL, COMMAND_FILL, COMMAND_CLEAR };

struct Command {
    CommandKind kind = COMMAND_2D;
    GLuint texture = 0;         // of a 2D run; a fill's or clear's colour (0xRRGGBB)
    int additive = 0, opaque = 0;
    int first = 0, count = 0;   // vertices of a 2D run; the model draw's index for a model
    ScreenRect area{0, 0, 0, 0};
};

struct Cover {
    ScreenRect rect;
    int command;     // covers what the commands before this one drew
    int depthSafe;   // no model drawn after it reads the depth beneath it
};

struct FrameQueue {
    Command commands[MAX_COMMANDS];
    int commandCount = 0;
    ModelDrawParams models[MAX_MODEL_DRAWS];
    int modelCount = 0;
    Cover covers[MAX_COVERS];
    int coverCount = 0;
    GLuint lateDeletes[MAX_LATE_DELETES];
    int lateDeleteCount = 0;
} queue;

const ScreenRect FULL_SCREEN{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

ScreenRect OnScreen(const ScreenRect& r) {
    ScreenRect c{r.x0 < 0 ? 0 : r.x0, r.y0 < 0 ? 0 : r.y0, r.x1 > SCREEN_WIDTH ? SCREEN_WIDTH : r.x1,
                 r.y1 > SCREEN_HEIGHT ? SCREEN_HEIGHT : r.y1};
    if (c.x1 < c.x0) c.x1 = c.x0;
    if (c.y1 < c.y0) c.y1 = c.y0;
    return c;
}

bool Empty(const ScreenRect& r) { return r.x1 <= r.x0 || r.y1 <= r.y0; }

bool SameRect(const ScreenRect& a, const ScreenRect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
    return {a.x0 < b.x0 ? a.x0 : b.x0, a.y0 < b.y0 ? a.y0 : b.y0, a.x1 > b.x1 ? a.x1 : b.x1,
            a.y1 > b.y1 ? a.y1 : b.y1};
}

// Takes from area what the cover hides, as far as the rest is still one rectangle.
void CutAway(ScreenRect& area, const ScreenRect& c) {
    if (c.y0 <= area.y0 && c.y1 >= area.y1) {   // spans the area's height: trim a side
        if (c.x0 <= area.x0 && c.x1 > area.x0) area.x0 = c.x1;
        else if (c.x1 >= area.x1 && c.x0 < area.x1) area.x1 = c.x0;
    }
    if (Empty(area)) return;
    if (c.x0 <= area.x0 && c.x1 >= area.x1) {   // spans its width: trim the top or bottom
        if (c.y0 <= area.y0 && c.y1 > area.y0) area.y0 = c.y1;
        else if (c.y1 >= area.y1 && c.y0 < area.y1) area.y1 = c.y0;
    }
}

// Shrinks every command's area by the covers recorded after it, last command first. Depth written
// under a cover matters only to a model drawn after that cover, so such covers leave models alone;
// when the frame goes on after this run, unseen models may follow every cover.
void ClipHiddenParts(bool frameEnd) {
    Cover active[MAX_COVERS];
    int activeCount = 0;
    int next = queue.coverCount - 1;
    bool modelLater = !frameEnd;
    for (int i = queue.commandCount - 1; i >= 0; i--) {
        while (next >= 0 && queue.covers[next].command > i) {
            active[activeCount] = queue.covers[next];
            active[activeCount].depthSafe = !modelLater;
            activeCount++;
            next--;
        }
        Command& c = queue.commands[i];
        const bool model = c.kind == COMMAND_MODEL;
        // Two passes, as a cut by one cover can make another span what is left.
        for (int pass = 0; pass < 2 && !Empty(c.area); pass++)
            for (int k = 0; k < activeCount && !Empty(c.area); k++)
                if (!model || active[k].depthSafe) CutAway(c.area, active[k].rect);
        if (model) modelLater = true;
    }
    // A clear whose colour ends up hidden everywhere, followed at once by a fill, can clear to the
    // fill's colour instead: outside the fill everything is hidden, inside it the colour is the same.
    for (int i = 0; i + 1 < queue.commandCount; i++) {
        Command& c = queue.commands[i];
        Command& next = queue.commands[i + 1];
        if (c.kind == COMMAND_CLEAR && Empty(c.area) && next.kind == COMMAND_FILL) {
            c.texture = next.texture;
            next.area = ScreenRect{0, 0, 0, 0};
        }
    }
}

void SetScissor(const ScreenRect& r, ScreenRect& current) {
    if (SameRect(r, current)) return;
    // GL counts rows from the bottom of the back buffer; the screen's top row is its last.
    glScissor(r.x0, SCREEN_HEIGHT - r.y1, r.x1 - r.x0, r.y1 - r.y0);
    current = r;
}

void SetClearColor(uint32_t rgb) {
    glClearColor(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                 1.0f);
}

void DeleteLateTextures() {
    if (queue.lateDeleteCount > 0) glDeleteTextures(queue.lateDeleteCount, queue.lateDeletes);
    queue.lateDeleteCount = 0;
}

void RunQueue(bool frameEnd) {
    if (queue.commandCount == 0) {
        ClearBatchedVertices();
        DeleteLateTextures();
        return;
    }
    ClipHiddenParts(frameEnd);
    glBindFramebuffer(GL_FRAMEBUFFER, core.target);
    glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (BatchedVertexCount() > 0) UploadBatchedVertices();
    glEnable(GL_SCISSOR_TEST);
    ScreenRect scissor{-1, -1, -1, -1};
    bool in2D = false;
    for (int i = 0; i < queue.commandCount; i++) {
        const Command& c = queue.commands[i];
        if (c.kind == COMMAND_CLEAR) {
            // Colour and depth of the whole back buffer, even where the colour will not show.
            glDisable(GL_SCISSOR_TEST);
            SetClearColor(c.texture);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_SCISSOR_TEST);
            continue;
        }
        if (Empty(c.area)) continue;
        SetScissor(c.area, scissor);
        if (c.kind == COMMAND_MODEL) {
            // The models drawn one after another under the same scissor run together.
            const ModelDrawParams* group[MAX_MODEL_DRAWS];
            int count = 0;
            group[count++] = &queue.models[c.first];
            while (i + 1 < queue.commandCount && queue.commands[i + 1].kind == COMMAND_MODEL &&
                   SameRect(queue.commands[i + 1].area, c.area))
                group[count++] = &queue.models[queue.commands[++i].first];
            RunModelDraws(group, count);
            in2D = false;
            continue;
        }
        if (c.kind == COMMAND_FILL) {
            // Clearing the scissored rectangle writes what the opaque quad would have.
            SetClearColor(c.texture);
            glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        if (!in2D) Begin2D();
        in2D = true;
        DrawBatchRange(c.first, c.count, c.texture, c.additive, c.opaque);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    queue.commandCount = 0;
    queue.modelCount = 0;
    queue.coverCount = 0;
    ClearBatchedVertices();
    DeleteLateTextures();
}

}  // namespace

void QueueTriangles(GLuint texture, int additive, int opaque, int first, int count,
                    const ScreenRect& bounds) {
    const ScreenRect area = OnScreen(bounds);
    if (queue.commandCount > 0) {
        Command& last = queue.commands[queue.commandCount - 1];
        if (last.kind == COMMAND_2D && last.texture == texture && last.additive == additive &&
            last.first + last.count == first) {
            last.count += count;
            last.opaque = last.opaque && opaque;
            last.area = Union(last.area, area);
            return;
        }
    }
    queue.commands[queue.commandCount++] = {COMMAND_2D, texture, additive, opaque, first, count, area};
}

void QueueClear() {
    if (QueueFull()) FlushBatch();
    Command c;
    c.kind = COMMAND_CLEAR;
    c.texture = 0;   // black
    c.area = FULL_SCREEN;
    queue.commands[queue.commandCount++] = c;
}

void QueueFill(const ScreenRect& rect, uint32_t color) {
    Command c;
    c.kind = COMMAND_FILL;
    c.texture = color & 0xFFFFFF;
    c.area = OnScreen(rect);
    queue.commands[queue.commandCount++] = c;
}

void RecordCover(const ScreenRect& rect) {
    const ScreenRect r = OnScreen(rect);
    if (queue.commandCount == 0 || Empty(r)) return;
    const int area = (r.x1 - r.x0) * (r.y1 - r.y0);
    if (area < MIN_COVER_AREA) return;
    Cover cover{r, queue.commandCount - 1, 1};
    if (queue.coverCount < MAX_COVERS) {
        queue.covers[queue.coverCount++] = cover;
        return;
    }
    // Full: the newest covers hide the most, so the oldest one gives way.
    for (int i = 1; i < MAX_COVERS; i++) queue.covers[i - 1] = queue.covers[i];
    queue.covers[MAX_COVERS - 1] = cover;
}

void QueueModelDraw(const ModelDrawParams& params) {
    if (queue.modelCount == MAX_MODEL_DRAWS || queue.commandCount == MAX_COMMANDS) FlushBatch();
    queue.models[queue.modelCount] = params;
    Command c;
    c.kind = COMMAND_MODEL;
    c.first = queue.modelCount++;
    c.area = FULL_SCREEN;
    queue.commands[queue.commandCount++] = c;
}

bool QueueFull() { return queue.commandCount == MAX_COMMANDS; }

void FlushBatch() { RunQueue(false); }

void FlushFrame() { RunQueue(true); }

void DeleteTextureLater(GLuint id) {
    if (!id) return;
    if (queue.lateDeleteCount == MAX_LATE_DELETES) FlushBatch();
    if (queue.commandCount == 0) {
        glDeleteTextures(1, &id);
        return;
    }
    queue.lateDeletes[queue.lateDeleteCount++] = id;
}

}  // namespace glcore
