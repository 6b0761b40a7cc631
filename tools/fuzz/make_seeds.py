#!/usr/bin/env python3
"""Writes seed inputs for the fuzz targets into <out>/<target>/: option files,
save images (valid, cut, longer, the longest read, damaged, too large to
read) and the key bindings files of tests/wendle/corpus, so that fuzzing
starts from the forms the game reads rather than from nothing.

usage: make_seeds.py <out>
"""
import os
import shutil
import struct
import sys
import zlib

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "wendle", "corpus")

FILE_SIZE = 17968
BANK = 1728


def record(length: int, fields: dict) -> bytearray:
    r = bytearray(length)
    r[4:12] = b"WdStore1"
    for offset, value in fields.items():
        r[offset] = value
    r[0:4] = struct.pack("<I", zlib.crc32(bytes(r[4:])))
    return r


def image() -> bytearray:
    img = bytearray(FILE_SIZE)
    img[128:676] = record(548, {14: 1, 16: 3, 20: 1, 24: 70, 28: 70, 34: 1})
    for f in range(5):
        for b in range(2):
            at = 680 + (2 * f + b) * BANK
            img[at:at + BANK] = record(BANK, {17: b + 1, 28: 10 * f + b, BANK - 1: 0xA5})
    return img


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: make_seeds.py <out>", file=sys.stderr)
        return 2
    out = sys.argv[1]
    seeds = {
        "options_fuzz": {
            "defaults.ini": b"language=en\ndifficulty=1\nflashing=true\nfullscreen=false\n"
                            b"pixelScale=3\nmusicStyle=1\nmusicVolume=70\nsoundVolume=70\n",
            "forms.ini": b"\xef\xbb\xbfLANGUAGE = pt-br\r\nflashing=\"off\"\n[section]\nmusicVolume=5\n"
                         b"pixelScale=-9 ; tail\nsoundVolume=\"\"\"12\"\"\"\n",
        },
        "save_image_fuzz": {
            "whole.sav": bytes(image()),
            "cut.sav": bytes(image()[:17000]),
            "long.sav": bytes(image()) + b"z" * 100,
            "one_more.sav": bytes(image()) + b"\0",
            "longest.sav": bytes(image()) + b"z" * (65536 - FILE_SIZE),
            "too_large.sav": bytes(image()) + b"z" * (65536 + 1 - FILE_SIZE),
        },
    }
    damaged = image()
    damaged[680 + 3 * BANK + 500] ^= 0x40
    seeds["save_image_fuzz"]["damaged.sav"] = bytes(damaged)
    for target, files in seeds.items():
        os.makedirs(os.path.join(out, target), exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(out, target, name), "wb") as f:
                f.write(data)
    os.makedirs(os.path.join(out, "bindings_fuzz"), exist_ok=True)
    for name in sorted(os.listdir(CORPUS)):
        shutil.copyfile(os.path.join(CORPUS, name), os.path.join(out, "bindings_fuzz", name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
