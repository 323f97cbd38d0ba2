#!/usr/bin/env bash
# Golden images of the title menu and of the side panel, drawn by the real game under Xvfb and
# compared with tests/golden/ (the frame-rate figure masked out). After an intended change of the
# look, run with WANDFIRE_REFRESH_GOLDEN=1 to write the new expected images.
set -euo pipefail
runner="$1"
data="$2"
game="$(dirname "$runner")/wandfire"
golden="$(cd "$(dirname "$0")/.." && pwd)/golden"
if [ ! -d "$data/skyvane material" ]; then echo "skipped: no game data"; exit 0; fi
if [ ! -x "$game" ]; then echo "FAIL: the game $game was not built"; exit 1; fi
for tool in xvfb-run compare convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$(cd "$data" && pwd)/skyvane material" "$work/skyvane material"
export LIBGL_ALWAYS_SOFTWARE=1
fail() { echo "FAIL: $*"; exit 1; }

# name, frame, crop geometry, extra options: shoots the screen after that frame and keeps the crop.
shoot() {
  local name="$1" frames="$2" crop="$3"
  shift 3
  timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$game" --data "$work" --windowed --seed 5 --frames "$frames" --screenshot "$work/$name-full.png" \
    --screenshot-at "$frames" "$@" 2>"$work/$name.err" || fail "$name: the game failed: $(cat "$work/$name.err")"
  # The frame-rate figure depends on the machine's speed.
  convert "$work/$name-full.png" -fill black -draw "rectangle 690,570,799,599" -crop "$crop" +repage \
    "$work/$name.png"
}

# Differing pixels allowed: 0.5% of the image, each compared with a 10% colour tolerance.
check() {
  local name="$1"
  if [ -n "${WANDFIRE_REFRESH_GOLDEN:-}" ]; then
    mkdir -p "$golden"
    cp "$work/$name.png" "$golden/$name.png"
    echo "$name: expected image refreshed"
    return
  fi
  [ -f "$golden/$name.png" ] || fail "$name: no expected image (run with WANDFIRE_REFRESH_GOLDEN=1)"
  local size pixels differing
  size=$(identify -format "%w %h" "$golden/$name.png")
  [ "$size" = "$(identify -format "%w %h" "$work/$name.png")" ] || fail "$name: size differs from $size"
  pixels=$(( ${size% *} * ${size#* } ))
  differing=$(compare -metric AE -fuzz 10% "$golden/$name.png" "$work/$name.png" null: 2>&1 | awk '{print int($1)}' || true)
  [[ "$differing" =~ ^[0-9]+$ ]] || fail "$name: compare failed: $differing"
  if [ "$differing" -gt $(( pixels / 200 )) ]; then
    [ -n "${WANDFIRE_SCREENSHOTS:-}" ] && cp "$work/$name.png" "$WANDFIRE_SCREENSHOTS/$name-actual.png"
    fail "$name: $differing of $pixels pixels differ from tests/golden/$name.png" \
         "(an intended change: rerun with WANDFIRE_REFRESH_GOLDEN=1)"
  fi
  echo "$name: $differing of $pixels pixels differ"
}

# The main menu once its entries stand (frame 60 on), the first entry highlighted.
shoot title_menu 75 800x600+0+0
check title_menu
# The side panel of a NORMAL game with the Sword loadout, 20 frames in, nothing pressed.
shoot side_panel 20 330x600+470+0 --quick-start 1,0,0
check side_panel
