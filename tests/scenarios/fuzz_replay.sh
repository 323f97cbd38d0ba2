#!/usr/bin/env bash
# Builds the replay reader's libFuzzer target with clang and runs it for a short while.
# Arguments (runner, data dir) are not used; skipped when clang++ or libFuzzer is not available.
set -euo pipefail
src="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${FUZZ_SECONDS:-15}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "skipped: clang++ is not installed"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I "$src/src")
if ! clang++ "${flags[@]}" "$src/tests/fuzz/fuzz_replay.cpp" "$src/src/shell/replay_format.cpp" "$src/src/play/regular_file.cpp" \
     -o "$work/fuzz_replay" 2>"$work/build.log"; then
  if grep -q "fuzzer" "$work/build.log" && grep -qi "no such file\|cannot find\|not found" "$work/build.log"; then
    echo "skipped: libFuzzer is not available to clang++"
    exit 0
  fi
  cat "$work/build.log"
  exit 1
fi
mkdir -p "$work/corpus"
# Seeds: a replay of 130 frames (two hashes) and one of no frames, written the way the game writes them.
python3 - "$work/corpus" <<'PY'
import struct, sys
def v(n):
    out = b""
    while n >= 0x80:
        out += bytes([(n & 0x7F) | 0x80]); n >>= 7
    return out + bytes([n])
def replay(runs, frames):
    b = b"WFREPLAY" + struct.pack("<H", 1) + v(3) + b"1.0" + bytes([1, 0, 2]) + struct.pack("<iqiB", 7, 0, 1234, 2)
    b += b"".join(v(h) for h in [0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 250]) + v(frames) + v(len(runs))
    b += b"".join(v(((n - 1) << 10) | k) for n, k in runs)
    hashes = frames // 60
    return b + v(hashes) + b"\x11" * 4 * hashes + b"\x22" * 4
open(sys.argv[1] + "/long", "wb").write(replay([(70, 0x20), (1, 0x200), (59, 0x21)], 130))
open(sys.argv[1] + "/empty", "wb").write(replay([], 0))
PY
"$work/fuzz_replay" -max_total_time="$seconds" -max_len=2048 -print_final_stats=0 "$work/corpus" \
  >"$work/fuzz.log" 2>&1 || { tail -50 "$work/fuzz.log"; exit 1; }
echo "fuzz_replay: $(grep -o 'Done [0-9]* runs' "$work/fuzz.log" | tail -1 || echo 'ran') without a finding"
