#!/usr/bin/env bash
# The replay theatre driven by a key script on the headless runner: R on the title's main menu
# (and not before it takes keys) opens the list of the replay folder; Down and Z watch the second
# row; seeks by 10 s and 60 s both ways land on the state straight playback has at that frame (the
# theatre's state hash against a run that never seeks, and the whole game dump against the runner's
# own straight playback); pause holds the frame and Right steps exactly one; each speed plays its
# number of frames per displayed frame; X goes back to the list and to the title. Neither
# "hiscore.dat" nor the replay folder changes.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
replays="$(cd "$(dirname "$0")/../replays" && pwd)"
mkdir "$work/replays"
for n in 1 2 3; do cp "$replays/stage$n.wfr" "$work/replays/"; done
printf 'WFREPLAY\x01\x00' >"$work/replays/damaged.wfr"
printf '0\n0\n0\n0\n-1\n-1\n0\n-1\n-1\n0\n-1\n-1\n' >"$work/hiscore.dat"
cp "$work/hiscore.dat" "$work/hiscore.before"
ls -l --time-style=+%s "$work/replays" >"$work/folder.before"

# Displayed frames: 30 R (the menu takes no keys yet), 60 R opens the list, 62 DOWN, 64 Z watches
# the second row (replay frame 1 there, so replay frame r at displayed frame 63 + r until a seek).
cat >"$work/seek.txt" <<'KEYS'
29 -
1 R
29 -
1 R
1 -
1 DOWN
1 -
1 Z
299 -
1 RIGHT
1 -
1 SHIFT
1 SHIFT+RIGHT
1 -
1 LEFT
1 -
1 SHIFT
1 SHIFT+LEFT
1 -
1 SPACE
5 -
1 RIGHT
1 -
1 RIGHT
1 SPACE
1 UP
1 -
1 UP
1 -
1 DOWN
1 -
1 DOWN
1 -
1 DOWN
1 -
1 DOWN
3 -
1 H
1 X
1 -
1 X
10 -
KEYS
"$runner" --data "$work" --replay-dir "$work/replays" --script "$work/seek.txt" --seed 3 \
  --dump "$work/seek.json" --dump-at "$(seq -s, 28 411)" || fail "the theatre run failed (exit $?)"

# Which replay is the second row: the damaged file is the newest (dated by the file), then by date.
second=$(python3 - "$work/replays" <<'PY'
import os, struct, sys
def date(path):
    data = open(path, "rb").read()
    at, n, shift = 10, 0, 0
    while True:
        b = data[at]; at += 1; n |= (b & 0x7F) << shift; shift += 7
        if not b & 0x80: break
    at += n + 3 + 4
    return struct.unpack_from("<q", data, at)[0]
names = sorted((f for f in os.listdir(sys.argv[1]) if f.startswith("stage")),
               key=lambda f: (date(os.path.join(sys.argv[1], f)), f), reverse=True)
print(names[0])
PY
)
frames=$(python3 "$(dirname "$0")/lib/replay_layout.py" "$work/replays/$second")

# Straight through the theatre, never seeking: the hashes at the frames the seeks landed on.
printf '59 -\n1 R\n1 -\n1 DOWN\n1 -\n1 Z\n4600 -\n' >"$work/straight.txt"
python3 - "$work/seek.json" >"$work/frames.txt" <<'PY'
import json, sys
seen = set()
for line in open(sys.argv[1]):
    t = json.loads(line).get("theatre", {})
    if t.get("mode") == "watching":
        seen.add(t["replayFrame"])
print(",".join(str(63 + r) for r in sorted(seen) if 63 + r <= 4663))
PY
"$runner" --data "$work" --replay-dir "$work/replays" --script "$work/straight.txt" --seed 3 \
  --dump "$work/straight.json" --dump-at "$(cat "$work/frames.txt")" || fail "the straight theatre run failed"
# And the runner's own straight playback, outside the theatre, at three of those frames.
"$runner" --data "$work" --replay "$work/replays/$second" --verify --dump "$work/plain.json" --dump-at 300,900,4502 \
  || fail "the straight playback failed"

