#!/usr/bin/env python3
"""Draws the small animated tile sets that the world's tests and pictures
use: water (graphic 1049, 8 frames) and a conveyor belt (graphic 1067, 4
frames), each frame one 16 x 16 block of four background tiles laid out
top-left, top-right, bottom-left, bottom-right.

Run once by hand (python3 tools/gfx/author_anim_tiles.py); the grids it
writes are the sources from then on and may be edited by hand. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import run, write_graphic  # noqa: E402

# Legend of palette 382 (anim_tiles.pal).
DEEP, WATER, LIGHT, FOAM, SPARK = "DwlfW"
DARK, METAL, LIT, TREAD, EDGE, BOLT = "KmhtEb"


def water_frame(i):
    """A surface line that rolls right one wavelength over eight frames,
    foam on the crests, darker water below with a drifting glint."""
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            phase = 2 * math.pi * (x - 2 * i) / 16
            surface = 3 + round(1.5 * math.sin(phase))
            if y < surface:
                c = "."
            elif y == surface:
                c = FOAM if math.sin(phase) > 0.3 else LIGHT
            elif y < surface + 3:
                c = LIGHT if (x + y + i) % 7 == 0 else WATER
            else:
                c = DEEP if y > 10 or (x * 3 + y * 5 + i * 2) % 11 else WATER
            row.append(c)
        rows.append(row)
    gx, gy = (5 + 2 * i) % 16, 9 + (i // 4)
    rows[gy][gx] = SPARK
    return rows


def conveyor_frame(i):
    """A belt running right: a lit top edge, treads every 4 pixels moving one
    pixel a frame, the dark frame with two bolts below."""
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            if y == 0:
                c = EDGE
            elif y in (1, 2, 3):
                c = TREAD if (x - i) % 4 == 0 else LIT if y == 1 else METAL
            elif y == 4:
                c = DARK
            elif y in (7, 12) and x in (3, 12):
                c = BOLT
            elif y == 15 or x in (0, 15):
                c = DARK
            else:
                c = METAL
            row.append(c)
        rows.append(row)
    return rows


def write(name, gid, frames, comment):
    write_graphic(name, gid, "16x16", "anim_tiles", [("", rows) for rows in frames], comment)


def main():
    write("anim_water.gfx", 1049, [water_frame(i) for i in range(8)], "Animated water tiles for the world's tests.")
    write("anim_conveyor.gfx", 1067, [conveyor_frame(i) for i in range(4)],
          "Animated conveyor belt tiles for the world's tests.")


if __name__ == "__main__":
    run(main)
