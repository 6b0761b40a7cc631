#!/usr/bin/env python3
"""Draws the rocks into text pixel grids under content/gfx/sprites:

- the drillable rock (graphic 319, 32 x 32, 21 frames, palette fire 76, whose
  indices 8-15 hold the rock's stone and crystal): a grey-lilac block of
  stone, as its debris is, with cyan crystals set in it and a lit top edge.
  0-7 the full sparkle of a rock rich in shards (a glint travelling over its
  many crystals), 8-11 the short sparkle of a poorer rock (two crystals),
  12 the plain rock, 13 the drill's glow drawn in front (white-hot at the
  bore, fading out through the fire's colours), 14 the rock cracked and
  glowing, 15-20 the burst: the rock splits into chunks flying apart and
  thinning out.
- the hard rock (graphic 128, 32 x 32, 4 frames, palette drill 31): a dark
  granite block bound by two brass straps; 0 still, 1 moving down, 2 moving
  sideways, 3 moving up (streaks trailing behind, the leading face lit).

Outlined in the darkest tone of the stone, light from the top left. Run once
by hand (/usr/bin/python3 tools/gfx/author_rocks.py); it rewrites only its
own files, which are the sources from then on. The build does not run it."""
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic  # noqa: E402

# The fire palette (76): K r R o y Y w are the fire's; D S g G L the stone
# (outline, shade, stone, light, lit top), c C W the crystal (dark, cyan, glint).

# ---------------------------------------------------------------- the drillable rock

# The block's outline: a squarish stone with its corners knocked off.
ROCK = [(2, 0), (29, 0), (31, 2), (31, 29), (29, 31), (2, 31), (0, 29), (0, 2)]

# Crystals: (x, y, height) of small upright prisms; the rich rock has all,
# the poorer one the first two.
CRYSTALS = [(9, 11, 6), (21, 17, 7), (14, 22, 5), (24, 7, 5), (6, 21, 4)]


def inside(pts, x, y):
    n, c = len(pts), False
    for i in range(n):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
        if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
            c = not c
    return c


def stone():
    g = Grid(32, 32)
    for y in range(32):
        for x in range(32):
            if inside(ROCK, x + 0.5, y + 0.5):
                # light from the top left: lighter up and left, shade down and right
                t = x + y
                g.put(x, y, "G" if t < 18 else "g" if t < 44 else "S")
    # facets: a ridge from the top right to the lower left, and a few pits
    for i in range(14):
        g.put(26 - i, 5 + i, "S")
        g.put(27 - i, 5 + i, "G")
    rnd = random.Random(57)
    for _ in range(9):
        x, y = rnd.randrange(4, 27), rnd.randrange(5, 27)
        g.put(x, y, "S")
        g.put(x + 1, y, "S")
        g.put(x, y - 1, "G" if x + y < 40 else "g")
    # the lower right falls into shade
    for y in range(26, 31):
        for x in range(2, 30):
            if g.get(x, y) in ("g", "G"):
                g.put(x, y, "S")
    # lit top edge, as solid ground reads
    g.hline(3, 28, 1, "L")
    g.hline(2, 29, 2, "G")
    g.vline(1, 3, 20, "G")
    g.outline("D")
    return g


def crystal(g, x, y, h, glint=False):
    """An upright prism of cyan crystal with its foot at (x, y + h)."""
    for i in range(h):
        g.put(x, y + i, "C")
        if i > 0:
            g.put(x - 1, y + i, "C")
            g.put(x + 1, y + i, "c")
    g.put(x, y, "W" if glint else "C")
    # its socket in the stone
    g.put(x - 1, y + h, "D")
    g.put(x, y + h, "D")
    g.put(x + 1, y + h, "D")


def glint(g, x, y, size):
    """A four-pointed star of light."""
    g.put(x, y, "W")
    for d in range(1, size + 1):
        c = "W" if d < size else "C"
        for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)):
            g.put(x + dx, y + dy, c)


def rich_rock(step):
    g = stone()
    for i, (x, y, h) in enumerate(CRYSTALS):
        crystal(g, x, y, h, glint=(i == step % len(CRYSTALS)))
    # the glint travels over the crystals and flares at its peak
    x, y, _ = CRYSTALS[step % len(CRYSTALS)]
    glint(g, x, y, 2 if step % 2 == 0 else 1)
    if step in (3, 7):
        glint(g, 25, 26, 1)
    return g


