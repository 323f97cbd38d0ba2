// The handle record of this module, filled by the shell's asset catalogue.
#include "bosses/boss_assets.h"

BossAssets bossAssets;
