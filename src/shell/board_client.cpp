// The board's side of a send: the upload as a form (fields "replay" and "name"), then status
// questions until the verdict, each one an HTTP request the platform runs on its own.
#include "shell/board_client.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "play/text_catalogue.h"

namespace {

using nlohmann::json;

// A replay file is at most a few hundred kilobytes; the board takes 256 KB.
constexpr long REPLAY_READ_LIMIT = 1 << 20;
// Answers of the board are small JSON records.
constexpr int ANSWER_LIMIT = 64 * 1024;
// A busy board's "try again in N s" is followed up to this long.
constexpr int BUSY_WAIT_LIMIT_S = 120;
// The platform's own time limits end a request first; this one is the last word.
constexpr int DEADLINE_GRACE_MS = 1000;

// "送信中", "検証待ち", "検証済み %d位", "検証済み", "却下：%s", "ボードに接続できません",
// "ボードが設定されていません", "送信できません：%s", "S: ボードに送信"
const char TEXT_SENDING[] = "\x91\x97\x90\x4d\x92\x86";
const char TEXT_PENDING[] = "\x8c\x9f\x8f\xd8\x91\xd2\x82\xbf";
// Three of these texts go to snprintf as formats after Tr has picked the language, so each
// translation must keep the same single conversion: %d here, %s in the rejected and not-sent
// texts.
const char TEXT_VERIFIED_RANK[] = "\x8c\x9f\x8f\xd8\x8d\xcf\x82\xdd %d\x88\xca";
const char TEXT_VERIFIED[] = "\x8c\x9f\x8f\xd8\x8d\xcf\x82\xdd";
const char TEXT_REJECTED[] = "\x8b\x70\x89\xba\x81\x46%s";
const char TEXT_UNREACHABLE[] = "\x83\x7b\x81\x5b\x83\x68\x82\xc9\x90\xda\x91\xb1\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
const char TEXT_NOT_CONFIGURED[] =
    "\x83\x7b\x81\x5b\x83\x68\x82\xaa\x90\xdd\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";
const char TEXT_NOT_SENT[] = "\x91\x97\x90\x4d\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81\x46%s";
const char TEXT_SEND_KEY[] = "S: \x83\x7b\x81\x5b\x83\x68\x82\xc9\x91\x97\x90\x4d";

// Text from the board, made safe to print and show: one line, no control characters, not too long.
std::string Clean(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The length is counted in bytes, so the result is at most 203 bytes: 200 kept and the
        // three dots.
        if (out.size() >= 200) {
            out += "...";
            break;
        }
        // Plain char may be signed, and then UTF-8 bytes above 0x7F would be negative and pass the
        // test for control characters. The cast keeps them as they are.
        const unsigned char u = static_cast<unsigned char>(c);
        out += u < 0x20 || u == 0x7F ? ' ' : c;
    }
    return out;
}

// Shows tenths only when there are any: 10000 gives "10 s" and 1500 gives "1.5 s".
std::string Seconds(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, ms % 1000 ? "%.1f s" : "%.0f s", ms / 1000.0);
    return text;
}

// Puts the send into a final state. With following at 0, PollBoardSend does nothing more for it.
// Callers have already closed the request and set its handle to -1, since End does not touch it.
void End(BoardSend& s, BoardStatus status, const std::string& detail) {
    s.status = status;
    s.detail = Clean(detail);
    s.following = 0;
    s.nextAt = 0;
    s.replay.clear();
    // clear() alone would usually keep the buffer. Finished sends stay in the list's rows while
    // the game runs, so the memory is given back here.
    s.replay.shrink_to_fit();
}

// Starts one request and sets the deadline that PollBoardSend enforces by itself. With the default
// 10000 ms for a question, the send gives up on it 11000 ms after now. The url string and the
// parts array belong to the caller and last only until this call returns.
void Begin(BoardSend& s, int64_t now, const std::string& url, int timeoutMs, const HttpFormPart* parts, int partCount) {
    HttpRequest request;
    request.url = url.c_str();
    request.parts = parts;
    request.partCount = partCount;
    request.connectTimeoutMs = s.timing.connectMs;
    request.totalTimeoutMs = timeoutMs;
    request.maxAnswerBytes = ANSWER_LIMIT;
    s.request = HttpStart(request);
    s.requestDeadline = now + timeoutMs + DEADLINE_GRACE_MS;
}

