// Images and sheets: files decoded to RGBA (on the worker while asynchronous loading is on),
// uploaded as one GL texture per file; every sheet cell is a sub-rectangle of its file's texture.
#include <SDL_image.h>

#include <cstdio>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

std::vector<TextureRec> textures;

SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

void UploadTexture(GLuint id, SDL_Surface* rgba) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    drawCounters.uploads++;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Nearest sampling: pixel-exact sprites, and no bleeding between neighbouring sheet cells.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

int CreateTexture(SDL_Surface* rgba, int refs) {
    int index = -1;
    for (size_t i = 0; i < textures.size(); i++)
        if (textures[i].id == 0) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        textures.emplace_back();
        index = static_cast<int>(textures.size()) - 1;
    }
    TextureRec& t = textures[index];
    glGenTextures(1, &t.id);
    UploadTexture(t.id, rgba);
    t.width = rgba->w;
    t.height = rgba->h;
    t.refs = refs;
    return index;
}

void ReleaseTexture(int index) {
    if (index < 0 || index >= static_cast<int>(textures.size())) return;
    TextureRec& t = textures[index];
    if (--t.refs > 0) return;
    FlushBatch();   // quads drawn this frame may still use it
    if (t.id) glDeleteTextures(1, &t.id);
    t = TextureRec();
}

namespace {

constexpr int MIN_OPAQUE_BLOCK_AREA = 64 * 64;   // as small as a cover worth clipping against

// Finds the part of a cell with any alpha at all, and whether it (and the whole cell) is opaque.
void MeasureAlpha(const SDL_Surface* rgba, int x, int y, int w, int h, AssetSlot& slot) {
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int j = 0; j < h; j++) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + (y + j) * rgba->pitch + x * 4;
        for (int i = 0; i < w; i++) {
            if (row[i * 4 + 3] == 0) continue;
            if (i < x0) x0 = i;
            if (i >= x1) x1 = i + 1;
            if (j < y0) y0 = j;
            y1 = j + 1;
        }
    }
    if (x1 <= x0 || y1 <= y0) x0 = y0 = x1 = y1 = 0;
    int opaque = x1 > x0;
    for (int j = y0; j < y1 && opaque; j++) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + (y + j) * rgba->pitch + x * 4;
        for (int i = x0; i < x1; i++)
            if (row[i * 4 + 3] != 255) {
                opaque = 0;
                break;
            }
    }
    slot.trimX0 = x0;
    slot.trimY0 = y0;
    slot.trimX1 = x1;
    slot.trimY1 = y1;
    slot.trimOpaque = opaque;
    slot.allOpaque = opaque && x0 == 0 && y0 == 0 && x1 == w && y1 == h;
}

// The largest rectangle of texels with alpha 255 (the classic histogram-and-stack search: for each
// row, the run of opaque texels above each column, and the widest rectangle under that skyline).
// Cells too small to hide much are not searched.
void FindOpaqueBlock(const SDL_Surface* rgba, int x, int y, int w, int h, AssetSlot& slot) {
    slot.blockX0 = slot.blockY0 = slot.blockX1 = slot.blockY1 = 0;
    if (w * h < MIN_OPAQUE_BLOCK_AREA) return;
    std::vector<int> heights(w + 1, 0), stack;
    stack.reserve(w + 1);
    long best = 0;
    for (int j = 0; j < h; j++) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + (y + j) * rgba->pitch + x * 4;
        for (int i = 0; i < w; i++) heights[i] = row[i * 4 + 3] == 255 ? heights[i] + 1 : 0;
        stack.clear();
        for (int i = 0; i <= w; i++) {   // heights[w] stays 0 and empties the stack
            while (!stack.empty() && heights[stack.back()] >= heights[i]) {
                const int top = heights[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(top) * (i - left);
                if (area > best) {
                    best = area;
                    slot.blockX0 = left;
                    slot.blockX1 = i;
                    slot.blockY0 = j + 1 - top;
                    slot.blockY1 = j + 1;
                }
            }
            stack.push_back(i);
        }
    }
    if (best < MIN_OPAQUE_BLOCK_AREA) slot.blockX0 = slot.blockY0 = slot.blockX1 = slot.blockY1 = 0;
}

}  // namespace

void DecodeImageJob(LoadJob& job) {
    job.surface = ToRgba(IMG_Load(job.path.c_str()));
    if (!job.surface) {
        job.error = IMG_GetError();
        return;
    }
    if (job.cellWidth > 0 &&
        (job.across * job.cellWidth > job.surface->w || job.down * job.cellHeight > job.surface->h)) {
        job.error = "image is " + std::to_string(job.surface->w) + "x" +
                    std::to_string(job.surface->h) + ", smaller than its " +
                    std::to_string(job.across) + "x" + std::to_string(job.down) + " cells of " +
                    std::to_string(job.cellWidth) + "x" + std::to_string(job.cellHeight);
        SDL_FreeSurface(job.surface);
        job.surface = nullptr;
        return;
    }
    job.ok = 1;
}

