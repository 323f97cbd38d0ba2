// The command-line send: the board and name from the options or the settings, the file checked to
// be a replay before anything leaves, then the same send the replay list uses, polled until done.
#include "shell/board_submit.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "common/player_name.h"
#include "shell/board_client.h"
#include "shell/game_settings.h"
#include "shell/replay_format.h"

namespace {

// The pause between polls, so that waiting for the board does not keep a processor core busy.
constexpr int POLL_EVERY_MS = 50;

// Returns the exit code for a bad command line, settings or file, so that callers can print and
// leave in one statement.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "wandfire: --submit: %s\n", message.c_str());
    return 2;
}

}  // namespace

int ChooseBoardAccount(const RunOptions& options, const GameSettings& settings, BoardAccount& account,
                       std::string& error) {
    // The settings fill both fields first and each option then replaces its own, so --name alone
    // still sends to the board from the settings.
    account = settings.board;
    std::string why;
    if (!options.boardUrl.empty() && CheckBoardUrl(options.boardUrl, account.url, why) != 0) {
        error = "--board: " + why;
        return -1;
    }
    if (!options.boardName.empty() && CheckPlayerName(options.boardName, account.name, why) != 0) {
        error = "--name: " + why;
        return -1;
    }
    return 0;
}

// Everything that can be refused is checked before the send starts. Progress goes to stderr and
// the outcome to stdout, so a script can read the result by itself.
int RunBoardSubmit(const RunOptions& options) {
    GameSettings settings;
    if (LoadGameSettings(options.configPath, settings) != 0) return 2;
    BoardAccount account;
    std::string error;
    if (ChooseBoardAccount(options, settings, account, error) != 0) return Refuse(error);
    if (account.url.empty()) return Refuse("no board to send to: give --board URL or set url in the [board] section of the settings file");
    if (account.name.empty()) return Refuse("no player name: give --name NAME or set name in the [board] section of the settings file");

    // Nothing leaves unless the file reads as a replay; what is sent is the file as it is.
    std::string bytes;
    if (ReadReplayBytes(options.submitPath, bytes, error) != 0) return Refuse(error);
    Replay replay;
    if (DecodeReplay(bytes, replay, error) != 0) return Refuse("'" + options.submitPath + "' is not a replay: " + error);

    std::fprintf(stderr, "wandfire: sending '%s' to %s as \"%s\"\n", options.submitPath.c_str(), account.url.c_str(),
                 account.name.c_str());
    BoardSend send;
    const int64_t started = BoardClockMs();
    // The cast comes before the multiplication, so a long wait in seconds does not overflow int
    // when turned into milliseconds.
    const int64_t giveUpAt = started + static_cast<int64_t>(options.submitWaitSeconds) * 1000;
    StartBoardSend(send, account, bytes, started);
    BoardStatus shown = send.status;
    while (send.following) {
        const int64_t now = BoardClockMs();
        PollBoardSend(send, now);
        // Only changes on the way are printed here. The last status also clears following, so it
        // is left to the line after the loop and does not appear twice.
        if (send.status != shown && send.following) {
            std::fprintf(stderr, "wandfire: %s\n", DescribeBoardSend(send).c_str());
            shown = send.status;
        }
        // Checked after the poll, so a verdict that arrives at the very end of the wait still
        // counts.
        if (send.following && now >= giveUpAt) {
            CancelBoardSend(send);
            // Cancelling keeps BOARD_PENDING but turns BOARD_SENDING into BOARD_NOT_SENT, which
            // tells a stored run from an upload that never got its answer.
            if (send.status == BOARD_PENDING) {
                std::printf("run %lld: no verdict within %d s; it is still pending on the board\n",
                            static_cast<long long>(send.runId), options.submitWaitSeconds);
                return EXIT_SUBMIT_NO_VERDICT;
            }
            std::printf("cannot reach the board at %s: no answer within %d s\n", account.url.c_str(),
                        options.submitWaitSeconds);
            return EXIT_SUBMIT_UNREACHABLE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_EVERY_MS));
    }
    std::printf("%s\n", DescribeBoardSend(send).c_str());
    switch (send.status) {
    case BOARD_VERIFIED:
        return 0;
    case BOARD_REJECTED:
        return EXIT_SUBMIT_REJECTED;
    // Reached when the send's own follow time, 30 minutes by default, runs out before the wait
    // given on the command line.
    case BOARD_PENDING:
        return EXIT_SUBMIT_NO_VERDICT;
    default:
        return EXIT_SUBMIT_UNREACHABLE;
    }
}
