// Sending a replay to a board on loopback and following it to the verdict, frame by frame on a
// fake clock: the form sent, the questions' schedule, every kind of answer, a board that never
// answers (frames go on, and "cannot reach" comes at the deadline's frame), a port nobody listens
// on, the replay list's table of sends, the address rule and the status texts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fake_http_server.h"
#include "play/game_session.h"
#include "play/language.h"
#include "shell/board_client.h"
#include "test_support.h"

namespace {

// The fake clock's step in milliseconds. The deadline tests divide by it to turn a time limit into
// a number of frames, so their counts follow if it changes.
constexpr int FRAME_MS = 16;
// The explicit length of 19 matters: there is a NUL after the ninth byte, and without the length
// the string would end there. With it, the check on the sent form also proves that binary bytes
// get through whole.
const std::string REPLAY("WFREPLAY\x01\0 the keys", 19);

// Frames on a fake clock: each one moves it on by a frame and polls the send once. With
// realPauseMs > 0 a frame also gives the network that long to answer.
struct Frames {
    // Atomic because a board's handler may read it from another thread while frames advance it, as
    // the first test does to note when each question arrives.
    std::atomic<int64_t> now{100000};
    int count = 0;
    std::vector<BoardStatus> seen;   // each status as it first appears

    // The condition is tested before each step, so a send that has already ended gets no further
    // frame; limit stops the loop if the condition never comes true.
    void Run(BoardSend& send, int limit, int realPauseMs, const std::function<bool()>& until) {
        for (int i = 0; i < limit && !until(); i++) Step(send, realPauseMs);
    }
    // Moves the clock before polling, so the send sees the new frame's time. Only a change from
    // the last recorded status is added to seen: repeated pending answers give one entry, and two
    // changes inside a single poll would show only the second.
    void Step(BoardSend& send, int realPauseMs) {
        now += FRAME_MS;
        count++;
        PollBoardSend(send, now);
        if (seen.empty() || seen.back() != send.status) seen.push_back(send.status);
        if (realPauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(realPauseMs));
    }
};

BoardAccount Account(const std::string& url, const std::string& name = "Ann") { return BoardAccount{url, name}; }

// Runs a send to the end against a board that answers with handler; 20,000 frames at most.
BoardSend SendTo(FakeHttpServer& board, Frames& frames, const BoardTiming& timing = BoardTiming()) {
    BoardSend send;
    StartBoardSend(send, Account(board.Url()), REPLAY, frames.now, timing);
    // Recorded before the first poll, so that the starting status is in the list even if that poll
    // already changes it.
    frames.seen.push_back(send.status);
    frames.Run(send, 20000, 1, [&] { return !send.following; });
    return send;
}

// Passes the body on unchecked, so HTML pages go through it too. Extra headers are raw header
// lines, each with its own \r\n, as in "Retry-After: 2\r\n".
FakeResponse Json(int status, const std::string& body, const std::string& headers = "") {
    return FakeResponse{status, body, headers};
}

TEST(BoardClient, FollowsASubmissionToItsVerdictAskingLessAndLessOften) {
    // The locals the handler refers to are declared before the board, so they are destroyed after
    // it and a late request can't reach a dead variable.
    Frames frames;
    std::vector<int64_t> askedAt;
    int asks = 0;
    FakeHttpServer board([&](const FakeRequest& q) {
        if (q.method == "POST") return Json(202, R"({"id": 7, "status": "pending", "url": "/api/runs/7"})");
        // Comes after the POST branch, so askedAt holds the times of the questions alone and not
        // that of the submission.
        askedAt.push_back(frames.now);
        if (q.path != "/api/runs/7") return Json(404, R"({"error": "no such page"})");
        // The first two questions are answered with pending and the third with the verdict, giving
        // three gaps to measure: from the start to the first question, then between the questions.
        if (++asks < 3) return Json(200, R"({"id": 7, "name": "Ann", "status": "pending", "rank": null})");
        return Json(200, R"({"id": 7, "name": "Ann", "status": "verified", "score": 136072, "stage": 1, "rank": 3})");
    });
    const int64_t start = frames.now;
    BoardSend send = SendTo(board, frames);
    EXPECT_EQ(send.status, BOARD_VERIFIED) << send.detail;
    // Two pending answers arrive, but they are one entry here because the status did not change
    // between them.
    EXPECT_EQ((std::vector<BoardStatus>{BOARD_SENDING, BOARD_PENDING, BOARD_VERIFIED}), frames.seen);
    EXPECT_EQ(send.runId, 7);
    EXPECT_EQ(send.score, 136072);
    EXPECT_EQ(send.stage, 1);
    EXPECT_EQ(send.rank, 3);
    EXPECT_EQ(DescribeBoardSend(send), "run 7 verified: score 136072, stage 1, rank 3");
    // Asked after 1 s, then 1.5 s, then 2.25 s (the time the answers took comes on top).
    ASSERT_EQ(askedAt.size(), 3u);
    // Lower bounds only: each wait is 1.5 times the one before (1000, 1500, 2250 ms), and the
    // frames that pass while an answer is on its way can only lengthen the gaps.
    EXPECT_GE(askedAt[0] - start, 1000);
    EXPECT_GE(askedAt[1] - askedAt[0], 1500);
    EXPECT_GE(askedAt[2] - askedAt[1], 2250);
    const auto requests = board.Requests();
    // One POST and three questions; a further request would mean the send went on asking after its
    // verdict.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].path, "/api/runs");
    EXPECT_NE(requests[0].body.find("filename=\"replay.wfr\""), std::string::npos);
    EXPECT_NE(requests[0].body.find(REPLAY), std::string::npos);
    // In a multipart form a blank line separates a part's headers from its value, so this finds
    // the name field with exactly "Ann" in it.
    EXPECT_NE(requests[0].body.find("name=\"name\"\r\n\r\nAnn\r\n"), std::string::npos);
    EXPECT_TRUE(send.replay.empty()) << "the file is let go once the board has it";
}

// Each case scripts a board's answers in order and runs a whole send against them. The first
// answer goes to the submission; later ones go to a repeated submission after a 429, or to the
// questions about the run once an id is known, including the id that comes with a 409.
TEST(BoardClient, EveryKindOfAnswerEndsInItsStatus) {
    struct Case {
        const char* what;
        std::vector<FakeResponse> answers;   // in order; the last one repeats
        BoardStatus status;
        const char* detail;                  // part of the detail, or of DescribeBoardSend
    } cases[] = {
        {"refused name", {Json(400, R"({"error": "the name is empty"})")}, BOARD_REJECTED, "the name is empty"},
        {"too large", {Json(413, R"({"error": "the replay is larger than 256 KB"})")}, BOARD_REJECTED, "larger than 256 KB"},
        {"rejected after playing",
         {Json(202, R"({"id": 4})"), Json(200, R"({"status": "rejected", "reason": "desync at frame 4380"})")},
         BOARD_REJECTED, "run 4 rejected: desync at frame 4380"},
        {"control characters in a reason",
         {Json(202, R"({"id": 4})"), Json(200, "{\"status\": \"rejected\", \"reason\": \"bad\\u001b[2Jrun\\nagain\"}")},
         BOARD_REJECTED, "rejected: bad [2Jrun again"},
        {"sent before",
         {Json(409, R"({"error": "this replay was submitted before", "id": 2})"),
          Json(200, R"({"status": "verified", "name": "Bob", "score": 5, "stage": 2, "rank": null})")},
         BOARD_VERIFIED, "run 2 (sent before as \"Bob\") verified: score 5, stage 2, not this name's best"},
        {"busy, then taken",
         {Json(429, R"({"error": "too many"})", "Retry-After: 2\r\n"), Json(202, R"({"id": 9})"),
          Json(200, R"({"status": "verified", "score": 1, "stage": 1, "rank": 1})")},
         BOARD_VERIFIED, "run 9 verified"},
        {"busy for too long", {Json(429, R"({"error": "too many submissions"})", "Retry-After: 3600\r\n")},
         BOARD_UNREACHABLE, "the board is busy: too many submissions"},
        {"no board there", {Json(404, "<html>not found</html>")}, BOARD_UNREACHABLE, "answered HTTP 404"},
        {"not a board's answer", {Json(200, "<html>hello</html>")}, BOARD_UNREACHABLE, "is not a score board's"},
        {"run forgotten", {Json(202, R"({"id": 4})"), Json(404, R"({"error": "no run 4"})")}, BOARD_UNREACHABLE,
         "the board no longer knows run 4"},
        {"lost while pending", {Json(202, R"({"id": 4})"), Json(503, R"({"error": "database"})")}, BOARD_UNREACHABLE,
         "lost the board while run 4 waited: HTTP 503"},
    };
    for (const Case& c : cases) {
        size_t next = 0;
        // The index stops at the last answer: with two answers the requests get 0, 1, 1 and so on,
        // so a send that retries still gets a reply.
        FakeHttpServer board([&](const FakeRequest&) { return c.answers[std::min(next++, c.answers.size() - 1)]; });
        Frames frames;
        BoardSend send = SendTo(board, frames);
        EXPECT_EQ(send.status, c.status) << c.what << ": " << DescribeBoardSend(send);
        // Some cases expect the board's own words and others the full description, so both texts
        // are searched, joined by a separator that keeps a match from running across them.
        EXPECT_NE((send.detail + " | " + DescribeBoardSend(send)).find(c.detail), std::string::npos)
            << c.what << ": " << DescribeBoardSend(send);
        // This also shows that a Retry-After of 3600 s is not waited out: SendTo covers only 320 s
        // of fake time, so a send that waited would still be following here.
        EXPECT_FALSE(send.following) << c.what;
    }
}

// A board that accepts the connection and never answers: every frame runs on at once (the send
// stays "sending" at each of them), and "cannot reach" comes at the very frame the deadline
// passes: the send's time (2 s) and a second's grace on the fake clock.
TEST(BoardClient, ABoardThatNeverAnswersLeavesFramesOnTimeAndCannotBeReachedAtTheDeadline) {
    // A null handler makes the server take the connection and stay silent.
    FakeHttpServer silent(nullptr);
    Frames frames;
    BoardTiming timing;
    timing.sendMs = 2000;
    BoardSend send;
    const int64_t start = frames.now;
    StartBoardSend(send, Account(silent.Url()), REPLAY, start, timing);
    // Rounded up to the first frame at or past the deadline: (3000 + 15) / 16 = 188. Frame 187 is
    // at 2992 ms, still in time, and frame 188 at 3008 ms is past it.
    const int deadlineFrame = (2000 + 1000 + FRAME_MS - 1) / FRAME_MS;
    for (int f = 1; f < deadlineFrame; f++) {
        // With no real pause the 187 frames take far less than 2 s of real time, so the request's
        // own time limit can't end it first and the fake clock alone decides.
        frames.Step(send, 0);
        ASSERT_EQ(send.status, BOARD_SENDING) << "frame " << f;
    }
    frames.Step(send, 0);
    EXPECT_EQ(send.status, BOARD_UNREACHABLE);
    EXPECT_EQ(frames.count, deadlineFrame);
    EXPECT_NE(send.detail.find("cannot reach the board at " + silent.Url() + ": no answer within 2 s"), std::string::npos)
        << send.detail;
    EXPECT_FALSE(send.following);
}

// The same with the real clock and the platform's own time limit, which ends the request first.
TEST(BoardClient, ABoardThatNeverAnswersIsGivenUpOnByTheRequestsOwnTimeLimit) {
    FakeHttpServer silent(nullptr);
    BoardTiming timing;
    timing.sendMs = 300;
    BoardSend send;
    StartBoardSend(send, Account(silent.Url()), REPLAY, BoardClockMs(), timing);
    // At 5 ms or more a frame this allows at least 5 s of real time, well beyond the 300 ms limit,
    // yet a send that never ends still can't hang the test.
    for (int frame = 0; frame < 1000 && send.following; frame++) {
        PollBoardSend(send, BoardClockMs());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(send.status, BOARD_UNREACHABLE);
    EXPECT_NE(send.detail.find("no answer within 0.3 s"), std::string::npos) << send.detail;
}

TEST(BoardClient, APortNobodyListensOnCannotBeReachedBeforeAnyDeadline) {
    ClosedPort nobody;
    Frames frames;
    BoardSend send;
    StartBoardSend(send, Account(nobody.Url()), REPLAY, frames.now);
    // 31000 / 16 - 1 = 1936 frames, or 30,976 ms, so the loop ends short of the deadline of 30 s
    // plus a second's grace. An unreachable status can then only come from the failed connection
    // itself.
    frames.Run(send, (30000 + 1000) / FRAME_MS - 1, 2, [&] { return !send.following; });
    EXPECT_EQ(send.status, BOARD_UNREACHABLE);
    // rfind from position 0 finds the text only at the very start, so this is a test of the
    // prefix; the rest is the platform's reason, which may vary.
    EXPECT_EQ(send.detail.rfind("cannot reach the board at " + nobody.Url() + ": ", 0), 0u) << send.detail;
}

TEST(BoardClient, NothingIsSentWithoutABoardAndAName) {
    // This board would accept a submission, so the zero connections counted at the end come from
    // the missing address or name and not from a refusal.
    FakeHttpServer board([](const FakeRequest&) { return Json(202, R"({"id": 1})"); });
    for (const BoardAccount& account : {Account("", "Ann"), Account(board.Url(), "")}) {
        BoardSend send;
        StartBoardSend(send, account, REPLAY, 0);
        EXPECT_EQ(send.status, BOARD_NOT_CONFIGURED);
        EXPECT_FALSE(send.following);
        EXPECT_NE(send.detail.find("[board] section of the settings file"), std::string::npos) << send.detail;
    }
    EXPECT_EQ(board.Accepted(), 0);
}

TEST(BoardClient, TheReplayListKeepsOneSendPerFileAndDoesNotSendItTwiceAtOnce) {
    int posts = 0;
    bool verdict = false;
    FakeHttpServer board([&](const FakeRequest& q) {
        if (q.method == "POST") return Json(202, "{\"id\": " + std::to_string(++posts) + "}");
        // The one flag holds every run at pending until the test turns it on, which keeps the
        // first send unfinished while its key is pressed again and the second file is sent.
        return Json(200, verdict ? R"({"status": "verified", "score": 1, "stage": 1, "rank": 1})" : R"({"status": "pending"})");
    });
    const std::string dir = MakeTempDir();
    const std::string a = dir + "/a.wfr", b = dir + "/b.wfr";
    WriteTextFile(a, REPLAY);
    WriteTextFile(b, REPLAY + "b");
    BoardSends sends;
    int64_t now = 0;
    EXPECT_EQ(FindBoardSend(sends, a), nullptr);
    // The returned pointer is used right to the end of the test, so an entry must stay at its
    // address while other files are added to the table.
    const BoardSend* sa = SendReplayToBoard(sends, Account(board.Url()), a, now);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->status, BOARD_SENDING);
    EXPECT_EQ(FindBoardSend(sends, a), sa);
    for (int i = 0; i < 2000 && sa->status != BOARD_PENDING; i++) {
        PollBoardSends(sends, now += FRAME_MS);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(sa->status, BOARD_PENDING);
    // The same entry comes back and no new submission starts; the count of two posts further down,
    // one for each file, confirms it.
    EXPECT_EQ(SendReplayToBoard(sends, Account(board.Url()), a, now), sa) << "the key again while it is pending";
    const BoardSend* sb = SendReplayToBoard(sends, Account(board.Url()), b, now);
    verdict = true;
    // One poll of the table advances both sends, so they reach their verdicts in the same loop.
    for (int i = 0; i < 5000 && (sa->following || sb->following); i++) {
        PollBoardSends(sends, now += FRAME_MS);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(sa->status, BOARD_VERIFIED);
    EXPECT_EQ(sb->status, BOARD_VERIFIED);
    EXPECT_EQ(posts, 2);
    // A file that can't be read still gets an entry, so the list has a status and a reason to show
    // instead of a null pointer.
    const BoardSend* missing = SendReplayToBoard(sends, Account(board.Url()), dir + "/gone.wfr", now);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->status, BOARD_NOT_SENT);
    EXPECT_NE(missing->detail.find("cannot open"), std::string::npos) << missing->detail;
    CancelBoardSends(sends);
    std::filesystem::remove_all(dir);
}

TEST(BoardClient, BoardAddressRule) {
    const struct {
        const char* raw;
        const char* url;      // nullptr: refused
        const char* reason;
    } cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", ""},
        {"  https://board.example.org/  ", "https://board.example.org", ""},
        {"https://board.example.org/wandfire//", "https://board.example.org/wandfire", ""},
        {"http://[::1]:8080/", "http://[::1]:8080", ""},
        {"HTTP://Board-1.example", "HTTP://Board-1.example", ""},
        {"board.example.org", nullptr, "starts with http:// or https://"},
        {"file:///etc/passwd", nullptr, "starts with http:// or https://"},
        {"javascript:alert(1)", nullptr, "starts with http:// or https://"},
        {"http://", nullptr, "names a host"},
        {"http://:80/", nullptr, "names a host"},
        {"http://bo ard.example", nullptr, "no spaces"},
        {"http://b\xc3\xb6rd.example", nullptr, "non-ASCII"},
        {"http://user:pw@board.example", nullptr, "no user name or password"},
        {"http://board.example/?x=1", nullptr, "no query"},
        {"http://board.example/#top", nullptr, "no query (?) or fragment (#)"},
        {"http://board.example:0", nullptr, "port is a number from 1 to 65535"},
        {"http://board.example:65536", nullptr, "port is a number"},
        {"http://board.example:80x", nullptr, "port is a number"},
        {"http://[::1", nullptr, "IPv6"},
        {"http://board\x01.example", nullptr, "control"},
    };
    for (const auto& c : cases) {
        std::string url, error;
        const int result = CheckBoardUrl(c.raw, url, error);
        // An accepted address is also compared in its tidied form: outer spaces and trailing
        // slashes are gone, while the path and the case of the letters stay. A refused one must
        // give -1 and an error naming the rule it broke.
        if (c.url) {
            EXPECT_EQ(result, 0) << c.raw << ": " << error;
            EXPECT_EQ(url, c.url) << c.raw;
        } else {
            EXPECT_EQ(result, -1) << c.raw;
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.raw << ": " << error;
        }
    }
}

TEST(BoardClient, StatusTextsForTheReplayList) {
    // The expected texts below are Japanese in Shift-JIS bytes, so the language has to be set
    // before the first text is made.
    session.settings.gameLanguage = LANGUAGE_JAPANESE;
    BoardSend s;
    char text[128];
    // A send that was never started gives an empty text, not a label.
    BoardStatusText(s, text, sizeof text);
    EXPECT_STREQ(text, "");
    s.status = BOARD_VERIFIED;
    s.rank = 12;
    BoardStatusText(s, text, sizeof text);
    EXPECT_STREQ(text, "\x8c\x9f\x8f\xd8\x8d\xcf\x82\xdd 12\x88\xca");   // "検証済み 12位"
    s.status = BOARD_REJECTED;
    // The three bytes above 0x7F and the tilde each become a question mark, which makes the four
    // at the end of the expected text.
    s.detail = "desync at frame 5 \xe2\x80\xae~";
    BoardStatusText(s, text, sizeof text);
    // The literal is split after \x46 because a hex escape takes in all the hex digits that
    // follow, and the "de" of "desync" would become part of it.
    EXPECT_STREQ(text, "\x8b\x70\x89\xba\x81\x46" "desync at frame 5 ????");   // "却下：" and ASCII only
    s.status = BOARD_UNREACHABLE;
    // Six bytes leave five for text after the terminator. The characters here take two bytes each,
    // so two fit in four bytes and the fifth stays unused, as filling it would leave half a
    // character.
    BoardStatusText(s, text, 6);
    EXPECT_STREQ(text, "\x83\x7b\x81\x5b") << "cut to fit, between characters";
    EXPECT_STREQ(BoardSendKeyText(), "S: \x83\x7b\x81\x5b\x83\x68\x82\xc9\x91\x97\x90\x4d");
}

}  // namespace
