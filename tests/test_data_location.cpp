// Finding the game data: which folder wins when several hold "skyvane material/", where hiscore.dat
// goes for each, and the places named when none does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "play/play_state.h"
#include "play/text_catalogue.h"
#include "shell/data_location.h"
#include "shell/hiscore_file.h"
#include "shell/user_paths.h"
#include "test_support.h"

namespace {

// Folders under one temporary root: the working directory, a build tree (the executable in
// build/ beside build/data/), the installed data folder, and the player's XDG data folder.
struct Layout {
    std::string root, cwd, exe, buildData, installed, user;
    std::string startDir;

    Layout() {
        root = MakeTempDir();
        cwd = root + "/cwd";
        exe = root + "/build/wandfire";
        buildData = root + "/build/data";
        installed = root + "/usr/share/games/wandfire";
        user = root + "/home/.local/share/wandfire";
        MakeDirectories(cwd);
        MakeDirectories(root + "/build");
        char here[4096];
        startDir = getcwd(here, sizeof here) ? here : "/";
        EXPECT_EQ(chdir(cwd.c_str()), 0);
    }
    ~Layout() {
        EXPECT_EQ(chdir(startDir.c_str()), 0);
        std::string command = "rm -rf '" + root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }
    void Material(const std::string& dir) { MakeDirectories(dir + "/skyvane material"); }
    DataLocation Find(const std::string& explicitDir, const std::string& userDir) const {
        return FindGameData(explicitDir, exe, installed, userDir);
    }
};

struct Case {
    const char* name;
    std::vector<const char*> material;   // which folders hold the material: cwd, build, installed, other
    const char* explicitDir;             // "other" for --data ROOT/other, else ""
    const char* winner;                  // the folder used, "" for none
};

std::string Folder(const Layout& l, const std::string& which) {
    if (which == "cwd") return l.cwd;
    if (which == "build") return l.buildData;
    if (which == "installed") return l.installed;
    if (which == "other") return l.root + "/other";
    return {};
}

TEST(DataLocation, TheFirstFolderHoldingTheMaterialWins) {
    const Case cases[] = {
        {"working directory first", {"cwd", "build", "installed"}, "", "cwd"},
        {"then the build tree", {"build", "installed"}, "", "build"},
        {"then the installed copy", {"installed"}, "", "installed"},
        {"--data is the only place tried", {"cwd", "build", "installed", "other"}, "other", "other"},
        {"--data without material finds nothing", {"cwd", "build", "installed"}, "other", ""},
        {"nothing anywhere", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l;
        for (const char* m : c.material) l.Material(Folder(l, m));
        const std::string explicitDir = *c.explicitDir ? Folder(l, c.explicitDir) : "";
        DataLocation found = l.Find(explicitDir, l.user);
        ASSERT_EQ(found.found, *c.winner ? 1 : 0);
        if (!found.found) continue;
        EXPECT_EQ(found.dataDir, Folder(l, c.winner));
        const bool installed = std::string(c.winner) == "installed";
        EXPECT_EQ(found.installed, installed ? 1 : 0);
        // Beside the material (relative to the data folder), or the player's own folder for installed data.
        EXPECT_EQ(found.hiscorePath, installed ? l.user + "/hiscore.dat" : "hiscore.dat");
    }
}

TEST(DataLocation, NamesEveryPlaceLookedWhenNothingHoldsTheMaterial) {
    Layout l;
    DataLocation found = l.Find("", l.user);
    ASSERT_EQ(found.found, 0);
    for (const std::string& dir : {l.cwd, l.buildData, l.installed}) {
        EXPECT_NE(std::find(found.looked.begin(), found.looked.end(), dir), found.looked.end()) << dir;
        EXPECT_NE(NoDataMessage(found).find(dir), std::string::npos) << dir;
        EXPECT_NE(NoDataBoxText(found).find(dir), std::string::npos) << dir;
    }
    EXPECT_EQ(NoDataMessage(found).find('\n'), std::string::npos) << "stderr gets a single line";

    DataLocation onlyExplicit = l.Find(l.root + "/nowhere", l.user);
    EXPECT_EQ(onlyExplicit.looked, std::vector<std::string>{l.root + "/nowhere"});
}

TEST(DataLocation, InstalledDataWithoutAPlayerFolderKeepsNoScores) {
    Layout l;
    l.Material(l.installed);
    DataLocation found = l.Find("", "");
    ASSERT_EQ(found.found, 1);
    EXPECT_EQ(found.hiscorePath, "");
}

TEST(DataLocation, TheEnglishCatalogueIsTheProgramsWhateverDataFolderIsGiven) {
    // --data with a folder holding only the material lost the English texts.
    Layout l;
    const std::string other = l.root + "/other";
    l.Material(other);
    const auto catalogue = [](const std::string& dir) {
        MakeDirectories(dir + "/locale/en/LC_MESSAGES");
        WriteTextFile(dir + "/" + ENGLISH_CATALOGUE_PATH, "mo");
        return dir + "/" + ENGLISH_CATALOGUE_PATH;
    };
    // Nowhere yet: the given folder's place is named.
    EXPECT_EQ(FindEnglishCatalogue(l.exe, l.installed, other), other + "/" + ENGLISH_CATALOGUE_PATH);
    const std::string given = catalogue(other);
    EXPECT_EQ(FindEnglishCatalogue(l.exe, l.installed, other), given) << "a data folder may carry its own";
    const std::string installed = catalogue(l.installed);
    EXPECT_EQ(FindEnglishCatalogue(l.exe, l.installed, other), installed);
    const std::string build = catalogue(l.buildData);
    EXPECT_EQ(FindEnglishCatalogue(l.exe, l.installed, other), build) << "the build tree's comes first";
}

// The player's folder does not exist until the first write makes it; the scores then read back.
TEST(DataLocation, TheFirstWriteMakesThePlayersFolder) {
    Layout l;
    SetHiscorePath(l.user + "/hiscore.dat");
    hiscore[1] = 123450;
    WriteHiscoreFile();
    EXPECT_EQ(ReadTextFile(l.user + "/hiscore.dat").substr(0, 9), "0\n123450\n");
    hiscore[1] = 0;
    ReadHiscoreFile();
    EXPECT_EQ(hiscore[1], 123450);
    SetHiscorePath("hiscore.dat");
}

}  // namespace
