#!/usr/bin/env python3
"""Draws the handheld menu's room map app into text pixel grids under
content/gfx: its window (the map view is a clear hole the map's sprites show
through), the window's colours with the five running lights that cycle, the
map's colours (seven room colours, the label's ink and the four greys of the
static) with the static picture, and the map's icon set.

Run by hand (python3 tools/gfx/author_roommap.py) after changing a shape or a
colour below; it rewrites its own files only; the manifest lines are kept by
hand. The window follows the other apps' windows (author_apps.py)."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, panel, run, write_palette  # noqa: E402
from author_apps import well, window_palette, write_sprite, write_window  # noqa: E402

BY = "Drawn by tools/gfx/author_roommap.py."

WINDOW_ID, ICONS_GFX, STATIC_GFX = 116, 1540, 1541
PAL_WINDOW, PAL_CHUNKS = 56, 52

# Background bank 13: the heading in ink 1 over 2; colours 10 to 14 are the
# running lights, rotated by the app every second frame.
WINDOW_COLOURS = window_palette([
    (".", "#000000"), ("N", "#f8f0d8"), ("s", "#141a30"), ("o", None), ("f", None), ("l", None), ("w", None),
    ("t", None), ("h", None), ("m", "#40200c"), ("1", "#104020"), ("2", "#1c6a34"), ("3", "#38a850"),
    ("4", "#88e070"), ("5", "#1c6a34"), ("e", None)])

# The map's sprites: room colours 1..7, the label in ink 8 over 9, the
# static in 12..15.
CHUNK_COLOURS = [
    (".", "#000000"), ("a", "#5878d0"), ("b", "#58b0a0"), ("c", "#88c058"), ("d", "#d8b048"),
    ("e", "#d07840"), ("f", "#b05898"), ("g", "#8888a8"), ("W", "#f8f0d8"), ("K", "#141a30"),
    ("x", "#000000"), ("y", "#000000"), ("0", "#1c2030"), ("1", "#3c4460"), ("2", "#6c7490"), ("3", "#a8b0c8")]

OWN_FILES = ["backgrounds/pda_roommap.bg", "sprites/pda_roommap_static.gfx", "sprites/pda_roommap_icons.gfx"]

WIN_W, WIN_H = 240, 124
TITLE = (32, 5, 102, 13)
VIEW = (40, 16, 199, 111)


def window():
    c = Grid(256, 128)
    panel(c, 0, 0, WIN_W - 1, WIN_H - 1, "o", "f", "l", "w", r=4)
    x0, y0, x1, y1 = TITLE
    panel(c, x0 - 6, y0 - 3, x1 + 4, y1 + 3, "o", "t", "h", "m", r=3)
    vx0, vy0, vx1, vy1 = VIEW
    well(c, vx0 - 2, vy0 - 2, vx1 + 2, vy1 + 2)
    c.box(vx0, vy0, vx1, vy1, ".")
    # The running lights down both sides of the view.
    for k in range(10):
        y = vy0 + 4 + 9 * k
        col = "12345"[k % 5]
        for x in (vx0 - 14, vx1 + 10):
            panel(c, x, y, x + 4, y + 4, "o", col, None, None, r=1)
    return c


def static():
    rows, seed = [], 0x2f6e
    for y in range(16):
        row = ""
        for x in range(16):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            row += "0123"[(seed >> 16) & 3]
        rows.append(row)
    return rows


# ---------------------------------------------------------------- icons

def glyph(shape, fill, lit="W"):
    """A 16 x 16 icon: a small shape centred on (8, 8), outlined in K."""
    c = Grid(16, 16)
    pts = shape(fill, lit)
    for (x, y, ch) in pts:
        c.put(x, y, ch)
    # Outline every drawn pixel's clear neighbours.
    for y in range(16):
        for x in range(16):
            if c.get(x, y) != ".":
                continue
            if any(c.get(x + dx, y + dy) not in (".", "K") for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                c.put(x, y, "K")
    return c.rows()


def stamp(rows, legend):
    def shape(fill, lit):
        out = []
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != " ":
                    out.append((8 - len(row) // 2 + dx, 8 - len(rows) // 2 + dy,
                                {"#": fill, "+": lit, "k": "K"}.get(ch, legend.get(ch, ch))))
        return out
    return shape


DOT = [" ### ", "##+##", "#+++#", "##+##", " ### "]
DIAMOND = ["  #  ", " #+# ", "#+++#", " #+# ", "  #  "]
FACE = [" ### ", "#k#k#", "#####", "#kkk#", " ### "]
TRIANGLE = ["  #  ", " #+# ", " ### ", "#####"]
PLAYER = ["  +  ", " +#+ ", "+###+", " +#+ ", "  +  "]
CASSETTE = ["#####", "#k#k#", "#####"]
ORANGE = ["  g  ", " ### ", "##+##", "#####", " ### "]
SHIP = ["  +  ", " ### ", "#####", "# # #"]
FLAG_OFF = ["#   ", "##  ", "#+# ", "#   ", "#   "]
FLAG_ON = ["#++ ", "#+++", "#++ ", "#   ", "#   "]
SKULL = ["#   #", " # # ", "  #  ", " # # ", "#   #"]
BOX = ["#####", "#+#+#", "#####", "#+#+#", "#####"]
BROKEN = ["## ##", "#+ +#", "     ", "#+ +#", "## ##"]
DOOR = [" ### ", "#   #", "#   #", "#  +#", "#   #"]
EXIT = ["#####", "#+ +#", "# # #", "#+ +#", "#####"]

G = {"g": "G"}
ICONS = [
    ("player", PLAYER, "b"),
    ("stranger", FACE, "a"),
    ("friend", FACE, "y"),
    ("mark", DOT, "a"),
    ("mark", DOT, "c"),
    ("cassette", CASSETTE, "b"),
    ("orange", ORANGE, "o"),
    ("altar unused", TRIANGLE, "A"),
    ("altar gun", TRIANGLE, "r"),
    ("altar shield", TRIANGLE, "b"),
    ("altar jetpack", TRIANGLE, "g"),
    ("wildcard altar", TRIANGLE, "y"),
    ("pickup", DIAMOND, "y"),
    ("ship", SHIP, "a"),
    ("altar exit", EXIT, "A"),
    ("checkpoint off", FLAG_OFF, "a"),
    ("checkpoint on", FLAG_ON, "g"),
    ("enemy", SKULL, "r"),
    ("shard box", BOX, "o"),
    ("shard box broken", BROKEN, "o"),
    ("door", DOOR, "c"),
    ("altar exit path 2", EXIT, "g"),
    ("altar exit path 0", EXIT, "r"),
    ("altar exit path 1", EXIT, "b"),
]


def main():
    write_palette("pda_roommap", PAL_WINDOW, "palPdaRoomMap",
                  "The room map window (background bank 13; heading 1/2, running lights 10-14).", WINDOW_COLOURS)
    write_palette("pda_roommap_chunks", PAL_CHUNKS, "palPdaRoomMapChunks",
                  "The room map's sprites: room colours 1-7, label 8/9, static 12-15.", CHUNK_COLOURS)
    write_window("pda_roommap", WINDOW_ID, "The room map window: the heading; the map view is clear.",
                 window(), "pda_roommap", [TITLE], by=BY)
    write_sprite("pda_roommap_static", STATIC_GFX, "16x16", [("static", static())],
                 "The room map's static, and the colours of the map's chunks.", palette="pda_roommap_chunks", by=BY)
    write_sprite("pda_roommap_icons", ICONS_GFX, "16x16",
                 [(name, glyph(stamp(rows, G), fill)) for name, rows, fill in ICONS],
                 "The room map's icons: frame n - 1 is the icon of frame number n.", by=BY)


if __name__ == "__main__":
    run(main)
