// The board's storage: SQLite (a file) or PostgreSQL (a postgresql:// URL) with one schema, kept by
// numbered migrations, and every query a prepared statement. Submissions wait in the runs table as
// a queue: a verifier claims the oldest unclaimed run for a lease that outlasts its verification
// limits (FOR UPDATE SKIP LOCKED on PostgreSQL, the single writer on SQLite); a verifier that dies
// leaves its claim to run out, and a verdict is written only by the claim's holder while the run is
// still pending, so a run gets exactly one verdict.
//
// A Db is one connection, used by one thread at a time. The functions return 0 (or a count) on
// success and -1 with the reason in error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "replay_header.h"

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace board {

constexpr int STATEMENT_COUNT = 24;

struct Db {
    std::string where;                  // the file or the URL with any password hidden, for messages
    sqlite3* lite = nullptr;
    pg_conn* pg = nullptr;
    sqlite3_stmt* liteStatements[STATEMENT_COUNT] = {};
    bool pgPrepared[STATEMENT_COUNT] = {};
    std::string error;                  // the last failure
};

// PostgreSQL when target starts with postgresql:// or postgres://, else an SQLite file (its
// folder is made when missing). fastWrites trades durability for speed (bulk loading only).
int OpenDb(const std::string& target, Db& db, bool fastWrites = false);
void CloseDb(Db& db);
bool IsPostgres(const std::string& target);
// target with the password of a URL replaced by "***".
std::string HideSecret(const std::string& target);

// Brings the schema to the newest version; several processes may call it at once.
int MigrateDb(Db& db);
int SchemaVersion();

struct NewRun {
    std::string hash;                   // SHA-256 of the file, hex
    std::string name;
    std::string replay;
    ReplayHeader header;
    int64_t now = 0;
};
// 0 stored (id set) or 1 the same file was already submitted (id of that run); -1 on failure.
int SubmitRun(Db& db, const NewRun& run, int64_t& id);

struct Claim {
    int64_t id = 0;
    int attempts = 0;                   // this claim included
    ReplayHeader header;                // what the file claims
    int64_t leaseUntil = 0;
    std::string replay;
};
// The lease of a claim: from now, leaseFixed seconds plus one second per leasePerSecondFrames
// frames of the replay (both chosen to outlast the verification's wall-clock limit).
struct Lease {
    int64_t fixed = 60;
    int64_t framesPerSecond = 300;
};
// 1 claimed (claim filled), 0 nothing to claim, -1 on failure.
int ClaimRun(Db& db, const std::string& worker, int64_t now, const Lease& lease, Claim& claim);

struct Verdict {
    bool verified = false;
    std::string reason;                 // why it was rejected
    int64_t score = 0;
    int stage = 0;
    int64_t frames = 0;
    int level = 0, loadout = 0, practice = 0;
};
// Writes the verdict if worker still holds the claim: 1 written, 0 the claim was lost, -1 failure.
int FinishRun(Db& db, int64_t id, const std::string& worker, const Verdict& verdict, int64_t now);
// Gives a claim back unfinished; the run may be claimed again from retryAt (0: at once).
int ReleaseRun(Db& db, int64_t id, const std::string& worker, int64_t retryAt);
// Gives back every claim of the workers named "name#..." (a restarted worker's own stale claims).
int ReleaseClaimsOf(Db& db, const std::string& name);

struct RunInfo {
    int64_t id = 0;
    std::string name, status, reason;
    bool played = false;                // score, stage and frames are the played ones
    int64_t score = 0;
    int stage = 0;
    int64_t frames = 0;
    int level = 0, loadout = 0, practice = 0;
    int64_t submittedAt = 0, verifiedAt = 0;
    int64_t rank = 0;                   // place on its board when it is its name's best run, else 0
};
// 1 found, 0 no such run, -1 failure.
int GetRun(Db& db, int64_t id, RunInfo& info);
// 1 found (bytes filled), 0 no such run, -1 failure.
int GetReplay(Db& db, int64_t id, std::string& bytes);

struct BoardQuery {
    int level = 0, loadout = 0, practice = 0;
    int64_t limit = 50, offset = 0;
};
struct BoardRow {
    int64_t rank = 0, id = 0;
    std::string name;
    int64_t score = 0;
    int stage = 0;
    int64_t frames = 0;
    int64_t submittedAt = 0;
};
struct BoardPage {
    int64_t total = 0;                  // names on this board
    std::vector<BoardRow> rows;
};
// The verified runs of one board, best run per name, by score (ties: the earlier submission first).
int GetBoard(Db& db, const BoardQuery& query, BoardPage& page);

// Runs waiting for a verdict; -1 on failure.
int64_t PendingCount(Db& db);

}  // namespace board
