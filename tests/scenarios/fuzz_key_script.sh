#!/usr/bin/env bash
# Builds the key-script parser's libFuzzer target with clang and fuzzes it for a short while.
# Arguments are not used.
name=fuzz_key_script
sources="shell/key_script.cpp play/regular_file.cpp"
seconds="${FUZZ_SECONDS:-5}"
seed_corpus() {
  printf '# comment\n60 -\n10 UP+Z\n\n5 SHIFT+LEFT+X\r\n1 ESC\n3 A+S+DOWN+RIGHT\n' >"$work/corpus/keys"
  printf '1 \033[2J\n' >"$work/corpus/escape"
}
source "$(dirname "$0")/lib/fuzz_target.sh"
