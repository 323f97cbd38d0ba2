// The board page at "/": plain HTML with the list rendered on the server, so it reads without
// JavaScript; board.js only switches tabs and pages in place. Every text from a player is escaped.
#pragma once

#include <string>

#include "store.h"

namespace board {

constexpr int LEVELS = 3, LOADOUTS = 2, PRACTICES = 4;
extern const char* const LEVEL_NAMES[LEVELS];
extern const char* const LOADOUT_NAMES[LOADOUTS];
extern const char* const PRACTICE_NAMES[PRACTICES];

// text with & < > " ' replaced by their entities.
std::string EscapeHtml(const std::string& text);
// text percent-encoded for one query value.
std::string EscapeQueryValue(const std::string& text);

// playBase: where the browser build is served ("/play/"), or "" to show no Watch links.
std::string RenderBoardPage(const BoardQuery& query, const BoardPage& page, const std::string& playBase);

// The page's script and style sheet, served as /board.js and /board.css.
extern const char BOARD_JS[];
extern const char BOARD_CSS[];

}  // namespace board
