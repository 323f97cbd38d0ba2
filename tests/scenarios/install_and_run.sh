#!/usr/bin/env bash
# Installed like a Linux game: the install into a scratch prefix, started from an unrelated folder
# with a fresh HOME, reaches the title and keeps hiscore.dat in $HOME/.local/share/wandfire/; the
# desktop entry and metadata validate; the manifest removes it all again. Also: build/wandfire
# started from the repository root reaches the title, and the game alone in an empty folder says
# at once where it looked for its data and exits non-zero.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
build="$(cd "$(dirname "$runner")" && pwd)"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
game="$build/wandfire"
[ -x "$game" ] || fail "the game $game was not built"
for tool in xvfb-run desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
export LIBGL_ALWAYS_SOFTWARE=1

# Runs the game under Xvfb for a few frames with a dump; prints the last dump line's scene and hiscore.
title_run() {  # dump file, game, options...
  local dump="$1"
  shift
  timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$@" --windowed --frames 30 --dump "$dump" \
    2>>"$work/game.err" || fail "$* failed: $(cat "$work/game.err")"
  python3 - "$dump" <<'PY'
import json, sys
last = [json.loads(l) for l in open(sys.argv[1])][-1]
assert last["frame"] == 30 and last["scene"] == 0, ("did not reach the title", last["frame"], last["scene"])
print(" ".join(str(v) for v in last["hiscore"]))
PY
}

# Install into a scratch prefix; the build's own manifest (of a real `make install`) is kept.
prefix="$work/prefix"
manifest="$build/install_manifest.txt"
[ -f "$manifest" ] && cp "$manifest" "$work/manifest.saved"
cmake --install "$build" --prefix "$prefix" >/dev/null
mv "$manifest" "$work/manifest.txt"
[ -f "$work/manifest.saved" ] && mv "$work/manifest.saved" "$manifest"

desktop="$(ls "$prefix"/share/applications/*.desktop)"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >"$work/as.txt" ||
  fail "the metadata does not validate: $(cat "$work/as.txt")"
icon="$(sed -n 's/^Icon=//p' "$desktop")"
for size in 16 32 48 64 128 256; do
  python3 - "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" "$size" <<'PY' || fail "icon at $size px"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", data[16:24]) == (int(sys.argv[2]),) * 2
PY
done
[ -x "$prefix/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")" ] || fail "the desktop entry starts no installed program"
[ ! -e "$prefix/bin/wandfire-headless" ] || fail "the headless runner was installed"
if command -v man >/dev/null; then
  MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/wandfire.6.gz" 2>"$work/man.err" >/dev/null
  [ ! -s "$work/man.err" ] || fail "the manual page has faults: $(cat "$work/man.err")"
fi

# From an unrelated folder with a fresh HOME: the installed data, the scores in the XDG data folder.
mkdir "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
export HOME="$work/home"
unset XDG_DATA_HOME
[ "$(title_run "$work/installed.json" "$prefix/bin/wandfire")" = "0 0 0" ] || fail "fresh scores expected"
scores="$HOME/.local/share/wandfire/hiscore.dat"
[ -f "$scores" ] || fail "hiscore.dat is not in $HOME/.local/share/wandfire/"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files left in the working directory: $(ls -A "$work/elsewhere")"
[ -z "$(find "$prefix" -name hiscore.dat)" ] || fail "hiscore.dat written into the install"
printf '1000\n2000\n3000\n0\n-1\n-1\n0\n-1\n-1\n0\n-1\n-1\n' >"$scores"
[ "$(title_run "$work/again.json" "$prefix/bin/wandfire")" = "1000 2000 3000" ] || fail "the scores were not read back"

# The manifest removes every installed file and the game's own folders.
cmake -DMANIFEST="$work/manifest.txt" -P "$repo/dist/uninstall.cmake" >/dev/null
left="$(find "$prefix" -type f)"
[ -z "$left" ] || fail "left after uninstall: $left"
[ ! -e "$prefix/share/games/wandfire" ] || fail "the data folder is left after uninstall"

# The build tree from the repository root.
cd "$repo"
title_run "$work/build.json" "$game" >/dev/null

# Alone in an empty folder, with no display: one line naming the places looked, exit code 2, at once.
installed_dir="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")/share/games/wandfire"
if [ -d "$installed_dir/skyvane material" ]; then
  echo "note: $installed_dir holds the game data (installed on this machine); the no-data check is skipped"
else
  mkdir "$work/alone"
  cp "$game" "$work/alone/"
  cd "$work/alone"
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 ./wandfire 2>"$work/alone.err"
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "expected exit code 2 without data, got $rc: $(cat "$work/alone.err")"
  [ "$(wc -l <"$work/alone.err")" -eq 1 ] || fail "expected one line: $(cat "$work/alone.err")"
  for place in "$work/alone" "$work/alone/data" "$installed_dir"; do
    grep -qF "$place" "$work/alone.err" || fail "'$place' not named: $(cat "$work/alone.err")"
  done
fi
echo "install: all checks passed"
