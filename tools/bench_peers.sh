#!/usr/bin/env bash
# The game beside the two open-source shooters in Debian, measured the same way in one run: each
# plays paced (its own frame pacing, as a player sees it) under Xvfb with Mesa's software
# rasteriser. Mesa's own frame counter (GALLIUM_HUD, dumped to a file, not drawn) counts the frames
# shown; the CPU time of the whole process (every thread, the driver's rasteriser threads included)
# over the same seconds comes from /proc. Rounds are interleaved; each row is one program in one
# round: frames per second, CPU per frame, CPU per frame and pixel, and peak resident memory.
#   Chromium B.S.U. at 1024x768 (-v 3, no sound): a new game started from the menu, fire held.
#   rRootage at 640x480 (its default, no sound): a game started from the title, fire held.
#   Wandfire at 800x600 (--detail DETAIL, default auto): each stage replay from its start.
# Usage: [DETAIL=auto] [ROUNDS=3] [SECONDS_EACH=30] tools/bench_peers.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: bench_peers.sh BUILD_DIR}"
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${ROUNDS:-3}" seconds="${SECONDS_EACH:-30}" detail="${DETAIL:-auto}"
game="${GAME:-$build/wandfire}"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "bench-peers: $tool is missing (tools/setup.sh installs it)" >&2; exit 1; }
done
for peer in /usr/games/chromium-bsu /usr/games/rrootage; do
  [ -x "$peer" ] || { echo "bench-peers: $peer is missing (apt-get install chromium-bsu rrootage)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ln -s "$(cd "$build/data" && pwd)/skyvane material" "$work/skyvane material"
export LIBGL_ALWAYS_SOFTWARE=1

# name, pixels, start keys, fire key, command...: one result row.
run() {
  local name="$1" pixels="$2" start="$3" fire="$4"
  shift 4
  local dir="$work/run-$RANDOM"
  mkdir -p "$dir/home"
  HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false \
    GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR="$dir" \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
      dir="$1" seconds="$2" start="$3" fire="$4"
      shift 4
      "$@" >/dev/null 2>&1 &
      pid=$!
      sleep 4
      for key in $start; do xdotool key "$key"; sleep 1; done
      [ -n "$fire" ] && xdotool keydown "$fire"
      sleep 3
      ticks() { awk "{print \$14 + \$15}" "/proc/$pid/stat"; }
      lines() { wc -l <"$dir/fps"; }
      t0=$(ticks); n0=$(lines)
      sleep "$seconds"
      t1=$(ticks); n1=$(lines)
      grep VmHWM "/proc/$pid/status" | awk "{print \$2}" >"$dir/mem"
      echo "$t0 $t1 $n0 $n1 $(getconf CLK_TCK)" >"$dir/cpu"
      kill -INT "$pid" 2>/dev/null; sleep 2; kill -KILL "$pid" 2>/dev/null; wait' \
      _ "$dir" "$seconds" "$start" "$fire" "$@" >/dev/null 2>&1 || true
  [ -s "$dir/cpu" ] || { echo "$name: it did not run" >&2; return; }
  python3 - "$name" "$pixels" "$dir" <<'PY'
import sys
name, pixels, d = sys.argv[1], int(sys.argv[2]), sys.argv[3]
t0, t1, n0, n1, hz = map(int, open(f"{d}/cpu").read().split())
fps = [float(x) for x in open(f"{d}/fps").read().split()[n0:n1]]
frames = sum(fps)
cpu_ms = (t1 - t0) * 1000.0 / hz / frames if frames else float("nan")
mem = int(open(f"{d}/mem").read().strip() or 0) / 1024
print(f"{name:<22} {frames / max(len(fps), 1):>7.1f} {cpu_ms:>9.2f} {cpu_ms * 1e6 / pixels:>11.2f} {mem:>9.1f}")
PY
}

printf '%-22s %7s %9s %11s %9s\n' program fps "cpu ms" "cpu ns/px" "peak MB"
for round in $(seq "$rounds"); do
  echo "# round $round"
  run "chromium-bsu 1024x768" $((1024 * 768)) "Return" space /usr/games/chromium-bsu -w -v 3 -na
  run "rrootage 640x480" $((640 * 480)) "z" z /usr/games/rrootage -window -nosound
  for stage in 1 2 3; do
    run "wandfire stage$stage ($detail)" $((800 * 600)) "" "" "$game" --data "$work" --windowed \
      --detail "$detail" --replay "$root/tests/replays/stage$stage.wfr"
  done
done
