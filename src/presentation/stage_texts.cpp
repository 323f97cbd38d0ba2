// Stage texts over the play field: the stage title, the stage-clear tally, the fade to white at the
// end of the last stage, and the 1UP notice; and the stage times, bonuses and themes they show.
#include "presentation/stage_texts.h"

#include "platform/platform.h"
#include "play/game_session.h"
#include "presentation/play_screen_assets.h"
#include "play/field_text.h"
#include "play/text_catalogue.h"

namespace {

constexpr uint32_t RED = 0xFF0000;
constexpr int BONUS_TIMES[4] = {-1, 7500, 9600, 9800};
// "Life Bonus(×%1d): %6d", "Bomb Bonus(×%1d): %6d"
const char LIFE_BONUS_FORMAT[] = "Life Bonus(\x81\x7e%1d): %6d";
const char BOMB_BONUS_FORMAT[] = "Bomb Bonus(\x81\x7e%1d): %6d";

}  // namespace

int StageBonusTime(int stage) { return stage >= 1 && stage <= 3 ? BONUS_TIMES[stage] : -1; }

int StageClearBonus(int stage) { return (session.play.Difficulty + 5) * 10000 * stage; }

int FullGameFinale(int stage) { return stage == 3 && session.play.practiceStage == 0; }

int StageTheme(int stage, int t) {
    switch (stage) {
    case 1: return t < 7202 ? 0 : 3;
    case 2: return t <= 9301 ? 1 : 3;
    case 3: return t <= 9501 ? 2 : 4;
    default: return -1;
    }
}

void DrawStageTexts(const Player& player) {
    const int t = session.play.StageTimer;
    const int stage = session.play.currentStage;
    const int font = playScreenAssets.stageFont;
    if (t >= 60 && t < 300 && stage >= 1 && stage <= 3) {
        static const char* const TITLES[4] = {"", "STAGE 1", "STAGE 2", "STAGE FINAL"};
        DrawFieldText(190, 290, TITLES[stage], 0xFFFF00, DEFAULT_FONT);
    }
    if (stage == 3 && t > 9900) {
        SetBlendMode(BLEND_ALPHA, static_cast<int>((t - 9900) * 255 / 60.0));
        DrawBox(0, 0, 800, 600, 0xFFFFFF, 1);
        SetBlendMode(BLEND_NONE, 0);
    }
    if (stage >= 1 && stage <= 3 && t >= StageBonusTime(stage)) {
        if (!FullGameFinale(stage)) {
            DrawFieldText(140, 120, "Stage Clear!!", RED, font);
            DrawFieldTextF(140, 180, RED, font, "Bonus: %6d", StageClearBonus(stage));
        } else {
            DrawFieldText(80, 120, "Congratulations!!", RED, font);
            DrawFieldTextF(30, 180, RED, font, "Clear Bonus: %6d", StageClearBonus(3));
            DrawFieldTextF(30, 240, RED, font, Tr(LIFE_BONUS_FORMAT), player.lives, player.lives * 100000);
            DrawFieldTextF(30, 300, RED, font, Tr(BOMB_BONUS_FORMAT), player.bombs, player.bombs * 40000);
            DrawFieldTextF(30, 420, RED, font, "Total Score: %6d", session.play.score);
        }
    }
    if (session.play.extendTimer > 0) DrawFieldText(200, 40, "1UP!", RED, font);
}
