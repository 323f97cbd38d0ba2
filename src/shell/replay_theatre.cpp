// The replay theatre: reading the folder into the list, watching with pause, step, speeds and the
// bar, and seeking through the session snapshots.
#include "shell/replay_theatre.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "menus/menus.h"
#include "menus/program_settings.h"
#include "platform/platform.h"
#include "presentation/play_screen_assets.h"
#include "shell/board_client.h"
#include "shell/scenes.h"
#include "shell/state_hash.h"

namespace {

constexpr int KEY_RSHIFT = 0x36;
constexpr int MUSIC_TRACKS = 7;     // MusicTable: the title, five stage themes, the ending

// ---- The folder ------------------------------------------------------------------------------

int EndsWith(const std::string& name, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
}

// Reads one file of the folder; an entry without a replay carries its reason in `reason`.
TheatreEntry ReadEntry(const std::string& dir, const std::string& name, std::string& reason, int64_t& order) {
    TheatreEntry entry;
    entry.path = dir + "/" + name;
    struct stat info;
    order = stat(entry.path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtime) : 0;
    std::ifstream in(entry.path, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
        return entry;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        reason = "read error";
        return entry;
    }
    auto replay = std::make_shared<Replay>();
    if (DecodeReplay(bytes, *replay, reason) != 0) return entry;
    if (replay->level < 0 || replay->level > 2 || replay->loadout < 0 || replay->loadout > 1 || replay->practice < 0 ||
        replay->practice > 3) {
        reason = "level, loadout or practice stage out of range";
        return entry;
    }
    order = replay->date;
    entry.replay = replay;
    return entry;
}

ReplayListRow MakeRow(const TheatreEntry& entry, const std::string& name, const std::string& reason) {
    ReplayListRow row;
    CopyAsciiText(row.file, sizeof row.file, name.c_str());
    if (!entry.replay) {
        CopyAsciiText(row.reason, sizeof row.reason, reason.c_str());
        return row;
    }
    const Replay& r = *entry.replay;
    row.readable = 1;
    const std::time_t when = static_cast<std::time_t>(r.date);
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(row.when, sizeof row.when, "%Y-%m-%d %H:%M", &local);
    row.level = r.level;
    row.loadout = r.loadout;
    row.practice = r.practice;
    row.stage = r.finalStage;
    row.score = r.finalScore;
    row.frames = r.frameCount;
    return row;
}

// ---- Music -------------------------------------------------------------------------------------

void StopGameMusic() {
    for (int track = 1; track < MUSIC_TRACKS; track++) StopSound(MusicTable[track]);
}

// After each frame of the watched game: which track it has on and since which frame.
void TrackMusic(Theatre& t) {
    const PlayState& play = session.play;
    int wanted = -1;
    if (play.Scene == SCENE_ENDING) wanted = MusicTable[MUSIC_TRACKS - 1];
    else if (InGameScene(play.Scene) && play.currentTrack >= 0 && play.currentTrack < STAGE_THEMES &&
             (play.stageThemesOn & (1 << play.currentTrack)))
        wanted = playScreenAssets.stageMusic[play.currentTrack];
    if (wanted != t.music.handle || session.shell.gamesBegun != t.music.gamesBegun) {
        t.music.handle = wanted;
        t.music.startFrame = t.playback.frame;
        t.music.gamesBegun = session.shell.gamesBegun;
    }
}

int Ended(const Theatre& t) { return ReplayFinished(t.playback); }

// The music as the watched game has it at this frame: silent while paused or at the end, else the
// current track from where it has got to.
void ResumeMusic(const Theatre& t) {
    StopGameMusic();
    if (t.music.handle < 0 || t.paused || Ended(t)) return;
    const int64_t ms = static_cast<int64_t>(t.playback.frame - t.music.startFrame) * 1000 / 60;
    PlaySoundFrom(t.music.handle, PLAY_LOOP, static_cast<int>(ms));
}

// ---- Watching ----------------------------------------------------------------------------------

void TakeDueSnapshot(Theatre& t) {
    const int frame = t.playback.frame;
    if (frame % THEATRE_SNAPSHOT_FRAMES != 0 || frame / THEATRE_SNAPSHOT_FRAMES != static_cast<int>(t.snapshots.size()))
        return;
    t.snapshots.emplace_back();
    PackSnapshot(t.snapshots.back().packed, frame);
    t.snapshots.back().music = t.music;
}

void BeginWatch(Theatre& t, const std::shared_ptr<const Replay>& replay) {
    StopSound(titleMusic);
    t.replay = replay;
    BeginWatching(*t.replay, t.playback);
    t.speed = THEATRE_NORMAL_SPEED;
    t.paused = t.barHidden = t.slowTick = t.framesLastShown = 0;
    t.desyncFrame = 0;
    t.snapshots.clear();
    t.music = TheatreMusic{};
    t.music.gamesBegun = session.shell.gamesBegun;
    TakeDueSnapshot(t);
    t.mode = THEATRE_WATCHING;
}

// The player's session back (with the title's music); Alt+Enter or F11 while watching switched the
// window, and the player's session follows.
void EndWatch(Theatre& t) {
    HoldSoundRequests(0);
    if (WatchingReplay()) {
        EndWatching();
        if (PlatformHasWindow()) session.settings.windowMode = GetWindowMode();
    }
    t.replay.reset();
    t.playback = ReplayCursor{};
    t.snapshots.clear();
    t.snapshots.shrink_to_fit();
    t.mode = t.fromFile ? THEATRE_CLOSED : THEATRE_LIST;
}

// The watched game as it stands, for a frame that runs none of it: a game that has gone back to the
// title at its end still shows its field.
void DrawWatchedGame() {
    PlayState& play = session.play;
    const int scene = play.Scene;
    if (!InGameScene(scene)) play.Scene = SCENE_PLAY;
    DrawScene(session.world);
    play.Scene = scene;
}

void DrawBar(const Theatre& t) {
    ReplayBarView bar;
    bar.frame = t.playback.frame;
    bar.total = t.replay->frameCount;
    bar.stage = std::clamp(session.play.currentStage, 1, 3);
    bar.speed = t.speed;
    bar.paused = t.paused;
    bar.ended = Ended(t);
    DrawReplayBar(bar);
}

// Game frames of one displayed frame at the current speed (Tab holds 4x).
int FramesThisTick(Theatre& t) {
    static const int PER_TICK[THEATRE_SPEEDS] = {1, 1, 1, 2, 4, 8};
    static const int EVERY[THEATRE_SPEEDS] = {4, 2, 1, 1, 1, 1};
    if (TheatreKeyHeld(t.keys, KEY_TAB)) return 4;
    t.slowTick++;
    return t.slowTick % EVERY[t.speed] == 0 ? PER_TICK[t.speed] : 0;
}

void WatchFrame(Theatre& t) {
    const TheatreKeys& k = t.keys;
    if (TheatreKeyPressed(k, KEY_ESCAPE) || TheatreKeyPressed(k, KEY_X)) {
        EndWatch(t);
        return;
    }
    if (TheatreKeyPressed(k, KEY_Z) || TheatreKeyPressed(k, KEY_SPACE)) {
        t.paused = !t.paused;
        ResumeMusic(t);
    }
    if (TheatreKeyPressed(k, KEY_H)) t.barHidden = !t.barHidden;
    const int speed = t.speed;
    if (TheatreKeyRepeated(k, KEY_UP) && t.speed < THEATRE_SPEEDS - 1) t.speed++;
    if (TheatreKeyRepeated(k, KEY_DOWN) && t.speed > 0) t.speed--;
    if (t.speed != speed) {
        t.slowTick = 0;
        if (t.speed == THEATRE_NORMAL_SPEED) ResumeMusic(t);
    }
    const int jump = TheatreKeyHeld(k, KEY_LSHIFT) || TheatreKeyHeld(k, KEY_RSHIFT) ? THEATRE_SEEK_LONG : THEATRE_SEEK_SHORT;
    const int left = TheatreKeyRepeated(k, KEY_LEFT), right = TheatreKeyRepeated(k, KEY_RIGHT);
    int drawn = 0;
    t.framesLastShown = 0;
    if (left) {
        SeekTheatre(t, t.playback.frame - jump);
        t.framesLastShown = 0;
    } else if (right && t.paused && jump == THEATRE_SEEK_SHORT) {
        // One frame forward, heard as little as it is seen.
        if (!Ended(t)) {
            HoldSoundRequests(1);
            PlayTheatreFrame(t, 1);
            HoldSoundRequests(0);
            drawn = 1;
        }
    } else if (right) {
        SeekTheatre(t, t.playback.frame + jump);
        t.framesLastShown = 0;
    } else if (!t.paused && !Ended(t)) {
        const int frames = FramesThisTick(t);
        for (int i = 0; i < frames && !Ended(t); i++) {
            PlayTheatreFrame(t, i == frames - 1);
            drawn = i == frames - 1;
        }
        if (Ended(t)) StopGameMusic();
        // A replay opened from the command line goes on to the title once it has played out, as
        // the window always did; one from the list stays at its end, to be sought back into.
        if (Ended(t) && t.fromFile) {
            EndWatch(t);
            return;
        }
    }
    if (!drawn) DrawWatchedGame();
    if (!t.barHidden) DrawBar(t);
}

// ---- The list ----------------------------------------------------------------------------------

void DrawList(const Theatre& t) {
    ReplayListView view;
    view.rows = t.rows.data();
    view.count = static_cast<int>(t.rows.size());
    view.cursor = t.cursor;
    view.top = t.top;
    view.folder = t.dir.c_str();
    view.frames = t.listFrames;
    view.sendHint = BoardSendKeyText();
    DrawReplayList(view);
}

void ListFrame(Theatre& t) {
    t.listFrames++;
    // The key that opened the list does not act in it.
    if (t.listFrames > 1) {
        MoveReplayListCursor(t.keys, static_cast<int>(t.rows.size()), t.cursor, t.top);
        if (TheatreKeyPressed(t.keys, KEY_Z) && WatchListRow(t, t.cursor) == 0) {
            PlayTheatreFrame(t, 1);
            DrawBar(t);
            return;
        }
        if (TheatreKeyPressed(t.keys, KEY_X) || TheatreKeyPressed(t.keys, KEY_ESCAPE)) {
            CloseTheatre(t);
            return;
        }
        // Sent before the next frame (FollowTheatreSends); an unreadable file is no replay to send.
        if (TheatreKeyPressed(t.keys, KEY_S) && t.cursor < static_cast<int>(t.rows.size()) && t.rows[t.cursor].readable)
            t.sendRow = t.cursor;
    }
    DrawList(t);
}

}  // namespace

