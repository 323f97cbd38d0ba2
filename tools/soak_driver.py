#!/usr/bin/env python3
"""Runs the sanitized headless runner with random key scripts until the time is up (see soak.sh).

Each run picks its level, loadout and practice stage in turn (so a long enough soak covers all 24),
a seed, and a style: --no-miss play from a quick start, real play with misses and continues, or a
start at the title with random menu keys. A run is a report when the runner exits with an
unexpected code or its stderr holds a sanitizer's message; its files are kept in the soak directory."""
import argparse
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
    """Mostly firing, wandering about the lower field, with sub-weapons, bombs and rare pauses."""
    lines, total, x = [], 0, 0
    while total < frames:
        n = rng.randint(3, 40)
        if rng.random() < pause_rate:
            lines.append("1 ESC")                       # pause, then a few menu keys
            lines.append(f"{rng.randint(5, 60)} -")
            lines.append(f"1 {rng.choice(['Z', 'DOWN', 'UP', 'X', 'ESC'])}")
            lines.append("1 -")
            lines.append("1 Z")
            total += 4
        keys = []
        # Keep the ship roughly under the middle of the field so its shots meet the bosses.
        horizontal = rng.choice(["LEFT", "RIGHT", ""]) if abs(x) < 60 else ("LEFT" if x > 0 else "RIGHT")
        x += {"LEFT": -n, "RIGHT": n, "": 0}[horizontal]
        vertical = rng.choice(["", "", "UP", "DOWN"])
        keys += [k for k in (vertical, horizontal) if k]
        if rng.random() < 0.93:
            keys.append("Z")
        if rng.random() < 0.3:
            keys.append("SHIFT")
        if rng.random() < 0.05:
            keys.append(rng.choice(["A", "S"]))
        if rng.random() < 0.015:
            keys.append("X")
        lines.append(f"{n} {'+'.join(keys) if keys else '-'}")
        total += n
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
    level, loadout, practice = index % 3, (index // 3) % 2, (index // 6) % 4
    seed = rng.randint(0, 2**31 - 1)
    style = rng.choices(["no-miss", "real", "menus"], weights=[70, 15, 15])[0]
    if style == "menus":
        frames = 20000
        keys = menu_keys(rng, frames)
    else:
        frames = 42000 if practice == 0 else 14000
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
    if style != "real" and rng.random() < 0.9:
        cmd.append("--no-miss")
    try:
        proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=900)
        rc, err = proc.returncode, proc.stderr.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        rc, err = "timeout", (e.stderr or b"").decode("utf-8", "replace")
    result = {"frames": 0, "scenes": set(), "stage3Boss": False, "ending": False, "stagesCleared": set(),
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


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--runner", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--minutes", type=float, default=10)
    args = p.parse_args()
    rng = random.Random(int(time.time()))
    deadline = time.monotonic() + args.minutes * 60
    runs = frames = reports = boss3 = endings = 0
    scenes, combos, cleared = set(), set(), {1: 0, 2: 0, 3: 0}
    index = 0
    while time.monotonic() < deadline:
        r = one_run(args, index, rng)
        runs += 1
        frames += r["frames"]
        scenes |= r["scenes"]
        combos.add(index % 24)
        boss3 += r["stage3Boss"]
        endings += r["ending"]
        for s in r["stagesCleared"]:
            cleared[s] += 1
        if r["report"]:
            reports += 1
            print(f"soak: run {index}: {r['report']} (kept in {args.out}/run{index:05d})", flush=True)
        index += 1
    print(f"soak: {runs} runs, {frames} frames, {reports} reports; {len(combos)} of 24 level/loadout/practice "
          f"combinations; scenes seen: {', '.join(SCENES[s] for s in sorted(scenes))}")
    print(f"soak: stages cleared: stage 1 {cleared[1]}, stage 2 {cleared[2]}, stage 3 {cleared[3]} runs; "
          f"stage 3 boss reached in {boss3} runs; the ending in {endings} runs")
    return 1 if reports else 0


if __name__ == "__main__":
    sys.exit(main())
