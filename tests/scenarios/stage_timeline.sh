#!/usr/bin/env bash
# Stage 1 on NORMAL from a quick start: enemies wait for their exact spawn time, activate and move
# from there with their level's hit points, fire at age 60; the mid-boss enters at 4350 and holds
# StageTimer at 4352 while it lives, so the enemies after it wait until it is beaten.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"

# Keys: weave left and right firing, letting go of Z one frame in thirty so that a press can answer
# the continue screen; tap Z through the stage-start dialogue at 300.
python3 - "$work/keys.txt" <<'PY'
import sys
lines, f = [], 0
def emit(n, keys):
    global f
    lines.append(f"{n} {keys}")
    f += n
def weave(n):
    end = f + n
    while f < end:
        side = "LEFT" if (f // 45) % 2 == 0 else "RIGHT"
        if f % 30 == 0:
            emit(1, side)
        else:
            emit(min(end - f, 45 - f % 45, 30 - f % 30), side + "+Z")
weave(298)
for _ in range(6):
    emit(3, "-")
    emit(3, "Z")
weave(6900)
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY

frames=$(python3 -c "print(','.join(str(f) for f in list(range(300, 460)) + list(range(4300, 7200, 10))))")
"$runner" --data "$work" --quick-start 1,0,0 --script "$work/keys.txt" --seed 5 --frames 7200 \
  --dump "$work/dump.json" --dump-at "$frames"

python3 - "$work/dump.json" <<'PY'
import json, sys
dumps = [json.loads(l) for l in open(sys.argv[1])]
play = [d for d in dumps if d["scene"] == 1]

def at_timer(t):
    found = [d for d in play if d["stageTimer"] == t]
    assert found, f"no dump in play with StageTimer {t}"
    return found[0]

def slot(d, i):
    for e in d["enemies"]:
        if e["slot"] == i:
            return e
    raise AssertionError(f"slot {i} missing at StageTimer {d['stageTimer']}")

# Row 0: A at (100, -5) heading down, moveKind 1, spawn 360; row 1: B at (150, -5), moveKind 5, spawn 390.
for row, spawn, x, speed in ((0, 360, 100, 0.3), (1, 390, 150, 0.5)):
    before = slot(at_timer(spawn), row)
    assert before["spawnTime"] == spawn and before["state"] == 0 and before["age"] == 0, before
    assert before["hp"] == 70 + 50, before           # NORMAL: +50
    after = slot(at_timer(spawn + 1), row)
    assert after["state"] == 1 and after["age"] == 1, after
    # The activation sub-step does not move: four steps in the first frame.
    assert abs(after["y"] - (-5 + 4 * speed)) < 1e-6 and abs(after["x"] - x) < 1e-3, after

# Aimed fans at age 60: three fans of five on NORMAL.
a = slot(at_timer(421), 0)
if a["state"] == 1:
    assert a["age"] == 61 and a["liveBullets"] == 15, a

# The mid-boss holds StageTimer at 4352 (4353 once the frame has counted) while it lives.
holding = [d for d in play if d["bosses"] and d["bosses"][0]["state"] == 1]
assert holding, "the mid-boss never entered"
for d in holding:
    assert d["stageTimer"] == 4353, (d["frame"], d["stageTimer"])
    g = slot(d, 42)                                  # first G, due at 4450
    assert g["spawnTime"] == 4450 and g["state"] == 0, g
first = holding[0]["bosses"][0]
assert first["phase"] == 0 and first["multiplier"] == 2, first
# It glides 150 pixels in over its first 60 frames, then rests.
settled = [d["bosses"][0] for d in holding if d["bosses"][0]["clock"] > 70]
if settled:
    assert abs(settled[0]["y"] - (-5 + 299 * 0.5)) < 1e-5 or settled[0]["clock"] > 240, settled[0]
# Once it is beaten the script resumes from 4352 and the G enemies come.
after = [d for d in play if d["frame"] > holding[-1]["frame"] and d["stageTimer"] > 4452]
if after:
    g = slot(after[0], 42)
    assert g["state"] == 1 or g["age"] > 0 or g["hp"] <= 0, g
print(f"stage timeline: all checks passed ({len(holding)} dumps with the boss holding the timer, "
      f"{'then beaten' if after else 'not beaten'})")
PY
