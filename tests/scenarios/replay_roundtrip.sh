#!/usr/bin/env bash
# Replays end to end: a scripted game recorded with --record plays back with --replay to the same
# dumps at every listed frame and passes --verify; every game lands in the replay folder, a retry
# starting a new replay that verifies too; damaged, empty, random and foreign files are refused
# with one line (exit 2) or a desync (exit 1), never a crash.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"

# Practice of stage 1: moves, fire, a deployment, a bomb, a pause and resume, then more fire.
printf '40 RIGHT+Z\n30 UP+Z\n1 A\n60 LEFT+SHIFT+Z\n1 X\n90 Z\n1 ESC\n20 -\n1 Z\n120 DOWN+Z\n250 LEFT+UP+Z\n' \
  >"$work/game.txt"
frames=1,59,60,61,130,200,235,400,614
"$runner" --data "$work" --quick-start 1,1,1 --script "$work/game.txt" --seed 11 \
  --record "$work/game.wfr" --dump "$work/scripted.json" --dump-at "$frames"
[ -s "$work/game.wfr" ] || fail "--record wrote no replay"
ls "$XDG_DATA_HOME/wandfire/replays/"*.wfr >/dev/null || fail "the game was not saved to the replay folder"
rm -f "$work/hiscore.dat"
"$runner" --data "$work" --replay "$work/game.wfr" --verify --dump "$work/replayed.json" --dump-at "$frames" \
  || fail "--verify of an untouched replay failed"
cmp "$work/scripted.json" "$work/replayed.json" || fail "the replay's dumps differ from the scripted run's"
[ "$(wc -l <"$work/replayed.json")" -eq 10 ] || fail "expected nine listed dumps and the final one"

# A retry starts a new replay, which plays back on its own; --record keeps the last game.
rm -rf "$XDG_DATA_HOME" "$work/hiscore.dat"
printf '100 Z+LEFT\n1 ESC\n1 DOWN\n1 -\n1 Z\n1 -\n1 Z\n200 Z+RIGHT\n' >"$work/retry.txt"
"$runner" --data "$work" --quick-start 2,0,0 --script "$work/retry.txt" --record "$work/retry.wfr"
count=$(ls "$XDG_DATA_HOME/wandfire/replays/"*.wfr | wc -l)
[ "$count" -eq 2 ] || fail "expected two replays (before and after the retry), found $count"
for f in "$XDG_DATA_HOME/wandfire/replays/"*.wfr; do
  "$runner" --data "$work" --replay "$f" --verify || fail "saved replay $(basename "$f") does not verify"
done
"$runner" --data "$work" --replay "$work/retry.wfr" --verify --dump "$work/retry.json"
python3 - "$work/retry.json" <<'PY'
import json, sys
final = json.loads(open(sys.argv[1]).readlines()[-1])
assert (final["frame"], final["scene"], final["playFrameCounter"]) == (200, 1, 200), final["frame"]
PY

# A replay that cannot be saved costs one line, never the game or hiscore.dat; an explicit --record
# that cannot be written, or that has no game to write, is an error.
rm -f "$work/hiscore.dat"
touch "$work/not-a-folder"
"$runner" --data "$work" --quick-start 0,0,1 --frames 20 --replay-dir "$work/not-a-folder" 2>"$work/err.txt" \
  || fail "an unsavable replay failed the run"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] && grep -q "not saved" "$work/err.txt" || fail "expected one line: $(cat "$work/err.txt")"
[ -s "$work/hiscore.dat" ] || fail "hiscore.dat was not written"
expect_refused() {  # exit code, then runner options
  local want="$1"
  shift
  set +e
  "$runner" --data "$work" "$@" 2>"$work/err.txt"
  local code=$?
  set -e
  [ "$code" -eq "$want" ] && [ "$(wc -l <"$work/err.txt")" -eq 1 ] \
    || fail "$*: exit $code (wanted $want) with: $(cat "$work/err.txt")"
}
expect_refused 2 --quick-start 0,0,1 --frames 5 --record "$work/no/such/folder/x.wfr"
expect_refused 1 --frames 5 --record "$work/nothing.wfr"
[ ! -e "$work/nothing.wfr" ] || fail "--record without a game still wrote a file"
expect_refused 2 --verify --frames 5
expect_refused 2 --replay "$work/game.wfr" --script "$work/game.txt"

# Damaged copies: every byte flipped in turn over a sample of positions, and each key run changed.
PYTHONPATH="$(dirname "$0")/lib" python3 - "$work/game.wfr" "$work/damaged" <<'PY'
import os, random, sys
from replay_layout import layout
data = open(sys.argv[1], "rb").read()
out = sys.argv[2]
os.mkdir(out)
_, keys = layout(data)
# A changed key bit in the first runs must show as a desync.
for i, pos in enumerate(keys[:6]):
    d = bytearray(data); d[pos] ^= 0x01
    open(f"{out}/key{i}.wfr", "wb").write(d)
for pos in range(0, len(data), max(1, len(data) // 25)):
    d = bytearray(data); d[pos] ^= 0xFF
    open(f"{out}/byte{pos}.wfr", "wb").write(d)
open(f"{out}/truncated.wfr", "wb").write(data[:len(data) // 2])
open(f"{out}/longer.wfr", "wb").write(data + b"\0")
open(f"{out}/empty.wfr", "wb").write(b"")
open(f"{out}/random.wfr", "wb").write(bytes(random.Random(3).randrange(256) for _ in range(5000)))
open(f"{out}/text.wfr", "wb").write(b"100 Z\n")
PY
for f in "$work/damaged/"*.wfr; do
  name=$(basename "$f" .wfr)
  set +e
  "$runner" --data "$work" --replay "$f" --verify --dump "$work/damaged.json" 2>"$work/err.txt"
  code=$?
  set -e
  lines=$(wc -l <"$work/err.txt")
  case "$code" in
    1) grep -q "^wandfire: desync at frame [0-9]*$\|^wandfire: the replay claims a final score" "$work/err.txt" ||
         fail "$name: exit 1 without a desync or claim line" ;;
    2) [ "$lines" -eq 1 ] || fail "$name: exit 2 with $lines lines on stderr"
       [ ! -e "$work/damaged.json" ] || fail "$name: a refused replay still wrote its dump" ;;
    0) case "$name" in byte*) ;; *) fail "$name: a damaged replay verified" ;; esac ;;
    *) fail "$name: exit code $code" ;;
  esac
  case "$name" in key*) [ "$code" -eq 1 ] || fail "$name: a changed key gave exit $code, not a desync" ;; esac
  case "$name" in empty|random|text|truncated|longer) [ "$code" -eq 2 ] || fail "$name: exit $code, not 2" ;; esac
  rm -f "$work/damaged.json"
done
echo "replay round trip: all checks passed"
