#!/usr/bin/env python3
"""Draws the junk pile (graphic 305, 32 x 32, palette machine) into a text
pixel grid under content/gfx/sprites: a heap of scrap (a tyre, a bent pipe,
a green panel, a brass cog, a red can) over a dark mound, turned to rest on
the slope under it: frame 0 the steepest slope rising to the right, 3 level,
6 the steepest rising to the left, 7 in the air with loose bits above.

The heap stands on row 29 around column 19, where the game puts the pile's
feet. Run once by hand (/usr/bin/python3 tools/gfx/author_junk.py); it
rewrites only its own file, which is the source from then on. The build does
not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic  # noqa: E402

# palette 73 (machine): K outline, n m M W steel dark to light, s S g G green
# dark to light, a A brass, r R red, c dark grey.
PIVOT = (19.0, 29.5)


def heap():
    g = Grid(32, 32)
    # the mound
    for y in range(16, 30):
        half = int(11 * math.sqrt(max(0.0, 1 - ((29.5 - y) / 14.0) ** 2)))
        g.hline(19 - half, 19 + half, y, "n")
    for y in range(20, 30):
        g.put(19 - 9 + (29 - y) // 3, y, "c")
    # lit scrap edges on the mound's upper left, a plate at the right
    for x, y in ((13, 19), (14, 18), (15, 18), (26, 21), (27, 22), (28, 24), (12, 20)):
        g.put(x, y, "m")
    g.hline(26, 29, 27, "M")
    g.hline(26, 29, 28, "m")
    # the tyre, lying on its side at the left
    g.ring(12, 25, 2, 4, "c")
    g.ring(12, 25, 3, 4, "K")
    g.put(11, 22, "m")
    g.put(10, 23, "m")
    # the green panel, leaning
    g.poly([(17, 18), (24, 16), (26, 22), (19, 24)], "S")
    g.hline(18, 23, 18, "g")
    g.put(20, 20, "G")
    g.put(22, 19, "G")
    # the bent pipe sticking out of the top
    for i in range(6):
        g.put(15 + i // 2, 17 - i, "M")
        g.put(16 + i // 2, 17 - i, "m")
    g.hline(18, 20, 11, "M")
    g.hline(18, 20, 12, "m")
    # the brass cog
    g.disc(24, 26, 2, "a")
    for dx, dy in ((0, -3), (3, 0), (0, 3), (-3, 0)):
        g.put(24 + dx, 26 + dy, "a")
    g.put(24, 26, "K")
    g.put(23, 25, "A")
    # the red can
    g.rect(20, 25, 3, 4, "r")
    g.vline(20, 25, 28, "R")
    g.outline("K")
    return g


LIFT = [6, 3, 1, 0, 1, 3, 6]  # the game draws a tilted pile this much lower


def turned(src, degrees, lift=0):
    """The heap turned about its feet; positive turns its right side up."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    g = Grid(32, 32)
    px, py = PIVOT
    for y in range(32):
        for x in range(32):
            dx, dy = x + 0.5 - px, y + 0.5 - py
            # inverse of the turn: screen y points down
            dy += lift  # drawn higher: the game lowers a tilted pile
            sx = dx * ca - dy * sa + px
            sy = dx * sa + dy * ca + py
            ix, iy = int(math.floor(sx)), int(math.floor(sy))
            if 0 <= ix < 32 and 0 <= iy < 32:
                c = src.get(ix, iy)
                if c != ".":
                    g.put(x, y, c)
    return g


def airborne(src):
    g = Grid(32, 32)
    for y in range(32):
        for x in range(32):
            c = src.get(x, y)
            if c != "." and y - 2 >= 0:
                g.put(x, y - 2, c)
    for x, y, c in ((9, 10, "M"), (10, 10, "K"), (27, 12, "a"), (26, 12, "K"), (22, 8, "g"), (23, 8, "K")):
        g.put(x, y, c)
    return g


def main():
    base = heap()
    angles = [45, 26.5, 14, 0, -14, -26.5, -45]
    frames = [(f"tilt {6 - i}", turned(base, a, LIFT[i]).rows()) for i, a in enumerate(angles)]
    frames.append(("in the air", airborne(base).rows()))
    write_graphic("junkpile", 305, "32x32", "machine", frames,
                  "A junk pile by tilt: 0 the steepest slope rising to the right, 3 level, 6 the steepest\n"
                  "rising to the left, 7 in the air. Drawn by tools/gfx/author_junk.py.")


if __name__ == "__main__":
    run(main)
