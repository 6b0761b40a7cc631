#!/usr/bin/env python3
"""Draws the shard box (graphic 238, 32 x 32, 34 frames) into a text pixel
grid under content/gfx/sprites, and its palette 58 under
content/gfx/palettes:

- 0 the chest closed: a plank chest with brass corners and a brass lock
  plate holding a rose shard crystal (the shards' own colours);
- 1-8 the glint running over the lock's crystal and along the lid's band;
- 9 a hit's jolt, 10-15 a heavy hit's (the planks split, the lid jumps and
  the shards' glow leaks out), 16-17 settling back;
- 18 open: the lid gone, the chest full of shards glowing;
- 19-33 the lid alone, tumbling a turn in fifteen pictures.

The box's body fills the frame's rows 10-31, x 1-30 (the game draws it 21
px above the body's centre). Outlined in the darkest tone, light from the
top left. Run once by hand (/usr/bin/python3 tools/gfx/author_shardbox.py);
it rewrites only its own files, which are the sources from then on. The
build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import ANIMS, AnimLines, Grid, replace_block, rotate, run, write_graphic, write_palette  # noqa: E402

PALETTE = [
    (".", "#ff00ff"),
    ("K", "#1c1024"),   # 1 outline
    ("b", "#40243a"),   # 2 wood shade, the chest's inside
    ("w", "#6c3c40"),   # 3 wood
    ("W", "#9c6450"),   # 4 wood lit
    ("i", "#3c4058"),   # 5 iron shade
    ("I", "#707890"),   # 6 iron
    ("j", "#b0b8c8"),   # 7 iron lit
    ("g", "#885818"),   # 8 brass shade
    ("G", "#d09830"),   # 9 brass
    ("Y", "#f8e088"),   # 10 brass lit
    ("d", "#6c2490"),   # 11 crystal dark
    ("m", "#b444c8"),   # 12 crystal
    ("l", "#f080e8"),   # 13 crystal light
    ("L", "#ffc0f4"),   # 14 crystal pale
    ("Z", "#ffffff"),   # 15 glint
]

TOP, BOTTOM, LEFT, RIGHT = 10, 31, 1, 30
LID_H = 7


def planks(g, y0, y1, cracks=0):
    """The chest's front: planks with a lit top and dark seams."""
    g.box(LEFT + 1, y0, RIGHT - 1, y1, "w")
    g.hline(LEFT + 1, RIGHT - 1, y0, "W")
    for x in (8, 15, 22):
        g.vline(x, y0 + 1, y1, "b")
    g.hline(LEFT + 1, RIGHT - 1, y1, "b")
    # the iron band across the middle
    yb = (y0 + y1) // 2 + 1
    g.hline(LEFT + 1, RIGHT - 1, yb, "I")
    g.hline(LEFT + 1, RIGHT - 1, yb + 1, "i")
    for x in range(LEFT + 3, RIGHT - 1, 5):
        g.put(x, yb, "j")
    # splits in the planks of a badly hit chest
    for k in range(cracks):
        x = (5, 25, 11, 19)[k % 4]
        for t in range(4):
            g.put(x + (t % 2), y0 + 2 + t, "K")


def corners(g, y0, y1):
    for x0 in (LEFT, RIGHT - 2):
        g.box(x0, y0, x0 + 2, y1, "G")
        g.vline(x0, y0, y1, "Y" if x0 == LEFT else "G")
        g.vline(x0 + 2, y0, y1, "g")
        g.put(x0 + 1, y0 + 2, "Y")
        g.put(x0 + 1, y1 - 2, "g")


def lid(g, y, lift=0):
    """The curved lid: its bottom edge on row y, `lift` px above the chest."""
    y = y - lift
    for x in range(LEFT, RIGHT + 1):
        t = (x - LEFT) / (RIGHT - LEFT) * 2 - 1
        top = y - LID_H + round(2.2 * t * t)
        for yy in range(top, y + 1):
            c = "w"
            if yy == top:
                c = "W"
            elif yy == y:
                c = "b"
            g.put(x, yy, c)
    # the brass band round its edge and the lid's own corners
    for x in range(LEFT, RIGHT + 1):
        g.put(x, y - 1, "G" if x % 6 else "Y")
    for x0 in (LEFT, RIGHT - 2):
        for yy in range(y - LID_H + 2, y):
            g.put(x0 + 1, yy, "G")
        g.put(x0 + 1, y - LID_H + 2, "Y")


def lock(g, y, glow=0):
    """The brass plate with the shard crystal, under the lid's edge."""
    x0 = 13
    g.box(x0, y, x0 + 5, y + 6, "G")
    g.hline(x0, x0 + 5, y, "Y")
    g.vline(x0 + 5, y, y + 6, "g")
    g.hline(x0, x0 + 5, y + 6, "g")
    # the crystal: a little lozenge
    g.put(x0 + 2, y + 1, "l")
    g.put(x0 + 3, y + 1, "L" if glow else "l")
    g.box(x0 + 1, y + 2, x0 + 4, y + 3, "m")
    g.put(x0 + 1, y + 2, "l")
    g.put(x0 + 2, y + 4, "d")
    g.put(x0 + 3, y + 4, "d")
    if glow:
        g.put(x0 + 2, y + 2, "L")


