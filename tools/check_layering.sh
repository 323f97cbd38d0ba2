#!/usr/bin/env bash
# Checks that every game source includes only headers it may use: its own folder's, those of the
# libraries below it that it links (rules "folder:allowed,allowed,..." from CMakeLists.txt), and of
# the platform layer only platform/platform.h. Prints each wrong-way include and fails if any.
# Usage: check_layering.sh SRC_DIR RULE...
set -euo pipefail
src="$1"
shift
status=0
for rule in "$@"; do
  folder="${rule%%:*}"
  allowed=",${rule#*:},"
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    header="$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${rest#*:}")"
    top="${header%%/*}"
    if [ "$header" = "platform/platform.h" ]; then continue; fi
    if [ "$top" != "$header" ] && [[ "$allowed" == *",$top,"* ]]; then continue; fi
    echo "${file#"$src"/}:$line: wrong-way include of \"$header\" (src/$folder/ may include ${allowed:1:-1} and platform/platform.h)" >&2
    status=1
  done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src/$folder"/*.h "$src/$folder"/*.cpp 2>/dev/null || true)
done
exit $status
