#!/usr/bin/env bash
# Files the runner cannot write are errors it reports: a dump to a full disk is one line and exit
# code 3; a failed high-score save keeps the normal shutdown but gives exit code 4. Also: the
# temporaries an interrupted save leaves behind are removed at the next start, and --dump-at
# rejects negative frames.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"

expect_exit() {  # code, description, command...
  local code="$1" what="$2"
  shift 2
  set +e
  "$@" 2>"$work/err.txt"
  local rc=$?
  set -e
  [ "$rc" -eq "$code" ] || fail "$what: exit code $rc, expected $code; stderr: $(cat "$work/err.txt")"
}

# A dump that cannot be written: one line naming the file, exit code 3, the scores still saved.
if [ -w /dev/full ]; then
  expect_exit 3 "dump to /dev/full" "$runner" --data "$work" --frames 5 --dump /dev/full
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] && grep -q "/dev/full" "$work/err.txt" || fail "dump error: $(cat "$work/err.txt")"
  [ -f "$work/hiscore.dat" ] || fail "hiscore.dat was not written after the dump failed"
  rm "$work/hiscore.dat"
fi

# A high-score file that cannot be replaced (a directory holds its name): the dump is complete,
# the failure is said once, and the exit code shows it.
mkdir "$work/hiscore.dat"
expect_exit 4 "hiscore save failure" "$runner" --data "$work" --frames 5 --dump "$work/dump.json"
grep -q "high scores not saved" "$work/err.txt" || fail "no word of the failed save: $(cat "$work/err.txt")"
[ "$(wc -l <"$work/dump.json")" -eq 1 ] || fail "the final dump is missing"
rmdir "$work/hiscore.dat"

# Stale temporaries of the exact pattern are removed at start; other names are left alone.
touch "$work/hiscore.dat.Ab3xY9" "$work/hiscore.dat.000000" "$work/hiscore.dat.keep" "$work/hiscore.dat.backup1"
"$runner" --data "$work" --frames 1
[ ! -e "$work/hiscore.dat.Ab3xY9" ] && [ ! -e "$work/hiscore.dat.000000" ] || fail "stale temporaries left: $(ls "$work")"
[ -e "$work/hiscore.dat.keep" ] && [ -e "$work/hiscore.dat.backup1" ] || fail "other files removed: $(ls "$work")"

# Negative dump frames are a bad option.
for at in -1 "10,-5"; do
  expect_exit 2 "--dump-at $at" "$runner" --data "$work" --frames 1 --dump "$work/neg.json" --dump-at "$at"
  grep -q "negative" "$work/err.txt" || fail "--dump-at $at: $(cat "$work/err.txt")"
done
echo "write failures: all checks passed"
