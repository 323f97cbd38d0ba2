#!/usr/bin/env bash
# A lost window focus during play pauses the game in that very frame, exactly as Escape does (the
# dumps of the two runs agree frame for frame); on the title screen it changes nothing.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"

run() {  # name, script text, extra options...
  local name="$1" keys="$2"
  shift 2
  printf "$keys" >"$work/$name.txt"
  "$runner" --data "$work" --script "$work/$name.txt" --seed 5 --dump "$work/$name.json" "$@" \
    || fail "$name: runner exit code $?"
}
run focus '30 -\n1 FOCUSOUT\n20 -\n' --quick-start 1,0,0 --dump-at 30,31,32,40
run escape '30 -\n1 ESC\n20 -\n' --quick-start 1,0,0 --dump-at 30,31,32,40
run title '70 -\n1 FOCUSOUT\n20 -\n' --dump-at 70,71,80

python3 - "$work" <<'PY' || fail "dump check"
import json, sys
work = sys.argv[1]
def load(name):
    return [json.loads(line) for line in open(f"{work}/{name}.json")]
focus, escape, title = load("focus"), load("escape"), load("title")
by_frame = {d["frame"]: d for d in focus}
assert (by_frame[30]["scene"], by_frame[31]["scene"]) == (1, 2), [by_frame[f]["scene"] for f in (30, 31)]
assert by_frame[40]["stageTimer"] == by_frame[31]["stageTimer"] == 31, "play stands still in the pause"
assert focus == escape, "a lost focus and Escape differ"
assert all(d["scene"] == 0 for d in title), [d["scene"] for d in title]
PY
echo "ok"
