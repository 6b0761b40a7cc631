#!/usr/bin/env python3
"""Draws the flower (graphic 96, 32 x 32, 38 frames) into content/gfx/sprites
and writes palette 28 (palettes/creatures.pal), which the flower shares with
the bamboo and the rest of the creature family.

Run by hand (/usr/bin/python3 tools/gfx/author_flower.py [--preview DIR])
after changing a pose; it rewrites only its own files, which are the sources
the build reads.

The flower lies buried in a heap of soil with three leaves showing. Set off,
the heap bulges and cracks, clods fly and a closed rose bud pushes up,
opens into a ring of petals round a green face (yellow eyes, a wide mouth
lined with white teeth) and snaps; then it folds and sinks back. The ground
it stands on begins at row 30 of the frame: the flower's body is 28 x 28
with its bottom on the ground, and the sprite is 2 px taller, centred on it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

PALETTE = [
    (".", "#ff00ff"),
    ("K", "#10241a"),   # 1 green outline
    ("D", "#1f5a2c"),   # 2 dark green
    ("G", "#3c8c3a"),   # 3 green
    ("L", "#74bc4e"),   # 4 light green
    ("P", "#c4e47c"),   # 5 pale green, lit
    ("r", "#561c4a"),   # 6 plum: petal outline, mouth
    ("C", "#ecdea2"),   # 7 cream
    ("T", "#b09656"),   # 8 tan
    ("R", "#b03c78"),   # 9 rose
    ("o", "#ee88a8"),   # 10 pink, lit
    ("F", "#94d05c"),   # 11 leaf tips
    ("S", "#5c3c26"),   # 12 soil
    ("s", "#38241a"),   # 13 dark soil
    ("W", "#f8f8e8"),   # 14 white
    ("y", "#e8c850"),   # 15 yellow
]

GROUND = 30      # first row of the ground under the flower
CX = 16          # the flower's middle column


def ellipse(g, cx, cy, rx, ry, paint):
    """Fills an ellipse; paint(nx, ny) gives each pixel's colour from its
    position (-1..1 on each axis)."""
    for y in range(math.floor(cy - ry) - 1, math.ceil(cy + ry) + 2):
        for x in range(math.floor(cx - rx) - 1, math.ceil(cx + rx) + 2):
            nx, ny = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if nx * nx + ny * ny <= 1:
                g.put(x, y, paint(nx, ny))


def lit(nx, ny, dark, mid, light, shine=None):
    """Shading lit from the top left."""
    v = -0.7 * nx - 0.7 * ny
    if shine and v > 0.75:
        return shine
    return light if v > 0.25 else mid if v > -0.45 else dark


# ---------------------------------------------------------------- parts

def heap(rise=0, crack=False, hole=0):
    """The soil heap on the ground; `hole` pixels either side of a dark
    opening at its top where the flower comes out."""
    g = Grid(32, 32)
    top = GROUND - 4 - rise
    ellipse(g, CX, GROUND + 0.5, 9.5, GROUND + 0.5 - top, lambda nx, ny: lit(nx, ny, "s", "S", "T"))
    for x in range(CX - 10, CX + 10):        # the foot of the heap sinks into the ground's edge
        if g.get(x, GROUND) != ".":
            g.put(x, GROUND + 1, "s")
    if crack:
        for i, x in enumerate(range(CX - 4, CX + 5)):
            g.put(x, top + 1 + (i % 2), "s")
    if hole:
        for x in range(CX - hole, CX + hole + 1):
            g.put(x, top + 1, "s")
            g.put(x, top + 2, "s" if abs(x - CX) < hole else g.get(x, top + 2))
    g.outline("s")
    for x in range(32):                      # no outline under the ground's edge
        for y in range(GROUND + 2, 32):
            g.put(x, y, ".")
    return g


def leaf(g, root, tip, width=2.0):
    """A pointed leaf from root to tip, curving up, lit along its top."""
    (x0, y0), (x1, y1) = root, tip
    n = max(abs(x1 - x0), abs(y1 - y0), 1) * 2
    for i in range(n + 1):
        t = i / n
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t - math.sin(t * math.pi) * 1.5
        r = width * math.sin(min(1, t * 1.3 + 0.2) * math.pi) * (1 - t * 0.5)
        for dy in range(-3, 4):
            for dx in range(-3, 4):
                if dx * dx + dy * dy <= r * r + 0.3:
                    c = "F" if t > 0.78 else "L" if dy < 0 else "G" if dy == 0 else "D"
                    g.put(round(x + dx), round(y + dy), c)
    # the midrib
    for i in range(1, n):
        t = i / n
        if t < 0.8:
            g.put(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t - math.sin(t * math.pi) * 1.5), "D")


def leaves(stir=0, spread=0, droop=0):
    """Three leaves out of the heap; `stir` moves the tips, `spread` opens
    them outward, `droop` lowers them."""
    g = Grid(32, 32)
    base = GROUND - 3
    leaf(g, (CX - 3, base), (CX - 11 - spread, base - 5 + droop + stir))
    leaf(g, (CX + 3, base), (CX + 11 + spread, base - 5 + droop - stir))
    leaf(g, (CX, base), (CX + stir, base - 7 + droop + max(0, spread - 1)), width=1.6)
    g.outline("K")
    return g


def stalk(top, bottom=GROUND - 2, lean=0):
    """A stalk of three columns, leaning `lean` pixels at its top."""
    g = Grid(32, 32)
    for y in range(top, bottom + 1):
        t = (bottom - y) / max(1, bottom - top)
        x = CX + round(lean * t)
        g.put(x - 1, y, "L")
        g.put(x, y, "G")
        g.put(x + 1, y, "D")
    # a leaflet half way up
    mid = (top + bottom) // 2
    if bottom - top > 6:
        x = CX + round(lean * 0.5)
        for k in range(1, 4):
            g.put(x + 1 + k, mid - k // 2, "L" if k < 3 else "F")
            g.put(x + 1 + k, mid - k // 2 + 1, "G")
    g.outline("K")
    return g


def bud(cy, height=6.0, split=0, lean=0):
    """The closed bud, an upright oval of rose petals with a seam down its
    middle; `split` opens its tip."""
    g = Grid(32, 32)
    cx = CX + lean
    ellipse(g, cx, cy, 4.5, height, lambda nx, ny: lit(nx, ny, "r", "R", "o"))
    for y in range(math.floor(cy - height) + 2, math.ceil(cy + height) - 1):
        if g.get(cx, y) != "." and y > cy - height + 1 + split:
            g.put(cx, y, "r")
    for k in range(split):
        for x in range(cx - k, cx + k + 1):
            g.put(x, math.floor(cy - height) + k, ".")
    g.outline("r")
    cup = Grid(32, 32)
    ellipse(cup, cx, cy + height - 1, 4.0, 2.2, lambda nx, ny: lit(nx, ny, "D", "G", "L"))
    cup.outline("K")
    g.stamp(cup, 0, 0)
    return g


def petal_shade(nx, ny):
    """A petal: lit on its upper left, its lower right edge in shadow, so
    that each petal stands apart from the one under it."""
    v = -0.7 * nx - 0.7 * ny
    d = nx * nx + ny * ny
    if v > 0.45:
        return "o"
    if d > 0.55 and v < -0.35:
        return "r"
    return "R"


def head(cy, mouth=4, eyes="open", squash=0, tilt=0, petals=1.0, lean=0):
    """The open flower: eight petals round a green face with two eyes and a
    mouth `mouth` rows high (0 shut) lined with teeth."""
    cx = CX + lean
    g = Grid(32, 32)
    reach = 6.8 * petals
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8 + tilt * 0.12
        px, py = cx + math.cos(a) * reach, cy + math.sin(a) * reach * (1 - squash * 0.1)
        pr = 3.6 * (0.7 + 0.3 * petals)
        ellipse(g, px, py, pr, pr * 0.85, petal_shade)
    g.outline("r")
    face = Grid(32, 32)
    fr = 5.6
    ellipse(face, cx, cy, fr, fr - squash * 0.8, lambda nx, ny: lit(nx, ny, "G", "L", "P"))
    face.outline("K")
    g.stamp(face, 0, 0)
    # eyes: yellow, with a dark pupil and a frowning brow
    ey = round(cy - 3.5 + squash * 0.5)
    for side, ex in ((-1, round(cx - 3) + tilt), (1, round(cx + 2) + tilt)):
        inner = ex + 1 if side < 0 else ex        # the pupil looks in, at the mouth's prey
        if eyes == "open":
            for x in (ex, ex + 1):
                g.put(x, ey, "y")
                g.put(x, ey + 1, "y")
            g.put(inner, ey + 1, "K")
            g.put(ex + (1 if side < 0 else 0), ey - 1, "K")   # the brow, low over the inner corner
            g.put(ex + (0 if side < 0 else 1), ey - 2, "K")
        elif eyes == "shut":
            g.put(ex, ey, "K")
            g.put(ex + 1, ey, "K")
        elif eyes == "squeeze":          # pressed shut, > <
            a, b = (ex, ex + 1) if side < 0 else (ex + 1, ex)
            g.put(a, ey - 1, "K")
            g.put(b, ey, "K")
            g.put(a, ey + 1, "K")
    # the mouth: a plum gap edged with teeth
    my = round(cy) + 1
    half = 4
    mx = round(cx) + tilt
    if mouth == 0:
        g.hline(mx - half, mx + half, my, "r")
        for x in range(mx - half + 1, mx + half, 2):
            g.put(x, my - 1, "W")
            g.put(x + 1, my + 1, "W")
    else:
        for y in range(my - 1, my + mouth):
            w = half if y < my + mouth - 1 else half - 1
            g.hline(mx - w, mx + w, y, "r")
        for x in range(mx - half + 1, mx + half, 2):
            g.put(x, my - 1, "W")                 # upper teeth
            g.put(x + 1, my + mouth - 1, "W")     # lower teeth
    return g


def clods(points):
    g = Grid(32, 32)
    for x, y in points:
        g.put(x, y, "S")
        g.put(x + 1, y, "s")
        g.put(x, y + 1, "s")
    return g


# ---------------------------------------------------------------- frames

def frame(*layers):
    g = Grid(32, 32)
    for layer in layers:
        g.stamp(layer, 0, 0)
    return g


def buried(stir=0, spread=0, rise=0, crack=False):
    return frame(leaves(stir, spread), heap(rise, crack))


def up(hy, lean=0, **face):
    """The flower up: leaves spread, the stalk from the heap to the head."""
    return frame(leaves(0, 2, 1), stalk(hy + 4, lean=lean), head(hy, lean=lean, **face), heap(0, hole=2))


def burst_frames():
    fly1 = [(11, 20), (21, 19), (14, 18)]
    fly2 = [(8, 14), (24, 13), (11, 11), (21, 10)]
    fly3 = [(6, 16), (26, 15), (9, 18), (23, 17)]
    return [
        ("bulge", buried(0, 1, rise=1, crack=True)),
        ("cracking", frame(leaves(0, 2, 1), heap(2, True, hole=2), clods(fly1))),
        ("bud breaks out", frame(leaves(0, 2, 1), stalk(24), bud(21, 4.5), heap(0, hole=2), clods(fly2))),
        ("bud up", frame(leaves(0, 2, 1), stalk(18), bud(14, 6.0), heap(0, hole=2), clods(fly3))),
        ("opening", frame(leaves(0, 2, 1), stalk(16), bud(11, 6.5, split=2), heap(0, hole=2))),
        ("bite open", up(10, mouth=5, petals=0.85)),
        ("bite closing", up(10, mouth=2)),
        ("bite shut", up(11, mouth=0, squash=1)),
        ("bite opening", up(10, mouth=3)),
        ("up, jaws wide", up(10, mouth=5)),
    ]


def sway_frames():
    out = []
    for i, (lean, mouth) in enumerate(((1, 4), (2, 2), (1, 0), (-1, 2), (-2, 4), (-1, 5))):
        out.append((f"swaying {i}", up(10, lean=lean, mouth=mouth)))
    return out


def withdraw_frames():
    return [
        ("snap shut", up(11, mouth=0, eyes="shut", squash=1)),
        ("folding", frame(leaves(0, 2, 1), stalk(17), bud(12, 6.0, split=1), heap(0, hole=2))),
        ("sinking", frame(leaves(0, 1, 1), stalk(22), bud(19, 5.0), heap(0, hole=2))),
        ("tip left", frame(leaves(0, 1, 0), bud(24, 3.0), heap(0, hole=1))),
        ("settled", buried(0, 1)),
    ]


def hidden_frames():
    stirs = (0, 0, 1, 1, 0, 0, -1, -1, 0)
    return [(f"buried {i}", buried(stir)) for i, stir in enumerate(stirs)]


def hurt_frames():
    return [
        ("hurt a 0", up(11, lean=-3, mouth=1, eyes="squeeze", squash=1)),
        ("hurt a 1", up(10, lean=-2, mouth=2, eyes="squeeze")),
        ("hurt b 0", up(11, lean=3, mouth=1, eyes="squeeze", squash=1, tilt=1)),
        ("hurt b 1", up(10, lean=2, mouth=2, eyes="squeeze", tilt=1)),
    ]


def wilt_frames():
    out = []
    for i in range(4):
        out.append((f"wilting {i}", frame(leaves(0, 2, 1 + i // 2), stalk(14 + i, lean=i + 1),
                                          head(10 + i, mouth=0, eyes="shut", petals=1.0 - i * 0.07, lean=i + 1),
                                          heap(0, hole=2))))
    return out


def flower_frames():
    frames = burst_frames() + sway_frames() + withdraw_frames() + hidden_frames() + hurt_frames() + wilt_frames()
    assert len(frames) == 38, len(frames)
    return frames


def main():
    write_palette("creatures", 28, "palCreatures",
                  "Palette id 28, shared by the creature family (the flower, the snapper, the\n"
                  "ensis, the bawa, the yaomo, the piranha and their small forms) and the\n"
                  "bamboo clump: a green ramp for stalks, leaves and skins (K outline, D G L\n"
                  "lit to P, F leaf tips), cream and tan for bellies, teeth and cut ends, two\n"
                  "soil browns, a plum-rose-pink ramp for petals, mouths and markings, white\n"
                  "for teeth and eyes, and yellow for eyes and pollen. Written by\n"
                  "tools/gfx/author_flower.py.", PALETTE)
    frames = flower_frames()
    write_graphic("flower", 96, "32x32", "creatures", frames,
                  "The flower: 0-9 bursting out of its heap and biting, 10-15 swaying up\n"
                  "with its jaws working, 16-20 withdrawing, 21-29 buried with its leaves\n"
                  "rustling, 30-33 hurt (two flinches), 34-37 wilting.")


if __name__ == "__main__":
    run(main)
