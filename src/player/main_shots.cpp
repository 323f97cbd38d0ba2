// The main shot on Z: Sword volleys of up to nine blades, or up to seven piercing Laser beams that
// exist for one sub-step per frame; the stream count follows M-Power.
#include <cmath>

#include "platform/platform.h"
#include "play/game_session.h"
#include "player/player.h"
#include "player/player_assets.h"
#include "play/trig.h"

namespace {

// Fires, moves and draws the main shots, which live in the player's shot arrays by stream and
// slot. UpdateMainShots runs once per sub-step and hands over to the loadout's routine; M-Power
// sets the highest stream that fires. Blades fill free slots and fly until they leave the field or
// the collision pass clears their live flag. Beams use slot 0 alone and are placed anew each time.
constexpr int SWORD_STREAMS = 9;
constexpr int LASER_STREAMS = 7;
constexpr double BLADE_SPEED = 5.0;
constexpr int VOLLEY_FRAMES = 4;        // a volley when fireCounter is above 3
constexpr int BOMB_HOLDS_FIRE = 150;    // no main shot while bombTimer is above this
constexpr double BEAM_HALF_WIDTH = 5.0; // drawn band: 10 wide
constexpr double BEAM_LENGTH = 800.0;

// Stream 0 is the centre; after it each odd stream sits on the right and the next even one mirrors
// it on the left. HighestSwordStream returns even indices, so a volley is symmetrical.
const double SWORD_OFFSET[SWORD_STREAMS] = {0, 15, -15, 20, -20, 22, -22, 24, -24};
// Headings in radians, with y growing downward, so -1.570796 is straight up. The outer pairs lean
// out by 5.625, 11.25 and 22.5 degrees.
const double SWORD_HEADING[SWORD_STREAMS] = {
    -1.570796,          -1.570796,          -1.570796, -1.47262125,         -1.6689707500000002,
    -1.3744465000000001, -1.7671455,        -1.1780970000000002, -1.963495,
};
const double LASER_OFFSET[LASER_STREAMS] = {0, 14, -14, 17, -17, 20, -20};
const double LASER_HEADING[LASER_STREAMS] = {
    -1.570796,          -1.570796,          -1.570796,          -1.5358894222222224,
    -1.6057025777777778, -1.5009828444444446, -1.6406091555555555,
};

void FireVolley(Player& p) {
    int n = HighestSwordStream(p.mPower);
    int closed = KeyHeld(KEY_LSHIFT);
    for (int i = 0; i <= n; i++) {
        int slot = 0;
        while (slot < SHOTS_PER_STREAM && p.shotLive[i][slot]) slot++;
        if (slot == SHOTS_PER_STREAM) continue;  // stream full: this blade is not fired
        p.shotX[i][slot] = p.x + SWORD_OFFSET[i];
        p.shotY[i][slot] = p.y;
        p.shotAngle[i][slot] = closed ? -HALF_PI : SWORD_HEADING[i];
        p.shotLive[i][slot] = 1;
    }
    // UpdateMainShots adds 1 in this same sub-step, so the next three frames test 1, 2 and 3 and
    // the fourth tests 4 and fires: one volley every four frames while Z is held.
    p.fireCounter = 0;
}

// The starting step belongs to heading 0, matching lastAngle, so a blade with that heading would
// also move correctly. Blades are tested against the field after their move.
void MoveBlades(Player& p) {
    // Blades of a stream share a few headings: the step is recomputed only when the heading changes.
    double lastAngle = 0.0, stepX = BLADE_SPEED * Cos(0.0), stepY = 0.0;
    for (int i = 0; i < SWORD_STREAMS; i++) {
        for (int k = 0; k < SHOTS_PER_STREAM; k++) {
            if (!p.shotLive[i][k]) continue;
            if (p.shotAngle[i][k] != lastAngle) {
                lastAngle = p.shotAngle[i][k];
                const SinCosPair turn = SinCos(lastAngle);
                stepX = turn.cos * BLADE_SPEED;
                stepY = turn.sin * BLADE_SPEED;
            }
            p.shotX[i][k] += stepX;
            p.shotY[i][k] += stepY;
            if (ShotOffField(p.shotX[i][k], p.shotY[i][k])) p.shotLive[i][k] = 0;
        }
    }
}

// Firing comes before moving, so a new blade already advances 5 pixels in the sub-step that
// creates it.
void UpdateSword(Player& p) {
    if (KeyHeld(KEY_Z) && p.bombTimer <= BOMB_HOLDS_FIRE && session.play.SubStep == LAST_SUB_STEP &&
        p.fireCounter > VOLLEY_FRAMES - 1)
        FireVolley(p);
    MoveBlades(p);
}

// Beams are set live in the last sub-step and cleared by the else branch in the next one. The
// collision pass after each sub-step therefore meets them once a frame; leaving them live would
// repeat their damage in every sub-step.
void UpdateLaser(Player& p) {
    if (KeyHeld(KEY_Z) && p.bombTimer <= BOMB_HOLDS_FIRE && session.play.SubStep == LAST_SUB_STEP) {
        int m = HighestLaserStream(p.mPower);
        for (int i = 0; i <= m; i++) {
            double offset = LASER_OFFSET[i];
            if (m == 1) offset = i == 0 ? -7 : 7;  // two beams sit either side of the ship
            p.shotX[i][0] = p.x + offset;
            p.shotY[i][0] = p.y;
            p.shotAngle[i][0] = LASER_HEADING[i];
            p.shotLive[i][0] = 1;
        }
    } else {
        for (int i = 0; i < LASER_STREAMS; i++) p.shotLive[i][0] = 0;
    }
}

// The drawn band is wider than the one MainLaserBeam gives the hit test: 5 pixels to each side
// here, 2 there.
void DrawBeam(double sx, double sy, double h) {
    double x1 = sx + BEAM_HALF_WIDTH * Cos(h + HALF_PI), y1 = sy + BEAM_HALF_WIDTH * Sin(h + HALF_PI);
    double x2 = sx + BEAM_HALF_WIDTH * Cos(h - HALF_PI), y2 = sy + BEAM_HALF_WIDTH * Sin(h - HALF_PI);
    double ax = BEAM_LENGTH * Cos(h), ay = BEAM_LENGTH * Sin(h);
    SetBlendMode(BLEND_ALPHA, 200);
    DrawImageQuad(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2),
                  static_cast<int>(x2 + ax), static_cast<int>(y2 + ay), static_cast<int>(x1 + ax),
                  static_cast<int>(y1 + ay), playerAssets.subLaserImage, 1);
    SetBlendMode(BLEND_NONE, 0);
}

}  // namespace

