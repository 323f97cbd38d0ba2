#!/usr/bin/env python3
r"""Checks the English catalogue against the game's sources.

Every Japanese text written in the game's code (a string literal spelling Shift-JIS bytes in \x
escapes, outside the platform backends, file names and the font face) must have a non-empty, non-fuzzy English
translation in po/en.po, with no Japanese character in it; a text with printf conversions must be
marked c-format (so msgfmt --check compares them). With --mo, the compiled catalogue must hold
each text under its exact Shift-JIS bytes. With --stub, prints po entries for the missing texts.

Usage: check_catalogue.py SRC_DIR PO_FILE [--mo MO_FILE] [--stub]
"""
import pathlib
import re
import struct
import sys

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
LITERAL_RUN = re.compile(r'(?:"(?:[^"\\\n]|\\.)*"\s*)+')
FILE_NAME = re.compile(r'\.(png|jpg|bmp|wav|mp3|ogg|mqo|x)$', re.I)
FONT_FACES = {"HGP行書体"}
ESCAPES = {'n': b'\n', 't': b'\t', '\\': b'\\', '"': b'"', "'": b"'", '0': b'\0'}


def decode_literal(body):
    out, i = bytearray(), 0
    while i < len(body):
        if body[i] != '\\':
            out += body[i].encode()
            i += 1
            continue
        if body[i + 1] == 'x':
            digits = re.match(r'[0-9a-fA-F]+', body[i + 2:]).group(0)
            out.append(int(digits, 16))
            i += 2 + len(digits)
        else:
            out += ESCAPES.get(body[i + 1], body[i + 1].encode())
            i += 2
    return bytes(out)


def strip_comments(code):
    """Blanks // and /* */ comments, leaving string literals alone (comments quote the texts in UTF-8)."""
    out, i, n = [], 0, len(code)
    while i < n:
        c = code[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and code[j] != c:
                j += 2 if code[j] == '\\' else 1
            out.append(code[i:j + 1])
            i = j + 1
        elif code.startswith('//', i):
            j = code.find('\n', i)
            i = n if j < 0 else j
        elif code.startswith('/*', i):
            j = code.find('*/', i + 2)
            out.append('\n' * code.count('\n', i, j))
            i = n if j < 0 else j + 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def game_texts(src_dir):
    """{Shift-JIS bytes: 'file:line'} of every Japanese text in the game code."""
    texts = {}
    for path in sorted(pathlib.Path(src_dir).rglob('*.cpp')) + sorted(pathlib.Path(src_dir).rglob('*.h')):
        if 'platform' in path.parts:
            continue
        code = strip_comments(path.read_text(encoding='utf-8'))
        for run in LITERAL_RUN.finditer(code):
            if not run.group(0).isascii():
                continue   # UTF-8 in the source: file names and console messages, never drawn
            raw = b''.join(decode_literal(body) for body in LITERAL.findall(run.group(0)))
            if not any(b >= 0x80 for b in raw):
                continue
            text = raw.decode('cp932')
            if FILE_NAME.search(text) or text in FONT_FACES or len(text) == 1:
                continue   # file names, the font face and the file-name character map are not shown texts
            line = code.count('\n', 0, run.start()) + 1
            texts.setdefault(raw, f"{path.relative_to(src_dir)}:{line}")
    return texts


def unquote(s):
    return decode_literal(s).decode('utf-8')


def read_po(path):
    """{msgid: (msgstr, flags)} of a po file (no plurals or contexts)."""
    entries, flags, key, cur = {}, set(), None, None
    fields = {}
    def finish():
        if 'msgid' in fields:
            entries[fields['msgid']] = (fields.get('msgstr', ''), set(flags))
    for line in pathlib.Path(path).read_text(encoding='utf-8').splitlines() + ['']:
        line = line.strip()
        if line.startswith('#,'):
            if 'msgid' in fields and 'msgstr' in fields:
                finish(); fields.clear(); flags.clear()
            flags.update(f.strip() for f in line[2:].split(','))
        elif line.startswith('msgid ') or line.startswith('msgstr '):
            name, rest = line.split(' ', 1)
            if name == 'msgid' and 'msgstr' in fields:
                finish(); fields.clear(); flags.clear()
            cur = name
            fields[cur] = unquote(rest.strip()[1:-1])
        elif line.startswith('"') and cur:
            fields[cur] += unquote(line[1:-1])
        elif not line and 'msgstr' in fields:
            finish(); fields.clear(); flags.clear(); cur = None
    return entries


def read_mo(path):
    data = pathlib.Path(path).read_bytes()
    magic = struct.unpack('<I', data[:4])[0]
    end = '<' if magic == 0x950412de else '>'
    count, originals, translations = struct.unpack(end + 'III', data[8:20])
    def string(table, i):
        length, offset = struct.unpack(end + 'II', data[table + 8 * i:table + 8 * i + 8])
        return data[offset:offset + length]
    return {string(originals, i): string(translations, i) for i in range(count)}


def japanese(text):
    return [c for c in text if '\u3000' <= c <= '\u30ff' or '\u4e00' <= c <= '\u9fff' or '\uff00' <= c <= '\uffef']


def main(argv):
    src, po = argv[1], argv[2]
    mo = argv[argv.index('--mo') + 1] if '--mo' in argv else None
    texts = game_texts(src)
    entries = read_po(po)
    problems, missing = [], []
    for raw, where in texts.items():
        text = raw.decode('cp932')
        if text not in entries:
            missing.append((text, where))
            problems.append(f"{where}: no English entry for \"{text}\"")
            continue
        msgstr, flags = entries[text]
        if not msgstr or 'fuzzy' in flags:
            problems.append(f"{where}: \"{text}\" has no finished English translation")
        if japanese(msgstr):
            problems.append(f"{where}: the English text for \"{text}\" holds Japanese: \"{msgstr}\"")
        if '%' in text and 'c-format' not in flags:
            problems.append(f"{where}: \"{text}\" has conversions but is not marked c-format")
    if mo:
        compiled = read_mo(mo)
        for raw, where in texts.items():
            if raw not in compiled or not compiled[raw]:
                problems.append(f"{where}: the compiled catalogue {mo} lacks \"{raw.decode('cp932')}\"")
    if '--stub' in argv:
        for text, where in missing:
            flag = '#, c-format\n' if '%' in text else ''
            print(f'#: {where}\n{flag}msgid "{text}"\nmsgstr ""\n')
        return 0
    for p in problems:
        print(p)
    print(f"{len(texts)} texts in the game code, {len(entries) - ('' in entries)} entries in {po}, "
          f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
