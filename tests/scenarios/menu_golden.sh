#!/usr/bin/env bash
# Golden images of the title menu, the side panel, and in both languages of the title, the pause
# menu, the help page, a dialogue box, the replay theatre's list and a paused replay with its bar,
# drawn by the real game under Xvfb and compared with tests/golden/ (the frame-rate figure masked
# out). The images are of the full detail, which this software rasteriser would otherwise lower
# (--detail high); the side panel is also checked at low detail, which changes only the 3D
# background. After an intended change of the look, run with WANDFIRE_REFRESH_GOLDEN=1 to write the
# new expected images.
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
# The sound client's runtime files go into the scratch folder, not the temporary folder.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
ln -s "$(cd "$data" && pwd)/skyvane material" "$work/skyvane material"
[ -d "$data/locale" ] || { echo "FAIL: the English catalogue was not built into $data/locale"; exit 1; }
ln -s "$(cd "$data" && pwd)/locale" "$work/locale"
export LIBGL_ALWAYS_SOFTWARE=1
fail() { echo "FAIL: $*"; exit 1; }

# name, frame, crop geometry, extra options: shoots the screen after that frame and keeps the crop.
shoot() {
  local name="$1" frames="$2" crop="$3"
  shift 3
  case " $* " in *" --detail "*) ;; *) set -- --detail high "$@" ;; esac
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
shoot title_menu 75 800x600+0+0 --lang ja
check title_menu
# The side panel of a NORMAL game with the Sword loadout, 20 frames in, nothing pressed.
shoot side_panel 20 330x600+470+0 --quick-start 1,0,0 --lang ja
check side_panel
# Low detail draws the same side panel (its play field's background is cheaper, nothing else).
shoot side_panel 20 330x600+470+0 --quick-start 1,0,0 --lang ja --detail low
check side_panel

# Key scripts: ESC 50 frames into a game; the help page (Option, then Help) once it has slid in.
printf '49 -\n1 ESC\n' >"$work/pause.txt"
printf '59 -\n1 DOWN\n1 -\n1 DOWN\n1 -\n1 DOWN\n1 -\n40 -\n1 Z\n80 -\n1 DOWN\n1 -\n1 DOWN\n1 -\n1 DOWN\n1 -\n1 DOWN\n1 -\n1 Z\n' \
  >"$work/help.txt"
# The title in English (title_menu above is the Japanese one).
shoot title_menu_en 75 800x600+0+0 --lang en
check title_menu_en
for lang in ja en; do
  # The pause menu over the frozen stage 1 of an EASY game.
  shoot "pause_menu_$lang" 60 300x150+0+20 --quick-start 0,0,0 --script "$work/pause.txt" --lang "$lang"
  check "pause_menu_$lang"
  shoot "help_page_$lang" 300 500x320+300+280 --script "$work/help.txt" --lang "$lang"
  check "help_page_$lang"
  # The opening dialogue of stage 1: the heroine and the first line in the message box.
  shoot "dialogue_$lang" 340 470x230+0+350 --quick-start 0,0,0 --lang "$lang"
  check "dialogue_$lang"
done

# The replay theatre over a folder of the three stage replays and a damaged file (dates shown in
# UTC): its list once the title has slid in, and the second row paused 300 frames in, with its bar.
mkdir "$work/replays"
cp "$(dirname "$0")/../replays/"stage?.wfr "$work/replays/"
printf 'WFREPLAY\x01\x00' >"$work/replays/damaged.wfr"
printf '59 -\n1 R\n' >"$work/theatre_list.txt"
printf '59 -\n1 R\n1 -\n1 DOWN\n1 -\n1 Z\n299 -\n1 SPACE\n' >"$work/theatre_paused.txt"
for lang in ja en; do
  TZ=UTC shoot "replay_list_$lang" 100 800x600+0+0 --replay-dir "$work/replays" --script "$work/theatre_list.txt" --lang "$lang"
  check "replay_list_$lang"
  shoot "replay_paused_$lang" 370 470x600+0+0 --replay-dir "$work/replays" --script "$work/theatre_paused.txt" --lang "$lang"
  check "replay_paused_$lang"
done
