// Stage texts over the play field: the stage title, the stage and boss themes, the stage-clear
// bonus and its tally, the fade to white at the end of the last stage, and the 1UP notice.
#include "presentation/stage_texts.h"

#include "platform/platform.h"
#include "play/play_state.h"
#include "presentation/play_screen_assets.h"
#include "play/text_catalogue.h"
#include "play/field_text.h"

int currentTrack = -1;
int stageBonusPaidAt = -1;
int sidePanelBehindMenu = 0;

namespace {

constexpr uint32_t RED = 0xFF0000;
constexpr int BONUS_TIMES[4] = {0, 7500, 9600, 9800};
// "Life Bonus(×%1d): %6d", "Bomb Bonus(×%1d): %6d"
const char LIFE_BONUS_FORMAT[] = "Life Bonus(\x81\x7e%1d): %6d";
const char BOMB_BONUS_FORMAT[] = "Bomb Bonus(\x81\x7e%1d): %6d";

int ClearBonus(int stage) { return (Difficulty + 5) * 10000 * stage; }

void PlayTheme(int theme) {
    int handle = playScreenAssets.stageMusic[theme];
    if (IsSoundPlaying(handle)) return;
    currentTrack = theme;
    PlaySound(handle, PLAY_LOOP);
}

// The stage theme until the boss arrives, then the boss theme.
void ChooseTheme(int stage, int t) {
    switch (stage) {
    case 1: PlayTheme(t < 7202 ? 0 : 3); break;
    case 2: PlayTheme(t <= 9301 ? 1 : 3); break;
    case 3: PlayTheme(t <= 9501 ? 2 : 4); break;
    default: break;
    }
}

}  // namespace

void DrawStageTexts(const Player& player) {
    const int t = StageTimer;
    const int stage = currentStage;
    const int font = playScreenAssets.stageFont;
    if (t >= 60 && t < 300 && stage >= 1 && stage <= 3) {
        static const char* const TITLES[4] = {"", "STAGE 1", "STAGE 2", "STAGE FINAL"};
        DrawFieldText(190, 290, TITLES[stage], 0xFFFF00, DEFAULT_FONT);
    }
    ChooseTheme(stage, t);
    if (stage == 3 && t > 9900) {
        SetBlendMode(BLEND_ALPHA, static_cast<int>((t - 9900) * 255 / 60.0));
        DrawBox(0, 0, 800, 600, 0xFFFFFF, 1);
        SetBlendMode(BLEND_NONE, 0);
    }
    if (stage >= 1 && stage <= 3) {
        const int bonusTime = BONUS_TIMES[stage];
        const int fullGameFinale = stage == 3 && practiceStage == 0;
        // Added once: the pause and continue screens draw this too, but only a play frame adds it.
        // Mended: the menu's frame that resumes play has Scene back at play already, and used to pay
        // the bonus there, one frame before the play frame in which StageTimer reaches the bonus time.
        if (t == bonusTime && Scene == SCENE_PLAY && !sidePanelBehindMenu && stageBonusPaidAt != t) {
            stageBonusPaidAt = t;
            score += ClearBonus(stage);
            if (fullGameFinale) score += player.lives * 100000 + player.bombs * 40000;
        }
        if (t >= bonusTime) {
            if (!fullGameFinale) {
                DrawFieldText(140, 120, "Stage Clear!!", RED, font);
                DrawFieldTextF(140, 180, RED, font, "Bonus: %6d", ClearBonus(stage));
            } else {
                DrawFieldText(80, 120, "Congratulations!!", RED, font);
                DrawFieldTextF(30, 180, RED, font, "Clear Bonus: %6d", ClearBonus(3));
                DrawFieldTextF(30, 240, RED, font, Tr(LIFE_BONUS_FORMAT), player.lives, player.lives * 100000);
                DrawFieldTextF(30, 300, RED, font, Tr(BOMB_BONUS_FORMAT), player.bombs, player.bombs * 40000);
                DrawFieldTextF(30, 420, RED, font, "Total Score: %6d", score);
            }
        }
    }
    if (extendTimer > 0) {
        DrawFieldText(200, 40, "1UP!", RED, font);
        extendTimer -= 1;
    }
    for (int i = 0; i < 5; i++)
        if (i != currentTrack || Scene == SCENE_TITLE || Scene == SCENE_ENDING) StopSound(playScreenAssets.stageMusic[i]);
}
