#!/usr/bin/env python3
"""Draws the props that rewrite the level's cells into text pixel grids under
content/gfx/sprites:

- the breakable block (graphic 73, 32 x 32, 14 frames, palette talk_arrow):
  a chipped stone block in the palette's plum greys with a cream bevel; its
  frames differ only in a gold glint that runs across the face (the block's
  shared idle loop shows frames 7-13);
- the block's crumbling quarter (graphic 74, 16 x 16, 6 frames): frame 0 is
  the block's top-left quarter whole (the block is drawn from four mirrored
  quarters while it crumbles or reforms), frames 1-5 the quarter cracking,
  dropping apart and scattering into dust.

- the bamboo clump (graphic 98, 32 x 32, 37 frames, palette creatures): 0-3
  standing with its leaves stirring, 4-9 a wobble, 10-14 cut through and
  falling apart, 15 the stumps, 16-23 growing back, 24-36 a cut length of
  stalk tumbling (the bamboo pieces' particle).

The block is made of one quarter mirrored four ways, so the whole block and
its four crumbling pieces meet without a seam. Shapes are drawn with the
primitives of author_pda.py, outlined in the darkest tone, light from the top
left. Run once by hand (/usr/bin/python3 tools/gfx/author_cellmech.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import math  # noqa: E402

from artkit import Grid, write_graphic  # noqa: E402

# palette talk_arrow (27): K outline, W white, c cream, s tan, o plum grey,
# g gold, a amber, P deep plum, R light plum grey, d near black.


def quarter():
    """The block's top-left quarter: outer edges on the top and left, the
    block's middle at the bottom-right corner."""
    g = Grid(16, 16)
    g.rect(0, 0, 16, 16, "R")
    for x, y in ((0, 0), (1, 0), (0, 1)):  # the rounded corner
        g.put(x, y, ".")
    # the outer edge: outline, then the cream bevel lit from the top left
    g.hline(2, 15, 0, "K")
    g.vline(0, 2, 15, "K")
    g.put(1, 1, "K")
    g.hline(2, 15, 1, "c")
    g.vline(1, 2, 15, "c")
    g.hline(2, 15, 2, "s")
    g.vline(2, 3, 15, "s")
    # stones of the face: darker plum patches with deep seams
    for x, y, w, h in ((4, 4, 6, 4), (11, 4, 5, 5), (4, 9, 4, 7), (9, 10, 7, 6)):
        g.rect(x, y, w, h, "o")
        g.hline(x, x + w - 1, y, "R")
        g.vline(x, y, y + h - 1, "R")
    # seams between the stones
    g.hline(3, 15, 8, "P")
    g.vline(10, 3, 8, "P")
    g.vline(8, 9, 15, "P")
    # a chip and a crack
    g.put(13, 6, "P")
    g.put(14, 7, "P")
    g.put(6, 12, "P")
    g.put(5, 13, "P")
    g.put(6, 5, "c")
    g.put(12, 11, "c")
    return g


def mirrored(rows, hflip, vflip):
    rows = [r[::-1] if hflip else r for r in rows]
    return rows[::-1] if vflip else rows


def block(glint):
    """The whole block with the glint at step `glint` (0..13) of its run:
    a small gold star travelling from the top left corner down the bevel."""
    q = quarter().rows()
    g = Grid(32, 32)
    g.stamp(mirrored(q, False, False), 0, 0)
    g.stamp(mirrored(q, True, False), 16, 0)
    g.stamp(mirrored(q, False, True), 0, 16)
    g.stamp(mirrored(q, True, True), 16, 16)
    # the lower and right edges are in shade: their bevel goes dark
    g.replace({"c": "o", "s": "P"}, 0, 24, 32, 8)
    g.replace({"c": "o", "s": "P"}, 24, 0, 8, 32)
    g.hline(2, 29, 30, "P")
    g.vline(30, 2, 29, "P")
    # glint: runs along the top bevel and down the left one, then rests
    path = [(3, 1), (8, 1), (13, 1), (18, 1), (23, 1), (28, 1), (1, 6), (1, 12), (1, 18), (1, 24)]
    if glint >= 7:
        step = glint - 7  # the idle loop, frames 7-13
        if step < 5:
            x, y = path[step + 1]
            g.put(x, y, "W")
            for dx, dy in ((1, 0), (-1, 0), (0, 1)):
                g.put(x + dx, y + dy, "g")
    else:
        # frames 0-6: the block settling in, a faint crack closing
        for i in range(6 - glint):
            g.put(15 - i, 14 + i, "P")
            g.put(16 + i, 17 - i, "P")
    return g


