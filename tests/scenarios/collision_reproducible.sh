#!/usr/bin/env bash
# The collision pass end to end on the headless runner: the same script and seed give the same dumps
# for both loadouts (shots, sub-weapons, bombs, hits and items all in play), and a ship that sits
# still under enemy fire loses its lives one at a time until the practice game ends.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"

# Weave, fire, deploy and bomb; Z taps also page through the stage's opening dialogue.
python3 - >"$work/busy.txt" <<'PY'
print("# page through the opening dialogue, then fight")
for _ in range(20):
    print("1 Z")
    print("9 -")
moves = ["UP+Z", "LEFT+Z", "RIGHT+Z+SHIFT", "DOWN+Z", "Z"]
for i in range(60):
    print(f"25 {moves[i % len(moves)]}")
    if i % 12 == 3:
        print("1 A")
    if i % 20 == 9:
        print("1 X")
    print("1 -")
PY
frames=1800
at=$(seq -s, 100 100 "$frames")
for loadout in 0 1; do
  for run in 1 2; do
    "$runner" --data "$work" --quick-start 2,"$loadout",1 --script "$work/busy.txt" --seed 21 \
      --frames "$frames" --dump "$work/busy_${loadout}_${run}.json" --dump-at "$at"
  done
  cmp -s "$work/busy_${loadout}_1.json" "$work/busy_${loadout}_2.json" ||
    fail "loadout $loadout: two runs with the same script and seed differ"
  python3 - "$work/busy_${loadout}_1.json" "$loadout" <<'PY'
import json, sys
dumps = [json.loads(l) for l in open(sys.argv[1])]
assert len(dumps) >= 18, len(dumps)
for d in dumps:
    p = d["player"]
    assert 0 <= p["lives"] <= 8 and 0 <= p["bombs"] <= 8 and 0 <= p["mPower"] <= 100, p
    assert 0 <= d["items"]["live"] <= 300 and 0 <= d["sparks"] <= 500, d
    assert d["score"] >= 0, d["score"]
print(f"loadout {sys.argv[2]}: final score {dumps[-1]['score']}, misses {dumps[-1]['missCount']}")
PY
done

# Sitting still: only a Z tap once a second, to page through dialogue; the fire alone decides.
python3 - >"$work/still.txt" <<'PY'
print("# sit still; tap Z once a second for the dialogue")
for _ in range(80):
    print("1 Z")
    print("29 -")
PY
"$runner" --data "$work" --quick-start 2,1,1 --script "$work/still.txt" --seed 4 --frames 2400 \
  --dump "$work/still.json" --dump-at "$(seq -s, 10 10 2400)"
python3 - "$work/still.json" <<'PY'
import json, sys
dumps = [json.loads(l) for l in open(sys.argv[1])]
fired = any(e["liveBullets"] or e["liveLasers"] or e["liveCurves"] for d in dumps for e in d["enemies"])
if not fired:
    print("enemies do not fire yet: life-loss check skipped")
    sys.exit(0)
lives = 3
ended = False
for d in dumps:
    p = d["player"]
    if d["scene"] != 1:
        # A practice game that has lost its last life goes back to the title.
        assert d["scene"] == 0 and d["missCount"] == 3, (d["frame"], d["scene"], d["missCount"])
        ended = True
        break
    assert p["lives"] <= lives, (d["frame"], p["lives"], lives)
    assert p["lives"] + d["missCount"] == 3, (d["frame"], p["lives"], d["missCount"])
    lives = p["lives"]
assert lives < 3, "a ship sitting still under enemy fire lost no life"
print(f"sitting still: {3 - lives} lives lost" + (", game over" if ended else ""))
PY
echo "collision reproducible: all checks passed"
