#!/usr/bin/env python3
"""Draws the zoo's water surface (graphic 854, 64 x 32, palette 309
zoo_water): eight pictures of one tile of an exhibit's pool, laid side by
side over the water. The surface rolls in two crossing swells whose crests
catch the light; below it the water darkens with depth, with slow glints
drifting. The pictures cycle every 32 frames on the world clock, so the
tiles of a pool move together; the tile repeats seamlessly left to right.

Run by hand (/usr/bin/python3 tools/gfx/author_zoo_water.py [--preview DIR]);
it rewrites only its own files (zoo_water.gfx, zoo_water.pal)."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

W, H, FRAMES = 64, 32, 8

COLOURS = [
    (".", "#ff00ff"),  # 0 clear
    ("K", "#0c2038"),  # 1 the deepest
    ("D", "#143a5c"),  # 2 deep
    ("M", "#1f5a84"),  # 3 mid water
    ("L", "#2e7cac"),  # 4 upper water
    ("S", "#4aa2cc"),  # 5 under the surface
    ("C", "#7cc8e4"),  # 6 the surface's face
    ("F", "#b8e8f4"),  # 7 crest
    ("W", "#f0fcff"),  # 8 foam, glints
    ("G", "#3c8c9a"),  # 9 the green of weed shadows
    ("g", "#2a6670"),  # 10 their dark
]


def surface(x, k):
    """The surface's height at column x of picture k (pixels from the top)."""
    t = k / FRAMES * 2 * math.pi
    return 4.0 + 1.6 * math.sin(2 * math.pi * x / 32 - t) + 0.8 * math.sin(2 * math.pi * x / 16 + 2 * t)


def picture(k):
    g = Grid(W, H)
    t = k / FRAMES
    for x in range(W):
        top = surface(x + 0.5, k)
        slope = surface(x + 1.5, k) - surface(x - 0.5, k)
        for y in range(H):
            d = y + 0.5 - top
            if d < 0:
                continue
            if d < 1:
                g.put(x, y, "W" if slope < -0.9 else "F")
            elif d < 2.2:
                g.put(x, y, "F" if slope < -0.6 else "C")
            elif d < 5:
                g.put(x, y, "S")
            elif d < 11:
                g.put(x, y, "L")
            elif d < 19:
                g.put(x, y, "M")
            elif d < 25:
                g.put(x, y, "D")
            else:
                g.put(x, y, "K")
    # dithered seams between the depth bands
    for x in range(W):
        top = surface(x + 0.5, k)
        for y in range(H):
            d = y + 0.5 - top
            if (x + y) % 2 == 0:
                for edge, over, under in ((5, "S", "L"), (11, "L", "M"), (19, "M", "D"), (25, "D", "K")):
                    if edge <= d < edge + 1:
                        g.put(x, y, over)
    # weed shadows swaying at the bottom, and drifting glints
    for base in (10, 41):
        for y in range(20, H):
            sway = round(1.5 * math.sin(2 * math.pi * (t + y / 12)))
            for dx in (0, 1):
                g.put((base + sway + dx) % W, y, "g" if dx else "G")
    for i, (gx, gy) in enumerate(((6, 9), (27, 14), (50, 8), (38, 20))):
        x = (gx + round(8 * t) + i * 3) % W
        y = gy + (k + i) % 3 - 1
        if (k + i) % 4 != 3:
            g.put(x, y, "C" if y > 12 else "F")
    return g


def main():
    write_palette("zoo_water", 309, None, "The zoo's water surface: a blue ramp from the deep to foam, and weed greens.",
                  COLOURS, use="Zoo piranha and zoo water")
    write_graphic("zoo_water", 854, f"{W}x{H}", "zoo_water", [(f"swell {k}", picture(k)) for k in range(FRAMES)],
                  "The zoo's water surface, eight pictures of its swell.\nDrawn by tools/gfx/author_zoo_water.py.")


if __name__ == "__main__":
    run(main)
