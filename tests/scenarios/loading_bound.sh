#!/usr/bin/env bash
# --frames N bounds the loading screen too: with a game file missing (or no material folder at
# all) the runner shows N loading frames waiting for it, then writes its final dump and hiscore.dat,
# names what never loaded in one line and exits with code 5. Main-loop frames are not counted.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
material_without item.png
mkdir "$work/empty"

# A folder without "skyvane material/" at all is no game data: said at once, before any loading.
set +e
timeout -k 5 60 "$runner" --data "$work/empty" --frames 3 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "empty: exit code $rc, expected 2; stderr: $(cat "$work/err.txt")"
grep -q 'no game data' "$work/err.txt" || fail "empty: $(cat "$work/err.txt")"

for dir in "$work"; do
  rm -f "$work/dump.json" "$dir/hiscore.dat"
  set +e
  timeout -k 5 120 "$runner" --data "$dir" --frames 3 --dump "$work/dump.json" 2>"$work/err.txt"
  rc=$?
  set -e
  [ "$rc" -eq 5 ] || fail "$dir: exit code $rc, expected 5; stderr: $(cat "$work/err.txt")"
  [ "$(grep -c 'never loaded' "$work/err.txt")" -eq 1 ] || fail "$dir: $(cat "$work/err.txt")"
  named=item.png
  grep 'never loaded' "$work/err.txt" | grep -q "$named" || fail "$dir: the missing file is not named: $(cat "$work/err.txt")"
  [ -f "$dir/hiscore.dat" ] || fail "$dir: hiscore.dat was not written"
  python3 - "$work/dump.json" <<'PY'
import json, sys
d = [json.loads(l) for l in open(sys.argv[1])]
assert len(d) == 1 and d[0]["frame"] == 0, d
assert 3 <= d[0]["loadingFrames"] < 10, d[0]["loadingFrames"]
PY
done

# With every file there the same bound does not touch loading, and frames keep their numbers.
mkdir "$work/full"
ln -s "$(cd "$data" && pwd)/skyvane material" "$work/full/skyvane material"
"$runner" --data "$work/full" --frames 3 --dump "$work/ok.json" --dump-at 1
python3 -c "import json,sys; d=[json.loads(l) for l in open(sys.argv[1])]; assert [x['frame'] for x in d]==[1,3], d" "$work/ok.json"
echo "loading bound: all checks passed"
