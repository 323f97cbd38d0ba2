#!/usr/bin/env bash
# Builds the high-score parser's libFuzzer target with clang and runs it for a short while.
# Arguments (runner, data dir) are not used; skipped when clang++ or libFuzzer is not available.
name=fuzz_hiscore
sources="shell/hiscore_file.cpp shell/user_paths.cpp play/regular_file.cpp"
seconds="${FUZZ_SECONDS:-20}"
seed_corpus() {
  printf '0\n0\n0\n0\n-1\n-1\n0\n-1\n-1\n0\n-1\n-1\n' >"$work/corpus/defaults"
  printf '  +42abc\n99999999999\n-\n\r\n' >"$work/corpus/odd"
}
source "$(dirname "$0")/lib/fuzz_target.sh"
