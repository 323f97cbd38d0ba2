// The ending of a cleared full game: a spinning corridor behind the staff roll, held until Z, a fade
// to white, then the player's results until Z returns to the title.
#include <cstdint>

#include "menus/menu_assets.h"
#include "menus/menu_common.h"
#include "menus/menus.h"
#include "menus/program_settings.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "play/text_catalogue.h"

namespace {

constexpr uint32_t CYAN = 0x00FFFF;
constexpr uint32_t WHITE = 0xFFFFFF;

constexpr int FADE_IN_END = 60;
constexpr int CORRIDOR_END = 4860;      // the corridor shows up to this frame
constexpr int ROLL_END = 1320;          // the staff roll is drawn up to this frame
constexpr int ROLL_HOLD = 1316;         // the roll stops here, "Thank you for playing!!" at y 268
constexpr int FAREWELL = 4800;          // where Z at the hold jumps to: the fade to white
constexpr int RESULTS_START = 4860;
constexpr int RESULTS_TEXT_START = 4900;
constexpr int RESULTS_TEXT_FULL = 4960;
constexpr int RETURN_PROMPT = 5100;

const char THANK_YOU[] = "Thank you for playing!!";
// "あなたの戦績"
const char RESULTS_HEADING[] = "\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x90\xed\x90\xd1";
// "総スコア:%8d", "被弾回数:%2d", "全使用サブウェポン数:%2d", "全使用ボム数:%2d"
const char SCORE_FORMAT[] = "\x91\x8d\x83\x58\x83\x52\x83\x41:%8d";
const char MISS_FORMAT[] = "\x94\xed\x92\x65\x89\xf1\x90\x94:%2d";
const char SUB_WEAPON_FORMAT[] =
    "\x91\x53\x8e\x67\x97\x70\x83\x54\x83\x75\x83\x45\x83\x46\x83\x7c\x83\x93\x90\x94:%2d";
const char BOMB_FORMAT[] = "\x91\x53\x8e\x67\x97\x70\x83\x7b\x83\x80\x90\x94:%2d";
// "Zキーでタイトルに戻ります。"
const char RETURN_PROMPT_TEXT[] =
    "Z\x83\x4c\x81\x5b\x82\xc5\x83\x5e\x83\x43\x83\x67\x83\x8b\x82\xc9\x96\xdf\x82\xe8\x82\xdc\x82\xb7\x81\x42";

void FillScreen(uint32_t color) { DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, color, 1); }

void FadeScreen(uint32_t color, int strength) {
    SetBlendMode(BLEND_ALPHA, strength);
    FillScreen(color);
    SetBlendMode(BLEND_NONE, 0);
}

// The view of the ending: centred on the whole screen, where the stage backgrounds centre on the field.
void SetUpEndingView() {
    SetCameraCenter(400, 300);
    SetCamera(400.0, 300.0, -200.0, 400.0, 300.0, 0.0);
    SetPointLight(400.0, 300.0, 0.0, 2000.0, 1.7, 0.0006, 0.0);
}

// Five corridor copies 3000 apart flying at 80 a frame, the whole corridor turning once in 1600 frames.
void DrawCorridor(int s) {
    const int model = menuAssets.endingModel;
    SetModelRotation(model, 0.0, 0.0, s * PI / 800);
    FillScreen(WHITE);
    // 64-bit so that a very long hold cannot overflow the product.
    const int travelled = static_cast<int>(static_cast<int64_t>(80) * s % 3000);
    for (int k = 0; k < 5; k++) {
        SetModelPosition(model, 400.0, 300.0, 7000 - 3000 * k - travelled);
        DrawModel(model);
    }
}

void DrawStaffRoll(int a) {
    const int small = menuAssets.fontSmall;
    DrawImageRotated(400, 900 - 2 * a, 1.0, 0.0, menuAssets.titleLogo, 1);
    DrawText(300, 1400 - 2 * a, "Program: Q.V", CYAN, small);
    DrawText(270, 1700 - 2 * a, "Graphic&Illust&3D modeling: Q.V", CYAN, small);
    DrawText(300, 2000 - 2 * a, "Music: Q.V", CYAN, small);
    DrawText(300, 2300 - 2 * a, "Special Thanks: Tessaly", CYAN, small);
    DrawText(360, 2400 - 2 * a, "and You", CYAN, small);
    DrawText(180, 2900 - 2 * a, THANK_YOU, CYAN, menuAssets.fontLarge);
}

