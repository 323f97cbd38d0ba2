#!/usr/bin/env bash
# From the title through the level and loadout choices into play with a key script, then pause and
# back to the title: the scene, level, loadout and the frames at which each change happens.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"

# Frame 60 is the first with input on the title; a choice takes effect 30 frames after its Z.
#  60 Z     "Game Start"            -> level choice from frame 91 (input from 120)
# 120 DOWN, 121 Z  "NORMAL"         -> loadout choice from frame 152 (input from 181)
# 181 DOWN, 182 Z  Laser            -> takes effect at 212, the game starts in frame 213
# 270 ESC   pause after 57 play frames
# 275/277 DOWN, 279 Z, 281 Z        "タイトルに戻る", confirmed
cat >"$work/keys.txt" <<'KEYS'
59 -
1 Z
59 -
1 DOWN
1 Z
59 -
1 DOWN
1 Z
87 -
1 ESC
4 -
1 DOWN
1 -
1 DOWN
1 -
1 Z
1 -
1 Z
10 -
KEYS
"$runner" --data "$work" --script "$work/keys.txt" --seed 5 --dump "$work/run.json" \
  --dump-at 212,213,214,270,275,280,281 || fail "runner exit code $?"
python3 - "$work/run.json" <<'PY' || fail "dump check"
import json, sys
d = {}
for line in open(sys.argv[1]):
    j = json.loads(line)
    d.setdefault(j["frame"], j)
def check(frame, **want):
    got = {k: d[frame][k] for k in want}
    assert got == want, "frame %d: %s, expected %s" % (frame, got, want)
check(212, scene=0)
check(213, scene=1, difficulty=1, loadout=1, practiceStage=0, currentStage=1, continuesLeft=3,
      stageTimer=0, score=0)
check(214, scene=1, stageTimer=1)
check(270, scene=2, stageTimer=57)
check(275, scene=2, stageTimer=57)
check(280, scene=2, stageTimer=57)
check(281, scene=0)
assert max(d) == 291, max(d)
PY
echo "ok"