python3 - "$work/seek.json" "$work/straight.json" "$work/plain.json" "$frames" <<'PY'
import json, sys
seek = {}
for line in open(sys.argv[1]):
    j = json.loads(line)
    seek.setdefault(j["frame"], j)
straight = {}
for line in open(sys.argv[2]):
    j = json.loads(line)
    t = j.get("theatre")
    if t and t["mode"] == "watching":
        straight[t["replayFrame"]] = j
plain = {}
for line in open(sys.argv[3]):
    j = json.loads(line)
    plain.setdefault(j["frame"], j)
length = int(sys.argv[4])

def th(frame):
    return seek[frame].get("theatre")

def watch(frame, **want):
    t = th(frame)
    assert t and t["mode"] == "watching", "frame %d: not watching: %s" % (frame, t)
    got = {k: t[k] for k in want}
    assert got == want, "frame %d: %s, expected %s" % (frame, got, want)
    # Wherever the theatre stands, the game is exactly where straight playback has it.
    r = t["replayFrame"]
    assert straight[r]["theatre"]["hash"] == t["hash"], "frame %d: replay frame %d hash differs" % (frame, r)

assert th(30) is None and seek[30]["scene"] == 0, "R opened the theatre before the menu takes keys"
assert th(59) is None
t = th(60)
assert t == {"mode": "list", "rows": 4, "readable": 3, "cursor": 0}, t
assert th(62)["cursor"] == 1
watch(64, replayFrame=1, length=length, speed="x1", paused=0, framesShown=1)
watch(363, replayFrame=300)
watch(364, replayFrame=900, framesShown=0)          # Right: 10 s on
watch(365, replayFrame=901)
watch(367, replayFrame=902 + 3600)                  # Shift+Right: 60 s on
watch(369, replayFrame=4503 - 600)                  # Left: 10 s back
watch(372, replayFrame=3905 - 3600)                 # Shift+Left: 60 s back
watch(373, replayFrame=306)
watch(374, replayFrame=306, paused=1)               # Space pauses
watch(379, replayFrame=306, paused=1)
watch(380, replayFrame=307, paused=1, framesShown=1)  # Right steps one frame
watch(382, replayFrame=308, paused=1)
watch(383, replayFrame=309, paused=0)               # Space resumes
watch(384, replayFrame=311, speed="x2", framesShown=2)
watch(385, replayFrame=313, framesShown=2)
watch(386, replayFrame=317, speed="x4", framesShown=4)
watch(387, replayFrame=321)
watch(388, replayFrame=323, speed="x2")
watch(390, replayFrame=326, speed="x1", framesShown=1)
watch(392, replayFrame=327, speed="x1/2", framesShown=0)
watch(393, replayFrame=328, framesShown=1)
watch(394, replayFrame=328, speed="x1/4", framesShown=0)
watch(396, replayFrame=328, framesShown=0)
watch(397, replayFrame=329, framesShown=1)
watch(398, replayFrame=329, barShown=0)             # H hides the bar
assert th(399)["mode"] == "list" and th(399)["cursor"] == 1, th(399)
assert th(401) is None and seek[401]["scene"] == 0 and seek[411]["scene"] == 0, "X did not go back to the title"
assert seek[411]["score"] == 0 and seek[411]["hiscore"] == seek[28]["hiscore"]
# The theatre's game dump against the runner's own straight playback at the same replay frames.
for r in (300, 900, 4502):
    a = dict(straight[r]); b = dict(plain[r])
    for j in (a, b):
        j.pop("frame"); j.pop("theatre", None)
    assert a == b, "replay frame %d: the theatre's game differs from straight playback" % r
PY
cmp -s "$work/hiscore.dat" "$work/hiscore.before" || fail "watching changed hiscore.dat"
ls -l --time-style=+%s "$work/replays" | cmp -s - "$work/folder.before" || fail "the replay folder changed"
echo "replay theatre: all checks passed"
