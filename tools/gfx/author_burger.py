#!/usr/bin/env python3
"""Draws the burger stand's sprites and score panels into text pixel grids
under content/gfx:

- the burger parts (graphic 681, 64 x 32, palette burger_food): top bun,
  fried egg, cheese slice, melted cheese, patty, tomato, middle bun, onion
  rings, pickles and bottom bun, each lying between the rows the game
  stacks them by (its top and bottom edge), centred on column 32;
- the bomb (graphic 685, 64 x 64, palette burger_kit): a round black bomb
  on the left half of the frame (the game draws it 8 pixels right), its
  fuse sparking small and large in turn;
- the paws (graphic 686, 64 x 32, palette burger_kit): a plate balanced on
  an oven mitt, blue (frame 0) and pink (frame 1);
- the strike crosses (graphic 684, 16 x 16, the player's palette): grey
  (frame 0) and red (frame 1);
- the two score panels (backgrounds 119 and 120, 32 x 64 tiles, palette
  score_bar in bank 1): a slim gauge down the left edge under the text
  plate, and for the endless level the plate alone for its six digits.

Run once by hand (/usr/bin/python3 tools/gfx/author_burger.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_background, write_graphic, write_palette  # noqa: E402
import author_minigame_widgets as widgets  # noqa: E402

FOOD_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#3c2418"),  # crust outline
    ("b", "#a8582c"),  # bun shadow
    ("B", "#d88c40"),  # bun
    ("L", "#f4c070"),  # bun light
    ("W", "#fcf4e0"),  # egg white, sesame, cut crumb
    ("w", "#d0c4b8"),  # egg white shade
    ("Y", "#fcd848"),  # yolk, cheese
    ("y", "#e09020"),  # cheese and yolk shade
    ("p", "#5c2c1c"),  # patty dark
    ("P", "#8c4c2c"),  # patty
    ("R", "#e04034"),  # tomato
    ("r", "#982c30"),  # tomato dark
    ("o", "#d0a0d8"),  # onion
    ("G", "#90c858"),  # pickle light
    ("g", "#487830"),  # pickle dark
]

KIT_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#1c1830"),  # outline
    ("d", "#2e2c48"),  # bomb body
    ("m", "#4c4a6c"),  # bomb mid
    ("l", "#8482a8"),  # bomb light
    ("f", "#a8804c"),  # fuse
    ("S", "#fce868"),  # spark
    ("s", "#f48830"),  # spark orange
    ("W", "#f8f8f0"),  # plate, spark core
    ("w", "#b8bccc"),  # plate shade
    ("1", "#284c9c"),  # blue mitt dark
    ("2", "#4884d8"),  # blue mitt
    ("3", "#94c0f4"),  # blue mitt light
    ("4", "#98346c"),  # pink mitt dark
    ("5", "#e070a8"),  # pink mitt
    ("6", "#f8b0d4"),  # pink mitt light
]

CX = 32


def band(g, y0, y1, half, c, round_ends=2):
    """A horizontal band of rows y0..y1 around column 32, its ends rounded."""
    for y in range(y0, y1 + 1):
        inset = 0
        if y - y0 < round_ends:
            inset = round_ends - (y - y0)
        if y1 - y < round_ends:
            inset = max(inset, round_ends - (y1 - y))
        g.hline(CX - half + inset, CX + half - 1 - inset, y, c)


def oval(g, cy, rx, ry, c, cx=CX):
    for y in range(math.floor(cy - ry), math.ceil(cy + ry) + 1):
        t = 1 - ((y + 0.5 - cy) / (ry + 0.5)) ** 2
        if t <= 0:
            continue
        h = rx * math.sqrt(t)
        g.hline(round(cx - h), round(cx + h) - 1, y, c)


def top_bun():
    g = Grid(64, 32)
    for y in range(12, 31):
        t = (31 - y) / 19.0
        h = 25 * math.sqrt(max(0.0, 1 - t * t)) if y < 28 else 25
        g.hline(round(CX - h), round(CX + h) - 1, y, "B")
    g.hline(CX - 25, CX + 24, 30, "b")
    g.hline(CX - 24, CX + 23, 29, "b")
    # the dome turned from the light: its lower right in shadow
    for y in range(12, 29):
        for x in range(64):
            if g.get(x, y) == "B" and (x - CX) * 0.6 + (y - 18) * 1.6 > 14:
                g.put(x, y, "b")
    # the lit crown, upper left
    for y in range(14, 22):
        t = (31 - y) / 19.0
        h = 25 * math.sqrt(max(0.0, 1 - t * t))
        g.hline(round(CX - h) + 2, round(CX - h) + 2 + (y - 12), y, "L")
    for x, y in ((22, 16), (30, 14), (38, 16), (27, 20), (35, 19), (43, 21), (18, 22), (31, 23)):
        g.hline(x, x + 1, y, "W")
    g.outline("K")
    return g


def egg():
    g = Grid(64, 32)
    oval(g, 26.5, 21, 3.6, "W")
    g.hline(CX - 16, CX + 16, 29, "w")
    g.hline(CX - 19, CX - 14, 28, "w")
    oval(g, 24.5, 5, 3, "Y", cx=29)
    g.hline(27, 32, 27, "y")
    g.put(27, 23, "W")
    g.outline("w")
    return g


def cheese(melted):
    g = Grid(64, 32)
    g.rect(CX - 22, 18, 44, 3, "Y")
    g.hline(CX - 22, CX + 21, 20, "y")
    g.hline(CX - 20, CX - 10, 18, "W")
    if melted:
        for x, depth in ((CX - 22, 5), (CX - 12, 3), (CX - 3, 6), (CX + 9, 2), (CX + 18, 4)):
            g.rect(x, 21, 3, depth, "y")
            g.put(x + 1, 21, "Y")
    else:
        # the square slice's two front corners hang over the item below
        for i in range(3):
            g.hline(CX - 22 + i, CX - 18, 21 + i, "y")
            g.hline(CX + 17, CX + 21 - i, 21 + i, "y")
    g.outline("y", over="YW")
    return g


def patty():
    g = Grid(64, 32)
    oval(g, 25.5, 24, 3.2, "P")
    g.hline(CX - 22, CX + 21, 28, "p")
    for x in range(CX - 18, CX + 18, 6):
        g.put(x, 24, "p")
        g.put(x + 3, 26, "b")
    g.hline(CX - 16, CX - 6, 23, "b")
    g.outline("K")
    return g


def tomato():
    g = Grid(64, 32)
    oval(g, 25.5, 23, 3.2, "R")
    g.hline(CX - 21, CX + 20, 28, "r")
    for x in (CX - 12, CX - 3, CX + 7):
        g.hline(x, x + 3, 25, "r")
        g.put(x + 1, 24, "Y")
    g.hline(CX - 16, CX - 8, 23, "W")
    g.outline("r", over="RWY")
    return g


def middle_bun():
    g = Grid(64, 32)
    band(g, 21, 29, 24, "B", 3)
    g.hline(CX - 22, CX + 21, 21, "L")
    g.hline(CX - 23, CX + 22, 22, "W")
    g.hline(CX - 21, CX + 20, 29, "b")
    g.hline(CX - 23, CX + 22, 28, "b")
    # the cut crumb's pores on its face and the crust's toasted flecks
    for x, y in ((-21, 22), (-18, 22), (-13, 22), (-9, 22), (-4, 22), (0, 22), (5, 22), (9, 22), (13, 22),
                 (17, 22), (20, 22), (-15, 24), (-6, 25), (2, 24), (10, 26), (16, 24), (-20, 26), (7, 27), (-11, 27)):
        g.put(CX + x, y, "L" if y == 22 else "b")
        if y > 22:
            g.put(CX + x + 1, y, "L")
    g.outline("K")
    return g


def onion():
    g = Grid(64, 32)
    for cx, rx in ((CX - 10, 11), (CX + 9, 12)):
        oval(g, 24, rx, 2.6, "o", cx=cx)
        oval(g, 24, rx - 4, 1.0, ".", cx=cx)
    g.outline("w")
    return g


def pickles():
    g = Grid(64, 32)
    for cx in (CX - 15, CX, CX + 15):
        oval(g, 21.5, 7, 2.2, "G", cx=cx)
        g.hline(cx - 5, cx + 4, 23, "g")
        g.put(cx - 2, 21, "W")
        g.put(cx + 2, 21, "g")
    g.outline("g", over="GW")
    return g


def bottom_bun():
    g = Grid(64, 32)
    band(g, 22, 30, 24, "B", 3)
    g.hline(CX - 22, CX + 21, 23, "W")
    g.hline(CX - 23, CX + 22, 24, "L")
    g.hline(CX - 22, CX + 21, 29, "b")
    g.hline(CX - 20, CX + 19, 30, "b")
    g.outline("K")
    return g


def star(g, cx, cy, r, c):
    for d in range(-r, r + 1):
        g.put(cx + d, cy, c)
        g.put(cx, cy + d, c)
    if r > 2:
        for d in (-1, 1):
            g.put(cx + d, cy + d, c)
            g.put(cx + d, cy - d, c)


def bomb(k):
    g = Grid(64, 64)
    bx, by, r = 24, 36, 13
    g.disc(bx, by, r, "d")
    g.disc(bx - 2, by - 2, r - 3, "m")
    g.disc(bx - 5, by - 5, 3, "l")
    g.put(bx - 7, by - 3, "l")
    g.rect(bx - 4, by - r - 3, 8, 4, "m")
    g.hline(bx - 4, bx - 1, by - r - 3, "l")
    # the fuse, bending up and to the right
    pts = [(bx + 1, by - r - 4), (bx + 2, by - r - 6), (bx + 4, by - r - 8), (bx + 7, by - r - 9), (bx + 9, by - r - 11)]
    for x, y in pts:
        g.put(x, y, "f")
        g.put(x, y - 1, "f")
    g.outline("K", over="dmlf")
    tx, ty = pts[-1][0] + 1, pts[-1][1] - 2
    if k == 0:
        star(g, tx, ty, 2, "s")
        g.put(tx, ty, "S")
    else:
        star(g, tx, ty, 4, "s")
        star(g, tx, ty, 2, "S")
        g.put(tx, ty, "W")
    return g


def paws(k):
    dark, mid, light = ("1", "2", "3") if k == 0 else ("4", "5", "6")
    g = Grid(64, 32)
    # the paw under the middle of the plate, palm up, its cuff at the bottom
    g.disc(CX, 26, 7, mid)
    g.rect(CX - 6, 27, 13, 5, mid)
    g.hline(CX - 6, CX + 6, 30, dark)
    g.hline(CX - 6, CX + 6, 31, light)
    g.put(CX - 5, 24, light)
    g.put(CX - 4, 23, light)
    g.vline(CX + 6, 26, 29, dark)
    # the thumb hooked over the plate's near rim
    g.rect(CX - 10, 23, 4, 4, mid)
    g.put(CX - 10, 23, light)
    g.vline(CX - 7, 24, 26, dark)
    # the plate, resting on the paw
    oval(g, 21.5, 27, 1.8, "W")
    g.hline(CX - 24, CX + 23, 23, "w")
    g.rect(CX - 10, 22, 3, 3, mid)
    g.put(CX - 10, 22, light)
    g.outline("K")
    return g


def strike(red):
    g = Grid(16, 16)
    fill, shade, lit = ("z", "H", "s") if red else ("m", "n", "M")
    for i in range(2, 14):
        for d in (-1, 0, 1):
            g.put(i + d, i, fill)
            g.put(15 - i + d, i, fill)
    for i in range(3, 14):
        g.put(i + 1, i, shade)
        g.put(15 - i + 1, i, shade)
    g.put(3, 2, lit)
    g.put(12, 2, lit)
    g.outline("o")
    return g


# ---- the score panels, drawn as the rhythm game's (palette score_bar)
GAUGE_X0, GAUGE_X1 = 3, 11          # picture columns of the gauge's inside
GAUGE_TOP, GAUGE_BOTTOM = 42, 162   # picture rows: 121 rows
TEXT_REGION = (8, 8, 63, 31)


def score_panel(gauge):
    g = Grid(256, 512)
    widgets.text_plate(g, TEXT_REGION)
    if gauge:
        widgets.empty_gauge(g, GAUGE_X0, GAUGE_X1, GAUGE_TOP, GAUGE_BOTTOM)
        widgets.full_gauge(g, GAUGE_X0, GAUGE_X1, GAUGE_TOP, GAUGE_BOTTOM)
    return g


def main():
    write_palette("burger_food", 313, "palBurgerFood",
                  "The burger parts: buns, egg, cheese, patty, tomato, onion and pickles.\n"
                  "Drawn by tools/gfx/author_burger.py.", FOOD_PALETTE, use="Burger food")
    write_palette("burger_kit", 120, "palBurgerKit",
                  "The burger stand's bomb and the plate in its blue and pink mitts.\n"
                  "Drawn by tools/gfx/author_burger.py.", KIT_PALETTE, use="Burger food")
    write_graphic("burger_food", 681, "64x32", "burger_food",
                  [("top bun", top_bun()), ("egg", egg()), ("cheese", cheese(False)), ("melted cheese", cheese(True)),
                   ("patty", patty()), ("tomato", tomato()), ("middle bun", middle_bun()), ("onion", onion()),
                   ("pickles", pickles()), ("bottom bun", bottom_bun())],
                  "The burger parts 0-9, each between the rows it is stacked by, centred on column 32.\n"
                  "Drawn by tools/gfx/author_burger.py.")
    write_graphic("burger_bomb", 685, "64x64", "burger_kit", [("spark small", bomb(0)), ("spark large", bomb(1))],
                  "The bomb, left of the frame's middle (drawn 8 pixels right), its fuse sparking.\n"
                  "Drawn by tools/gfx/author_burger.py.")
    write_graphic("burger_paws", 686, "64x32", "burger_kit", [("blue", paws(0)), ("pink", paws(1))],
                  "A plate balanced on an oven mitt: blue (0), pink (1).\n"
                  "Drawn by tools/gfx/author_burger.py.")
    write_graphic("burger_strikes", 684, "16x16", "player", [("grey", strike(False)), ("red", strike(True))],
                  "The endless level's strike crosses: grey (0), red (1).\n"
                  "Drawn by tools/gfx/author_burger.py.")
    write_background("burger_score_bar", 119,
                     "The burger stand's score bar: text plate, gauge down the left edge; full gauge below.\n"
                     "Drawn by tools/gfx/author_burger.py.",
                     score_panel(True), "score_bar", 1, 0, tilerle=0, blankfirst=True, regions=[TEXT_REGION])
    write_background("burger_score_bar_endless", 120,
                     "The endless level's score plate for a six-digit number.\n"
                     "Drawn by tools/gfx/author_burger.py.",
                     score_panel(False), "score_bar", 1, 0, tilerle=0, blankfirst=True, regions=[TEXT_REGION])


if __name__ == "__main__":
    run(main)
