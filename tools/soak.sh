#!/usr/bin/env bash
# make soak MINUTES=N: the headless runner built with AddressSanitizer and UndefinedBehaviorSanitizer
# (its own build directory), driven by random key scripts for N minutes across every scene, level,
# loadout and practice stage. Most runs use the runner's --no-miss testing aid so random play reaches
# the bosses and the ending; some play for real (misses, continues, game over) and some start at the
# title and wander the menus. Prints the frames run and the reports found, and keeps each report's
# log, key script and command line in the soak directory. Exit code 1 when anything was reported.
# No run starts after N minutes; the runs in progress then play to their end (a full game takes
# about 130,000 frames, several minutes under the sanitizers).
# Arguments: the regular build directory (for the game data), minutes, the soak build directory.
set -euo pipefail
build="${1:-build}"
minutes="${2:-10}"
soak="${3:-build-soak}"
src="$(cd "$(dirname "$0")/.." && pwd)"
data="$(cd "$build" && pwd)/data"
[ -d "$data/skyvane material" ] || { echo "soak: no game data in $data (run make build)"; exit 2; }

echo "soak: building the sanitized headless runner in $soak"
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$src" -B "$soak" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$san" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$soak" -j2 --target wandfire-headless >"$soak/build.log" 2>&1 || { tail -30 "$soak/build.log"; exit 2; }
runner="$(cd "$soak" && pwd)/wandfire-headless"

out="$(cd "$soak" && pwd)/soak-$(date -u +%Y%m%d-%H%M%S)"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ln -s "$data/skyvane material" "$work/skyvane material"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=86"
export UBSAN_OPTIONS="print_stacktrace=1:exitcode=86"

python3 "$src/tools/soak_driver.py" --runner "$runner" --work "$work" --out "$out" --minutes "$minutes"
