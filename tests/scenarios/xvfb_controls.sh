#!/usr/bin/env bash
# The window's own keys and the focus pause in the real game under Xvfb, without a window manager:
# Alt+Enter and F11 make the window cover the screen and back, a window resized to 1600x1200 shows
# the game scaled to fill it, F12 saves the 800x600 frame as a PNG, and moving the focus to another
# window during play pauses the game.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
game="$(dirname "$runner")/wandfire"
[ -x "$game" ] || fail "the game $game was not built"
for tool in xvfb-run xdotool xwininfo import compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
export LIBGL_ALWAYS_SOFTWARE=1

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
work="$1" game="$2"
fail() { echo "FAIL: $*"; exit 1; }
export XDG_DATA_HOME="$work/data-home" XDG_CONFIG_HOME="$work/config-home"
unset XDG_PICTURES_DIR

# Waits up to a minute for a condition (a shell command) to hold.
await() {
  for _ in $(seq 600); do eval "$1" && return 0; sleep 0.1; done
  fail "gave up waiting for: $1"
}
geometry() {  # "X Y W H" of the game window, as the X server has it
  xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')

"$game" --data "$work" --windowed --quick-start 1,0,0 --seed 5 --frames 1000000 \
  --dump "$work/controls.json" --dump-at 1 2>"$work/controls.err" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
await '[ -s "$work/controls.json" ]'   # loaded, first frame of play done
win=$(xdotool search --name '^Wandfire$' | head -1)
[ -n "$win" ] || fail "no game window"
[ "$(geometry | cut -d' ' -f3,4)" = "800 600" ] || fail "window starts at $(geometry), not 800x600"

# Full screen and back, with each key.
press() {  # Alt+Enter held down as a player does, or F11
  # A press in the frame right after the last one would look like the same key still held.
  sleep 1
  xdotool windowfocus --sync "$win"
  if [ "$1" = alt+Return ]; then xdotool keydown Alt_L key Return keyup Alt_L; else xdotool key "$1"; fi
}
for keys in alt+Return F11; do
  press "$keys"
  await '[ "$(geometry)" = "0 0 $screen_w $screen_h" ]'
  press "$keys"
  await '[ "$(geometry | cut -d" " -f3,4)" = "800 600" ]'
  echo "$keys: full screen ${screen_w}x${screen_h} and back to 800x600"
done

# Another window takes the focus: the game pauses (a still picture from then on).
xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/{print $4}')"

# A larger window shows the same picture, scaled.
xdotool windowmove --sync "$win" 0 0
xdotool windowsize --sync "$win" 1600 1200
await '[ "$(geometry)" = "0 0 1600 1200" ]'
xdotool windowfocus --sync "$win"
shots="$XDG_DATA_HOME/wandfire/screenshots"
xdotool key F12
await 'ls "$shots"/wandfire_*.png >/dev/null 2>&1'
shot=$(ls "$shots"/wandfire_*.png | head -1)
await 'grep -q "screenshot saved to $shot" "$work/controls.err"'
[ "$(identify -format '%wx%h' "$shot")" = "800x600" ] || fail "screenshot is $(identify -format '%wx%h' "$shot")"
# The window's picture, halved, matches the 800x600 frame (the FPS counter corner left out).
import -window root -crop 1600x1200+0+0 +repage "$work/window.png"
convert "$work/window.png" -resize 800x600 -fill black -draw "rectangle 690,570 800,600" "$work/halved.png"
convert "$shot" -fill black -draw "rectangle 690,570 800,600" "$work/frame.png"
error=$( (compare -metric RMSE "$work/halved.png" "$work/frame.png" null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
python3 -c "import sys; e = float(sys.argv[1]); print(f'scaled window against frame: RMSE {e:.4f}'); sys.exit(e > 0.05)" "$error" \
  || fail "the 1600x1200 window does not show the frame scaled (RMSE $error)"
distinct=$(convert "$work/window.png" -crop 800x600+800+600 -format %k info:)
[ "$distinct" -gt 20 ] || fail "the bottom-right quarter of the window is blank ($distinct colours)"

kill -TERM "$pid"
wait "$pid" || fail "game exit code $?"
trap - EXIT
INNER

timeout 600 xvfb-run -a -s "-screen 0 1920x1200x24" bash "$work/inner.sh" "$work" "$game" \
  || fail "$(cat "$work/controls.err" 2>/dev/null)"
python3 - "$work/controls.json" <<'PY' || fail "dump check"
import json, sys
dumps = [json.loads(line) for line in open(sys.argv[1])]
first, last = dumps[0], dumps[-1]
assert first["scene"] == 1, first["scene"]
assert last["scene"] == 2, f"the game did not pause when the focus went (scene {last['scene']})"
print(f"paused after {last['stageTimer']} play frames")
PY
echo "controls: all checks passed"
