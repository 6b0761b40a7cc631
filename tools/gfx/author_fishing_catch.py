#!/usr/bin/env python3
"""Draws what the fishing game shows around a catch into text pixel grids
under content/gfx:

- the predator's thought bubble (32 x 32, palette 69): six frames of a
  cloud growing out of two small puffs at its lower left, the last one full
  with room for the small fish inside;
- the line's ripple on the surface (8 x 8, palette 70);
- the display box (64 x 64, palette 71): a glass tank in a driftwood frame
  with a little water in it, where the caught fish jumps;
- the fish card (palette 67): the distinct 16 x 16 cells of the 200 x 48
  card's body (a gold title band, a window of water for the fish's picture,
  cream for its name and prize, a strip of water along the bottom; the run
  prints which cell each place shows) and the three 8 x 16 pieces of its
  rounded right edge;
- the new-species banner (palette 71): a navy plaque with a gold rim cut
  into the pieces the game mirrors about its middle (64 x 32 end, the two
  8 x 16 halves of the middle column), a ribbon tail (32 x 16) and its fold
  (16 x 16); and the band of foam and sparkles that scrolls behind it
  (background 98, in the plaque's colours);
- the colours of the "Nice catch!" label (palette 45) and of the banner's
  rainbow text (palette 117: six ink and shadow pairs).

Run once by hand (/usr/bin/python3 tools/gfx/author_fishing_catch.py
[--preview DIR]); it rewrites only its own files, which are the sources from
then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_background, write_graphic, write_palette  # noqa: E402

# ---- palettes

CARD = [
    ("K", "#1a1430"),  # 1 outline
    ("a", "#c89020"),  # 2 gold, shade
    ("A", "#f8d860"),  # 3 gold
    ("s", "#c8b898"),  # 4 subtitle shadow
    ("e", "#f4ecd8"),  # 5 cream
    ("d", "#7a6a58"),  # 6 subtitle ink, name shadow
    ("n", "#202858"),  # 7 ink
    ("b", "#2e78b0"),  # 8 water
    ("c", "#6cc0e0"),  # 9 water, lit
    ("W", "#fbf8f0"),  # 10 shine
]

NICE = [
    ("K", "#1a1430"),
    ("r", "#a02828"),
    ("R", "#d04040"),
    ("o", "#e07830"),
    ("Y", "#fff0a0"),  # 5 ink
    ("y", "#f8d860"),
    ("n", "#202858"),  # 7 shadow
    ("b", "#1c4a78"),
    ("B", "#2e78b0"),
    ("c", "#6cc0e0"),
    ("g", "#347446"),
    ("G", "#72b058"),
    ("p", "#9070c0"),
    ("P", "#c8b0e8"),
    ("W", "#f8f8f0"),
]

RAINBOW = [
    ("W", "#f8f8f0"),  # 1
    ("R", "#f05050"), ("r", "#801828"),  # 2, 3
    ("O", "#f8a030"), ("o", "#804010"),  # 4, 5
    ("Y", "#f8e840"), ("y", "#807010"),  # 6, 7
    ("G", "#60d860"), ("g", "#186828"),  # 8, 9
    ("B", "#50b0f8"), ("b", "#183878"),  # 10, 11
    ("V", "#c080f8"), ("v", "#482078"),  # 12, 13
    ("X", "#f8f8f0"), ("x", "#983018"),  # 14, 15 (set again by the game)
]


# ---- the thought bubble (palette 69: K outline, t/T greys, W white)

def bubble(k):
    g = Grid(32, 32)
    # two puffs leading down to the fish, then the cloud growing
    if k >= 0:
        g.disc(3, 29, 1, "W")
    if k >= 1:
        g.disc(7, 25, 2, "W")
    sizes = {2: (5, 4), 3: (9, 7), 4: (12, 9), 5: (13, 10)}
    if k in sizes:
        rx, ry = sizes[k]
        cx, cy = 18, 11
        g.ellipse(cx, cy, rx, ry, "W")
        # a cloud's bumps along its rim
        for a in range(0, 360, 45):
            x = cx + round(math.cos(math.radians(a)) * rx * 0.85)
            y = cy + round(math.sin(math.radians(a)) * ry * 0.85)
            g.disc(x, y, max(1, rx // 4), "W")
        # shade at the lower right, from the top-left light
        for y in range(g.h):
            for x in range(g.w):
                if g.get(x, y) == "W" and (x - cx) / max(rx, 1) + (y - cy) / max(ry, 1) > 0.95:
                    g.put(x, y, "T")
    g.outline("K")
    return g


# ---- the ripple (palette 70: b B c W)

RIPPLE = [
    "........",
    "........",
    "..cWWc..",
    ".c....c.",
    "W..BB..W",
    ".c....c.",
    "..cWWc..",
    "........",
]


# ---- the display box (palette 71)

def display_box():
    g = Grid(64, 64)
    x0, x1, y0, y1 = 6, 57, 18, 57
    # the glass: water in the lower part, a pale reflection above it
    g.rect(x0 + 3, y0 + 2, x1 - x0 - 5, y1 - y0 - 4, "p")
    g.rect(x0 + 3, y0 + 16, x1 - x0 - 5, y1 - y0 - 18, "B")
    for x in range(x0 + 3, x1 - 2):
        g.put(x, y0 + 16 + (1 if (x // 3) % 2 else 0), "c")
    g.rect(x0 + 3, y1 - 8, x1 - x0 - 5, 6, "b")
    for x, y in ((14, 44), (20, 48), (44, 46), (50, 42)):
        g.put(x, y, "W")
    # a streak of shine across the glass
    for i in range(10):
        g.put(x0 + 6 + i // 2, y0 + 4 + i, "W")
        g.put(x0 + 9 + i // 2, y0 + 4 + i, "W")
    # the driftwood frame: posts, top rail and base
    for x in (x0, x1 - 2):
        g.rect(x, y0 - 2, 3, y1 - y0 + 4, "T")
        g.vline(x, y0 - 2, y1 + 1, "l")
    g.rect(x0 - 2, y0 - 4, x1 - x0 + 5, 3, "T")
    g.hline(x0 - 2, x1 + 2, y0 - 4, "e")
    g.rect(x0 - 3, y1, x1 - x0 + 7, 4, "t")
    g.hline(x0 - 3, x1 + 3, y1, "T")
    for x in range(x0, x1, 7):
        g.put(x, y1 + 2, "l")
    g.outline("K")
    return g


# ---- the fish card (palette 67)

CARD_W, CARD_CELLS = 200, 12  # the card's width; its body is 12 cells, the rest is the edge
WINDOW = (2, 12, 73, 45)  # the picture's window, outline included (x0, y0, x1, y1)


def card():
    """The card of 200 x 48: a gold title band with a shell on its right, a
    window of water on the left where the fish's picture shows (70 x 32
    inside, room for the largest kind), cream beside it for the name and
    the prize, and a strip of water along the bottom."""
    w = CARD_W
    g = Grid(w, 48)
    # No rim on the card's left side: it reads as slid in from there.
    g.round_rect(-4, 0, w + 4, 48, 3, "K")
    g.round_rect(-4, 1, w + 3, 46, 2, "e")
    g.rect(0, 1, w - 2, 10, "A")
    g.rect(0, 2, w - 1, 9, "A")
    g.hline(1, w - 2, 11, "a")
    g.hline(0, w - 4, 2, "W")
    # a small shell on the band's right
    g.disc(w - 16, 6, 3, "W")
    g.disc(w - 16, 6, 2, "c")
    g.put(w - 16, 6, "b")
    # the strip of water along the bottom, beside the window
    x0, y0, x1, y1 = WINDOW
    for x in range(x1 + 1, w - 1):
        top = 43 + (1 if (x // 4) % 2 else 0)
        g.vline(x, top, 45 if x == w - 2 else 46, "b")
        g.put(x, top, "c")
    # the window: lit water over a deeper band, a shine along its top left,
    # two bubbles by its right side
    g.rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, "K")
    g.rect(x0 + 1, y0 + 1, x1 - x0 - 1, y1 - y0 - 1, "c")
    for x in range(x0 + 1, x1):
        top = y1 - 4 + (1 if (x // 4) % 2 else 0)
        g.vline(x, top, y1 - 1, "b")
    g.hline(x0 + 1, x0 + 6, y0 + 1, "W")
    g.vline(x0 + 1, y0 + 1, y0 + 5, "W")
    for x, y in ((x1 - 5, y0 + 6), (x1 - 3, y0 + 11)):
        g.put(x, y, "W")
    return g


def card_cells():
    """The body's distinct cells in the order they first show (row by
    row), the body's cell table (which cell each place shows) and the
    three pieces of the edge."""
    g = card()
    cells, table = [], []
    for r in range(3):
        for c in range(CARD_CELLS):
            cell = g.crop(16 * c, 16 * r, 16, 16)
            known = [k for k, (_, other) in enumerate(cells) if other.rows() == cell.rows()]
            if known:
                table.append(known[0])
            else:
                table.append(len(cells))
                cells.append((f"cell {len(cells)}", cell))
    edge = [(f"edge {r}", g.crop(16 * CARD_CELLS, 16 * r, 8, 16)) for r in range(3)]
    return cells, table, edge


# ---- the banner (palette 71: K, a A gold, n navy, b B c blues, W)

def plaque():
    """The plaque of 144 x 48: a navy board with a gold rim over two
    ribbon tails."""
    g = Grid(144, 48)
    # ribbon tails under each end, swallow-tailed
    for mirror in (False, True):
        t = Grid(48, 16)
        t.poly([(0, 2), (40, 2), (47, 0), (47, 12), (40, 14), (0, 14), (7, 8)], "B")
        t.hline(1, 40, 3, "c")
        t.rect(32, 0, 16, 13, "b")
        t.outline("K")
        g.stamp(t.flipped() if mirror else t, 96 if mirror else 0, 32)
    g.round_rect(2, 2, 140, 30, 4, "n")
    for y in (2, 3, 29, 30):
        g.hline(4, 139, y, "a" if y in (3, 29) else "A")
    for x in (2, 3, 140, 141):
        g.vline(x, 5, 27, "a" if x in (3, 140) else "A")
    for x in range(8, 136, 8):
        g.put(x, 3, "W")
    g.outline("K")
    return g


def banner_pieces():
    g = plaque()
    a = g.crop(0, 0, 64, 32)
    b = g.crop(64, 0, 8, 16)
    c = g.crop(64, 16, 8, 16)
    d = g.crop(0, 32, 32, 16)
    e = g.crop(32, 32, 16, 16)
    return a, b, c, d, e


def band():
    """A screen block's worth (256 x 256) clear but for a band of sea foam
    and sparkles in its top 64 rows, repeating across."""
    g = Grid(256, 256)
    for x in range(256):
        for y in range(8, 56):
            wave = 4 * math.sin(2 * math.pi * x / 64) + 2 * math.sin(2 * math.pi * x / 32 + 1)
            if abs(y - 32 - wave) < 14 - 4 * abs(math.sin(2 * math.pi * x / 128)):
                g.put(x, y, "b")
            elif abs(y - 32 - wave) < 17:
                g.put(x, y, "B" if (x + y) % 5 else "c")
    for x in range(0, 256, 16):
        y = 10 + (x * 7) % 40
        g.put(x + 3, y, "W")
        g.put(x + 2, y, "c"), g.put(x + 4, y, "c"), g.put(x + 3, y - 1, "c"), g.put(x + 3, y + 1, "c")
    return g


def main():
    write_palette("fishing_card", 67, None, "The fish card: outline, a gold band, cream, the labels' inks and the\n"
                  "water strip. Written by tools/gfx/author_fishing_catch.py.", [(".", "#ff00ff")] + CARD,
                  use="Catch widgets and labels")
    write_palette("fishing_nice_catch", 45, None, "The \"Nice catch!\" label: a warm pale ink (5) over navy (7).\n"
                  "Written by tools/gfx/author_fishing_catch.py.", [(".", "#ff00ff")] + NICE,
                  use="Catch widgets and labels")
    write_palette("fishing_rainbow", 117, None, "The new-species banner's rainbow text: six ink and shadow pairs\n"
                  "(2..13), turned by the game. Written by tools/gfx/author_fishing_catch.py.",
                  [(".", "#ff00ff")] + RAINBOW, use="Catch widgets and labels")
    write_graphic("fishing_thought_bubble", 187, "32x32", "fishing_junk", [(f"open {k}", bubble(k)) for k in range(6)],
                  "The predator's thought bubble opening: six frames.\nDrawn by tools/gfx/author_fishing_catch.py.")
    write_graphic("fishing_ripple", 200, "8x8", "splash", [("ripple", RIPPLE)],
                  "The line's ripple on the surface.\nDrawn by tools/gfx/author_fishing_catch.py.")
    write_graphic("fishing_display_box", 201, "64x64", "fishing_catch", [("box", display_box())],
                  "The display box: a glass tank in a driftwood frame.\nDrawn by tools/gfx/author_fishing_catch.py.")
    cells, table, edge = card_cells()
    print("the card's cell table, rows of %d: %s" % (CARD_CELLS, ", ".join(map(str, table))))
    write_graphic("fishing_card_body", 204, "16x16", "fishing_card", cells,
                  "The fish card's %d distinct 16 x 16 cells.\nDrawn by tools/gfx/author_fishing_catch.py." % len(cells))
    write_graphic("fishing_card_edge", 205, "8x16", "fishing_card", edge,
                  "The fish card's right edge: top, middle, bottom.\nDrawn by tools/gfx/author_fishing_catch.py.")
    a, b, c, d, e = banner_pieces()
    write_graphic("fishing_banner_end", 206, "64x32", "fishing_catch", [("end", a)],
                  "The new-species banner: the plaque's left end (mirrored for the right).\n"
                  "Drawn by tools/gfx/author_fishing_catch.py.")
    write_graphic("fishing_banner_middle", 207, "8x16", "fishing_catch", [("top", b), ("bottom", c)],
                  "The new-species banner: the middle column, top and bottom halves.\n"
                  "Drawn by tools/gfx/author_fishing_catch.py.")
    write_graphic("fishing_banner_tail", 208, "32x16", "fishing_catch", [("tail", d)],
                  "The new-species banner: a ribbon tail.\nDrawn by tools/gfx/author_fishing_catch.py.")
    write_graphic("fishing_banner_fold", 209, "16x16", "fishing_catch", [("fold", e)],
                  "The new-species banner: the ribbon's fold under the plaque.\n"
                  "Drawn by tools/gfx/author_fishing_catch.py.")
    write_background("fishing_banner_band", 98, "The band of foam and sparkles behind the new-species banner\n"
                     "(background 0, scrolled sideways). Drawn by tools/gfx/author_fishing_catch.py.",
                     band(), "fishing_catch", 9, 1, tilerle=0, maprle=0, blankfirst=True)


if __name__ == "__main__":
    run(main)
