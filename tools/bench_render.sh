#!/usr/bin/env bash
# Render benchmark: the real game, unpaced, under Xvfb with Mesa's software rasteriser, playing
# each stored replay of tests/replays/; one table of what a frame costs. DETAIL=auto|high|low picks
# the detail level (several, separated by spaces, give a row each per replay; default: auto, which
# is low on this software rasteriser); GAME=FILE benchmarks another build of the game.
# Usage: [DETAIL="high low"] tools/bench_render.sh BUILD_DIR [REPLAY...]
set -euo pipefail
build="${1:?usage: bench_render.sh BUILD_DIR [REPLAY...]}"
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${GAME:-$build/wandfire}"
read -r -a details <<<"${DETAIL:-auto}"
[ -x "$game" ] || { echo "bench-render: $game was not built" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "bench-render: xvfb-run is missing (tools/setup.sh installs it)" >&2; exit 1; }
replays=("$@")
[ ${#replays[@]} -gt 0 ] || replays=("$root"/tests/replays/*.wfr)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ln -s "$(cd "$build/data" && pwd)/skyvane material" "$work/skyvane material"
export LIBGL_ALWAYS_SOFTWARE=1 XDG_DATA_HOME="$work/xdg"

printf '%-12s %6s %7s %9s %9s %9s %9s %11s %9s %9s\n' replay detail frames "frame ms" "p99 ms" "cpu ms" "cpu p99" "draw calls" uploads "peak MB"
for replay in "${replays[@]}"; do
 for detail in "${details[@]}"; do
  name="$(basename "$replay" .wfr)"
  line="$(xvfb-run -a -s "-screen 0 1024x768x24" "$game" --data "$work" --windowed --replay "$replay" \
          --benchmark --detail "$detail" 2>"$work/$name.err" | grep '^benchmark:' || true)"
  if [ -z "$line" ]; then
    echo "bench-render: $name did not run: $(head -c 300 "$work/$name.err")" >&2
    continue
  fi
  python3 - "$name" "$line" <<'PY'
import re, sys
name, line = sys.argv[1], sys.argv[2]
n = lambda pattern: re.search(pattern, line).groups()
frames, = n(r"frames (\d+)")
fm, fp = n(r"frame ms median ([\d.]+) p99 ([\d.]+)")
cm, cp = n(r"cpu ms median ([\d.]+) p99 ([\d.]+)")
dm, dx = n(r"draw calls median (\d+) max (\d+)")
um, ux = n(r"uploads median (\d+) max (\d+)")
mem, = n(r"peak memory ([\d.]+)")
detail, = n(r"detail (\w+)")
print(f"{name:<12} {detail:>6} {frames:>7} {fm:>9} {fp:>9} {cm:>9} {cp:>9} {dm + '/' + dx:>11} {um + '/' + ux:>9} {mem:>9}")
PY
 done
done
