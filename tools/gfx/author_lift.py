#!/usr/bin/env python3
"""Draws the lift platform (graphic 498, 16 x 32, 12 pieces, palette 150
lift.pal) into a text pixel grid under content/gfx/sprites. The game lays
the screen-wide lift out of 20 columns: pieces 0-4 from its left end inwards,
piece 5 repeated across the middle, the same five mirrored at the right end.
Pieces 0-5 are the deck (a lit steel plate with a hazard-striped edge, rivets
and a lamp at the ends), pieces 6-11 the truss hanging under it.

Run once by hand (/usr/bin/python3 tools/gfx/author_lift.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic, write_palette  # noqa: E402

PALETTE = [
    (".", "#ff00ff"),
    ("K", "#12141c"),  # outline
    ("d", "#2c3240"),  # dark steel
    ("m", "#4c5668"),  # steel
    ("l", "#7c889c"),  # light steel
    ("W", "#c8d2de"),  # highlight
    ("y", "#e8b828"),  # hazard yellow
    ("b", "#22242a"),  # hazard black
    ("r", "#d04030"),  # lamp red
    ("R", "#ffa090"),  # lamp glow
    ("o", "#8a5a24"),  # rust
]


def deck(piece):
    g = Grid(16, 32)
    g.rect(0, 0, 16, 32, "m")
    g.hline(0, 15, 0, "K")
    g.hline(0, 15, 1, "W")
    g.hline(0, 15, 2, "l")
    for x in range(16):  # hazard stripes along the edge, continuous across pieces
        for y in range(3, 7):
            g.put(x, y, "y" if (x + y) % 8 < 4 else "b")
    g.hline(0, 15, 7, "d")
    g.rect(0, 8, 16, 22, "m")
    g.hline(0, 15, 8, "l")
    for x in (3, 11):  # rivets
        for y in (11, 25):
            g.put(x, y, "W")
            g.put(x, y + 1, "d")
    g.vline(15, 8, 29, "d")  # plate seam
    g.hline(0, 15, 30, "d")
    g.hline(0, 15, 31, "K")
    if piece == 0:  # the left end: an outlined cap with a lamp
        g.vline(0, 0, 31, "K")
        g.vline(1, 1, 30, "l")
        g.rect(5, 14, 6, 6, "K")
        g.rect(6, 15, 4, 4, "r")
        g.put(7, 16, "R")
    elif piece == 2:
        g.put(6, 20, "o")
        g.put(7, 21, "o")
    return g


def truss(piece):
    g = Grid(16, 32)
    if piece == 0:  # the end bracket, a wedge under the deck
        for y in range(0, 14):
            g.hline(0, 13 - y, y, "m")
        g.outline("K")
        return g
    g.rect(0, 0, 16, 3, "d")
    g.hline(0, 15, 3, "K")
    g.rect(0, 10, 16, 3, "d")
    g.hline(0, 15, 13, "K")
    for i in range(7):  # one diagonal of the truss per piece
        g.put(1 + 2 * i, 3 + i, "l")
        g.put(2 + 2 * i, 3 + i, "m")
    g.vline(0, 3, 10, "m")
    g.vline(15, 3, 10, "m")
    if piece == 5:
        g.rect(6, 13, 4, 4, "d")
        g.hline(6, 9, 17, "K")
    return g


def main():
    write_palette("lift", 150, "palLift", "The lift platform: steel, hazard stripes, a red lamp.", PALETTE)
    frames = [(f"deck {p}", deck(p).rows()) for p in range(6)]
    frames += [(f"truss {p}", truss(p).rows()) for p in range(6)]
    write_graphic("lift_platform", 498, "16x32", "lift", frames,
                  "The lift platform's pieces: deck 0-5 (left end inwards, 5 the middle), truss 6-11 under them.\n"
                  "Drawn by tools/gfx/author_lift.py.")


if __name__ == "__main__":
    main()
