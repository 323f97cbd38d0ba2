// The phase-bonus texts: the result shown as a phase is won (doubled for no sub-weapon, plain for
// no bomb, failed otherwise) and the gauge's line with the bonus still to be won.
#include "bosses/boss_assets.h"
#include "bosses/boss_display.h"
#include "platform/platform.h"
#include "play/field_text.h"
#include "play/text_catalogue.h"

void DrawPhaseBonusResult(int multiplier, int bonusLeft) {
    const int font = bossAssets.fontLarge;
    if (multiplier == 2 && bonusLeft != 0) {
        DrawFieldText(100, 120, Tr("No Subweapon Bonus!!"), BOSS_TEXT_COLOR, font);
        DrawFieldTextF(190, 180, BOSS_TEXT_COLOR, font, "%5d", bonusLeft * 2);
    } else if (multiplier == 1 && bonusLeft != 0) {
        DrawFieldText(140, 120, "No Bomb Bonus!", BOSS_TEXT_COLOR, font);
        DrawFieldTextF(190, 180, BOSS_TEXT_COLOR, font, "%5d", bonusLeft);
    } else {
        DrawFieldText(160, 120, "Bonus Failed", BOSS_TEXT_COLOR, font);
    }
}

void DrawGaugeBonusLine(int x, int y, int multiplier, int bonusLeft) {
    const int font = bossAssets.fontSmall;
    if (multiplier == 2 && bonusLeft != 0)
        DrawFieldTextF(x, y, BOSS_TEXT_COLOR, font, Tr("bonus:%d\x81\x7e" "2"), bonusLeft);  // "bonus:%d×2"
    else if (multiplier == 1 && bonusLeft != 0)
        DrawFieldTextF(x, y, BOSS_TEXT_COLOR, font, "bonus:%d", bonusLeft);
    else
        DrawFieldText(x, y, "bonus:failure", BOSS_TEXT_COLOR, font);
}
