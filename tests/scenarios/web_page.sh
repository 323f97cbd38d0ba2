#!/usr/bin/env bash
# The browser build end to end in headless Chromium (web/e2e_test.mjs): the title, a practice game
# started with keys, and high scores kept in the browser's storage across reloads. `make test`
# builds build-web first; without Chromium, node's test tooling or the web build it is skipped.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="${WANDFIRE_WEB_BUILD:-$root/build-web}"
chromium="${CHROMIUM:-/usr/bin/chromium}"
[ -x "$chromium" ] || { echo "skipped: no Chromium at $chromium"; exit 0; }
[ -f "$web/index.html" ] || { echo "skipped: no web build in $web (make web)"; exit 0; }
[ -d "$root/web/node_modules/puppeteer-core" ] || { echo "skipped: no puppeteer-core (tools/setup.sh)"; exit 0; }
# The browser's sound client keeps its runtime files under XDG_RUNTIME_DIR, else in the temporary
# folder, where they would stay: a folder of this test's own, removed at the end.
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR="$runtime" node "$root/web/e2e_test.mjs" "$web" "$root/tests/golden"