void Upload(BoardSend& s, int64_t now) {
    // The file goes under a fixed name: the player's own file name stays here.
    const HttpFormPart parts[2] = {
        {"replay", "replay.wfr", s.replay.data(), static_cast<int>(s.replay.size())},
        {"name", nullptr, s.account.name.data(), static_cast<int>(s.account.name.size())},
    };
    // Finish and PollBoardSend read this flag to tell whose answer or failure they hold, so it has
    // to match the request being started.
    s.asking = 0;
    Begin(s, now, s.account.url + "/api/runs", s.timing.sendMs, parts, 2);
}

void Ask(BoardSend& s, int64_t now) {
    s.asking = 1;
    Begin(s, now, s.account.url + "/api/runs/" + std::to_string(s.runId), s.timing.askMs, nullptr, 0);
}

// Plans the next status question, or stops once followMs has passed since the board stored the
// run. Stopping leaves the status at BOARD_PENDING with following at 0, so the run counts as
// undecided, not as failed.
void AskLater(BoardSend& s, int64_t now) {
    if (now - s.pendingSince >= s.timing.followMs) {
        s.following = 0;
        s.nextAt = 0;
        s.detail = "no verdict yet after " + std::to_string(s.timing.followMs / 60000) + " min; run " +
                   std::to_string(s.runId) + " stays on the board's list";
        return;
    }
    s.nextAt = now + s.askDelayMs;
    // The wait grows by half, in whole milliseconds, up to maxAskMs. With the defaults it runs
    // 1000, 1500, 2250, 3375, 5062, 7593, 11389 and then stays at 15000, because 17083 is over the
    // limit.
    s.askDelayMs = std::min(s.timing.maxAskMs, s.askDelayMs + s.askDelayMs / 2);
}

// The board's "error" text from an answer, or "HTTP N".
std::string ErrorOf(const json& body, int status) {
    if (body.is_object() && body.contains("error") && body["error"].is_string()) return body["error"].get<std::string>();
    return "HTTP " + std::to_string(status);
}

// Gives 0 when the answer holds no whole-number id. UploadAnswered takes only ids above 0, so 0
// stands for "none".
int64_t IdOf(const json& body) {
    if (!body.is_object() || !body.contains("id") || !body["id"].is_number_integer()) return 0;
    return body["id"].get<int64_t>();
}

int IntOf(const json& body, const char* key, int fallback) {
    return body.contains(key) && body[key].is_number_integer() ? body[key].get<int>() : fallback;
}

// Moves from uploading to following. The file's bytes are dropped because a stored run is never
// uploaded again, and the failure count, the wait and the start of the follow time are set afresh
// before AskLater uses them.
void Stored(BoardSend& s, int64_t now, int64_t id) {
    s.runId = id;
    s.status = BOARD_PENDING;
    s.detail.clear();
    s.replay.clear();
    s.replay.shrink_to_fit();
    s.pendingSince = now;
    s.failures = 0;
    s.askDelayMs = s.timing.firstAskMs;
    AskLater(s, now);
}

// Sorts the answer to an upload into stored, refused, busy or unusable. Only the busy case can
// lead to another upload, which is why the file's bytes are kept until one of the others is
// reached.
void UploadAnswered(BoardSend& s, int64_t now, int status, const json& body, const std::string& retryAfter) {
    const int64_t id = IdOf(body);
    // A 409 with an id is a success too: the board already has this file, and the send follows
    // that earlier run. Without a usable id there is nothing to ask about, so even a 200 falls
    // through to the errors below.
    if ((status == 200 || status == 201 || status == 202 || status == 409) && id > 0) {
        s.sentBefore = status == 409;
        return Stored(s, now, id);
    }
    if (status == 400 || status == 413 || status == 422) return End(s, BOARD_REJECTED, ErrorOf(body, status));
    if (status == 429 || status == 503) {
        char* end = nullptr;
        const long wait = std::strtol(retryAfter.c_str(), &end, 10);
        // Retry-After may also be an HTTP date. strtol then stops before the end of the text, so
        // only a plain number of seconds from 0 to 120 counts. A missing header, a date or a
        // longer wait ends the send.
        const bool says = !retryAfter.empty() && *end == '\0' && wait >= 0 && wait <= BUSY_WAIT_LIMIT_S;
        if (says && s.busyRetries < s.timing.busyTries) {
            s.busyRetries++;
            // A wait of 0 becomes 1 second, so the board is not asked again at once. The status
            // stays BOARD_SENDING, which makes PollBoardSend upload again when nextAt comes.
            s.nextAt = now + std::max(1L, wait) * 1000;
            s.detail = "the board is busy; sending again in " + std::to_string(std::max(1L, wait)) + " s";
            return;
        }
        return End(s, BOARD_UNREACHABLE, "the board is busy: " + ErrorOf(body, status));
    }
    // A success code without a run id suggests that some other web server answers at this address,
    // so the message names the address.
    if (status >= 200 && status < 300)
        return End(s, BOARD_UNREACHABLE, "the answer at " + s.account.url + " is not a score board's");
    End(s, BOARD_UNREACHABLE, "the board at " + s.account.url + " answered HTTP " + std::to_string(status) +
                                  (body.is_object() && body.contains("error") ? ": " + ErrorOf(body, status) : ""));
}

