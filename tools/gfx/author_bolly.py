#!/usr/bin/env python3
"""Draws the segmented worm and its nest into text pixel grids under
content/gfx/sprites, in the nest stone palette (33) that the stone slide
blocks share (tools/gfx/author_slideblocks.py writes it):

- the nest (graphic 143, 32 x 32): a mound of mauve stone veined in teal,
  its fleshy mouth opening on the left side, where the beaten nest swallows
  shots and takes the player in;
- the lip (144, 8 x 16): the mouth's front rim, drawn over the parts that
  slide in and out of it;
- the head (145, 32 x 32, four frames): a round fleshy maw drawn facing
  right (the game turns it toward where it goes), closed (0), parting (1, 2)
  and open with its ring of teeth (3); a teal eye above and below, so it
  reads the same either way up;
- the ring segment (146, 16 x 16, seven frames): curled (0-2), unfurled (3)
  with a dim teal band, the band lighting up (4, 5) and glowing (6);
- six plain segments (147-152, 16 x 16, four frames each): the same curl
  and unfurl, each with its own warts and folds.

Light from the top left, a one-pixel outline in the darkest flesh tone.
Run once by hand (/usr/bin/python3 tools/gfx/author_bolly.py); it rewrites
only its own files, which are the sources from then on."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic  # noqa: E402
from artkit.shapes import blob, disc_mask, ellipse_mask  # noqa: E402

PALETTE = "nest_stone"
# K outline, d m l L w stone, P p q r flesh, T t c teal
FLESH = ["P", "P", "p", "q", "r"]
STONE = ["K", "d", "m", "l", "L"]


def flesh_ball(size, r, seed=0):
    """A curled body part: a shaded flesh ball of radius r in a size x size grid."""
    g = Grid(size, size)
    c = size / 2
    blob(g, disc_mask(size, size, c, c, r), FLESH)
    return g


# ---------------------------------------------------------------- the nest


def nest():
    g = Grid(32, 32)
    # the mound: wider at the foot, a lit crown
    blob(g, ellipse_mask(32, 32, 16, 19, 15.5, 13), STONE)
    g.hline(9, 22, 6, "L")
    g.hline(7, 24, 7, "l")
    # teal veins running into the mouth
    for x0, y0, x1, y1 in ((24, 10, 17, 17), (27, 22, 16, 20), (13, 28, 9, 22)):
        g.line(x0, y0 + 1, x1, y1 + 1, "T")
        g.line(x0, y0, x1, y1, "t")
    g.put(17, 17, "c")
    # the mouth on the left side: a fleshy rim around a dark throat
    blob(g, ellipse_mask(32, 32, 7, 18, 6.5, 8.5), ["P", "P", "p", "q"], shine=False)
    for y in range(12, 25):
        for x in range(1, 9):
            if (x - 5.5) ** 2 / 16 + (y - 18) ** 2 / 36 < 1:
                g.put(x, y, "K")
    g.put(3, 15, "P")
    g.put(4, 21, "P")
    shade_nest(g)
    return g


def shade_nest(g):
    """The second pass over the mound: grit speckled light on the lit crown
    and dark toward the foot, a shadow where it sits on the ground, a lit
    rim along its upper left, and depth in the throat."""
    stone = ("d", "m", "l")
    for y in range(32):
        for x in range(32):
            c = g.get(x, y)
            if c not in stone:
                continue
            h = (x * 7 + y * 13 + x * y * 3) % 17
            if y >= 27:
                g.put(x, y, "d" if h % 3 else "K")   # the shadow at the foot
            elif h == 0:
                g.put(x, y, "l" if y < 14 else "d")  # grit
            elif h == 5 and y < 20:
                g.put(x, y, "L" if c == "l" else "l")
    # the rim: the first stone pixel met from the upper left on each row
    for y in range(8, 15):
        for x in range(9, 32):
            c = g.get(x, y)
            if c in stone + ("L",):
                if c != "L":
                    g.put(x, y, "l")
                break
    # the throat darkens toward its back: its inner edge in the deep flesh
    for y in range(12, 25):
        for x in range(1, 10):
            if g.get(x, y) == "K" and any(g.get(x + dx, y + dy) in ("P", "p") for dx, dy in ((1, 0), (0, 1), (0, -1))):
                g.put(x, y, "q")


def lip():
    g = Grid(8, 16)
    blob(g, ellipse_mask(8, 16, 3, 8, 3.5, 7.5), FLESH)
    g.vline(1, 3, 12, "P")
    g.put(2, 4, "r")
    return g


# ---------------------------------------------------------------- the head


def head(opening):
    """Facing right; opening 0 closed .. 3 wide open."""
    g = Grid(32, 32)
    blob(g, disc_mask(32, 32, 15, 16, 12), FLESH)
    # soft rings of the neck, left
    for x in (6, 9):
        for y in range(9, 24):
            if g.get(x, y) not in (".", "P"):
                g.put(x, y, "p")
    # eyes above and below, so it reads either way up
    for ey in (8, 24):
        g.disc(17.5, ey + 0.5, 2.2, "T")
        g.disc(17.5, ey + 0.5, 1.3, "t")
        g.put(17, ey, "c")
    # the maw on the right
    gape = (0, 2, 4, 6)[opening]
    if gape:
        for y in range(16 - gape, 17 + gape):
            span = gape - abs(y - 16)
            for x in range(27 - span - 3, 28):
                g.put(x, y, "K")
        if opening == 3:  # the ring of teeth
            for y in range(11, 22, 2):
                g.put(28 - abs(y - 16) // 2 - 4, y, "w")
            g.put(26, 12, "r")
            g.put(26, 20, "r")
    else:
        g.hline(22, 27, 16, "P")
        g.put(27, 15, "P")
        g.put(27, 17, "P")
    return g


# ---------------------------------------------------------------- segments


CURLS = (5.0, 6.0, 7.0)  # radii of the curled frames 0-2


def unfurled(seed):
    """A plain segment opened out: a flesh ball with its own warts and folds."""
    g = flesh_ball(16, 7.5)
    marks = [
        [(5, 6), (10, 9), (7, 11)],
        [(4, 9), (9, 5), (11, 11)],
        [(6, 4), (6, 10), (11, 8)],
        [(5, 8), (9, 8), (8, 12)],
        [(7, 5), (4, 10), (10, 11)],
        [(9, 4), (5, 7), (8, 10)],
    ][seed]
    for x, y in marks:
        g.put(x, y, "P")
        g.put(x - 1, y - 1, "r")
    # a fold across, by seed
    y = 6 + seed % 4
    for x in range(3, 13):
        if g.get(x, y) not in (".", "P") and (x + seed) % 3:
            g.put(x, y, "p")
    return g


def plain(seed):
    return [(f"curled {k}", flesh_ball(16, r)) for k, r in enumerate(CURLS)] + [("open", unfurled(seed))]


def ring(glow):
    """A ring segment opened out: a teal band round its middle, glowing 0..3."""
    g = flesh_ball(16, 7.5)
    band = [("T", "T"), ("T", "t"), ("t", "c"), ("t", "c")][glow]
    for y in (7, 8):
        for x in range(1, 15):
            if g.get(x, y) not in (".", "P"):
                g.put(x, y, band[0] if y == 8 else band[1])
    if glow == 3:
        g.put(5, 7, "w")
        g.put(10, 7, "w")
    return g


def main():
    write_graphic("bolly_nest", 143, "32x32", PALETTE, [("nest", nest())],
                  "The worm's nest: a mound of mauve stone veined in teal, its fleshy\n"
                  "mouth on the left side.")
    write_graphic("bolly_nest_lip", 144, "8x16", PALETTE, [("lip", lip())],
                  "The nest mouth's front rim, drawn over the worm's parts.")
    write_graphic("bolly_head", 145, "32x32", PALETTE,
                  [("closed", head(0)), ("parting", head(1)), ("opening", head(2)), ("open", head(3))],
                  "The worm's head facing right: closed, parting, opening, open with\n"
                  "its teeth; an eye above and below.")
    write_graphic("bolly_ring", 146, "16x16", PALETTE,
                  [(f"curled {k}", flesh_ball(16, r)) for k, r in enumerate(CURLS)]
                  + [("band dim", ring(0)), ("band waking", ring(1)), ("band lit", ring(2)), ("band glowing", ring(3))],
                  "The worm's ring segment: curled, then unfurled with its teal band\n"
                  "dim, waking, lit and glowing.")
    for k in range(6):
        write_graphic(f"bolly_plain_{'abcdef'[k]}", 147 + k, "16x16", PALETTE, plain(k),
                      "A plain segment of the worm: curled, then unfurled with its own\n"
                      "warts and folds.")


if __name__ == "__main__":
    run(main)
