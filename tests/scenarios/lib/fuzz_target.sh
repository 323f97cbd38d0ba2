# Shared body of the fuzz scenarios, sourced after setting: name (the target, tests/fuzz/$name.cpp),
# sources (game files it links, relative to src/), seconds, and a function seed_corpus that fills
# "$work/corpus". Builds the target with clang and libFuzzer, runs it over the seed corpus and the
# kept regression inputs (tests/fuzz/regressions/$name-*), then fuzzes for $seconds. Skipped when
# clang++ or libFuzzer is not available.
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "skipped: clang++ is not installed"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I "$src/src")
paths=()
for s in $sources; do paths+=("$src/src/$s"); done
if ! clang++ "${flags[@]}" "$src/tests/fuzz/$name.cpp" "${paths[@]}" -o "$work/$name" 2>"$work/build.log"; then
  if grep -q "fuzzer" "$work/build.log" && grep -qi "no such file\|cannot find\|not found" "$work/build.log"; then
    echo "skipped: libFuzzer is not available to clang++"
    exit 0
  fi
  cat "$work/build.log"
  exit 1
fi
mkdir -p "$work/corpus" "$work/kept"
seed_corpus
for f in "$src/tests/fuzz/regressions/$name"-*; do [ -f "$f" ] && cp "$f" "$work/kept/"; done
# Every kept input on its own first, so a regression names its file.
for f in "$work/kept"/*; do
  [ -f "$f" ] || continue
  "$work/$name" "$f" >"$work/kept.log" 2>&1 || { tail -30 "$work/kept.log"; echo "FAIL: $name on $(basename "$f")"; exit 1; }
done
"$work/$name" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 "$work/corpus" "$work/kept" \
  >"$work/fuzz.log" 2>&1 || { tail -50 "$work/fuzz.log"; exit 1; }
echo "$name: $(ls "$work/kept" | wc -l) kept inputs passed; $(grep -o 'Done [0-9]* runs' "$work/fuzz.log" | tail -1 || echo 'ran') without a finding"
