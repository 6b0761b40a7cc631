#!/usr/bin/env python3
"""Draws the water splash (graphic 84, 32 x 16, 7 frames) into
content/gfx/sprites, in the talk arrow's palette 27 (its blues and white).

Run by hand (/usr/bin/python3 tools/gfx/author_splash.py [--preview DIR])
after changing a pose; it rewrites only its own file, which is the source
the build reads.

The splash stands on the water's surface (row 14) around column 15.5, where
the game puts the mover's centre: a bulge of water (frame 0), a crown of two
curling sheets thrown up and out with drops leaving their tips (1-3), the
crown falling back while the drops arc down (4), and a widening ring of
ripples with the last drops going in (5-6)."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import Grid, run, write_graphic  # noqa: E402

W, H = 32, 16
CX = 15.5        # the mover's centre
SURFACE = 14     # the water's surface row
# Crown height and half-spread at its base, by frame.
CROWN = [(3, 2.5), (7, 4.0), (10, 5.0), (11, 6.0), (7, 7.5), (2, 9.0), (0, 10.5)]
# Drops: (side, outward speed, upward speed, size), in pixels a frame.
DROPS = [(-1, 1.6, 4.2, 1.2), (1, 1.8, 4.0, 1.2), (-1, 2.6, 3.0, 0.7), (1, 2.4, 3.3, 0.7),
         (-1, 0.9, 4.8, 1.0), (1, 1.1, 4.6, 0.6), (-1, 3.2, 2.2, 0.6), (1, 3.0, 2.5, 1.0)]
GRAVITY = 0.75
# When the drops leave the crown's tips (frame), and where the time runs from.
DROPS_FROM = 1


def crown(g, k):
    """Two sheets of water, the left one drawn and mirrored about the centre:
    thick at the foot, thinning to a white lip that flares outward, over a
    mound of foam between them."""
    height, spread = CROWN[k]
    for step in range(height + 1):
        t = step / max(height, 1)
        outer = CX - spread - 3.0 * t * t
        thick = 3 if t < 0.4 else 2 if t < 0.8 else 1
        y = SURFACE - step
        for i in range(thick):
            x = math.floor(outer) + i
            colour = "W" if t > 0.8 or (i == 0 and t > 0.55) else ("F" if i == 0 else "f" if i == 1 else "E")
            g.put(x, y, colour)
            g.put(W - 1 - x, y, colour)
    if height <= 0:
        return
    # The foam heaped between the sheets, lower as the crown falls.
    mound = 2.5 if k < 4 else 1.5
    for x in range(W):
        d = abs(x + 0.5 - CX) / (spread + 0.5)
        if d >= 1:
            continue
        top = SURFACE - mound * (1 - d * d)
        for y in range(math.floor(top), SURFACE + 1):
            g.put(x, y, "W" if y == math.floor(top) else "F" if y < SURFACE else "f")


def drops(g, k):
    t = k - DROPS_FROM + 1
    if t <= 0:
        return
    for side, out, up, size in DROPS:
        height0, spread0 = CROWN[DROPS_FROM]
        x = CX + side * (spread0 + 1 + out * t)
        y = SURFACE - height0 - up * t + GRAVITY * t * t
        if y >= SURFACE or x < 0 or x >= W:
            continue
        if size >= 1:
            g.disc(x, y, size, "F")
            g.put(math.floor(x), math.floor(y - 0.5), "W")
        else:
            g.put(math.floor(x), math.floor(y), "W" if k < 4 else "F")


def ripples(g, k):
    """Rings on the surface spreading from the splash, thinning as they go."""
    if k < 4:
        return
    reach = 6 + 3 * (k - 3)
    for x in range(W):
        d = abs(x + 0.5 - CX)
        if reach - 2 <= d <= reach:
            g.put(x, SURFACE, "F" if k < 6 else "q")
            if k < 6:
                g.put(x, SURFACE + 1, "E")
        elif k < 6 and d < reach - 3 and (x % 3 == 0):
            g.put(x, SURFACE, "q")


def frame(k):
    g = Grid(W, H)
    ripples(g, k)
    crown(g, k)
    drops(g, k)
    if k == 0:
        g.disc(CX, SURFACE - 1.5, 2.2, "f")
        g.put(15, SURFACE - 3, "W")
    return g


def main():
    write_graphic("water_splash", 84, "32x16", "talk_arrow", [(f"splash {k}", frame(k)) for k in range(7)],
                  "A splash on the water, drawn by tools/gfx/author_splash.py: a bulge, the crown\n"
                  "thrown up with its drops (1-3), falling back (4), the ripples (5-6).")


if __name__ == "__main__":
    run(main)
