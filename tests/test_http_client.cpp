// The platform's HTTP calls on loopback: answers, the form as sent, refusals, a port nobody
// listens on, a server that never answers (the poll never waits; the time limit ends it), answers
// too large, a program that ends in the middle of a request, and libcurl opened only when needed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "fake_http_server.h"
#include "platform/platform.h"

namespace {

// Polls until the request ends, sleeping a little between polls (at most 10 s in all); returns the
// number of polls it took.
int WaitForEnd(int handle) {
    for (int polls = 1; polls <= 5000; polls++) {
        if (HttpState(handle) != HTTP_RUNNING) return polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

HttpRequest Get(const std::string& url) {
    HttpRequest r;
    r.url = url.c_str();
    return r;
}

TEST(HttpClient, GetsTheAnswerWithItsStatusBodyAndHeaders) {
    FakeHttpServer server([](const FakeRequest& q) {
        return FakeResponse{q.path == "/api/runs/7" ? 200 : 404, "{\"status\":\"pending\"}", "Retry-After: 12\r\n"};
    });
    for (const auto& [path, want] : {std::pair{"/api/runs/7", 200}, std::pair{"/nothing", 404}}) {
        const std::string url = server.Url() + path;
        const int h = HttpStart(Get(url));
        ASSERT_GT(WaitForEnd(h), 0);
        EXPECT_EQ(HttpState(h), HTTP_ANSWERED) << HttpFailure(h);
        EXPECT_EQ(HttpAnswerStatus(h), want);
        int size = 0;
        EXPECT_EQ(std::string(HttpAnswerBody(h, &size)), "{\"status\":\"pending\"}");
        EXPECT_EQ(size, 20);
        EXPECT_STREQ(HttpAnswerHeader(h, "retry-after"), "12");
        EXPECT_STREQ(HttpAnswerHeader(h, "X-Absent"), "");
        EXPECT_STREQ(HttpFailure(h), "");
        HttpClose(h);
        EXPECT_EQ(HttpState(h), HTTP_FAILED);   // a closed handle is gone
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
}

TEST(HttpClient, PostsTheFormAsMultipartWithOnlyItsFields) {
    FakeHttpServer server([](const FakeRequest&) { return FakeResponse{202, "{\"id\":1}", ""}; });
    std::string replay("WFREPLAY\0\x01\xff binary", 18);
    const std::string name = "\xe9\xad\x94\xe5\xa5\xb3 Ann";
    const HttpFormPart parts[2] = {{"replay", "replay.wfr", replay.data(), static_cast<int>(replay.size())},
                                   {"name", nullptr, name.data(), static_cast<int>(name.size())}};
    const std::string url = server.Url() + "/api/runs";
    HttpRequest r = Get(url);
    r.parts = parts;
    r.partCount = 2;
    const int h = HttpStart(r);
    replay.assign(replay.size(), 'x');   // the request holds its own copy
    ASSERT_GT(WaitForEnd(h), 0);
    EXPECT_EQ(HttpAnswerStatus(h), 202);
    HttpClose(h);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const FakeRequest& q = requests[0];
    EXPECT_EQ(q.method, "POST");
    EXPECT_EQ(q.path, "/api/runs");
    EXPECT_NE(q.head.find("multipart/form-data; boundary="), std::string::npos) << q.head;
    EXPECT_EQ(q.head.find("Expect:"), std::string::npos) << q.head;
    EXPECT_NE(q.body.find("name=\"replay\"; filename=\"replay.wfr\""), std::string::npos) << q.body;
    EXPECT_NE(q.body.find(std::string("WFREPLAY\0\x01\xff binary", 18)), std::string::npos);
    EXPECT_NE(q.body.find("name=\"name\"\r\n\r\n" + name + "\r\n"), std::string::npos) << q.body;
    size_t fields = 0;
    for (size_t at = q.body.find("Content-Disposition"); at != std::string::npos;
         at = q.body.find("Content-Disposition", at + 1))
        fields++;
    EXPECT_EQ(fields, 2u);
}

TEST(HttpClient, ReachesOnlyWebAddresses) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1:70/", "", "127.0.0.1:80"}) {
        const int h = HttpStart(Get(url));
        EXPECT_EQ(HttpState(h), HTTP_FAILED) << url;
        EXPECT_NE(std::string(HttpFailure(h)).find("only http:// and https://"), std::string::npos) << url;
        HttpClose(h);
    }
}

// Whether a shared library whose file name starts with the given text is mapped into this process.
bool LibraryMapped(const char* name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(std::string("/") + name) != std::string::npos) return true;
    return false;
}

// A game that never sends a run does not carry the network and TLS libraries: libcurl is opened by
// the first request.
TEST(HttpClient, TheNetworkLibraryIsOpenedByTheFirstRequest) {
    EXPECT_FALSE(LibraryMapped("libcurl"));
    ClosedPort nobody;
    const int h = HttpStart(Get(nobody.Url() + "/api/runs/1"));
    EXPECT_TRUE(LibraryMapped("libcurl"));
    ASSERT_GT(WaitForEnd(h), 0);
    EXPECT_EQ(HttpState(h), HTTP_FAILED);
    HttpClose(h);
}

TEST(HttpClient, APortNobodyListensOnFailsAtOnce) {
    ClosedPort nobody;
    const int h = HttpStart(Get(nobody.Url() + "/api/runs/1"));
    ASSERT_GT(WaitForEnd(h), 0);
    EXPECT_EQ(HttpState(h), HTTP_FAILED);
    EXPECT_NE(std::string(HttpFailure(h)), "");
    HttpClose(h);
}

// The poll only looks: with a server that never answers and a minute to wait, ten thousand polls
// all find the request still running. A poll that waited for the network would have seen it end.
TEST(HttpClient, PollingASilentServerNeverWaits) {
    FakeHttpServer silent(nullptr);
    const std::string url = silent.Url() + "/api/runs/1";
    HttpRequest r = Get(url);
    r.connectTimeoutMs = 60000;
    r.totalTimeoutMs = 60000;
    const int h = HttpStart(r);
    int running = 0;
    for (int frame = 0; frame < 10000; frame++) running += HttpState(h) == HTTP_RUNNING;
    EXPECT_EQ(running, 10000);
    for (int i = 0; i < 500 && silent.Accepted() == 0; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(silent.Accepted(), 1);
    EXPECT_EQ(HttpState(h), HTTP_RUNNING);
    HttpClose(h);   // cancelled in the middle of it
    EXPECT_EQ(HttpState(h), HTTP_FAILED);
}

TEST(HttpClient, ASilentServerFailsWhenTheTimeRunsOut) {
    FakeHttpServer silent(nullptr);
    const std::string url = silent.Url() + "/api/runs/1";
    HttpRequest r = Get(url);
    r.totalTimeoutMs = 300;
    const int h = HttpStart(r);
    ASSERT_GT(WaitForEnd(h), 0);
    EXPECT_EQ(HttpState(h), HTTP_FAILED);
    EXPECT_NE(std::string(HttpFailure(h)).find("no answer within 0.3 s"), std::string::npos) << HttpFailure(h);
    HttpClose(h);
}

TEST(HttpClient, AnAnswerLargerThanAllowedFails) {
    FakeHttpServer server([](const FakeRequest&) { return FakeResponse{200, std::string(5000, 'a'), ""}; });
    const std::string url = server.Url() + "/big";
    HttpRequest r = Get(url);
    r.maxAnswerBytes = 4096;
    const int h = HttpStart(r);
    ASSERT_GT(WaitForEnd(h), 0);
    EXPECT_EQ(HttpState(h), HTTP_FAILED);
    EXPECT_NE(std::string(HttpFailure(h)).find("larger than 4096 bytes"), std::string::npos) << HttpFailure(h);
    HttpClose(h);
}

// The program ends while a request waits on a server that would keep it for five minutes: it
// still ends at once (the request thread is given a second, then left behind).
TEST(HttpClient, EndingTheProgramDuringARequestDoesNotHang) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            FakeHttpServer* silent = new FakeHttpServer(nullptr);   // left to the end of the program
            const std::string url = silent->Url() + "/api/runs/1";
            HttpRequest r = Get(url);
            r.connectTimeoutMs = 300000;
            r.totalTimeoutMs = 300000;
            HttpStart(r);
            for (int i = 0; i < 500 && silent->Accepted() == 0; i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::exit(silent->Accepted() == 1 ? 7 : 8);
        },
        testing::ExitedWithCode(7), "");
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    EXPECT_LT(seconds.count(), 60);
}

}  // namespace
