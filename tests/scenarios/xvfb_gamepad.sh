#!/usr/bin/env bash
# A gamepad end to end, without hardware: the game built with a virtual SDL pad plugged in after
# play has begun (tests/sdl/virtual_pad_hook.cpp says what it does in which frame). The stick moves
# the ship, a nudge inside the dead zone does not, the south button shoots, Start pauses, and
# unplugging the pad is noticed.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
game="$(dirname "$runner")/wandfire-virtual-pad"
[ -x "$game" ] || fail "the game with the virtual pad $game was not built"
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (tools/setup.sh installs it)"
export LIBGL_ALWAYS_SOFTWARE=1
# Pad events count whether or not the window has the focus (there is no window manager to give it).
export SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1

timeout 600 xvfb-run -a -s "-screen 0 1024x768x24" \
  "$game" --data "$work" --windowed --quick-start 1,0,0 --seed 5 --frames 120 \
  --dump "$work/pad.json" --dump-at 19,39,59,89,99,100,101 2>"$work/pad.err" \
  || fail "game run failed: $(cat "$work/pad.err")"
grep -q "gamepad connected: Wandfire test pad" "$work/pad.err" || fail "no connection seen: $(cat "$work/pad.err")"
grep -q "gamepad disconnected: Wandfire test pad" "$work/pad.err" || fail "no disconnection seen"
python3 - "$work/pad.json" <<'PY' || fail "dump check"
import json, sys
d = {}
for line in open(sys.argv[1]):
    j = json.loads(line)
    d.setdefault(j["frame"], j)
x = {f: d[f]["player"]["x"] for f in (19, 39, 59)}
assert x[39] - x[19] > 100, f"the stick did not move the ship right: {x}"
assert x[59] == x[39], f"a nudge inside the dead zone moved the ship: {x}"
assert d[59]["player"]["liveShots"] == 0 and d[89]["player"]["liveShots"] > 0, "south did not shoot"
assert [d[f]["scene"] for f in (99, 100, 101)] == [1, 2, 2], "Start did not pause"
print(f"ship x {x[19]} -> {x[39]} -> {x[59]}, {d[89]['player']['liveShots']} shots, paused at frame 100")
PY
echo "gamepad: all checks passed"
