#!/usr/bin/env bash
# The real game in a real window under Xvfb: it starts, shows the title and a stage, takes
# screenshots of what it drew, and shuts down cleanly.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
game="$(dirname "$runner")/wandfire"
[ -x "$game" ] || fail "the game $game was not built"
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (tools/setup.sh installs it)"
export LIBGL_ALWAYS_SOFTWARE=1

shoot() {  # name, frames, extra options...
  local name="$1" frames="$2"
  shift 2
  timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$game" --data "$work" --windowed --frames "$frames" --screenshot "$work/$name.png" \
    --screenshot-at "$((frames - 1))" "$@" 2>"$work/$name.err" || {
      fail "$name run failed: $(cat "$work/$name.err")"; }
  python3 - "$work/$name.png" "$name" <<'PY'
import struct, sys, zlib
path, name = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (800, 600), (w, h)
# Decode enough to see that the frame is not blank: count distinct colours of the raw rows.
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + length]
    pos += 12 + length
raw = zlib.decompress(idat)
distinct = len(set(raw[i:i + 3] for i in range(0, min(len(raw), 600000), 7)))
assert distinct > 20, f"{name}: the screen looks blank ({distinct} colours)"
print(f"{name}: {w}x{h}, {distinct} colours sampled")
PY
  [ -f "$work/hiscore.dat" ] || fail "$name: hiscore.dat was not written at exit"
}

shoot title 300 --lang en --dump "$work/title.json" --dump-at 299 --dump-texts
# The drawn-text record of the windowed game: the title's entries, in drawing order.
python3 - "$work/title.json" <<'PY' || fail "the title's drawn texts"
import json, sys
texts = json.loads(open(sys.argv[1]).readline())["texts"]
assert texts[:5] == ["Game Start", "Practice Start", "Music Room", "Option", "Exit"], texts
print("title texts:", texts)
PY
# The stage run opens SDL's dummy sound device, so the music streams through the real mixer.
SDL_AUDIODRIVER=dummy shoot stage 600 --quick-start 1,0,0 --seed 5
# Several frames in one run: one file each, named by its frame; a negative frame is refused.
timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" "$game" --data "$work" --windowed --frames 40 \
  --screenshot "$work/many.png" --screenshot-at 10,30 2>"$work/many.err" || fail "several screenshots: $(cat "$work/many.err")"
[ -s "$work/many-10.png" ] && [ -s "$work/many-30.png" ] && [ ! -e "$work/many.png" ] \
  || fail "several screenshots: expected many-10.png and many-30.png, got $(ls "$work" | tr '\n' ' ')"
cmp -s "$work/many-10.png" "$work/many-30.png" && fail "several screenshots: frames 10 and 30 came out the same"
if "$game" --data "$work" --windowed --frames 1 --screenshot "$work/bad.png" --screenshot-at 5,-1 2>"$work/bad.err"; then
  fail "--screenshot-at with a negative frame was accepted"
fi
grep -q "negative" "$work/bad.err" || fail "--screenshot-at with a negative frame: $(cat "$work/bad.err")"
if [ -n "${WANDFIRE_SCREENSHOTS:-}" ]; then cp "$work"/*.png "$WANDFIRE_SCREENSHOTS"/; fi
echo "window: all checks passed"
