#!/usr/bin/env python3
"""Draws the mushroom springs (graphics 704 and 705, 32 x 32, palette leaf)
into text pixel grids under content/gfx/sprites: a squat toadstool whose
broad, spotted cap is the spring. 704 has a green cap, 705 the red-brown one
of the stronger springs. Frames 0-2 the cap breathing at rest (idle 897:
0, 1, 2, 1), 3-6 the throw (squash 898): pressed flat, shooting up
over-stretched, wobbling back, settling.

The picture's bottom row is the body's bottom; the cap's top sits on row 12
at rest, where the game's catching strip begins. Run once by hand
(/usr/bin/python3 tools/gfx/author_springs.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import ANIMS, Grid, anim_line, replace_block, run, write_graphic  # noqa: E402

# palette 219 (leaf): K g G L l v greens dark to pale, k s S browns dark to
# mid, r R y ochre dark to light, w white, b B pale and mid blue.
GREEN = {"out": "K", "dark": "g", "mid": "G", "light": "L", "shine": "l", "spot": "v", "spot_shade": "l"}
RUST = {"out": "k", "dark": "r", "mid": "S", "light": "R", "shine": "y", "spot": "w", "spot_shade": "y"}
STEM = {"out": "k", "dark": "R", "mid": "y", "light": "w"}

# Per frame: the cap's half width, its height and its top row; the stem's
# half width; a lean of the cap's top (shine shifted), in pixels.
POSES = [
    (13, 9, 12, 4),   # 0 at rest
    (13, 9, 12, 4),   # 1 breathing in: spots turned a touch
    (14, 8, 13, 4),   # 2 breathing out: a pixel lower and wider
    (15, 6, 19, 5),   # 3 pressed flat
    (11, 11, 4, 3),   # 4 shooting up, stretched
    (14, 8, 10, 4),   # 5 wobbling back, a little wide
    (13, 9, 12, 4),   # 6 settled
]
BREATH = [0, 1, 0, 0, 0, 1, 0]  # spot pattern shift


def cap(g, cx, top, half, height, c, shift):
    """A dome: flat underside, rounded top, lit from the top left."""
    bottom = top + height - 1
    for y in range(top, bottom + 1):
        t = (y - top + 0.5) / height
        w = half * min(1.0, (t * (2.2 - t)) ** 0.5 * 1.05)
        w = max(2, int(round(w)))
        g.hline(cx - w, cx + w, y, c["mid"])
        # the lower rim in shadow, the right side darker
        if y >= bottom - 1:
            g.hline(cx - w, cx + w, y, c["dark"])
        else:
            g.hline(cx + max(1, w // 2), cx + w, y, c["dark"])
    # the lit crown, toward the left
    g.hline(cx - half // 2 - 1, cx + 1, top + 1, c["light"])
    g.hline(cx - half // 2 - 2, cx - 1, top + 2, c["light"])
    g.hline(cx - half // 2, cx - half // 2 + 2, top + 1, c["shine"])
    # spots: three round ones, shading under them
    spots = [(-6, 3), (1, 2), (7, 4)] if not shift else [(-5, 3), (2, 2), (7, 5)]
    for dx, dy in spots:
        y = top + min(dy * height // 9, height - 3)
        x = cx + dx * half // 13
        g.hline(x - 1, x, y - 1, c["spot"])
        g.hline(x - 1, x + 1, y, c["spot"])
        g.put(x + 1, y, c["spot_shade"])
        g.hline(x, x + 1, y + 1, c["spot_shade"])
    # the gills' line under the cap
    g.hline(cx - half + 2, cx + half - 2, bottom, c["dark"])


def stem(g, cx, top, half, bottom):
    for y in range(top, bottom + 1):
        g.hline(cx - half, cx + half, y, STEM["mid"])
        g.put(cx + half, y, STEM["dark"])
        g.put(cx - half + 1, y, STEM["light"])
    # a foot flaring at the ground
    g.hline(cx - half - 1, cx + half + 1, bottom, STEM["mid"])
    g.put(cx + half + 1, bottom, STEM["dark"])
    g.hline(cx - half - 1, cx + half + 1, bottom - 1, STEM["mid"])
    g.put(cx + half + 1, bottom - 1, STEM["dark"])


def frame(k, colours):
    half, height, top, stem_half = POSES[k]
    g = Grid(32, 32)
    cx = 15
    cap_bottom = top + height - 1
    stem(g, cx, cap_bottom - 1, stem_half, 31)
    # a face on the stem: two small eyes, wider when thrown
    eye_y = min(cap_bottom + 3, 28)
    if cap_bottom + 3 <= 29:
        g.put(cx - 2, eye_y, "k")
        g.put(cx + 1, eye_y, "k")
        if k == 4:
            g.put(cx - 2, eye_y + 1, "k")
            g.put(cx + 1, eye_y + 1, "k")
    g.outline(STEM["out"])
    capg = Grid(32, 32)
    cap(capg, cx, top, half, height, colours, BREATH[k])
    capg.outline(colours["out"])
    for y in range(32):
        for x in range(32):
            ch = capg.get(x, y)
            if ch != ".":
                g.put(x, y, ch)
    return g


def sheet(colours):
    labels = ["at rest", "breathing in", "breathing out", "pressed flat", "thrown up", "wobbling back", "settled"]
    return [(labels[k], frame(k, colours)) for k in range(7)]


def main():
    write_graphic("shroom_spring", 704, "32x32", "leaf", sheet(GREEN),
                  "The mushroom spring, green cap: at rest and breathing (0-2), the throw (3-6).\n"
                  "Drawn by tools/gfx/author_springs.py.")
    write_graphic("shroom_spring_red", 705, "32x32", "leaf", sheet(RUST),
                  "The mushroom spring, red-brown cap: at rest and breathing (0-2), the throw (3-6).\n"
                  "Drawn by tools/gfx/author_springs.py.")
    replace_block(ANIMS, "# The mushroom spring (tools/gfx/author_springs.py)", [
        anim_line(897, "loop", [(0, 5), (1, 5), (2, 5), (1, 5)]),
        anim_line(898, "once", [(3, 5), (4, 4), (5, 4), (6, 5)]),
    ])


if __name__ == "__main__":
    run(main)
