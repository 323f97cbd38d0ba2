#!/usr/bin/env python3
"""The score board end to end on loopback, run by `make test`.

  board_scenario.py BOARD RUNNER DATA MODE [COUNT]

MODE:
  sqlite      one server with its own verifiers on an SQLite file; kill -9 of the server mid-verification
  postgresql  two front ends and two verifier processes on one PostgreSQL that the test starts itself
              (its own data folder and socket, as an unprivileged user); kill -9 of a verifier
  store-pg    the store's unit tests (test_board, given as COUNT) against that PostgreSQL
  burst       COUNT submissions at once: all stored, all verified, none twice
  page        the board page in headless Chromium (page_test.mjs), with hostile names on it
  submit      `wandfire-headless --submit` against a board as `make board` starts it; the CORS
              headers for pages of other sites, and the browser game under /play/
  watch       send and watch end to end: a stored replay sent with --submit, verified and ranked;
              in headless Chromium the board page's "Watch" plays it in the browser game the board
              serves (the web build, given as COUNT), whose state hash after a fixed frame equals
              the headless runner's (watch_test.mjs)

Everything runs in a fresh temporary folder that is removed at the end; every process started here
dies with the test (parent-death signal), and every loop is bounded in count and time.
"""
import ctypes
import http.client
import json
import os
import pwd
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
REPLAYS = os.path.join(ROOT, "tests", "replays")
sys.path.insert(0, HERE)
import replay_tool  # noqa: E402

PG_USER = "wandfire-test"
checks = 0


class Failure(Exception):
    pass


def check(condition, message):
    global checks
    if not condition:
        raise Failure(message)
    checks += 1


