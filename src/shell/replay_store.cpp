// Saving replays: atomic writes, file names, and pruning of the replay folder.
#include "shell/replay_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "play/regular_file.h"
#include "shell/user_paths.h"

namespace {

const char REPLAY_EXTENSION[] = ".wfr";
// Temporary files of a save in progress; one left by a save that was killed is removed once it is
// older than PARTIAL_MAX_AGE seconds (a save takes far less).
const char PARTIAL_PREFIX[] = ".wfr-partial-";
constexpr time_t PARTIAL_MAX_AGE = 60;

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Writes bytes to path whole or not at all: a temporary file beside it, synced, then renamed over
// it. 0, or -1 with the reason in error; on failure nothing is left that was not there before.
int WriteFileWhole(const std::string& path, const std::string& bytes, std::string& error) {
    std::string temp = DirectoryOf(path) + "/" + PARTIAL_PREFIX + "XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = std::string("cannot create a file beside it: ") + std::strerror(errno);
        return -1;
    }
    fchmod(fd, 0644);
    int failed = WriteAll(fd, bytes) != 0 || fsync(fd) != 0;
    int savedErrno = errno;
    if (close(fd) != 0 && !failed) {
        failed = 1;
        savedErrno = errno;
    }
    if (!failed && rename(temp.c_str(), path.c_str()) != 0) {
        failed = 1;
        savedErrno = errno;
    }
    if (failed) {
        unlink(temp.c_str());
        error = std::strerror(savedErrno);
        return -1;
    }
    // The rename itself is made durable by syncing the folder; a failure here loses nothing written.
    int dirFd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return 0;
}

int EndsWith(const std::string& name, const char* suffix) {
    size_t n = std::strlen(suffix);
    return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
}

struct StoredReplay {
    std::string name;
    int64_t date;
    int category;       // practice stage * 3 + level
    int score;          // as the game recorded it when it saved the file
};

// What the game knows of the replays it saved itself: file name, then the final score, frame count
// and final hash it recorded, one tab-separated line each. A file counts as the game's own only
// while all three still match what the file holds; its header's score is never taken on trust.
struct IndexEntry {
    std::string name;
    int score;
    int frames;
    uint32_t finalHash;
};

std::vector<IndexEntry> ReadIndex(const std::string& dir) {
    std::vector<IndexEntry> index;
    std::string text, error;
    if (ReadRegularFile(dir + "/" + REPLAY_INDEX_FILE, REPLAY_INDEX_MAX_BYTES, text, error) != 0) return index;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t tab = line.find('\t');
        long long score = 0, frames = 0;
        unsigned long hash = 0;
        if (tab == std::string::npos || tab == 0 ||
            std::sscanf(line.c_str() + tab + 1, "%lld\t%lld\t%lu", &score, &frames, &hash) != 3)
            continue;
        index.push_back({line.substr(0, tab), static_cast<int>(score), static_cast<int>(frames),
                         static_cast<uint32_t>(hash)});
    }
    return index;
}

void WriteIndex(const std::string& dir, const std::vector<IndexEntry>& index) {
    std::string text;
    for (const IndexEntry& e : index)
        text += e.name + "\t" + std::to_string(e.score) + "\t" + std::to_string(e.frames) + "\t" +
                std::to_string(e.finalHash) + "\n";
    std::string error;
    // Without the index the folder is only pruned less: nothing is lost.
    WriteFileWhole(dir + "/" + REPLAY_INDEX_FILE, text, error);
}

const IndexEntry* Find(const std::vector<IndexEntry>& index, const std::string& name) {
    for (const IndexEntry& e : index)
        if (e.name == name) return &e;
    return nullptr;
}

// Removes the temporary files of saves that were killed before they finished.
void RemoveStalePartials(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    const time_t now = std::time(nullptr);
    while (dirent* entry = readdir(d)) {
        const std::string name = entry->d_name;
        if (name.rfind(PARTIAL_PREFIX, 0) != 0) continue;
        const std::string path = dir + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && now - info.st_mtime > PARTIAL_MAX_AGE)
            unlink(path.c_str());
    }
    closedir(d);
}

}  // namespace

std::string DefaultReplayDir() {
    std::string base = UserDataDir();
    return base.empty() ? "" : base + "/replays";
}