void OpenTheatreList(Theatre& t, const std::string& dir) {
    t.mode = THEATRE_LIST;
    t.fromFile = 0;
    t.dir = dir;
    t.entries.clear();
    t.rows.clear();
    t.cursor = t.top = t.listFrames = 0;
    t.sendRow = -1;
    t.keys = TheatreKeys{};
    struct Found {
        TheatreEntry entry;
        std::string name, reason;
        int64_t order;
    };
    std::vector<Found> found;
    if (DIR* d = dir.empty() ? nullptr : opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            // The save's own temporary files start with a dot.
            if (name[0] == '.' || !EndsWith(name, ".wfr")) continue;
            Found f;
            f.name = name;
            f.entry = ReadEntry(dir, name, f.reason, f.order);
            found.push_back(std::move(f));
        }
        closedir(d);
    }
    // Newest first; the name (which starts with the date) breaks ties.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.order != b.order ? a.order > b.order : a.name > b.name;
    });
    for (const Found& f : found) {
        t.entries.push_back(f.entry);
        t.rows.push_back(MakeRow(f.entry, f.name, f.reason));
    }
    // The best of each level and practice stage (the newest of equal scores), as the folder keeps them.
    for (int category = 0; category < 12; category++) {
        int best = -1;
        for (size_t i = 0; i < t.rows.size(); i++) {
            const ReplayListRow& row = t.rows[i];
            if (row.readable && row.practice * 3 + row.level == category && (best < 0 || row.score > t.rows[best].score))
                best = static_cast<int>(i);
        }
        if (best >= 0) t.rows[best].best = 1;
    }
}