def poor_rock(step):
    g = stone()
    for i, (x, y, h) in enumerate(CRYSTALS[:2]):
        crystal(g, x, y, h, glint=(i == step // 2))
    x, y, _ = CRYSTALS[step // 2]
    if step % 2 == 0:
        glint(g, x, y, 1)
    return g


def drill_glow():
    """Drawn in front of the rock while it is drilled: a hot bore at the centre."""
    g = Grid(32, 32)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
            if d < 2:
                g.put(x, y, "w")
            elif d < 3.5:
                g.put(x, y, "Y")
            elif d < 5:
                g.put(x, y, "y")
            elif d < 6.5 and (x + y) % 2 == 0:
                g.put(x, y, "o")
    return g


# Cracks from the bore: chains of points.
CRACKS = [[(16, 16), (18, 13), (19, 10), (22, 8), (24, 4)],
          [(16, 16), (13, 18), (11, 22), (8, 24), (5, 27)],
          [(16, 16), (20, 18), (24, 19), (27, 22)],
          [(16, 16), (14, 13), (10, 12), (6, 9)]]


def draw_chain(g, pts, core, edge):
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        n = max(abs(x1 - x0), abs(y1 - y0))
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            g.put(x + 1, y, edge)
            g.put(x, y, core)


def cracked():
    g = stone()
    for x, y, h in CRYSTALS[:2]:
        crystal(g, x, y, h)
    for chain in CRACKS:
        draw_chain(g, chain, "o", "K")
    g.disc(16, 16, 2.2, "y")
    return g


# The burst: four quarters of the rock flying out from the centre.
QUARTERS = [((0, 0), (-1, -1)), ((16, 0), (1, -1)), ((0, 16), (-1, 1)), ((16, 16), (1, 1))]


def burst(step):
    """Frames 15-20: the quarters part, shrink to chunks and thin out."""
    whole = cracked()
    g = Grid(32, 32)
    spread = [1, 2, 3, 4, 5, 6][step]
    keep = [15, 12, 10, 8, 5, 3][step]
    for (qx, qy), (dx, dy) in QUARTERS:
        piece = whole.crop(qx, qy, 16, 16)
        # shrink the piece towards its own centre by clearing its rim
        cut = Grid(16, 16)
        for y in range(16):
            for x in range(16):
                if abs(x + 0.5 - 8) < keep / 2 + 0.01 and abs(y + 0.5 - 8) < keep / 2 + 0.01:
                    cut.put(x, y, piece.get(x, y))
        cut.outline("D")
        g.stamp(cut, qx + dx * spread, qy + dy * spread)
    # the hot core flares then dies
    core = [4, 3, 2, 1, 0, 0][step]
    if core:
        g.disc(16, 16, core + 0.3, "Y" if core > 2 else "o")
        g.put(15, 15, "w")
    # crystal splinters flying out
    rnd = random.Random(319 + step)
    for _ in range(6 - step):
        a = rnd.uniform(0, 2 * math.pi)
        r = 6 + spread + rnd.uniform(0, 3)
        g.put(16 + round(math.cos(a) * r), 16 + round(math.sin(a) * r), "C")
    return g


def shardrock_frames():
    frames = [(f"rich sparkle {i}", rich_rock(i)) for i in range(8)]
    frames += [(f"poor sparkle {i}", poor_rock(i)) for i in range(4)]
    plain = stone()
    frames.append(("plain", plain))
    frames.append(("drill glow", drill_glow()))
    frames.append(("cracked", cracked()))
    frames += [(f"burst {i}", burst(i)) for i in range(6)]
    return frames


# ---------------------------------------------------------------- the hard rock

# The drill palette (31): K outline, W white, l light steel, m steel, d dark
# steel, Y brass light, y brass, o brass shade, s spark.


def hard_rock(motion):
    """motion: None still, or (dx, dy) the way it moves."""
    g = Grid(32, 32)
    for y in range(32):
        for x in range(32):
            if inside(ROCK, x + 0.5, y + 0.5):
                t = x + y
                g.put(x, y, "m" if t < 16 else "d")
    # granite flecks
    rnd = random.Random(128)
    for _ in range(40):
        x, y = rnd.randrange(3, 29), rnd.randrange(3, 29)
        g.put(x, y, "l" if x + y < 26 else "m")
    g.hline(3, 28, 1, "l")
    g.vline(1, 3, 24, "m")
    # two brass straps, riveted
    for sy in (9, 22):
        g.hline(1, 30, sy, "y")
        g.hline(1, 30, sy + 1, "o")
        g.put(1, sy, "Y")
        for rx in (6, 16, 26):
            g.put(rx, sy, "Y")
    g.outline("K")
    if motion:
        dx, dy = motion
        # the leading face catches the light
        if dx:
            x = 30 if dx > 0 else 1
            g.vline(x, 3, 28, "l")
        else:
            y = 30 if dy > 0 else 1
            g.hline(3, 28, y, "l")
        # streaks trailing behind
        for i, off in enumerate((6, 13, 20, 26)):
            n = 3 if i % 2 else 5
            for k in range(n):
                if dx:
                    g.put((k if dx > 0 else 31 - k), off, "W" if k == 0 else "l")
                else:
                    g.put(off, (k if dy > 0 else 31 - k), "W" if k == 0 else "l")
    return g


def hardrock_frames():
    return [("still", hard_rock(None)), ("moving down", hard_rock((0, 1))),
            ("moving sideways", hard_rock((1, 0))), ("moving up", hard_rock((0, -1)))]


def main():
    write_graphic("shardrock", 319, "32x32", "fire", shardrock_frames(),
                  "The drillable rock: 0-7 rich sparkle, 8-11 poor sparkle, 12 plain, 13 the drill's glow, "
                  "14 cracked, 15-20 the burst.")
    write_graphic("hardrock", 128, "32x32", "drill", hardrock_frames(),
                  "The hard rock: 0 still, 1 moving down, 2 moving sideways, 3 moving up.")


if __name__ == "__main__":
    run(main)
