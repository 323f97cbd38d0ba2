// Reading and writing "hiscore.dat": twelve "%d\n" lines, parsed leniently like C's atoi on a
// 256-byte line buffer, and replaced atomically so a failed write never loses the old scores.
#include "shell/hiscore_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "play/game_session.h"
#include "shell/user_paths.h"

namespace {

std::string hiscorePath = DEFAULT_HISCORE_PATH;

// Parses a stream of bytes line by line, so a file of any length needs no more than one line buffer.
struct HiscoreParser {
    int* values;
    int lines = 0;
    char line[HISCORE_LINE_BUFFER - 1];   // what a 256-byte fgets buffer holds of one line
    int length = 0;
    int inLine = 0;
};

int IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Leading white space, an optional sign, then digits; anything else ends the number. Values that
// do not fit an int are clamped to its range.
int ParseLineValue(const char* text, int length) {
    int i = 0;
    while (i < length && IsCSpace(text[i])) i++;
    int negative = 0;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        i++;
    }
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; i++) {
        if (magnitude <= limit) magnitude = magnitude * 10 + (text[i] - '0');
    }
    if (negative) return magnitude >= limit ? INT_MIN : static_cast<int>(-magnitude);
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

void EndLine(HiscoreParser& p) {
    if (p.lines < HISCORE_LINES) p.values[p.lines] = ParseLineValue(p.line, p.length);
    p.lines++;
    p.length = 0;
    p.inLine = 0;
}

// Returns 0 once all twelve lines have been read.
int Feed(HiscoreParser& p, const char* data, size_t size) {
    for (size_t i = 0; i < size && p.lines < HISCORE_LINES; i++) {
        if (data[i] == '\n') {
            EndLine(p);
            continue;
        }
        p.inLine = 1;
        if (p.length < static_cast<int>(sizeof p.line)) p.line[p.length++] = data[i];
    }
    return p.lines < HISCORE_LINES;
}

int Finish(HiscoreParser& p) {
    if (p.inLine && p.lines < HISCORE_LINES) EndLine(p);
    return p.lines < HISCORE_LINES ? p.lines : HISCORE_LINES;
}

void ValuesToState(const int values[HISCORE_LINES]) {
    for (int d = 0; d < 3; d++) {
        session.play.hiscore[d] = values[d];
        for (int stage = 1; stage <= 3; stage++) session.play.practiceBest[stage][d] = values[3 + d * 3 + stage - 1];
    }
}

void StateToValues(const PlayState& scores, int values[HISCORE_LINES]) {
    for (int d = 0; d < 3; d++) {
        values[d] = scores.hiscore[d];
        for (int stage = 1; stage <= 3; stage++) values[3 + d * 3 + stage - 1] = scores.practiceBest[stage][d];
    }
}

int WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

// Makes the rename itself durable; a failure here does not undo the write.
void SyncDirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

void HiscoreDefaults(int values[HISCORE_LINES]) {
    for (int i = 0; i < HISCORE_LINES; i++) values[i] = 0;
    // Stage 1 open for practice at every level, stages 2 and 3 not yet reached.
    for (int d = 0; d < 3; d++) {
        values[3 + d * 3 + 1] = -1;
        values[3 + d * 3 + 2] = -1;
    }
}

int ParseHiscoreText(const char* data, size_t size, int values[HISCORE_LINES]) {
    HiscoreParser parser;
    parser.values = values;
    Feed(parser, data, size);
    return Finish(parser);
}

int FormatHiscoreText(const int values[HISCORE_LINES], char* out, size_t capacity) {
    size_t used = 0;
    for (int i = 0; i < HISCORE_LINES; i++) {
        int n = std::snprintf(out + used, capacity > used ? capacity - used : 0, "%d\n", values[i]);
        if (n < 0 || used + static_cast<size_t>(n) >= capacity) return -1;
        used += static_cast<size_t>(n);
    }
    return static_cast<int>(used);
}

int ReadHiscoreFileAt(const char* path) {
    int values[HISCORE_LINES];
    HiscoreDefaults(values);
    int lines = 0;
    if (FILE* f = std::fopen(path, "rb")) {
        HiscoreParser parser;
        parser.values = values;
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            if (!Feed(parser, chunk, got)) break;
        lines = Finish(parser);
        std::fclose(f);
    }
    ValuesToState(values);
    return lines;
}

int WriteHiscoreFileAt(const char* path, const PlayState& scores) {
    int values[HISCORE_LINES];
    StateToValues(scores, values);
    char text[HISCORE_LINES * 13];
    int length = FormatHiscoreText(values, text, sizeof text);

    // Written beside the old file and renamed over it, so the old scores stay until the new ones are safe.
    std::string temp = std::string(path) + ".XXXXXX";
    int fd = mkstemp(temp.data());
    const char* failure = nullptr;
    int error = 0;
    if (fd < 0) {
        failure = "cannot create a temporary file";
        error = errno;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        if (length < 0 || WriteAll(fd, text, static_cast<size_t>(length)) != 0) failure = "cannot write";
        else if (fsync(fd) != 0) failure = "cannot flush to disk";
        if (failure) error = errno;
        if (close(fd) != 0 && !failure) {
            failure = "cannot write";
            error = errno;
        }
        if (!failure && std::rename(temp.c_str(), path) != 0) {
            failure = "cannot replace the old file";
            error = errno;
        }
        if (failure) unlink(temp.c_str());
    }
    if (failure) {
        std::fprintf(stderr, "wandfire: high scores not saved to %s: %s (%s); the old file is unchanged\n", path,
                     failure, std::strerror(error));
        return -1;
    }
    SyncDirectoryOf(path);
    return 0;
}

int RemoveStaleHiscoreTemporariesAt(const char* path) {
    const std::string full(path);
    const size_t slash = full.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : full.substr(0, slash));
    // mkstemp's "XXXXXX" becomes six letters or digits.
    const std::string prefix = (slash == std::string::npos ? full : full.substr(slash + 1)) + ".";
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    while (const dirent* entry = readdir(d)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool temporaryName = true;
        for (size_t i = prefix.size(); i < name.size(); i++)
            temporaryName = temporaryName && std::isalnum(static_cast<unsigned char>(name[i]));
        const std::string candidate = dir + "/" + name;
        struct stat st;
        if (temporaryName && lstat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(candidate.c_str()) == 0)
            removed++;
    }
    closedir(d);
    return removed;
}

void SetHiscorePath(const std::string& path) { hiscorePath = path; }

void ReadHiscoreFile() {
    if (hiscorePath.empty()) {
        int values[HISCORE_LINES];
        HiscoreDefaults(values);
        ValuesToState(values);
        return;
    }
    ReadHiscoreFileAt(hiscorePath.c_str());
}

int WriteHiscoreFile(const PlayState& scores) {
    if (hiscorePath.empty()) {
        std::fprintf(stderr, "wandfire: high scores not saved: neither XDG_DATA_HOME nor HOME names a folder for them\n");
        return -1;
    }
    // A folder of the player's own (the XDG data folder) is made on the first write.
    size_t slash = hiscorePath.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(hiscorePath.substr(0, slash))) {
        std::fprintf(stderr, "wandfire: high scores not saved: cannot create the folder %s (%s)\n",
                     hiscorePath.substr(0, slash).c_str(), std::strerror(errno));
        return -1;
    }
    return WriteHiscoreFileAt(hiscorePath.c_str(), scores);
}

int RemoveStaleHiscoreTemporaries() {
    return hiscorePath.empty() ? 0 : RemoveStaleHiscoreTemporariesAt(hiscorePath.c_str());
}