def die_with_parent():
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def wait_for(what, predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise Failure("timed out after %d s waiting for %s" % (seconds, what))


class Http:
    """A small client for one front end."""

    def __init__(self, port):
        self.port = port

    def request(self, method, path, body=None, headers=None, timeout=30):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            c.request(method, path, body=body, headers=headers or {})
            r = c.getresponse()
            data = r.read()
            return r.status, data, dict(r.getheaders())
        finally:
            c.close()

    def json(self, path):
        status, data, _ = self.request("GET", path)
        return status, json.loads(data) if data else None

    def submit(self, replay_bytes, name, raw=False):
        if raw:
            q = "/api/runs?name=" + urllib.parse.quote(name, safe="")
            status, data, headers = self.request("POST", q, replay_bytes, {"Content-Type": "application/octet-stream"})
        else:
            boundary = "----wandfire%016x" % random.getrandbits(64)
            body = (("--%s\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\n" % boundary).encode()
                    + name.encode("utf-8") + b"\r\n"
                    + ("--%s\r\nContent-Disposition: form-data; name=\"replay\"; filename=\"run.wfr\"\r\n"
                       "Content-Type: application/octet-stream\r\n\r\n" % boundary).encode()
                    + replay_bytes + ("\r\n--%s--\r\n" % boundary).encode())
            status, data, headers = self.request("POST", "/api/runs", body,
                                                 {"Content-Type": "multipart/form-data; boundary=" + boundary})
        try:
            answer = json.loads(data)
        except ValueError:
            answer = {"raw": data[:200]}
        return status, answer, headers

    def verdict(self, run_id, seconds=240):
        def done():
            status, run = self.json("/api/runs/%d" % run_id)
            return run if status == 200 and run["status"] != "pending" else None
        return wait_for("the verdict on run %d" % run_id, done, seconds)


class Scenario:
    def __init__(self, board, runner, data):
        self.board, self.runner, self.data = board, runner, data
        self.work = tempfile.mkdtemp(prefix="wandfire-board-scenario-")
        os.chmod(self.work, 0o711)      # the database's own user passes through to its folder
        self.processes = {}
        self.logs = {}
        self.postgres = None
        self.version = subprocess.run([runner, "--version"], capture_output=True, text=True,
                                      check=True).stdout.split()[-1]

    # ---- processes -------------------------------------------------------------------------
    def start(self, name, args, serve=True):
        runs = self.logs.setdefault(name, [])
        log = os.path.join(self.work, "%s.%d.log" % (name, len(runs)))
        out = os.path.join(self.work, "%s.%d.out" % (name, len(runs)))
        runs.append(log)
        cmd = [self.board, "--runner", self.runner, "--data", self.data, "--scratch",
               os.path.join(self.work, "scratch"), "--poll-ms", "200"] + args
        if serve:
            cmd += ["--listen", "127.0.0.1:0"]
        with open(log, "w") as err, open(out, "w") as o:
            p = subprocess.Popen(cmd, stdout=o, stderr=err, stdin=subprocess.DEVNULL, preexec_fn=die_with_parent)
        self.processes[name] = p
        if serve:
            def port():
                text = open(out).read()
                m = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", text)
                if p.poll() is not None:
                    raise Failure("%s ended at start: %s" % (name, open(log).read()))
                return int(m.group(1)) if m else None
            return Http(wait_for(name + " to listen", port, 30))
        wait_for(name + " to start", lambda: "verifying with" in open(log).read() or p.poll() is not None, 30)
        check(p.poll() is None, "%s ended at start: %s" % (name, open(log).read()))
        return None

    def kill9(self, name):
        p = self.processes.pop(name)
        p.send_signal(signal.SIGKILL)
        p.wait(10)

    def stop(self, name):
        p = self.processes.pop(name)
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(30)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait(10)
            raise Failure(name + " did not stop on SIGTERM within 30 s")

    def log_text(self, name=None):
        names = [name] if name else list(self.logs)
        return "".join(open(f).read() for n in names for f in self.logs[n] if os.path.exists(f))

    def runners_left(self):
        """Processes still running from this scenario's scratch folders."""
        scratch = os.path.join(self.work, "scratch", "wandfire-verify-").encode()
        found = []
        for pid in os.listdir("/proc"):
            if pid.isdigit():
                try:
                    if scratch in open("/proc/%s/cmdline" % pid, "rb").read():
                        found.append(int(pid))
                except OSError:
                    pass
        return found

    # ---- PostgreSQL ------------------------------------------------------------------------
    def start_postgres(self):
        binaries = sorted(d for d in os.listdir("/usr/lib/postgresql") if d.isdigit())
        if not binaries:
            raise Failure("PostgreSQL is not installed (tools/setup.sh installs it)")
        bin_dir = "/usr/lib/postgresql/%s/bin" % binaries[-1]
        self.postgres_bin = bin_dir + "/postgres"
        folder = os.path.join(self.work, "pg")
        os.mkdir(folder, 0o700)
        as_user = []
        if os.geteuid() == 0:
            # The server refuses to run as root: it gets a system user of its own.
            try:
                pwd.getpwnam(PG_USER)
            except KeyError:
                subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                                "--shell", "/usr/sbin/nologin", PG_USER], capture_output=True)
            user = pwd.getpwnam(PG_USER)
            os.chown(folder, user.pw_uid, user.pw_gid)
            as_user = ["setpriv", "--reuid", str(user.pw_uid), "--regid", str(user.pw_gid), "--clear-groups",
                       "--pdeathsig", "KILL", "--"]
        subprocess.run(as_user + [bin_dir + "/initdb", "-D", folder + "/data", "-U", "board", "--auth=trust",
                                  "-E", "UTF8", "--locale=C", "-N"], check=True, capture_output=True)
        log = open(os.path.join(self.work, "postgres.log"), "w")
        # A socket in its own folder and no TCP port: nothing else on the machine can collide with it.
        self.postgres = subprocess.Popen(
            as_user + [bin_dir + "/postgres", "-D", folder + "/data", "-k", folder, "-c", "listen_addresses=",
                       "-c", "max_connections=100", "-c", "shared_buffers=32MB"],
            stdout=log, stderr=log, stdin=subprocess.DEVNULL, preexec_fn=None if as_user else die_with_parent)
        url = "postgresql:///postgres?host=%s&user=board" % folder
        wait_for("PostgreSQL to accept connections",
                 lambda: subprocess.run([bin_dir + "/pg_isready", "-h", folder, "-U", "board", "-d", "postgres"],
                                        capture_output=True).returncode == 0, 60)
        return url

    def close(self):
        for p in list(self.processes.values()):
            p.kill()
            p.wait(10)
        if self.postgres:
            self.postgres.send_signal(signal.SIGQUIT)    # immediate shutdown
            try:
                self.postgres.wait(20)
            except subprocess.TimeoutExpired:
                self.postgres.kill()
                self.postgres.wait(10)
        shutil.rmtree(self.work, ignore_errors=True)

    # ---- fixtures --------------------------------------------------------------------------
    def replay(self, name):
        return open(os.path.join(REPLAYS, name + ".wfr"), "rb").read()

    def variant(self, name, **fields):
        out = os.path.join(self.work, "variant.wfr")
        replay_tool.write(dict(replay_tool.read(os.path.join(REPLAYS, name + ".wfr")), **fields), out)
        return open(out, "rb").read()

    def game_dir(self):
        """A data folder of this test's own for the runner: the material linked, hiscore.dat its own."""
        game = os.path.join(self.work, "game")
        os.makedirs(game, exist_ok=True)
        if not os.path.exists(os.path.join(game, "skyvane material")):
            os.symlink(os.path.join(os.path.abspath(self.data), "skyvane material"),
                       os.path.join(game, "skyvane material"))
        return game

    def partial(self, name, frames):
        """A real game: the first frames of a stored replay played again and recorded by the runner."""
        r = replay_tool.read(os.path.join(REPLAYS, name + ".wfr"))
        game = self.game_dir()
        script, out = os.path.join(game, "keys.txt"), os.path.join(game, "partial.wfr")
        open(script, "w").write(replay_tool.to_script(r, frames))
        subprocess.run([self.runner, "--data", game, "--quick-start",
                        "%d,%d,%d" % (r["level"], r["loadout"], r["practice"]), "--seed", str(r["seed"]),
                        "--script", script, "--record", out, "--replay-dir", os.path.join(game, "replays")],
                       check=True, capture_output=True, env=dict(os.environ, XDG_DATA_HOME=game))
        return open(out, "rb").read()


