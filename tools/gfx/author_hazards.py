#!/usr/bin/env python3
"""Draws the industrial and jungle hazards into text pixel grids under content/gfx/sprites,
and their palette under content/gfx/palettes:

- the access gate (graphic 868, 32 x 64, 16 frames, palette access_gate):
  for each of the four card colours (red, blue, yellow, green, as striped on
  the keycards) four frames: shut, the bars sliding up into the header in
  two steps, open (only the posts and the header with its lamp lit);
- the acid drop (graphic 751, 8 x 16, 8 frames, palette acid): 0-2 a drop
  swelling under the ceiling, 3-4 hanging and wobbling, 5-6 falling
  stretched, 7 a spare of the falling drop;
- the boulder (graphic 330, 32 x 32, 5 frames, palette boulder): a round
  mossy rock turning a fifth of a turn each frame, lit from the top left
  whatever its turn (only its cracks and moss turn).

Run once by hand (/usr/bin/python3 tools/gfx/author_hazards.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic, write_palette  # noqa: E402

GATE_PAL = [
    (".", "#ff00ff"),
    ("K", "#161a2e"),  # outline
    ("d", "#3c4460"),  # steel, shade
    ("m", "#6e7a96"),  # steel
    ("l", "#aebad0"),  # steel, lit
    ("W", "#f6f8ff"),  # glint
    ("R", "#c83a52"),  # card 0: red
    ("r", "#74202e"),
    ("B", "#2c5cc0"),  # card 1: blue
    ("b", "#18306c"),
    ("Y", "#f8e068"),  # card 2: yellow
    ("y", "#9a7a20"),
    ("G", "#48b058"),  # card 3: green
    ("g", "#22602c"),
    ("h", "#fff6d8"),  # lamp glow
]
CARDS = [("R", "r"), ("B", "b"), ("Y", "y"), ("G", "g")]


def gate(card, step):
    """step 0 shut, 1 and 2 sliding up, 3 open."""
    light, dark = CARDS[card]
    g = Grid(32, 64)
    # the posts
    for x0 in (1, 25):
        g.rect(x0, 6, 6, 58, "m")
        g.vline(x0, 6, 63, "l")
        g.vline(x0 + 5, 6, 63, "d")
        for y in range(10, 64, 12):  # bolts
            g.put(x0 + 2, y, "d")
            g.put(x0 + 3, y, "l")
    # the header with the card's lamp
    g.rect(0, 0, 32, 7, "m")
    g.hline(0, 31, 0, "l")
    g.hline(0, 31, 6, "d")
    g.rect(13, 2, 6, 3, dark)
    g.rect(14, 2, 4, 2, "h" if step == 3 else light)
    # the bars between the posts, sliding up into the header
    bottom = {0: 63, 1: 40, 2: 18, 3: 6}[step]
    for y in range(7, bottom + 1):
        for x in range(8, 24):
            if (x - 8) % 4 == 0:
                g.put(x, y, dark)
            elif (x - 8) % 4 == 1:
                g.put(x, y, "W" if (y + x) % 9 == 0 else light)
            else:
                g.put(x, y, light if (x - 8) % 4 == 2 else dark)
    if step < 3:
        g.hline(8, 23, bottom, dark)
    g.outline("K")
    return g.rows()


def drop(frame):
    g = Grid(8, 16)
    shapes = {
        0: [(3, 0, 2, 1)],
        1: [(2, 0, 4, 2), (3, 2, 2, 1)],
        2: [(2, 0, 4, 3), (3, 3, 2, 1)],
        3: [(2, 0, 4, 1), (3, 1, 2, 2), (2, 3, 4, 3), (3, 6, 2, 1)],
        4: [(3, 0, 2, 2), (2, 2, 4, 4), (3, 6, 2, 1)],
        5: [(3, 0, 2, 3), (2, 3, 4, 5), (3, 8, 2, 1)],
        6: [(3, 1, 2, 3), (2, 4, 4, 4), (3, 8, 2, 1)],
        7: [(3, 0, 2, 3), (2, 3, 4, 5), (3, 8, 2, 1)],
    }
    for x, y, w, h in shapes[frame]:
        g.rect(x, y, w, h, "G")
    # a lit side and a glint, a darker rim on the right
    for y in range(16):
        row = [x for x in range(8) if g.get(x, y) == "G"]
        if row:
            g.put(row[0], y, "a")
            g.put(row[-1], y, "g")
    ys = [y for y in range(16) if any(g.get(x, y) != "." for x in range(8))]
    if len(ys) > 2:
        mid = ys[len(ys) // 2]
        xs = [x for x in range(8) if g.get(x, mid) != "."]
        g.put(xs[0] + (1 if len(xs) > 2 else 0), mid, "A")
    return g.rows()


BOULDER_PAL = [
    (".", "#ff00ff"),
    ("K", "#241c18"),  # outline
    ("d", "#4e4038"),  # stone, shade
    ("m", "#7a6a5a"),  # stone
    ("l", "#a8967e"),  # stone, lit
    ("h", "#d8c8a8"),  # highlight
    ("c", "#342a24"),  # cracks
    ("g", "#3c6a2c"),  # moss
    ("G", "#6a9a3c"),  # moss, lit
]


def boulder(turn):
    g = Grid(32, 32)
    cx, cy, r = 16, 14, 12.6
    a = turn * 2 * math.pi / 5
    for y in range(32):
        for x in range(32):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            # a slightly lumpy outline that turns with the rock
            ang = math.atan2(dy, dx) - a
            rr = r + 0.9 * math.sin(3 * ang) + 0.5 * math.sin(5 * ang + 1)
            if d > rr:
                continue
            light = (-dx - dy) / (r * 1.41)
            col = "h" if light > 0.55 and d < r - 2 else "l" if light > 0.1 else "m" if light > -0.45 else "d"
            g.put(x, y, col)
    # cracks and a moss patch, turned with the rock
    def rot(u, v):
        return (cx + u * math.cos(a) - v * math.sin(a), cy + u * math.sin(a) + v * math.cos(a))
    for t in range(9):
        x, y = rot(-6 + t, -3 + 0.6 * t * (t % 2))
        if g.get(int(x), int(y)) != ".":
            g.put(int(x), int(y), "c")
    for t in range(5):
        x, y = rot(3, 4 + t)
        if g.get(int(x), int(y)) != ".":
            g.put(int(x), int(y), "c")
    for u in range(-3, 4):
        for v in range(-2, 3):
            if u * u + v * v * 2 > 9:
                continue
            x, y = rot(5 + u, -6 + v)
            if g.get(int(x), int(y)) not in (".", "c"):
                g.put(int(x), int(y), "G" if v < 0 else "g")
    g.outline("K")
    return g.rows()


def main():
    write_palette("access_gate", 317, "palAccessGate",
                  "Access gates and the card reader: steel, the four card colours (light, dark), the lamp's glow.", GATE_PAL)
    frames = []
    names = ["shut", "opening 1", "opening 2", "open"]
    for card in range(4):
        for step in range(4):
            frames.append((f"card {card} {names[step]}", gate(card, step)))
    write_graphic("access_gate", 868, "32x64", "access_gate", frames,
                  "The access gate: four frames for each card colour (red, blue, yellow, green): shut, opening, open.")
    write_palette("boulder", 80, "palBoulder", "The boulder: mossy jungle stone.", BOULDER_PAL)
    write_graphic("boulder", 330, "32x32", "boulder", [(f"turn {k}", boulder(k)) for k in range(5)],
                  "The boulder: a fifth of a turn each frame.")
    write_graphic("acid_drip", 751, "8x16", "acid", [(f"{n}", drop(n)) for n in range(8)],
                  "The acid drop: 0-2 swelling, 3-4 hanging, 5-6 falling, 7 falling (spare).")


if __name__ == "__main__":
    main()
