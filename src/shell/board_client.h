// Sending a replay to a score board and following it to the board's verdict: for the replay list
// (one send per row, started with a key) and for `--submit`. Nothing here waits on the network: a
// send is started, then polled with the time now (once a frame is plenty), and its status is read
// from its record. What goes to the board is the replay file and the player's name, nothing else,
// and only to the board the player's settings name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum BoardStatus {
    BOARD_NOT_SENT,         // nothing sent; detail says why when a send could not start
    BOARD_NOT_CONFIGURED,   // the settings name no board or no player name (detail: which)
    BOARD_SENDING,          // on its way, or waiting to be sent again after a busy board
    BOARD_PENDING,          // stored by the board, not played yet
    BOARD_VERIFIED,         // played again by the board: score, stage and, as its name's best, rank
    BOARD_REJECTED,         // refused at the door or rejected after playing: detail holds the reason
    BOARD_UNREACHABLE,      // no connection, no answer in time, or no board at that address: detail says
};

// The board to send to and the name to send under, from the settings or the command line.
struct BoardAccount {
    std::string url;    // as CheckBoardUrl gives it; "" for none
    std::string name;   // as CheckPlayerName gives it; "" for none
};

// Time limits of the requests and how often a pending run is asked about, in milliseconds.
struct BoardTiming {
    int connectMs = 5000;
    int sendMs = 30000;            // the whole upload and its answer
    int askMs = 10000;             // one status question
    int firstAskMs = 1000;         // the wait before the first question; it grows by half each time
    int maxAskMs = 15000;          // up to this
    int64_t followMs = 30LL * 60 * 1000;   // a run still pending after this is no longer asked about
    int lostAfter = 3;             // status questions failing in a row before the board counts as lost
    int busyTries = 3;             // sends tried again when a busy board says when (HTTP 429 or 503)
};

struct BoardSend {
    BoardStatus status = BOARD_NOT_SENT;
    std::string detail;            // UTF-8, one line, control characters replaced
    int64_t runId = 0;             // the board's run, once stored
    int score = -1, stage = -1;    // verified: as the board played them
    int rank = 0;                  // verified: its place on its board when it is its name's best; else 0
    int sentBefore = 0;            // 1 when the board had this very file already (runId is that run)
    std::string runName;           // the name the board keeps the run under, once asked
    int following = 0;             // 1 while a request runs or one is due
    // The exchange in progress.
    BoardAccount account;
    BoardTiming timing;
    std::string replay;            // the file, kept until the board has stored it
    int request = -1;              // HTTP handle
    int asking = 0;                // request is a status question (else the upload)
    int64_t requestDeadline = 0, nextAt = 0, pendingSince = 0;
    int askDelayMs = 0, failures = 0, busyRetries = 0;
};

// A board address from the settings or the command line: http:// or https://, a host name or
// address, an optional port and path; no user name or password, query or fragment. 0 with the
// address in url (without a trailing slash), or -1 with the reason in error.
int CheckBoardUrl(const std::string& raw, std::string& url, std::string& error);

// A steady clock for the send's schedule, in milliseconds (not the game's frame clock, which the
// headless runner fakes: the network's time is real).
int64_t BoardClockMs();

// Starts sending replay (the file's bytes) under the account's name. Without a board or a name the
// send ends at once as BOARD_NOT_CONFIGURED.
void StartBoardSend(BoardSend& send, const BoardAccount& account, const std::string& replay, int64_t nowMs,
                    const BoardTiming& timing = BoardTiming());
// Moves the send on: reads a finished answer, starts the next request when one is due. Never waits.
void PollBoardSend(BoardSend& send, int64_t nowMs);
// Stops following: a request still running is cancelled. A send that had not reached the board
// goes back to BOARD_NOT_SENT; a pending run stays pending.
void CancelBoardSend(BoardSend& send);

// One line for the command line (English, UTF-8): "verified: score 136072, stage 1, rank 1", ...
std::string DescribeBoardSend(const BoardSend& send);
// The status for a row of the replay list, in the language in force (Shift-JIS): "" for
// BOARD_NOT_SENT without a reason. The board's own reasons are English and shown as they are.
void BoardStatusText(const BoardSend& send, char* out, size_t size);
// The key hint of the replay list, in the language in force (Shift-JIS): "S: send to board".
const char* BoardSendKeyText();

// Reads a replay file to send (at most 1 MB); 0, or -1 with a one-line reason in error.
int ReadReplayBytes(const std::string& path, std::string& bytes, std::string& error);

// The sends of the replay list, one per replay file, kept while the game runs so that leaving the
// list does not stop them.
constexpr int BOARD_SENDS_MAX = 32;
struct BoardSendRow {
    std::string replayPath;   // "" for a free row
    int64_t startedAt = 0;
    BoardSend send;
};
struct BoardSends {
    BoardSendRow rows[BOARD_SENDS_MAX];
};

// The send of a replay file, or nullptr when it was never sent.
const BoardSend* FindBoardSend(const BoardSends& sends, const std::string& replayPath);
// Sends a replay file (the key of the list): reads it and starts its send, unless one is already
// under way for it. Returns its send, or nullptr when BOARD_SENDS_MAX sends are all under way.
const BoardSend* SendReplayToBoard(BoardSends& sends, const BoardAccount& account, const std::string& replayPath,
                                   int64_t nowMs);
// Polls every send; call it once a frame, in any scene, so verdicts arrive while the player does
// something else.
void PollBoardSends(BoardSends& sends, int64_t nowMs);
// Cancels every send (the game is closing).
void CancelBoardSends(BoardSends& sends);
