// Dialogue scenes: each stage's four records, and laying a line out in three rows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "enemies/dialogue_scenes.h"
#include "play/game_session.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"

namespace {

// Each test gets its own newly built world, but session and portraitAssets live outside the
// fixture, so a test that depends on the stage sets currentStage itself before
// SetUpStageDialogues.
struct DialogueTest : ::testing::Test {
    std::unique_ptr<GameWorld> world{new GameWorld()};
    void SetUp() override {
        BuildGameWorld(*world);
        // The handles lie well away from the codes 0 to 4 that the scene table expects in
        // portrait, so a record storing a handle instead of a code would fail there.
        portraitAssets.heroine = 101;
        portraitAssets.bossCutIns[0] = 102;
        portraitAssets.bossCutIns[1] = 103;
        portraitAssets.bossCutIns[2] = 104;
    }

    // Runs one line through record 0 and joins its three rows with bars, so an empty row still
    // shows: "abc" would give "abc||". The line must be shorter than DIALOGUE_LINE_BYTES to stay
    // terminated.
    std::string Wrap(const std::string& line) {
        DialogueRecord& r = world->dialogues[0];
        // Clearing first keeps the tail of a longer earlier line from showing behind a shorter
        // one.
        std::memset(r.lines[0], 0, DIALOGUE_LINE_BYTES);
        std::memcpy(r.lines[0], line.data(), line.size());
        r.currentLine = 0;
        WrapDialogueLine(r);
        return std::string(r.rows[0]) + "|" + r.rows[1] + "|" + r.rows[2];
    }
};

}  // namespace

TEST_F(DialogueTest, EachStageHasItsScenesWithTheirSpeakers) {
    struct Scene {
        int stage, record, start;
        int portraits[3];       // 0 none, 1 heroine, 2..4 bosses 1..3
        const char* speakers;   // slot per line; "" for no scene
    } scenes[] = {
        {1, 0, 300, {1, 0, 0}, "00"},      {1, 1, 7200, {1, 2, 0}, "1011"},
        {1, 2, 7455, {1, 0, 0}, "00"},     {1, 3, -1, {0, 0, 0}, ""},
        {2, 0, 300, {1, 0, 0}, "00"},      {2, 1, 9300, {1, 0, 3}, "0200202022"},
        {2, 2, 9550, {1, 0, 3}, "0222022"}, {2, 3, -1, {0, 0, 0}, ""},
        {3, 0, 300, {1, 0, 0}, "00"},      {3, 1, 8800, {1, 2, 3}, "12012"},
        {3, 2, 9500, {1, 4, 0}, "0110110"}, {3, 3, 9600, {1, 4, 0}, "01010121"},
    };
    // All stages are set up in turn in the same world, so each setup also has to replace what the
    // previous stage left in the records.
    for (const Scene& s : scenes) {
        session.play.currentStage = s.stage;
        SetUpStageDialogues(*world);
        const DialogueRecord& r = world->dialogues[s.record];
        SCOPED_TRACE(testing::Message() << "stage " << s.stage << " record " << s.record);
        EXPECT_EQ(r.startTime, s.start);
        EXPECT_EQ(r.active, 0);
        EXPECT_EQ(r.currentLine, 0);
        int lines = static_cast<int>(std::strlen(s.speakers));
        // A record without a scene has no speakers, which makes the expected last line -1.
        EXPECT_EQ(r.lastLine, lines - 1);
        if (!lines) continue;
        for (int slot = 0; slot < 3; slot++) EXPECT_EQ(r.portrait[slot], s.portraits[slot]);
        for (int k = 0; k < lines; k++) {
            EXPECT_EQ(r.speaker[k], s.speakers[k] - '0') << k;
            size_t bytes = std::strlen(r.lines[k]);
            EXPECT_LE(bytes, 150u);  // fits the three rows of the message box
            // Only the closing scene of the last stage has an empty line (the seventh).
            EXPECT_EQ(bytes == 0, s.stage == 3 && s.record == 3 && k == 6) << k;
        }
        for (int k = lines; k < DIALOGUE_LINES; k++) EXPECT_EQ(r.lines[k][0], 0);
    }
}

// A row holds 50 bytes, and a double-byte character that would start on the 50th moves down whole:
// 49 letters plus kana leave a 49-byte row. After 48 letters it fits exactly, even when its trail
// byte, seen alone, resembles a lead byte. Of 160 bytes the last 10 are dropped.
TEST_F(DialogueTest, RowsKeepDoubleByteCharactersWhole) {
    const std::string a49(49, 'a'), a50(50, 'a');
    const std::string kana = "\x82\xa0";        // one double-byte character
    const std::string tricky = "\x88\x9f";      // a double-byte character whose trail byte looks like a lead byte
    struct Case {
        std::string line, rows;
    } cases[] = {
        {a49, a49 + "||"},
        {a50, a50 + "||"},
        {a49 + "bc", a49 + "b|c|"},
        {a49 + kana + "z", a49 + "|" + kana + "z|"},
        {std::string(48, 'a') + kana + "z", std::string(48, 'a') + kana + "|z|"},
        {std::string(48, 'a') + tricky + "z", std::string(48, 'a') + tricky + "|z|"},
        {std::string(160, 'x'), std::string(50, 'x') + "|" + std::string(50, 'x') + "|" + std::string(50, 'x')},
        {"", "||"},
    };
    for (const Case& c : cases) EXPECT_EQ(Wrap(c.line), c.rows) << c.line.size();
}

TEST_F(DialogueTest, AStageOtherThanOneToThreeOnlyEmptiesTheLines) {
    session.play.currentStage = 1;
    SetUpStageDialogues(*world);
    session.play.currentStage = 0;
    SetUpStageDialogues(*world);
    EXPECT_EQ(world->dialogues[0].lines[0][0], 0);
    // The start time is still the one from stage 1, so only the texts show that no stage was set
    // up.
    EXPECT_EQ(world->dialogues[0].startTime, 300);
}
