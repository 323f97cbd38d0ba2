// The replay theatre's list and bar, and its own key hold table.
#include "menus/replay_theatre.h"

#include <cstdio>
#include <cstring>

#include "menus/menu_assets.h"
#include "menus/menu_common.h"
#include "platform/platform.h"
#include "play/text_catalogue.h"

namespace {

// "リプレイ"
const char LIST_TITLE[] = "\x83\x8a\x83\x76\x83\x8c\x83\x43";
// Column heads: "日時", "レベル", "装備", "種類", "到達", "スコア", "時間"
const char HEAD_WHEN[] = "\x93\xfa\x8e\x9e";
const char HEAD_LEVEL[] = "\x83\x8c\x83\x78\x83\x8b";
const char HEAD_LOADOUT[] = "\x91\x95\x94\xf5";
const char HEAD_KIND[] = "\x8e\xed\x97\xde";
const char HEAD_STAGE[] = "\x93\x9e\x92\x42";
const char HEAD_SCORE[] = "\x83\x58\x83\x52\x83\x41";
const char HEAD_LENGTH[] = "\x8e\x9e\x8a\xd4";
// "ソード", "レーザー"
const char SWORD[] = "\x83\x5c\x81\x5b\x83\x68";
const char LASER[] = "\x83\x8c\x81\x5b\x83\x55\x81\x5b";
// "通し" (a full game), "練習%d" (practice of a stage)
const char FULL_GAME[] = "\x92\xca\x82\xb5";
const char PRACTICE[] = "\x97\xfb\x8f\x4b%d";
// "ステージ%d"
const char STAGE_N[] = "\x83\x58\x83\x65\x81\x5b\x83\x57%d";
// "読めないリプレイ"
const char UNREADABLE[] = "\x93\xc7\x82\xdf\x82\xc8\x82\xa2\x83\x8a\x83\x76\x83\x8c\x83\x43";
// "リプレイはまだありません。", "リプレイはこのフォルダに保存されます:"
const char NO_REPLAYS[] =
    "\x83\x8a\x83\x76\x83\x8c\x83\x43\x82\xcd\x82\xdc\x82\xbe\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
const char KEPT_IN[] =
    "\x83\x8a\x83\x76\x83\x8c\x83\x43\x82\xcd\x82\xb1\x82\xcc\x83\x74\x83\x48\x83\x8b\x83\x5f\x82\xc9\x95\xdb"
    "\x91\xb6\x82\xb3\x82\xea\x82\xdc\x82\xb7:";
// "リプレイを保存するフォルダがありません（XDG_DATA_HOME も HOME も設定されていません）。"
const char NO_FOLDER[] =
    "\x83\x8a\x83\x76\x83\x8c\x83\x43\x82\xf0\x95\xdb\x91\xb6\x82\xb7\x82\xe9\x83\x74\x83\x48\x83\x8b\x83\x5f"
    "\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x69XDG_DATA_HOME \x82\xe0 HOME \x82\xe0\x90\xdd\x92"
    "\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x6a\x81\x42";
// "Z: 再生　X: 戻る"
const char LIST_KEYS[] = "Z: \x8d\xc4\x90\xb6\x81\x40X: \x96\xdf\x82\xe9";
// "★", the mark of a level's best replay
const char BEST_MARK[] = "\x81\x9a";
// "▲", "▼": more rows above or below
const char MORE_ABOVE[] = "\x81\xa3";
const char MORE_BELOW[] = "\x81\xa5";
// "一時停止"
const char PAUSED[] = "\x88\xea\x8e\x9e\x92\xe2\x8e\x7e";
// "最後まで再生しました"
const char ENDED[] = "\x8d\xc5\x8c\xe3\x82\xdc\x82\xc5\x8d\xc4\x90\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd";
// "Z/Space: 一時停止　→: 1コマ　←→: 10秒"
const char BAR_KEYS_1[] =
    "Z/Space: \x88\xea\x8e\x9e\x92\xe2\x8e\x7e\x81\x40\x81\xa8: 1\x83\x52\x83\x7d\x81\x40\x81\xa9\x81\xa8: 10"
    "\x95\x62";
// "Shift+←→: 60秒　↑↓: 速度　H: バー　X: 戻る"
const char BAR_KEYS_2[] =
    "Shift+\x81\xa9\x81\xa8: 60\x95\x62\x81\x40\x81\xaa\x81\xab: \x91\xac\x93\x78\x81\x40H: \x83\x6f\x81\x5b\x81"
    "\x40X: \x96\xdf\x82\xe9";

const char* const LEVEL_NAMES[3] = {"EASY", "NORMAL", "DIFFICULT"};
// Indexed by the speed setting, slowest first; the array size ties it to THEATRE_SPEEDS.
const char* const SPEED_NAMES[THEATRE_SPEEDS] = {"x1/4", "x1/2", "x1", "x2", "x4", "x8"};

// Columns of the list.
constexpr int COL_MARK = 24, COL_WHEN = 46, COL_LEVEL = 190, COL_LOADOUT = 285, COL_KIND = 370, COL_STAGE = 480,
              COL_SCORE = 570, COL_LENGTH = 690;
constexpr int HEAD_Y = 90, FIRST_ROW_Y = 120, ROW_SPACING = 40;
// The board's status sits under the row's own line, inside the row.
constexpr int BOARD_LINE_Y = 17;
// The key hints at the bottom: the list's own, then sending to the board.
constexpr int KEYS_X = 24, SEND_HINT_X = 340, KEYS_Y = 560;
// The board's status: under way (sending, pending), verified, or anything that did not get there.
constexpr uint32_t BOARD_TONES[] = {0x80C0FF, 0x80FF80, 0xFF8060};

// The field the bar runs along, and the bar.
constexpr int FIELD_WIDTH = 470;
constexpr int BAR_TOP = 576;

void DrawRowText(int x, int y, const char* text, int highlighted) {
    if (highlighted) DrawText(x, y, text, MENU_YELLOW, DEFAULT_FONT);
    else DrawTextAlpha(x, y, text, MENU_GREY, DEFAULT_FONT, 192);
}

// Draws one row from its top y. An unreadable replay shows only its file name and reason and
// returns early, so its other fields are not used.
void DrawRow(const ReplayListRow& row, int y, int highlighted) {
    char text[256];
    if (!row.readable) {
        std::snprintf(text, sizeof text, "%s: %s (%s)", Tr(UNREADABLE), row.file, row.reason);
        // Cut to the screen's width, the file name and reason being ASCII.
        constexpr size_t FITS = (SCREEN_WIDTH - COL_WHEN) / 8;
        // Overwrites the last three characters that fit with dots; the size 4 leaves room for the
        // terminator, so the text ends exactly at FITS. With a screen 800 wide, FITS is 94 and the
        // dots take positions 91 to 93. The Japanese label stands at the front, so the cut falls
        // in the ASCII part and splits no two-byte character.
        if (std::strlen(text) > FITS) std::snprintf(text + FITS - 3, 4, "...");
        if (highlighted) DrawText(COL_WHEN, y, text, MENU_RED, DEFAULT_FONT);
        else DrawTextAlpha(COL_WHEN, y, text, MENU_RED, DEFAULT_FONT, 192);
        return;
    }
    if (row.best) DrawText(COL_MARK, y, Tr(BEST_MARK), MENU_YELLOW, DEFAULT_FONT);
    DrawRowText(COL_WHEN, y, row.when, highlighted);
    DrawRowText(COL_LEVEL, y, LEVEL_NAMES[row.level], highlighted);
    DrawRowText(COL_LOADOUT, y, Tr(row.loadout ? LASER : SWORD), highlighted);
    // The field is both flag and number: 0 means a full game, and 2 prints as practice of stage 2.
    // The text serves as the format string, so a translation must keep exactly one %d.
    if (row.practice) std::snprintf(text, sizeof text, Tr(PRACTICE), row.practice);
    else std::snprintf(text, sizeof text, "%s", Tr(FULL_GAME));
    DrawRowText(COL_KIND, y, text, highlighted);
    std::snprintf(text, sizeof text, Tr(STAGE_N), row.stage);
    DrawRowText(COL_STAGE, y, text, highlighted);
    std::snprintf(text, sizeof text, "%8d", row.score);
    DrawRowText(COL_SCORE, y, text, highlighted);
    FormatPlayTime(row.frames, text, sizeof text);
    DrawRowText(COL_LENGTH, y, text, highlighted);
    // The status line is drawn only when there is a status text, in the lower part of the row.
    if (row.board[0]) {
        // A tone outside the range falls back to the first colour. ROW_BOARD_FAILED must not
        // exceed the last index of BOARD_TONES.
        const uint32_t color = BOARD_TONES[row.boardTone >= 0 && row.boardTone <= ROW_BOARD_FAILED ? row.boardTone : 0];
        if (highlighted) DrawText(COL_LEVEL, y + BOARD_LINE_Y, row.board, color, DEFAULT_FONT);
        else DrawTextAlpha(COL_LEVEL, y + BOARD_LINE_Y, row.board, color, DEFAULT_FONT, 192);
    }
}

// The folder as drawn (see CopyAsciiText).
void DrawFolder(int x, int y, const char* folder) {
    char shown[200];
    CopyAsciiText(shown, sizeof shown, folder);
    DrawText(x, y, shown, MENU_WHITE, DEFAULT_FONT);
}

}  // namespace

