// The replay theatre: the list of the games in the replay folder, and watching one with pause, a
// frame step, seeking and speeds. A watched replay plays in the session while the player's own
// session waits aside, untouched (BeginWatching), so nothing the replay does reaches the player's
// scores or "hiscore.dat". Seeking goes back to a snapshot of the session (one every 10 s of game time, taken
// as the replay plays, is fast-forwarded or sought through) and simulates forward without drawing
// and without asking for sounds; the music then starts again where the current track has got to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menus/replay_theatre.h"
#include "play/game_session.h"
#include "shell/replay_format.h"
#include "shell/replay_session.h"
#include "shell/session_snapshot.h"

struct BoardAccount;
struct BoardSends;

enum TheatreMode { THEATRE_CLOSED, THEATRE_LIST, THEATRE_WATCHING };

constexpr int THEATRE_SNAPSHOT_FRAMES = 600;    // a snapshot every 10 s of game time
constexpr int THEATRE_SEEK_SHORT = 600;         // Left and Right: 10 s
constexpr int THEATRE_SEEK_LONG = 3600;         // with Shift: 60 s

// The music the watched game has on, and the frame of the replay at which it started.
struct TheatreMusic {
    int handle = -1;
    int startFrame = 0;
    int gamesBegun = 0;     // a retry within the replay starts its stage's track again
};

struct TheatreSnapshot {
    PackedSnapshot packed;
    TheatreMusic music;
};

// A file of the replay folder as the list shows it.
struct TheatreEntry {
    std::string path;
    std::shared_ptr<Replay> replay;     // null when the file could not be read
};

struct Theatre {
    TheatreMode mode = THEATRE_CLOSED;
    int fromFile = 0;           // opened on one file (--replay): leaving it, or playing it out, goes to the title
    int verify = 0;             // check the recording's state hashes as its frames play
    int desyncFrame = 0;        // the first frame that did not match; 0 while all do
    TheatreKeys keys;

    // The list.
    std::string dir;
    std::vector<TheatreEntry> entries;
    std::vector<ReplayListRow> rows;
    int cursor = 0, top = 0, listFrames = 0;
    // The row whose replay the player asked to send to the score board (S), -1 for none. The
    // theatre itself never sends: FollowTheatreSends does, for the main loop, which holds the board.
    int sendRow = -1;

    // Watching.
    std::shared_ptr<const Replay> replay;
    ReplayCursor playback;
    int speed = THEATRE_NORMAL_SPEED;
    int paused = 0;
    int barHidden = 0;
    int slowTick = 0;           // displayed frames counted at the slow speeds
    int framesLastShown = 0;    // game frames played in the last displayed frame (a seek's not counted)
    std::vector<TheatreSnapshot> snapshots;     // [k]: the session at frame k * THEATRE_SNAPSHOT_FRAMES
    TheatreMusic music;
};

// Reads the folder into the list (newest first, unreadable files kept with their reason) and opens
// the theatre on it. dir "" means there is nowhere to keep replays.
void OpenTheatreList(Theatre& theatre, const std::string& dir);
// Opens the theatre watching one replay; leaving it goes to the title.
void OpenTheatreOnReplay(Theatre& theatre, const Replay& replay);
// Starts watching the replay of the list's row (a readable one); 0, or -1 when the row cannot be watched.
int WatchListRow(Theatre& theatre, int row);

// One displayed frame of the theatre with the player's keys of this frame (by scan code, 1 down):
// the list or the watched game, drawn. The caller keeps the player's key hold counters following
// the keys whenever no replay plays in the session (TakeFrameInput), so a key held on leaving is no
// fresh press to the title. The theatre closes itself when the player leaves it (mode
// THEATRE_CLOSED), with the player's session back as it was.
void TheatreFrame(Theatre& theatre, const char keys[256]);
// Watching: puts the replay at `frame` (clamped to the replay), exactly as straight playback has it there.
void SeekTheatre(Theatre& theatre, int frame);
// Watching: plays one frame (drawn or not), as playback at the normal speed does.
void PlayTheatreFrame(Theatre& theatre, int draw);
// Leaves the theatre at once (to the title, the player's session back). Nothing when it is closed.
void CloseTheatre(Theatre& theatre);

// The list and the score board, once a frame before the theatre's frame: sends the replay of the
// row the player asked for (sendRow) under the account's name, unless it is on its way already,
// and writes each row's status (BoardStatusText, and its tone) into the row for the list to draw.
// With no board configured the row says so and nothing goes out. Allocates only to start a send.
void FollowTheatreSends(Theatre& theatre, BoardSends& sends, const BoardAccount& account, int64_t nowMs);

// 1 when the title's main menu takes the theatre's key: it is interactive and no choice is blinking.
int TitleOffersTheatre();
// The theatre's keys of a frame: the game's keys through the bindings (so the pad works as in the
// menus), the keyboard's own keys, and the pad's Back button as R and H.
void ComposeTheatreKeys(const char keyboard[256], const char gameKeys[256], int padBack, char out[256]);
// The theatre's state as a JSON member for the runner's dump lines ("theatre": {...}), "" while it
// is closed: the mode, the list's rows and cursor, and while watching the replay's frame, its
// length, the speed, pause, bar, the game frames of the last displayed frame and the state hash.
std::string TheatreDumpMember(const Theatre& theatre);
// Watching: the window lost the focus (focusLost 1), so the replay pauses.
void PauseTheatreOnFocusLoss(Theatre& theatre, int focusLost);
