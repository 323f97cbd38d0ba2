#!/usr/bin/env bash
# A replay watched in the real window under Xvfb: the regression game with a continue plays to the
# same hashes (--verify), then the window goes back to the title menu and on with the player's own
# keys, and "hiscore.dat" stays as it was. (That a watched clear earns no score is checked headless
# by tests/replays/check_replay.sh; a whole stage in real time would take minutes here.)
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
game="$(dirname "$runner")/wandfire"
[ -x "$game" ] || fail "the game $game was not built"
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (tools/setup.sh installs it)"
export LIBGL_ALWAYS_SOFTWARE=1
replay="$(cd "$(dirname "$0")/../replays" && pwd)/continue.wfr"
frames=$(python3 "$(dirname "$0")/lib/replay_layout.py" "$replay")
printf '0\n0\n0\n0\n-1\n-1\n0\n-1\n-1\n0\n-1\n-1\n' >"$work/hiscore.dat"
cp "$work/hiscore.dat" "$work/before.dat"
timeout 600 xvfb-run -a -s "-screen 0 1024x768x24" "$game" --data "$work" --windowed --replay "$replay" --verify \
  --frames "$((frames + 30))" --dump "$work/dump.json" --dump-at "$frames" 2>"$work/err.txt" \
  || fail "window playback failed: $(cat "$work/err.txt")"
python3 - "$work/dump.json" "$frames" <<'PY'
import json, sys
at_end, final = [json.loads(l) for l in open(sys.argv[1])]
assert at_end["frame"] == int(sys.argv[2]) and at_end["continuesLeft"] < 3, "the continue did not play out"
assert at_end["scene"] == 0 and final["scene"] == 0, "the window did not go back to the title"
PY
cmp -s "$work/hiscore.dat" "$work/before.dat" || fail "watching a replay changed hiscore.dat"
echo "replay window: all checks passed"
