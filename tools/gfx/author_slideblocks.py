#!/usr/bin/env python3
"""Draws the slide blocks into text pixel grids under content/gfx/sprites,
and the nest stone palette (33) that the stone blocks share with the
segmented worm and its nest:

- the tall steel block (graphic 639, 32 x 64, palette switch_steel 189):
  frame 0 plain, with hazard chevrons; frames 1 and 2 the block that swaps
  colour when it arrives, its inlays red (armed) and green (spent).
- the wide steel block (640, 64 x 32) and the large one (641, 64 x 64),
  in switch_steel.
- the square block (642): 48 x 48 in the top-left of a 64 x 64 frame.
- the mirror column (646, 16 x 32, four frames): the top 16 rows are its
  cap, rows 16-31 a middle that reads the same flipped upside down; the game
  draws the frame and, 16 px lower, its vertical mirror, so the column is
  48 px high. A glint runs down its mirror face.
- the stone blocks (153, 32 x 64 and 154, 64 x 32, palette nest_stone 33):
  rough mauve stone split by cracks into facets, with glowing teal veins.

Every block has a lit top edge (they are walked on), a 1-pixel outline in
the darkest tone, light from the top left. Run once by hand
(/usr/bin/python3 tools/gfx/author_slideblocks.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402
from artkit.shapes import chunk  # noqa: E402

# ---------------------------------------------------------------- palette 33

# K outline, d dark stone, m stone, l light stone, L lit stone, w lit edge,
# P deep flesh, p flesh, q pink, r light pink, T dark teal, t teal, c glow
NEST_STONE = [
    (".", "#ff00ff"),
    ("K", "#1c1018"),
    ("d", "#3a2430"),
    ("m", "#5c3a44"),
    ("l", "#8a5a5c"),
    ("L", "#b88478"),
    ("w", "#e8c0a0"),
    ("P", "#4a1830"),
    ("p", "#8c2c48"),
    ("q", "#c85870"),
    ("r", "#f090a0"),
    ("T", "#1c4a48"),
    ("t", "#38a090"),
    ("c", "#90f0d0"),
]

# ---------------------------------------------------------------- steel


def edge(g, w, h, ink="K"):
    """The 1-pixel border of a w x h block."""
    g.hline(0, w - 1, 0, ink)
    g.hline(0, w - 1, h - 1, ink)
    g.vline(0, 0, h - 1, ink)
    g.vline(w - 1, 0, h - 1, ink)


def steel_body(w, h):
    """A riveted steel block w x h: outline, lit top edge and left face,
    dark bottom and right faces, a bevelled inner panel."""
    g = Grid(w, h)
    g.rect(0, 0, w, h, "m")
    g.hline(1, w - 2, 1, "w")
    g.hline(1, w - 2, 2, "L")
    g.vline(1, 2, h - 2, "l")
    g.hline(1, w - 2, h - 2, "d")
    g.hline(2, w - 2, h - 3, "d")
    g.vline(w - 2, 2, h - 2, "d")
    # the inner panel, sunk: dark top-left line, light bottom-right line
    g.hline(4, w - 5, 5, "d")
    g.vline(4, 5, h - 6, "d")
    g.hline(5, w - 5, h - 6, "l")
    g.vline(w - 5, 6, h - 6, "l")
    edge(g, w, h)
    for x, y in ((2, 3), (w - 4, 3), (2, h - 5), (w - 4, h - 5)):
        g.put(x, y, "L")
        g.put(x + 1, y + 1, "K")
    return g


def chevrons(g, x0, y0, x1, y1, ink="y", back="K"):
    """Hazard chevrons across the band x0..x1, y0..y1."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            g.put(x, y, ink if ((x + y) // 3) % 2 == 0 else back)


