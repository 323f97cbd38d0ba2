// SQLite and PostgreSQL behind one set of functions. Statements are written once in PostgreSQL's
// $N form; SQLite gets them with ?N. Values go in as typed parameters and come back as text.
#include "store.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace board {

namespace {

// Keeps submitted runs, the queue of those waiting to be verified and the ranking of each name's
// best run, in either database. The public functions pass a statement's number and typed
// parameters to Run, which picks the backend by the open connection, prepares the statement on
// first use and returns rows as text cells. A run enters as pending, is claimed under a lease, and
// is then finished or released; finishing a verified run also updates the ranking in the same
// transaction. OpenDb must come first, then MigrateDb, since the statements need its tables.
// Errors come back as -1 with the text in the Db.
enum Statement {
    ST_BEGIN, ST_COMMIT, ST_ROLLBACK,
    ST_INSERT_RUN, ST_RUN_BY_HASH,
    ST_CLAIM, ST_FINISH, ST_INSERT_BEST, ST_IMPROVE_BEST, ST_COUNT_NAME, ST_RELEASE, ST_RELEASE_WORKER,
    ST_GET_RUN, ST_BEST_OF, ST_RANK, ST_BOARD, ST_BOARD_COUNT, ST_REPLAY, ST_PENDING,
    ST_COUNT
};
// RunLite and RunPg use these values as indexes into the Db's per-statement arrays, so the enum
// must not outgrow the constant.
static_assert(ST_COUNT <= STATEMENT_COUNT, "STATEMENT_COUNT is too small");

// The name also serves as PostgreSQL's name for the prepared statement, so it must be unique, and
// it starts the error text when the statement fails.
struct StatementText {
    const char* name;
    const char* sql;
    const char* liteSql;                // when SQLite needs other words; nullptr: sql with ?N
};

// The queue's claim: the oldest pending run whose claim is free or has run out. PostgreSQL skips
// rows another verifier is claiming this instant instead of waiting for them.
#define CLAIM_SQL(LOCK)                                                                                  \
    "UPDATE runs SET claimed_by = $1, attempts = attempts + 1, "                                         \
    "claim_until = CAST($2 AS BIGINT) + CAST($3 AS BIGINT) + (frame_count + CAST($4 AS BIGINT) - 1) / CAST($4 AS BIGINT) " \
    "WHERE id = (SELECT id FROM runs WHERE status = 'pending' AND (claim_until IS NULL OR claim_until < $2) " \
    "ORDER BY id LIMIT 1" LOCK ") "                                                                      \
    "RETURNING id, attempts, claim_until, game_version, level, loadout, practice, recorded_at, "         \
    "claimed_score, claimed_stage, frame_count"

// Indexed by Statement, so the entries must stand in the enum's order; a new statement goes in at
// the same place in both. BEGIN IMMEDIATE takes SQLite's write lock at the start, so a transaction
// waits there rather than failing halfway when it first writes.
const StatementText STATEMENTS[ST_COUNT] = {
    {"begin", "BEGIN", "BEGIN IMMEDIATE"},
    {"commit", "COMMIT", nullptr},
    {"rollback", "ROLLBACK", nullptr},
    {"insert_run",
     "INSERT INTO runs (hash, name, replay, size, submitted_at, game_version, level, loadout, practice, "
     "recorded_at, claimed_score, claimed_stage, frame_count, status, attempts) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, 'pending', 0) "
     "ON CONFLICT (hash) DO NOTHING RETURNING id",
     nullptr},
    {"run_by_hash", "SELECT id FROM runs WHERE hash = $1", nullptr},
    {"claim", CLAIM_SQL(" FOR UPDATE SKIP LOCKED"), CLAIM_SQL("")},
    {"finish",
     "UPDATE runs SET status = $3, reason = $4, score = $5, stage = $6, frames = $7, verified_at = $8, "
     "claimed_by = NULL, claim_until = NULL WHERE id = $1 AND claimed_by = $2 AND status = 'pending' "
     "RETURNING name, submitted_at",
     nullptr},
    // A name's first verified run on a board adds the name to the board's count; a later one
    // replaces its best run only when it scores more (an equal score keeps the earlier run).
    {"insert_best",
     "INSERT INTO best (level, loadout, practice, name, run_id, score, stage, frames, submitted_at) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (level, loadout, practice, name) DO NOTHING "
     "RETURNING run_id",
     nullptr},
    {"improve_best",
     "UPDATE best SET run_id = $5, score = $6, stage = $7, frames = $8, submitted_at = $9 "
     "WHERE level = $1 AND loadout = $2 AND practice = $3 AND name = $4 AND (score < $6 OR (score = $6 AND run_id > $5))",
     nullptr},
    {"count_name",
     "INSERT INTO board_totals (level, loadout, practice, names) VALUES ($1, $2, $3, 1) "
     "ON CONFLICT (level, loadout, practice) DO UPDATE SET names = board_totals.names + 1",
     nullptr},
    {"release",
     "UPDATE runs SET claimed_by = NULL, claim_until = $3 WHERE id = $1 AND claimed_by = $2 AND status = 'pending'",
     nullptr},
    {"release_worker",
     "UPDATE runs SET claimed_by = NULL, claim_until = NULL "
     "WHERE status = 'pending' AND claimed_by >= $1 AND claimed_by < $2",
     nullptr},
    {"get_run",
     "SELECT id, name, status, reason, score, stage, frames, level, loadout, practice, submitted_at, "
     "verified_at FROM runs WHERE id = $1",
     nullptr},
    {"best_of", "SELECT run_id, score FROM best WHERE level = $1 AND loadout = $2 AND practice = $3 AND name = $4",
     nullptr},
    {"rank",
     "SELECT count(*) FROM best WHERE level = $1 AND loadout = $2 AND practice = $3 "
     "AND (score > $4 OR (score = $4 AND run_id < $5))",
     nullptr},
    {"board",
     "SELECT run_id, name, score, stage, frames, submitted_at FROM best "
     "WHERE level = $1 AND loadout = $2 AND practice = $3 ORDER BY score DESC, run_id ASC LIMIT $4 OFFSET $5",
     nullptr},
    {"board_count", "SELECT names FROM board_totals WHERE level = $1 AND loadout = $2 AND practice = $3", nullptr},
    {"replay", "SELECT replay FROM runs WHERE id = $1", nullptr},
    {"pending", "SELECT count(*) FROM runs WHERE status = 'pending'", nullptr},
};
#undef CLAIM_SQL

// The schema, one step per version. A database is never changed but by adding a step.
struct Migration {
    // Must rise through the array: MigrateDb applies the steps in array order and SchemaVersion
    // takes the last entry's number.
    int version;
    const char* lite;
    const char* pg;
};
// Both texts of a step must give the same tables and columns, because the statements above are
// shared. The unique hash and the primary keys of best and board_totals are what the ON CONFLICT
// clauses rely on. The partial index runs_pending holds just the pending rows, so finding the
// oldest one doesn't slow down as finished runs pile up.
const Migration MIGRATIONS[] = {
    {1,
     "CREATE TABLE runs ("
     " id INTEGER PRIMARY KEY AUTOINCREMENT, hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
     " replay BLOB NOT NULL, size INTEGER NOT NULL, submitted_at INTEGER NOT NULL,"
     " game_version TEXT NOT NULL, level INTEGER NOT NULL, loadout INTEGER NOT NULL, practice INTEGER NOT NULL,"
     " recorded_at INTEGER NOT NULL, claimed_score INTEGER NOT NULL, claimed_stage INTEGER NOT NULL,"
     " frame_count INTEGER NOT NULL, status TEXT NOT NULL, reason TEXT, score INTEGER, stage INTEGER,"
     " frames INTEGER, verified_at INTEGER, claimed_by TEXT, claim_until INTEGER, attempts INTEGER NOT NULL);"
     "CREATE INDEX runs_pending ON runs (id) WHERE status = 'pending';"
     "CREATE TABLE best ("
     " level INTEGER NOT NULL, loadout INTEGER NOT NULL, practice INTEGER NOT NULL, name TEXT NOT NULL,"
     " run_id INTEGER NOT NULL, score INTEGER NOT NULL, stage INTEGER NOT NULL, frames INTEGER NOT NULL,"
     " submitted_at INTEGER NOT NULL, PRIMARY KEY (level, loadout, practice, name));"
     // Covering the board's columns, a page far down is read from the index alone.
     "CREATE INDEX best_rank ON best (level, loadout, practice, score DESC, run_id, name, stage, frames, submitted_at);"
     "CREATE TABLE board_totals (level INTEGER NOT NULL, loadout INTEGER NOT NULL, practice INTEGER NOT NULL,"
     " names INTEGER NOT NULL, PRIMARY KEY (level, loadout, practice));",
     "CREATE TABLE runs ("
     " id BIGSERIAL PRIMARY KEY, hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
     " replay BYTEA NOT NULL, size INTEGER NOT NULL, submitted_at BIGINT NOT NULL,"
     " game_version TEXT NOT NULL, level SMALLINT NOT NULL, loadout SMALLINT NOT NULL, practice SMALLINT NOT NULL,"
     " recorded_at BIGINT NOT NULL, claimed_score BIGINT NOT NULL, claimed_stage SMALLINT NOT NULL,"
     " frame_count BIGINT NOT NULL, status TEXT NOT NULL, reason TEXT, score BIGINT, stage SMALLINT,"
     " frames BIGINT, verified_at BIGINT, claimed_by TEXT, claim_until BIGINT, attempts INTEGER NOT NULL);"
     "CREATE INDEX runs_pending ON runs (id) WHERE status = 'pending';"
     "CREATE TABLE best ("
     " level SMALLINT NOT NULL, loadout SMALLINT NOT NULL, practice SMALLINT NOT NULL, name TEXT NOT NULL,"
     " run_id BIGINT NOT NULL, score BIGINT NOT NULL, stage SMALLINT NOT NULL, frames BIGINT NOT NULL,"
     " submitted_at BIGINT NOT NULL, PRIMARY KEY (level, loadout, practice, name));"
     "CREATE INDEX best_rank ON best (level, loadout, practice, score DESC, run_id) INCLUDE (name, stage, frames, submitted_at);"
     "CREATE TABLE board_totals (level SMALLINT NOT NULL, loadout SMALLINT NOT NULL, practice SMALLINT NOT NULL,"
     " names BIGINT NOT NULL, PRIMARY KEY (level, loadout, practice));"},
};
constexpr int MIGRATION_COUNT = sizeof MIGRATIONS / sizeof MIGRATIONS[0];

// A statement's parameter: an integer, a text, bytes or NULL.
struct Param {
    enum Kind { INT, TEXT, BYTES, NUL } kind;
    // Bound by SQLite alone; PostgreSQL gets the text form, which is why Int fills both.
    int64_t number = 0;
    std::string text;                   // TEXT and BYTES; INT as text for PostgreSQL

