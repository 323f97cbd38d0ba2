// Building, starting and running the one world: start-up and shutdown, a new game, one sub-step of
// the whole world and the stage flow. They set up and run the ship, the enemies and the bosses, so
// they sit in the shell, the one library above all three; the play scene calls them.
#pragma once

#include "play/world.h"

// The seed for a new game: the millisecond tick, unless a fixed seed was given on the command line.
int GameSeed();

// Once at start-up, while asynchronous loading is on: the ship's assets, the world as BuildGameWorld
// leaves it, then the portraits and the item sound.
void InitGameWorld(GameWorld& world);
// The part of InitGameWorld that loads nothing: every slot reset, no item, spark or dialogue scene
// (a fresh world record). Tests build their worlds with it.
void BuildGameWorld(GameWorld& world);
// The whole game back to a fresh program start: the session (play state, world, key hold counters,
// high-score tables, bosses' memory, scenery, menus, settings, seeds, random generator; a replay being
// watched is left and the player's session put aside for it dropped) and the
// shell's start-up values outside it (loading screen, loader, high-score file path). Asset handles,
// the loaded catalogue and the platform backend stay. Tests start from it and set only what they are about.
void ResetGameState();
// Sets up a new game (title menu start or pause-menu retry).
void StartGame(GameWorld& world);
// One sub-step of the whole world.
void UpdateWorld(GameWorld& world);
// Once per play frame after the five sub-steps: stage ends, next stage, ending, title.
void AdvanceStageFlow(GameWorld& world);
// The StageTimer value at which a stage ends; -1 for no stage.
int StageEndTime(int stage);

// The stage events of a frame, in the frames and the order the frame runs them (shell/scenes.cpp):
// In a play frame, before the stage texts are drawn: the clear bonus (and at the end of a full game
// the life and bomb bonuses) when StageTimer is the stage's bonus time and the play scene goes on.
void PayStageBonus(const Player& player);
// In play, pause and continue frames: the stage or boss theme StageTimer calls for starts unless it
// plays already (and becomes currentTrack); every other theme stops, and all of them once the game
// is at the title or the ending.
void ChooseStageMusic();
// In play, pause and continue frames, after the stage texts are drawn: one frame less of "1UP!".
void CountDownExtendNotice();