// Copies at most size - 1 bytes and turns each byte outside printable ASCII into a question mark.
// The menus draw Shift-JIS text, so a path in another encoding would show as unrelated characters.
// The replacement works per byte: a two-byte UTF-8 letter becomes two question marks.
void CopyAsciiText(char* out, size_t size, const char* text) {
    size_t n = 0;
    // Written as n + 1 < size because size - 1 would wrap around to a huge value for size 0; in
    // that case nothing is written at all.
    for (; text[n] && n + 1 < size; n++) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        out[n] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    if (size > 0) out[n] = 0;
}

// Counts for each key how many calls in a row it has been down, and a release sets it back to 0.
// The queries below read these counts, so this should run exactly once per displayed frame, before
// them; a second call would carry a new press past 1 and TheatreKeyPressed would miss it.
void TakeTheatreKeys(TheatreKeys& keys, const char down[256]) {
    for (int k = 0; k < 256; k++) keys.hold[k] = down[k] ? keys.hold[k] + 1 : 0;
}

int TheatreKeyPressed(const TheatreKeys& keys, int key) { return keys.hold[key] == 1; }

// True on the first frame, then at counts 40, 60, 80 and so on: 40 is the first multiple of 20
// above 30.
int TheatreKeyRepeated(const TheatreKeys& keys, int key) {
    const int n = keys.hold[key];
    return n == 1 || (n > 30 && n % 20 == 0);
}

