// The handle records of this module, filled by the shell's asset catalogue.
#include "presentation/play_screen_assets.h"

EffectAssets effectAssets;
PlayScreenAssets playScreenAssets;
