// The per-frame dispatch on Scene.
#pragma once

#include "play/world.h"

// The frame's keys (by scan code, 1 down) into the key hold counters: +1 while down, 0 when up.
void TakeFrameKeys(const char keys[256]);
// One displayed frame of the current scene: its updates, the frame's stage events and, when draw
// is 1, its drawing, each in the frame's fixed order. With draw 0 nothing is drawn and the game goes
// on exactly as when drawn (the sounds the updates ask for are still asked for).
void RunScene(GameWorld& world, int draw = 1);
// Draws the current scene as the session has it, changing nothing: a redraw of a paused view.
void DrawScene(const GameWorld& world);
// Starts a game with the current Difficulty, Loadout and practiceStage, as the title menu does.
void BeginGame(GameWorld& world);