// Counts a failed question and asks again later, until lostAfter of them have failed in a row.
// With the default 3, two failures are tolerated and the third ends the send.
void AskFailed(BoardSend& s, int64_t now, const std::string& why) {
    if (++s.failures >= s.timing.lostAfter)
        return End(s, BOARD_UNREACHABLE, "lost the board while run " + std::to_string(s.runId) + " waited: " + why);
    AskLater(s, now);
}

void AskAnswered(BoardSend& s, int64_t now, int status, const json& body) {
    // A 404 is a definite answer about this run, so it ends the send at once and is not counted as
    // a passing failure.
    if (status == 404) return End(s, BOARD_UNREACHABLE, "the board no longer knows run " + std::to_string(s.runId));
    const std::string verdict = body.is_object() && body.contains("status") && body["status"].is_string()
                                    ? body["status"].get<std::string>()
                                    : "";
    if (status != 200 || verdict.empty()) return AskFailed(s, now, "HTTP " + std::to_string(status));
    // A readable status shows the board is there, so earlier failures no longer count toward
    // lostAfter.
    s.failures = 0;
    if (body.contains("name") && body["name"].is_string()) s.runName = Clean(body["name"].get<std::string>());
    if (verdict == "pending") return AskLater(s, now);
    if (verdict == "verified") {
        s.score = IntOf(body, "score", -1);
        s.stage = IntOf(body, "stage", -1);
        // A missing or negative rank becomes 0, which StatusText and DescribeBoardSend take as "no
        // place to show".
        s.rank = std::max(0, IntOf(body, "rank", 0));
        return End(s, BOARD_VERIFIED, "");
    }
    if (verdict == "rejected") {
        const bool hasReason = body.contains("reason") && body["reason"].is_string();
        return End(s, BOARD_REJECTED, hasReason ? body["reason"].get<std::string>() : "no reason given");
    }
    AskFailed(s, now, "an unknown status '" + Clean(verdict) + "'");
}

// The request has ended: read what came back and let it go.
void Finish(BoardSend& s, int64_t now, int state) {
    const int handle = s.request;
    // The handle leaves the record first, because the functions called below may end the send or
    // plan the next request, and both expect no request to be open.
    s.request = -1;
    if (state == HTTP_FAILED) {
        // The reason is copied into a string before HttpClose, so it does not depend on the closed
        // request.
        const std::string why = HttpFailure(handle);
        HttpClose(handle);
        if (s.asking) return AskFailed(s, now, why);
        return End(s, BOARD_UNREACHABLE, "cannot reach the board at " + s.account.url + ": " + why);
    }
    const int status = HttpAnswerStatus(handle);
    int size = 0;
    const char* data = HttpAnswerBody(handle, &size);
    // With exceptions turned off, text that is not JSON gives a discarded value. It is not an
    // object, so the helpers above treat it like an answer without fields. The body is parsed and
    // the header copied before the request is closed.
    const json body = json::parse(data, data + size, nullptr, false);
    const std::string retryAfter = HttpAnswerHeader(handle, "Retry-After");
    HttpClose(handle);
    if (s.asking) return AskAnswered(s, now, status, body);
    UploadAnswered(s, now, status, body, retryAfter);
}