def expect_accepted(http, replay, name, raw=False):
    status, answer, headers = http.submit(replay, name, raw)
    check(status == 202, "submitting %r: %d %s" % (name, status, answer))
    check(headers.get("Location") == "/api/runs/%d" % answer["id"], "Location header: %s" % headers)
    return answer["id"]


def api_checks(s, fronts, verdict_log):
    """Submissions, verdicts, the board's order and every refusal. fronts: front ends to alternate."""
    def front(i):
        return fronts[i % len(fronts)]

    # The four regression replays, and two shorter games of stage 1 recorded here: all verified.
    expected = {"continue": 1031, "stage1": 136072, "stage2": 376842, "stage3": 399773}
    ids = {}
    for i, name in enumerate(sorted(expected)):
        ids[name] = expect_accepted(front(i), s.replay(name), "player " + name, raw=(i == 1))
    early = {3000: s.partial("stage1", 3000), 6000: s.partial("stage1", 6000)}
    for frames, replay in early.items():
        ids[frames] = expect_accepted(front(frames), replay, "early %d" % frames)
    # The same game as stage1 under another name, submitted later: it ties, and ranks below.
    ids["tie"] = expect_accepted(front(1), s.variant("stage1", date=1), "late tie")

    # One flipped key: the runner itself names the frame where the game parts from the recording.
    flipped_path = os.path.join(s.work, "flipped.wfr")
    r = replay_tool.read(os.path.join(REPLAYS, "stage2.wfr"))
    replay_tool.flip_key(r, 4321, 2)
    replay_tool.write(r, flipped_path)
    own = subprocess.run([s.runner, "--data", s.game_dir(), "--replay", flipped_path, "--verify"],
                         capture_output=True, text=True, env=dict(os.environ, XDG_DATA_HOME=s.game_dir()))
    desync = re.search(r"desync at frame \d+", own.stderr)
    check(own.returncode == 1 and desync, "the runner did not find the flipped key: %s" % own.stderr)
    ids["flipped"] = expect_accepted(front(0), open(flipped_path, "rb").read(), "flipper")
    # A header that claims more than was played.
    ids["boast"] = expect_accepted(front(1), s.variant("stage3", score=900000), "boaster")

    # Refused at the door: not replays, too large, bad names, another game version.
    stage1 = s.replay("stage1")
    bad = [
        (b"", "player", 400, "empty file"),
        (bytes(random.Random(5).getrandbits(8) for _ in range(4000)), "player", 400, "wrong magic"),
        (stage1[:len(stage1) // 2], "player", 400, "truncated in"),
        (stage1 + b"\0", "player", 400, "unexpected bytes"),
        (b"WFREPLAY" + os.urandom(300 * 1024), "player", 413, "larger than 256 KB"),
        (s.variant("continue", date=7), "x" * 17, 400, "longer than 16"),
        (s.variant("continue", date=7), "abc\u202edef", 400, "bidirectional control character (U+202E)"),
        (s.variant("continue", date=7), "  ", 400, "the name is empty"),
        (s.variant("continue", version="0.9"), "player", 400,
         "recorded by game version 0.9; this board plays version " + s.version),
    ]
    for i, (body, name, want, reason) in enumerate(bad):
        status, answer, _ = front(i).submit(body, name, raw=(i % 2 == 0))
        check(status == want and reason in answer.get("error", ""),
              "bad submission %d (%s): %d %s" % (i, reason, status, answer))
    status, data, _ = front(0).request("POST", "/api/runs", b"x" * (1 << 20),
                                       {"Content-Type": "application/octet-stream"})
    check(status == 413, "a 1 MB body: %d" % status)
    # The same file again, under any name: 409 with the first run's id.
    status, answer, _ = front(1).submit(s.replay("stage2"), "copycat")
    check(status == 409 and answer.get("id") == ids["stage2"], "duplicate: %d %s" % (status, answer))

    verdicts = {key: front(i).verdict(run_id) for i, (key, run_id) in enumerate(ids.items())}
    for name, score in expected.items():
        v = verdicts[name]
        check(v["status"] == "verified" and v["score"] == score and v["rank"] == 1, "%s: %s" % (name, v))
    check(verdicts["flipped"]["status"] == "rejected" and verdicts["flipped"]["reason"] == desync.group(0),
          "flipped key: %s (the runner says %s)" % (verdicts["flipped"], desync.group(0)))
    check(verdicts["boast"]["status"] == "rejected"
          and verdicts["boast"]["reason"] == "claimed score 900000, played 399773", "boast: %s" % verdicts["boast"])
    check(verdicts["boast"]["score"] is None, "a rejected run shows no score")

    # Stage 1 practice, Piercing loadout, EASY: ranked by the played scores, ties by submission.
    for f in fronts:
        status, board = f.json("/api/board?level=0&loadout=1&practice=1")
        check(status == 200, "board: %d" % status)
        rows = [(row["rank"], row["name"], row["score"]) for row in board["runs"]]
        want = [(1, "player stage1", 136072), (2, "late tie", 136072),
                (3, "early 6000", verdicts[6000]["score"]), (4, "early 3000", verdicts[3000]["score"])]
        check(rows == want and board["total"] == 4, "stage 1 board: %s" % rows)
        check(verdicts[6000]["score"] > verdicts[3000]["score"] > 0, "the early games score: %s" % verdicts)
    status, board = fronts[-1].json("/api/board?level=2&loadout=0&practice=0")
    check([r["name"] for r in board["runs"]] == ["player continue"], "full game board: %s" % board)
    status, data, headers = fronts[0].request("GET", "/runs/%d.wfr" % ids["stage3"])
    check(status == 200 and data == s.replay("stage3") and "attachment" in headers.get("Content-Disposition", ""),
          "download of stage3: %d" % status)
    for path, want in (("/api/board?level=3", 400), ("/api/board?limit=0", 400), ("/api/board?offset=-1", 400),
                       ("/api/runs/999999", 404), ("/runs/999999.wfr", 404), ("/nothing", 404)):
        status, _, _ = fronts[0].request("GET", path)
        check(status == want, "%s: %d, wanted %d" % (path, status, want))
    # Every run got exactly one verdict.
    log = s.log_text()
    for key, run_id in ids.items():
        n = len(re.findall(r"run %d: (verified|rejected)" % run_id, log))
        check(n == 1, "run %d (%s) has %d verdicts in the logs" % (run_id, key, n))
    return ids


def kill_during_verification(s, restart, victim, fronts, submit_front, watched_logs):
    """kill -9 of victim while it plays a run; a submission accepted just before is kept too."""
    long_run = expect_accepted(submit_front, s.variant("stage3", date=12345), "survivor")
    wait_for("run %d to be verified" % long_run,
             lambda: ("run %d: verifying" % long_run) in "".join(s.log_text(n) for n in watched_logs), 120)
    playing = [n for n in watched_logs if ("run %d: verifying" % long_run) in s.log_text(n)][0]
    late = expect_accepted(submit_front, s.variant("stage2", date=999), "last second")
    s.kill9(playing if victim is None else victim)
    check(not wait_for_none(s.runners_left, 10), "a runner outlived its killed parent: %s" % s.runners_left())
    restart(playing)
    for f in fronts:
        for run_id, score in ((long_run, 399773), (late, 376842)):
            v = f.verdict(run_id)
            check(v["status"] == "verified" and v["score"] == score, "after the kill: %s" % v)
    log = s.log_text()
    for run_id in (long_run, late):
        n = len(re.findall(r"run %d: (verified|rejected)" % run_id, log))
        check(n == 1, "run %d has %d verdicts after the kill" % (run_id, n))
    check(re.search(r"took back \d+ claim", log), "the restarted verifier did not take its claim back")
    return playing


def wait_for_none(probe, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        left = probe()
        if not left:
            return []
        time.sleep(0.1)
    return probe()


def flood(s, front, name):
    """100 submissions from 10 threads at once, bounded to 60 s: some get 429, the server stays up."""
    codes, lock = [], threading.Lock()
    deadline = time.monotonic() + 60

    def hammer():
        for _ in range(10):
            if time.monotonic() > deadline:
                return
            try:
                status, _, headers = front.submit(b"WFREPLAY-not-really", "flood")
            except OSError:
                status, headers = 0, {}
            with lock:
                codes.append((status, "Retry-After" in headers))
    threads = [threading.Thread(target=hammer) for _ in range(10)]
    for t in threads:
        t.start()
    for t in threads:
        t.join(90)
    limited = sum(1 for c, retry in codes if c == 429 and retry)
    check(limited > 0, "the flood got no 429: %s" % sorted(set(c for c, _ in codes)))
    check(all(c in (400, 429) for c, _ in codes), "unexpected answers to the flood: %s" % sorted(set(codes)))
    status, health = front.json("/api/health")
    check(status == 200 and health["ok"] and s.processes[name].poll() is None, "after the flood: %s" % health)
    return limited, len(codes)


def run_sqlite(s):
    db = os.path.join(s.work, "board.db")
    common = ["--db", db, "--rate-limit", "30", "--workers", "2", "--worker-name", "solo"]
    fronts = [s.start("server", common)]
    api_checks(s, fronts, ["server"])

    def restart(_):
        fronts[0] = s.start("server", common)
    kill_during_verification(s, restart, "server", fronts, fronts[0], ["server"])
    limited, sent = flood(s, fronts[0], "server")
    s.stop("server")
    check(not os.listdir(os.path.join(s.work, "scratch")), "scratch folders were left behind")
    return "SQLite: one server, two verifiers; flood %d of %d refused" % (limited, sent)


def run_postgresql(s):
    url = s.start_postgres()
    front_args = ["--db", url, "--workers", "0", "--rate-limit", "30", "--game-version", s.version]
    worker_args = {n: ["--db", url, "--worker", "--workers", "1", "--worker-name", n, "--sandbox", "none"]
                   for n in ("verifier-a", "verifier-b")}
    fronts = [s.start("front-a", front_args), s.start("front-b", front_args)]
    for n, args in worker_args.items():
        s.start(n, args, serve=False)
    ids = api_checks(s, fronts, list(worker_args))
    # The verifiers shared the work and never played one run twice.
    counts = {n: len(re.findall(r"run \d+: verifying", s.log_text(n))) for n in worker_args}
    check(all(counts.values()), "one verifier did all the work: %s" % counts)
    log = s.log_text()
    for run_id in ids.values():
        n = len(re.findall(r"run %d: verifying" % run_id, log))
        check(n == 1, "run %d was played %d times" % (run_id, n))

    def restart(name):
        s.start(name, worker_args[name], serve=False)
    killed = kill_during_verification(s, restart, None, fronts, fronts[1], list(worker_args))
    limited, sent = flood(s, fronts[0], "front-a")
    for n in list(s.processes):
        s.stop(n)
    return "PostgreSQL: two front ends, two verifiers (%s killed and restarted); flood %d of %d refused" % (
        killed, limited, sent)


def run_store_pg(s, test_program):
    url = s.start_postgres()
    result = subprocess.run([test_program, "--gtest_filter=Store.*"], env=dict(os.environ, WF_TEST_POSTGRES_URL=url),
                            capture_output=True, text=True)
    print(result.stdout[-3000:])
    check(result.returncode == 0, "the store's tests failed on PostgreSQL")
    check("PASSED" in result.stdout, "no store test ran")
    return "the store's tests on PostgreSQL"


def run_burst(s, count):
    """count distinct valid runs sent at once from 16 threads; all stored and verified exactly once."""
    db = os.path.join(s.work, "board.db")
    front = s.start("server", ["--db", db, "--rate-limit", "0", "--workers", "2", "--worker-name", "burst"])
    tiny = s.partial("continue", 90)
    base = replay_tool.read(os.path.join(s.work, "game", "partial.wfr"))
    bodies = []
    for i in range(count):
        base["date"] = 1000 + i
        path = os.path.join(s.work, "burst.wfr")
        replay_tool.write(base, path)
        bodies.append(open(path, "rb").read())
    ids, lock = {}, threading.Lock()
    work = list(enumerate(bodies))
    deadline = time.monotonic() + 120
    started = time.monotonic()

    retries = []

    def sender():
        while time.monotonic() < deadline:
            with lock:
                if not work:
                    return
                i, body = work.pop()
            # As a client should: a connection lost before the answer is tried again, and a 409
            # then names the run the first try stored.
            for attempt in range(3):
                try:
                    status, answer, _ = front.submit(body, "burst %d" % i)
                    break
                except OSError as e:
                    status, answer = 0, {"error": str(e)}
                    with lock:
                        retries.append(i)
            with lock:
                ids[i] = (202 if status == 409 else status, answer.get("id"))
    threads = [threading.Thread(target=sender) for _ in range(16)]
    for t in threads:
        t.start()
    for t in threads:
        t.join(150)
    stored = time.monotonic() - started
    check(len(ids) == count and all(st == 202 for st, _ in ids.values()),
          "not every submission was stored: %s" % sorted(set(st for st, _ in ids.values())))
    check(len(set(i for _, i in ids.values())) == count, "two submissions got one id")

    def all_done():
        status, health = front.json("/api/health")
        return status == 200 and health["pending"] == 0
    wait_for("%d verifications" % count, all_done, 60 + count)
    verified = time.monotonic() - started
    log = s.log_text("server")
    for _, run_id in ids.values():
        n = len(re.findall(r"run %d: verified" % run_id, log))
        check(n == 1, "run %d has %d verdicts" % (run_id, n))
    check(len(re.findall(r": rejected", log)) == 0, "a burst run was rejected")
    s.stop("server")
    return "burst of %d: stored in %.1f s (%d connections tried again), all verified once in %.1f s" % (
        count, stored, len(retries), verified)


def run_page(s):
    chromium = os.environ.get("CHROMIUM", "/usr/bin/chromium")
    if not os.access(chromium, os.X_OK) or not os.path.isdir(os.path.join(ROOT, "web", "node_modules",
                                                                          "puppeteer-core")):
        return None
    play = os.path.join(s.work, "play")
    os.mkdir(play)
    open(os.path.join(play, "index.html"), "w").write("<!DOCTYPE html><title>game</title>")
    front = s.start("server", ["--db", os.path.join(s.work, "board.db"), "--workers", "2", "--play", play])
    # Names a page could mistake for markup, a wide one and a mixed one; all within the name rule.
    names = ["<script>", "<img src=x>", "\uff37" * 16, "\u00c6r\u00f8sk\u00f8bing \U0001F680"]
    ids = [expect_accepted(front, s.variant("continue", date=100 + i), n) for i, n in enumerate(names)]
    ids.append(expect_accepted(front, s.replay("stage1"), "alice"))
    # Refused at the door: too long to be a name, or turning the text around.
    for name in ("<img src=x onerror=alert(1)>", "evil\u202egnp.exe"):
        status, answer, _ = front.submit(s.variant("continue", date=99), name)
        check(status == 400, "name %r: %d %s" % (name, status, answer))
    for run_id in ids:
        check(front.verdict(run_id)["status"] == "verified", "run %d not verified" % run_id)
    expectations = os.path.join(s.work, "expected.json")
    json.dump({"full": names, "stage1": ["alice"], "stage1Score": "136,072"}, open(expectations, "w"))
    cmd = ["node", os.path.join(HERE, "page_test.mjs"), "http://127.0.0.1:%d" % front.port, expectations]
    if os.environ.get("BOARD_SCREENSHOT"):
        cmd.append(os.environ["BOARD_SCREENSHOT"])
    result = subprocess.run(cmd, capture_output=True, text=True, timeout=300)
    print(result.stdout + result.stderr[-2000:])
    check(result.returncode == 0, "the page test in Chromium failed")
    s.stop("server")
    return "the board page in Chromium"


def run_submit(s):
    """wandfire --submit against a board as `make board` starts it, and the board's doors for other sites."""
    play = os.path.join(s.work, "play")
    os.mkdir(play)
    open(os.path.join(play, "index.html"), "w").write("<!DOCTYPE html><title>game</title>")
    open(os.path.join(play, "index.wasm"), "wb").write(b"\0asm\1\0\0\0")
    front = s.start("server", ["--db", os.path.join(s.work, "board.db"), "--play", play])
    url = "http://127.0.0.1:%d" % front.port
    config = os.path.join(s.work, "config")
    os.makedirs(os.path.join(config, "wandfire"))
    # The player's own settings are never read: the config folder is this test's.
    env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(s.work, "data"))

    def submit(replay, *args, wait=None):
        path = replay if os.path.isabs(replay) else os.path.join(REPLAYS, replay)
        cmd = [s.runner, "--submit", path] + list(args) + (["--wait", str(wait)] if wait else [])
        r = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=300)
        return r.returncode, r.stdout.strip(), r.stderr.strip()

    def variant_file(name, **fields):
        out = os.path.join(s.work, "%s-%s.wfr" % (name, "-".join("%s%s" % kv for kv in sorted(fields.items()))))
        replay_tool.write(dict(replay_tool.read(os.path.join(REPLAYS, name + ".wfr")), **fields), out)
        return out

    code, out, err = submit("stage1.wfr", "--board", url, "--name", "submitter")
    check(code == 0 and re.fullmatch(r"run \d+ verified: score 136072, stage 1, rank 1", out),
          "--submit of stage1: %d %r %r" % (code, out, err))
    check("sending" in err and "pending" in err, "--submit says what it does on stderr: %r" % err)
    code, out, _ = submit("stage1.wfr", "--board", url + "/", "--name", "again")
    check(code == 0 and '(sent before as "submitter") verified' in out, "the same file again: %d %r" % (code, out))
    # The board and the name from the settings file.
    open(os.path.join(config, "wandfire", "wandfire.ini"), "w").write(
        "[board]\nurl = %s\nname = from settings\n" % url)
    code, out, err = submit("stage2.wfr")
    check(code == 0 and out.endswith("score 376842, stage 2, rank 1"), "from the settings: %d %r %r" % (code, out, err))
    status, run = front.json("/api/runs/%s" % re.search(r"run (\d+)", out).group(1))
    check(run["name"] == "from settings", "the settings' name: %s" % run)
    # Rejected after playing, and refused at the door: exit 1 with the board's reason.
    code, out, _ = submit(variant_file("stage3", score=900000), "--name", "boaster")
    check(code == 1 and out.endswith("rejected: claimed score 900000, played 399773"), "boast: %d %r" % (code, out))
    code, out, _ = submit(variant_file("continue", version="0.9"))
    check(code == 1 and "rejected: recorded by game version 0.9" in out, "old version: %d %r" % (code, out))
    # No board: a port nobody listens on, and a server that accepts and never answers (--wait 2).
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))
    silent = socket.socket()
    silent.bind(("127.0.0.1", 0))
    silent.listen(4)
    try:
        code, out, _ = submit("stage1.wfr", "--board", "http://127.0.0.1:%d" % closed.getsockname()[1])
        check(code == 3 and out.startswith("cannot reach the board at http://127.0.0.1:"), "nobody: %d %r" % (code, out))
        started = time.monotonic()
        code, out, _ = submit("stage1.wfr", "--board", "http://127.0.0.1:%d" % silent.getsockname()[1], wait=2)
        check(code == 3 and "no answer within 2 s" in out, "silent board: %d %r" % (code, out))
        check(time.monotonic() - started < 60, "--wait 2 took %.0f s" % (time.monotonic() - started))
    finally:
        closed.close()
        silent.close()
    # Nothing leaves without a good board address, name and replay file: exit 2.
    for args, says in ((["--board", "ftp://x"], "http:// or https://"), (["--name", "a\u202eb"], "bidirectional"),
                       (["--name", " "], "empty"), (["--frames", "5"], "plays nothing")):
        code, _, err = submit("stage1.wfr", *args)
        check(code == 2 and says in err, "%s: %d %r" % (args, code, err))
    code, _, err = submit(os.path.join(ROOT, "README.md"))
    check(code == 2 and "is not a replay" in err, "README.md: %d %r" % (code, err))
    # A game takes --board and --name too (the replay list sends with them), checked as --submit
    # checks them; --wait stays with --submit.
    data = private_data(s)
    for args, want, says in ((["--board", url, "--name", "Ann"], 0, ""), (["--board", "ftp://x"], 2, "--board:"),
                             (["--name", "a\u202eb"], 2, "--name:"), (["--wait", "5"], 2, "goes with --submit")):
        r = subprocess.run([s.runner, "--data", data, "--frames", "3"] + args, capture_output=True, text=True,
                           env=env, timeout=120)
        check(r.returncode == want and says in r.stderr, "a game with %s: %d %r" % (args, r.returncode, r.stderr))
    open(os.path.join(config, "wandfire", "wandfire.ini"), "w").write("[board]\nname = nobody\n")
    code, _, err = submit("stage1.wfr")
    check(code == 2 and "no board to send to" in err, "no board in the settings: %d %r" % (code, err))

    # Pages of other sites may use the API and the replay files; the board page stays its own.
    origin = {"Origin": "https://elsewhere.example"}
    status, _, headers = front.request("OPTIONS", "/api/runs", headers=dict(origin, **{
        "Access-Control-Request-Method": "POST", "Access-Control-Request-Headers": "content-type"}))
    check(status == 204 and "POST" in headers.get("Access-Control-Allow-Methods", "")
          and headers.get("Access-Control-Allow-Origin") == "*", "preflight: %d %s" % (status, headers))
    for method, path, body, want in (("GET", "/api/runs/1", None, 200), ("GET", "/runs/1.wfr", None, 200),
                                     ("GET", "/api/board", None, 200), ("POST", "/api/runs", b"junk", 400),
                                     ("GET", "/api/runs/999", None, 404)):
        status, _, headers = front.request(method, path, body, dict(origin, **{"Content-Type": "application/octet-stream"}))
        check(status == want and headers.get("Access-Control-Allow-Origin") == "*"
              and "Retry-After" in headers.get("Access-Control-Expose-Headers", ""),
              "%s %s for another site: %d %s" % (method, path, status, headers))
    status, _, headers = front.request("GET", "/", headers=origin)
    check(status == 200 and "Access-Control-Allow-Origin" not in headers, "the board page: %s" % headers)
    # The browser game under /play/, one address with the board.
    status, data, headers = front.request("GET", "/play/")
    check(status == 200 and b"<title>game</title>" in data, "/play/: %d" % status)
    status, _, headers = front.request("GET", "/play?replay=/runs/1.wfr")
    check(status in (301, 302, 303) and headers.get("Location", "").endswith("/play/?replay=/runs/1.wfr"),
          "/play: %d %s" % (status, headers))
    status, _, headers = front.request("GET", "/play/index.wasm")
    check(status == 200 and headers.get("Content-Type") == "application/wasm", "index.wasm: %d %s" % (status, headers))
    s.stop("server")
    return "wandfire --submit: verified, sent before, from the settings, rejected, unreachable, refused; CORS and /play/"