    static Param Int(int64_t v) { return Param{INT, v, std::to_string(v)}; }
    static Param Text(const std::string& s) { return Param{TEXT, 0, s}; }
    static Param Bytes(const std::string& s) { return Param{BYTES, 0, s}; }
    static Param Null() { return Param{NUL, 0, {}}; }
};

// Starts as NULL; the two runners clear the flag when the column has a value, so an empty text and
// a NULL stay distinct.
struct Cell {
    bool null = true;
    std::string value;
};
using Rows = std::vector<std::vector<Cell>>;

// NULL reads as 0, so a caller that must tell the two apart looks at the null flag, as GetRun does
// for the score.
int64_t AsInt(const Cell& c) { return c.null ? 0 : std::strtoll(c.value.c_str(), nullptr, 10); }

// Returns -1 so that a caller can record the reason and leave in one statement.
int Fail(Db& db, const std::string& what) {
    db.error = what;
    return -1;
}

// Turns "id = $1" into "id = ?1". The number stays, so a parameter used twice is still bound once.
// Each dollar sign is replaced, even inside a quoted text, so a shared statement can't hold one
// for another purpose.
std::string LiteSql(const char* sql) {
    std::string out;
    for (const char* p = sql; *p; p++) out += *p == '$' ? '?' : *p;
    return out;
}

// Prepares the statement once per connection, binds the parameters, steps it to the end and copies
// out its rows if the caller wants them. Errors leave through Fail with the statement's name in
// front.
int RunLite(Db& db, Statement id, const std::vector<Param>& params, Rows* rows) {
    // A reference into the cache, so that the prepare call below stores the new statement in the
    // Db for later calls and for CloseDb to finalize.
    sqlite3_stmt*& st = db.liteStatements[id];
    if (!st) {
        const StatementText& t = STATEMENTS[id];
        const std::string sql = t.liteSql ? std::string(t.liteSql) : LiteSql(t.sql);
        if (sqlite3_prepare_v3(db.lite, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            // Leaves the slot empty, so the next call tries to prepare again.
            st = nullptr;
            return Fail(db, std::string(t.name) + ": " + sqlite3_errmsg(db.lite));
        }
    }
    // SQLite refuses to bind to a statement that is still running, so the reset comes first.
    // Clearing the bindings keeps a value of the previous call from reaching this one.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    for (size_t i = 0; i < params.size(); i++) {
        const Param& p = params[i];
        // SQLite numbers parameters from 1, but result columns from 0.
        const int at = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        if (p.kind == Param::INT) rc = sqlite3_bind_int64(st, at, p.number);
        else if (p.kind == Param::TEXT) rc = sqlite3_bind_text(st, at, p.text.data(), static_cast<int>(p.text.size()), SQLITE_TRANSIENT);
        else if (p.kind == Param::BYTES) rc = sqlite3_bind_blob(st, at, p.text.data(), static_cast<int>(p.text.size()), SQLITE_TRANSIENT);
        else rc = sqlite3_bind_null(st, at);
        if (rc != SQLITE_OK) return Fail(db, std::string(STATEMENTS[id].name) + ": " + sqlite3_errmsg(db.lite));
    }
    int changed = 0;
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            // Copied before the reset, because later calls on the connection may replace SQLite's
            // message.
            const std::string message = std::string(STATEMENTS[id].name) + ": " + sqlite3_errmsg(db.lite);
            sqlite3_reset(st);
            return Fail(db, message);
        }
        // Even when the rows aren't wanted, the loop must go on to SQLITE_DONE for the statement
        // to complete.
        if (!rows) continue;
        std::vector<Cell> row(sqlite3_column_count(st));
        for (size_t c = 0; c < row.size(); c++) {
            const int type = sqlite3_column_type(st, static_cast<int>(c));
            if (type == SQLITE_NULL) continue;
            row[c].null = false;
            if (type == SQLITE_BLOB) {
                const void* data = sqlite3_column_blob(st, static_cast<int>(c));
                row[c].value.assign(static_cast<const char*>(data), sqlite3_column_bytes(st, static_cast<int>(c)));
            } else {
                // An integer column is converted to text here, so its byte count must be asked for
                // after this call, not before it. The count also keeps a text with a zero byte
                // whole.
                const unsigned char* text = sqlite3_column_text(st, static_cast<int>(c));
                row[c].value.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(st, static_cast<int>(c)));
            }
        }
        rows->push_back(std::move(row));
    }
    changed = sqlite3_changes(db.lite);
    // A finished statement stays cached but must not stay active, or it could hold its lock on the
    // database.
    sqlite3_reset(st);
    return changed;
}