// A pending run that is no longer followed is not busy, so its row can be reused and its file sent
// again.
bool Busy(const BoardSend& s) { return s.following && (s.status == BOARD_SENDING || s.status == BOARD_PENDING); }

// Where the text was cut to fit, it ends on a whole Shift-JIS character.
void EndOnACharacter(char* out, size_t size) {
    const size_t length = std::strlen(out);
    // Text shorter than the buffer allows was not cut, so it needs no repair. Text that fills the
    // buffer exactly may or may not have been.
    if (length + 1 < size) return;
    // The walk starts at the front because a second byte can have the same value as a first byte,
    // so the last byte alone does not tell. For example, two double-byte characters in a buffer of
    // 4 leave 3 bytes: the walk stops at 2, since 2 + 2 is over 3, and the half character is
    // dropped.
    size_t at = 0;
    while (at < length) {
        const unsigned char b = static_cast<unsigned char>(out[at]);
        const size_t width = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
        if (at + width > length) break;
        at += width;
    }
    out[at] = '\0';
}

// The status of a send for the replay list, in the language in force.
void StatusText(const BoardSend& s, char* out, size_t size) {
    // The board's reasons are English; shown as ASCII, which Shift-JIS holds as it is. Copied into
    // a buffer of its own, so that the list can ask every frame without allocating.
    char ascii[256];
    size_t n = 0;
    for (; n < s.detail.size() && n + 1 < sizeof ascii; n++) {
        const char c = s.detail[n];
        const unsigned char u = static_cast<unsigned char>(c);
        // The backslash and tilde are replaced as well, because Shift-JIS fonts may show those two
        // codes as a yen sign and an overline. A UTF-8 character outside ASCII gives one question
        // mark per byte.
        ascii[n] = u >= 0x20 && u < 0x7F && c != '\\' && c != '~' ? c : '?';
    }
    ascii[n] = '\0';
    switch (s.status) {
    case BOARD_NOT_SENT:
        if (n == 0) out[0] = '\0';
        else std::snprintf(out, size, Tr(TEXT_NOT_SENT), ascii);
        return;
    case BOARD_NOT_CONFIGURED:
        std::snprintf(out, size, "%s", Tr(TEXT_NOT_CONFIGURED));
        return;
    case BOARD_SENDING:
        std::snprintf(out, size, "%s", Tr(TEXT_SENDING));
        return;
    case BOARD_PENDING:
        std::snprintf(out, size, "%s", Tr(TEXT_PENDING));
        return;
    case BOARD_VERIFIED:
        if (s.rank > 0) std::snprintf(out, size, Tr(TEXT_VERIFIED_RANK), s.rank);
        else std::snprintf(out, size, "%s", Tr(TEXT_VERIFIED));
        return;
    case BOARD_REJECTED:
        std::snprintf(out, size, Tr(TEXT_REJECTED), ascii);
        return;
    case BOARD_UNREACHABLE:
        std::snprintf(out, size, "%s", Tr(TEXT_UNREACHABLE));
        return;
    }
    out[0] = '\0';
}

}  // namespace

