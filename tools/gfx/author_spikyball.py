#!/usr/bin/env python3
"""Draws the spiky ball (graphic 673, 32 x 32, palette 200) into a text
pixel grid under content/gfx/sprites: a red ball of hard, glossy flesh with a
yellow warning band round it and eight steel spines with hot orange tips.
Six frames of its spin, 7.5 degrees apart, the spines repeating every 45:
frames 3-5 roll it along floors and ceilings, frames 0-2 (half a step on)
along walls, so either set loops on its own and the ball never looks the same
on a wall as on a floor. The spin runs clockwise from frame to frame; the
game plays the sets backwards for a ball that rolls the other way.

Run once by hand (/usr/bin/python3 tools/gfx/author_spikyball.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402
from artkit.sheet import anim_line, replace_block  # noqa: E402

PALETTE = [
    (".", "#ff00ff"),
    ("K", "#1e0a12"),  # outline
    ("r", "#5c1222"),  # red, shadow
    ("R", "#a8202c"),  # red
    ("H", "#e0483a"),  # red, lit
    ("h", "#ff9878"),  # gloss
    ("n", "#403a48"),  # steel, shadow
    ("m", "#8c8698"),  # steel
    ("M", "#d4d0dc"),  # steel, lit
    ("o", "#f07028"),  # hot orange
    ("O", "#a83816"),  # orange, shadow
    ("y", "#f8d040"),  # warning yellow
    ("Y", "#fff4b0"),  # yellow, lit
    ("b", "#7a5a18"),  # yellow, shadow
    ("W", "#fffaf0"),  # glint
]

CX = CY = 16.0
CORE = 6.6       # the ball
SPINE_BASE = 5.2
SPINE_TIP = 12.6
SPINES = 8

ANIMS = Path(__file__).resolve().parents[2] / "content" / "gfx" / "anims.txt"


def lit(dx, dy, r):
    """-1 (away from the light) .. 1 (toward it): lit from the top left."""
    return (-dx - dy) / max(r, 0.01) * 0.7


def spines(g, rot):
    for k in range(SPINES):
        a = math.radians(rot + k * 360 / SPINES)
        ca, sa = math.cos(a), math.sin(a)
        # a narrow cone from inside the ball out to its tip
        base_l = (CX + SPINE_BASE * ca - 2.8 * sa, CY + SPINE_BASE * sa + 2.8 * ca)
        base_r = (CX + SPINE_BASE * ca + 2.8 * sa, CY + SPINE_BASE * sa - 2.8 * ca)
        tip = (CX + SPINE_TIP * ca, CY + SPINE_TIP * sa)
        g.poly([base_l, tip, base_r], "m")
        # the side toward the light is lit, the other in shadow
        light = -ca - sa
        for y in range(32):
            for x in range(32):
                if g.get(x, y) != "m":
                    continue
                dx, dy = x + 0.5 - CX, y + 0.5 - CY
                along = dx * ca + dy * sa
                across = -dx * sa + dy * ca
                if along > SPINE_TIP - 3.2:
                    g.put(x, y, "o" if (across > 0) == (light > 0) else "O")
                elif (across > 0) == (light > 0) and abs(across) > 0.5:
                    g.put(x, y, "M")
                elif abs(across) > 0.9:
                    g.put(x, y, "n")


def core(g, rot):
    band = math.radians(rot)  # the band's axis turns with the ball
    nx, ny = -math.sin(band), math.cos(band)
    for y in range(32):
        for x in range(32):
            dx, dy = x + 0.5 - CX, y + 0.5 - CY
            r = math.hypot(dx, dy)
            if r > CORE:
                continue
            v = lit(dx, dy, CORE)
            on_band = abs(dx * nx + dy * ny) < 1.6
            if on_band:
                c = "Y" if v > 0.35 else "y" if v > -0.3 else "b"
            else:
                c = "H" if v > 0.3 else "R" if v > -0.35 else "r"
            g.put(x, y, c)
    # the gloss, fixed to the light, not to the spin
    g.put(12, 12, "h")
    g.put(13, 12, "h")
    g.put(12, 13, "h")
    g.put(13, 13, "W")


def picture(rot):
    g = Grid(32, 32)
    spines(g, rot)
    g.outline("K")
    core(g, rot)
    # the ball's rim against the spines' bases
    for y in range(32):
        for x in range(32):
            r = math.hypot(x + 0.5 - CX, y + 0.5 - CY)
            if CORE - 0.9 < r <= CORE and g.get(x, y) not in ("Y", "y", "b") and lit(x + 0.5 - CX, y + 0.5 - CY, r) < -0.2:
                g.put(x, y, "K")
    return g


def main():
    write_palette("spiky_ball", 200, "palSpikyBall",
                  "The spiky ball: dark outline, a red ramp with a gloss, steel spines, hot orange tips and their shade, "
                  "the warning band's yellows.",
                  PALETTE)
    pal = Path(__file__).resolve().parents[2] / "content" / "gfx" / "palettes" / "spiky_ball.pal"
    lines = pal.read_text().splitlines()
    if not any(line.startswith("use ") for line in lines):
        at = lines.index("name palSpikyBall") + 1
        lines[at:at] = ["use Spiky ball"]
        pal.write_text("\n".join(lines) + "\n")
    frames = [("on a wall", picture(7.5 + 15 * k)) for k in range(3)]
    frames += [("on a floor", picture(15 * k)) for k in range(3)]
    write_graphic("spiky_ball", 673, "32x32", "spiky_ball", frames,
                  "The spiky ball spinning clockwise: 0-2 along walls, 3-5 along floors and ceilings.\n"
                  "Drawn by tools/gfx/author_spikyball.py.")
    replace_block(ANIMS, "# The spiky ball (tools/gfx/author_spikyball.py): on walls and floors, each way", [
        anim_line(878, "loop", [(0, 3), (1, 3), (2, 3)]),
        anim_line(879, "loop", [(3, 3), (4, 3), (5, 3)]),
        anim_line(880, "loop", [(0, 3), (2, 3), (1, 3)]),
        anim_line(881, "loop", [(3, 3), (5, 3), (4, 3)]),
    ])


if __name__ == "__main__":
    run(main)
