// The settings file's sections and keys, and what each value means.
#include "shell/game_settings.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <sys/stat.h>

#include "common/player_name.h"
#include "shell/user_paths.h"

namespace {

// "yes"/"on"/"true"/"1" -> 1, "no"/"off"/"false"/"0" -> 0, anything else -1.
int ParseSwitch(const std::string& value) {
    // Letter case does not matter, so "Yes" and "ON" count as 1.
    for (const char* yes : {"yes", "on", "true", "1"})
        if (!strcasecmp(value.c_str(), yes)) return 1;
    for (const char* no : {"no", "off", "false", "0"})
        if (!strcasecmp(value.c_str(), no)) return 0;
    // Kept apart from 0 so the caller can warn about a bad value instead of reading it as "no".
    return -1;
}

// The index of value among the choices (any case), or -1.
int ParseChoice(const std::string& value, std::initializer_list<const char*> choices) {
    // The result is a position, so the callers' tests depend on the order of their lists; adding
    // or moving a word means changing those tests too.
    int i = 0;
    for (const char* choice : choices) {
        if (!strcasecmp(value.c_str(), choice)) return i;
        i++;
    }
    return -1;
}

// Only warns. The callers leave their field alone after this, so it keeps the value it had before
// the line.
void BadValue(Settings& settings, const SettingEntry& e, const char* expected) {
    WarnAboutSetting(settings, e, e.key + ": expected " + expected + ", got '" + QuoteSetting(e.value) + "' (ignored)");
}

void ReadGeneral(Settings& settings, const SettingEntry& e, GameSettings& out) {
    if (e.key != "language") {
        WarnAboutSetting(settings, e, "unknown setting '" + e.key + "' in [general] (ignored)");
        return;
    }
    // Matching ignores case, but the stored language is always the lower-case "ja" or "en".
    int choice = ParseChoice(e.value, {"ja", "en"});
    if (choice < 0) BadValue(settings, e, "ja or en");
    else out.language = choice == 0 ? "ja" : "en";
}

void ReadWindow(Settings& settings, const SettingEntry& e, GameSettings& out) {
    if (e.key == "start") {
        int choice = ParseChoice(e.value, {"ask", "windowed", "fullscreen"});
        // The positions 0, 1 and 2 become -1, 1 and 0. StartPlatform takes a value of 0 or more as
        // the answer and asks the player only at -1, unless the command line already chose.
        if (choice < 0) BadValue(settings, e, "ask, windowed or fullscreen");
        else out.startWindowed = choice == 0 ? -1 : (choice == 1 ? 1 : 0);
    } else if (e.key == "scaling") {
        int choice = ParseChoice(e.value, {"smooth", "linear", "sharp", "nearest"});
        // The words come in pairs of the same meaning: positions 0 and 1 (smooth, linear) give 1,
        // positions 2 and 3 (sharp, nearest) give 0.
        if (choice < 0) BadValue(settings, e, "smooth (linear) or sharp (nearest)");
        else out.smoothScaling = choice < 2;
    } else if (e.key == "integer_scale") {
        int on = ParseSwitch(e.value);
        if (on < 0) BadValue(settings, e, "yes or no");
        else out.integerScale = on;
    } else {
        WarnAboutSetting(settings, e, "unknown setting '" + e.key + "' in [window] (ignored)");
    }
}

void ReadVideo(Settings& settings, const SettingEntry& e, GameSettings& out) {
    if (e.key != "detail") {
        WarnAboutSetting(settings, e, "unknown setting '" + e.key + "' in [video] (ignored)");
        return;
    }
    // "auto" is a valid choice in its own right and can be written out; a detail given on the
    // command line still overrides this one in StartPlatform.
    const int choice = ParseChoice(e.value, {"auto", "high", "low"});
    if (choice < 0) BadValue(settings, e, "auto, high or low");
    else out.detail = choice == 0 ? DETAIL_AUTO : choice == 1 ? DETAIL_HIGH : DETAIL_LOW;
}

// A binding line of [keys] (pad = 0) or [pad] (pad = 1).
void ReadBinding(Settings& settings, const SettingEntry& e, int pad, GameSettings& out) {
    // The key is the action's name and the value lists what is bound to it, so one line sets one
    // action for one device.
    int action = FindAction(e.key.c_str());
    if (action < 0) {
        WarnAboutSetting(settings, e, std::string("unknown setting '") + e.key + "' in [" + e.section +
                                          "] (actions: up down left right slow shot bomb sub_a sub_s pause)");
        return;
    }
    // unknown collects the names not recognised, and beyond those past the MAX_BOUND that an
    // action can hold.
    std::string unknown, beyond;
    int usable = ParseBindingList(e.value, pad, out.bindings.actions[action], unknown, &beyond);
    // Both complaints are joined into one message, so a line gives at most one warning.
    std::string message;
    // A list with nothing usable is reported even when no name was unknown, as with an empty
    // value. If some names did work, the warning covers only the rest and leaves out the part
    // about the default.
    if (!unknown.empty() || !usable)
        message = std::string(pad ? "unknown pad button name" : "unknown key name") + " '" + QuoteSetting(unknown) +
                  "' (ignored)" + (usable ? "" : "; " + e.key + " keeps its default");
    if (!beyond.empty())
        message += (message.empty() ? "" : "; ") + std::string("only the first ") + std::to_string(MAX_BOUND) +
                   (pad ? " buttons" : " keys") + " of an action count: '" + QuoteSetting(beyond) + "' ignored";
    if (!message.empty()) WarnAboutSetting(settings, e, message);
}

void ReadPad(Settings& settings, const SettingEntry& e, GameSettings& out) {
    if (e.key == "dead_zone") {
        char* end = nullptr;
        long percent = std::strtol(e.value.c_str(), &end, 10);
        // "30" is accepted, but "30%" leaves *end at the percent sign and is refused. An empty
        // value needs its own test, because strtol then stops at the terminating zero and returns
        // 0. A number too large for long comes back as the largest or smallest long, so the range
        // test refuses it.
        if (e.value.empty() || *end || percent < 0 || percent > 90) BadValue(settings, e, "a percentage from 0 to 90");
        else out.padDeadZone = static_cast<int>(percent);
    } else if (e.key == "mappings") {
        // Taken as written. PrepareRun later makes a relative path absolute from the start
        // directory, before it enters the data folder.
        out.padMappings = e.value;
    } else {
        // Any other key in [pad] is taken as an action name, and ReadBinding gives the warning
        // when it is not one.
        ReadBinding(settings, e, 1, out);
    }
}

// [board]: where replays are sent and under which name. Nothing is sent without both.
void ReadBoard(Settings& settings, const SettingEntry& e, GameSettings& out) {
    // On success the text that the check put into value is stored, not the raw entry; on failure
    // error supplies the words for the warning.
    std::string value, error;
    if (e.key == "url") {
        if (CheckBoardUrl(e.value, value, error) != 0) WarnAboutSetting(settings, e, "url: " + error + " (ignored)");
        else out.board.url = value;
    } else if (e.key == "name") {
        if (CheckPlayerName(e.value, value, error) != 0) WarnAboutSetting(settings, e, "name: " + error + " (ignored)");
        else out.board.name = value;
    } else {
        WarnAboutSetting(settings, e, "unknown setting '" + e.key + "' in [board] (ignored)");
    }
}

}  // namespace

