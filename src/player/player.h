// The ship's operations the rest of the game calls (its record is in play/player_record.h).
#pragma once

#include "play/player_record.h"

// Start-of-game state for the given loadout (0 Sword, 1 Laser).
void ResetPlayer(Player& player, int loadout);
// One sub-step of the ship and its weapons.
void UpdatePlayer(Player& player);
// Something touched the ship; direction is the knock-back heading in radians.
void HitPlayer(Player& player, double direction);
void StartHitEffect(Player& player);
// Once per displayed frame.
void DrawPlayer(const Player& player);

// Homing-target search run by the world update around the enemy and boss updates.
void ResetHomingTargets(Player& player);
void OfferHomingTarget(Player& player, double x, double y);

// ---- Parts of the update driver, in the order it runs them (also called directly by tests) -----

// Arrow-key movement for one sub-step, with the tilt column and the wall clamp.
void MovePlayer(Player& player);
// Grace-window countdown, loss of a life, game over, knock-back drift and invulnerability ageing.
void UpdateDeath(Player& player);
// M-Power recovery: +1 every 600 sub-steps while below 40.
void RecoverMPower(Player& player);
void UpdateMainShots(Player& player);
// Deployment on A or S, then the homing knives (Sword) or upper lasers (Laser).
void UpdateSubWeapons(Player& player);
// Bomb start on X, the running crescent slash or Luna blaster (drawn here), and its end.
void UpdateBomb(Player& player);
void DrawMainShots(const Player& player);
void DrawSubWeapons(const Player& player);

// Highest main-shot stream fired at an M-Power value, by loadout.
int HighestSwordStream(int mPower);
int HighestLaserStream(int mPower);
// 1 while StageTimer is within the current stage's limit for sub-weapons and the crescent slash.
int WithinStageTimeLimit();
// 1 once a blade or knife at (x, y) has left the field and its slot is freed.
inline int ShotOffField(double x, double y) { return x < -20 || x > 490 || y < -20 || y > 620; }

constexpr int SHIP_MIN_X = 40, SHIP_MAX_X = 430;   // the ship's centre stays inside these
constexpr int SHIP_MIN_Y = 47, SHIP_MAX_Y = 553;
constexpr int SWORD_BOMB_FRAMES = 300;
constexpr int LASER_BOMB_FRAMES = 400;
