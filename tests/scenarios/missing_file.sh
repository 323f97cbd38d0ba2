#!/usr/bin/env bash
# A game file that cannot be loaded: the headless runner (without --frames, which would bound the
# wait: see loading_bound.sh) keeps retrying behind the loading screen,
# names the file once on stderr, does not keep a processor busy, and still shuts down normally
# (final dump and high-score file) when it is asked to quit.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
material_without item.png

set +e
/usr/bin/env time -f "%U %S" -o "$work/cpu.txt" \
  timeout -k 10 -s TERM 3 "$runner" --data "$work" --dump "$work/dump.json" 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" -eq 124 ] || fail "expected the runner to be still waiting and then stopped by the signal, got exit code $rc"
[ "$(grep -c 'item.png' "$work/err.txt")" -eq 1 ] || fail "the missing file should be named once: $(cat "$work/err.txt")"
[ -f "$work/hiscore.dat" ] || fail "hiscore.dat was not written on the way out"
python3 - "$work/dump.json" "$work/cpu.txt" <<'PY'
import json, sys
d = [json.loads(l) for l in open(sys.argv[1])]
assert len(d) == 1 and d[0]["frame"] == 0, d            # no main-loop frame ran
assert d[0]["loadingFrames"] > 90, d[0]["loadingFrames"]  # the loading screen kept animating
user, system = (float(x) for x in open(sys.argv[2]).read().split()[-2:])
assert user + system < 1.5, f"{user + system} s of processor time in a 3 s wait"
PY
echo "missing file: all checks passed"
