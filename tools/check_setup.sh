#!/usr/bin/env bash
# tools/check_setup.sh: proves the package lists of tools/setup.sh in a fresh Debian 12 (bookworm,
# debootstrap's minimal variant, plus `make`, which the README's two commands take for granted):
#   1. `make run` without a display says so at once and installs nothing;
#   2. `tools/setup.sh run` (what `make run` installs) is enough to build the game, its data and its
#      English texts, and the game starts to the title on a display (an Xvfb of this machine);
#   3. it installs none of the browser and test tools (emscripten, Chromium, node, npm, clang), and
#      no package of the other lists unless a run package depends on it;
#   4. with CHECK_SETUP_TEST=1, `make test` then passes there, and its time is printed.
# Needs root and the Debian mirror; the fresh system lives in a temporary folder removed at the end.
# Usage: tools/check_setup.sh   (make check-setup)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "check-setup: needs root (debootstrap and chroot)" >&2; exit 2; }
for tool in debootstrap Xvfb git; do
  command -v "$tool" >/dev/null || { echo "check-setup: $tool is missing (tools/setup.sh check)" >&2; exit 2; }
done
mirror="${CHECK_SETUP_MIRROR:-http://deb.debian.org/debian}"
work="$(mktemp -d)"
root="$work/debian"
xvfb=""
mounts=()
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[$i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-setup: FAIL: $*" >&2; exit 1; }
step() { echo "check-setup: $*"; }
in_root() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
bind() {  # host path, path in the root
  mkdir -p "$root$2"
  mount --rbind "$1" "$root$2"
  mount --make-rslave "$root$2"
  mounts+=("$root$2")
}

start=$SECONDS
step "debootstrap bookworm (minbase) from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log" >&2; fail "debootstrap failed"; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"; mounts+=("$root/proc")
bind /sys /sys
bind /dev /dev
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends make >/dev/null
in_root dpkg-query -W -f='${Package}\n' | sort >"$work/before.txt"

# The work tree as it is: tracked files and new ones not ignored (no build folders, no node_modules).
mkdir "$root/src"
(cd "$here" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) | tar -xf - -C "$root/src"

step "1. make run without a display"
set +e
in_root bash -c 'cd /src && time -p make run' >"$work/nodisplay.out" 2>&1
rc=$?
set -e
[ "$rc" -ne 0 ] || fail "make run without a display succeeded"
grep -q 'no display' "$work/nodisplay.out" || fail "make run without a display did not say so: $(cat "$work/nodisplay.out")"
in_root dpkg-query -W -f='${Package}\n' | sort | cmp -s - "$work/before.txt" ||
  fail "make run without a display installed packages"
echo "  $(grep -m1 'no display' "$work/nodisplay.out")"
echo "  $(grep '^real' "$work/nodisplay.out")"

step "2. tools/setup.sh run, then the game's build (make game)"
t0=$SECONDS
in_root bash -c 'cd /src && bash tools/setup.sh run' >"$work/setup.out" 2>&1 ||
  { tail -n 20 "$work/setup.out" >&2; fail "setup.sh run failed"; }
t1=$SECONDS
in_root bash -c 'cd /src && make game' >"$work/build.out" 2>&1 ||
  { tail -n 30 "$work/build.out" >&2; fail "the game does not build with the run packages alone"; }
t2=$SECONDS
echo "  installing: $((t1 - t0)) s; building the game and its data: $((t2 - t1)) s"

# The game to the title on a display of this machine, as make run starts it.
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
bind /tmp/.X11-unix /tmp/.X11-unix
set +e
in_root bash -c "cd /src/build/data && DISPLAY=:$n LIBGL_ALWAYS_SOFTWARE=1 HOME=/root timeout 300 \
  ../wandfire --windowed --frames 300 --dump /root/title.json" >"$work/game.out" 2>&1
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "the game exited with $rc: $(cat "$work/game.out")"
tail -n 1 "$root/root/title.json" | grep -q '"frame":300,' || fail "no dump of frame 300"
tail -n 1 "$root/root/title.json" | grep -q '"scene":0,' || fail "the game did not reach the title"
echo "  the game reached the title after 300 frames"

step "3. nothing of the browser and test tools"
in_root dpkg-query -W -f='${Package}\n' | sort >"$work/after.txt"
in_root apt-mark showmanual | sort >"$work/manual.txt"
for p in emscripten chromium nodejs npm clang libgtest-dev lintian xvfb; do
  ! grep -qx "$p" "$work/after.txt" || fail "$p is installed after setup.sh run"
done
others="$(cd "$root/src" && bash tools/setup.sh list-package list-web list-test list-board | sort -u)"
manual_others="$(comm -12 <(echo "$others") "$work/manual.txt")"
[ -z "$manual_others" ] || fail "setup.sh run installed packages of the other lists: $manual_others"
auto_others="$(comm -12 <(echo "$others") "$work/after.txt" | tr '\n' ' ')"
missing_run="$(comm -23 <(cd "$root/src" && bash tools/setup.sh list-run | sort -u) "$work/after.txt" | tr '\n' ' ')"
[ -z "$missing_run" ] || fail "run packages not installed: $missing_run"
echo "  $(comm -13 "$work/before.txt" "$work/after.txt" | wc -l) packages installed; of the other lists only, as dependencies: ${auto_others:-none}"

if [ "${CHECK_SETUP_TEST:-0}" = 1 ]; then
  step "4. make test (installs the test packages, builds everything, runs every test)"
  bind /dev/shm /dev/shm 2>/dev/null || true
  t0=$SECONDS
  set +e
  in_root bash -c 'cd /src && make test' >"$work/test.out" 2>&1
  rc=$?
  set -e
  t1=$SECONDS
  grep -E 'tests passed|tests failed|Total Test time' "$work/test.out" || true
  [ "$rc" -eq 0 ] || { tail -n 40 "$work/test.out" >&2; fail "make test failed (exit $rc)"; }
  echo "  make test on the fresh system: $((t1 - t0)) s ($(( (t1 - t0) / 60 )) min), install and build included"
fi
step "all checks passed in $((SECONDS - start)) s"
