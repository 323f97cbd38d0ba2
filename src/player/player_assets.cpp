// The handle record of this module, filled by the shell's asset catalogue.
#include "player/player_assets.h"

PlayerAssets playerAssets;