def glow_gap(g, y, lift, strength):
    """The shards' glow leaking from under a lifted lid."""
    for x in range(LEFT + 2, RIGHT - 1):
        for k in range(lift):
            c = "L" if k == lift - 1 and strength > 1 else "l" if (x + k) % 3 else "m"
            g.put(x, y - k, c)
    # a few motes of it rising past the lid's ends
    for x in (LEFT + 1, RIGHT - 1)[:strength]:
        g.put(x, y - lift - 2, "l")
        if strength > 2:
            g.put(x + (1 if x < 16 else -1), y - lift - 4, "L")


def chest(lift=0, squash=0, cracks=0, glow=0, sparkle=None):
    g = Grid(32, 32)
    lid_y = TOP + LID_H + squash
    body_top = lid_y + 1
    planks(g, body_top, BOTTOM, cracks)
    corners(g, body_top, BOTTOM)
    lid(g, lid_y, lift)
    if lift:
        glow_gap(g, lid_y, lift, glow)
    lock(g, body_top - 1, glow)
    g.outline("K")
    if sparkle is not None:
        sx, sy = sparkle
        g.put(sx, sy, "Z")
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if g.get(sx + dx, sy + dy) not in (".",):
                g.put(sx + dx, sy + dy, "L")
    return g


def glint(k):
    """Eight pictures of a glint: over the crystal, then along the band."""
    path = [(15, 19), (16, 19), (16, 20), (19, 16), (23, 16), (26, 16), (28, 15), (29, 14)]
    return chest(sparkle=path[k])


def open_chest():
    g = Grid(32, 32)
    body_top = TOP + LID_H + 1
    planks(g, body_top, BOTTOM)
    corners(g, body_top, BOTTOM)
    # the inside and the heap of shards
    g.box(LEFT + 3, body_top - 2, RIGHT - 3, body_top + 1, "b")
    for k, x in enumerate(range(LEFT + 4, RIGHT - 3, 3)):
        h = 2 + (k * 7 % 3)
        g.vline(x, body_top - 1 - h, body_top, "m")
        g.put(x, body_top - 1 - h, "L")
        g.put(x + 1, body_top - h, "d")
    lock(g, body_top - 1, 1)
    g.outline("K")
    # the glow rising from the heap
    for x, y in ((8, 11), (14, 9), (21, 10), (25, 12), (11, 13), (18, 12)):
        g.put(x, y, "l")
    g.put(14, 8, "L")
    return g


def lid_alone(k):
    """The lid turned by k fifteenths of a turn about the frame's middle."""
    g = Grid(32, 32)
    a = k * 2 * math.pi / 15
    pts = [(x - 15.5, -3.5 + 0.09 * (x - 15.5) ** 2 / 4) for x in range(2, 30)] + [(13.5, 3.5), (-13.5, 3.5)]
    poly = rotate(pts, a, 16, 16)
    g.poly(poly, "w")
    # the brass band, along the lid's lower edge
    for x in range(2, 30, 2):
        bx, by = rotate([(x - 15.5, 2.2)], a, 16, 16)[0]
        g.put(int(bx), int(by), "G")
    # lit on whichever side faces the light
    for y in range(32):
        for x in range(32):
            if g.get(x, y) == "w" and (g.get(x - 1, y) == "." or g.get(x, y - 1) == "."):
                g.put(x, y, "W")
            elif g.get(x, y) == "w" and (g.get(x + 1, y) == "." or g.get(x, y + 1) == "."):
                g.put(x, y, "b")
    g.outline("K")
    return g


def frames():
    out = [("closed", chest())]
    out += [(f"glint {k}", glint(k)) for k in range(8)]
    out.append(("hit", chest(squash=1, glow=1)))
    heavy = [(1, 1, 2, 1), (2, 0, 2, 2), (3, 0, 3, 3), (2, 0, 3, 2), (1, 1, 4, 1), (0, 1, 4, 0)]
    out += [(f"heavy hit {k}", chest(lift=lf, squash=sq, cracks=cr, glow=gl)) for k, (lf, sq, cr, gl) in enumerate(heavy)]
    out += [("settling, squashed", chest(squash=1)), ("settling", chest(lift=1))]
    out.append(("open", open_chest()))
    out += [(f"lid {k}/15", lid_alone(k)) for k in range(15)]
    assert len(out) == 34
    return out


def anims():
    lines = AnimLines()
    lines.add(359, "loop", [(0, 119)] + [(k, 1) for k in range(1, 9)])
    lines.add(360, "once", [(9, 2), (16, 1), (17, 1)])
    lines.add(361, "once", [(10, 1), (11, 1), (12, 3), (13, 2), (14, 1), (15, 1), (16, 1), (17, 1)])
    lines.add(362, "once", [(18, 5)])
    lines.add(363, "loop", [(19 + k, 2) for k in range(15)])
    return [line for _, line in sorted(lines.lines)]


def main():
    write_palette("shard_box", 58, "palShardBox",
                  "Palette id 58, the shard box: a plank chest (K outline, b w W wood), iron\n"
                  "bands (i I j), brass corners and lock (g G Y), the rose crystal of the\n"
                  "shards it holds (d m l L) and a white glint. Written by\n"
                  "tools/gfx/author_shardbox.py.", PALETTE, use="Shard box")
    write_graphic("shard_box", 238, "32x32", "shard_box", frames(),
                  "The shard box: 0 closed, 1-8 the glint, 9 a hit, 10-15 a heavy hit, 16-17 settling,\n"
                  "18 open, 19-33 the lid tumbling. Drawn by tools/gfx/author_shardbox.py.")
    replace_block(ANIMS, "# The shard box (tools/gfx/author_shardbox.py)", anims())


if __name__ == "__main__":
    run(main)
