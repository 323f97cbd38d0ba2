// Browser build only: the page keeps the high scores in its lasting storage (IndexedDB, mounted at
// /save). No one closes a web page through the game's own exit, so the page asks every few seconds
// whether the scores changed and saves them at once, and saves again when the player leaves.
#include <emscripten.h>

#include <cstring>

#include "play/play_state.h"
#include "shell/hiscore_file.h"

namespace {

const char SAVE_PATH[] = "/save/hiscore.dat";

struct SavedScores {
    int known = 0;   // the scores below were saved (or a save of them was tried)
    int hiscore[3];
    int practiceBest[4][3];
} saved;

int Unchanged() {
    return saved.known && std::memcmp(saved.hiscore, hiscore, sizeof saved.hiscore) == 0 &&
           std::memcmp(saved.practiceBest, practiceBest, sizeof saved.practiceBest) == 0;
}

}  // namespace

// Writes /save/hiscore.dat with the game's own writer (replaced atomically, so a failed write keeps
// the old file and says why in one console line). 0 on success, -1 on failure.
extern "C" EMSCRIPTEN_KEEPALIVE int wf_save_scores() {
    saved.known = 1;   // a failed save is not retried for the same scores: one console line each
    std::memcpy(saved.hiscore, hiscore, sizeof saved.hiscore);
    std::memcpy(saved.practiceBest, practiceBest, sizeof saved.practiceBest);
    return WriteHiscoreFileAt(SAVE_PATH);
}

// The same when the scores differ from the last ones saved: 1 saved, 0 nothing to do, -1 failed.
// The first call only takes note of the scores the game started with.
extern "C" EMSCRIPTEN_KEEPALIVE int wf_save_changed_scores() {
    if (Unchanged()) return 0;
    if (!saved.known) {
        saved.known = 1;
        std::memcpy(saved.hiscore, hiscore, sizeof saved.hiscore);
        std::memcpy(saved.practiceBest, practiceBest, sizeof saved.practiceBest);
        return 0;
    }
    return wf_save_scores() == 0 ? 1 : -1;
}
