// Non-blocking opens of regular files, bounded whole-file reads and escaped excerpts.
#include "play/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Opens first and checks the type with fstat on the descriptor, so the file tested is the one
// later read even if the path is replaced in between. ReadRegularFile gets its descriptor here; on
// success the caller owns it and must close it.
int OpenRegularFile(const std::string& path, std::string& error) {
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        // Saved because strerror and close may both change errno, which callers read after a -1.
        const int why = errno;
        error = std::strerror(why);
        close(fd);
        errno = why;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        const int folder = S_ISDIR(info.st_mode);
        error = folder ? "a folder, not a file" : "not a regular file";
        close(fd);
        errno = folder ? EISDIR : EINVAL;
        return -1;
    }
    // A regular file never blocks; plain reads from here on.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    const int fd = OpenRegularFile(path, error);
    if (fd < 0) return -1;
    char chunk[65536];
    int failed = 0;
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::strerror(errno);
            failed = 1;
            break;
        }
        if (got == 0) break;
        // Tested before appending, so out never exceeds maxBytes: with a limit of 100000, chunks
        // of 65536 and 34464 bytes pass, and one more byte fails.
        if (out.size() + static_cast<size_t>(got) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            failed = 1;
            break;
        }
        out.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    // A failure midway leaves no partial contents for the caller.
    if (failed) out.clear();
    return failed ? -1 : 0;
}

std::string TerminalExcerpt(const std::string& text, size_t maxBytes) {
    std::string out;
    size_t i = 0;
    // The limit counts input bytes, and each may grow to four characters: a, newline, b with
    // maxBytes 2 gives a\x0A...
    for (; i < text.size() && i < maxBytes; i++) {
        // Unsigned, so that byte 0x83 prints as 83 and not as a sign-extended negative.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    if (i < text.size()) out += "...";
    return out;
}
