#!/usr/bin/env python3
"""Runs the sanitized headless runner with random key scripts until the time is up (see soak.sh).

Even runs are full games with --no-miss (level and loadout in turn); odd runs take the practice
stages in turn, with --no-miss, real play (misses, continues) or a start at the title with random
menu keys, so a long enough soak covers all 24 level/loadout/practice combinations. A run is a
report when the runner exits with an unexpected code or its stderr holds a sanitizer's message; its
files are kept in the soak directory."""
import argparse
import concurrent.futures
import json
import os
import random
import subprocess
import sys
import time

SCENES = {0: "title", 1: "play", 2: "pause", 3: "ending", 4: "music room", 5: "continue", 6: "option"}
MOVES = ["", "UP", "DOWN", "LEFT", "RIGHT", "UP+LEFT", "UP+RIGHT", "DOWN+LEFT", "DOWN+RIGHT"]
SANITIZER_MARKS = ("runtime error", "AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer")


def play_keys(rng, frames, pause_rate):
    """Firing while sweeping left and right across the middle of the field, just under where the
    bosses fly, so the sword's reach and the laser's beam both meet them. Every 1500 frames or so
    the ship is driven into the bottom-left corner and back up to the middle (the walls stop it,
    so the script knows where it is without seeing the game). Fire is let go now and then, which
    moves dialogues on; sub-weapons, bombs and rare pauses (which resume at once) are mixed in."""
    lines, total, since_corner = [], 0, 10**9
    while total < frames:
        if since_corner > rng.randint(1200, 1800):
            lines += ["100 DOWN+LEFT", "1 -", "48 UP+Z", "32 RIGHT+Z"]
            total += 181
            since_corner = 0
        if rng.random() < pause_rate:
            lines += ["1 ESC", f"{rng.randint(5, 60)} -", "1 Z"]   # the cursor starts on resume
            total += rng.randint(5, 60) + 2
        n = rng.randint(6, 16)
        keys = ["LEFT" if (total // 16) % 4 in (0, 3) else "RIGHT"]
        if rng.random() < 0.2:
            keys.append(rng.choice(["UP", "DOWN"]))
        keys.append("Z")
        if rng.random() < 0.1:
            keys.append(rng.choice(["A", "S"]))
        if rng.random() < 0.04:
            keys.append("X")
        lines += [f"{n} {'+'.join(keys)}", "1 -"]
        total += n + 1
        since_corner += n + 1
    return lines


def menu_keys(rng, frames):
    """Anything a player might press at the title and in the menus, with play in between."""
    lines, total = [], 0
    while total < frames:
        if rng.random() < 0.5:
            keys = rng.choice(["UP", "DOWN", "LEFT", "RIGHT", "Z", "X", "ESC", "Z", "Z"])
            lines += [f"1 {keys}", f"{rng.randint(1, 8)} -"]
            total += 2
        else:
            chunk = play_keys(rng, rng.randint(100, 3000), 0.02)
            lines += chunk
            total += sum(int(l.split()[0]) for l in chunk)
    return lines


def one_run(args, index, rng):
    # Even runs are full games (long: they reach the ending), odd runs the shorter practice stages,
    # real play and menu wandering, so a soak of a few minutes already meets every kind of run.
    k = index // 2
    if index % 2 == 0:
        level, loadout, practice, style = k % 3, (k // 3) % 2, 0, "no-miss"
    else:
        level, loadout, practice = k % 3, (k // 3) % 2, 1 + k % 3
        style = ("no-miss", "real", "no-miss", "menus")[k % 4]
    seed = rng.randint(0, 2**31 - 1)
    if style == "menus":
        frames = 20000
        keys = menu_keys(rng, frames)
    else:
        frames = 130000 if practice == 0 else 30000
        keys = play_keys(rng, frames, 0.0005 if style == "no-miss" else 0.003)
    name = f"run{index:05d}"
    script = os.path.join(args.work, name + ".keys")
    dump = os.path.join(args.work, name + ".json")
    with open(script, "w") as f:
        f.write("\n".join(keys) + "\n")
    cmd = [args.runner, "--data", args.work, "--script", script, "--frames", str(frames), "--seed", str(seed),
           "--dump", dump, "--dump-at", ",".join(str(f) for f in range(100, frames + 1, 100))]
    if style != "menus":
        cmd += ["--quick-start", f"{level},{loadout},{practice}"]
    if style == "no-miss" or (style == "menus" and rng.random() < 0.5):
        cmd.append("--no-miss")
    try:
        proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=900)
        rc, err = proc.returncode, proc.stderr.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        rc, err = "timeout", (e.stderr or b"").decode("utf-8", "replace")
    result = {"combo": (level, loadout, practice) if style != "menus" else None, "frames": 0, "scenes": set(),
              "stage3Boss": False, "ending": False, "stagesCleared": set(),
              "report": None}
    try:
        with open(dump) as f:
            for line in f:
                d = json.loads(line)
                result["frames"] = max(result["frames"], d["frame"])
                result["scenes"].add(d["scene"])
                if d["scene"] == 3:
                    result["ending"] = True
                alive = any(b["state"] == 1 for b in d["bosses"])
                if d["currentStage"] == 3 and alive:
                    result["stage3Boss"] = True
                bonus = {1: 7500, 2: 9600, 3: 9800}.get(d["currentStage"])
                if bonus and d["stageTimer"] >= bonus:
                    result["stagesCleared"].add(d["currentStage"])
    except (OSError, ValueError, KeyError) as e:
        result["report"] = f"unreadable dump: {e}"
    if rc != 0 or any(mark in err for mark in SANITIZER_MARKS):
        result["report"] = f"exit code {rc}"
    if result["report"]:
        keep = os.path.join(args.out, name)
        os.makedirs(keep, exist_ok=True)
        os.replace(script, os.path.join(keep, "keys.txt"))
        with open(os.path.join(keep, "stderr.txt"), "w") as f:
            f.write(err)
        with open(os.path.join(keep, "command.txt"), "w") as f:
            f.write(" ".join(cmd) + "\n")
    for path in (script, dump):
        if os.path.exists(path):
            os.remove(path)
    return result


class Tally:
    """What the finished runs add up to."""

    def __init__(self, out):
        self.out = out
        self.runs = self.frames = self.reports = self.boss3 = self.endings = 0
        self.scenes, self.combos, self.cleared = set(), set(), {1: 0, 2: 0, 3: 0}

    def add(self, r, index):
        self.runs += 1
        self.frames += r["frames"]
        self.scenes |= r["scenes"]
        if r["combo"]:
            self.combos.add(r["combo"])
        self.boss3 += r["stage3Boss"]
        self.endings += r["ending"]
        for s in r["stagesCleared"]:
            self.cleared[s] += 1
        if r["report"]:
            self.reports += 1
            print(f"soak: run {index}: {r['report']} (kept in {self.out}/run{index:05d})", flush=True)

    def print(self):
        print(f"soak: {self.runs} runs, {self.frames} frames, {self.reports} reports; {len(self.combos)} of the 24 "
              f"level/loadout/practice combinations played; scenes seen: {', '.join(SCENES[s] for s in sorted(self.scenes))}")
        print(f"soak: stages cleared: stage 1 in {self.cleared[1]}, stage 2 in {self.cleared[2]}, stage 3 in "
              f"{self.cleared[3]} runs; stage 3 boss reached in {self.boss3} runs; the ending in {self.endings} runs")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--runner", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--minutes", type=float, default=10)
    p.add_argument("--jobs", type=int, default=2)
    args = p.parse_args()
    seed = int(time.time())
    print(f"soak: seed {seed}, {args.jobs} runs at a time, {args.minutes} minutes", flush=True)
    rng = random.Random(seed)
    deadline = time.monotonic() + args.minutes * 60
    tally = Tally(args.out)
    # Each run gets its own generator, drawn from the soak's, so runs in parallel stay reproducible.
    pool = concurrent.futures.ThreadPoolExecutor(args.jobs)
    pending = {}
    index = 0
    while pending or time.monotonic() < deadline:
        while len(pending) < args.jobs and time.monotonic() < deadline:
            pending[pool.submit(one_run, args, index, random.Random(rng.random()))] = index
            index += 1
        done, _ = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
        for future in done:
            tally.add(future.result(), pending.pop(future))
    tally.print()
    return 1 if tally.reports else 0


if __name__ == "__main__":
    sys.exit(main())
