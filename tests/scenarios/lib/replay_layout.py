"""Where the parts of a replay file lie (see src/shell/replay_format.h), for scenarios that look
inside one: frame count and the byte offset of each key run."""
import sys


def varint(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


def layout(data):
    """Returns (frame count, [offset of each key run])."""
    length, at = varint(data, 8 + 2)                   # magic, format version, game version length
    at += length + 3 + 4 + 8 + 4 + 1                    # version, level/loadout/practice, seed, date, score, stage
    for _ in range(11):                                 # start hold counters, curve span
        _, at = varint(data, at)
    frames, at = varint(data, at)
    runs, at = varint(data, at)
    offsets = []
    for _ in range(runs):
        offsets.append(at)
        _, at = varint(data, at)
    return frames, offsets


if __name__ == "__main__":
    print(layout(open(sys.argv[1], "rb").read())[0])
