// The board page's HTML.
#include "board_page.h"

#include <cstdio>
#include <ctime>

namespace board {

// Builds the score board page as one HTML string, from a query that picks the board and a page of
// rows already fetched. RenderBoardPage appends the parts from top to bottom and calls the small
// formatters for each link, number, date and length. Text that arrives from outside, the run names
// and the play address, goes through EscapeHtml before it joins the markup, while numbers and the
// fixed names below go in as they are. Nothing here keeps state between calls.
const char* const LEVEL_NAMES[LEVELS] = {"EASY", "NORMAL", "DIFFICULT"};
const char* const LOADOUT_NAMES[LOADOUTS] = {"Precision Loadout", "Piercing Loadout"};
// The position in each of these arrays is the number used in the links, so reordering the names
// would make existing links open another board. Here 0 is the full game and 1 to 3 are the stage
// numbers.
const char* const PRACTICE_NAMES[PRACTICES] = {"Full game", "Stage 1", "Stage 2", "Stage 3"};

namespace {

// The ampersands are already written as entities because the result goes straight into an href;
// passing it through EscapeHtml would escape them twice. An offset of 0 is left out, so a board's
// first page has a single address.
std::string BoardUrl(int level, int loadout, int practice, int64_t offset) {
    std::string url = "/?level=" + std::to_string(level) + "&amp;loadout=" + std::to_string(loadout) +
                      "&amp;practice=" + std::to_string(practice);
    if (offset > 0) url += "&amp;offset=" + std::to_string(offset);
    return url;
}

// One row of tabs; the current one is marked for screen readers and the style sheet.
std::string Tabs(const char* label, const char* key, const char* const* names, int count, const BoardQuery& q,
                 int current) {
    std::string out = std::string("<nav class=\"tabs\" aria-label=\"") + label + "\">";
    for (int i = 0; i < count; i++) {
        // Only the choice named by key takes the tab's own index; the other two keep the query's
        // values, so changing the level stays on the same loadout and game.
        const int level = std::string(key) == "level" ? i : q.level;
        const int loadout = std::string(key) == "loadout" ? i : q.loadout;
        const int practice = std::string(key) == "practice" ? i : q.practice;
        out += "<a class=\"tab\" data-" + std::string(key) + "=\"" + std::to_string(i) + "\" href=\"" +
               BoardUrl(level, loadout, practice, 0) + "\"" + (i == current ? " aria-current=\"page\"" : "") + ">" +
               names[i] + "</a>";
    }
    return out + "</nav>\n";
}

std::string Thousands(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    // A comma goes before a digit when the digits left, this one included, are a multiple of
    // three: 1234567 has 6 left at i = 1 and 3 left at i = 4, giving 1,234,567. The i > 0 test
    // stops 123456 from starting with a comma.
    for (size_t i = 0; i < digits.size(); i++) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::string Day(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    struct tm utc;
    // UTC, so the date shown does not depend on the server's time zone.
    gmtime_r(&t, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// Counts 60 frames to the second and drops the remainder: 5430 frames are 90 seconds, shown as
// 1:30. Minutes do not roll over into hours, so 216000 frames read 60:00.
std::string Length(int64_t frames) {
    const int64_t seconds = frames / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace

// Works for element text and for quoted attribute values, as both kinds of quote are replaced too.
// Going through the input once means the ampersands it adds are not escaped again.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string EscapeQueryValue(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would make c >> 4 a negative index into hex.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~')
            out += static_cast<char>(c);
        else {
            // A slash, byte 2F, becomes %2F; a character of several UTF-8 bytes becomes one such
            // group per byte.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The level, loadout and practice index the name arrays without a check, so the caller must pass
// them in range.
std::string RenderBoardPage(const BoardQuery& q, const BoardPage& page, const std::string& playBase) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Wandfire score board</title>\n<link rel=\"stylesheet\" href=\"/board.css\">\n"
        "<script src=\"/board.js\" defer></script>\n</head>\n";
    out += "<body data-level=\"" + std::to_string(q.level) + "\" data-loadout=\"" + std::to_string(q.loadout) +
           "\" data-practice=\"" + std::to_string(q.practice) + "\" data-offset=\"" + std::to_string(q.offset) +
           "\" data-limit=\"" + std::to_string(q.limit) + "\" data-play=\"" + EscapeHtml(playBase) + "\">\n";
    out += "<header><h1>Wandfire score board</h1><p>Every run on this board was played again by the server before "
           "it was ranked. Download any run, or watch it in the browser.</p></header>\n<main>\n";
    out += Tabs("Level", "level", LEVEL_NAMES, LEVELS, q, q.level);
    out += Tabs("Loadout", "loadout", LOADOUT_NAMES, LOADOUTS, q, q.loadout);
    out += Tabs("Game", "practice", PRACTICE_NAMES, PRACTICES, q, q.practice);
    out += "<table id=\"board\">\n<caption>" + std::string(LEVEL_NAMES[q.level]) + ", " + LOADOUT_NAMES[q.loadout] +
           ", " + PRACTICE_NAMES[q.practice] + "</caption>\n"
           "<thead><tr><th scope=\"col\">Rank</th><th scope=\"col\">Name</th><th scope=\"col\">Score</th>"
           "<th scope=\"col\">Stage</th><th scope=\"col\">Date</th><th scope=\"col\">Length</th>"
           "<th scope=\"col\">Replay</th></tr></thead>\n<tbody>\n";
    // An empty page has two causes: an offset past the end of a board that has runs, or a board
    // with none.
    if (page.rows.empty())
        out += page.total > 0 ? "<tr class=\"empty\"><td colspan=\"7\">No runs this far down the board.</td></tr>\n"
                              : "<tr class=\"empty\"><td colspan=\"7\">No verified runs on this board yet.</td></tr>\n";
    for (const BoardRow& r : page.rows) {
        const std::string replay = "/runs/" + std::to_string(r.id) + ".wfr";
        out += "<tr data-id=\"" + std::to_string(r.id) + "\"><td class=\"rank\">" + std::to_string(r.rank) +
               "</td><td class=\"name\"><bdi>" + EscapeHtml(r.name) + "</bdi></td><td class=\"score\">" +
               Thousands(r.score) + "</td><td class=\"stage\">" + std::to_string(r.stage) + "</td><td class=\"date\">" +
               Day(r.submittedAt) + "</td><td class=\"length\">" + Length(r.frames) + "</td><td class=\"links\">" +
               "<a class=\"download\" href=\"" + replay + "\" download>Download</a>";
        // Without a play address there is no page to watch on, so only the download link appears.
        // The address is joined directly to index.html and so has to bring its own trailing slash.
        if (!playBase.empty())
            out += " <a class=\"watch\" href=\"" + EscapeHtml(playBase) + "index.html?replay=" + EscapeQueryValue(replay) +
                   "\">Watch</a>";
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n<nav class=\"pages\" aria-label=\"Pages\">";
    // Stepping back stops at 0: with offset 30 and limit 50 the link leads to the first page.
    if (q.offset > 0)
        out += "<a rel=\"prev\" href=\"" +
               BoardUrl(q.level, q.loadout, q.practice, q.offset > q.limit ? q.offset - q.limit : 0) + "\">Previous</a> ";
    // Offsets count from 0 but the reader sees ranks from 1: offset 50 with 25 rows shows 51-75.
    if (!page.rows.empty())
        out += "<span class=\"count\">" + std::to_string(q.offset + 1) + "-" +
               std::to_string(q.offset + static_cast<int64_t>(page.rows.size())) + " of " + std::to_string(page.total) +
               "</span>";
    // Strictly less, so a board of 100 runs at offset 50 and limit 50 offers no empty next page.
    if (q.offset + q.limit < page.total)
        out += " <a rel=\"next\" href=\"" + BoardUrl(q.level, q.loadout, q.practice, q.offset + q.limit) + "\">Next</a>";
    out += "</nav>\n</main>\n<footer>Runs are sent from the game. The board's data: <a href=\"/api/board?level=" +
           std::to_string(q.level) + "&amp;loadout=" + std::to_string(q.loadout) + "&amp;practice=" +
           std::to_string(q.practice) + "\">/api/board</a></footer>\n</body>\n</html>\n";
    return out;
}

}  // namespace board
