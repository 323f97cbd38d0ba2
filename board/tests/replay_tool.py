#!/usr/bin/env python3
"""Reads and rewrites replay files for the board's tests and benchmarks.

  info FILE                      the header as JSON
  set FILE OUT FIELD=VALUE...    rewrites header fields: date, score, stage, version
  flip-key FILE OUT FRAME BIT    flips one game key (bit 0-9) in one frame (counted from 1)
  to-script FILE OUT FRAMES      the first FRAMES frames' keys as a key script for --script
  dated FILE OUTDIR COUNT        COUNT copies that differ only in their recording date
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "scenarios", "lib"))
from replay_layout import varint  # noqa: E402

KEY_NAMES = ["UP", "DOWN", "LEFT", "RIGHT", "SHIFT", "Z", "X", "A", "S", "ESC"]


def put_varint(value):
    out = bytearray()
    while value >= 0x80:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def read(path):
    data = open(path, "rb").read()
    r = {}
    at = 8
    r["format"] = struct.unpack_from("<H", data, at)[0]
    at += 2
    n, at = varint(data, at)
    r["version"] = data[at:at + n].decode("latin-1")
    at += n
    r["level"], r["loadout"], r["practice"] = data[at], data[at + 1], data[at + 2]
    at += 3
    r["seed"], r["date"], r["score"] = struct.unpack_from("<iqi", data, at)
    at += 16
    r["stage"] = data[at]
    at += 1
    r["holds"] = []
    for _ in range(10):
        v, at = varint(data, at)
        r["holds"].append(v)
    r["span"], at = varint(data, at)
    r["frames"], at = varint(data, at)
    count, at = varint(data, at)
    r["runs"] = []
    for _ in range(count):
        v, at = varint(data, at)
        r["runs"].append([(v >> 10) + 1, v & 0x3FF])
    count, at = varint(data, at)
    r["hashes"] = list(struct.unpack_from("<%dI" % count, data, at))
    at += 4 * count
    r["final"] = struct.unpack_from("<I", data, at)[0]
    return r


def write(r, path):
    version = r["version"].encode("latin-1")
    out = bytearray(b"WFREPLAY") + struct.pack("<H", r["format"]) + put_varint(len(version)) + version
    out += bytes([r["level"], r["loadout"], r["practice"]])
    out += struct.pack("<iqi", r["seed"], r["date"], r["score"]) + bytes([r["stage"]])
    for h in r["holds"]:
        out += put_varint(h)
    out += put_varint(r["span"]) + put_varint(r["frames"]) + put_varint(len(r["runs"]))
    for frames, keys in r["runs"]:
        out += put_varint(((frames - 1) << 10) | keys)
    out += put_varint(len(r["hashes"])) + struct.pack("<%dI" % len(r["hashes"]), *r["hashes"])
    out += struct.pack("<I", r["final"])
    with open(path, "wb") as f:
        f.write(out)


def flip_key(r, frame, bit):
    runs, start = [], 1
    for frames, keys in r["runs"]:
        end = start + frames - 1
        if start <= frame <= end:
            for length, k in ((frame - start, keys), (1, keys ^ (1 << bit)), (end - frame, keys)):
                if length > 0:
                    runs.append([length, k])
        else:
            runs.append([frames, keys])
        start = end + 1
    r["runs"] = runs


def to_script(r, frames):
    lines, left = [], frames
    for length, keys in r["runs"]:
        if left <= 0:
            break
        n = min(length, left)
        names = [KEY_NAMES[i] for i in range(10) if keys & (1 << i)]
        lines.append("%d %s" % (n, "+".join(names) if names else "-"))
        left -= n
    return "\n".join(lines) + "\n"


def main(argv):
    command, path = argv[1], argv[2]
    r = read(path)
    if command == "info":
        print(json.dumps({k: r[k] for k in ("format", "version", "level", "loadout", "practice", "seed", "date",
                                            "score", "stage", "frames")}))
    elif command == "set":
        for assignment in argv[4:]:
            field, value = assignment.split("=", 1)
            r[field] = value if field == "version" else int(value)
        write(r, argv[3])
    elif command == "flip-key":
        flip_key(r, int(argv[4]), int(argv[5]))
        write(r, argv[3])
    elif command == "to-script":
        open(argv[3], "w").write(to_script(r, int(argv[4])))
    elif command == "dated":
        os.makedirs(argv[3], exist_ok=True)
        for i in range(int(argv[4])):
            r["date"] += 1
            write(r, os.path.join(argv[3], "run%05d.wfr" % i))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
