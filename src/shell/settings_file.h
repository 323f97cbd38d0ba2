// The player's optional settings file, read and never written: "[section]" headers and
// "key = value" lines, with "#" or ";" comments. Any part of the game can look a value up by
// section and key; what a value means is up to the part that reads it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct SettingEntry {
    std::string section;   // lower case; "" before the first header
    std::string key;       // lower case
    std::string value;     // as written, without surrounding blanks
    int line = 0;
};

struct SettingSection {
    std::string name;      // lower case
    int line = 0;          // of its header
};

// A settings file is a few kilobytes; a larger file is not one.
constexpr size_t SETTINGS_MAX_BYTES = 1u << 20;
// Warnings kept (the first ones by line) and printed; the rest are only counted.
constexpr size_t SETTINGS_WARNINGS_KEPT = 20;
// A line or value is quoted in a warning at most this far, escaped.
constexpr size_t SETTINGS_EXCERPT = 60;

struct Settings {
    std::string path;                      // the file, for messages
    std::vector<SettingEntry> entries;     // in file order
    std::vector<SettingSection> sections;  // every header, in file order
    std::vector<std::string> warnings;     // "FILE:LINE: what was ignored", by line, the first ones only
    std::vector<int> warningLines;         // the line of each warning
    int warningCount = 0;                  // all of them, kept or not
};

// Parses settings text; each malformed line adds a warning and is otherwise skipped.
void ParseSettings(const std::string& text, const std::string& path, Settings& settings);
// Reads and parses a file (a regular file of at most SETTINGS_MAX_BYTES). Returns 0, or -1 with
// a one-line reason in error when it cannot be read (settings left empty).
int LoadSettingsFile(const std::string& path, Settings& settings, std::string& error);

// The value of a key in a section (names in any case), the last one when it is given twice;
// nullptr when the file does not set it.
const char* SettingValue(const Settings& settings, const char* section, const char* key);
// Adds a warning about an entry: "FILE:LINE: message".
void WarnAboutSetting(Settings& settings, const SettingEntry& entry, const std::string& message);
// Adds a warning about a line, kept in line order.
void WarnAboutLine(Settings& settings, int line, const std::string& message);
// Text from the file for a warning: short, and escaped so it cannot steer the terminal.
std::string QuoteSetting(const std::string& text);
// Prints the kept warnings on stderr in line order, one line each, prefixed with "wandfire: ", and
// then how many more there were.
void PrintSettingWarnings(const Settings& settings);