def piece(stage):
    """The quarter at crumble stage 0..5: whole, cracked, split into chunks
    that drop apart, broken small, dust."""
    base = quarter()
    if stage == 0:
        return base
    g = Grid(16, 16)
    if stage == 1:
        g.stamp(base.rows(), 0, 0)
        for i in range(10):
            g.put(3 + i, 3 + (i * 3) // 4, "d")
        g.vline(9, 8, 15, "d")
        return g
    # chunks: (x, y, w, h) of the quarter, each falling and spreading
    chunks = ((0, 0, 8, 8), (8, 0, 8, 8), (0, 8, 8, 8), (8, 8, 8, 8))
    src = base.rows()
    drop = {2: 1, 3: 3, 4: 6}.get(stage, 0)
    spread = {2: 1, 3: 2, 4: 3}.get(stage, 0)
    if stage <= 4:
        shrink = {2: 0, 3: 1, 4: 2}[stage]
        for i, (x, y, w, h) in enumerate(chunks):
            ox = x + (spread if x else -spread)
            oy = y + drop + (1 if i % 2 else 0)
            for yy in range(shrink, h - shrink):
                for xx in range(shrink, w - shrink):
                    c = src[y + yy][x + xx]
                    if c != ".":
                        g.put(ox + xx, oy + yy, c)
        g.outline("K")
        return g
    # stage 5: dust settling
    for x, y in ((2, 12), (5, 14), (9, 13), (12, 15), (14, 11), (7, 10), (3, 15)):
        g.put(x, y, "s")
    for x, y in ((4, 13), (11, 14), (8, 15)):
        g.put(x, y, "o")
    return g


# ---------------------------------------------------------------- bamboo
# K outline, D deep green, G green, L light green, P pale, N node band,
# C cut end, T tan, e leaf dark, f leaf, F leaf light, S soil, s soil dark.
# The bamboo is drawn in palette 28, which it shares with the creature
# family (palettes/creatures.pal, written by author_flower.py): K D G L P F
# greens, C T S s the cut ends and the soil.

# The clump's stalks: x of the left edge, width, top when whole.
STALKS = ((3, 5, 3), (9, 6, 0), (16, 5, 5), (22, 6, 2))


def stalk(g, x, w, top, bottom, lean=0, cut=None):
    """A stalk from top to bottom (inclusive), leaning `lean` pixels at its
    top; nodes every seven rows; a cut stalk ends in a pale ring at `cut`."""
    y0 = top if cut is None else cut
    for y in range(y0, bottom + 1):
        t = (bottom - y) / max(1, bottom - top)
        dx = round(lean * t)
        for i in range(w):
            c = "L" if i == 1 else "P" if i == 0 and w > 5 else "G" if i < w - 1 else "D"
            g.put(x + dx + i, y, c)
        if (bottom - y) % 7 == 6:
            for i in range(w):
                g.put(x + dx + i, y, "D")
    if cut is not None:
        dx = round(lean * (bottom - cut) / max(1, bottom - top))
        for i in range(w):
            g.put(x + dx + i, cut, "C" if 0 < i < w - 1 else "T")


def leaves(g, x, y, stir, lean=0):
    """A spray of three leaves at (x, y), the tips moving with `stir`."""
    for side in (-1, 1):
        for k in range(5):
            lx = x + lean + side * (k + 1)
            ly = y + k // 2 + (stir if k > 2 else 0)
            g.put(lx, ly, "G" if k < 3 else "F")
            g.put(lx, ly + 1, "D")
    g.put(x + lean, y - 1, "F")
    g.put(x + lean, y - 2, "G")


def clump(stir=0, lean=0, cut_at=None, grow=None, apart=0):
    """The clump: soil at the foot, four stalks with leaves. cut_at: rows of
    the cut (stumps below, the tops shifted by `apart` and falling); grow:
    0..1 how far the stalks have grown back."""
    g = Grid(32, 32)
    g.rect(1, 28, 30, 4, "S")
    g.hline(2, 29, 28, "T")
    g.hline(1, 30, 31, "s")
    for n, (x, w, top) in enumerate(STALKS):
        if grow is not None:
            height = 27 - top
            t = top + round(height * (1 - grow)) if grow < 1 else top
            stalk(g, x, w, min(t, 24), 27, cut=None)
            if grow >= 0.75:
                leaves(g, x + w // 2, t + 3, 0)
            continue
        if cut_at is not None:
            stalk(g, x, w, cut_at, 27, cut=cut_at)
            if apart < 99:
                # the top part, thrown aside and sinking
                side = -1 if n < 2 else 1
                ox, oy = side * apart, apart * apart // 3 + apart
                tg = Grid(32, 32)
                stalk(tg, x, w, top, cut_at - 1, lean=side * apart // 2)
                leaves(tg, x + w // 2, top + 3, 0, side * apart // 2)
                for yy, row in enumerate(tg.rows()):
                    for xx, c in enumerate(row):
                        if c != "." and 0 <= yy + oy < 28:
                            g.put(xx + ox, yy + oy, c)
            continue
        stalk(g, x, w, top, 27, lean=lean)
        leaves(g, x + w // 2, top + 3, stir if n % 2 == 0 else -stir, lean)
    g.outline("K")
    return g


def bamboo_piece(step):
    """A cut length of stalk turned by step/13 of a turn."""
    g = Grid(32, 32)
    a = step * math.pi / 13
    ca, sa = math.cos(a), math.sin(a)
    for t in range(-7, 8):
        for u in range(-2, 3):
            x, y = 16 + t * ca - u * sa, 16 + t * sa + u * ca
            c = "D" if t == 0 else "C" if abs(t) == 7 else "L" if u == -1 else "G" if u < 2 else "D"
            g.put(round(x), round(y), c)
    g.outline("K")
    return g


def bamboo_frames():
    frames = []
    for i, stir in enumerate((0, 1, 0, -1)):
        frames.append((f"stand {i}", clump(stir=stir).rows()))
    for i, lean in enumerate((2, 4, 5, -2, -1, 0)):  # bent, held bent, springing back
        frames.append((f"wobble {i}", clump(stir=lean // 2, lean=lean).rows()))
    for i, apart in enumerate((0, 2, 4, 7, 10)):
        frames.append((f"break {i}", clump(cut_at=18, apart=apart).rows()))
    frames.append(("stumps", clump(cut_at=18, apart=99).rows()))
    for i in range(8):
        frames.append((f"grow {i}", clump(grow=(i + 1) / 8).rows()))
    for i in range(13):
        frames.append((f"piece {i}", bamboo_piece(i).rows()))
    return frames


def main():
    write_graphic(
        "breakable_block", 73, "32x32", "talk_arrow",
        [(f"settle {i}" if i < 7 else f"glint {i - 7}", block(i).rows()) for i in range(14)],
        "The breakable block: a chipped stone block; 0-6 settling in, 7-13 the\n"
        "shared idle loop with a gold glint running round the bevel.",
    )
    write_graphic(
        "breakable_crumble", 74, "16x16", "talk_arrow",
        [(f"stage {i}", piece(i).rows()) for i in range(6)],
        "The breakable block's quarter as it crumbles: 0 whole, 1 cracked, 2-4\n"
        "chunks dropping apart, 5 dust. Drawn four ways mirrored.",
    )
    write_graphic(
        "bamboo", 98, "32x32", "creatures", bamboo_frames(),
        "The bamboo clump: 0-3 standing, 4-9 wobbling, 10-14 cut and falling apart,\n"
        "15 stumps, 16-23 growing back, 24-36 a cut piece tumbling.",
    )


if __name__ == "__main__":
    main()
