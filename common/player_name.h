// The rule for a player's name on the score board, shared by the board, which refuses other names,
// and the game, which checks the name in its settings before it sends anything.
//
// A name is valid UTF-8 and, once white space is trimmed from both ends, holds 1 to 16 characters
// (Unicode code points). Any script is welcome, spaces inside included. Refused anywhere in it:
//   - control characters: U+0000-001F, U+007F-009F, and the line and paragraph separators
//     U+2028, U+2029;
//   - bidirectional controls, which reorder the text around them: U+061C, U+200E, U+200F,
//     U+202A-202E, U+2066-2069;
//   - invisible characters that make one name look like another: U+00AD, U+180E, U+200B, U+2060-2064,
//     U+FEFF, the tag characters U+E0000-E007F;
//   - private-use characters and noncharacters (U+E000-F8FF, U+F0000 and up, U+FDD0-FDEF, U+xFFFE,
//     U+xFFFF).
// Joiners (U+200C, U+200D) and variation selectors stay allowed: some scripts and emoji need them.
#pragma once

#include <string>

constexpr int PLAYER_NAME_MAX_CHARACTERS = 16;

// Checks raw (UTF-8 bytes as received); 0 with the trimmed name in name, or -1 with the reason.
int CheckPlayerName(const std::string& raw, std::string& name, std::string& error);
