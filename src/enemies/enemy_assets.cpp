// The handle records of this module, filled by the shell's asset catalogue.
#include "enemies/enemy_assets.h"

EnemyAssets enemyAssets;
PortraitAssets portraitAssets;
