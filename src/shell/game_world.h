// Building, starting and running the one world: start-up and shutdown, a new game, one sub-step of
// the whole world and the stage flow. They set up and run the ship, the enemies and the bosses, so
// they sit in the shell, the one library above all three; the play scene calls them.
#pragma once

#include "play/world.h"

// The seed for a new game: the millisecond tick, unless a fixed seed was given on the command line.
extern int fixedSeedSet;
extern int fixedSeed;
int GameSeed();
// The seed the last StartGame drew its random numbers from (recorded in replays).
extern int lastGameSeed;

// Once at start-up, while asynchronous loading is on.
void InitGameWorld(GameWorld& world);
// The part of InitGameWorld that loads nothing: resets the slots, items and sparks and allocates the
// dialogue buffers. Tests build their worlds with it.
void BuildGameWorld(GameWorld& world);
// Frees the dialogue buffers at shutdown.
void FreeGameWorld(GameWorld& world);
// Puts every game-global value back to what a fresh program start has: the play state, key hold
// counters, high-score tables and language, the random generator, the bosses' pattern memory, the
// presentation's scroll, camera, music and bonus marks, every menu's state and the program settings,
// and the shell's game count, seeds, loading-screen and loader state and high-score file path. Each
// library resets its own values; asset handles, loaded catalogues and the platform backend stay.
// Tests start from it and then set only what they are about.
void ResetGlobalGameState();
// The same, and the world record as BuildGameWorld leaves it: every field cleared, the slots reset,
// the dialogue text emptied (its buffers are kept; a world never built has none), the ship's images kept.
void ResetGlobalGameState(GameWorld& world);
// Sets up a new game (title menu start or pause-menu retry).
void StartGame(GameWorld& world);
// One sub-step of the whole world.
void UpdateWorld(GameWorld& world);
// Once per play frame after the five sub-steps: stage ends, next stage, ending, title.
void AdvanceStageFlow(GameWorld& world);
// The StageTimer value at which a stage ends; -1 for no stage.
int StageEndTime(int stage);
