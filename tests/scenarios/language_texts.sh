#!/usr/bin/env bash
# The texts drawn in each language, read from --dump-texts: under an English locale the title,
# level and loadout choices, pause menu and its confirmation, a dialogue scene and the continue
# menu show no Japanese character; under a Japanese locale the same screens show the Japanese
# texts exactly; --lang overrides the locale. Also: every Japanese text of the game has an English
# entry in po/en.po and in the compiled catalogue.
set -euo pipefail
source "$(dirname "$0")/lib/scenario_setup.sh" "$@"
root="$(cd "$(dirname "$0")/../.." && pwd)"
catalogue="$data/locale/en/LC_MESSAGES/wandfire.mo"
[ -f "$catalogue" ] || fail "the compiled catalogue $catalogue was not built"
python3 "$root/tools/texts/check_catalogue.py" "$root/src" "$root/po/en.po" --mo "$catalogue" ||
  fail "the English catalogue is incomplete"

# Title until 59, Z: level choice; DOWN DOWN Z at 120: DIFFICULT; Z at 181: the Sword loadout; play
# from frame 213. At 700 (in the opening dialogue) ESC pauses; DOWN and Z ask to retry, X goes
# back, Z resumes. Z is tapped for a while (advancing the dialogue, then firing) with one X (a bomb:
# its name shows); with nothing pressed after that the ship is lost by frame 2000 or so and the continue menu
# stays up.
python3 - "$work/keys.txt" <<'PY'
import sys
lines = ["59 -", "1 Z", "59 -", "1 DOWN", "1 -", "1 DOWN", "1 Z", "59 -", "1 Z", "517 -",
         "1 ESC", "9 -", "1 DOWN", "9 -", "1 Z", "9 -", "1 X", "9 -", "1 Z", "9 -"]
lines += ["1 Z", "2 -"] * 20 + ["1 X", "9 -"]
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY
frames=$(seq -s, 2 2 2400)
run() {  # name, then environment assignments and options
  local name="$1"
  shift
  env -u LC_ALL -u LC_MESSAGES -u LANG "$@" --data "$work" --script "$work/keys.txt" --seed 5 \
    --frames 2400 --dump "$work/$name.json" --dump-at "$frames" --dump-texts 2>"$work/$name.err" ||
    fail "$name: runner exit code $? ($(cat "$work/$name.err"))"
}
# A --data folder with nothing but the material: the English texts are the program's own.
mkdir "$work/material-only"
ln -s "$(cd "$data" && pwd)/skyvane material" "$work/material-only/skyvane material"
env -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 "$runner" --data "$work/material-only" --script "$work/keys.txt" \
  --seed 5 --frames 100 --dump "$work/only.json" --dump-texts 2>"$work/only.err" || fail "material only: exit $?"
! grep -q 'no English texts' "$work/only.err" || fail "material only: $(cat "$work/only.err")"
python3 - "$work/only.json" <<'PY' || fail "material only: the level choice is not in English"
import json, sys
texts = [json.loads(line) for line in open(sys.argv[1])][-1]["texts"]
assert texts and not any('\u3000' <= c <= '\u30ff' or '\u4e00' <= c <= '\u9fff' for t in texts for c in t), texts
PY
run en LANG=en_US.UTF-8 "$runner"
run ja LANG=ja_JP.UTF-8 "$runner"
run lang_en LC_ALL=ja_JP.UTF-8 "$runner" --lang en
python3 - "$work" <<'PY' || fail "dump texts check"
import json, sys
work = sys.argv[1]

def frames(name):
    return [json.loads(line) for line in open(f"{work}/{name}.json")]

def japanese(text):
    return [c for c in text if '\u3000' <= c <= '\u30ff' or '\u4e00' <= c <= '\u9fff' or '\uff00' <= c <= '\uffef']

# Screen: (marker in English, marker in Japanese, further Japanese texts the frame must show).
SCREENS = {
    "title": ("Game Start", "Game Start", []),
    "level choice": ("Choose a level", "レベルを選択して下さい", []),
    "loadout choice": ("Choose your loadout", "自機装備を選択して下さい",
                       ["命中重視装備", "貫通重視装備", "メイン(Zキー): ワイドスラッシュショット"]),
    "pause menu": ("Resume", "ゲーム再開", ["ポーズ", "リトライ", "タイトルに戻る"]),
    "pause confirmation": ("Really retry?", "本当にリトライしますか？", ["Zキー･･･YES、Xキー･･･NO"]),
    "dialogue": ("A black tower floating over the town... So that's", "街の上空に浮かぶ黒い塔……",
                 ["ているのね。"]),
    "continue menu": ("Continue?", "コンティニュー?", []),
    "side panel": ("Crescent Slash", "クレセント･スラッシュ", []),
}

# The first frame showing a text that starts with the marker (a dialogue line shows in rows), and
# every text of more.
def find(dumps, marker, more=()):
    for d in dumps:
        if any(t.startswith(marker) for t in d["texts"]) and all(t in d["texts"] for t in more):
            return d
    return None

en, ja, lang_en = frames("en"), frames("ja"), frames("lang_en")
problems = []
for screen, (en_marker, ja_marker, ja_more) in SCREENS.items():
    for name, dumps in (("en", en), ("lang_en", lang_en)):
        d = find(dumps, en_marker)
        if d is None:
            problems.append(f"{name}: no frame of the {screen} shows \"{en_marker}\"")
        elif any(japanese(t) for t in d["texts"]):
            problems.append(f"{name}: the {screen} (frame {d['frame']}) shows Japanese: {d['texts']}")
    if find(ja, ja_marker, ja_more) is None:
        problems.append(f"ja: no frame of the {screen} shows \"{ja_marker}\" with {ja_more}")
    print(f"{screen}: checked")
# English never shows a Japanese character in any frame (the catalogue covers every text drawn).
for d in en:
    bad = [t for t in d["texts"] if japanese(t)]
    if bad:
        problems.append(f"en: frame {d['frame']} shows Japanese: {bad}")
        break
for p in problems:
    print("FAIL:", p)
sys.exit(1 if problems else 0)
PY
echo "language texts: all checks passed"
