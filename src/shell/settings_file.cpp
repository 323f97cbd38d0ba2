// Parsing the settings file. Written here rather than taken from an INI library because every
// malformed line must be named in its own message and every value must keep its line number.
#include "shell/settings_file.h"

#include <cstdio>
#include <sstream>
#include <strings.h>

#include "play/regular_file.h"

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
        // A text file has no NUL: every reader of a value would stop short at it.
        if (line.find('\0') != std::string::npos) {
            WarnAboutLine(settings, lineNumber, "a NUL byte in '" + QuoteSetting(line) + "' (ignored)");
            continue;
        }
        if (line[0] == '[') {
            std::string name = line.back() == ']' ? Lower(Trim(line.substr(1, line.size() - 2))) : "";
            if (!IsName(name)) {
                WarnAboutLine(settings, lineNumber,
                              "expected a section header such as [keys], got '" + QuoteSetting(line) + "' (ignored)");
                continue;
            }
            section = name;
            settings.sections.push_back({name, lineNumber});
            continue;
        }
        size_t equals = line.find('=');
        std::string key = equals == std::string::npos ? "" : Lower(Trim(line.substr(0, equals)));
        if (!IsName(key)) {
            WarnAboutLine(settings, lineNumber, "expected 'name = value', got '" + QuoteSetting(line) + "' (ignored)");
            continue;
        }
        settings.entries.push_back({section, key, Trim(line.substr(equals + 1)), lineNumber});
    }
}

int LoadSettingsFile(const std::string& path, Settings& settings, std::string& error) {
    settings = Settings{};
    settings.path = path;
    std::string text;
    if (ReadRegularFile(path, SETTINGS_MAX_BYTES, text, error) != 0) return -1;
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
    WarnAboutLine(settings, entry.line, message);
}

void WarnAboutLine(Settings& settings, int line, const std::string& message) {
    settings.warningCount++;
    // Kept sorted by line (after those of the same line), and only the first ones: the file's own
    // faults and those of its values come in two passes, each in line order.
    size_t at = settings.warningLines.size();
    while (at > 0 && settings.warningLines[at - 1] > line) at--;
    if (at >= SETTINGS_WARNINGS_KEPT) return;
    settings.warnings.insert(settings.warnings.begin() + at, settings.path + ":" + std::to_string(line) + ": " + message);
    settings.warningLines.insert(settings.warningLines.begin() + at, line);
    if (settings.warnings.size() > SETTINGS_WARNINGS_KEPT) {
        settings.warnings.pop_back();
        settings.warningLines.pop_back();
    }
}

std::string QuoteSetting(const std::string& text) { return TerminalExcerpt(text, SETTINGS_EXCERPT); }

void PrintSettingWarnings(const Settings& settings) {
    for (const std::string& w : settings.warnings) std::fprintf(stderr, "wandfire: %s\n", w.c_str());
    const int more = settings.warningCount - static_cast<int>(settings.warnings.size());
    if (more > 0)
        std::fprintf(stderr, "wandfire: %s: %d more warning%s not shown\n", settings.path.c_str(), more,
                     more == 1 ? "" : "s");
}
