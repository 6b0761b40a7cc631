#!/usr/bin/env python3
"""Draws the dark planet's lights into text pixel grids under content/gfx:

- the illumination circles the darkness is cut away by (graphics 865 and
  866, 64 x 64, in the all-white palette: only their shape counts, they are
  drawn into the object window): a full disc of radius 32 about the frame's
  centre, and a quarter disc of radius 64 whose centre is the frame's
  bottom-right corner;
- the xeno light (graphic 862, 16 x 32, palette 314 from the planet's
  family): a squat rock-red post carrying a caged teal crystal. Frames 0-8
  unlit (a faint ember wandering in the dark crystal), 9-14 switching on
  (light climbs the crystal from its foot, sparks), 15-20 lit (the crystal
  burns white at its core and its glow breathes), 21-26 switching off (the
  light sinks and dies).

Run once by hand (/usr/bin/python3 tools/gfx/author_xenolith.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

# palette 314: K outline, r R rock-red post dark/light, m M cage metal
# dark/light, c crystal unlit, t T teal crystal mid/bright, W white core,
# g h glow halo dim/bright, e ember.
LIGHT_COLOURS = [
    (".", "#ff00ff"), ("K", "#200810"), ("r", "#402428"), ("R", "#804850"),
    ("m", "#302040"), ("M", "#685878"), ("c", "#183038"), ("t", "#30a098"),
    ("T", "#78e8d0"), ("W", "#e8fff8"), ("g", "#206860"), ("h", "#40b0a0"),
    ("e", "#388078"), ("s", "#a86870"), ("S", "#d0f8f0"), ("x", "#101820"),
]


def circle_full():
    g = Grid(64, 64)
    for y in range(64):
        for x in range(64):
            if (x + 0.5 - 32) ** 2 + (y + 0.5 - 32) ** 2 <= 32 * 32:
                g.put(x, y, "K")
    return g


def circle_quarter():
    g = Grid(64, 64)
    for y in range(64):
        for x in range(64):
            if (x + 0.5 - 64) ** 2 + (y + 0.5 - 64) ** 2 <= 64 * 64:
                g.put(x, y, "K")
    return g


# The crystal's pixels, bottom row first: (x0, x1) of each of its 12 rows,
# rows 6..17 of the frame.
CRYSTAL = [(7, 8), (6, 9), (6, 9), (5, 10), (5, 10), (5, 10), (5, 10), (5, 10), (6, 9), (6, 9), (7, 8), (7, 8)]
CRYSTAL_TOP = 6


def crystal_rows():
    for i, (x0, x1) in enumerate(reversed(CRYSTAL)):
        yield CRYSTAL_TOP + i, x0, x1


def post(g):
    """The post, its cap and the cage around the crystal."""
    # the foot: a wide rock-red base
    g.rect(3, 28, 10, 4, "r")
    g.hline(3, 12, 28, "R")
    g.hline(4, 5, 29, "R")
    # the shaft
    g.rect(6, 19, 4, 9, "r")
    g.vline(6, 19, 27, "R")
    g.rect(5, 18, 6, 2, "m")
    g.hline(5, 10, 18, "M")
    # the cap over the crystal
    g.rect(5, 3, 6, 2, "m")
    g.hline(5, 10, 3, "M")
    g.put(7, 2, "M")
    g.put(8, 2, "m")


def cage(g):
    for y in range(5, 18):
        g.put(4, y, "m")
        g.put(11, y, "m")
    g.put(4, 8, "M")
    g.put(4, 9, "M")
    g.hline(4, 11, 12, "m")


def crystal(g, level, bright, core=True):
    """The crystal filled with light from its foot up to `level` rows (0..12);
    bright 0 unlit, 1 mid, 2 full."""
    rows = list(crystal_rows())
    for i, (y, x0, x1) in enumerate(rows):
        lit = (len(rows) - 1 - i) < level
        if not lit or bright == 0:
            c, edge = "c", "x"
        elif bright == 1:
            c, edge = "t", "c"
        else:
            c, edge = "T", "t"
        g.hline(x0, x1, y, c)
        g.put(x0, y, edge)
        if lit and bright == 2 and core and 3 <= i <= 9:
            g.hline(max(x0 + 1, 7), min(x1 - 1, 8), y, "W")
        if lit and bright >= 1 and i in (2, 3):
            g.put(x0 + 1, y, "S" if bright == 2 else "T")


def halo(g, size):
    """Glow pixels around the cage; size 0..2."""
    if size <= 0:
        return
    for y in range(6, 18, 2):
        g.put(3, y, "g")
        g.put(12, y, "g")
    if size >= 2:
        for y in range(7, 17, 2):
            g.put(2, y, "h")
            g.put(13, y, "h")
        for x in (6, 9):
            g.put(x, 1, "g")


def lamp(level, bright, glow, ember=None, sparks=()):
    g = Grid(16, 32)
    post(g)
    crystal(g, level, bright)
    if ember is not None:
        ex, ey = ember
        g.put(ex, ey, "e")
    cage(g)
    halo(g, glow)
    for x, y in sparks:
        g.put(x, y, "S")
    g.outline("K")
    return g


# Unlit: an ember wandering in the dark crystal (9 frames).
EMBER = [(7, 15), (8, 14), (8, 13), (7, 12), (7, 11), (8, 10), (8, 11), (7, 13), (7, 14)]
# Switching on: light climbs the crystal (6 frames).
CLIMB = [(2, 1, 0, [(6, 20)]), (4, 1, 0, [(9, 19), (5, 21)]), (6, 1, 1, [(10, 15)]),
         (9, 2, 1, [(3, 9), (12, 13)]), (11, 2, 2, [(2, 6)]), (12, 2, 2, [])]
# Lit: the glow breathes (6 frames).
BREATH = [2, 2, 1, 1, 2, 2]
# Switching off: the light sinks (6 frames).
SINK = [(12, 2, 1), (9, 2, 1), (7, 1, 1), (5, 1, 0), (3, 1, 0), (1, 1, 0)]


def light_frames():
    frames = []
    for k, e in enumerate(EMBER):
        frames.append((f"unlit {k}", lamp(0, 0, 0, ember=e)))
    for k, (level, bright, glow, sparks) in enumerate(CLIMB):
        frames.append((f"switching on {k}", lamp(level, bright, glow, sparks=sparks)))
    for k, glow in enumerate(BREATH):
        g = lamp(12, 2, glow)
        if k in (1, 4):
            g.put(7, 9 + k, "S")
        frames.append((f"lit {k}", g))
    for k, (level, bright, glow) in enumerate(SINK):
        frames.append((f"switching off {k}", lamp(level, bright, glow)))
    return frames


def main():
    write_graphic("xenolith_circle", 865, "64x64", "white", [("full circle", circle_full())],
                  "The darkness's illumination circle: a disc of radius 32 about the centre.\n"
                  "Drawn by tools/gfx/author_xenolith.py.")
    write_graphic("xenolith_circle_quarter", 866, "64x64", "white", [("quarter circle", circle_quarter())],
                  "A quarter of a large illumination circle: radius 64 about the bottom-right corner.\n"
                  "Drawn by tools/gfx/author_xenolith.py.")
    write_palette("xeno_light", 314, "palXenoLight",
                  "The xeno light: rock-red post, caged teal crystal, its glow\n(tools/gfx/author_xenolith.py).",
                  LIGHT_COLOURS, use="Xeno light")
    write_graphic("xeno_light", 862, "16x32", "xeno_light", light_frames(),
                  "The xeno light: unlit 0-8, switching on 9-14, lit 15-20, switching off 21-26.\n"
                  "Drawn by tools/gfx/author_xenolith.py.")


if __name__ == "__main__":
    run(main)
