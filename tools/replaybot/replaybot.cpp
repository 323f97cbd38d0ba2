// replaybot: finds a key script that clears one practice stage, for the regression replays. It runs
// the real game on the headless backend and plays it by search: short segments of one movement each,
// the world saved before every segment, and a segment that gets the ship hit is taken back and
// another movement tried, backing up further when none survives; a bomb is the last resort.
// The script it writes is then played and recorded by the runner itself (--script --record), so the
// replay comes from the game, not from the bot.
//
//   replaybot --data DIR --level D --loadout L --practice P --seed N --out SCRIPT
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/platform.h"
#include "play/game_session.h"
#include "play/world.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "shell/load_with_retry.h"
#include "shell/replay_format.h"
#include "shell/scenes.h"

namespace {

constexpr int SEGMENT_FRAMES = 6;
constexpr int HISTORY = 48;             // segments the search can take back
constexpr unsigned BIT_UP = 1u << 0, BIT_DOWN = 1u << 1, BIT_LEFT = 1u << 2, BIT_RIGHT = 1u << 3;
constexpr unsigned BIT_SHIFT = 1u << 4, BIT_Z = 1u << 5, BIT_X = 1u << 6, BIT_A = 1u << 7;

// Everything a frame of play reads or writes: the whole session, which is a plain copy.
struct Snapshot {
    std::unique_ptr<GameSession> session{new GameSession()};
};

void Save(const GameWorld&, Snapshot& s) { *s.session = session; }

void Restore(GameWorld&, const Snapshot& s) { session = *s.session; }

// One main-loop frame as the runner runs it, drawing included (it goes nowhere headless).
void RunFrame(GameWorld& world, unsigned bits) {
    char keys[256];
    GameKeysFromBits(bits, keys);
    for (int k = 0; k < 256; k++) session.KeyHoldTable[k] = keys[k] ? session.KeyHoldTable[k] + 1 : 0;
    ClearScreen();
    RunScene(world);
    PresentScreen();
}

// Where the ship wants to be: under the boss or the lowest live enemy, near the bottom.
void Target(const GameWorld& world, double& tx, double& ty) {
    tx = 235;
    ty = 480;
    for (const BossSlot& b : world.bosses)
        if (b.state == 1) {
            tx = b.x;
            return;
        }
    double lowest = -1;
    for (const EnemySlot& e : world.enemies)
        if (e.state == 1 && e.y > lowest && e.y < 400 && e.x > 0 && e.x < 470) {
            lowest = e.y;
            tx = e.x;
        }
}

struct Node {
    std::vector<unsigned> order;        // movements still to try here
    Snapshot before;
};

const unsigned MOVES[] = {0, BIT_UP, BIT_DOWN, BIT_LEFT, BIT_RIGHT, BIT_UP | BIT_LEFT, BIT_UP | BIT_RIGHT,
                          BIT_DOWN | BIT_LEFT, BIT_DOWN | BIT_RIGHT};

std::vector<unsigned> RankMoves(const GameWorld& world, std::mt19937& rng) {
    double tx, ty;
    Target(world, tx, ty);
    const Player& p = world.player;
    std::vector<std::pair<double, unsigned>> ranked;
    for (unsigned move : MOVES)
        for (int slow = 0; slow < 2; slow++) {
            const double step = (slow ? 0.5 : 1.5) * 5 * SEGMENT_FRAMES * 0.8;
            double x = p.x + step * ((move & BIT_RIGHT ? 1 : 0) - (move & BIT_LEFT ? 1 : 0));
            double y = p.y + step * ((move & BIT_DOWN ? 1 : 0) - (move & BIT_UP ? 1 : 0));
            double cost = std::hypot(x - tx, (y - ty) * 0.5) + std::uniform_real_distribution<double>(0, 40)(rng);
            ranked.push_back({cost, move | (slow ? BIT_SHIFT : 0)});
        }
    std::sort(ranked.begin(), ranked.end());
    std::vector<unsigned> order;
    for (auto& r : ranked) order.push_back(r.second);
    if (p.bombs > 0) order.push_back(BIT_X);    // tried last
    return order;
}

// Plays one segment with the given movement; returns 0 when the ship was hit. Z fires throughout and
// is let go every other frame while a dialogue runs, so each line is a fresh press.
int PlaySegment(GameWorld& world, unsigned move, std::vector<unsigned>& keys) {
    for (int f = 0; f < SEGMENT_FRAMES; f++) {
        unsigned bits = (move & ~BIT_X) | BIT_Z;
        if (session.play.freezeFlag && (session.play.playFrameCounter & 1)) bits &= ~BIT_Z;
        if ((move & BIT_X) && f == 0) bits |= BIT_X;
        if (f == 0 && world.player.mPower >= 40 && !session.play.freezeFlag) bits |= BIT_A;
        keys.push_back(bits);
        RunFrame(world, bits);
        if (session.play.Scene != SCENE_PLAY) return world.player.present == 1;
        if (world.player.deathTimer != -1 || world.player.present != 1) return 0;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"replaybot: finds a key script that clears a practice stage"};
    std::string data = ".", out;
    int level = 0, loadout = 0, practice = 1, seed = 1;
    app.add_option("--data", data, "directory holding \"skyvane material/\"");
    app.add_option("--level", level)->check(CLI::Range(0, 2));
    app.add_option("--loadout", loadout)->check(CLI::Range(0, 1));
    app.add_option("--practice", practice)->check(CLI::Range(1, 3));
    app.add_option("--seed", seed);
    app.add_option("--out", out, "key script to write")->required();
    CLI11_PARSE(app, argc, argv);
    if (chdir(data.c_str()) != 0) {
        std::fprintf(stderr, "replaybot: cannot enter '%s'\n", data.c_str());
        return 2;
    }
    PlatformConfig config;
    if (PlatformInit(config) != 0) return 2;
    // The runner's start-up, so the game begins from the same world.
    LoadLoadingScreenAssets();
    SetAsyncLoading(1);
    GameWorld& world = session.world;
    InitGameWorld(world);
    RunAssetLoaders();
    SetAsyncLoading(0);
    while (!LoadingScreenFrame()) WaitOutLoadingFrame();
    session.shell.fixedSeedSet = 1;
    session.shell.fixedSeed = seed;
    session.play.Difficulty = level;
    session.play.Loadout = loadout;
    session.play.practiceStage = practice;
    BeginGame(world);
    session.play.Scene = SCENE_PLAY;

    std::mt19937 rng(static_cast<uint32_t>(seed));
    std::vector<Node> path;                       // the last HISTORY segments, oldest first
    std::vector<std::vector<unsigned>> taken;     // keys of every segment played for good
    std::vector<unsigned> committed;              // keys of segments that fell out of the history
    long attempts = 0, segments = 0;
    int forced = 0;
    while (session.play.Scene == SCENE_PLAY) {
        if (path.size() == HISTORY) {
            committed.insert(committed.end(), taken.front().begin(), taken.front().end());
            taken.erase(taken.begin());
            path.erase(path.begin());
        }
        path.emplace_back();
        Save(world, path.back().before);
        path.back().order = RankMoves(world, rng);
        taken.emplace_back();
        // Depth-first: try the current node's next movement; when none is left, back up a segment.
        for (;;) {
            Node& node = path.back();
            if (node.order.empty()) {
                if (path.size() > 1) {
                    path.pop_back();
                    taken.pop_back();
                    Restore(world, path.back().before);
                    taken.back().clear();
                    continue;
                }
                // Out of history: play on with the best-ranked movement and take the hit.
                forced++;
                Restore(world, node.before);
                taken.back().clear();
                PlaySegment(world, RankMoves(world, rng).front(), taken.back());
                break;
            }
            const unsigned move = node.order.front();
            node.order.erase(node.order.begin());
            Restore(world, node.before);
            taken.back().clear();
            attempts++;
            if (PlaySegment(world, move, taken.back())) break;
        }
        if (++segments % 500 == 0)
            std::fprintf(stderr, "replaybot: stage timer %d, lives %d, bombs %d, score %d\n", session.play.StageTimer,
                         world.player.lives, world.player.bombs, session.play.score);
    }
    for (const auto& keys : taken) committed.insert(committed.end(), keys.begin(), keys.end());
    const int cleared = world.player.present == 1 && session.play.StageTimer >= StageEndTime(session.play.currentStage);
    std::fprintf(stderr, "replaybot: %s after %zu frames (%ld segments tried, %d forced), score %d\n",
                 cleared ? "cleared" : "lost", committed.size(), attempts, forced, session.play.score);
    static const char* const NAMES[] = {"UP", "DOWN", "LEFT", "RIGHT", "SHIFT", "Z", "X", "A"};
    std::FILE* file = std::fopen(out.c_str(), "w");
    if (!file) return 2;
    std::fprintf(file, "# replaybot --level %d --loadout %d --practice %d --seed %d\n", level, loadout, practice,
                 seed);
    for (size_t i = 0; i < committed.size();) {
        size_t j = i;
        while (j < committed.size() && committed[j] == committed[i]) j++;
        std::string keys;
        for (int b = 0; b < 8; b++)
            if (committed[i] & (1u << b)) keys += (keys.empty() ? "" : "+") + std::string(NAMES[b]);
        std::fprintf(file, "%zu %s\n", j - i, keys.empty() ? "-" : keys.c_str());
        i = j;
    }
    std::fclose(file);
    PlatformShutdown();
    return cleared ? 0 : 1;
}
