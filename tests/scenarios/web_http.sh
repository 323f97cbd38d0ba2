#!/usr/bin/env bash
# The browser backend's HTTP calls in headless Chromium (web/http_test.mjs, on the page that
# web/http_probe.cpp builds): answers from another origin, the form as sent, refusals, time limits.
# `make test` builds build-web first; without Chromium, node's test tooling or the web build it is skipped.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="${WANDFIRE_WEB_BUILD:-$root/build-web}"
chromium="${CHROMIUM:-/usr/bin/chromium}"
[ -x "$chromium" ] || { echo "skipped: no Chromium at $chromium"; exit 0; }
[ -f "$web/http_probe.html" ] || { echo "skipped: no web build in $web (make web)"; exit 0; }
[ -d "$root/web/node_modules/puppeteer-core" ] || { echo "skipped: no puppeteer-core (tools/setup.sh)"; exit 0; }
exec node "$root/web/http_test.mjs" "$web"
