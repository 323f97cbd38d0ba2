#!/usr/bin/env bash
# The ship end to end on the headless runner: held arrows at both speeds with the wall clamp, Sword
# volleys, Laser beams, a deployment and the Luna blaster holding the ship, checked against a model
# of the movement, volley and bomb rules worked out in python.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"

# Sword, practice of stage 1: move right into the wall, slow up, diagonal up-left, then fire.
printf '30 RIGHT\n10 RIGHT\n20 UP+SHIFT\n20 UP+LEFT\n12 Z\n8 -\n' >"$work/sword.txt"
"$runner" --data "$work" --quick-start 0,0,1 --script "$work/sword.txt" --seed 5 \
  --dump "$work/sword.json" --dump-at 30,40,60,80,92,100
python3 - "$work/sword.json" <<'PY'
import json, math, sys
dumps = {d["frame"]: d for d in map(json.loads, open(sys.argv[1]))}

# Model: five sub-steps a frame; straight 1.5 x 0.8, diagonal 1.5 x 0.5656854250000001, a third with
# SHIFT; clamp to 40..430 and 47..553.
segments = [(30, "R"), (10, "R"), (20, "US"), (20, "UL"), (12, "Z"), (8, "")]
x, y, frame = 235.0, 500.0, 0
fire_counter, blades = 0, []
expected = {}
for frames, keys in segments:
    for _ in range(frames):
        frame += 1
        h = (-1 if "L" in keys else 0) + (1 if "R" in keys else 0)
        v = (-1 if "U" in keys else 0) + (1 if "D" in keys else 0)
        base = 0.5 if "S" in keys else 1.5
        step = base * 0.5656854250000001 if h and v else base * 0.8
        for sub in range(5):
            x += h * step
            y += v * step
            y = min(max(y, 47), 553)
            x = min(max(x, 40), 430)
            if sub == 4 and "Z" in keys and fire_counter > 3:
                blades.append([x, y])   # M-Power 0: stream 0 only
                fire_counter = 0
            for b in blades:
                b[0] += math.cos(-1.570796) * 5
                b[1] += math.sin(-1.570796) * 5
            blades = [b for b in blades if -20 <= b[0] <= 490 and -20 <= b[1] <= 620]
            if sub == 4:
                fire_counter += 1
        expected[frame] = (x, y, len(blades))

for frame, d in sorted(dumps.items()):
    if frame not in expected:
        continue
    p = d["player"]
    ex, ey, shots = expected[frame]
    assert abs(p["x"] - ex) < 1e-9 and abs(p["y"] - ey) < 1e-9, (frame, p["x"], p["y"], ex, ey)
    assert p["liveShots"] == shots, (frame, p["liveShots"], shots)
    assert p["lives"] == 3 and p["bombs"] == 3 and p["present"] == 1, (frame, p)
    assert p["invulnTimer"] == 150 - frame, (frame, p["invulnTimer"])
assert dumps[40]["player"]["x"] == 430.0, dumps[40]["player"]["x"]
assert dumps[92]["player"]["liveShots"] == 3 and dumps[100]["player"]["liveShots"] == 2
PY

# Laser, practice of stage 2 (M-Power 50): three beams, a deployment for 20, then once the start
# invulnerability is over the Luna blaster holds the ship against the up arrow.
printf '5 Z\n1 A\n144 -\n1 X\n30 UP\n' >"$work/laser.txt"
"$runner" --data "$work" --quick-start 0,1,2 --script "$work/laser.txt" --seed 5 \
  --dump "$work/laser.json" --dump-at 5,6,10,150,151,181
python3 - "$work/laser.json" <<'PY'
import json, sys
d = {j["frame"]: j for j in map(json.loads, open(sys.argv[1]))}
p = {f: j["player"] for f, j in d.items()}
assert p[5]["liveShots"] == 3, p[5]
assert p[6]["activeDeployments"] == 1 and p[6]["mPower"] == 30, p[6]
assert d[6]["subWeaponUses"] == 1, d[6]
assert p[10]["liveShots"] == 0, p[10]
assert p[150]["invulnTimer"] == 0 and p[150]["bombs"] == 3, p[150]
assert p[151]["bombActive"] == 1 and p[151]["bombs"] == 2 and p[151]["bombTimer"] == 399, p[151]
assert p[151]["invulnTimer"] == 399 and d[151]["bombUses"] == 1, p[151]
assert (p[181]["x"], p[181]["y"]) == (p[150]["x"], p[150]["y"]), (p[150], p[181])
assert p[181]["bombTimer"] == 369, p[181]
# M-Power 30 after the deployment recovers one point at sub-step 601 (frame 121) while below 40.
assert p[150]["mPower"] == 31, p[150]
assert all(q["lives"] == 3 and q["present"] == 1 for q in p.values()), p
PY
echo "player moves: all checks passed"
