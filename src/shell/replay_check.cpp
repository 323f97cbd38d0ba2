// Checking a replay's claims against its playback.
#include "shell/replay_check.h"

#include "play/regular_file.h"

namespace {

// Separates the thousands of a score for messages: 99,999,999.
std::string Grouped(int value) {
    // Widened before negating, because the lowest int has no positive counterpart in an int.
    const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); i++) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left, giving 1,234,567. The i > 0 test prevents a leading comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

int RecordedStage(int currentStage) { return currentStage >= 1 && currentStage <= 3 ? currentStage : 1; }

std::string ReplayClaimMismatch(const Replay& replay, int endScore, int endStage) {
    // The live stage gets the same mapping as a recorded one, so a game ending at stage 4 matches
    // a replay that says 1.
    const int stage = RecordedStage(endStage);
    if (replay.finalScore == endScore && replay.finalStage == stage) return {};
    return "the replay claims a final score of " + Grouped(replay.finalScore) + " at stage " +
           std::to_string(replay.finalStage) + ", but its game ends with " + Grouped(endScore) + " at stage " +
           std::to_string(stage);
}

std::string OtherVersionWarning(const Replay& replay) {
    if (replay.gameVersion == WANDFIRE_VERSION) return {};
    return "this replay was recorded by version " + TerminalExcerpt(replay.gameVersion, 64) +
           "; it may not play back exactly";
}
