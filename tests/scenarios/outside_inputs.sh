#!/usr/bin/env bash
# What the game is pointed at from outside never hangs it nor passes for success: a FIFO or a device
# given as the settings file, key script or replay, or in place of hiscore.dat or a replay in the
# replay folder, is named in one line (or passed over) and never waited on; a replay whose header
# claims another end than its keys play to fails --verify. In the window: a FIFO as the controller
# mapping file, a screenshot written past a file size limit (a full disk), and a fontconfig that
# offers no font at all.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
build="$(cd "$(dirname "$runner")" && pwd)"
export LIBGL_ALWAYS_SOFTWARE=1
mkfifo "$work/fifo"

# Runs the runner with a time limit; sets code and err (the stderr text).
run() {
  set +e
  timeout 60 "$@" 2>"$work/err.txt" </dev/null
  code=$?
  set -e
  err="$(cat "$work/err.txt")"
  [ "$code" -ne 124 ] || fail "$* hung"
}
one_line_exit() {  # expected exit code, text the line holds, command...
  local want="$1" says="$2"
  shift 2
  run "$@"
  [ "$code" -eq "$want" ] || fail "$*: exit $code, not $want ($err)"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$*: not one line: $err"
  [[ "$err" == *"$says"* ]] || fail "$*: the line does not say '$says': $err"
}

one_line_exit 2 "not a regular file" "$runner" --data "$work" --config "$work/fifo" --frames 5
one_line_exit 2 "not a regular file" "$runner" --data "$work" --config /dev/zero --frames 5
one_line_exit 2 "not a regular file" "$runner" --data "$work" --script "$work/fifo" --frames 5
one_line_exit 2 "not a regular file" "$runner" --data "$work" --script /dev/zero --frames 5
one_line_exit 2 "not a regular file" "$runner" --data "$work" --replay "$work/fifo" --verify
one_line_exit 2 "No such file" "$runner" --data "$work" --config "$work/none.ini" --frames 5

# hiscore.dat a FIFO, then a link to /dev/zero: the defaults, said once each way, and left in place
# (the runner's exit 4: the scores were not saved).
for kind in fifo zero; do
  rm -f "$work/hiscore.dat"
  if [ "$kind" = fifo ]; then mkfifo "$work/hiscore.dat"; else ln -s /dev/zero "$work/hiscore.dat"; fi
  run "$runner" --data "$work" --frames 5 --dump "$work/dump.json"
  [ "$code" -eq 4 ] || fail "hiscore.dat as $kind: exit $code ($err)"
  [[ "$err" == *"cannot read the high scores"*"not a regular file"* ]] || fail "hiscore.dat as $kind, read: $err"
  [[ "$err" == *"not saved"*"not a regular file"* ]] || fail "hiscore.dat as $kind, write: $err"
  grep -q '"hiscore":\[0,0,0\]' "$work/dump.json" || fail "hiscore.dat as $kind: not the default scores"
  if [ "$kind" = fifo ]; then [ -p "$work/hiscore.dat" ] || fail "the FIFO was replaced"; fi
  if [ "$kind" = zero ]; then [ -L "$work/hiscore.dat" ] || fail "the link was replaced"; fi
done
rm -f "$work/hiscore.dat"

# A FIFO among the replays: the game's end saves its replay and prunes the folder all the same.
mkdir "$work/replays"
mkfifo "$work/replays/stuck.wfr"
run "$runner" --data "$work" --replay-dir "$work/replays" --quick-start 0,0,1 --frames 30
[ "$code" -eq 0 ] || fail "a FIFO among the replays: exit $code ($err)"
[ "$(find "$work/replays" -name '*.wfr' -type f | wc -l)" -eq 1 ] || fail "the game's replay was not saved"

# A replay whose header claims another final score and stage than its game reaches.
saved="$(find "$work/replays" -name '*.wfr' -type f)"
run "$runner" --data "$work" --replay "$saved" --verify
[ "$code" -eq 0 ] || fail "the untouched replay does not verify ($err)"
PYTHONPATH="$(dirname "$0")/lib" python3 - "$saved" "$work/claims.wfr" <<'PY'
import struct, sys
from replay_layout import varint
data = bytearray(open(sys.argv[1], "rb").read())
length, at = varint(data, 8 + 2)
at += length + 3 + 4 + 8                      # version, level/loadout/practice, seed, date
data[at:at + 5] = struct.pack("<iB", 99999999, 3)
open(sys.argv[2], "wb").write(data)
PY
run "$runner" --data "$work" --replay "$work/claims.wfr" --verify
[ "$code" -eq 1 ] || fail "a replay with a false final score verified (exit $code)"
[[ "$err" == *"claims a final score of 99,999,999 at stage 3"* ]] || fail "the false claim is not named: $err"

# In the window (the real game under Xvfb).
game="$build/wandfire"
if [ ! -x "$game" ] || ! command -v xvfb-run >/dev/null; then
  echo "outside inputs: window checks skipped (no game or no xvfb-run)"
  exit 0
fi
in_window() { run timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }
printf '[pad]\nmappings = %s\n' "$work/fifo" >"$work/pad.ini"
in_window "$game" --data "$work" --windowed --config "$work/pad.ini" --frames 5
[ "$code" -eq 0 ] || fail "a FIFO as the mapping file: exit $code ($err)"
[[ "$err" == *"controller mappings"*"not a regular file"* ]] || fail "the mapping FIFO is not named: $err"

# A screenshot that cannot be written whole (16 KB file size limit) is an error, and leaves no file.
set +e
(trap '' XFSZ; ulimit -f 16; export MESA_SHADER_CACHE_DISABLE=true; exec timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" "$game" --data "$work" \
  --windowed --frames 45 --screenshot "$work/shot.png" --screenshot-at 40) 2>"$work/err.txt"
code=$?
set -e
err="$(cat "$work/err.txt")"
[[ "$err" == *"could not write the screenshot"* ]] || fail "a failed screenshot was not reported (exit $code): $err"
[ ! -e "$work/shot.png" ] || fail "a failed screenshot left $(stat -c %s "$work/shot.png") bytes"
if find "$work" -maxdepth 1 -name '.wandfire-png-*' | grep -q .; then fail "a failed screenshot left its temporary file"; fi

# No font at all: one clear line at once, not a loading screen for good.
mkdir "$work/fc-cache"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' "$work/fc-cache" >"$work/fonts.conf"
FONTCONFIG_FILE="$work/fonts.conf" in_window "$game" --data "$work" --windowed --frames 600
[ "$code" -ne 0 ] || fail "without any font the game ran on"
[[ "$(head -n 1 "$work/err.txt")" == *"no usable font"* ]] || fail "without any font: $err"
echo "outside inputs: all checks passed"
