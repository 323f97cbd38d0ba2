#!/usr/bin/env bash
# Builds the high-score parser's libFuzzer target with clang and runs it for a short while.
# Arguments (runner, data dir) are not used; skipped when clang++ or libFuzzer is not available.
set -euo pipefail
src="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${FUZZ_SECONDS:-20}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "skipped: clang++ is not installed"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I "$src/src")
if ! clang++ "${flags[@]}" "$src/tests/fuzz/fuzz_hiscore.cpp" "$src/src/shell/hiscore_file.cpp" "$src/src/shell/user_paths.cpp" \
     -o "$work/fuzz_hiscore" 2>"$work/build.log"; then
  if grep -q "fuzzer" "$work/build.log" && grep -qi "no such file\|cannot find\|not found" "$work/build.log"; then
    echo "skipped: libFuzzer is not available to clang++"
    exit 0
  fi
  cat "$work/build.log"
  exit 1
fi
mkdir -p "$work/corpus"
printf '0\n0\n0\n0\n-1\n-1\n0\n-1\n-1\n0\n-1\n-1\n' >"$work/corpus/defaults"
printf '  +42abc\n99999999999\n-\n\r\n' >"$work/corpus/odd"
"$work/fuzz_hiscore" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 "$work/corpus" \
  >"$work/fuzz.log" 2>&1 || { tail -50 "$work/fuzz.log"; exit 1; }
echo "fuzz_hiscore: $(grep -o 'Done [0-9]* runs' "$work/fuzz.log" | tail -1 || echo 'ran') without a finding"