void ReadGameSettings(Settings& settings, GameSettings& out) {
    // One table of sections: what is read and what is named unknown cannot drift apart.
    struct SectionReader {
        const char* name;
        // All readers share this signature, which is why [keys] needs a small lambda: it supplies
        // pad = 0 to ReadBinding, while ReadPad passes 1.
        void (*read)(Settings&, const SettingEntry&, GameSettings&);
    };
    // Being static, the table can be used in the lambda below without a capture, and the pointers
    // it returns stay valid.
    static const SectionReader SECTIONS[] = {
        {"general", ReadGeneral},
        {"window", ReadWindow},
        {"video", ReadVideo},
        {"keys", [](Settings& st, const SettingEntry& e, GameSettings& o) { ReadBinding(st, e, 0, o); }},
        {"pad", ReadPad},
        {"board", ReadBoard},
    };
    auto find = [](const std::string& name) -> const SectionReader* {
        // Section names must match exactly, including case, unlike the values under them.
        for (const SectionReader& r : SECTIONS)
            if (name == r.name) return &r;
        return nullptr;
    };
    // An unknown section is named once, at its header; the lines under it go with it.
    for (const SettingSection& s : settings.sections)
        if (!find(s.name))
            WarnAboutLine(settings, s.line, "unknown section [" + s.name + "] (ignored with all its settings)");
    // Three cases: a known section goes to its reader, an entry before any header gets its own
    // warning, and an entry under an unknown section is passed over because its header was already
    // named above.
    for (const SettingEntry& e : settings.entries) {
        if (const SectionReader* r = find(e.section)) r->read(settings, e, out);
        else if (e.section.empty()) WarnAboutSetting(settings, e, "'" + e.key + "' comes before any [section] (ignored)");
    }
}

// out is changed only once the file has been read, so every earlier return leaves the defaults in
// place.
int LoadGameSettings(const std::string& configPath, GameSettings& out) {
    std::string path = configPath;
    if (path.empty()) {
        std::string dir = UserConfigDir();
        struct stat info;
        // Having no settings file in the config folder is normal and is not reported.
        if (dir.empty() || stat((dir + "/wandfire.ini").c_str(), &info) != 0) return 0;
        path = dir + "/wandfire.ini";
    }
    Settings settings;
    std::string why;
    if (LoadSettingsFile(path, settings, why) != 0) {
        std::fprintf(stderr, "wandfire: cannot read the settings file '%s' (%s)%s\n", path.c_str(), why.c_str(),
                     configPath.empty() ? "; playing with the default settings" : "");
        // A file named by the player must be readable, so -1 makes PrepareRun give up. The one
        // found in the config folder is optional, and the game starts without it.
        return configPath.empty() ? 0 : -1;
    }
    ReadGameSettings(settings, out);
    // Warnings gather in settings while the entries are read, so they are printed only after the
    // last one.
    PrintSettingWarnings(settings);
    return 0;
}