namespace {

// An image wider or taller than the driver's largest texture cannot be drawn: it fails to load.
void RejectOversizedImage(LoadJob& job) {
    static GLint limit = 0;
    if (!job.ok || !job.surface || !screen.window) return;
    if (limit == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (limit <= 0 || (job.surface->w <= limit && job.surface->h <= limit)) return;
    job.error = "image is " + std::to_string(job.surface->w) + "x" + std::to_string(job.surface->h) +
                ", larger than the graphics driver's texture limit of " + std::to_string(limit) + " pixels";
    job.ok = 0;
}

}  // namespace

namespace {

void SetMagnification(int texture, int smooth) {
    if (texture < 0 || texture >= static_cast<int>(textures.size()) || !textures[texture].id) return;
    glBindTexture(GL_TEXTURE_2D, textures[texture].id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

}  // namespace

void FinishImageJob(LoadJob& job) {
    RejectOversizedImage(job);
    int owned = 0;
    for (size_t i = 0; i < job.handles.size(); i++) owned += JobOwnsHandle(job, i) ? 1 : 0;
    if (!job.ok || !screen.window) {
        if (owned > 0) ReportLoadError(job.path, job.ok ? "no window" : job.error);
        for (size_t i = 0; i < job.handles.size(); i++)
            if (JobOwnsHandle(job, i)) FindSlot(job.handles[i], KIND_IMAGE)->state = ASSET_FAILED;
    } else if (owned > 0) {
        int texture = CreateTexture(job.surface, owned);
        const float tw = static_cast<float>(job.surface->w), th = static_cast<float>(job.surface->h);
        for (size_t i = 0; i < job.handles.size(); i++) {
            if (!JobOwnsHandle(job, i)) continue;
            AssetSlot* slot = FindSlot(job.handles[i], KIND_IMAGE);
            int x = 0, y = 0, w = job.surface->w, h = job.surface->h;
            if (job.cellWidth > 0) {
                x = static_cast<int>(i) % job.across * job.cellWidth;
                y = static_cast<int>(i) / job.across * job.cellHeight;
                w = job.cellWidth;
                h = job.cellHeight;
            }
            slot->texture = texture;
            slot->u0 = x / tw;
            slot->v0 = y / th;
            slot->u1 = (x + w) / tw;
            slot->v1 = (y + h) / th;
            slot->width = w;
            slot->height = h;
            slot->cellX = x;
            slot->cellY = y;
            MeasureAlpha(job.surface, x, y, w, h, *slot);
            FindOpaqueBlock(job.surface, x, y, w, h, *slot);
            slot->state = ASSET_READY;
            if (slot->smooth) SetMagnification(texture, 1);
        }
    }
    if (job.surface) SDL_FreeSurface(job.surface);
    job.surface = nullptr;
}

}  // namespace sdlbk

using namespace sdlbk;

int LoadImage(const char* path) {
    return LoadOneFile(KIND_IMAGE, JOB_IMAGE, path);
}

int LoadImageSheet(const char* path, int count, int across, int down, int cellWidth, int cellHeight,
                   int* handles) {
    if (!handles || count <= 0) return -1;
    for (int i = 0; i < count; i++) handles[i] = -1;
    if (!path || !screen.window || across <= 0 || down <= 0 || cellWidth <= 0 || cellHeight <= 0 ||
        count > across * down) {
        std::fprintf(stderr, "wandfire: bad sheet geometry for %s\n", path ? path : "(null)");
        return -1;
    }
    LoadJob* job = new LoadJob;
    job->kind = JOB_IMAGE;
    job->path = FullPath(path);
    job->count = count;
    job->across = across;
    job->down = down;
    job->cellWidth = cellWidth;
    job->cellHeight = cellHeight;
    for (int i = 0; i < count; i++) {
        handles[i] = NewSlot(KIND_IMAGE);
        job->handles.push_back(handles[i]);
    }
    SubmitJob(job);
    if (FindSlot(handles[0], KIND_IMAGE)->state == ASSET_FAILED) {
        for (int i = 0; i < count; i++) {
            ReleaseSlot(handles[i]);
            handles[i] = -1;
        }
        return -1;
    }
    return 0;
}

void FreeImage(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_IMAGE);
    if (!slot) return;
    if (slot->texture >= 0) ReleaseTexture(slot->texture);
    ReleaseSlot(handle);
}

void SetImageSmoothing(int handle, int smooth) {
    AssetSlot* slot = FindSlot(handle, KIND_IMAGE);
    if (!slot) return;
    slot->smooth = smooth ? 1 : 0;
    if (slot->state != ASSET_READY) return;   // applied when its file is ready
    FlushBatch();   // quads already queued keep the sampling they were drawn with
    SetMagnification(slot->texture, slot->smooth);
}

int GetImageSize(int handle, int* width, int* height) {
    AssetSlot* slot = FindSlot(handle, KIND_IMAGE);
    if (!slot || slot->state != ASSET_READY) return -1;
    if (width) *width = slot->width;
    if (height) *height = slot->height;
    return 0;
}
