#!/usr/bin/env bash
# tools/setup.sh [run] [package] [web] [test] [check]: installs the Debian packages that each named
# job needs, when they are missing (no argument: run). Every list below names a job; a package goes
# into the list of the first job that needs it, and a job installs its own list and those of the
# jobs it builds on:
#   run      building the game and its data, and playing it (make run, make install)
#   package  the Debian package (make package): run + package
#   web      the browser version (make web): run + web
#   test     everything make test does (it builds the package and the browser version too):
#            run + package + web + test + board, and the browser test's npm tooling
#   board    the score board server (make board): run + board
#   check    make check-setup, which proves these lists in a fresh Debian (it never runs by itself)
# tools/check_setup.sh checks in a fresh Debian that `run` alone builds and starts the game and
# installs none of the other lists' packages.
set -euo pipefail

# run: the compiler and build tools, the libraries the game links (libcurl sends runs to a board),
# the asset generator's libraries (cairo, pango, LAME), the catalogue compiler (gettext) and the
# two fonts the game draws with.
run_pkgs=(build-essential cmake pkg-config
          libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libsdl2-ttf-dev libepoxy-dev libgl-dev
          libfontconfig-dev libx11-dev libmpg123-dev libglm-dev libcurl4-openssl-dev
          nlohmann-json3-dev libcli11-dev
          libcairo2-dev libpango1.0-dev libmp3lame-dev
          gettext
          fonts-aoyagi-kouzan-t fonts-ipafont-gothic)

# package: CPack's dependency scan (dpkg-shlibdeps) and its file-type check.
package_pkgs=(dpkg-dev file)

# web: Debian's emscripten, the stb image headers the browser backend decodes with, and fonttools,
# which cuts the page's fonts down to the glyphs the game draws.
web_pkgs=(emscripten libstb-dev fonttools)

# test: the unit tests and benchmarks, the window tests under Xvfb and their tools, the fuzzers
# (clang with libFuzzer), the package's checks (lintian, AppStream, desktop entry, manual page),
# the browser test's Chromium and npm, and ccache, with which the package's build tree reuses the
# test build's compiles.
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev
           xvfb xauth x11-utils xdotool imagemagick time python3
           clang libclang-rt-14-dev
           lintian desktop-file-utils appstream man-db
           chromium ccache)

# board: the score board server (board/, built by `make board` and `make test`; playing never needs
# it): its HTTP, SQLite and PostgreSQL client libraries, the PostgreSQL server its tests start for
# themselves, bubblewrap for the verification sandbox, and wrk for `make bench-board`.
board_pkgs=(libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql bubblewrap wrk)

# check: make check-setup builds a fresh Debian with debootstrap and shows the game on an Xvfb.
check_pkgs=(debootstrap xvfb)

jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=(run)
wanted=()
need_npm=0
for job in "${jobs[@]}"; do
  case "$job" in
    run) wanted+=("${run_pkgs[@]}") ;;
    package) wanted+=("${run_pkgs[@]}" "${package_pkgs[@]}") ;;
    web) wanted+=("${run_pkgs[@]}" "${web_pkgs[@]}") ;;
    test) wanted+=("${run_pkgs[@]}" "${package_pkgs[@]}" "${web_pkgs[@]}" "${test_pkgs[@]}" "${board_pkgs[@]}"); need_npm=1 ;;
    board) wanted+=("${run_pkgs[@]}" "${board_pkgs[@]}") ;;
    check) wanted+=("${check_pkgs[@]}") ;;
    list-*) ;;
    *) echo "setup: unknown job '$job' (run, package, web, test, board, check)" >&2; exit 2 ;;
  esac
done
# `setup.sh list-JOB` prints that job's own list, one package a line (for the checks).
for job in "${jobs[@]}"; do
  case "$job" in
    list-run) printf '%s\n' "${run_pkgs[@]}" ;;
    list-package) printf '%s\n' "${package_pkgs[@]}" ;;
    list-web) printf '%s\n' "${web_pkgs[@]}" ;;
    list-test) printf '%s\n' "${test_pkgs[@]}" npm ;;
    list-board) printf '%s\n' "${board_pkgs[@]}" ;;
    list-check) printf '%s\n' "${check_pkgs[@]}" ;;
  esac
done
[ ${#wanted[@]} -gt 0 ] || exit 0

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm may come from elsewhere than Debian; any npm will do.
[ "$need_npm" -eq 0 ] || command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  # Installing the PostgreSQL server may start Debian's default database cluster; the board's tests
  # start servers of their own, so a cluster this install started is stopped again.
  if [[ " ${missing[*]} " == *" postgresql "* ]] && command -v pg_lsclusters >/dev/null; then
    pg_lsclusters --no-header | awk '$4 == "online" {print $1, $2}' | while read -r version cluster; do
      $sudo pg_ctlcluster "$version" "$cluster" stop || true
    done
  fi
fi
# The browser test's tooling from npm, at the versions in web/package-lock.json. It drives the
# Debian Chromium; nothing downloads a browser of its own.
if [ "$need_npm" -eq 1 ]; then
  here="$(cd "$(dirname "$0")/.." && pwd)"
  if [ ! -d "$here/web/node_modules/puppeteer-core" ] || [ ! -d "$here/web/node_modules/pngjs" ]; then
    echo "setup: installing the browser test tooling (npm ci in web/)"
    (cd "$here/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
  fi
fi
