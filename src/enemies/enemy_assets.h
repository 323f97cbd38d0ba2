// The enemies' sheets, fire sheets and sounds, and the dialogue scenes' portraits with the pick-up
// sound; the shell's asset catalogue fills them at start-up and on every reload of the graphics.
#pragma once

#include "play/fire_drawing.h"

// Ordinary enemies.
struct EnemyAssets {
    int sheets[14][8];          // "enemy1.png" .. "enemy14.png"
    int explosionCells[8];      // "effect.PNG"
    int bulletTable[BULLET_TABLE_SIZE];
    int laserCells[8];
    int laserSlices[LASER_SLICES];
    int destroySound;
    int hitSound;
};

// Dialogue portraits and the pick-up sound.
struct PortraitAssets {
    int heroine;                // "miravel.png"
    int bossCutIns[3];          // "画像boss1カットイン.png" .. "画像boss3カットイン.png"
    int itemGetSound;           // also SeTable[3]
};

extern EnemyAssets enemyAssets;
extern PortraitAssets portraitAssets;