WATCH_FRAME = 1800


def private_data(s):
    """A data folder of the scenario's own that links to the game's material (the runner writes
    hiscore.dat into its data folder)."""
    data = os.path.join(s.work, "game")
    if not os.path.isdir(data):
        os.mkdir(data)
        for part in ("skyvane material", "locale"):
            if os.path.isdir(os.path.join(s.data, part)):
                os.symlink(os.path.join(os.path.abspath(s.data), part), os.path.join(data, part))
    return data


def run_watch(s, web):
    """Send and watch, end to end: the board as `make board` starts it after `make web`."""
    chromium = os.environ.get("CHROMIUM", "/usr/bin/chromium")
    if not os.access(chromium, os.X_OK) or not os.path.isdir(os.path.join(ROOT, "web", "node_modules",
                                                                          "puppeteer-core")):
        return None
    if not os.path.isfile(os.path.join(web, "index.html")):
        return None
    front = s.start("server", ["--db", os.path.join(s.work, "board.db"), "--play", web])
    url = "http://127.0.0.1:%d" % front.port
    # The runner's and the browser's runtime files (sound clients) go into this test's folder.
    runtime = os.path.join(s.work, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(s.work, "config"), XDG_DATA_HOME=os.path.join(s.work, "data"),
               XDG_RUNTIME_DIR=runtime)
    replay = os.path.join(REPLAYS, "stage1.wfr")
    r = subprocess.run([s.runner, "--submit", replay, "--board", url, "--name", "watcher"], capture_output=True,
                       text=True, env=env, timeout=300)
    m = re.fullmatch(r"run (\d+) verified: score (\d+), stage 1, rank 1", r.stdout.strip())
    check(r.returncode == 0 and m, "--submit of stage1: %d %r %r" % (r.returncode, r.stdout, r.stderr))
    run_id = int(m.group(1))
    status, board = front.json("/api/board?level=0&loadout=1&practice=1")
    check(status == 200 and board["runs"][0]["id"] == run_id and board["runs"][0]["name"] == "watcher",
          "ranked first on its board: %s" % board)
    # The headless runner's state hash after the frame the browser is checked at.
    data = private_data(s)
    dump = os.path.join(s.work, "dump.json")
    subprocess.run([s.runner, "--data", data, "--replay", replay, "--dump", dump, "--dump-at",
                    ",".join(str(f) for f in range(60, WATCH_FRAME + 1, 60)),
                    "--dump-hash", "--frames", str(WATCH_FRAME)], check=True, env=env, timeout=300,
                   capture_output=True)
    hashes = {}
    for text in open(dump):
        line = json.loads(text)
        hashes.setdefault(line["frame"], line["stateHash"])
    check(sorted(hashes) == list(range(60, WATCH_FRAME + 1, 60))
          and all(re.fullmatch(r"[0-9a-f]{16}", h) for h in hashes.values()), "runner's hashes: %s" % hashes)
    expectations = os.path.join(s.work, "expected.json")
    json.dump({"id": run_id, "board": "?level=0&loadout=1&practice=1", "frame": WATCH_FRAME,
               "hash": hashes[WATCH_FRAME], "hashes": hashes}, open(expectations, "w"))
    cmd = ["node", os.path.join(HERE, "watch_test.mjs"), url, expectations]
    if os.environ.get("WATCH_SCREENSHOTS"):
        cmd.append(os.environ["WATCH_SCREENSHOTS"])
    result = subprocess.run(cmd, capture_output=True, text=True, timeout=900, env=env)
    print(result.stdout + result.stderr[-2000:])
    check(result.returncode == 0, "the watch test in Chromium failed")
    s.stop("server")
    return "sent with --submit, verified, ranked, and watched in the browser game to the same state hash"


