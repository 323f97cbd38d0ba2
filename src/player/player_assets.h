// The ship's graphics and sounds; the shell's asset catalogue fills them at start-up and on every
// reload of the graphics.
#pragma once

struct PlayerAssets {
    int shipCells[12];          // "player.png"
    int shotImage;              // "player_shot.png", first cell: the main shots
    int knifeImage;             // its second cell: the homing knives
    int magicCircle;            // "m_circle2.png"
    int subLaserImage;          // "subshot_laser.png"
    int bombImage;              // "bomb1.png"
    int explosionCells[8];      // "effect.PNG"
    int destroySound;           // ship hit
    int slashSound;             // "bombslash.wav", also SeTable[4]
    int laserSound;             // "bomblaser.wav", also SeTable[5]
};

extern PlayerAssets playerAssets;
