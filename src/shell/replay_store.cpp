// Saving replays: atomic writes, file names, and pruning of the replay folder.
#include "shell/replay_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "shell/user_paths.h"

namespace {

const char REPLAY_EXTENSION[] = ".wfr";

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

int EndsWith(const std::string& name, const char* suffix) {
    size_t n = std::strlen(suffix);
    return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
}

struct StoredReplay {
    std::string name;
    int64_t date;
    int category;       // practice stage * 3 + level
    int score;
};

}  // namespace

std::string DefaultReplayDir() {
    std::string base = UserDataDir();
    return base.empty() ? "" : base + "/replays";
}

int WriteReplayFile(const std::string& path, const Replay& replay, std::string& error) {
    const std::string bytes = EncodeReplay(replay);
    std::string temp = DirectoryOf(path) + "/.wfr-partial-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create a file beside '" + path + "': " + std::strerror(errno);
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
        error = "cannot write the replay '" + path + "': " + std::strerror(savedErrno);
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
    PruneReplayDir(dir);
    return path;
}

void PruneReplayDir(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    std::vector<StoredReplay> stored;
    while (dirent* entry = readdir(d)) {
        std::string name = entry->d_name;
        if (name[0] == '.' || !EndsWith(name, REPLAY_EXTENSION)) continue;
        Replay replay;
        std::string error;
        // Files that do not read as replays are someone else's: left alone.
        if (LoadReplayFile(dir + "/" + name, replay, error) != 0) continue;
        stored.push_back({name, replay.date, replay.practice * 3 + replay.level, replay.finalScore});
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
    for (size_t i = 0; i < stored.size(); i++)
        if (!keep[i]) unlink((dir + "/" + stored[i].name).c_str());
}
