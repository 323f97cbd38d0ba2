#!/usr/bin/env bash
# Plays one regression replay back on the headless runner: every state hash must match (--verify)
# and the final dump must equal the line stored beside the replay. A stage replay must also clear
# its stage, the continue replay must use a continue, and watching earns no score: the
# "hiscore.dat" written at the end holds the defaults it started from.
# Arguments: runner, data directory, replay file.
set -euo pipefail
replay="$3"
source "$(dirname "$0")/../scenarios/lib/scenario_setup.sh" "$1" "$2"
expected="${replay%.wfr}.expected"
"$runner" --data "$work" --replay "$replay" --verify --dump "$work/dump.json" \
  || fail "$(basename "$replay") no longer plays back as recorded (refresh on purpose: make refresh-replays)"
tail -1 "$work/dump.json" >"$work/final.json"
cmp -s "$work/final.json" "$expected" || fail "$(basename "$replay"): the final dump differs from $(basename "$expected")"
python3 - "$work/final.json" "$(basename "$replay" .wfr)" <<'PY'
import json, sys
d, name = json.load(open(sys.argv[1])), sys.argv[2]
if name.startswith("stage"):
    stage = int(name[5])
    assert d["scene"] == 0 and d["practiceStage"] == stage and d["player"]["present"] == 1, name
    assert d["practiceBest"][stage - 1][d["difficulty"]] == d["score"] > 0, (name, d["practiceBest"], d["score"])
if name.startswith("continue"):
    assert d["practiceStage"] == 0 and d["continuesLeft"] < 3, (name, d["continuesLeft"])
PY
[ "$(tr '\n' ' ' <"$work/hiscore.dat")" = "0 0 0 0 -1 -1 0 -1 -1 0 -1 -1 " ] \
  || fail "$(basename "$replay"): watching the replay changed hiscore.dat"
echo "$(basename "$replay"): plays back as recorded"
