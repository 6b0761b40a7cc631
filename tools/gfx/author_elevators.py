#!/usr/bin/env python3
"""Draws the elevator shaft's pictures into text pixel grids under
content/gfx/sprites, in the steel-and-brass palette (31, palettes/drill.pal)
the shafts share with the drill and the platforms:

- the car (graphic 124, 32 x 16, three frames): a small steel tray with a
  brass lip and a row of green lamps underneath that chase from left to right;
- the foot of a shaft (122, 32 x 16): a housing sunk in the floor, the mouth
  the cars rise from glowing, hazard marks on its lip;
- the head of a shaft (123, 32 x 32): a hood over the shaft's top where the
  cars are taken in, a red lamp on its front.

Run once by hand (/usr/bin/python3 tools/gfx/author_elevators.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic  # noqa: E402

# palette 31: K outline, W white, l light steel, m steel, d dark steel,
# Y brass light, y brass, o brass dark, r red, s pale glow, g green, G dark green.


def car(phase):
    g = Grid(32, 16)
    g.rect(1, 1, 30, 3, "l")
    g.hline(2, 29, 1, "W")
    g.rect(1, 4, 30, 3, "y")
    g.hline(1, 30, 4, "Y")
    g.hline(1, 30, 6, "o")
    g.rect(3, 7, 26, 5, "m")
    g.hline(3, 28, 7, "l")
    g.hline(3, 28, 11, "d")
    for i, x in enumerate(range(5, 28, 4)):  # the chasing lamps
        lit = (i % 3) == phase
        g.put(x, 9, "g" if lit else "G")
        g.put(x + 1, 9, "s" if lit else "G")
    g.rect(12, 12, 8, 2, "d")
    g.outline("K")
    return g


def bottom():
    g = Grid(32, 16)
    g.rect(1, 4, 30, 11, "m")
    g.hline(1, 30, 4, "l")
    g.rect(5, 2, 22, 3, "d")      # the mouth
    g.hline(6, 25, 2, "s")
    g.hline(6, 25, 3, "g")
    for x in range(1, 31):       # hazard marks on the lip
        g.put(x, 6, "Y" if (x // 3) % 2 == 0 else "K")
    g.rect(3, 8, 26, 5, "d")
    for x in (5, 12, 19, 26):
        g.put(x, 10, "W")
    g.hline(1, 30, 14, "d")
    g.outline("K")
    return g


def top():
    g = Grid(32, 32)
    g.rect(1, 1, 30, 18, "m")     # the hood
    g.hline(2, 29, 1, "W")
    g.hline(1, 30, 2, "l")
    g.rect(3, 5, 26, 3, "y")
    g.hline(3, 28, 5, "Y")
    g.hline(3, 28, 7, "o")
    g.rect(13, 10, 6, 5, "K")     # the lamp
    g.rect(14, 11, 4, 3, "r")
    g.put(15, 11, "s")
    g.rect(3, 19, 26, 10, "d")    # the throat the cars go into
    g.vline(3, 19, 29, "m")
    g.vline(28, 19, 29, "m")
    g.hline(4, 27, 28, "K")
    for y in (21, 24, 27):
        g.hline(5, 26, y, "K")
    g.outline("K")
    return g


def main():
    write_graphic("elevator_car", 124, "32x16", "drill", [(f"lamps {i}", car(i).rows()) for i in range(3)],
                  "The elevator car, three frames of its chasing lamps.\nDrawn by tools/gfx/author_elevators.py.")
    write_graphic("elevator_bottom", 122, "32x16", "drill", [("", bottom().rows())],
                  "The foot of an elevator shaft.\nDrawn by tools/gfx/author_elevators.py.")
    write_graphic("elevator_top", 123, "32x32", "drill", [("", top().rows())],
                  "The head of an elevator shaft.\nDrawn by tools/gfx/author_elevators.py.")


if __name__ == "__main__":
    main()
