// Images and sheets: files decoded to RGBA (on the worker while asynchronous loading is on), handed
// to the drawing core on the main thread, which makes one texture of each file and cuts its cells.
#include <SDL_image.h>

#include <cstdio>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

// Takes over the surface passed in: the result is either that same surface or a converted one with
// the original freed, so callers keep only the returned pointer. Null passes through, which lets
// an IMG_Load result go straight in; a failed conversion also gives null.
SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// The image only points at the surface's pixels, so the surface must stay alive while it is in
// use. The pitch goes along because rows may be padded beyond width * 4 bytes.
glcore::RgbaImage SurfacePixels(const SDL_Surface* rgba) {
    glcore::RgbaImage image;
    image.pixels = static_cast<const uint8_t*>(rgba->pixels);
    image.width = rgba->w;
    image.height = rgba->h;
    image.pitch = rgba->pitch;
    return image;
}

// Makes no GL calls, so it can run off the main thread. It ends either with ok set and a surface,
// or with an error text and no surface.
void DecodeImageJob(LoadJob& job) {
    job.surface = ToRgba(IMG_Load(job.path.c_str()));
    if (!job.surface) {
        job.error = IMG_GetError();
        return;
    }
    job.error = glcore::SheetSizeError(job.surface->w, job.surface->h, job.across, job.down, job.cellWidth,
                                       job.cellHeight);
    if (!job.error.empty()) {
        SDL_FreeSurface(job.surface);
        job.surface = nullptr;
        return;
    }
    job.ok = 1;
}

void FinishImageJob(LoadJob& job) {
    // An image wider or taller than the driver's largest texture cannot be drawn: it fails to load.
    if (job.ok && job.surface && screen.window) {
        job.error = glcore::TextureSizeError(job.surface->w, job.surface->h);
        job.ok = job.error.empty();
    }
    // Keeps each handle at its own index, with -1 for those the job does not own: handles 5, 6, 7
    // without 6 become 5, -1, 7. Closing the gap would shift the later handles to other cells.
    std::vector<int> owned(job.handles.size(), -1);
    int ownedCount = 0;
    for (size_t i = 0; i < job.handles.size(); i++)
        if (JobOwnsHandle(job, i)) {
            owned[i] = job.handles[i];
            ownedCount++;
        }
    if (!job.ok || !screen.window) {
        // A job that owns none of its handles fails silently, since nobody is waiting for the
        // result.
        if (ownedCount > 0) ReportLoadError(job.path, job.ok ? "no window" : job.error);
        for (int handle : owned)
            if (handle >= 0) FindSlot(handle, KIND_IMAGE)->state = ASSET_FAILED;
    } else if (ownedCount > 0) {
        glcore::FillImageSlots(SurfacePixels(job.surface), owned.data(), static_cast<int>(owned.size()),
                               job.across, job.cellWidth, job.cellHeight);
    }
    if (job.surface) SDL_FreeSurface(job.surface);
    job.surface = nullptr;
}

}  // namespace sdlbk

using namespace sdlbk;

int LoadImage(const char* path) {
    return LoadOneFile(KIND_IMAGE, JOB_IMAGE, path);
}

// Returns 0 once the load is accepted, which with asynchronous loading does not mean it is
// decoded; a slot can still fail later. When it returns -1 after the first argument check, every
// handle is -1.
int LoadImageSheet(const char* path, int count, int across, int down, int cellWidth, int cellHeight,
                   int* handles) {
    if (!handles || count <= 0) return -1;
    for (int i = 0; i < count; i++) handles[i] = -1;
    if (!screen.window || !glcore::SheetGeometryOk(path, count, across, down, cellWidth, cellHeight)) return -1;
    LoadJob* job = new LoadJob;
    job->kind = JOB_IMAGE;
    job->path = FullPath(path);
    job->count = count;
    job->across = across;
    job->down = down;
    job->cellWidth = cellWidth;
    job->cellHeight = cellHeight;
    // The handles must be in the job before it is submitted, because FinishImageJob matches them
    // to cells by their order.
    for (int i = 0; i < count; i++) {
        handles[i] = NewSlot(KIND_IMAGE);
        job->handles.push_back(handles[i]);
    }
    SubmitJob(job);
    // A load that ran at once may have failed already. Looking at the first slot is enough, as
    // FinishImageJob fails all owned handles together.
    if (FindSlot(handles[0], KIND_IMAGE)->state == ASSET_FAILED) {
        for (int i = 0; i < count; i++) {
            ReleaseSlot(handles[i]);
            handles[i] = -1;
        }
        return -1;
    }
    return 0;
}
