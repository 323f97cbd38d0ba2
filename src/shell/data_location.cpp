// Finding the game data: the --data folder, the working directory, a build tree, the installed copy.
#include "shell/data_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "play/text_catalogue.h"
#include "shell/user_paths.h"

// Set by the build: the installed data folder, absolute and relative to the installed executable's folder.
#ifndef WF_INSTALLED_DATA_DIR
#define WF_INSTALLED_DATA_DIR ""
#endif
#ifndef WF_DATA_FROM_BIN_DIR
#define WF_DATA_FROM_BIN_DIR ""
#endif

namespace {

const char MATERIAL_FOLDER[] = "skyvane material";
const char HISCORE_FILE[] = "hiscore.dat";

// Only the folder's presence is tested, not its contents. stat follows links, so a link to a
// folder counts, while a plain file of that name does not.
int HoldsMaterial(const std::string& dir) {
    struct stat info;
    return stat((dir + "/" + MATERIAL_FOLDER).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string CurrentDirectory() {
    char cwd[PATH_MAX];
    // If getcwd fails, "." still names the same place for stat, so the search can go on.
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
}

std::string ExecutablePath() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so one byte is held back for the one written below. On
    // failure the empty result makes the callers leave out the places found from the executable.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = 0;
    return path;
}

// "/usr/games/wandfire" gives "/usr/games", "/wandfire" gives "/", and a bare "wandfire" gives
// ".".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// dir joined to a relative path; each leading "../" of the path takes a folder off dir instead.
std::string Join(std::string dir, std::string relative) {
    // With dir "/opt/wf/bin" and relative "../share/games/wandfire", one turn leaves "/opt/wf" and
    // "share/games/wandfire". The loop stops at "/" or ".", which have no folder left to take off;
    // any "../" still in front then stays in the result.
    while (relative.rfind("../", 0) == 0 && dir.size() > 1 && FolderOf(dir) != dir) {
        dir = FolderOf(dir);
        relative.erase(0, 3);
    }
    return dir == "/" ? "/" + relative : dir + "/" + relative;
}

// Appends a folder to the list unless it is already there.
void AddCandidate(std::vector<std::string>& list, const std::string& dir) {
    // An unset place arrives as an empty name and drops out here, so callers need not test for it.
    // Folders are compared as text, and the order of adding is the order of trying.
    if (dir.empty()) return;
    for (const std::string& d : list)
        if (d == dir) return;
    list.push_back(dir);
}

}  // namespace

DataLocation FindGameData(const std::string& explicitDir, const std::string& exePath,
                          const std::string& installedDataDir, const std::string& userDataDir) {
    DataLocation location;
    if (!explicitDir.empty()) {
        // An explicit folder is the player's choice: no other copy is used in its place.
        location.looked.push_back(explicitDir);
        if (HoldsMaterial(explicitDir)) {
            location.found = 1;
            location.dataDir = explicitDir;
            // PrepareRun makes dataDir the working directory before the game runs, so the bare
            // name lands beside the material.
            location.hiscorePath = HISCORE_FILE;
        }
        return location;
    }
    // Beside the material: the working directory and a build tree's data folder.
    const std::string exe = exePath.empty() ? ExecutablePath() : exePath;
    const std::string exeDir = exe.empty() ? std::string() : FolderOf(exe);
    // Two lists, because a hit means different things: beside the material the scores stay with
    // it, while the installed copy sets the installed flag and moves them to the player's folder.
    // The whole first list is tried before the second.
    std::vector<std::string> besideMaterial, installed;
    AddCandidate(besideMaterial, CurrentDirectory());
    if (!exeDir.empty()) AddCandidate(besideMaterial, exeDir + "/data");
    if (!exeDir.empty() && *WF_DATA_FROM_BIN_DIR) AddCandidate(installed, Join(exeDir, WF_DATA_FROM_BIN_DIR));
    AddCandidate(installed, installedDataDir);
    for (const std::string& dir : besideMaterial) {
        // Noted before the test, so that looked also names the folders that did not hold the
        // material.
        location.looked.push_back(dir);
        if (!HoldsMaterial(dir)) continue;
        location.found = 1;
        location.dataDir = dir;
        location.hiscorePath = HISCORE_FILE;
        return location;
    }
    for (const std::string& dir : installed) {
        location.looked.push_back(dir);
        if (!HoldsMaterial(dir)) continue;
        location.found = 1;
        location.installed = 1;
        location.dataDir = dir;
        // The installed copy is shared and read-only: the scores are the player's own.
        location.hiscorePath = userDataDir.empty() ? std::string() : userDataDir + "/" + HISCORE_FILE;
        return location;
    }
    // found is still 0 here and looked holds every candidate, which the two message functions
    // below print.
    return location;
}

DataLocation FindGameData(const std::string& explicitDir) {
    // The empty executable path makes the full version ask the system for the running one.
    return FindGameData(explicitDir, std::string(), WF_INSTALLED_DATA_DIR, UserDataDir());
}

std::string FindEnglishCatalogue(const std::string& exePath, const std::string& installedDataDir,
                                 const std::string& dataDir) {
    const std::string exe = exePath.empty() ? ExecutablePath() : exePath;
    const std::string exeDir = exe.empty() ? std::string() : FolderOf(exe);
    // The working directory is not added as a place of its own. StartPlatform passes "." as
    // dataDir once the data folder has been entered, so that folder comes last.
    std::vector<std::string> folders;
    if (!exeDir.empty()) AddCandidate(folders, exeDir + "/data");
    if (!exeDir.empty() && *WF_DATA_FROM_BIN_DIR) AddCandidate(folders, Join(exeDir, WF_DATA_FROM_BIN_DIR));
    AddCandidate(folders, installedDataDir);
    AddCandidate(folders, dataDir);
    for (const std::string& dir : folders) {
        struct stat info;
        const std::string path = dir + "/" + ENGLISH_CATALOGUE_PATH;
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return path;
    }
    // The last place is normally dataDir, but an earlier folder when dataDir is empty or already
    // listed.
    return folders.empty() ? std::string(ENGLISH_CATALOGUE_PATH) : folders.back() + "/" + ENGLISH_CATALOGUE_PATH;
}

std::string FindEnglishCatalogue(const std::string& dataDir) {
    return FindEnglishCatalogue(std::string(), WF_INSTALLED_DATA_DIR, dataDir);
}

std::string NoDataMessage(const DataLocation& location) {
    std::string places;
    for (const std::string& dir : location.looked) places += (places.empty() ? "" : ", ") + dir;
    return std::string("no game data: there is no \"") + MATERIAL_FOLDER + "\" folder in " + places +
           " (reinstall the game, or name the folder that holds it with --data DIR)";
}

std::string NoDataBoxText(const DataLocation& location) {
    std::string text = std::string("Wandfire cannot find its game data.\n\nThere is no \"") + MATERIAL_FOLDER +
                       "\" folder in:\n";
    for (const std::string& dir : location.looked) text += "    " + dir + "\n";
    return text + "\nReinstall the game, or start it with --data DIR naming the folder that holds it.";
}