// Returns the highest stream index, not a count: mPower 45 is band 2 and gives 4, so five blades.
// From 80 up the band stays at 4, for nine blades.
int HighestSwordStream(int mPower) {
    int band = mPower / 20;
    if (band > 4) band = 4;
    if (band < 0) band = 0;
    return band * 2;
}

// Also an index: mPower 25 gives 1, the two-beam case that UpdateLaser places by its own offsets,
// and 65 gives 4, five beams.
int HighestLaserStream(int mPower) {
    static const int HIGHEST[5] = {0, 1, 2, 4, 6};
    int band = mPower / 20;
    if (band > 4) band = 4;
    if (band < 0) band = 0;
    return HIGHEST[band];
}

void UpdateMainShots(Player& p) {
    if (p.loadout == LOADOUT_SWORD) UpdateSword(p);
    else UpdateLaser(p);
    if (session.play.SubStep == LAST_SUB_STEP) p.fireCounter += 1;
}

void DrawMainShots(const Player& p) {
    if (p.loadout == LOADOUT_SWORD) {
        for (int i = 0; i < SWORD_STREAMS; i++)
            for (int k = 0; k < SHOTS_PER_STREAM; k++)
                if (p.shotLive[i][k])
                    DrawImageRotated(static_cast<int>(p.shotX[i][k]), static_cast<int>(p.shotY[i][k]), 1.0,
                                     p.shotAngle[i][k], playerAssets.shotImage, 1);
        return;
    }
    for (int i = 0; i < LASER_STREAMS; i++)
        if (p.shotLive[i][0]) DrawBeam(p.shotX[i][0], p.shotY[i][0], p.shotAngle[i][0]);
}
