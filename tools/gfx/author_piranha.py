#!/usr/bin/env python3
"""Draws the piranha (graphic 103, 16 frames of 32 x 32) and the mini
piranha (graphic 38, the same 16 frames at 16 x 16) into text pixel grids
under content/gfx/sprites, in the creatures' palette 28: a plum-rose fish
with a cream belly, a yellow eye and a jaw of white teeth, drawn facing
right (the game turns the sprite the way it flies): swimming with its tail
beating 0-5, hurt 6-9 (eyes squeezed shut, jaw open), falling back limp 10,
its shadow under the surface among rising bubbles 11-14, and the bubbles
alone 15 (the game alternates them, so the fish shows dimly under water).

Run once by hand (/usr/bin/python3 tools/gfx/author_piranha.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic  # noqa: E402

# palette 28 (creatures): K outline, r plum, R rose, o pink, C cream, T tan,
# W white, y yellow, D dark green.


def inside_tri(x, y, a, b, c):
    def s(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = s((x, y), a, b), s((x, y), b, c), s((x, y), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def in_ell(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def fish(n, tail=0.0, jaw=0.0, eyes="open", limp=False, ghost=False):
    """The fish in design space (32 x 32) sampled onto an n x n grid."""
    k = 32 / n
    g = Grid(n, n)
    kind = {}
    sag = 1.5 if limp else 0.0
    for oy in range(n):
        for ox in range(n):
            x, y = (ox + 0.5) * k, (oy + 0.5) * k
            part = None
            # the tail, beating up and down
            ty = 16 + tail * 4 + sag
            if inside_tri(x, y, (9, 16 + sag), (1.5, ty - 7), (1.5, ty + 7)):
                part = "fin"
            # fins: the dorsal on top, the pectoral below
            if inside_tri(x, y, (12, 10), (20, 9.5), (14, 4.5 + tail)):
                part = "fin"
            if inside_tri(x, y, (13, 21), (18, 21), (12.5, 26 - tail)):
                part = "fin"
            if in_ell(x, y, 16, 16 + sag * 0.5, 10.5, 8.5):
                part = "body"
            # the lower jaw juts forward
            if in_ell(x, y, 23.5, 19.5 + jaw * 0.6, 5.5, 3.5):
                part = "jaw"
            # the mouth's gap
            if jaw > 0 and inside_tri(x, y, (19, 17.2), (28.5, 15.5 - jaw * 0.3), (28.5, 17.5 + jaw)):
                part = "mouth"
            if part:
                kind[(ox, oy)] = part
    mask = {p for p, v in kind.items() if v != "mouth"}
    for (x, y), part in kind.items():
        if part == "mouth":
            g.put(x, y, "r")
            continue
        lit = (x - 1, y - 1) not in mask or (x, y - 1) not in mask
        shade = (x + 1, y + 1) not in mask or (x, y + 1) not in mask
        if part == "fin":
            g.put(x, y, "R" if lit else "r")
        elif part == "jaw":
            g.put(x, y, "T" if shade else "C")
        else:
            belly = y * k > 18 + sag and x * k > 8
            if belly:
                g.put(x, y, "T" if shade else "C")
            else:
                g.put(x, y, "o" if lit else "r" if shade else "R")
    # teeth along the mouth
    if n == 32:
        for tx in range(20, 28, 2):
            g.put(tx, 17 if jaw == 0 else 16, "W")
            if jaw > 0:
                g.put(tx + 1, int(18 + jaw), "W")
        if jaw == 0:
            g.hline(19, 28, 18, "K")
    else:
        g.put(11, 8, "W")
        g.put(13, 8, "W")
    # the eye
    ex, ey = (20, 12.5 + sag * 0.5)
    cx, cy = int(ex / k), int(ey / k)
    if eyes == "open":
        if n == 32:
            g.rect(cx - 1, cy - 1, 3, 3, "y")
            g.put(cx + 1, cy, "K")
            g.put(cx + 1, cy - 1, "K")
            g.put(cx - 1, cy - 1, "W")
        else:
            g.put(cx, cy, "y")
            g.put(cx + 1, cy, "K")
    else:
        g.put(cx - 1, cy - 1, "K")
        g.put(cx, cy, "K")
        g.put(cx + 1, cy - 1, "K")
        if n == 32:
            g.put(cx - 1, cy + 1, "K")
            g.put(cx + 1, cy + 1, "K")
    # outline
    for (x, y) in mask:
        if any((x + dx, y + dy) not in mask for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            g.put(x, y, "K")
    if ghost:  # under the surface: the shape alone, dim
        for y in range(n):
            for x in range(n):
                c = g.get(x, y)
                if c != ".":
                    g.put(x, y, "r" if (x + y) % 2 == 0 or c == "K" else ".")
    return g


def bubbles(g, n, phase):
    k = n / 32
    for i, (bx, by) in enumerate(((24, 9), (27, 5), (21, 3))):
        y = (by - phase * 2 - i) % 12
        x, yy = int(bx * k), int(y * k)
        if 0 <= x < n and 0 <= yy < n:
            g.put(x, yy, "W")
            if n == 32 and x + 1 < n:
                g.put(x + 1, yy, "C")
    return g


def frames(n):
    out = []
    for i in range(6):
        t = math.sin(i / 6 * 2 * math.pi)
        out.append((f"leap {i}", fish(n, tail=t, jaw=1.5 if i in (2, 3) else 0)))
    out.append(("hurt A", fish(n, tail=0.8, jaw=2.5, eyes="shut")))
    out.append(("hurt A", fish(n, tail=-0.8, jaw=2.0, eyes="shut")))
    out.append(("hurt B", fish(n, tail=-0.4, jaw=3.0, eyes="shut", limp=True)))
    out.append(("hurt B", fish(n, tail=0.4, jaw=2.5, eyes="shut", limp=True)))
    out.append(("falling", fish(n, tail=0.2, jaw=1.0, eyes="shut", limp=True)))
    for i in range(4):
        out.append((f"under {i}", bubbles(fish(n, tail=math.sin(i * math.pi / 2) * 0.6, ghost=True), n, i)))
    out.append(("bubbles", bubbles(Grid(n, n), n, 2)))
    return out


def main():
    write_graphic("piranha", 103, "32x32", "creatures", frames(32),
                  "The piranha, facing right: swimming 0-5, hurt 6-9, falling back 10, its shadow under\n"
                  "the surface 11-14 and the bubbles alone 15. Drawn by tools/gfx/author_piranha.py.")
    write_graphic("mini_piranha", 38, "16x16", "creatures", frames(16),
                  "The mini piranha: the piranha's frames at half size. Drawn by tools/gfx/author_piranha.py.")


if __name__ == "__main__":
    run(main)
