#!/usr/bin/env bash
# Compiles a po file of the game's texts into a .mo catalogue whose Japanese originals are in
# Shift-JIS (CP932), the encoding of the texts inside the game, so a look-up compares bytes.
# msgconv warns about every non-ASCII msgid (the Japanese source is intended): its output is shown
# only when it fails. Usage: compile_catalogue.sh PO_FILE MO_FILE
set -euo pipefail
po="$1"
mo="$2"
mkdir -p "$(dirname "$mo")"
converted="$mo.cp932.po"
if ! log=$(msgconv --to-code=CP932 --output-file="$converted" "$po" 2>&1); then
  echo "$log" >&2
  exit 1
fi
msgfmt --check --output-file="$mo" "$converted"
rm -f "$converted"
