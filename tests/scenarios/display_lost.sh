#!/usr/bin/env bash
# The real game and its display: a display server that dies under the running game ends it within
# a few seconds with hiscore.dat written (it used to hang for ever in exit()); no display at all and
# a display that does not answer are told apart; an image larger than the driver's texture limit is
# named as a file that cannot be loaded.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
game="$(dirname "$runner")/wandfire"
[ -x "$game" ] || fail "the game $game was not built"
command -v Xvfb >/dev/null || fail "Xvfb is missing (tools/setup.sh installs it)"
export LIBGL_ALWAYS_SOFTWARE=1
unset WAYLAND_DISPLAY

# A display number nobody uses.
free_display() {
  local n
  for n in $(seq 90 190); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
  done
  fail "no free display number"
}

# No display, and a display that is named but does not answer.
set +e
env -u DISPLAY "$game" --data "$work" --windowed --frames 1 2>"$work/none.err"; rc_none=$?
DISPLAY=":$(free_display)" "$game" --data "$work" --windowed --frames 1 2>"$work/gone.err"; rc_gone=$?
set -e
[ "$rc_none" -ne 0 ] && grep -q "DISPLAY is not set" "$work/none.err" || fail "no display: $rc_none $(cat "$work/none.err")"
[ "$rc_gone" -ne 0 ] && grep -q "DISPLAY=:[0-9]* is set" "$work/gone.err" && ! grep -q "DISPLAY is not set" "$work/gone.err" ||
  fail "unreachable display: $rc_gone $(cat "$work/gone.err")"

# The display dies while the game plays: it must end promptly and save the scores.
n="$(free_display)"
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
disown "$xvfb"
trap 'kill -9 "$xvfb" 2>/dev/null || true; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
rm -f "$work/hiscore.dat"
DISPLAY=":$n" "$game" --data "$work" --windowed --quick-start 0,0,0 --seed 3 2>"$work/lost.err" &
pid=$!
# Let it load and play a while (and let the loader thread work), then pull the display away.
sleep 8
kill -0 "$pid" 2>/dev/null || fail "the game ended before the display was lost: $(cat "$work/lost.err")"
kill -9 "$xvfb"
waited=0
while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
if kill -0 "$pid" 2>/dev/null; then
  kill -9 "$pid"
  fail "the game was still running 10 s after its display died: $(cat "$work/lost.err")"
fi
set +e
wait "$pid"; rc=$?
set -e
pid=""
echo "display lost: the game ended $((waited * 100)) ms after its display died, exit code $rc"
[ "$waited" -le 30 ] || fail "the game took $((waited * 100)) ms to end after losing its display"
[ "$rc" -ne 0 ] || fail "a lost display ended the game with exit code 0"
[ -f "$work/hiscore.dat" ] || fail "hiscore.dat was not written when the display was lost: $(cat "$work/lost.err")"

# An image larger than any texture the driver can hold is a file that cannot be loaded, by name.
material_without item.png
python3 - "$work/skyvane material/item.png" <<'PY'
import struct, sys, zlib
w, h = 100000, 40
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
raw = b"".join(b"\x00" + b"\xff\x00\x00\xff" * w for _ in range(h))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
PY
set +e
timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" "$game" --data "$work" --windowed --frames 60 2>"$work/big.err"
set -e
grep "item.png" "$work/big.err" | grep -q "texture limit" || fail "the oversized image was not named: $(cat "$work/big.err")"
echo "display: all checks passed"
