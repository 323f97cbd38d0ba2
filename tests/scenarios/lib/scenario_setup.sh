# Shared start of the scenario scripts, sourced with the script's arguments (runner, data directory):
# skips without game data, makes a scratch working directory linked to the generated
# "skyvane material/" and the English catalogue's "locale/" (removed on exit), and defines fail().
runner="$1"
data="$2"
if [ ! -d "$data/skyvane material" ]; then echo "skipped: no game data"; exit 0; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$(cd "$data" && pwd)/skyvane material" "$work/skyvane material"
if [ -d "$data/locale" ]; then ln -s "$(cd "$data" && pwd)/locale" "$work/locale"; fi
fail() { echo "FAIL: $*"; exit 1; }
