#!/usr/bin/env bash
# The play field stays readable over the stage backgrounds: each stage's background is rendered alone
# by the real renderer (software GL under Xvfb) at moments along its camera path, with the texts the
# game draws over the field laid over each. Every bullet, big bullet and laser of the sheets must reach
# a 3:1 luminance contrast with its core or its outline against at least 95 % of the play field's
# pixels in every frame; the field's mean luma must be at most 40; the ship's fire must keep its own
# hue band, apart from enemy fire, and be the fainter; and the pixels around every text's glyphs must
# reach 4.5:1 against the text. Both detail levels are checked.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
tools="$(dirname "$runner")/tools/readability"
frames="$tools/wandfire-background-frames"
check="$tools/wandfire-readability"
[ -x "$frames" ] || fail "the background renderer $frames was not built"
[ -x "$check" ] || fail "the readability check $check was not built"
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (tools/setup.sh installs it)"
export LIBGL_ALWAYS_SOFTWARE=1
for detail in high low; do
  mkdir -p "$work/frames-$detail/texts"
  timeout 600 xvfb-run -a -s "-screen 0 1024x768x24" "$frames" "$work" "$work/frames-$detail" --texts --detail "$detail" \
    >"$work/frames.log" 2>"$work/frames.err" || fail "rendering the backgrounds ($detail) failed: $(cat "$work/frames.err")"
  count=$(ls "$work/frames-$detail"/*.png | wc -l)
  [ "$count" -ge 10 ] || fail "only $count background frames were written ($detail detail)"
  "$check" "$work/skyvane material" "$work/frames-$detail"/*.png --texts "$work/frames-$detail/texts/texts.txt" ||
    fail "some of the field is hard to read over a background at $detail detail"
  if [ -n "${WANDFIRE_SCREENSHOTS:-}" ]; then
    for f in "$work/frames-$detail"/*.png; do cp "$f" "$WANDFIRE_SCREENSHOTS/$detail-$(basename "$f")"; done
  fi
done
echo "background readability: all checks passed"