// Checks in order the scheme, the characters, the host and the port. url is written only when
// everything has passed, so a refused address leaves the caller's old one in place.
int CheckBoardUrl(const std::string& raw, std::string& url, std::string& error) {
    const size_t first = raw.find_first_not_of(" \t");
    const size_t last = raw.find_last_not_of(" \t");
    const std::string text = first == std::string::npos ? "" : raw.substr(first, last - first + 1);
    size_t at = 0;
    if (!strncasecmp(text.c_str(), "http://", 7)) at = 7;
    else if (!strncasecmp(text.c_str(), "https://", 8)) at = 8;
    else {
        error = "a board address starts with http:// or https://";
        return -1;
    }
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) {
            error = "a board address holds no spaces, control or non-ASCII characters";
            return -1;
        }
    }
    if (text.find_first_of("?#") != std::string::npos) {
        error = "a board address has no query (?) or fragment (#)";
        return -1;
    }
    const size_t slash = text.find('/', at);
    const std::string authority = text.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    // Only the part before the first slash is searched, so an @ in the path is allowed.
    if (authority.find('@') != std::string::npos) {
        error = "a board address holds no user name or password";
        return -1;
    }
    std::string host = authority, port;
    if (!host.empty() && host[0] == '[') {
        const size_t close = host.find(']');
        // The first character that is not a hex digit, colon or dot must be the closing bracket
        // itself. This checks the character set, not the full form of the address.
        if (close == std::string::npos || host.find_first_not_of("0123456789abcdefABCDEF:.", 1) != close) {
            error = "a bracketed host is an IPv6 address";
            return -1;
        }
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty() && port[0] != ':') {
            error = "expected :PORT after the IPv6 address";
            return -1;
        }
    } else {
        const size_t colon = host.find(':');
        if (colon != std::string::npos) {
            port = host.substr(colon);
            host = host.substr(0, colon);
        }
        if (host.empty() || host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_") !=
                                std::string::npos) {
            error = "a board address names a host (letters, digits, dots and hyphens)";
            return -1;
        }
    }
    // port still has its colon here, so "host:" with no digits is told apart from no port at all
    // and is refused. Text over five digits is turned down before strtol sees it.
    if (!port.empty()) {
        const std::string digits = port.substr(1);
        const long number = digits.empty() || digits.size() > 5 ||
                                    digits.find_first_not_of("0123456789") != std::string::npos
                                ? 0
                                : std::strtol(digits.c_str(), nullptr, 10);
        if (number < 1 || number > 65535) {
            error = "the port is a number from 1 to 65535";
            return -1;
        }
    }
    // Request paths are added as "/api/runs", so trailing slashes are removed to avoid a double
    // one. The bound at keeps the loop out of the scheme's own slashes.
    url = text;
    while (url.size() > at && url.back() == '/') url.pop_back();
    return 0;
}

int64_t BoardClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void StartBoardSend(BoardSend& send, const BoardAccount& account, const std::string& replay, int64_t nowMs,
                    const BoardTiming& timing) {
    // The old request must be closed before the record is overwritten, or its handle would be
    // lost.
    CancelBoardSend(send);
    send = BoardSend{};
    send.account = account;
    send.timing = timing;
    if (account.url.empty() || account.name.empty()) {
        send.status = BOARD_NOT_CONFIGURED;
        send.detail = account.url.empty() ? "no board: set url in the [board] section of the settings file"
                                          : "no player name: set name in the [board] section of the settings file";
        return;
    }
    send.status = BOARD_SENDING;
    send.following = 1;
    send.replay = replay;
    Upload(send, nowMs);
}

// Takes at most one step per call: it handles a finished or overdue request, or starts one that is
// due. A finished answer is read even when the deadline has passed, because the state is checked
// first.
void PollBoardSend(BoardSend& s, int64_t nowMs) {
    if (!s.following) return;
    if (s.request >= 0) {
        const int state = HttpState(s.request);
        if (state != HTTP_RUNNING) return Finish(s, nowMs, state);
        if (nowMs < s.requestDeadline) return;
        // The platform should have ended it by now: give up on it here.
        HttpClose(s.request);
        s.request = -1;
        const std::string why = "no answer within " + Seconds(s.asking ? s.timing.askMs : s.timing.sendMs);
        if (s.asking) return AskFailed(s, nowMs, why);
        return End(s, BOARD_UNREACHABLE, "cannot reach the board at " + s.account.url + ": " + why);
    }
    // A nextAt of 0 means nothing is planned. The status tells what is due: BOARD_SENDING is an
    // upload after a busy answer, otherwise it is a status question.
    if (s.nextAt != 0 && nowMs >= s.nextAt) {
        s.nextAt = 0;
        if (s.status == BOARD_SENDING) Upload(s, nowMs);
        else Ask(s, nowMs);
    }
}

// Does no harm on a send that never started or is over: there is no request to close, and a final
// status is kept.
void CancelBoardSend(BoardSend& s) {
    if (s.request >= 0) HttpClose(s.request);
    s.request = -1;
    s.nextAt = 0;
    s.following = 0;
    if (s.status == BOARD_SENDING) {
        s.status = BOARD_NOT_SENT;
        s.detail = "cancelled";
    }
}

