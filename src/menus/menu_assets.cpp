// The handle record of this module, filled by the shell's asset catalogue.
#include "menus/menu_assets.h"

MenuAssets menuAssets;
