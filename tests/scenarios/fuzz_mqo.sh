#!/usr/bin/env bash
# Builds the model reader's libFuzzer target with clang, runs the kept crashers (a NaN vertex index
# once crashed the game) and fuzzes for a short while. Arguments are not used.
name=fuzz_mqo
sources="platform/common/mqo_parse.cpp"
seconds="${FUZZ_SECONDS:-8}"
seed_corpus() {
  printf 'Metasequoia Document\r\nFormat Text Ver 1.0\r\nScene {\r\n\tpos 0 0 1500\r\n}\r\nMaterial 2 {\r\n\t"a" col(0.5 0.25 1 0.75) dif(0.7) amb(0.4) emi(0.1) tex("t.png")\r\n\t"b" col(1 1 1 1)\r\n}\r\nObject "q" {\r\n\tvisible 15\r\n\tvertex 4 {\r\n\t\t0 0 0\r\n\t\t10 0 0\r\n\t\t10 10 0\r\n\t\t0 10 5\r\n\t}\r\n\tface 3 {\r\n\t\t4 V(0 1 2 3) M(0) UV(0 0 1 0 1 1 0 1)\r\n\t\t3 V(0 1 2) M(1)\r\n\t\t2 V(0 1)\r\n\t}\r\n}\r\nEof\r\n' >"$work/corpus/quad"
}
source "$(dirname "$0")/lib/fuzz_target.sh"