// The run prefix appears only once the board has given an id, for example: run 12 (sent before as
// "Ann") pending.
std::string DescribeBoardSend(const BoardSend& s) {
    std::string run = s.runId > 0 ? "run " + std::to_string(s.runId) + " " : "";
    if (s.sentBefore && s.runId > 0)
        run += s.runName.empty() ? "(sent before) " : "(sent before as \"" + s.runName + "\") ";
    switch (s.status) {
    case BOARD_NOT_SENT:
        return s.detail.empty() ? "not sent" : "not sent: " + s.detail;
    case BOARD_NOT_CONFIGURED:
        return s.detail;
    case BOARD_SENDING:
        return s.detail.empty() ? "sending" : "sending (" + s.detail + ")";
    case BOARD_PENDING:
        return run + "pending" + (s.detail.empty() ? "" : " (" + s.detail + ")");
    case BOARD_VERIFIED:
        return run + "verified: score " + std::to_string(s.score) + ", stage " + std::to_string(s.stage) +
               (s.rank > 0 ? ", rank " + std::to_string(s.rank) : ", not this name's best on its board");
    case BOARD_REJECTED:
        return run + "rejected: " + s.detail;
    case BOARD_UNREACHABLE:
        return s.detail;
    }
    return {};
}

void BoardStatusText(const BoardSend& s, char* out, size_t size) {
    // StatusText writes a terminator without looking at size, so it needs room for at least one
    // byte.
    if (!out || size == 0) return;
    StatusText(s, out, size);
    EndOnACharacter(out, size);
}

const char* BoardSendKeyText() { return Tr(TEXT_SEND_KEY); }

// The result is taken from error at the end, so callers pass it in empty. bytes may hold a partial
// file when -1 is returned.
int ReadReplayBytes(const std::string& path, std::string& bytes, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open '" + path + "' (" + std::strerror(errno) + ")";
        return -1;
    }
    bytes.clear();
    char chunk[16384];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        bytes.append(chunk, got);
        // Stops soon after the limit of 1048576 bytes is passed, so a huge file is never loaded
        // whole.
        if (static_cast<long>(bytes.size()) > REPLAY_READ_LIMIT) break;
    }
    // The error flag must be read before fclose, which ends the stream.
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) error = "cannot read '" + path + "'";
    else if (static_cast<long>(bytes.size()) > REPLAY_READ_LIMIT) error = "'" + path + "' is too large to be a replay";
    return error.empty() ? 0 : -1;
}

const BoardSend* FindBoardSend(const BoardSends& sends, const std::string& replayPath) {
    for (const BoardSendRow& row : sends.rows)
        if (!row.replayPath.empty() && row.replayPath == replayPath) return &row.send;
    return nullptr;
}

// Picks a row in three steps: the file's own row, then the first free one, then the oldest that is
// not busy. The pointer returned is into sends and will show another file's send once the row is
// reused.
const BoardSend* SendReplayToBoard(BoardSends& sends, const BoardAccount& account, const std::string& replayPath,
                                   int64_t nowMs) {
    BoardSendRow* row = nullptr;
    for (BoardSendRow& r : sends.rows)
        if (!r.replayPath.empty() && r.replayPath == replayPath) row = &r;
    // Pressing the key again during a send changes nothing. A finished send of the same file
    // starts over in its own row, so a path never takes two rows.
    if (row && Busy(row->send)) return &row->send;
    // A free row, else the one whose send started longest ago and is over.
    for (BoardSendRow& r : sends.rows)
        if (!row && r.replayPath.empty()) row = &r;
    if (!row) {
        for (BoardSendRow& r : sends.rows)
            if (!Busy(r.send) && (!row || r.startedAt < row->startedAt)) row = &r;
    }
    if (!row) return nullptr;
    row->replayPath = replayPath;
    row->startedAt = nowMs;
    std::string bytes, error;
    if (ReadReplayBytes(replayPath, bytes, error) != 0) {
        // An unreadable file leaves BOARD_NOT_SENT with the reason in detail, so the list can show
        // why, and nothing of the row's earlier send remains.
        CancelBoardSend(row->send);
        row->send = BoardSend{};
        row->send.detail = Clean(error);
        return &row->send;
    }
    StartBoardSend(row->send, account, bytes, nowMs);
    return &row->send;
}

void PollBoardSends(BoardSends& sends, int64_t nowMs) {
    for (BoardSendRow& row : sends.rows)
        if (!row.replayPath.empty()) PollBoardSend(row.send, nowMs);
}

void CancelBoardSends(BoardSends& sends) {
    // Free rows need no check, since cancelling an unused send has no effect.
    for (BoardSendRow& row : sends.rows) CancelBoardSend(row.send);
}