void OpenTheatreOnReplay(Theatre& t, const Replay& replay) {
    t.mode = THEATRE_WATCHING;
    t.fromFile = 1;
    t.keys = TheatreKeys{};
    BeginWatch(t, std::make_shared<const Replay>(replay));
}

int WatchListRow(Theatre& t, int row) {
    if (row < 0 || row >= static_cast<int>(t.entries.size()) || !t.entries[row].replay) return -1;
    BeginWatch(t, t.entries[row].replay);
    return 0;
}

void TheatreFrame(Theatre& t, const char keys[256]) {
    TakeTheatreKeys(t.keys, keys);
    if (t.mode == THEATRE_LIST) {
        ListFrame(t);
    } else if (t.mode == THEATRE_WATCHING) {
        WatchFrame(t);
        if (t.mode == THEATRE_LIST) DrawList(t);
    }
    // Left for the title: the title as it was, until its own frames go on from the next.
    if (t.mode == THEATRE_CLOSED) DrawScene(session.world);
    if (t.mode == THEATRE_CLOSED) {
        t.entries.clear();
        t.rows.clear();
    }
}

void FollowTheatreSends(Theatre& t, BoardSends& sends, const BoardAccount& account, int64_t nowMs) {
    const int count = static_cast<int>(std::min(t.rows.size(), t.entries.size()));
    if (t.sendRow >= 0 && t.sendRow < count) SendReplayToBoard(sends, account, t.entries[t.sendRow].path, nowMs);
    t.sendRow = -1;
    if (t.mode != THEATRE_LIST) return;  // the rows are drawn only in the list
    for (int i = 0; i < count; i++) {
        ReplayListRow& row = t.rows[i];
        const BoardSend* send = FindBoardSend(sends, t.entries[i].path);
        if (!send) {
            row.board[0] = '\0';
            continue;
        }
        BoardStatusText(*send, row.board, sizeof row.board);
        row.boardTone = send->status == BOARD_SENDING || send->status == BOARD_PENDING ? ROW_BOARD_UNDER_WAY
                        : send->status == BOARD_VERIFIED                               ? ROW_BOARD_VERIFIED
                                                                                       : ROW_BOARD_FAILED;
    }
}