void DrawResults(int a) {
    FillScreen(MENU_BACKDROP);
    SetBlendMode(BLEND_ALPHA, 128);
    DrawImageRotated(600, 450, 1.0, 0.0, menuAssets.endingBossPicture, 1);
    // The texts fade in from RESULTS_TEXT_START and stay fully drawn from RESULTS_TEXT_FULL on: mended so they
    // do not drop back to the picture's half opacity once the fade is over.
    if (a <= RESULTS_TEXT_FULL) {
        int strength = (a - RESULTS_TEXT_START) * 255 / 60;
        if (strength < 0) strength = 0;
        if (strength > 255) strength = 255;
        SetBlendMode(BLEND_ALPHA, strength);
    } else {
        SetBlendMode(BLEND_NONE, 0);
    }
    const int small = menuAssets.fontSmall;
    DrawText(200, 100, Tr(RESULTS_HEADING), WHITE, menuAssets.fontLarge);
    DrawTextF(60, 200, WHITE, small, Tr(SCORE_FORMAT), session.play.score);
    DrawTextF(60, 250, WHITE, small, Tr(MISS_FORMAT), session.play.missCount);
    DrawTextF(60, 300, WHITE, small, Tr(SUB_WEAPON_FORMAT), session.play.subWeaponUses);
    DrawTextF(60, 350, WHITE, small, Tr(BOMB_FORMAT), session.play.bombUses);
    SetBlendMode(BLEND_NONE, 0);
    if (a >= RETURN_PROMPT) DrawText(60, 500, Tr(RETURN_PROMPT_TEXT), WHITE, small);
}

// The roll holds until a fresh press of Z; the corridor keeps moving meanwhile.
int RollHeld(int a) { return a >= ROLL_HOLD && a < FAREWELL && !KeyPressed(KEY_Z); }

// The frame shown after the roll's checks: a press of Z at the hold jumps to the farewell.
int FrameAfterHold(int a) { return a >= ROLL_HOLD && a < FAREWELL ? FAREWELL : a; }

// 1 in the frame in which Z leaves the results for the title.
int LeavesResults(int a) { return a >= RESULTS_START && a >= RETURN_PROMPT && KeyPressed(KEY_Z); }

}  // namespace

void DrawEnding() {
    const MenuState& m = session.menus;
    SetUpEndingView();
    if (m.endingFrame <= CORRIDOR_END) DrawCorridor(m.corridorScroll);
    if (m.endingFrame <= ROLL_END) DrawStaffRoll(m.endingFrame);
    if (RollHeld(m.endingFrame)) return;
    // Kept on purpose: in the frame Z ends the hold, the roll's last line (y 268) and the farewell's (y 270) both show.
    const int a = FrameAfterHold(m.endingFrame);
    if (a >= RESULTS_START) {
        DrawResults(a);
        if (LeavesResults(a)) return;
    }
    if (a <= FADE_IN_END) FadeScreen(WHITE, (FADE_IN_END - a) * 255 / 60);
    if (a >= FAREWELL && a < RESULTS_START) {
        DrawText(180, 270, THANK_YOU, CYAN, menuAssets.fontLarge);
        FadeScreen(WHITE, (a - FAREWELL) * 255 / 60);
    }
}

int EndingMusicPlays() { return session.menus.endingFrame < FAREWELL; }

int EndingScene(int draw) {
    MenuState& m = session.menus;
    if (m.endingFrame == 0 && !IsSoundPlaying(MusicTable[6])) PlaySound(MusicTable[6], PLAY_LOOP);
    if (draw) DrawEnding();
    if (RollHeld(m.endingFrame)) {
        m.corridorScroll += 1;
        m.endingFrame = ROLL_HOLD;
        return 0;
    }
    const int a = FrameAfterHold(m.endingFrame);
    if (a != m.endingFrame) StopSound(MusicTable[6]);
    if (LeavesResults(a)) {
        m.endingFrame = 0;
        m.corridorScroll = 0;
        return 1;
    }
    m.corridorScroll += 1;
    m.endingFrame = a + 1;
    return 0;
}
