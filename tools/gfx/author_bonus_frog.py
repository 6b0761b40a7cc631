#!/usr/bin/env python3
"""Draws the dancing frog apple (graphic 635) into content/gfx/sprites: the
bonus figure of the second character's mission results (when every frog
apple was found) and of the carnival's crowd. Seven 32 x 32 frames of one
looping dance, in the frog apple's own colours (palette file frog_apple).

Run by hand (python3 tools/gfx/author_bonus_frog.py) after changing a pose;
the grid it writes is the source the build reads. The fruit is the pickup's
frog apple grown big, with stubby arms and legs: a round green body lit from
the top left, two eye bumps, pink cheeks, the stem and its leaf on top."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import Grid, write_graphic  # noqa: E402

OUT, DARK, MID, LIGHT, SHINE = "K", "g", "G", "l", "h"
EYE, PUPIL, STEM, LEAF, LEAF_DARK, CHEEK = "W", "p", "s", "f", "F", "c"

# One pose a frame: body offset (dx, dy), hands and feet relative to the
# body's centre, squash (wider, shorter body), eyes shut.
# Arms start at the body's sides (-9, 1) and (9, 1); legs at (-4, 7), (4, 7).
POSES = [
    dict(body=(0, 0), hands=((-12, 5), (12, 5)), feet=((-5, 12), (5, 12)), squash=1, label="step"),
    dict(body=(0, -1), hands=((-13, -7), (12, 5)), feet=((-5, 12), (6, 11)), label="left arm up"),
    dict(body=(0, -3), hands=((-12, -9), (12, -9)), feet=((-6, 10), (6, 10)), shut=True, label="hop"),
    dict(body=(0, -1), hands=((-12, 5), (13, -7)), feet=((-6, 11), (5, 12)), label="right arm up"),
    dict(body=(-1, 0), hands=((-13, -1), (11, 6)), feet=((-5, 12), (5, 12)), squash=1, label="sway left"),
    dict(body=(0, -1), hands=((-12, 6), (12, 6)), feet=((-4, 12), (4, 12)), label="turn"),
    dict(body=(1, 0), hands=((-11, 6), (13, -1)), feet=((-5, 12), (5, 12)), squash=1, label="sway right"),
]


def stroke(g, x0, y0, x1, y1, fill, width):
    """A limb: a line of `fill` `width` pixels thick, outlined."""
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    pts = [(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n)) for i in range(n + 1)]
    r = width // 2
    for x, y in pts:
        for dy in range(-r - 1, r + 2):
            for dx in range(-r - 1, r + 2):
                if g.get(x + dx, y + dy) == ".":
                    g.put(x + dx, y + dy, OUT)
    for x, y in pts:
        for dy in range(-r, width - r):
            for dx in range(-r, width - r):
                g.put(x + dx, y + dy, fill)


def frame(pose):
    g = Grid(32, 32)
    bx, by = 16 + pose["body"][0], 17 + pose["body"][1]
    squash = pose.get("squash", 0)
    rx, ry = 9 + squash, 8 - squash
    # Limbs first, the body over their roots.
    for (hx, hy), side in zip(pose["hands"], (-1, 1)):
        sx, sy = bx + side * 8, by + 1
        stroke(g, sx, sy, bx + hx, by + hy, MID, 2)
        g.put(bx + hx, by + hy, LIGHT)
    for (fx, fy), side in zip(pose["feet"], (-1, 1)):
        stroke(g, bx + side * 4, by + 5, bx + fx, by + fy - 1, DARK, 2)
        ex, ey = bx + fx, by + fy
        for dx in range(-2, 3):                      # a flat foot, toes out
            g.put(ex + dx + side, ey, DARK)
            g.put(ex + dx + side, ey + 1, OUT)
        g.put(ex - 2 + side, ey, OUT)
        g.put(ex + 2 + side, ey, OUT)
    # The body, lit from the top left.
    for y in range(by - ry - 1, by + ry + 2):
        for x in range(bx - rx - 1, bx + rx + 2):
            nx, ny = (x + 0.5 - bx - 0.5) / rx, (y + 0.5 - by - 0.5) / ry
            d = nx * nx + ny * ny
            if d <= 1:
                lit = -0.6 * nx - 0.6 * ny + 0.5 * math.sqrt(1 - d)
                g.put(x, y, SHINE if lit > 0.95 else LIGHT if lit > 0.55 else MID if lit > -0.1 else DARK)
            elif d <= 1.45 and g.get(x, y) in (".", MID, DARK, LIGHT):
                # Outline one pixel round the body.
                if any(((xx + 0.5 - bx - 0.5) / rx) ** 2 + ((yy + 0.5 - by - 0.5) / ry) ** 2 <= 1
                       for xx, yy in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1))):
                    g.put(x, y, OUT)
    # Eye bumps on top: green lids round white eyes, pupils looking ahead.
    for side in (-1, 1):
        ex, ey = bx + side * 4, by - ry + 1
        for dy in range(-4, 4):
            for dx in range(-4, 5):
                d = dx * dx + dy * dy
                if d <= 8:
                    g.put(ex + dx, ey + dy, LIGHT if dy < 0 and dx < 1 else MID)
                elif d <= 14 and g.get(ex + dx, ey + dy) in (".", MID, DARK, LIGHT, SHINE, OUT):
                    if dy < 2:
                        g.put(ex + dx, ey + dy, OUT)
        if pose.get("shut"):
            g.put(ex - 1, ey, OUT), g.put(ex, ey - 1, OUT), g.put(ex + 1, ey, OUT)   # happy shut eyes
        else:
            for dy in range(-1, 2):
                for dx in range(-1, 2):
                    g.put(ex + dx, ey + dy, EYE)
            g.put(ex + (1 if side > 0 else 0), ey, PUPIL)
            g.put(ex + (1 if side > 0 else 0), ey + 1, PUPIL)
    # Stem and leaf between the eyes.
    g.put(bx, by - ry - 1, STEM)
    g.put(bx, by - ry - 2, STEM)
    g.put(bx + 1, by - ry - 3, OUT)
    g.rect(bx + 1, by - ry - 4, 3, 2, LEAF)
    g.put(bx + 3, by - ry - 3, LEAF_DARK)
    g.put(bx + 4, by - ry - 4, OUT)
    # Cheeks and a wide smile.
    g.put(bx - 6, by + 1, CHEEK), g.put(bx - 5, by + 1, CHEEK)
    g.put(bx + 5, by + 1, CHEEK), g.put(bx + 6, by + 1, CHEEK)
    for dx in range(-3, 4):
        g.put(bx + dx, by + 2 + (1 if abs(dx) < 3 else 0), OUT)
    if pose.get("shut"):
        g.rect(bx - 1, by + 4, 3, 1, CHEEK)     # mouth open in the hop
    return ["".join(row) for row in g.px]


def main():
    frames = [(p["label"].replace(" ", "_"), frame(p)) for p in POSES]
    write_graphic("frog_dancer", 635, "32x32", "frog_apple", frames,
                  "The frog apple dancing: seven frames of one looping dance (step, left arm up, hop,\n"
                  "right arm up, sway left, turn, sway right).\nDrawn by tools/gfx/author_bonus_frog.py.")


if __name__ == "__main__":
    main()