def tall_steel(inlay):
    """Graphic 639's frames: inlay None (plain, chevrons), 'red' or 'green'."""
    g = steel_body(32, 64)
    if inlay is None:
        chevrons(g, 6, 28, 25, 35)
        g.hline(6, 25, 27, "d")
        g.hline(6, 25, 36, "l")
        return g
    dark, mid, lit = ("R", "r", "o") if inlay == "red" else ("G", "g", "w")
    # a lit strip down the middle and a lamp in the middle of it
    g.rect(13, 8, 6, 48, dark)
    g.vline(14, 9, 54, mid)
    g.vline(15, 9, 54, mid)
    g.vline(16, 9, 54, dark)
    g.vline(14, 10, 20, lit)
    g.disc(15.5, 31.5, 5, "K")
    g.disc(15.5, 31.5, 4, dark)
    g.disc(15.5, 31.5, 3, mid)
    g.put(14, 30, lit)
    g.put(15, 30, lit)
    g.put(14, 31, lit)
    # the inlaid corners
    for x, y in ((6, 8), (22, 8), (6, 52), (22, 52)):
        g.rect(x, y, 4, 4, dark)
        g.put(x, y, mid)
    return g


def wide_steel():
    g = steel_body(64, 32)
    chevrons(g, 8, 12, 55, 19)
    g.hline(8, 55, 11, "d")
    g.hline(8, 55, 20, "l")
    return g


def large_steel():
    """A heavy 64 x 64 block braced with an X behind its panel."""
    g = steel_body(64, 64)
    for i in range(8, 56):
        for dx in (0, 1):
            g.put(i + dx, i, "l")
            g.put(63 - i - dx, i, "l")
        g.put(i + 2, i, "d")
        g.put(61 - i, i, "d")
    g.disc(31.5, 31.5, 6, "K")
    g.disc(31.5, 31.5, 5, "d")
    g.disc(31.5, 31.5, 3, "m")
    g.put(30, 30, "L")
    chevrons(g, 8, 56, 55, 57)
    return g


def square_steel():
    """A 48 x 48 block in the top-left of a 64 x 64 frame."""
    g = Grid(64, 64)
    b = steel_body(48, 48)
    chevrons(b, 8, 21, 39, 26)
    b.hline(8, 39, 20, "d")
    b.hline(8, 39, 27, "l")
    g.stamp(b, 0, 0, transparent=".")
    return g


def mirror_column(phase):
    """Graphic 646 frame `phase` (0..3): cap in rows 0-15, a middle in rows
    16-31 that is its own vertical mirror; the glint runs down the face."""
    g = Grid(16, 32)
    # the steel frame: cap with a lit top, two rails down the sides
    g.rect(0, 0, 16, 32, "m")
    g.hline(1, 14, 1, "w")
    g.hline(1, 14, 2, "L")
    g.hline(1, 14, 6, "d")
    g.vline(1, 2, 31, "l")
    g.vline(14, 2, 31, "d")
    g.hline(0, 15, 0, "K")
    g.vline(0, 0, 31, "K")
    g.vline(15, 0, 31, "K")
    # the mirror face: cool light steel from row 8 on
    for y in range(8, 32):
        g.hline(3, 12, y, "L")
        g.put(3, y, "l")
        g.put(12, y, "l")
    g.hline(3, 12, 7, "K")
    # rivets on the cap
    g.put(3, 4, "L")
    g.put(12, 4, "K")
    # the glint, a diagonal band that steps down the face; the middle rows are
    # drawn symmetric about row 23.5 so the flipped copy meets them
    tops = (9, 13, 17, 21)
    t = tops[phase]
    for k in range(3):
        for x in range(4, 12):
            y = t + k + (x - 4) // 3
            if 8 <= y < 16:
                g.put(x, y, "w")
    for y in range(16, 24):
        for x in range(4, 12):
            for k in range(3):
                if y == t + k + (x - 4) // 3:
                    g.put(x, y, "w")
                    g.put(x, 47 - y, "w")
    return g


# ---------------------------------------------------------------- stone


def stone_body(w, h, stones):
    """Rough stone w x h, split into stones along its cracks: each stone a
    facet lit from the top left (its lit, middle and shaded sides), the
    cracks between them dark; then the block's lit top and left edges and
    its shaded bottom and right ones."""
    g = Grid(w, h)
    g.rect(0, 0, w, h, "d")
    for pts in stones:
        chunk(g, pts, ["K", "d", "m", "l", "L"], highlight=False)
    g.hline(1, w - 2, 1, "w")
    g.hline(1, w - 2, 2, "L")
    g.vline(1, 2, h - 2, "L")
    g.hline(1, w - 2, h - 2, "d")
    g.vline(w - 2, 2, h - 2, "d")
    return g


