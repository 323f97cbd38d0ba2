// Browser build only: the high scores (the player's, never a watched replay's) live in the page's
// lasting storage (IndexedDB, mounted at /save). No one closes a web page through the game's own
// exit, so once a frame the scores are compared with what the storage holds and written there as
// soon as they differ; the page copies the stored file to where the game reads it before the game starts.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/web/web_page.h"
#include "play/game_session.h"
#include "shell/hiscore_file.h"
#include "shell/replay_session.h"

namespace {

const char SAVE_PATH[] = "/save/hiscore.dat";

struct StoredScores {
    int known = 0;                    // values holds what the storage holds (or a save tried)
    int values[HISCORE_LINES] = {};
} stored;

// The scores in file order: the full-game best per level, then the practice bests by level and stage.
void CurrentValues(int values[HISCORE_LINES]) {
    for (int d = 0; d < 3; d++) {
        values[d] = PlayerScores().hiscore[d];
        for (int stage = 1; stage <= 3; stage++) values[3 + d * 3 + stage - 1] = PlayerScores().practiceBest[stage][d];
    }
}

void ReadStoredValues() {
    HiscoreDefaults(stored.values);
    if (FILE* f = std::fopen(SAVE_PATH, "rb")) {
        std::vector<char> text;
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.insert(text.end(), chunk, chunk + got);
        std::fclose(f);
        ParseHiscoreText(text.data(), text.size(), stored.values);
    }
    stored.known = 1;
}

// Writes the scores with the game's own writer when they differ from the stored ones. The file is
// replaced atomically and flushed into IndexedDB; a failed write keeps the old file, says why in
// one console line, and is not retried until the scores change again.
void SaveChangedScores() {
    if (!stored.known) ReadStoredValues();
    int values[HISCORE_LINES];
    CurrentValues(values);
    if (std::memcmp(values, stored.values, sizeof values) == 0) return;
    std::memcpy(stored.values, values, sizeof values);
    WriteHiscoreFileAt(SAVE_PATH, PlayerScores());
}

[[maybe_unused]] const int hooked = (WebSetFrameHook(SaveChangedScores), 1);

}  // namespace
