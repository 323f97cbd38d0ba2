#!/usr/bin/env python3
"""Prints every character the game can draw, for cutting the browser build's fonts down to them.

The characters of every Shift-JIS text written in the game's code, of every text in the English
catalogue (its Japanese originals and English translations), printable ASCII (numbers and texts
formatted at run time), and the character the page measures a font's height with.

Usage: font_glyphs.py SRC_DIR PO_FILE > glyphs.txt
"""
import importlib.util
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent
loader_entry = importlib.util.spec_from_file_location('catalogue', here.parent / 'tools' / 'texts' / 'check_catalogue.py')
catalogue = importlib.util.module_from_spec(loader_entry)
loader_entry.loader.exec_module(catalogue)


def code_characters(src_dir):
    chars = set()
    for path in sorted(pathlib.Path(src_dir).rglob('*.cpp')) + sorted(pathlib.Path(src_dir).rglob('*.h')):
        code = catalogue.strip_comments(path.read_text(encoding='utf-8'))
        for run in catalogue.LITERAL_RUN.finditer(code):
            if not run.group(0).isascii():
                continue
            raw = b''.join(catalogue.decode_literal(body) for body in catalogue.LITERAL.findall(run.group(0)))
            chars.update(raw.decode('cp932', errors='ignore'))
    return chars


def main():
    src_dir, po_file = sys.argv[1], sys.argv[2]
    chars = code_characters(src_dir)
    for msgid, (msgstr, _) in catalogue.read_po(po_file).items():
        chars.update(msgid)
        chars.update(msgstr)
    chars.update(chr(c) for c in range(0x20, 0x7f))
    chars.add('\u3042')   # the page measures each font's ascent and descent on it
    chars = sorted(c for c in chars if c.isprintable())
    sys.stdout.write(''.join(chars) + '\n')


if __name__ == '__main__':
    main()
