// The XDG folders of the player's own files.
#include "shell/user_paths.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// An XDG variable counts only when it holds an absolute path.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails the second test as well, since its first character is the closing zero.
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// The parts are joined without a separator, so homeRelative must begin with a slash.
std::string BaseDir(const char* xdgName, const char* homeRelative) {
    std::string base = AbsoluteEnv(xdgName);
    if (base.empty()) {
        std::string home = AbsoluteEnv("HOME");
        // Without this return the result would be a folder at the root of the file system.
        if (home.empty()) return {};
        base = home + homeRelative;
    }
    return base + "/wandfire";
}

}  // namespace

std::string UserDataDir() { return BaseDir("XDG_DATA_HOME", "/.local/share"); }

std::string UserConfigDir() { return BaseDir("XDG_CONFIG_HOME", "/.config"); }

std::string UserPicturesDir() {
    std::string pictures = AbsoluteEnv("XDG_PICTURES_DIR");
    return pictures.empty() ? std::string() : pictures + "/Wandfire";
}

int MakeDirectories(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return 0;
    }
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return 1;
        errno = ENOTDIR;
        return 0;
    }
    size_t slash = path.find_last_of('/');
    // Parents come first: "/a/b" makes "/a" before itself. For "/a" the slash is at 0, which ends
    // the recursion.
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return 0;
    // With a trailing slash, "/a/b/" is already made by the recursive call, and EEXIST then counts
    // as success.
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return 1;
    return 0;
}
