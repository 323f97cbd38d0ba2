// The menus' own images, fonts, portrait pictures and ending model; the shell's asset catalogue
// fills them at start-up and on every reload of the graphics.
#pragma once

// Menus, title and ending.
struct MenuAssets {
    int titleLogo;
    int heroinePortrait;        // "miravel.png" on the loadout screen
    int endingBossPicture;      // "画像boss1カットイン.png"
    int levelPlates[3];         // EASY, NORMAL, DIFFICULT
    int silhouette;
    int swordPreviews[3];       // shot, sub-weapon, bomb
    int laserPreviews[3];
    int fontSmall;              // brush face 30 / 2
    int fontLarge;              // brush face 40 / 3
    int endingModel;            // "back_basecorridor.mqo"
};

extern MenuAssets menuAssets;
