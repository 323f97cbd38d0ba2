#!/usr/bin/env bash
# The headless runner's command line and main loop: option errors, frame counts, dumps, quick start,
# the high-score file written at exit, and the same game from the same script and seed.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"

# Bad options: one line on stderr, exit code 2, nothing written.
for args in "--frames abc" "--quick-start 3,0,0" "--quick-start 0,0" "--dump-at 5,x" "--seed" "--bogus" \
            "--script $work/missing.txt" "--script $work" "--data $work/missing-dir --frames 1" "--screenshot $work/s.png --screenshot-at 1"; do
  set +e
  # shellcheck disable=SC2086
  "$runner" --data "$work" --dump "$work/bad.json" $args 2>"$work/err.txt"
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "'$args' gave exit code $rc"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "'$args' printed: $(cat "$work/err.txt")"
  [ ! -s "$work/bad.json" ] || fail "'$args' wrote a dump"
  [ ! -e "$work/hiscore.dat" ] || fail "'$args' wrote hiscore.dat"
done
printf '2 UP+Q\n' >"$work/badscript.txt"
set +e
"$runner" --data "$work" --script "$work/badscript.txt" 2>"$work/err.txt"; rc=$?
set -e
[ "$rc" -eq 2 ] && grep -q "line 1" "$work/err.txt" || fail "bad script line not reported: $(cat "$work/err.txt")"

# Frames and dumps: the title for 130 frames, then shutdown writes the high-score defaults.
"$runner" --data "$work" --frames 130 --dump "$work/title.json" --dump-at 1,130
python3 - "$work/title.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert [l["frame"] for l in lines] == [1, 130, 130], [l["frame"] for l in lines]
for l in lines:
    assert l["loadingFrames"] >= 231, l["loadingFrames"]
    assert l["scene"] == 0
    assert l["hiscore"] == [0, 0, 0]
    assert l["practiceBest"] == [[0, 0, 0], [-1, -1, -1], [-1, -1, -1]], l["practiceBest"]
PY
printf '0\n0\n0\n0\n-1\n-1\n0\n-1\n-1\n0\n-1\n-1\n' | cmp - "$work/hiscore.dat" || fail "hiscore.dat defaults"

# Quick start of a practice game of stage 2: the stage timer counts displayed play frames.
"$runner" --data "$work" --quick-start 1,1,2 --frames 100 --seed 3 --dump "$work/play.json" --dump-at 50
python3 - "$work/play.json" <<'PY'
import json, sys
a, b = [json.loads(l) for l in open(sys.argv[1])]
assert a["scene"] == 1 and a["currentStage"] == 2 and a["practiceStage"] == 2, a
assert a["difficulty"] == 1 and a["loadout"] == 1 and a["continuesLeft"] == 0, a
assert a["stageTimer"] == 50 and a["playFrameCounter"] == 50, a
assert b["stageTimer"] == 100 and b["frame"] == 100, b
PY

# The same keys and seed give the same game.
printf '# weave and fire\n40 UP+Z\n30 LEFT+Z+SHIFT\n30 RIGHT+Z\n20 -\n60 DOWN+LEFT+Z\n' >"$work/keys.txt"
for run in 1 2; do
  "$runner" --data "$work" --quick-start 2,0,0 --script "$work/keys.txt" --seed 11 \
    --dump "$work/run$run.json" --dump-at 60,120,180
done
cmp "$work/run1.json" "$work/run2.json" || fail "two runs with the same script and seed differ"
python3 - "$work/run1.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert lines[-1]["frame"] == 180, lines[-1]["frame"]   # the runner stops when the script ends
PY
echo "spine runner: all checks passed"
