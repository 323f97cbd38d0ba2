// The play screen's frame, icons, fonts, stage music and background models, and the item and spark
// sheets it draws; the shell's asset catalogue fills them at start-up and on every reload of the graphics.
#pragma once

// Item sheet, hit sparks and cancelled-bullet flashes.
struct EffectAssets {
    // "item.png", by item kind; cell 4 is the point item's star, drawn in place of cell 1 (which
    // carries the Japanese word for points) when the texts are English.
    int itemCells[5];
    int hitSparkCells[8];       // "hiteffect.png"
    int eraseCells[7][8];       // "shotdeleteeffect1.png" .. "shotdeleteeffect7.png"
};

// Play screen, stage music and background models.
struct PlayScreenAssets {
    int frameImage;             // "frame.png"
    int logo;                   // "title_rogo.png"
    int lifeIcon;
    int bombIcon;
    int panelFont;              // brush face 22 / 2
    int enemyMarker;
    int stageMusic[5];          // bgm1, bgm2, bgm3, stage 1/2 boss, stage 3 boss
    int stageFont;              // brush face 40 / 3
    int models[4];              // back_city, back_sea, back_basecorridor, back_base
};

extern EffectAssets effectAssets;
extern PlayScreenAssets playScreenAssets;
