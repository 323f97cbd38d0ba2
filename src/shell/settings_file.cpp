// Parsing the settings file. Written here rather than taken from an INI library because every
// malformed line must be named in its own message and every value must keep its line number.
#include "shell/settings_file.h"

#include <cstdio>
#include <sstream>
#include <strings.h>

namespace {

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A "#" or ";" after a blank starts a comment at the end of a line.
std::string WithoutTrailingComment(const std::string& text) {
    for (size_t i = 1; i < text.size(); i++)
        if ((text[i] == '#' || text[i] == ';') && (text[i - 1] == ' ' || text[i - 1] == '\t'))
            return text.substr(0, i);
    return text;
}

int IsName(const std::string& name) {
    if (name.empty()) return 0;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')) return 0;
    return 1;
}

void Warn(Settings& settings, int line, const std::string& message) {
    settings.warnings.push_back(settings.path + ":" + std::to_string(line) + ": " + message);
}

}  // namespace

void ParseSettings(const std::string& text, const std::string& path, Settings& settings) {
    settings = Settings{};
    settings.path = path;
    std::stringstream in(text);
    std::string raw, section;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        lineNumber++;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        line = Trim(WithoutTrailingComment(line));
        if (line[0] == '[') {
            std::string name = line.back() == ']' ? Lower(Trim(line.substr(1, line.size() - 2))) : "";
            if (!IsName(name)) {
                Warn(settings, lineNumber, "expected a section header such as [keys], got '" + line + "' (ignored)");
                continue;
            }
            section = name;
            continue;
        }
        size_t equals = line.find('=');
        std::string key = equals == std::string::npos ? "" : Lower(Trim(line.substr(0, equals)));
        if (!IsName(key)) {
            Warn(settings, lineNumber, "expected 'name = value', got '" + line + "' (ignored)");
            continue;
        }
        settings.entries.push_back({section, key, Trim(line.substr(equals + 1)), lineNumber});
    }
}

int LoadSettingsFile(const std::string& path, Settings& settings) {
    settings = Settings{};
    settings.path = path;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    // A directory opens like a file but gives a read error.
    int readError = std::ferror(file);
    std::fclose(file);
    if (readError) return -1;
    ParseSettings(text, path, settings);
    return 0;
}

const char* SettingValue(const Settings& settings, const char* section, const char* key) {
    for (size_t i = settings.entries.size(); i-- > 0;) {
        const SettingEntry& e = settings.entries[i];
        if (!strcasecmp(e.section.c_str(), section) && !strcasecmp(e.key.c_str(), key)) return e.value.c_str();
    }
    return nullptr;
}

void WarnAboutSetting(Settings& settings, const SettingEntry& entry, const std::string& message) {
    Warn(settings, entry.line, message);
}

void PrintSettingWarnings(const Settings& settings) {
    for (const std::string& w : settings.warnings) std::fprintf(stderr, "wandfire: %s\n", w.c_str());
}
