// Where the game finds "skyvane material/" and where it keeps hiscore.dat. The places are tried in
// this order, and the first that holds a "skyvane material" folder is used:
//   1. --data DIR, when given (then only DIR is tried);
//   2. the working directory;
//   3. "data/" beside the executable, as in a build tree (build/wandfire next to build/data/);
//   4. the installed data folder: first relative to the executable (<prefix>/bin or games ->
//      <prefix>/share/games/wandfire, so a moved prefix still works), then the folder fixed at build time.
// hiscore.dat stays beside the material in the first three cases; with installed data (read-only,
// shared by every user) it lives in the player's own data folder, $XDG_DATA_HOME/wandfire/.
#pragma once

#include <string>
#include <vector>

struct DataLocation {
    int found = 0;
    std::string dataDir;            // the folder holding "skyvane material/"
    std::string hiscorePath;        // where hiscore.dat is read and written ("" when no folder can be formed)
    int installed = 0;              // 1 when the material is the installed copy
    std::vector<std::string> looked;   // every folder tried, in order (when nothing was found: all of them)
};

// explicitDir: the --data folder, or "" when none was given. exePath: the running executable
// ("" reads /proc/self/exe). installedDataDir: the folder fixed at build time ("" skips it).
// userDataDir: the player's data folder (normally UserDataDir()).
DataLocation FindGameData(const std::string& explicitDir, const std::string& exePath,
                          const std::string& installedDataDir, const std::string& userDataDir);
// The same with the running program's own executable, build-time folder and XDG data folder.
DataLocation FindGameData(const std::string& explicitDir);

// The English message catalogue belongs to the program, not to the data it was given: the first
// that exists of the build tree's ("data/" beside the executable), the installed data's (relative
// to the executable, then the folder fixed at build time) and, last, the one in dataDir (the data
// folder in use, so a folder that carries its own still works). When none exists, the last place,
// for the message.
std::string FindEnglishCatalogue(const std::string& exePath, const std::string& installedDataDir,
                                 const std::string& dataDir);
// The same with the running program's own executable and build-time folder.
std::string FindEnglishCatalogue(const std::string& dataDir);

// What the player is told when no folder holds the material: one line for stderr, listing the
// places looked, and the same on several lines for the message box.
std::string NoDataMessage(const DataLocation& location);
std::string NoDataBoxText(const DataLocation& location);
