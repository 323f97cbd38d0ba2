// The player's optional settings file, read and never written: "[section]" headers and
// "key = value" lines, with "#" or ";" comments. Any part of the game can look a value up by
// section and key; what a value means is up to the part that reads it.
#pragma once

#include <string>
#include <vector>

struct SettingEntry {
    std::string section;   // lower case; "" before the first header
    std::string key;       // lower case
    std::string value;     // as written, without surrounding blanks
    int line = 0;
};

struct Settings {
    std::string path;                    // the file, for messages
    std::vector<SettingEntry> entries;   // in file order
    std::vector<std::string> warnings;   // one line each, "FILE:LINE: what was ignored"
};

// Parses settings text; each malformed line adds a warning and is otherwise skipped.
void ParseSettings(const std::string& text, const std::string& path, Settings& settings);
// Reads and parses a file. Returns 0, or -1 when it cannot be read (settings left empty).
int LoadSettingsFile(const std::string& path, Settings& settings);

// The value of a key in a section (names in any case), the last one when it is given twice;
// nullptr when the file does not set it.
const char* SettingValue(const Settings& settings, const char* section, const char* key);
// Adds a warning about an entry: "FILE:LINE: message".
void WarnAboutSetting(Settings& settings, const SettingEntry& entry, const std::string& message);
// Prints every warning on stderr, one line each, prefixed with "wandfire: ".
void PrintSettingWarnings(const Settings& settings);
