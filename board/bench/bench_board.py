#!/usr/bin/env python3
"""The score board's benchmarks (make bench-board): one table at the end.

  bench_board.py BUILD_DIR [RUNS] [BURST]

1. Verification speed: each regression replay played by the runner with --verify (CPU time, times
   real time per core, runs per minute per core), then all four, three copies each, through a board
   with two verifiers in their sandbox (runs per minute on this machine).
2. GET /api/board with RUNS (100,000) verified runs on one board, in SQLite and in PostgreSQL: wrk
   with 50 connections for 15 s (bounded), requests spread over every board's first page and the
   big board's first twenty pages; with the front end's page cache and without it. Then one client
   asking for the last page of the big board, the slowest there is.
3. A burst of BURST (1,000) submissions: all stored, all verified, none twice.
Everything runs on loopback in a temporary folder that is removed at the end.
"""
import os
import re
import resource
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests"))
import board_scenario as scenario  # noqa: E402
import replay_tool  # noqa: E402

WRK_SCRIPT = r"""
local n = 0
request = function()
  n = n + 1
  local path
  if n % 2 == 0 then
    path = "/api/board?level=" .. (n % 3) .. "&loadout=" .. (math.floor(n / 3) % 2) ..
      "&practice=" .. (math.floor(n / 6) % 4)
  else
    path = "/api/board?level=0&loadout=0&practice=0&offset=" .. ((math.floor(n / 2) % 20) * 50)
  end
  return wrk.format("GET", path)
end
"""


def cpu_of(cmd, env):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(cmd, check=True, capture_output=True, env=env)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), wall


def verification(s, rows):
    game = s.game_dir()
    env = dict(os.environ, XDG_DATA_HOME=game)
    total_cpu = 0.0
    for name in ("continue", "stage1", "stage2", "stage3"):
        path = os.path.join(scenario.REPLAYS, name + ".wfr")
        frames = replay_tool.read(path)["frames"]
        best = min(cpu_of([s.runner, "--data", game, "--replay", path, "--verify"], env) for _ in range(3))
        total_cpu += best[0]
        rows.append(("verify %s (%d frames, %.0f s of play)" % (name, frames, frames / 60),
                     "%.2f s CPU, %.1f s wall; %.0fx real time per core; %.0f runs/min per core"
                     % (best[0], best[1], frames / 60 / best[0], 60 / best[0])))
    rows.append(("verify all four, runner alone", "%.0f runs/min per core (%.2f s CPU for the four)"
                 % (4 * 60 / total_cpu, total_cpu)))
    front = s.start("verify", ["--db", os.path.join(s.work, "verify.db"), "--workers", "2", "--rate-limit", "0"])
    ids, start = [], time.monotonic()
    for copy in range(3):
        for name in ("continue", "stage1", "stage2", "stage3"):
            ids.append(scenario.expect_accepted(front, s.variant(name, date=copy + 1), "bench %s %d" % (name, copy)))
    for run_id in ids:
        scenario.check(front.verdict(run_id, 900)["status"] == "verified", "run %d" % run_id)
    took = time.monotonic() - start
    rows.append(("verify through the board, 2 verifiers, sandboxed",
                 "%d runs in %.1f s: %.1f runs/min on this machine" % (len(ids), took, len(ids) * 60 / took)))
    s.stop("verify")


def wrk(port, seconds=15):
    script = os.path.join(os.environ["BENCH_WORK"], "mix.lua")
    open(script, "w").write(WRK_SCRIPT)
    out = subprocess.run(["wrk", "-t2", "-c50", "-d%ds" % seconds, "--timeout", "5s", "--latency", "-s", script,
                          "http://127.0.0.1:%d/" % port], capture_output=True, text=True, timeout=seconds + 60).stdout

    def latency(percent):
        m = re.search(r"^\s+%s%%\s+([\d.]+)(us|ms|s)\s*$" % percent, out, re.M)
        value, unit = float(m.group(1)), m.group(2)
        return value / 1000 if unit == "us" else value * 1000 if unit == "s" else value
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)|Socket errors: .*", out)
    return latency(50), latency(99), rate, errors.group(0) if errors else ""


def board_load(s, rows, kind, target, runs):
    start = time.monotonic()
    subprocess.run([os.path.join(s.build, "board", "board_fill"), target, str(runs)], check=True)
    rows.append(("fill %s with %d verified runs" % (kind, runs), "%.0f s" % (time.monotonic() - start)))
    if kind == "PostgreSQL":
        subprocess.run([s.psql, "-q", "-d", target, "-c", "VACUUM ANALYZE"], check=True, capture_output=True)
    for cache in ("1000", "0"):
        front = s.start("front-" + kind + cache, ["--db", target, "--workers", "0", "--cache-ms", cache])
        scenario.check(front.json("/api/board")[1]["total"] == runs, "the board does not hold %d names" % runs)
        p50, p99, rate, errors = wrk(front.port)
        rows.append(("GET /api/board, %s, 50 clients, %s" % (kind, "page cache 1 s" if cache != "0" else "no cache"),
                     "p50 %.2f ms, p99 %.2f ms, %.0f requests/s %s" % (p50, p99, rate, errors)))
        if cache == "0":
            times = []
            for _ in range(10):
                t = time.monotonic()
                status, _ = front.json("/api/board?offset=%d" % (runs - 50))
                times.append((time.monotonic() - t) * 1000)
            rows.append(("GET /api/board, %s, last page (offset %d), one client" % (kind, runs - 50),
                         "median %.1f ms" % sorted(times)[5]))
        s.stop("front-" + kind + cache)


def main(argv):
    build = os.path.abspath(argv[1])
    runs = int(argv[2]) if len(argv) > 2 else 100000
    burst = int(argv[3]) if len(argv) > 3 else 1000
    s = scenario.Scenario(os.path.join(build, "board", "wandfire-board"), os.path.join(build, "wandfire-headless"),
                          os.path.join(build, "data"))
    s.build = build
    os.environ["BENCH_WORK"] = s.work
    rows = []
    load = os.getloadavg()[0]
    try:
        verification(s, rows)
        board_load(s, rows, "SQLite", os.path.join(s.work, "load.db"), runs)
        url = s.start_postgres()
        s.psql = os.path.join(os.path.dirname(s.postgres_bin), "psql")
        board_load(s, rows, "PostgreSQL", url, runs)
        rows.append(("burst", scenario.run_burst(s, burst)))
    except Exception as e:
        print("bench-board failed: %s: %s" % (type(e).__name__, e))
        for name in s.logs:
            print("--- " + name)
            print(s.log_text(name)[-3000:])
        return 1
    finally:
        s.close()
    print("\nScore board benchmark (%d cores; load average %.1f at the start, %.1f at the end)"
          % (os.cpu_count(), load, os.getloadavg()[0]))
    width = max(len(r[0]) for r in rows)
    for what, figure in rows:
        print("  %-*s  %s" % (width, what, figure))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
