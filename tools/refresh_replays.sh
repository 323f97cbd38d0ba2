#!/usr/bin/env bash
# Makes the regression replays in tests/replays/ afresh, on purpose, after a deliberate change of
# play (make refresh-replays): replaybot finds a clear of each practice stage, the runner plays its
# key script and records the replay, and the replay's own final dump is stored beside it. The
# continue replay is a DIFFICULT full game that lets the ship be hit until the continue screen.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$src/build}"
cmake --build "$build" -j2 --target replaybot wandfire-headless gamedata >/dev/null
runner="$build/wandfire-headless"
out="$src/tests/replays"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ln -s "$build/data/skyvane material" "$work/skyvane material"
export XDG_DATA_HOME="$work/user-data"

# Records one game from a key script, keeps its replay and the final dump of its playback.
record() {
  local name="$1" quick="$2" seed="$3" script="$4"
  rm -f "$work/hiscore.dat"
  "$runner" --data "$work" --quick-start "$quick" --seed "$seed" --script "$script" \
    --record "$work/$name.wfr" --dump "$work/$name.scripted.json"
  rm -f "$work/hiscore.dat"
  "$runner" --data "$work" --replay "$work/$name.wfr" --verify --dump "$work/$name.json"
  if ! cmp -s <(tail -1 "$work/$name.scripted.json") <(tail -1 "$work/$name.json"); then
    echo "refresh-replays: $name plays back differently from its recording" >&2
    exit 1
  fi
  cp "$work/$name.wfr" "$out/$name.wfr"
  tail -1 "$work/$name.json" >"$out/$name.expected"
  echo "refresh-replays: $name.wfr ($(stat -c %s "$out/$name.wfr") bytes)"
}

for stage in 1 2 3; do
  "$build/tools/replaybot/replaybot" --data "$work" --level 0 --loadout 1 --practice "$stage" --seed "$stage" \
    --out "$work/stage$stage.txt"
  record "stage$stage" "0,1,$stage" "$stage" "$work/stage$stage.txt"
done
# Z pressed every other frame fires, advances the dialogue and answers "Yes" to the continue.
python3 -c "print('1 Z\n1 -\n' * 700, end='')" >"$work/continue.txt"
record continue "2,0,0" 3 "$work/continue.txt"
