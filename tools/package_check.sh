#!/usr/bin/env bash
# tools/package_check.sh BUILD: installs BUILD/wandfire_*.deb with apt on this machine, starts the
# game the way its menu entry does (from an unrelated folder, fresh HOME, under Xvfb) up to the
# title, checks that hiscore.dat lands in the player's data folder, then purges the package and
# checks that none of its files is left. Changes the system: run it on a machine (or container)
# meant for it, through `make package-check`.
set -euo pipefail
build="${1:-build}"
deb="$(ls "$build"/wandfire_*.deb | tail -n 1)"
deb="$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package-check: FAIL: $*" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive

dpkg-deb --info "$deb" | sed -n 's/^ \(Package\|Version\|Section\|Depends\|Installed-Size\):/  &/p'
if dpkg-deb --contents "$deb" | grep -q 'wandfire-headless'; then fail "the headless runner is in the package"; fi
echo "package-check: apt install $deb"
$sudo apt-get install -y -qq "$deb" >/dev/null
dpkg-query -L wandfire >"$work/files.txt"

desktop=/usr/share/applications/org.wandfire.wandfire.desktop
[ -f "$desktop" ] || fail "no desktop entry at $desktop"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net /usr/share/metainfo/org.wandfire.wandfire.metainfo.xml || fail "the metadata does not validate"
# The menu runs the entry's Exec line through the session's PATH, which on Debian holds /usr/games.
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
mkdir "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
set +e
HOME="$work/home" PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games LIBGL_ALWAYS_SOFTWARE=1 \
  timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" $exec_line --windowed --frames 60 \
  --screenshot "$work/title.png" --screenshot-at 59 --dump "$work/dump.json" 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "the game exited with $rc: $(cat "$work/err.txt")"
python3 - "$work/dump.json" <<'PY' || fail "the title was not reached"
import json, sys
last = [json.loads(l) for l in open(sys.argv[1])][-1]
assert last["frame"] == 60 and last["scene"] == 0, (last["frame"], last["scene"])
PY
[ -s "$work/title.png" ] || fail "no screenshot"
[ -f "$work/home/.local/share/wandfire/hiscore.dat" ] || fail "hiscore.dat is not in the player's data folder"
if [ -n "${WANDFIRE_SCREENSHOTS:-}" ]; then cp "$work/title.png" "$WANDFIRE_SCREENSHOTS/package-title.png"; fi
echo "package-check: the game reached the title from its menu entry; hiscore.dat in \$HOME/.local/share/wandfire/"

echo "package-check: apt purge wandfire"
$sudo apt-get purge -y -qq wandfire >/dev/null
if dpkg-query -W -f='${Status}' wandfire 2>/dev/null | grep -q 'ok installed'; then fail "the package is still installed"; fi
left=""
while IFS= read -r f; do
  [ -f "$f" ] && left+="$f"$'\n'
done <"$work/files.txt"
[ -z "$left" ] || fail "files left after purge: $left"
[ ! -e /usr/share/games/wandfire ] || fail "/usr/share/games/wandfire is left after purge"
echo "package-check: all checks passed"
