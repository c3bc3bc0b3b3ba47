#!/usr/bin/env python3
"""Writes the seed files of the Pi load fuzzer into fuzz/seeds/pi/: small
hand-made Pi files that reach every header form and every kind of code."""
import os
import random
import struct

COLOUR = ["10", "11", "000", "001"] + ["010" + format(b, "02b") for b in range(4)] + \
         ["011" + format(b, "03b") for b in range(8)]
POSITION = ["00", "01", "10", "110", "111"]


def length(pairs):
    k = pairs.bit_length() - 1
    return "1" * k + "0" + (format(pairs - (1 << k), "0%db" % k) if k else "")


class Stream:
    def __init__(self):
        self.bits = []
        self.lists = [[(p - j) % 16 for j in range(16)] for p in range(16)]
        self.previous = 0

    def colour(self, c):
        entry = self.lists[self.previous].index(c)
        self.bits.append(COLOUR[entry])
        self.lists[self.previous].insert(0, self.lists[self.previous].pop(entry))
        self.previous = c

    def copy(self, position, pairs, last):
        self.bits.append(POSITION[position] + length(pairs))
        self.previous = last

    def run(self, position, colours):
        self.bits.append(POSITION[position])
        for i in range(0, len(colours), 2):
            if i:
                self.bits.append("1")
            self.colour(colours[i])
            self.colour(colours[i + 1])
        self.bits.append("0")

    def data(self):
        text = "".join(self.bits) + "0" * 32
        return bytes(int(text[i:i + 8], 2) for i in range(0, len(text) - 7, 8))


def header(width, height, comment=b"", mode=0, aspect=b"\0\0", extension=b"", palette=None):
    out = b"Pi" + comment + b"\x1a\x00" + bytes([mode]) + aspect + b"\x04PC98"
    out += struct.pack(">H", len(extension)) + extension + struct.pack(">HH", width, height)
    if not mode & 0x80:
        out += palette if palette is not None else bytes(range(0, 240, 5))
    return out


def spelled(width, height, seed):
    rnd = random.Random(seed)
    s = Stream()
    first, second = rnd.randrange(16), rnd.randrange(16)
    s.colour(first)
    s.colour(second)
    s.copy(2, 1, second)
    s.run(2, [rnd.randrange(16) for _ in range(2 * (width * height // 2))])
    return s.data()


def mixed(seed):
    rnd = random.Random(seed)
    s = Stream()
    s.colour(3)
    s.colour(9)
    last = None
    for _ in range(60):
        position = rnd.randrange(5)
        if position == last:
            s.run(position, [rnd.randrange(16) for _ in range(2 * rnd.randrange(1, 4))])
            last = None
        else:
            s.copy(position, rnd.choice([1, 2, 3, 7, 15, 40, 300]), rnd.randrange(16))
            last = position
    return s.data()


def long_lengths():
    s = Stream()
    s.colour(1)
    s.colour(2)
    s.copy(1, 65536 + 3, 2)
    s.run(1, [5, 5])
    s.copy(2, 131072 + 7, 5)
    return s.data()


SEEDS = {
    "spelled_16x8.pi": header(16, 8) + spelled(16, 8, 1),
    "odd_9x7_mixed.pi": header(9, 7, comment=b"odd") + mixed(2),
    "default_palette_position.pi": header(24, 12, mode=0x80, extension=b"\x01\x00\x64\x00\x32") + mixed(3),
    "doubled_lines.pi": header(32, 9, aspect=b"\x02\x01") + spelled(32, 9, 4),
    "store_640x400.pi": header(640, 400) + mixed(5),
    "wide_1120x750.pi": header(1120, 750, extension=b"\x02xyz") + mixed(6),
    "long_lengths_1280x300.pi": header(1280, 300) + long_lengths(),
    "truncated.pi": (header(64, 40) + spelled(64, 40, 7))[:200],
}

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "pi")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
