// PNG files written whole or not at all.
#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace sdlbk {

namespace {

// An SDL stream that appends everything written to it to a byte vector.
Sint64 BufferSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size()); }

Sint64 BufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only asking where the end is: the encoder writes straight through.
    const Sint64 size = BufferSize(rw);
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
    // SDL_SetError returns -1, which is also how a seek callback reports failure, so this one
    // statement records the reason and refuses the move.
    return SDL_SetError("a PNG being encoded cannot be sought");
}

// The result counts objects, not bytes, as SDL expects: size 4 and count 10 append 40 bytes and
// return 10.
size_t BufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const uint8_t* from = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size * count);
    return count;
}

size_t BufferRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Frees just the stream object; the byte vector belongs to EncodePng's caller, who reads it after
// the close.
int BufferClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

int EncodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& png, std::string& error) {
    // The surface borrows rgba without copying it, so the pixels must outlive it. Rows are packed:
    // a width of 800 gives a pitch of 3200 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* rw = surface ? SDL_AllocRW() : nullptr;
    if (!rw) {
        error = SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        return -1;
    }
    rw->size = BufferSize;
    rw->seek = BufferSeek;
    rw->read = BufferRead;
    rw->write = BufferWrite;
    rw->close = BufferClose;
    rw->hidden.unknown.data1 = &png;
    // The final 1 hands rw over to be closed through BufferClose, so it must not be freed here as
    // well.
    const int result = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (result != 0 || png.empty()) {
        error = std::string("cannot encode the picture: ") + SDL_GetError();
        return -1;
    }
    return 0;
}

// "out/a.png" gives "out", "/a.png" gives "/" and a bare "a.png" gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error) {
    std::vector<uint8_t> png;
    if (EncodePng(rgba, width, height, png, error) != 0) return -1;
    // Sharing the target's folder keeps both names on one file system, which rename needs. mkstemp
    // then fills in the X's in place, so temp holds the real name.
    std::string temp = FolderOf(path) + "/.wandfire-png-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    // mkstemp creates the file readable by its owner alone, and rename would carry that mode over
    // to the target.
    fchmod(fd, 0644);
    int failed = 0;
    // write may take fewer bytes than offered, so done advances by what was accepted and the rest
    // is offered again.
    for (size_t done = 0; !failed && done < png.size();) {
        const ssize_t n = write(fd, png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failed = n < 0 ? errno : ENOSPC;
        else done += static_cast<size_t>(n);
    }
    if (!failed && fsync(fd) != 0) failed = errno;
    // Closes even after an earlier failure, but keeps the first error as the one reported.
    if (close(fd) != 0 && !failed) failed = errno;
    if (!failed && rename(temp.c_str(), path.c_str()) != 0) failed = errno;
    if (failed) {
        unlink(temp.c_str());
        error = std::strerror(failed);
        return -1;
    }
    return 0;
}

}  // namespace sdlbk
