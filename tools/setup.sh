#!/usr/bin/env bash
# Installs the Debian packages the build, the asset generator and the tests need, when missing.
set -euo pipefail
pkgs=(build-essential cmake pkg-config
      libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libsdl2-ttf-dev libepoxy-dev libgl-dev
      libfontconfig-dev libx11-dev libcairo2-dev libpango1.0-dev libmp3lame-dev libmpg123-dev
      nlohmann-json3-dev libcli11-dev libglm-dev libcurl4-openssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-aoyagi-kouzan-t fonts-ipafont-gothic
      xvfb xauth x11-utils xdotool imagemagick time gettext python3
      desktop-file-utils appstream man-db dpkg-dev file
      clang libclang-rt-14-dev
      emscripten libstb-dev chromium)
# Score board (board/, built by `make board` and `make test`; playing never needs it): its HTTP,
# SQLite and PostgreSQL client libraries, the PostgreSQL server its tests start for themselves,
# bubblewrap for the verification sandbox, and wrk for `make bench-board`.
board_pkgs=(libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql bubblewrap wrk)
pkgs+=("${board_pkgs[@]}")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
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
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -d "$here/web/node_modules/puppeteer-core" ] || [ ! -d "$here/web/node_modules/pngjs" ]; then
  echo "setup: installing the browser test tooling (npm ci in web/)"
  (cd "$here/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