void PlayTheatreFrame(Theatre& t, int draw) {
    char keys[256];
    NextReplayKeys(t.playback, keys);
    TakeFrameKeys(keys);
    RunScene(session.world, draw);
    t.framesLastShown++;
    TrackMusic(t);
    TakeDueSnapshot(t);
    if (t.verify && !t.desyncFrame) t.desyncFrame = CheckReplayFrame(t.playback, session.world);
}

void SeekTheatre(Theatre& t, int frame) {
    if (!t.replay) return;
    const int target = std::clamp(frame, 0, t.replay->frameCount);
    const int current = t.playback.frame;
    HoldSoundRequests(1);
    // Back, or ahead past a snapshot: from the last snapshot at or before the target.
    const int known = static_cast<int>(t.snapshots.size()) - 1;
    const int k = std::min(target / THEATRE_SNAPSHOT_FRAMES, known);
    if (k >= 0 && (target < current || k * THEATRE_SNAPSHOT_FRAMES > current)) {
        const TheatreSnapshot& s = t.snapshots[k];
        SeekReplayCursor(t.playback, UnpackSnapshot(s.packed));
        t.music = s.music;
    }
    while (t.playback.frame < target) PlayTheatreFrame(t, 0);
    HoldSoundRequests(0);
    ResumeMusic(t);
}

void CloseTheatre(Theatre& t) {
    if (t.mode == THEATRE_CLOSED) return;
    t.fromFile = 1;     // no list to go back to
    if (t.mode == THEATRE_WATCHING) EndWatch(t);
    t.mode = THEATRE_CLOSED;
    t.fromFile = 0;
}

int TitleOffersTheatre() {
    const MenuState& m = session.menus;
    return session.play.Scene == SCENE_TITLE && m.titleSubState == TITLE_MAIN_MENU && m.titleCounter + 1 >= 60 &&
           m.decisionTimer == -1;
}

void ComposeTheatreKeys(const char keyboard[256], const char gameKeys[256], int padBack, char out[256]) {
    for (int k = 0; k < 256; k++) out[k] = keyboard[k] || gameKeys[k];
    if (padBack) out[KEY_R] = out[KEY_H] = 1;
}

std::string TheatreDumpMember(const Theatre& t) {
    if (t.mode == THEATRE_CLOSED) return "";
    char text[320];
    if (t.mode == THEATRE_LIST) {
        int readable = 0;
        for (const ReplayListRow& row : t.rows) readable += row.readable;
        std::snprintf(text, sizeof text, "\"theatre\":{\"mode\":\"list\",\"rows\":%d,\"readable\":%d,\"cursor\":%d}",
                      static_cast<int>(t.rows.size()), readable, t.cursor);
        return text;
    }
    std::snprintf(text, sizeof text,
                  "\"theatre\":{\"mode\":\"watching\",\"replayFrame\":%d,\"length\":%d,\"speed\":\"%s\",\"paused\":%d,"
                  "\"ended\":%d,\"barShown\":%d,\"framesShown\":%d,\"snapshots\":%d,\"hash\":\"%016llx\"}",
                  t.playback.frame, t.replay ? t.replay->frameCount : 0, TheatreSpeedName(t.speed), t.paused,
                  Ended(t), !t.barHidden, t.framesLastShown, static_cast<int>(t.snapshots.size()),
                  static_cast<unsigned long long>(HashGameState(session.world)));
    return text;
}

void PauseTheatreOnFocusLoss(Theatre& t, int focusLost) {
    if (!focusLost || t.mode != THEATRE_WATCHING || t.paused) return;
    t.paused = 1;
    ResumeMusic(t);
}
