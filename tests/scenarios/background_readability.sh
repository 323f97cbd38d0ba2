#!/usr/bin/env bash
# Enemy fire stays readable over the stage backgrounds: each stage's background is rendered alone by
# the real renderer (software GL under Xvfb) at moments along its camera path, and every bullet, big
# bullet and laser of the sheets must reach a 3:1 luminance contrast with its core or its outline
# against at least 95 % of the play field's pixels in every frame, at both detail levels.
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
  mkdir "$work/frames-$detail"
  timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" "$frames" "$work" "$work/frames-$detail" --detail "$detail" \
    >"$work/frames.log" 2>"$work/frames.err" || fail "rendering the backgrounds ($detail) failed: $(cat "$work/frames.err")"
  count=$(ls "$work/frames-$detail"/*.png | wc -l)
  [ "$count" -ge 10 ] || fail "only $count background frames were written ($detail detail)"
  "$check" "$work/skyvane material" "$work/frames-$detail"/*.png ||
    fail "some bullets are hard to read over a background at $detail detail"
  if [ -n "${WANDFIRE_SCREENSHOTS:-}" ]; then
    for f in "$work/frames-$detail"/*.png; do cp "$f" "$WANDFIRE_SCREENSHOTS/$detail-$(basename "$f")"; done
  fi
done
echo "background readability: all checks passed"