def main(argv):
    board, runner, data, mode = argv[1:5]
    if not os.path.isdir(os.path.join(data, "skyvane material")):
        print("skipped: no game data")
        return 0
    s = Scenario(board, runner, data)
    try:
        if mode == "sqlite":
            summary = run_sqlite(s)
        elif mode == "postgresql":
            summary = run_postgresql(s)
        elif mode == "store-pg":
            summary = run_store_pg(s, argv[5])
        elif mode == "burst":
            summary = run_burst(s, int(argv[5]))
        elif mode == "submit":
            summary = run_submit(s)
        elif mode == "watch":
            summary = run_watch(s, argv[5])
            if summary is None:
                print("skipped: no Chromium, puppeteer-core (tools/setup.sh) or web build in %s (make web)" % argv[5])
                return 0
        elif mode == "page":
            summary = run_page(s)
            if summary is None:
                print("skipped: no Chromium or no puppeteer-core (tools/setup.sh installs them)")
                return 0
        else:
            raise Failure("unknown mode " + mode)
    except Exception as e:
        print("FAIL (%s): %s: %s" % (mode, type(e).__name__, e))
        for name, files in s.logs.items():
            for f in files:
                if os.path.exists(f):
                    print("--- %s" % os.path.basename(f))
                    print("".join(open(f).readlines()[-25:]))
        print("FAIL (%s): %s: %s" % (mode, type(e).__name__, e))
        return 1
    finally:
        s.close()
    print("%s: %d checks passed" % (summary, checks))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
