#!/usr/bin/env python3
"""Draws the slicing game's vegetables and cannon into text pixel grids
under content/gfx:

- the vegetables (graphic 188, 16 x 16, palette vegetables, id 303, read by
  the game at palette data offset 8234): a carrot, a tomato, an aubergine
  and a turnip, each turned a quarter further in four steps; frame =
  step x 4 + vegetable, so the spinning animation (frames 0, 4, 8, 12)
  shows each vegetable by adding its number;
- the cannon (graphic 189, 16 x 32, palette vegetable_cannon, id 304, at
  offset 8258, four colours): a squat mortar on a block, idle (0), sinking
  as it loads (1, 2), kicking down as it fires (3) and springing back
  (4, 5).

Run once by hand (/usr/bin/python3 tools/gfx/author_vegetables.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, anim_line, run, write_graphic, write_palette  # noqa: E402
from artkit.sheet import replace_block  # noqa: E402
from artkit import paths  # noqa: E402

VEG_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#2c1a26"),  # outline
    ("O", "#f48c2c"),  # carrot
    ("o", "#b4561c"),  # carrot shade
    ("R", "#e43c34"),  # tomato
    ("r", "#9c2430"),  # tomato shade
    ("P", "#8c50bc"),  # aubergine
    ("p", "#582c84"),  # aubergine shade
    ("G", "#7cc444"),  # leaves
    ("g", "#3c7a2c"),  # leaves shade
    ("W", "#f8f0dc"),  # turnip, shine
    ("L", "#d8a8c8"),  # turnip's blush
]

CANNON_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#1c1c2c"),
    ("d", "#3e4460"),
    ("m", "#6c7494"),
    ("l", "#acb4cc"),
]


def carrot():
    g = Grid(16, 16)
    g.poly([(4, 5), (9, 5), (7, 15)], "O")
    for y in range(6, 14):
        g.put(8 - (y - 5) // 4, y, "o")
    g.hline(5, 6, 8, "o")
    g.hline(6, 7, 11, "o")
    g.put(5, 6, "W")
    for x, y in ((5, 1), (6, 2), (7, 1), (8, 2), (9, 0), (6, 3), (7, 3), (8, 3), (7, 4)):
        g.put(x, y, "G")
    g.put(6, 4, "g")
    g.put(8, 4, "g")
    g.outline("K")
    return g


def tomato():
    g = Grid(16, 16)
    g.disc(8, 9, 5, "R")
    g.disc(9, 10, 4, "R")
    for x, y in ((11, 12), (12, 10), (10, 13), (12, 11), (9, 13)):
        g.put(x, y, "r")
    g.put(6, 7, "W")
    g.put(5, 8, "W")
    for x, y in ((7, 4), (8, 4), (9, 4), (6, 5), (8, 5), (10, 5), (8, 3)):
        g.put(x, y, "G")
    g.put(8, 2, "g")
    g.outline("K")
    return g


def aubergine():
    g = Grid(16, 16)
    g.disc(9, 10, 4, "P")
    g.disc(7, 6, 3, "P")
    g.poly([(5, 6), (10, 5), (13, 10), (8, 13)], "P")
    for x, y in ((11, 12), (12, 11), (10, 13), (12, 9)):
        g.put(x, y, "p")
    g.put(6, 5, "W")
    g.put(7, 9, "L")
    for x, y in ((4, 3), (5, 3), (6, 4), (4, 4), (3, 2), (5, 4)):
        g.put(x, y, "G")
    g.put(2, 1, "g")
    g.outline("K")
    return g


def turnip():
    g = Grid(16, 16)
    g.disc(8, 9, 4, "W")
    g.disc(8, 8, 4, "W")
    g.hline(5, 11, 11, "L")
    g.hline(6, 10, 12, "L")
    g.put(8, 14, "L")
    g.put(8, 13, "L")
    g.put(6, 7, "W")
    for x, y in ((7, 3), (8, 2), (9, 3), (6, 2), (10, 2), (8, 4)):
        g.put(x, y, "G")
    g.put(7, 4, "g")
    g.put(9, 4, "g")
    g.outline("K")
    return g


def turned(g, quarter):
    for _ in range(quarter):
        g = g.transposed().flipped()
    return g


def cannon(k):
    sink = [0, 1, 2, 3, 0, 0][k]
    rise = [0, 0, 0, 0, 1, 0][k]
    g = Grid(16, 32)
    # the block it stands on
    g.rect(1, 24, 14, 8, "d")
    g.hline(1, 14, 24, "m")
    g.vline(1, 24, 31, "m")
    g.put(4, 28, "K")
    g.put(11, 28, "K")
    # the barrel, pointing up
    top = 8 + sink - rise
    g.rect(4, top, 8, 24 - top, "m")
    g.vline(4, top, 23, "l")
    g.vline(5, top, 23, "l")
    g.vline(11, top, 23, "d")
    g.rect(3, top, 10, 3, "d")
    g.hline(3, 12, top, "l")
    g.rect(6, top + 1, 4, 2, "K")
    # the band round its waist
    g.hline(4, 11, top + 8, "d")
    if k == 3:
        for x, y in ((2, top - 2), (13, top - 2), (7, top - 3), (4, top - 4), (11, top - 4)):
            g.put(x, y, "l")
    g.outline("K")
    return g


VEG_ANIM, IDLE_ANIM, LOAD_ANIM, FIRE_ANIM = 249, 250, 251, 252


def main():
    write_palette("vegetables", 303, "palVegetables",
                  "The slicing game's vegetables: carrot, tomato, aubergine, turnip and their leaves.\n"
                  "Drawn by tools/gfx/author_vegetables.py.", VEG_PALETTE, use="Vegetable slicing game")
    write_palette("vegetable_cannon", 304, "palVegetableCannon",
                  "The slicing game's cannon: outline and three steel tones.\n"
                  "Drawn by tools/gfx/author_vegetables.py.", CANNON_PALETTE, use="Vegetable slicing game")
    kinds = [("carrot", carrot()), ("tomato", tomato()), ("aubergine", aubergine()), ("turnip", turnip())]
    frames = [(f"{name} {q * 90}", turned(g, q)) for q in range(4) for name, g in kinds]
    write_graphic("vegetables", 188, "16x16", "vegetables", frames,
                  "The four vegetables, a quarter turn further each row of four: frame = turn x 4 + vegetable.\n"
                  "Drawn by tools/gfx/author_vegetables.py.")
    write_graphic("vegetable_cannon", 189, "16x32", "vegetable_cannon",
                  [(label, cannon(k)) for k, label in enumerate(["idle", "loading 1", "loading 2", "kick", "spring",
                                                                 "settle"])],
                  "The cannon: idle 0, loading 1-2, firing 3-5.\n"
                  "Drawn by tools/gfx/author_vegetables.py.")
    replace_block(paths.ANIMS, "# vegetable slicing game", [
        anim_line(VEG_ANIM, "loop", [(0, 3), (4, 3), (8, 3), (12, 3)]),
        anim_line(IDLE_ANIM, "loop", [(0, 30)]),
        anim_line(LOAD_ANIM, "loop", [(1, 3), (2, 3)]),
        anim_line(FIRE_ANIM, "once", [(3, 2), (4, 3), (5, 3), (0, 2)]),
    ])


if __name__ == "__main__":
    run(main)