int TheatreKeyHeld(const TheatreKeys& keys, int key) { return keys.hold[key] > 0; }

// Takes 60 frames as a second and drops the remainder; negative counts show as zero. 5400 frames
// give 01:30. From an hour on the hours are added: 223500 frames are 3725 seconds, shown as
// 1:02:05.
void FormatPlayTime(int frames, char* out, int size) {
    const int seconds = frames < 0 ? 0 : frames / 60;
    if (seconds >= 3600) std::snprintf(out, size, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else std::snprintf(out, size, "%02d:%02d", seconds / 60, seconds % 60);
}

// An index out of range gives an empty text, so callers can draw the result without checking.
const char* TheatreSpeedName(int speed) {
    return speed >= 0 && speed < THEATRE_SPEEDS ? SPEED_NAMES[speed] : "";
}

// Moves the cursor with wrapping, then shifts the window just enough to keep it visible. If 10
// rows were shown of 25, Up from row 0 would give cursor 24 and top 15, and Down from there would
// bring both back to 0.
void MoveReplayListCursor(const TheatreKeys& keys, int count, int& cursor, int& top) {
    // Without this an Up on an empty list would set the cursor to -1.
    if (count <= 0) {
        cursor = top = 0;
        return;
    }
    if (TheatreKeyRepeated(keys, KEY_UP)) cursor = cursor == 0 ? count - 1 : cursor - 1;
    if (TheatreKeyRepeated(keys, KEY_DOWN)) cursor = cursor == count - 1 ? 0 : cursor + 1;
    if (cursor < top) top = cursor;
    if (cursor >= top + REPLAY_LIST_ROWS_SHOWN) top = cursor - REPLAY_LIST_ROWS_SHOWN + 1;
}

void DrawReplayList(const ReplayListView& view) {
    DrawMenuBackdrop();
    // The title slides in from the right as the menus' entries do.
    const int slide = view.frames < MENU_SLIDE_FRAMES ? (MENU_SLIDE_FRAMES - view.frames) * 12 : 0;
    // Starts 360 pixels to the right and closes in by 12 a frame, resting at x 24 from frame 30.
    DrawText(24 + slide, 20, Tr(LIST_TITLE), MENU_YELLOW, menuAssets.fontLarge);
    if (view.count == 0) {
        // An empty folder text means there is nowhere to save replays, which gets its own message.
        if (view.folder[0]) {
            DrawText(40, 180, Tr(NO_REPLAYS), MENU_WHITE, menuAssets.fontSmall);
            DrawText(40, 230, Tr(KEPT_IN), MENU_WHITE, menuAssets.fontSmall);
            DrawFolder(60, 280, view.folder);
        } else {
            DrawText(40, 200, Tr(NO_FOLDER), MENU_WHITE, DEFAULT_FONT);
        }
        DrawText(KEYS_X, KEYS_Y, Tr(LIST_KEYS), MENU_WHITE, menuAssets.fontSmall);
        return;
    }
    const char* const heads[] = {HEAD_WHEN, HEAD_LEVEL, HEAD_LOADOUT, HEAD_KIND, HEAD_STAGE, HEAD_SCORE, HEAD_LENGTH};
    // Paired with heads by index, so a new column needs an entry in both arrays and a higher loop
    // count below.
    const int columns[] = {COL_WHEN, COL_LEVEL, COL_LOADOUT, COL_KIND, COL_STAGE, COL_SCORE, COL_LENGTH};
    for (int i = 0; i < 7; i++) DrawText(columns[i], HEAD_Y, Tr(heads[i]), MENU_WHITE, DEFAULT_FONT);
    DrawLine(20, HEAD_Y + 22, 780, HEAD_Y + 22, MENU_GREY, 1);
    for (int i = 0; i < REPLAY_LIST_ROWS_SHOWN && view.top + i < view.count; i++) {
        const int index = view.top + i;
        const int y = FIRST_ROW_Y + ROW_SPACING * i;
        if (index == view.cursor) {
            SetBlendMode(BLEND_ALPHA, 96);
            // Drawn before the row so that the text lies on top. It spans y - 4 to y + 34, which
            // covers the status line at y + 17 and stops 2 pixels short of where the next row's
            // box would begin.
            DrawBox(16, y - 4, 784, y + ROW_SPACING - 6, 0x4040A0, 1);
            SetBlendMode(BLEND_NONE, 0);
        }
        DrawRow(view.rows[index], y, index == view.cursor);
    }
    // More rows above or below the ones shown.
    if (view.top > 0) DrawText(392, FIRST_ROW_Y - 14, Tr(MORE_ABOVE), MENU_WHITE, DEFAULT_FONT);
    if (view.top + REPLAY_LIST_ROWS_SHOWN < view.count)
        DrawText(392, FIRST_ROW_Y + ROW_SPACING * REPLAY_LIST_ROWS_SHOWN - 6, Tr(MORE_BELOW), MENU_WHITE, DEFAULT_FONT);
    char position[32];
    std::snprintf(position, sizeof position, "%d / %d", view.cursor + 1, view.count);
    DrawText(680, 40, position, MENU_WHITE, DEFAULT_FONT);
    DrawText(KEYS_X, KEYS_Y, Tr(LIST_KEYS), MENU_WHITE, menuAssets.fontSmall);
    if (view.sendHint[0]) DrawText(SEND_HINT_X, KEYS_Y, view.sendHint, MENU_WHITE, menuAssets.fontSmall);
}

void DrawReplayBar(const ReplayBarView& view) {
    SetBlendMode(BLEND_ALPHA, 160);
    DrawBox(0, BAR_TOP, FIELD_WIDTH, SCREEN_HEIGHT, 0x000000, 1);
    SetBlendMode(BLEND_NONE, 0);
    // How far along: a thin line across the whole field.
    const int total = view.total > 0 ? view.total : 1;
    // The frame is capped at the total so the line cannot run past the field, and a total of at
    // least 1 avoids a division by zero. The 64-bit product keeps very long replays from
    // overflowing. Frame 900 of 3600 gives 470 * 900 / 3600 = 117 pixels.
    const int done = static_cast<int>(static_cast<int64_t>(FIELD_WIDTH) * (view.frame < total ? view.frame : total) / total);
    DrawBox(0, BAR_TOP, FIELD_WIDTH, BAR_TOP + 3, 0x303060, 1);
    DrawBox(0, BAR_TOP, done, BAR_TOP + 3, MENU_YELLOW, 1);
    char elapsed[16], length[16], text[96];
    FormatPlayTime(view.frame, elapsed, sizeof elapsed);
    // Uses the real total, not the one raised to 1 for the division.
    FormatPlayTime(view.total, length, sizeof length);
    std::snprintf(text, sizeof text, "%s / %s", elapsed, length);
    DrawText(6, BAR_TOP + 6, text, MENU_WHITE, DEFAULT_FONT);
    std::snprintf(text, sizeof text, Tr(STAGE_N), view.stage);
    DrawText(150, BAR_TOP + 6, text, MENU_WHITE, DEFAULT_FONT);
    // Any speed other than normal stands out in yellow.
    DrawText(250, BAR_TOP + 6, TheatreSpeedName(view.speed), view.speed == THEATRE_NORMAL_SPEED ? MENU_WHITE : MENU_YELLOW,
             DEFAULT_FONT);
    // The end takes precedence over a pause when both are set.
    if (view.ended) DrawText(300, BAR_TOP + 6, Tr(ENDED), MENU_YELLOW, DEFAULT_FONT);
    else if (view.paused) DrawText(300, BAR_TOP + 6, Tr(PAUSED), MENU_YELLOW, DEFAULT_FONT);
    // The key hints cover part of the field, so they appear only while playback stands still.
    if (view.paused || view.ended) {
        // The keys, over the field just above the bar.
        SetBlendMode(BLEND_ALPHA, 160);
        DrawBox(0, BAR_TOP - 44, FIELD_WIDTH, BAR_TOP, 0x000040, 1);
        SetBlendMode(BLEND_NONE, 0);
        DrawText(6, BAR_TOP - 40, Tr(BAR_KEYS_1), MENU_WHITE, DEFAULT_FONT);
        DrawText(6, BAR_TOP - 20, Tr(BAR_KEYS_2), MENU_WHITE, DEFAULT_FONT);
    }
}
