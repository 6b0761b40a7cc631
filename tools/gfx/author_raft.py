#!/usr/bin/env python3
"""Draws the raft into text pixel grids under content/gfx/sprites, in
palette 229 (raft, written here): the hull (graphic 741, one 64 x 64 frame,
the left half of the raft; the game mirrors it for the right half), the
strip of water lapping at its logs (graphic 742, 5 frames of 64 x 32, drawn
in front of the players) and the pennant at the top of its mast (graphic
743, 6 frames of 32 x 32, the flag waving).

The deck's top is row 49 of the hull (the raft's body top); the logs, seen
end on and lashed under a plank deck, fill the rows below it, and the mast
rises from the raft's middle (the hull's columns 61-63 and their mirror),
continued by the top of the mast in the pennant's columns 26-31.

Run once by hand (/usr/bin/python3 tools/gfx/author_raft.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

PALETTE = [
    (".", "#ff00ff"),
    ("K", "#2a1a14"),  # outline
    ("d", "#5a3420"),  # wood in shade
    ("m", "#8a5a30"),  # wood
    ("l", "#b88448"),  # wood lit
    ("h", "#e0b878"),  # wood highlight, cut ends
    ("c", "#6e4a2a"),  # end grain rings
    ("r", "#c8b070"),  # rope
    ("R", "#8c7440"),  # rope in shade
    ("w", "#f2fbff"),  # foam
    ("b", "#7cc4ec"),  # water lit
    ("B", "#3a86c8"),  # water
    ("t", "#2a9c96"),  # flag
    ("T", "#1c6a6a"),  # flag in shade
    ("y", "#f2d24a"),  # flag's emblem
]

DECK = 49


def hull():
    g = Grid(64, 64)
    # the mast's left half, from the deck up to the top (the mirror gives the other)
    g.vline(61, 0, DECK - 1, "l")
    g.vline(62, 0, DECK - 1, "l")
    g.vline(63, 0, DECK - 1, "m")
    for y in (DECK - 6, DECK - 5):  # rope wound round its foot
        g.hline(59, 63, y, "r")
    g.put(59, DECK - 4, "R")
    g.put(58, DECK - 3, "R")
    # the deck plank
    g.rect(1, DECK, 63, 3, "m")
    g.hline(1, 63, DECK, "l")
    g.hline(2, 63, DECK + 2, "d")
    for x in range(6, 64, 11):  # the planks' joints
        g.put(x, DECK + 1, "d")
    # the logs, end on
    for i, cx in enumerate(range(8, 72, 13)):
        cy = 57
        for y in range(DECK + 3, 64):
            for x in range(max(0, cx - 7), min(64, cx + 7)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d <= 6.5:
                    ring = int(d) in (2, 4)
                    lit = (x + 0.5 - cx) + (y + 0.5 - cy) < -3
                    g.put(x, y, "c" if ring else "h" if lit else "l")
        g.put(cx, cy, "c")
    # rope lashing between the logs
    for cx in range(14, 64, 13):
        g.vline(cx, DECK + 3, 61, "r")
        g.put(cx, DECK + 4, "R")
        g.put(cx, 60, "R")
    # the outline around everything drawn
    mask = {(x, y) for y in range(64) for x in range(64) if g.get(x, y) != "."}
    out = g.copy()
    for (x, y) in mask:
        if x == 63:
            continue  # the middle of the raft continues into the mirrored half
        if any((x + dx, y + dy) not in mask for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            out.put(x, y, "K")
    return out


def strip(frame):
    """The water at the logs' waterline, rows 16-31 matching the hull's rows
    DECK - 16 + 16 and below: a wavy line of foam and a band of water."""
    g = Grid(64, 32)
    for x in range(64):
        phase = frame * 2 * math.pi / 8
        surface = 24 + round(1.2 * math.sin(x * 2 * math.pi / 16 + phase))
        for y in range(surface, 32):
            if y == surface:
                g.put(x, y, "w" if (x + frame) % 5 else "b")
            elif y == surface + 1:
                g.put(x, y, "b")
            elif (x + y + frame) % 7 == 0:
                g.put(x, y, "b")
            elif y > surface + 3:
                g.put(x, y, "B")
    return g


def pennant(frame):
    g = Grid(32, 32)
    # the mast's top (columns 26-31 lie over the hull's 61-66) and its knob
    for x, c in ((26, "l"), (27, "l"), (28, "m"), (29, "m"), (30, "l"), (31, "l")):
        g.vline(x, 3, 31, c)
    g.rect(26, 1, 6, 2, "h")
    g.hline(26, 31, 0, "K")
    # the flag, a swallowtail waving to the left
    phase = frame * 2 * math.pi / 6
    for x in range(1, 26):
        u = (26 - x) / 25
        wave = round(2.5 * u * math.sin(u * 6 + phase))
        top, bottom = 5 + wave, 16 + wave
        for y in range(top, bottom + 1):
            if x < 6 and abs(y - (top + bottom) / 2) < (6 - x) * 1.1:
                continue  # the swallowtail's notch
            g.put(x, y, "T" if y > (top + bottom) / 2 + 2 else "t")
        if 12 <= x <= 16:
            g.put(x, (top + bottom) // 2, "y")
            if x in (13, 14, 15):
                g.put(x, (top + bottom) // 2 - 1, "y")
                g.put(x, (top + bottom) // 2 + 1, "y")
    mask = {(x, y) for y in range(32) for x in range(32) if g.get(x, y) != "."}
    out = g.copy()
    for (x, y) in mask:
        if y < 31 and any((x + dx, y + dy) not in mask for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            out.put(x, y, "K")
    return out


def main():
    write_palette("raft", 229, "palRaft",
                  "Palette id 229, the raft: wood from its outline to the cut ends' highlight, end-grain rings,\n"
                  "rope, foam and two waters, and the pennant's teal with its yellow emblem.\n"
                  "Written by tools/gfx/author_raft.py.",
                  PALETTE, use="Raft")
    write_graphic("raft_hull", 741, "64x64", "raft", [("left half", hull())],
                  "The raft's hull, its left half: the mast, the plank deck (its top on row 49) and the logs\n"
                  "end on. Drawn by tools/gfx/author_raft.py.")
    write_graphic("raft_strip", 742, "64x32", "raft", [(f"lap {i}", strip(i)) for i in range(5)],
                  "The water lapping at the raft's logs, drawn in front. Drawn by tools/gfx/author_raft.py.")
    write_graphic("raft_pennant", 743, "32x32", "raft", [(f"wave {i}", pennant(i)) for i in range(6)],
                  "The pennant at the top of the raft's mast, waving. Drawn by tools/gfx/author_raft.py.")


if __name__ == "__main__":
    run(main)
