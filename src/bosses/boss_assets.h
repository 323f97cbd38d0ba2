// The bosses' sheets, fire sheets, gauge, backdrops, fonts and sounds; the shell's asset catalogue
// fills them at start-up and on every reload of the graphics.
#pragma once

#include "play/fire_drawing.h"

// Bosses, by boss kind 0..4: mid-boss 1, stage 1 boss, mid-boss 2, stage 2 boss, stage 3 boss.
struct BossAssets {
    int sheets[5][8];
    int explosionCells[8];
    int bulletTable[BULLET_TABLE_SIZE];
    int laserCells[8];
    int laserSlices[LASER_SLICES];
    int gaugeImage;             // "boss_hp.png"
    int shootEffectImage;       // "boss_shoot_effect.png"
    int backdrops[3];           // "boss1back.png" .. "boss3back.png"
    int fontSmall;              // brush face 20 / 2
    int fontLarge;              // brush face 30 / 4
    int destroySound;           // also SeTable[0]
    int hitSound;               // also SeTable[1]
    int chargeSound;            // "tamesound.wav", also SeTable[2]
};

extern BossAssets bossAssets;
