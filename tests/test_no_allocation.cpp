// Play frames allocate nothing: the world's pools are fixed arrays, drawing records into reserved space.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/platform.h"
#include "play/game_session.h"
#include "shell/game_world.h"
#include "shell/scenes.h"

namespace {
// Atomic, so allocations on other threads are counted without a data race.
std::atomic<long> allocations{0};
}

// Replaces the global operator new for the whole test program, so library containers using the
// standard allocator are counted too; the default array form forwards here. A request for 0 bytes
// asks malloc for 1, because operator new must not return null. Direct malloc calls are not
// counted.
void* operator new(std::size_t size) {
    allocations++;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The memory comes from malloc, so both delete forms must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(NoAllocation, PlayFramesOfEachLoadoutAllocateNothing) {
    PlatformConfig config;
    ASSERT_EQ(PlatformInit(config), 0);
    std::unique_ptr<GameWorld> world(new GameWorld());
    BuildGameWorld(*world);
    for (int loadout = 0; loadout < 2; loadout++) {
        ResetGameState();
        BuildGameWorld(*world);
        session.play.Difficulty = DIFFICULTY_DIFFICULT;
        session.play.Loadout = loadout;
        StartGame(*world);
        session.play.Scene = SCENE_PLAY;
        // Read after StartGame, so allocations made while building the world and starting the game
        // stay out of the difference.
        long before = allocations.load();
        for (int frame = 0; frame < 3000 && session.play.Scene == SCENE_PLAY; frame++) {
            // Weave left and right while firing, deploying and bombing now and then.
            for (int& k : session.KeyHoldTable) k = 0;
            session.KeyHoldTable[KEY_Z] = frame + 1;
            // Right for frames 0 to 89, left for 90 to 179, and so on; the hold count restarts at
            // 1 with each change, as for a new press.
            session.KeyHoldTable[(frame / 90) % 2 ? KEY_LEFT : KEY_RIGHT] = 1 + frame % 90;
            if (frame % 400 == 100) session.KeyHoldTable[KEY_A] = 1;
            if (frame % 700 == 350) session.KeyHoldTable[KEY_X] = 1;
            ClearScreen();
            RunScene(*world);
            PresentScreen();
        }
        EXPECT_EQ(allocations.load() - before, 0) << "loadout " << loadout;
    }
}
