// PENDING: temporary stand-ins until the ship and its weapons land.
#include "player/player.h"
void ResetPlayer(Player& player, int loadout) { player.loadout = loadout; player.present = 1; player.lives = 3; player.x = 235; player.y = 500; player.deathTimer = -1; }
void UpdatePlayer(Player&) {}
void HitPlayer(Player&, double) {}
void StartHitEffect(Player&) {}
void DrawPlayer(const Player&) {}
void ResetHomingTargets(Player&) {}
void OfferHomingTarget(Player&, double, double) {}
