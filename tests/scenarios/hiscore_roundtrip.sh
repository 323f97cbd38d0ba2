#!/usr/bin/env bash
# Runs the headless game over hand-made "hiscore.dat" files of every shape (missing, complete,
# short, odd characters, huge numbers, over-long lines, binary, empty, a directory in its place)
# and checks the values it read (dump), the file it wrote at exit, and the loading-screen length.
set -euo pipefail
runner="$1"
data="$2"
if [ ! -d "$data/skyvane material" ]; then
  echo "skipped: no game data"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Writes one case's hiscore.dat (or nothing, or a directory) into $dir.
make_case() {
  local name="$1" dir="$2"
  python3 - "$name" "$dir/hiscore.dat" <<'PY'
import os, random, sys
name, path = sys.argv[1], sys.argv[2]
cases = {
    "missing": None,
    "complete": b"100\n200\n300\n10\n20\n30\n40\n50\n60\n70\n80\n90\n",
    "short": b"5\n6\n",
    "odd": b"  +42abc\r\n-7\r\nxyz\r\n\n0x10\n- 3\n",
    "huge": b"99999999999\n-99999999999\n2147483648\n-2147483649\n2147483647\n-2147483648\n",
    "longline": b"1" * 300 + b"\n5\n" + b" " * 255 + b"77\n8\n",
    "binary": bytes(random.Random(4).randrange(256) for _ in range(3000)),
    "empty": b"",
    "directory": "dir",
}
content = cases[name]
if content == "dir":
    os.mkdir(path)
elif content is not None:
    open(path, "wb").write(content)
PY
}

# Checks the dump and the written file against values worked out here from the input bytes:
# each line's first 255 bytes read as C's strtol would, clamped to int; missing lines keep the defaults.
check_case() {
  local name="$1" dir="$2" input="$3"
  python3 - "$name" "$dir" "$input" <<'PY'
import json, os, re, sys
name, d, input_path = sys.argv[1:4]
values = [0, 0, 0, 0, -1, -1, 0, -1, -1, 0, -1, -1]
if os.path.isfile(input_path):
    data = open(input_path, "rb").read()
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    for i, line in enumerate(lines[:12]):
        line = line[:255].split(b"\0")[0]
        m = re.match(rb"[ \t\n\v\f\r]*([+-]?[0-9]+)", line)
        v = int(m.group(1)) if m else 0
        values[i] = max(-2**31, min(2**31 - 1, v))
dump = json.loads(open(os.path.join(d, "dump.json")).read().splitlines()[-1])
fail = []
if dump["loadingFrames"] != 231:
    fail.append("loadingFrames %s, expected 231" % dump["loadingFrames"])
if dump["hiscore"] != values[0:3]:
    fail.append("hiscore %s, expected %s" % (dump["hiscore"], values[0:3]))
best = [[values[3 + dl * 3 + s] for dl in range(3)] for s in range(3)]
if dump["practiceBest"] != best:
    fail.append("practiceBest %s, expected %s" % (dump["practiceBest"], best))
out = os.path.join(d, "hiscore.dat")
if name == "directory":
    if not os.path.isdir(out):
        fail.append("the directory in the way was replaced")
else:
    written = open(out, "rb").read()
    want = "".join("%d\n" % v for v in values).encode()
    if written != want:
        fail.append("written file %r, expected %r" % (written, want))
leftovers = [f for f in os.listdir(d) if f.startswith("hiscore.dat.")]
if leftovers:
    fail.append("temporary files left: %s" % leftovers)
if fail:
    print("FAIL %s: %s" % (name, "; ".join(fail)))
    sys.exit(1)
print("ok %s" % name)
PY
}

status=0
for name in missing complete short odd huge longline binary empty directory; do
  dir="$work/$name"
  mkdir -p "$dir"
  ln -s "$(cd "$data" && pwd)/skyvane material" "$dir/skyvane material"
  make_case "$name" "$dir"
  input="$work/$name.input"
  if [ -f "$dir/hiscore.dat" ]; then cp "$dir/hiscore.dat" "$input"; fi
  # A save that fails (the directory case) is the runner's exit code 4; every other case is 0.
  expected=0
  [ "$name" = directory ] && expected=4
  rc=0
  "$runner" --data "$dir" --frames 0 --seed 1 --dump "$dir/dump.json" 2>"$dir/stderr" || rc=$?
  if [ "$rc" -ne "$expected" ]; then
    echo "FAIL $name: the runner exited with $rc, expected $expected"
    cat "$dir/stderr"
    status=1
    continue
  fi
  if [ "$name" = directory ] && ! grep -q "hiscore.dat" "$dir/stderr"; then
    echo "FAIL $name: the failed write was not reported"
    status=1
  fi
  check_case "$name" "$dir" "$input" || status=1
done
exit $status
