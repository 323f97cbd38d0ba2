// The whole game in one record: every value that the rules of play, the menus or the stage flow read
// or write, grouped by the library that owns it. A reset is an assignment from a fresh session and a
// snapshot is a copy. Asset handles, the loaded message catalogue and the platform's own state are
// not game state and live outside it, so copying a session never copies or frees them.
//
// Who may change what: each library changes only its own part (play the play state, the world's
// pools and the key hold table; the ship, enemy and boss libraries their records in the world; bosses
// their run memory; presentation the scenery; menus the menu state and the program settings; the
// shell the game-start values and the random generator's seed). Drawing never changes the session.
#pragma once

#include "platform/platform.h"
#include "play/language.h"
#include "play/play_state.h"
#include "play/world.h"

// ---- bosses --------------------------------------------------------------------------------------

constexpr int SHAPE_GROUPS = 12;

// What the boss patterns remember from one boss to the next for the rest of the program's run.
struct BossMemory {
    // Span in sub-steps of pattern 2's Bezier paths: fixed the first time pattern 2 runs in the run
    // (from the Difficulty of that moment) and kept for the rest of it; 0 = not yet.
    int bezierSpan = 0;
    // Rotation angles (alpha, beta, gamma) of pattern 16's shape groups: all 0 at start and set back
    // to 0 only when pattern 16 builds its shape.
    double shapeAngles[SHAPE_GROUPS][3] = {};
};

// ---- presentation --------------------------------------------------------------------------------

// The scenery's motion: all 0 before the first game.
struct BackgroundState {
    int scrollOffset;       // how far every copy has moved toward the camera; wraps per stage
    double swingAngle;      // camera angle about the vertical axis through the look-at point (stages 1, 3)
    double tiltAngle;       // camera angle in the vertical plane through the look-at point (stage 2)
    double corridorRoll;    // stage 3 corridor's rotation about the depth axis
};

// Where the scenery's camera stands (drawing puts the platform's camera here).
struct BackgroundCamera {
    double x, y, z;
};

struct PresentationState {
    BackgroundState backgroundState = {0, 0.0, 0.0, 0.0};
    BackgroundCamera backgroundCamera = {235.0, 300.0, -200.0};
};

// ---- menus ---------------------------------------------------------------------------------------

struct MenuState {
    // Title menu: sub-state (0 main menu, 1 level, 2 loadout, 3 practice stage, 4 start), frames since
    // the sub-state was entered, highlighted entry, and the blink of a confirmed choice (-1 while choosing).
    int titleSubState = 0;
    int titleCounter = 0;
    int titleCursor = 0;
    int decisionTimer = -1;
    // Option menu: entry under the cursor (0 window mode .. 5 back), frames since the list or the help
    // page was opened, and whether the help page is shown.
    int optionCursor = 0;
    int optionCounter = 0;
    int helpShown = 0;
    // Music room: frames since entering, highlighted entry (6 is "Back"), track started last.
    int musicRoomCounter = 0;
    int musicRoomCursor = 0;
    int musicRoomPlaying = 0;
    // Pause and continue menus: cursor and confirmation page of each.
    int pauseCursor = 0;
    int pauseConfirm = 0;
    int continueCursor = 0;
    int continueConfirm = 0;
    // Ending: its frame (held at the end of the staff roll until Z, then 4800) and the frames of
    // corridor motion; both back to 0 when the ending is left.
    int endingFrame = 0;
    int corridorScroll = 0;
};

// Settings of the running program outside any game. The menus set the window mode, the volumes and
// the exit request; start-up sets the language and the testing aid.
struct ProgramSettings {
    int windowMode = 1;         // 1 windowed, 0 full screen
    int exitRequested = 0;
    int bgmVolume = 100;        // 0..100
    int seVolume = 100;         // 0..100
    int gameLanguage = LANGUAGE_JAPANESE;   // the texts' language; Japanese until start-up decides
    // Testing aid, set only by the headless runner's --no-miss: nothing hits the ship, so random play
    // reaches the bosses and the ending. Always 0 in the game.
    int shipNeverHit = 0;
};

// ---- shell ---------------------------------------------------------------------------------------

struct ShellState {
    // The seed for a new game: the millisecond tick, unless a fixed seed was given.
    int fixedSeedSet = 0;
    int fixedSeed = 0;
    int lastGameSeed = 0;       // the seed the last StartGame drew from (recorded in replays)
    int gamesBegun = 0;         // title hand-off, retry, quick start; the recorder watches it
};

// ---- the session ---------------------------------------------------------------------------------

struct GameSession {
    PlayState play;
    // The keyboard hold counters: frames each key (by scan code) has been down, 0 while up.
    int KeyHoldTable[256] = {};
    GameWorld world;
    BossMemory bosses;
    PresentationState presentation;
    MenuState menus;
    ProgramSettings settings;
    ShellState shell;
    RandomState random;         // the game's random numbers, seeded with START_RANDOM_SEED
};

// The program's one session. Large (the world holds every slot's bullet arrays): never make a
// GameSession on the stack.
extern GameSession session;

// A session as the program starts with it: an assignment from a fresh session, made in place.
void ResetSession(GameSession& s);

inline int KeyPressed(int key) { return session.KeyHoldTable[key] == 1; }
inline int KeyHeld(int key) { return session.KeyHoldTable[key] > 0; }
// Menu auto-repeat: the first frame, then every 20 frames from the 40th.
inline int KeyRepeated(int key) {
    int n = session.KeyHoldTable[key];
    return n == 1 || (n > 30 && n % 20 == 0);
}

// The game's random numbers, drawn from the session's generator.
inline int RandInt(int n) { return DrawRandom(session.random, n); }
inline void SeedRandom(int seed) { SeedRandomState(session.random, seed); }
