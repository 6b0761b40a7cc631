#!/usr/bin/env python3
"""Draws, once, the sprite sources of the video scenes and the front-end
screens into content/gfx (the grids are the sources from then on):

- sprites/mamacuda_water.gfx (graphic 996, palette 355): the water that
  drifts behind Mamacuda's submarine, a 64 x 64 tile of caustic light over
  deep water with a few bubbles; the scene lays it out mirrored on odd
  columns and rows, so any tile of it is seamless.
- sprites/menu_arrow.gfx (graphic 1290, palette 17): the menus' 8 x 16
  arrow pointing right, its point on row 4 (the controls and settings
  windows share its 7-colour palette with their other arrow and plate).
- sprites/debug_tick.gfx (graphic 1291, palette 18): the debug menu's 8 x 8
  tick beside a switched-on boost.

    python3 tools/gfx/author_video_art.py

Rewrites only these files and their palettes."""
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import artkit  # noqa: E402
from artkit import rgb_hex, run, with_clear  # noqa: E402


def write_palette(name, pid, code_name, comment, colours):
    artkit.write_palette(name, pid, code_name, comment, with_clear((ch, rgb_hex(*rgb)) for ch, rgb in colours))


def write_graphic(name, gid, size, palette, comment, frames):
    artkit.write_graphic(name, gid, "%dx%d" % size, palette, [("", rows) for rows in frames], comment)


def water():
    """Caustics: the edges of a cell pattern are bright threads of light;
    cells darken towards their middle; a few bubbles."""
    rng = random.Random(355)
    # Cells reach past the edges; the mirrored layout keeps the pixels
    # continuous where tiles meet.
    mirrored = [(rng.uniform(-16, 80), rng.uniform(-16, 80)) for _ in range(16)]
    rows = []
    for y in range(64):
        row = ""
        for x in range(64):
            px, py = x + 0.5, y + 0.5
            near = sorted(mirrored, key=lambda s: (px - s[0]) ** 2 + (py - s[1]) ** 2)[:2]
            (ax, ay), (bx, by) = near
            da = (px - ax) ** 2 + (py - ay) ** 2
            db = (px - bx) ** 2 + (py - by) ** 2
            # Distance to the line between the two nearest cells.
            edge = (db - da) / (2 * math.hypot(ax - bx, ay - by))
            if edge < 0.55:
                ch = "L"
            elif edge < 1.3:
                ch = "l"
            elif math.sqrt(da) > 10:
                ch = "D"
            else:
                ch = "d"
            row += ch
        rows.append(row)
    grid = [list(r) for r in rows]
    for bx, by, r in ((14, 20, 2), (44, 44, 1)):
        for yy in range(by - r - 1, by + r + 2):
            for xx in range(bx - r - 1, bx + r + 2):
                dd = math.hypot(xx - bx, yy - by)
                if dd <= r + 0.5:
                    grid[yy][xx] = "b"
                elif dd <= r + 1.3:
                    grid[yy][xx] = "o"
        grid[by - r][bx - r + (1 if r > 1 else 0)] = "W"
    write_palette("mamacuda_water", 355, "palMamacudaWater",
                  "The water behind Mamacuda's submarine: deep blue, caustic light, bubbles.",
                  [("D", (14, 44, 80)), ("d", (20, 56, 96)), ("l", (32, 84, 124)), ("L", (64, 128, 168)),
                   ("o", (72, 140, 184)), ("b", (150, 210, 232)), ("W", (236, 252, 255))])
    write_graphic("mamacuda_water", 996, (64, 64), "mamacuda_water",
                  "Water drifting behind Mamacuda's submarine (laid out mirrored on odd columns and rows).",
                  [["".join(r) for r in grid]])


def menu_arrow():
    # The point sits on row 4: the menus draw it 3 or 4 pixels below a text
    # row's top, level with the middle of the letters.
    rows = [
        "KK......",
        "KaK.....",
        "KhaK....",
        "KhhaK...",
        "KhhhsK..",
        "KmmsK...",
        "KmsK....",
        "KsK.....",
        "KK......",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    ]
    write_palette("menu_arrow", 17, "palMenuArrow", "The menus' arrow: warm yellow, lit from the top.",
                  [("K", (64, 32, 24)), ("a", (255, 248, 208)), ("h", (255, 224, 96)), ("m", (240, 176, 48)),
                   ("s", (184, 104, 32)), ("x", (0, 0, 0))])
    write_graphic("menu_arrow", 1290, (8, 16), "menu_arrow", "The menus' arrow, pointing right.", [rows])


def debug_tick():
    rows = [
        "......KK",
        ".....KgK",
        "K...KgK.",
        "KK.KgsK.",
        "KgKgsK..",
        ".KggK...",
        "..KK....",
        "........",
    ]
    write_palette("debug_tick", 18, "palDebugTick", "The debug menu's tick: green with a dark outline.",
                  [("K", (16, 48, 24)), ("g", (120, 232, 104)), ("s", (64, 168, 72))])
    write_graphic("debug_tick", 1291, (8, 8), "debug_tick", "The debug menu's tick beside a switched-on boost.",
                  [rows])


if __name__ == "__main__":
    water()
    menu_arrow()
    debug_tick()