def veins(g, pts):
    """A glowing vein through the points: teal with a bright core."""
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        g.line(x0, y0 + 1, x1, y1 + 1, "T")
        g.line(x0, y0, x1, y1, "t")
    for x, y in pts[1:-1]:
        g.put(x, y, "c")


def finish_stone(g):
    w, h = len(g[0]), len(g)
    edge(g, w, h)
    # knocked-off corners
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        g.put(x, y, ".")
    for x, y in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2)):
        g.put(x, y, "K")
    return g


# The stones of each block, as polygons over its frame: cracks run between them.
TALL_STONES = [
    [(0, 0), (32, 0), (32, 15), (17, 19), (0, 13)],
    [(0, 13), (17, 19), (14, 34), (0, 31)],
    [(17, 19), (32, 15), (32, 40), (14, 34)],
    [(0, 31), (14, 34), (32, 40), (32, 52), (21, 55), (0, 49)],
    [(0, 49), (21, 55), (32, 52), (32, 64), (0, 64)],
]
WIDE_STONES = [
    [(0, 0), (19, 0), (23, 14), (15, 32), (0, 32)],
    [(19, 0), (44, 0), (40, 12), (23, 14)],
    [(23, 14), (40, 12), (47, 32), (15, 32)],
    [(44, 0), (64, 0), (64, 32), (47, 32), (40, 12)],
]


def stone_tall():
    g = stone_body(32, 64, TALL_STONES)
    veins(g, [(4, 10), (11, 18), (9, 29), (18, 37), (24, 50), (27, 58)])
    veins(g, [(22, 6), (19, 14), (25, 22)])
    # a fleshy knot where the veins meet
    g.disc(18.5, 37.5, 3, "p")
    g.disc(18.5, 37.5, 2, "q")
    g.put(17, 36, "r")
    return finish_stone(g)


def stone_wide():
    g = stone_body(64, 32, WIDE_STONES)
    veins(g, [(4, 22), (14, 16), (26, 19), (38, 11), (50, 15), (60, 9)])
    veins(g, [(30, 28), (33, 22), (26, 19)])
    g.disc(26.5, 19.5, 3, "p")
    g.disc(26.5, 19.5, 2, "q")
    g.put(25, 18, "r")
    return finish_stone(g)


def main():
    write_palette("nest_stone", 33, "palNestStone",
                  "The nest's stone: outline and five mauve stone tones from dark to its\n"
                  "lit edge, the flesh ramp of the worm and its nest, and the teal glow\n"
                  "of their veins. Shared by the stone slide blocks and the worm.", NEST_STONE)
    write_graphic("slideblock_tall", 639, "32x64", "switch_steel",
                  [("plain", tall_steel(None)), ("armed red", tall_steel("red")),
                   ("spent green", tall_steel("green"))],
                  "The tall steel slide block: 0 plain with hazard chevrons; 1 and 2 the\n"
                  "block that changes colour when it arrives, red inlays, then green.")
    write_graphic("slideblock_wide", 640, "64x32", "switch_steel", [("block", wide_steel())],
                  "The wide steel slide block with a band of hazard chevrons.")
    write_graphic("slideblock_large", 641, "64x64", "switch_steel", [("block", large_steel())],
                  "The large steel slide block, braced with an X behind its panel.")
    write_graphic("slideblock_square", 642, "64x64", "switch_steel", [("block", square_steel())],
                  "The square steel slide block: 48 x 48 in the frame's top-left.")
    write_graphic("slideblock_mirror", 646, "16x32", "switch_steel",
                  [(f"glint {k}", mirror_column(k)) for k in range(4)],
                  "The mirror column's top (its cap) and middle; the game draws it with\n"
                  "its vertical mirror 16 px lower. A glint runs down the mirror face.")
    write_graphic("slideblock_stone_tall", 153, "32x64", "nest_stone", [("block", stone_tall())],
                  "The tall stone slide block: mauve stone, glowing teal veins, a knot.")
    write_graphic("slideblock_stone_wide", 154, "64x32", "nest_stone", [("block", stone_wide())],
                  "The wide stone slide block: mauve stone, glowing teal veins, a knot.")


if __name__ == "__main__":
    run(main)
