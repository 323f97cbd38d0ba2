// Bombs on X: the Sword's crescent slash and the Laser's Luna blaster, their common end, and their
// drawing, which happens inside the update (five times a frame, under the play screen's layers).
#include <cmath>

#include "platform/platform.h"
#include "play/game_session.h"
#include "player/player.h"
#include "player/player_assets.h"
#include "play/trig.h"

namespace {

// Runs the ship's bomb one sub-step at a time from UpdateBomb. A start copies the ship's position
// into the bomb's own origin and aims it at the field centre; after that bombTimer, counting down
// once a frame, decides the stage of the shape. The loadout's routine moves and draws that shape,
// then EndOfBombStep draws the circle, lowers the timer and finally clears bombActive.
constexpr double FIELD_CENTRE_X = 235.0;
constexpr double FIELD_CENTRE_Y = 300.0;
constexpr double CRESCENT_SPEED = 3.0;
constexpr double CRESCENT_HALF_DEPTH = 50.0;
constexpr double LUNA_SWING = 0.0010908305555555557;
constexpr double LUNA_LENGTH = 800.0;
constexpr int BOMB_BLEND = 220;

struct Point {
    double x, y;
};

Point Along(Point from, double distance, double angle) {
    return Point{from.x + distance * Cos(angle), from.y + distance * Sin(angle)};
}

void DrawQuad(Point tl, Point tr, Point br, Point bl, int handle) {
    DrawImageQuad(static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(tr.x), static_cast<int>(tr.y),
                  static_cast<int>(br.x), static_cast<int>(br.y), static_cast<int>(bl.x), static_cast<int>(bl.y),
                  handle, 1);
}

int BombMayStart(const Player& p) {
    return p.bombActive == 0 && p.invulnTimer <= 0 && p.bombs > 0 && KeyPressed(KEY_X) &&
           (p.loadout == LOADOUT_LASER || WithinStageTimeLimit());
}

// Invulnerability and the bomb get the same number of frames. The heading runs from the ship to
// the field centre, so a ship at (235, 500) gives Atan2(-200, 0), straight up.
void StartBomb(Player& p) {
    int frames = p.loadout == LOADOUT_SWORD ? SWORD_BOMB_FRAMES : LASER_BOMB_FRAMES;
    session.play.bombStartedFlag = 1;
    p.bombActive = 1;
    p.bombX = p.x;
    p.bombY = p.y;
    p.bombAngle = Atan2(FIELD_CENTRE_Y - p.y, FIELD_CENTRE_X - p.x);
    p.bombs -= 1;
    p.invulnTimer = frames;
    p.bombTimer = frames;
    PlaySound(p.loadout == LOADOUT_SWORD ? playerAssets.slashSound : playerAssets.laserSound, PLAY_ONCE);
    session.play.bombUses += 1;
    if (p.loadout == LOADOUT_LASER) p.bombWidth = 0;
}

void UpdateCrescent(Player& p, int t) {
    if (t >= 250) {
        // Multiplying before dividing keeps the integer growth smooth: t = 275 gives 25 * 400 / 50
        // = 200, and t = 250 gives 400. The quad reaches this far to each side of the axis.
        p.bombWidth = (300 - t) * 400 / 50;  // grows in place for 50 frames
    } else {
        const SinCosPair turn = SinCos(p.bombAngle);
        p.bombX += turn.cos * CRESCENT_SPEED;
        p.bombY += turn.sin * CRESCENT_SPEED;
    }
    Point b{p.bombX, p.bombY};
    double a = p.bombAngle, w = p.bombWidth;
    Point back = Along(b, -CRESCENT_HALF_DEPTH, a), front = Along(b, CRESCENT_HALF_DEPTH, a);
    SetBlendMode(BLEND_ADD, BOMB_BLEND);
    DrawQuad(Along(back, w, a - HALF_PI), Along(front, w, a - HALF_PI), Along(front, w, a + HALF_PI),
             Along(back, w, a + HALF_PI), playerAssets.bombImage);
    SetBlendMode(BLEND_NONE, 0);
}

void UpdateLunaBlaster(Player& p, int t) {
    // Added in every sub-step, so a frame's five steps widen the beam by 50.
    if (t > 390) p.bombWidth += 10;
    // Below 150 the beam is no longer drawn or steered and the ship is not held, while
    // EndOfBombStep goes on counting.
    if (t < 150) return;
    // The ship is held on the origin while the beam runs; this undoes the movement of this sub-step.
    p.present = 1;
    p.x = p.bombX;
    p.y = p.bombY;
    if (KeyHeld(KEY_LEFT)) p.bombAngle -= LUNA_SWING;
    if (KeyHeld(KEY_RIGHT)) p.bombAngle += LUNA_SWING;
    Point b{p.bombX, p.bombY};
    double a = p.bombAngle;
    int h = p.bombWidth / 2;
    Point tip = Along(b, LUNA_LENGTH, a);
    SetBlendMode(BLEND_ADD, BOMB_BLEND);
    DrawQuad(Along(b, h, a - HALF_PI), Along(b, h, a + HALF_PI), Along(tip, h, a + HALF_PI),
             Along(tip, h, a - HALF_PI), playerAssets.subLaserImage);
    SetBlendMode(BLEND_NONE, 0);
}

void EndOfBombStep(Player& p, int t) {
    SetBlendMode(BLEND_ADD, BOMB_BLEND);
    DrawImageRotated(static_cast<int>(p.x), static_cast<int>(p.y), 0.38, t * PI / 180.0, playerAssets.magicCircle,
                     1);
    SetBlendMode(BLEND_NONE, 0);
    // Only the last sub-step lowers the timer, so t is the same through a whole frame.
    if (session.play.SubStep != LAST_SUB_STEP) return;
    p.bombTimer -= 1;
    if (p.bombTimer <= 0) p.bombActive = 0;
}

}  // namespace

void UpdateBomb(Player& p) {
    session.play.bombStartedFlag = 0;
    // Taken before StartBomb, so in the sub-step that starts a bomb this flag is still 0 while
    // bombStartedFlag is 1.
    session.play.bombActiveFlag = p.bombActive == 1 ? 1 : 0;
    if (BombMayStart(p)) StartBomb(p);
    if (p.bombActive != 1) return;
    int t = p.bombTimer;
    if (p.loadout == LOADOUT_SWORD) UpdateCrescent(p, t);
    else UpdateLunaBlaster(p, t);
    EndOfBombStep(p, t);
}
