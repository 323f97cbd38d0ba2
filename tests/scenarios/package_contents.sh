#!/usr/bin/env bash
# The Debian package that `make test` builds from the tree (WANDFIRE_DEB names it; skipped without
# it): its control fields, every file it must hold (game, material, English catalogue, desktop entry,
# metadata, icons, manual page, changelog, copyright, screenshots) and nothing of the build's own;
# the desktop entry and metadata validate (AppStream without --no-net, so no address it names may be
# unreachable); lintian finds no error, and its warnings are listed. Installing it is
# `make package-check`.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
deb="${WANDFIRE_DEB:-}"
if [ -z "$deb" ]; then echo "skipped: no package given (make test builds one and names it in WANDFIRE_DEB)"; exit 0; fi
[ -f "$deb" ] || fail "no package at $deb"
for tool in dpkg-deb desktop-file-validate appstreamcli lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh test installs it)"
done

dpkg-deb --field "$deb" Package Version Section Priority Architecture Maintainer Depends >"$work/fields.txt"
field() { sed -n "s/^$1: //p" "$work/fields.txt"; }
[ "$(field Package)" = wandfire ] || fail "package name: $(field Package)"
[ "$(field Section)" = games ] || fail "section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture: $(field Architecture)"
[[ "$(field Version)" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version: $(field Version)"
for dep in fonts-aoyagi-kouzan-t fonts-ipafont-gothic libsdl2-2.0-0 libepoxy0; do
  field Depends | grep -q "$dep" || fail "Depends lacks $dep: $(field Depends)"
done

dpkg-deb --contents "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' | sed 's| -> .*||' >"$work/contents.txt"
app=org.wandfire.wandfire
version="$(field Version)"
for f in ./usr/games/wandfire \
  "./usr/share/games/wandfire/skyvane material/title_image2.png" \
  ./usr/share/games/wandfire/locale/en/LC_MESSAGES/wandfire.mo \
  ./usr/share/applications/$app.desktop ./usr/share/metainfo/$app.metainfo.xml \
  ./usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$app.png \
  ./usr/share/man/man6/wandfire.6.gz \
  ./usr/share/doc/wandfire/changelog.gz ./usr/share/doc/wandfire/copyright \
  ./usr/share/doc/wandfire/screenshots/title.png ./usr/share/doc/wandfire/screenshots/stage.png; do
  grep -qxF "$f" "$work/contents.txt" || fail "the package lacks $f"
done
if grep -E 'wandfire-headless|\.stamp$|/build/' "$work/contents.txt"; then fail "the package holds build files"; fi
# All of the generated material, file for file.
(cd "$data/skyvane material" && find . -type f ! -name .stamp | sed 's|^\./||' | sort) >"$work/material.txt"
grep -F './usr/share/games/wandfire/skyvane material/' "$work/contents.txt" | grep -v '/$' |
  sed 's|^\./usr/share/games/wandfire/skyvane material/||' | sort >"$work/packed.txt"
diff -u "$work/material.txt" "$work/packed.txt" >"$work/material.diff" || fail "material differs: $(head -20 "$work/material.diff")"

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
cmp -s "$data/locale/en/LC_MESSAGES/wandfire.mo" "$work/root/usr/share/games/wandfire/locale/en/LC_MESSAGES/wandfire.mo" ||
  fail "the packed English catalogue is not the build's"
zcat "$work/root/usr/share/doc/wandfire/changelog.gz" | head -1 | grep -q "^wandfire ($version) " ||
  fail "the changelog does not start with this version"
desktop-file-validate "$work/root/usr/share/applications/$app.desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=wandfire' "$work/root/usr/share/applications/$app.desktop" || fail "the desktop entry starts no wandfire"
appstreamcli validate "$work/root/usr/share/metainfo/$app.metainfo.xml" >"$work/as.txt" 2>&1 ||
  fail "the metadata does not validate: $(cat "$work/as.txt")"
if grep -E 'https?://' "$work/root/usr/share/metainfo/$app.metainfo.xml"; then
  fail "the metadata names a web address the project does not have"
fi

# lintian: no error; the warnings are shown for the record.
TMPDIR="$work" lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 ||
  fail "lintian: $(grep -E '^E:' "$work/lintian.txt" || tail -5 "$work/lintian.txt")"
echo "lintian warnings:"
grep -E '^W:' "$work/lintian.txt" | sed 's/^/  /' || echo "  none"
echo "package contents: all checks passed ($(wc -l <"$work/contents.txt") entries)"
