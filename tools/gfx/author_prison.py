#!/usr/bin/env python3
"""Draws the prison's machines into text pixel grids under
content/gfx/sprites, in the machines' palette 73:

- the sentry gun (graphic 304, 32 x 32, 32 frames): a round turret on a
  bracket bolted to a wall on its right, its barrel at the eight aims from
  level (0) down to the lowest (7), the red sensor lamp over the barrel's
  root and a warning band round the barrel. Picture = look x 8 + aim, the
  looks: still (0-7), firing with the barrel kicked back and a big flash
  (8-15), the flash dying (16-23), and the flinch of a hit, flashing pale
  (24-31). The barrel turns about the pivot (25, 12) and ends at the muzzle
  points the game fires from, so a shot leaves the drawn muzzle.
- the small robot piece (graphic 298, 8 x 8, 8 frames): a bolt-studded
  scrap of plate tumbling a turn in eight pictures, thrown by blown-up
  robots and crates.

Outlined in the darkest tone, light from the top left; the gun faces left
(the game mirrors it to face right). Run once by hand
(/usr/bin/python3 tools/gfx/author_prison.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import ANIMS, AnimLines, Grid, replace_block, run, write_graphic  # noqa: E402

# palette 73 (machine): K outline, n m M W steel dark to light, s S g G green,
# a A amber, r R red, c dark grey, p cyan.
PIVOT = (25.5, 12.5)
# Where the muzzle lies for each aim (the game's table, from the gun's left side).
MUZZLE = [(1, 11), (2, 13), (2, 16), (3, 19), (3, 22), (5, 24), (6, 26), (8, 29)]
PALE = {"K": "m", "n": "M", "m": "W", "M": "W", "W": "W", "c": "M", "a": "W", "A": "W", "r": "R", "R": "W"}


def bracket(g):
    """The wall plate on the right with its two bolts and the arm to the turret."""
    g.box(28, 2, 31, 23, "m")
    g.vline(28, 3, 22, "M")
    g.vline(31, 2, 23, "n")
    g.hline(28, 31, 23, "n")
    for by in (4, 20):
        g.put(29, by, "W")
        g.put(30, by + 1, "n")
    g.box(26, 9, 28, 16, "n")
    g.hline(26, 27, 9, "m")


def housing(g):
    cx, cy = PIVOT
    g.disc(cx - 0.5, cy, 6.6, "n")
    g.disc(cx - 1.0, cy - 0.5, 6.0, "m")
    g.disc(cx - 2.4, cy - 2.2, 2.6, "M")
    g.put(int(cx) - 4, int(cy) - 4, "W")
    # the sensor lamp, over the barrel's root
    g.disc(cx - 2.5, cy - 4.2, 1.6, "r")
    g.put(int(cx) - 3, int(cy) - 5, "R")


def barrel(g, aim, kick):
    """The barrel from the pivot to the muzzle of the aim, pulled back `kick` px."""
    px, py = PIVOT
    mx, my = MUZZLE[aim]
    mx, my = mx + 0.5, my + 0.5
    length = math.hypot(mx - px, my - py)
    ux, uy = (mx - px) / length, (my - py) / length
    nx, ny = uy, -ux  # the barrel's upper side (toward the light)
    end = length - kick
    for y in range(32):
        for x in range(32):
            dx, dy = x + 0.5 - px, y + 0.5 - py
            t = dx * ux + dy * uy
            s = dx * nx + dy * ny
            if t < 2 - kick or t > end or abs(s) > 2.1:
                continue
            if end - t < 1.0:
                c = "K" if abs(s) < 1.0 else "n"       # the bore at the tip
            elif 7 <= t + kick <= 9:
                c = "A" if s > -0.8 else "a"            # the warning band
            elif s > 1.0:
                c = "M"
            elif s < -1.0:
                c = "n"
            else:
                c = "m"
            g.put(x, y, c)
    return (px + ux * end, py + uy * end), (ux, uy)


def flash(g, at, u, big):
    """The muzzle flash ahead of the barrel: a burst of amber with a white core."""
    ax, ay = at
    cx, cy = ax + u[0] * (2.5 if big else 1.5), ay + u[1] * (2.5 if big else 1.5)
    r = 3.4 if big else 2.0
    g.disc(cx, cy, r, "a")
    g.disc(cx, cy, r - 0.9, "A")
    g.disc(cx + u[0] * 0.5, cy + u[1] * 0.5, max(r - 2.0, 0.8), "W")
    if big:
        for k in (-1, 1):  # two sparks thrown sideways
            g.put(round(cx - u[1] * k * 4.2), round(cy + u[0] * k * 4.2), "R")


def gun(aim, look):
    g = Grid(32, 32)
    bracket(g)
    kick = {1: 2, 2: 1}.get(look, 0)
    tip, u = barrel(g, aim, kick)
    housing(g)
    g.outline("K")
    if look in (1, 2):
        flash(g, tip, u, look == 1)
    if look == 3:
        g = g.recoloured(PALE)
    return g


def gun_frames():
    names = ["still", "firing", "firing, dying flash", "hit"]
    return [(f"{names[look]}, aim {aim}", gun(aim, look)) for look in range(4) for aim in range(8)]


def piece(k):
    """A small plate with a bolt, turned by k eighths of a turn."""
    g = Grid(8, 8)
    a = k * math.pi / 4
    pts = [(-2.6, -1.6), (2.6, -1.9), (2.2, 1.8), (-2.4, 1.5)]
    rot = [(4 + x * math.cos(a) - y * math.sin(a), 4 + x * math.sin(a) + y * math.cos(a)) for x, y in pts]
    g.poly(rot, "m")
    # lit edge on whichever side faces up-left, the bolt in the middle
    for y in range(8):
        for x in range(8):
            if g.get(x, y) == "m" and (g.get(x - 1, y) == "." or g.get(x, y - 1) == "."):
                g.put(x, y, "M")
    g.put(4, 4, "W" if k % 2 == 0 else "a")
    g.outline("K")
    return g


def anims():
    lines = AnimLines()
    lines.add(656, "loop", [(k, 2) for k in range(8)])
    lines.add(875, "loop", [(0, 60)])
    lines.add(876, "once", [(1, 2), (2, 2)])
    lines.add(877, "once", [(0, 1), (3, 1)])
    return [line for _, line in sorted(lines.lines)]


def main():
    write_graphic("sentry_gun", 304, "32x32", "machine", gun_frames(),
                  "The sentry gun facing left, on its wall bracket: picture = look x 8 + aim (0 level .. 7 lowest);\n"
                  "looks: still, firing, the flash dying, hit. Drawn by tools/gfx/author_prison.py.")
    write_graphic("robot_scrap_small", 298, "8x8", "machine", [(f"turn {k}/8", piece(k)) for k in range(8)],
                  "A small scrap of robot plate tumbling, eight pictures to a turn.\n"
                  "Drawn by tools/gfx/author_prison.py.")
    replace_block(ANIMS, "# The prison's machines (tools/gfx/author_prison.py)", anims())


if __name__ == "__main__":
    run(main)
