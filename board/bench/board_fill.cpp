// Fills a board's database with verified runs for the load benchmark, through the store's own
// submit, claim and verdict calls (the runner is not involved: the runs are not real replays).
//   board_fill DB COUNT
// Every run gets its own name and lands on the EASY / Precision Loadout / Full game board, so that
// board holds COUNT names: the largest board the benchmark asks for.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "store.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: board_fill DB COUNT\n");
        return 2;
    }
    const long count = std::atol(argv[2]);
    board::Db db;
    if (board::OpenDb(argv[1], db, true) != 0 || board::MigrateDb(db) != 0) {
        std::fprintf(stderr, "board_fill: %s\n", db.error.c_str());
        return 1;
    }
    std::mt19937 draw(26);
    board::Lease lease;
    for (long i = 0; i < count; i++) {
        board::NewRun run;
        run.name = "player " + std::to_string(i);
        run.replay = "bench run " + std::to_string(i) + " " + std::to_string(draw());
        run.hash = "bench-" + std::to_string(i) + "-" + std::to_string(draw());
        run.header.gameVersion = "bench";
        run.header.claimedScore = static_cast<int64_t>(draw() % 2000000);
        run.header.claimedStage = 1 + static_cast<int>(draw() % 3);
        run.header.frameCount = 3600 + static_cast<int64_t>(draw() % 100000);
        run.now = 1790000000 + i;
        int64_t id = 0;
        board::Claim claim;
        if (board::SubmitRun(db, run, id) != 0 || board::ClaimRun(db, "fill#0", run.now, lease, claim) != 1) {
            std::fprintf(stderr, "board_fill: run %ld: %s\n", i, db.error.c_str());
            return 1;
        }
        board::Verdict v;
        v.verified = true;
        v.score = run.header.claimedScore;
        v.stage = run.header.claimedStage;
        v.frames = run.header.frameCount;
        if (board::FinishRun(db, claim.id, "fill#0", v, run.now) != 1) {
            std::fprintf(stderr, "board_fill: run %ld: %s\n", i, db.error.c_str());
            return 1;
        }
    }
    board::CloseDb(db);
    return 0;
}
