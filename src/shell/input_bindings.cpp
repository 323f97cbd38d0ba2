// Key and pad button names, the default bindings, and the snapshot the game reads.
#include "shell/input_bindings.h"

#include <cstring>
#include <sstream>
#include <strings.h>

namespace {

// Turns key and pad button names into codes, collects the codes into bindings, and merges keyboard
// and pad state into a 256-entry snapshot. Lookups return -1 when nothing matches, and Bind takes
// a negative code as nothing to add. ParseBindingList fills a local binding and copies it to the
// caller's once a name proved usable, so a rejected list changes nothing. ComposeGameKeys goes by
// the counts, so array entries past a count have no effect.
struct ActionInfo {
    const char* name;
    int key;
};

// Indexed by GameAction, so the rows must keep the order of the enum: row 5 is ACTION_SHOT. The
// key is both the default binding and the entry ComposeGameKeys sets, so shot rebound to C still
// raises KEY_Z.
const ActionInfo ACTIONS[GAME_ACTION_COUNT] = {
    {"up", KEY_UP},       {"down", KEY_DOWN}, {"left", KEY_LEFT},   {"right", KEY_RIGHT},
    {"slow", KEY_LSHIFT}, {"shot", KEY_Z},    {"bomb", KEY_X},      {"sub_a", KEY_A},
    {"sub_s", KEY_S},     {"pause", KEY_ESCAPE},
};

struct NamedCode {
    const char* name;
    int code;
};

// Keys whose names are words. Letters, digits, F1-F12 and KP0-KP9 are worked out in KeyByName.
const NamedCode KEY_WORDS[] = {
    {"escape", 0x01},     {"esc", 0x01},          {"minus", 0x0C},      {"equals", 0x0D},
    {"backspace", 0x0E},  {"tab", 0x0F},          {"leftbracket", 0x1A}, {"rightbracket", 0x1B},
    {"enter", 0x1C},      {"return", 0x1C},       {"lctrl", 0x1D},      {"semicolon", 0x27},
    {"apostrophe", 0x28}, {"grave", 0x29},        {"lshift", 0x2A},     {"backslash", 0x2B},
    {"comma", 0x33},      {"period", 0x34},       {"slash", 0x35},      {"rshift", 0x36},
    {"kpmultiply", 0x37}, {"lalt", 0x38},         {"space", 0x39},      {"capslock", 0x3A},
    {"numlock", 0x45},    {"scrolllock", 0x46},   {"kpminus", 0x4A},    {"kpplus", 0x4E},
    {"kpperiod", 0x53},   {"kpenter", 0x9C},      {"rctrl", 0x9D},      {"kpdivide", 0xB5},
    {"ralt", 0xB8},       {"pause", 0xC5},        {"home", 0xC7},       {"up", 0xC8},
    {"pageup", 0xC9},     {"left", 0xCB},         {"right", 0xCD},      {"end", 0xCF},
    {"down", 0xD0},       {"pagedown", 0xD1},     {"insert", 0xD2},     {"delete", 0xD3},
};

// Scan codes of the three letter rows and the digit row, key by key from the left.
struct KeyRow {
    const char* keys;
    int firstCode;
};
// Codes rise by one along a row, so a key's code is firstCode plus its position: D is third in its
// row, 0x1E + 2 = 0x20. The digit row ends with 0, which gives 0x02 + 9 = 0x0B.
const KeyRow KEY_ROWS[] = {{"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}, {"1234567890", 0x02}};

// The numeric keypad's digits 0-9.
const int KEYPAD_DIGITS[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

const NamedCode PAD_NAMES[] = {
    {"south", PAD_SOUTH},          {"east", PAD_EAST},
    {"west", PAD_WEST},            {"north", PAD_NORTH},
    {"back", PAD_BACK},            {"guide", PAD_GUIDE},
    {"start", PAD_START},          {"leftstick", PAD_LEFT_STICK},
    {"rightstick", PAD_RIGHT_STICK}, {"leftshoulder", PAD_LEFT_SHOULDER},
    {"rightshoulder", PAD_RIGHT_SHOULDER}, {"dpup", PAD_DPAD_UP},
    {"dpdown", PAD_DPAD_DOWN},     {"dpleft", PAD_DPAD_LEFT},
    {"dpright", PAD_DPAD_RIGHT},   {"stickup", PAD_STICK_UP},
    {"stickdown", PAD_STICK_DOWN}, {"stickleft", PAD_STICK_LEFT},
    {"stickright", PAD_STICK_RIGHT}, {"lefttrigger", PAD_LEFT_TRIGGER},
    {"righttrigger", PAD_RIGHT_TRIGGER},
};

// Ignores case and takes the first match, so two names may share a code, but a repeated name would
// hide the later row.
int FindNamed(const NamedCode* table, size_t count, const char* name) {
    for (size_t i = 0; i < count; i++)
        if (!strcasecmp(table[i].name, name)) return table[i].code;
    return -1;
}

// "F1".."F12" and "KP0".."KP9": the number after the prefix, or -1.
int NumberAfter(const char* name, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (strncasecmp(name, prefix, n) != 0 || name[n] == 0) return -1;
    int value = 0;
    for (const char* c = name + n; *c; c++) {
        // Testing the value before it grows keeps it at 999 or less, so a long run of digits
        // cannot overflow. Leading zeros pass: "F05" gives 5.
        if (*c < '0' || *c > '9' || value > 99) return -1;
        value = value * 10 + (*c - '0');
    }
    return value;
}

// Appends without comparing the count to MAX_BOUND, so the caller must leave room. Codes must fit
// in a byte.
void Bind(ActionBinding& b, int key, int pad) {
    if (key >= 0) b.keys[b.keyCount++] = static_cast<unsigned char>(key);
    if (pad >= 0) b.padButtons[b.padCount++] = static_cast<unsigned char>(pad);
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    // A blank text has no first character to cut from, and substr would throw on npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

InputBindings DefaultBindings() {
    // The counts must start at zero because Bind appends at them.
    InputBindings b{};
    for (int a = 0; a < GAME_ACTION_COUNT; a++) Bind(b.actions[a], ACTIONS[a].key, -1);
    const int padMoves[4][2] = {{PAD_DPAD_UP, PAD_STICK_UP},
                                {PAD_DPAD_DOWN, PAD_STICK_DOWN},
                                {PAD_DPAD_LEFT, PAD_STICK_LEFT},
                                {PAD_DPAD_RIGHT, PAD_STICK_RIGHT}};
    // Relies on the four move actions being consecutive and in the order of the padMoves rows.
    for (int a = ACTION_UP; a <= ACTION_RIGHT; a++)
        for (int button : padMoves[a - ACTION_UP]) Bind(b.actions[a], -1, button);
    for (int button : {PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER, PAD_LEFT_TRIGGER, PAD_RIGHT_TRIGGER})
        Bind(b.actions[ACTION_SLOW], -1, button);
    Bind(b.actions[ACTION_SHOT], -1, PAD_SOUTH);
    Bind(b.actions[ACTION_BOMB], -1, PAD_EAST);
    Bind(b.actions[ACTION_SUB_A], -1, PAD_WEST);
    Bind(b.actions[ACTION_SUB_S], -1, PAD_NORTH);
    Bind(b.actions[ACTION_PAUSE], -1, PAD_START);
    return b;
}

const char* ActionName(int action) { return ACTIONS[action].name; }
int ActionKey(int action) { return ACTIONS[action].key; }

int FindAction(const char* name) {
    for (int a = 0; a < GAME_ACTION_COUNT; a++)
        if (!strcasecmp(ACTIONS[a].name, name)) return a;
    return -1;
}

int KeyByName(const char* name) {
    // One-character names are settled here, so a plain "F" is the letter and does not reach the
    // function key test.
    if (std::strlen(name) == 1) {
        char c = name[0] >= 'A' && name[0] <= 'Z' ? static_cast<char>(name[0] - 'A' + 'a') : name[0];
        for (const KeyRow& row : KEY_ROWS)
            if (const char* at = std::strchr(row.keys, c); at && c)
                return row.firstCode + static_cast<int>(at - row.keys);
        return -1;
    }
    // "F5" gives 0x3B + 4 = 0x3F. F11 and F12 do not continue that run and have their own
    // constants. Words such as "kpenter" fail both number tests and reach the table.
    int f = NumberAfter(name, "f");
    if (f >= 1 && f <= 10) return 0x3B + f - 1;
    if (f == 11 || f == 12) return f == 11 ? KEY_F11 : KEY_F12;
    int kp = NumberAfter(name, "kp");
    if (kp >= 0 && kp <= 9) return KEYPAD_DIGITS[kp];
    return FindNamed(KEY_WORDS, sizeof KEY_WORDS / sizeof KEY_WORDS[0], name);
}

int PadButtonByName(const char* name) {
    return FindNamed(PAD_NAMES, sizeof PAD_NAMES / sizeof PAD_NAMES[0], name);
}

int ParseBindingList(const std::string& list, int pad, ActionBinding& binding, std::string& unknown,
                     std::string* beyond) {
    // Cleared before the "none" return, so the caller does not see names left from an earlier
    // list.
    unknown.clear();
    if (beyond) beyond->clear();
    ActionBinding parsed{};
    // Counts as "none" when it is the whole list; in "z, none" it is looked up like another name
    // and ends up in unknown. The other device's binding stays as it was.
    if (!strcasecmp(Trimmed(list).c_str(), "none")) {
        if (pad) binding.padCount = 0;
        else binding.keyCount = 0;
        return 1;
    }
    int usable = 0;
    std::stringstream in(list);
    std::string name;
    while (std::getline(in, name, ',')) {
        name = Trimmed(name);
        int code = name.empty() ? -1 : (pad ? PadButtonByName(name.c_str()) : KeyByName(name.c_str()));
        if (code < 0) {
            unknown += (unknown.empty() ? "" : ", ") + name;
            continue;
        }
        // Set before the room check, so a name counts as usable even when it goes to beyond.
        usable = 1;
        // With MAX_BOUND at 8, the ninth usable name goes to beyond. Duplicates are not merged, so
        // a name given twice takes two places.
        if ((pad ? parsed.padCount : parsed.keyCount) < MAX_BOUND) Bind(parsed, pad ? -1 : code, pad ? code : -1);
        else if (beyond) *beyond += (beyond->empty() ? "" : ", ") + name;
    }
    if (!usable) return 0;
    if (pad) {
        std::memcpy(binding.padButtons, parsed.padButtons, sizeof parsed.padButtons);
        binding.padCount = parsed.padCount;
    } else {
        std::memcpy(binding.keys, parsed.keys, sizeof parsed.keys);
        binding.keyCount = parsed.keyCount;
    }
    return 1;
}

// The game array must not be the keyboard or pad array, because it is cleared before they are
// read.
void ComposeGameKeys(const InputBindings& bindings, const char keyboard[256],
                     const char pad[PAD_BUTTON_COUNT], char game[256]) {
    std::memset(game, 0, 256);
    for (int a = 0; a < GAME_ACTION_COUNT; a++) {
        const ActionBinding& b = bindings.actions[a];
        int down = 0;
        // Held states are combined with OR, so releasing one of two bound keys keeps the action
        // down while the other is held.
        for (int i = 0; i < b.keyCount; i++) down |= keyboard[b.keys[i]] != 0;
        for (int i = 0; i < b.padCount; i++) down |= pad[b.padButtons[i]] != 0;
        if (down) game[ACTIONS[a].key] = 1;
    }
}
