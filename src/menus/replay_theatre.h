// The replay theatre's screens: the list of recorded games in the menus' look, and the thin bar
// along the bottom of the field while one is watched. The theatre reads the player's own keys into
// a hold table of its own (the game's table belongs to the game being watched), with the menus'
// auto-repeat. Drawing changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- The theatre's keys ---------------------------------------------------------------------

struct TheatreKeys {
    int hold[256] = {};     // frames each scan code has been down, 0 when up
};
// The frame's keys (by scan code, 1 down) into the hold counters.
void TakeTheatreKeys(TheatreKeys& keys, const char down[256]);
int TheatreKeyPressed(const TheatreKeys& keys, int key);
// Pressed, then again every 20 frames from the 40th while held (the menus' auto-repeat).
int TheatreKeyRepeated(const TheatreKeys& keys, int key);
int TheatreKeyHeld(const TheatreKeys& keys, int key);

// Scan codes the theatre reads besides the game's keys (S, which sends a row's replay to the score
// board, is the game's KEY_S).
constexpr int KEY_R = 0x13;
constexpr int KEY_H = 0x23;
constexpr int KEY_TAB = 0x0F;

// ---- The list ---------------------------------------------------------------------------------

constexpr int REPLAY_LIST_ROWS_SHOWN = 10;
// The score board's status of a row, drawn on a line of its own under the row from the level
// column to the right edge: 73 bytes of Shift-JIS (8 pixels each) and the terminator.
constexpr int REPLAY_ROW_BOARD_TEXT = 74;
enum ReplayRowBoardTone { ROW_BOARD_UNDER_WAY, ROW_BOARD_VERIFIED, ROW_BOARD_FAILED };

// One row: a replay read from the folder, or a file that could not be read (with its reason).
struct ReplayListRow {
    int readable = 0;
    char when[24] = {};         // local date and time of the game, "2026-12-15 21:03"
    int level = 0, loadout = 0, practice = 0, stage = 1, score = 0, frames = 0;
    int best = 0;               // the best score of its level (and practice stage) in the folder
    char file[64] = {};         // the file's name, shown for an unreadable row
    char reason[112] = {};      // why it could not be read
    // The score board's word on this replay, "" when it was never sent. The list knows no board:
    // the shell writes these before the list is drawn.
    char board[REPLAY_ROW_BOARD_TEXT] = {};
    int boardTone = ROW_BOARD_UNDER_WAY;
};

struct ReplayListView {
    const ReplayListRow* rows = nullptr;
    int count = 0;
    int cursor = 0;             // the highlighted row
    int top = 0;                // the first row shown
    const char* folder = "";    // where replays are kept ("" when there is nowhere to keep them)
    int frames = 0;             // frames since the list opened, for the slide-in
    const char* sendHint = "";  // the key hint of sending to the board, shown beside the others
};

void DrawReplayList(const ReplayListView& view);
// Up and Down with auto-repeat over the rows (wrapping), keeping the highlighted row in view.
void MoveReplayListCursor(const TheatreKeys& keys, int count, int& cursor, int& top);

// Copies a file name or path for drawing: the game's text is Shift-JIS, so every byte outside
// printable ASCII (a UTF-8 name's) becomes '?'.
void CopyAsciiText(char* out, size_t size, const char* text);
// "mm:ss" (or "h:mm:ss" from an hour) of a number of 60 Hz frames.
void FormatPlayTime(int frames, char* out, int size);

// ---- The bar while watching ---------------------------------------------------------------------

constexpr int THEATRE_SPEEDS = 6;   // 1/4, 1/2, 1, 2, 4 and 8 times
constexpr int THEATRE_NORMAL_SPEED = 2;
// The speed's name as the bar shows it: "x1/4" ... "x8".
const char* TheatreSpeedName(int speed);

struct ReplayBarView {
    int frame = 0, total = 0;   // frames played and the replay's length
    int stage = 1;
    int speed = THEATRE_NORMAL_SPEED;
    int paused = 0;
    int ended = 0;              // the last frame has played
};
// The bar along the bottom of the field (0..470, 568..600), with the keys' reminder while paused.
void DrawReplayBar(const ReplayBarView& view);