// Does the same work as RunLite through libpq: prepares on first use, sends the parameters, copies
// the rows and returns the count. A result must be cleared on each way out, since libpq leaves
// that to the caller.
int RunPg(Db& db, Statement id, const std::vector<Param>& params, Rows* rows, bool binaryResult) {
    const StatementText& t = STATEMENTS[id];
    // Prepared statements belong to the server session, so this flag holds only for the present
    // connection.
    if (!db.pgPrepared[id]) {
        PGresult* r = PQprepare(db.pg, t.name, t.sql, 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const std::string message = ok ? "" : std::string(t.name) + ": " + PQerrorMessage(db.pg);
        PQclear(r);
        if (!ok) return Fail(db, message);
        db.pgPrepared[id] = true;
    }
    // Pointers into params, which outlives the call. A null pointer sends NULL. Bytes go in binary
    // format, where the length counts and zero bytes survive; the rest goes as text, for which
    // libpq ignores the length.
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    for (size_t i = 0; i < params.size(); i++) {
        const Param& p = params[i];
        values[i] = p.kind == Param::NUL ? nullptr : p.text.c_str();
        lengths[i] = static_cast<int>(p.text.size());
        formats[i] = p.kind == Param::BYTES ? 1 : 0;
    }
    // The result format covers all columns at once. Binary is asked for just where the single
    // column is the replay; an integer in binary form would not parse in AsInt.
    PGresult* r = PQexecPrepared(db.pg, t.name, static_cast<int>(params.size()), values.data(), lengths.data(),
                                 formats.data(), binaryResult ? 1 : 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::string message = std::string(t.name) + ": " + PQerrorMessage(db.pg);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        PQclear(r);
        // A lost connection is opened again for the next call.
        if (PQstatus(db.pg) == CONNECTION_BAD) {
            PQreset(db.pg);
            // The new session knows none of the old prepared statements, so each must be prepared
            // again. The failed statement itself is not repeated: the caller gets -1, and a
            // transaction open on the old connection is gone.
            for (bool& prepared : db.pgPrepared) prepared = false;
        }
        return Fail(db, message);
    }
    if (rows) {
        const int n = PQntuples(r), columns = PQnfields(r);
        for (int i = 0; i < n; i++) {
            std::vector<Cell> row(columns);
            for (int c = 0; c < columns; c++) {
                if (PQgetisnull(r, i, c)) continue;
                row[c].null = false;
                row[c].value.assign(PQgetvalue(r, i, c), PQgetlength(r, i, c));
            }
            rows->push_back(std::move(row));
        }
    }
    // libpq gives an empty text for commands without a row count, such as BEGIN, and that becomes
    // 0.
    const char* tuples = PQcmdTuples(r);
    const int changed = tuples && *tuples ? std::atoi(tuples) : 0;
    PQclear(r);
    return changed;
}

// Runs a statement; returns the rows it changed (or returned), or -1.
int Run(Db& db, Statement id, const std::vector<Param>& params, Rows* rows = nullptr, bool binaryResult = false) {
    return db.pg ? RunPg(db, id, params, rows, binaryResult) : RunLite(db, id, params, rows);
}

// Keeps the error that led here. ROLLBACK can fail too, for instance when SQLite has already ended
// the transaction by itself, and its message would hide the real cause.
void Rollback(Db& db) {
    const std::string error = db.error;
    Run(db, ST_ROLLBACK, {});
    db.error = error;
}

// Runs text with no parameters (schema steps only); 0 or -1.
int ExecScript(Db& db, const char* sql) {
    if (db.pg) {
        // Without parameters PQexec takes several statements separated by semicolons, as
        // sqlite3_exec does, so a whole schema step goes in one call.
        PGresult* r = PQexec(db.pg, sql);
        const ExecStatusType status = PQresultStatus(r);
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return Fail(db, PQerrorMessage(db.pg));
        return 0;
    }
    char* message = nullptr;
    if (sqlite3_exec(db.lite, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied before it is freed.
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        return Fail(db, text);
    }
    return 0;
}

// The newest version recorded in schema_version (0 for a new database), or -1.
int ReadVersion(Db& db) {
    if (db.pg) {
        PGresult* r = PQexec(db.pg, "SELECT coalesce(max(version), 0) FROM schema_version");
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
        const int version = ok ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
        PQclear(r);
        if (!ok) return Fail(db, PQerrorMessage(db.pg));
        return version;
    }
    // Used once at start-up, so it stays out of the cache and is finalized here on success and
    // failure alike.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.lite, "SELECT coalesce(max(version), 0) FROM schema_version", -1, &st, nullptr) != SQLITE_OK)
        return Fail(db, sqlite3_errmsg(db.lite));
    // Stays -1 if no row comes back. An empty table still gives a row, with 0 from coalesce, so a
    // new database is not taken for a failure.
    int version = -1;
    if (sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (version < 0) return Fail(db, sqlite3_errmsg(db.lite));
    return version;
}

// Makes each parent in turn: for "data/board/runs.db" first "data", then "data/board". The search
// starts at index 1 to skip the leading slash of an absolute path, and the part after the last
// slash is left for SQLite to create.
int MakeFolderOf(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string dir = path.substr(0, slash);
        // A folder that exists already is fine. New ones are open to their owner alone.
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    }
    return 0;
}

}  // namespace

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool IsPostgres(const std::string& target) {
    return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

// Masks the password for messages: "user:pw@host" becomes "user:***@host". Without a user part, or
// when the first colon comes after the @ and so belongs to the port, the text is returned as it
// is.
std::string HideSecret(const std::string& target) {
    if (!IsPostgres(target)) return target;
    const size_t scheme = target.find("://") + 3;
    const size_t at = target.find('@', scheme);
    if (at == std::string::npos) return target;
    const size_t colon = target.find(':', scheme);
    if (colon == std::string::npos || colon > at) return target;
    return target.substr(0, colon + 1) + "***" + target.substr(at);
}

// Closes what the Db held before, so one Db can be opened again. Each failure after a handle was
// made closes it before returning, which leaves both pointers null. With fastWrites the newest
// commits may be lost in a crash of the machine.
int OpenDb(const std::string& target, Db& db, bool fastWrites) {
    CloseDb(db);
    db.where = HideSecret(target);
    if (IsPostgres(target)) {
        db.pg = PQconnectdb(target.c_str());
        if (PQstatus(db.pg) != CONNECTION_OK) {
            // libpq returns a connection object even when connecting fails. It owns the message,
            // so the text is copied before CloseDb frees it.
            std::string message = PQerrorMessage(db.pg);
            while (!message.empty() && message.back() == '\n') message.pop_back();
            CloseDb(db);
            return Fail(db, "cannot connect to " + HideSecret(target) + ": " + message);
        }
        // Silences notices such as the one PostgreSQL sends when CREATE TABLE IF NOT EXISTS finds
        // the table.
        PQclear(PQexec(db.pg, "SET client_min_messages = warning"));
        if (fastWrites) PQclear(PQexec(db.pg, "SET synchronous_commit = off"));
        return 0;
    }
    // A target without a slash lies in the working folder, so there is nothing to make.
    if (target.find('/') != std::string::npos && MakeFolderOf(target) != 0)
        return Fail(db, "cannot make the folder of " + target + ": " + std::strerror(errno));
    if (sqlite3_open_v2(target.c_str(), &db.lite, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message and
        // must still be closed. It is null only when memory ran out.
        const std::string message = db.lite ? sqlite3_errmsg(db.lite) : "out of memory";
        CloseDb(db);
        return Fail(db, "cannot open " + target + ": " + message);
    }
    sqlite3_busy_timeout(db.lite, 10000);
    // Write-ahead log: readers never wait for the writer. FULL: a commit is on disk before the
    // answer that says it was stored.
    const char* setup = fastWrites ? "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; PRAGMA foreign_keys = ON;"
                                   : "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;";
    if (ExecScript(db, setup) != 0) {
        const std::string message = db.error;
        CloseDb(db);
        return Fail(db, "cannot set up " + target + ": " + message);
    }
    return 0;
}

// Statements are finalized first, because sqlite3_close refuses a connection that still has any.
// Pointers and flags are cleared so that a second call finds nothing to do and a reopened Db
// prepares its statements afresh.
void CloseDb(Db& db) {
    for (sqlite3_stmt*& st : db.liteStatements) {
        if (st) sqlite3_finalize(st);
        st = nullptr;
    }
    for (bool& prepared : db.pgPrepared) prepared = false;
    if (db.lite) sqlite3_close(db.lite);
    if (db.pg) PQfinish(db.pg);
    db.lite = nullptr;
    db.pg = nullptr;
}

int SchemaVersion() { return MIGRATIONS[MIGRATION_COUNT - 1].version; }

// Runs the missing steps in one transaction, which both databases allow for table changes: either
// all of them and their version rows are stored, or none. The version is read after the lock is
// taken, so a second process that waited sees the first one's steps and skips them.
int MigrateDb(Db& db) {
    // One migrating process at a time: SQLite's write lock, PostgreSQL's advisory lock for this
    // transaction (released at its end).
    const char* begin = db.pg ? "BEGIN; SELECT pg_advisory_xact_lock(7301925);" : "BEGIN IMMEDIATE;";
    if (ExecScript(db, begin) != 0) return -1;
    // A negative version marks failure from here on: it stops the loop below and leads to the
    // rollback.
    int version = -1;
    if (ExecScript(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)") == 0)
        version = ReadVersion(db);
    if (version > SchemaVersion()) {
        Fail(db, db.where + " has schema version " + std::to_string(version) + ", newer than this board's " +
                     std::to_string(SchemaVersion()) + ": use a newer wandfire-board");
        version = -1;
    }
    for (int i = 0; version >= 0 && i < MIGRATION_COUNT; i++) {
        const Migration& m = MIGRATIONS[i];
        // With version 0, a new database, each step runs; with version 1, step 1 is skipped.
        if (m.version <= version) continue;
        const std::string note = "INSERT INTO schema_version (version, applied_at) VALUES (" + std::to_string(m.version) +
                                 ", " + std::to_string(static_cast<long long>(time(nullptr))) + ")";
        if (ExecScript(db, db.pg ? m.pg : m.lite) != 0 || ExecScript(db, note.c_str()) != 0) {
            db.error = "schema step " + std::to_string(m.version) + ": " + db.error;
            version = -1;
        }
    }
    if (version < 0) {
        // Saved because a failing ROLLBACK would overwrite it.
        const std::string error = db.error;
        ExecScript(db, "ROLLBACK");
        db.error = error;
        return -1;
    }
    return ExecScript(db, "COMMIT");
}

// Returns 0 for a new run, 1 when the same hash was stored before, -1 on error; id is set in the
// first two cases. A repeated submission thus gets the existing run's id, and its own name is not
// stored.
int SubmitRun(Db& db, const NewRun& run, int64_t& id) {
    const ReplayHeader& h = run.header;
    Rows rows;
    if (Run(db, ST_INSERT_RUN,
            {Param::Text(run.hash), Param::Text(run.name), Param::Bytes(run.replay),
             Param::Int(static_cast<int64_t>(run.replay.size())), Param::Int(run.now), Param::Text(h.gameVersion),
             Param::Int(h.level), Param::Int(h.loadout), Param::Int(h.practice), Param::Int(h.recordedAt),
             Param::Int(h.claimedScore), Param::Int(h.claimedStage), Param::Int(h.frameCount)},
            &rows) < 0)
        return -1;
    // ON CONFLICT DO NOTHING returns no row for a known hash, so a row here means the run is new.
    // Otherwise the second query looks up the older one.
    if (!rows.empty()) {
        id = AsInt(rows[0][0]);
        return 0;
    }
    rows.clear();
    if (Run(db, ST_RUN_BY_HASH, {Param::Text(run.hash)}, &rows) < 0) return -1;
    if (rows.empty()) return Fail(db, "the run was neither stored nor found");
    id = AsInt(rows[0][0]);
    return 1;
}

// Returns 1 with a claim, 0 when no run is free, -1 on error. The lease grows with the run's
// length, rounded up: at now = 1000 with 60 fixed seconds and 300 frames a second, 601 frames give
// 1000 + 60 + (601 + 299) / 300 = 1063. The rate is a divisor in the SQL, so it must not be 0.
int ClaimRun(Db& db, const std::string& worker, int64_t now, const Lease& lease, Claim& claim) {
    Rows rows;
    if (Run(db, ST_CLAIM,
            {Param::Text(worker), Param::Int(now), Param::Int(lease.fixed), Param::Int(lease.framesPerSecond)},
            &rows) < 0)
        return -1;
    if (rows.empty()) return 0;
    const std::vector<Cell>& r = rows[0];
    claim = Claim{};
    claim.id = AsInt(r[0]);
    claim.attempts = static_cast<int>(AsInt(r[1]));
    claim.leaseUntil = AsInt(r[2]);
    ReplayHeader& h = claim.header;
    h.gameVersion = r[3].value;
    h.level = static_cast<int>(AsInt(r[4]));
    h.loadout = static_cast<int>(AsInt(r[5]));
    h.practice = static_cast<int>(AsInt(r[6]));
    h.recordedAt = AsInt(r[7]);
    h.claimedScore = AsInt(r[8]);
    h.claimedStage = static_cast<int>(AsInt(r[9]));
    h.frameCount = AsInt(r[10]);
    // This ends the life of r, so every column must be copied before it.
    rows.clear();
    // Fetched on its own because it needs the binary format, while the columns above are read as
    // text. If this fails, the claim stays in the database until its lease runs out or it is
    // released.
    if (Run(db, ST_REPLAY, {Param::Int(claim.id)}, &rows, true) < 0) return -1;
    if (rows.empty()) return Fail(db, "claimed run " + std::to_string(claim.id) + " has no replay");
    claim.replay = rows[0][0].value;
    return 1;
}

// Stores a verdict and, for a verified run, its place in the ranking, as one transaction. Returns
// 1 when stored, 0 when the run is no longer pending under this worker's claim, -1 on error. A
// rejected run gets a reason and no score; a verified one the reverse.
int FinishRun(Db& db, int64_t id, const std::string& worker, const Verdict& v, int64_t now) {
    if (Run(db, ST_BEGIN, {}) < 0) return -1;
    Rows rows;
    const int changed =
        Run(db, ST_FINISH,
            {Param::Int(id), Param::Text(worker), Param::Text(v.verified ? "verified" : "rejected"),
             v.verified ? Param::Null() : Param::Text(v.reason), v.verified ? Param::Int(v.score) : Param::Null(),
             v.verified ? Param::Int(v.stage) : Param::Null(), v.verified ? Param::Int(v.frames) : Param::Null(),
             Param::Int(now)},
            &rows);
    if (changed < 0) {
        Rollback(db);
        return -1;
    }
    // No row matched: the run was finished, released or claimed by another worker in the meantime.
    // This verdict is dropped, so a late worker can't overwrite the newer state.
    if (rows.empty()) {
        Rollback(db);
        return 0;
    }
    if (v.verified) {
        // Serves both INSERT_BEST and IMPROVE_BEST, so their $1 to $9 must keep the same meaning.
        // The name and submission time come from the finished row itself.
        const std::vector<Param> best = {Param::Int(v.level),  Param::Int(v.loadout), Param::Int(v.practice),
                                         Param::Text(rows[0][0].value), Param::Int(id), Param::Int(v.score),
                                         Param::Int(v.stage), Param::Int(v.frames), Param::Int(AsInt(rows[0][1]))};
        Rows inserted;
        bool ok = Run(db, ST_INSERT_BEST, best, &inserted) >= 0;
        // A returned row means the name is new on this board, and only then does its total go up.
        // Otherwise the update replaces the old best if this score is higher, or equal with a
        // smaller run id, which happens when an earlier submission is verified later.
        if (ok && !inserted.empty())
            ok = Run(db, ST_COUNT_NAME, {Param::Int(v.level), Param::Int(v.loadout), Param::Int(v.practice)}) >= 0;
        else if (ok)
            ok = Run(db, ST_IMPROVE_BEST, best) >= 0;
        if (!ok) {
            Rollback(db);
            return -1;
        }
    }
    if (Run(db, ST_COMMIT, {}) < 0) {
        Rollback(db);
        return -1;
    }
    return 1;
}

// Gives a run back without a verdict. A positive retryAt keeps it from being claimed until that
// time has passed; otherwise it is free at once. Success is 0 even if the claim was no longer this
// worker's and nothing changed.
int ReleaseRun(Db& db, int64_t id, const std::string& worker, int64_t retryAt) {
    return Run(db, ST_RELEASE,
               {Param::Int(id), Param::Text(worker), retryAt > 0 ? Param::Int(retryAt) : Param::Null()}) < 0
               ? -1
               : 0;
}

// Returns how many runs were freed. Their attempts stay as counted.
int ReleaseClaimsOf(Db& db, const std::string& name) {
    // Worker ids are "name#N": everything from "name#" up to (not including) "name$".
    return Run(db, ST_RELEASE_WORKER, {Param::Text(name + "#"), Param::Text(name + "$")});
}

// Returns 1 when found, 0 for an unknown id, -1 on error. The rank stays at its default unless the
// run is verified and is its name's best on that board, since the ranking holds one run per name.
int GetRun(Db& db, int64_t id, RunInfo& info) {
    Rows rows;
    if (Run(db, ST_GET_RUN, {Param::Int(id)}, &rows) < 0) return -1;
    if (rows.empty()) return 0;
    const std::vector<Cell>& r = rows[0];
    info = RunInfo{};
    info.id = AsInt(r[0]);
    info.name = r[1].value;
    info.status = r[2].value;
    info.reason = r[3].value;
    // Tells a run without a score from one that scored 0, which AsInt would make equal.
    info.played = !r[4].null;
    info.score = AsInt(r[4]);
    info.stage = static_cast<int>(AsInt(r[5]));
    info.frames = AsInt(r[6]);
    info.level = static_cast<int>(AsInt(r[7]));
    info.loadout = static_cast<int>(AsInt(r[8]));
    info.practice = static_cast<int>(AsInt(r[9]));
    info.submittedAt = AsInt(r[10]);
    info.verifiedAt = AsInt(r[11]);
    if (info.status != "verified") return 1;
    rows.clear();
    if (Run(db, ST_BEST_OF, {Param::Int(info.level), Param::Int(info.loadout), Param::Int(info.practice), Param::Text(info.name)},
            &rows) < 0)
        return -1;
    if (rows.empty() || AsInt(rows[0][0]) != info.id) return 1;
    rows.clear();
    if (Run(db, ST_RANK,
            {Param::Int(info.level), Param::Int(info.loadout), Param::Int(info.practice), Param::Int(info.score),
             Param::Int(info.id)},
            &rows) < 0)
        return -1;
    // Counts the better entries and adds one: three ahead gives rank 4. Equal scores go to the
    // smaller run id, as in the board's own order, so the two agree.
    info.rank = rows.empty() ? 0 : AsInt(rows[0][0]) + 1;
    return 1;
}

int GetReplay(Db& db, int64_t id, std::string& bytes) {
    Rows rows;
    if (Run(db, ST_REPLAY, {Param::Int(id)}, &rows, true) < 0) return -1;
    if (rows.empty()) return 0;
    bytes = rows[0][0].value;
    return 1;
}

int GetBoard(Db& db, const BoardQuery& q, BoardPage& page) {
    page = BoardPage{};
    Rows rows;
    if (Run(db, ST_BOARD,
            {Param::Int(q.level), Param::Int(q.loadout), Param::Int(q.practice), Param::Int(q.limit), Param::Int(q.offset)},
            &rows) < 0)
        return -1;
    for (size_t i = 0; i < rows.size(); i++) {
        const std::vector<Cell>& r = rows[i];
        BoardRow row;
        // The rows come in rank order, so the place follows from the offset: with offset 20 the
        // first row is 21.
        row.rank = q.offset + static_cast<int64_t>(i) + 1;
        row.id = AsInt(r[0]);
        row.name = r[1].value;
        row.score = AsInt(r[2]);
        row.stage = static_cast<int>(AsInt(r[3]));
        row.frames = AsInt(r[4]);
        row.submittedAt = AsInt(r[5]);
        page.rows.push_back(std::move(row));
    }
    rows.clear();
    // The total is kept as names are added, so no count over best is needed. A board without a
    // verified run has no row and gives 0.
    if (Run(db, ST_BOARD_COUNT, {Param::Int(q.level), Param::Int(q.loadout), Param::Int(q.practice)}, &rows) < 0) return -1;
    page.total = rows.empty() ? 0 : AsInt(rows[0][0]);
    return 0;
}

// Includes runs being verified right now, because a claim leaves the status at pending.
int64_t PendingCount(Db& db) {
    Rows rows;
    if (Run(db, ST_PENDING, {}, &rows) < 0) return -1;
    return rows.empty() ? 0 : AsInt(rows[0][0]);
}

}  // namespace board
