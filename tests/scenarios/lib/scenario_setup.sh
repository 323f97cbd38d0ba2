# Shared start of the scenario scripts, sourced with the script's arguments (runner, data directory):
# skips without game data, makes a scratch working directory linked to the generated
# "skyvane material/" and the English catalogue's "locale/" (removed on exit) that also holds the
# user data folder, and defines fail().
runner="$1"
data="$2"
if [ ! -d "$data/skyvane material" ]; then echo "skipped: no game data"; exit 0; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$(cd "$data" && pwd)/skyvane material" "$work/skyvane material"
if [ -d "$data/locale" ]; then ln -s "$(cd "$data" && pwd)/locale" "$work/locale"; fi
# Every game the runner plays is recorded; the replays go to the scratch folder, never the user's home.
export XDG_DATA_HOME="$work/user-data"
# The sound client's runtime files (PulseAudio's, when there is no session) go there too, not into
# the temporary folder, where nothing would remove them.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*"; exit 1; }
# Replaces the link to "skyvane material/" in the working directory by a folder of links to every
# file but the one named.
material_without() {
  rm -rf "$work/skyvane material"
  mkdir "$work/skyvane material"
  local f
  for f in "$data/skyvane material"/*; do ln -s "$(cd "$(dirname "$f")" && pwd)/$(basename "$f")" "$work/skyvane material/"; done
  rm "$work/skyvane material/$1"
}