int WriteReplayFile(const std::string& path, const Replay& replay, std::string& error) {
    if (WriteFileWhole(path, EncodeReplay(replay), error) != 0) {
        error = "cannot write the replay '" + path + "': " + error;
        return -1;
    }
    return 0;
}

std::string SaveReplayToDir(const std::string& dir, const Replay& replay, std::string& error) {
    if (dir.empty()) {
        error = "no folder for replays (neither XDG_DATA_HOME nor HOME is set)";
        return "";
    }
    if (!MakeDirectories(dir)) {
        error = "cannot create the replay folder '" + dir + "': " + std::strerror(errno);
        return "";
    }
    std::time_t when = static_cast<std::time_t>(replay.date);
    std::tm utc{};
    gmtime_r(&when, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    static const char* const LEVELS[] = {"easy", "normal", "difficult"};
    static const char* const LOADOUTS[] = {"sword", "laser"};
    std::string base = dir + "/" + stamp + "-" + LEVELS[replay.level] + "-" + LOADOUTS[replay.loadout] +
                       (replay.practice ? "-practice" + std::to_string(replay.practice) : std::string());
    // Two games ended within one second get distinct names.
    std::string path = base + REPLAY_EXTENSION;
    struct stat st;
    for (int n = 2; stat(path.c_str(), &st) == 0; n++) path = base + "-" + std::to_string(n) + REPLAY_EXTENSION;
    if (WriteReplayFile(path, replay, error) != 0) return "";
    // The game has just played this replay: its score is known, not claimed.
    std::vector<IndexEntry> index = ReadIndex(dir);
    const std::string name = path.substr(dir.size() + 1);
    index.erase(std::remove_if(index.begin(), index.end(), [&](const IndexEntry& e) { return e.name == name; }),
                index.end());
    index.push_back({name, replay.finalScore, replay.frameCount, replay.finalHash});
    WriteIndex(dir, index);
    PruneReplayDir(dir);
    return path;
}

void PruneReplayDir(const std::string& dir) {
    RemoveStalePartials(dir);
    const std::vector<IndexEntry> index = ReadIndex(dir);
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    std::vector<StoredReplay> stored;
    std::vector<IndexEntry> stillThere;
    while (dirent* entry = readdir(d)) {
        std::string name = entry->d_name;
        if (name[0] == '.' || !EndsWith(name, REPLAY_EXTENSION)) continue;
        // Only the game's own saves are pruned, ranked by what it recorded: a replay it did not
        // save (copied in, or changed since) is the player's, and left alone.
        const IndexEntry* known = Find(index, name);
        if (!known) continue;
        Replay replay;
        std::string error;
        if (LoadReplayFile(dir + "/" + name, replay, error) != 0) continue;
        if (replay.finalScore != known->score || replay.frameCount != known->frames ||
            replay.finalHash != known->finalHash)
            continue;
        stored.push_back({name, replay.date, replay.practice * 3 + replay.level, known->score});
        stillThere.push_back(*known);
    }
    closedir(d);
    // Most recent first; the name (which starts with the date) breaks ties.
    std::sort(stored.begin(), stored.end(), [](const StoredReplay& a, const StoredReplay& b) {
        return a.date != b.date ? a.date > b.date : a.name > b.name;
    });
    std::vector<int> keep(stored.size(), 0);
    for (size_t i = 0; i < stored.size() && i < static_cast<size_t>(REPLAYS_KEPT_RECENT); i++) keep[i] = 1;
    for (int category = 0; category < 12; category++) {
        int best = -1;
        for (size_t i = 0; i < stored.size(); i++)
            if (stored[i].category == category && (best < 0 || stored[i].score > stored[best].score))
                best = static_cast<int>(i);
        if (best >= 0) keep[best] = 1;
    }
    std::vector<IndexEntry> kept;
    for (size_t i = 0; i < stored.size(); i++) {
        if (!keep[i]) unlink((dir + "/" + stored[i].name).c_str());
        else kept.push_back(*Find(stillThere, stored[i].name));
    }
    // The index keeps only the replays that are still there as the game saved them.
    if (kept.size() != index.size()) WriteIndex(dir, kept);
}
