/*
 * Steps the music room one frame at a time with chosen keys and checks the drawn entries, the
 * cursor and which sounds play. Its frame counter, cursor and chosen track live in session.menus
 * and are zeroed when the room is left. Key presses are ignored while the entries slide in, so
 * most tests run 29 empty frames first.
 */
#include "play/game_session.h"
// Music room: slide-in, wrapping auto-repeat, playing each track looped, and back to the title
// with the title theme started again.
#include "menu_fixture.h"

namespace {

struct MusicRoomTest : MenuFixture {
    void SetUp() override {
        MenuFixture::SetUp();
        session.play.Scene = SCENE_MUSIC_ROOM;
        PlaySound(titleMusic, PLAY_LOOP);   // the title scene left it playing
    }
    void Room(const std::vector<int>& keys = {}) {
        BeginFrame(keys);
        MusicRoom();
    }
    // The empty second frame releases the key. Without it, two taps in a row would count as one
    // held key and move the cursor only once.
    void Tap(int key) {
        Room({key});
        Room();
    }
};

TEST_F(MusicRoomTest, EntriesSlideInThenStandWithoutInputBefore) {
    for (int i = 0; i < 10; i++) Room();
    int back = FindText("Back");
    ASSERT_GE(back, 0);
    // The entry moves 10 to the left each frame, so it comes to rest at 400 after 30 frames.
    EXPECT_EQ(HeadlessDraw(back).x[0], 700 - 10 * 10);
    EXPECT_EQ(HeadlessDraw(back).y[0], 560);
    // The literal is split after \xa5 because a hex escape takes in every hex digit that follows,
    // and the 2 would become part of it.
    EXPECT_GE(FindText("STAGE 1\xa5" "2 BOSS"), 0);
    for (int i = 0; i < 18; i++) Room();
    Room({KEY_DOWN});   // n = 29
    EXPECT_EQ(session.menus.musicRoomCursor, 0);
    Room();
    Room({KEY_DOWN});   // n = 31
    EXPECT_EQ(session.menus.musicRoomCursor, 1);
    Room();
    int stage1 = FindText("STAGE 1");
    ASSERT_GE(stage1, 0);
    EXPECT_EQ(HeadlessDraw(stage1).x[0], 400);
    EXPECT_EQ(HeadlessDraw(stage1).y[0], 360);
    EXPECT_EQ(HeadlessDraw(stage1).color, 0xFFFF00u);
    EXPECT_EQ(HeadlessDraw(FindText("OPNING")).blendStrength, 128);
}

TEST_F(MusicRoomTest, HeldUpRepeatsAndWraps) {
    for (int i = 0; i < 29; i++) Room();
    // From entry 0, Up wraps to 6, the last one. The hold first repeats at frame 40, giving 5, and
    // has moved one more step by frame 60.
    const int expected[] = {6, 6, 5, 4};    // after 1, 39, 40, 60 frames of holding
    int held = 0;
    const int checks[] = {1, 39, 40, 60};
    for (int c = 0; c < 4; c++) {
        // held carries over from one check to the next, so the key stays down for all 60 frames.
        while (held < checks[c]) {
            Room({KEY_UP});
            held++;
        }
        EXPECT_EQ(session.menus.musicRoomCursor, expected[c]) << checks[c];
    }
}

TEST_F(MusicRoomTest, ZPlaysTheTrackLoopedAndXRestartsTheTitleTheme) {
    for (int i = 0; i < 29; i++) Room();
    Tap(KEY_DOWN);
    Tap(KEY_DOWN);
    const int titlePlays = HeadlessSoundPlayCount(titleMusic);
    Room({KEY_Z});
    EXPECT_EQ(session.menus.musicRoomPlaying, 2);
    EXPECT_TRUE(IsSoundPlaying(MusicTable[2]));
    EXPECT_FALSE(IsSoundPlaying(titleMusic));
    Tap(KEY_DOWN);
    Tap(KEY_DOWN);
    Tap(KEY_DOWN);
    Room({KEY_Z});          // the stage 3 boss theme replaces the stage 2 theme
    EXPECT_FALSE(IsSoundPlaying(MusicTable[2]));
    EXPECT_TRUE(IsSoundPlaying(MusicTable[5]));
    Room();
    Room({KEY_X});
    EXPECT_FALSE(IsSoundPlaying(MusicTable[5]));
    EXPECT_TRUE(IsSoundPlaying(titleMusic));
    EXPECT_EQ(HeadlessSoundPlayCount(titleMusic), titlePlays + 1);
    EXPECT_EQ(session.play.Scene, SCENE_TITLE);
    // The counter goes back to 0 so that the entries slide in again on the next visit.
    EXPECT_EQ(session.menus.musicRoomCounter, 0);
    EXPECT_EQ(session.menus.musicRoomCursor, 0);
    EXPECT_EQ(session.menus.musicRoomPlaying, 0);
}

TEST_F(MusicRoomTest, OpeningRestartsTheTitleThemeAndBackLeaves) {
    for (int i = 0; i < 29; i++) Room();
    const int titlePlays = HeadlessSoundPlayCount(titleMusic);
    Room({KEY_Z});
    // The theme was already playing, so only the play count can show that it was started again.
    EXPECT_EQ(HeadlessSoundPlayCount(titleMusic), titlePlays + 1);
    EXPECT_TRUE(IsSoundPlaying(titleMusic));
    EXPECT_EQ(session.play.Scene, SCENE_MUSIC_ROOM);
    Room();
    // Up from entry 0 wraps to the last entry.
    Tap(KEY_UP);            // "Back"
    Room({KEY_Z});
    EXPECT_EQ(session.play.Scene, SCENE_TITLE);
    EXPECT_TRUE(IsSoundPlaying(titleMusic));
}

}  // namespace
