#!/usr/bin/env python3
"""Draws the level props' sprites into text pixel grids under
content/gfx/sprites, and their palettes under content/gfx/palettes:

- the doors, 16 frames each (0 closed, 1-7 opening with a small overshoot
  on 7, 8-15 the lock bar sliding in, 14 locked, 15 the lock's flash):
  the metal sliding door (graphic 237) and its lockable twin with a lamp
  (236), the tall metal door (230, 32 x 64), the wooden roll-up shutter
  (240, lockable) and the goal door with its golden frame (239);
- the checkpoint pad in both looks (120, and 121 for the second
  character's missions): unlit with its standby blink, lighting up, lit.

Shapes are drawn with the primitives of author_pda.py, outlined in the
darkest tone of their own ramp, light from the top left. Run once by hand
(/usr/bin/python3 tools/gfx/author_props.py); it rewrites only its own files,
which are the sources from then on. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from author_pda import Grid, write_graphic, write_palette  # noqa: E402

# ---------------------------------------------------------------- doors

METAL_PAL = [
    (".", "#ff00ff"),
    ("K", "#181c2c"),   # 1 outline
    ("f", "#3a4460"),   # 2 frame shadow
    ("F", "#5c6a88"),   # 3 frame
    ("h", "#94a4c0"),   # 4 frame light
    ("p", "#2c4860"),   # 5 panel shadow
    ("P", "#46708c"),   # 6 panel
    ("q", "#70a0b8"),   # 7 panel light
    ("d", "#0a0c16"),   # 8 inside, far
    ("D", "#1a2034"),   # 9 inside
    ("g", "#48c870"),   # 10 lamp: open
    ("G", "#b8f8c8"),   # 11 lamp glint
    ("r", "#c83040"),   # 12 lamp: locked, the bolt
    ("R", "#ff9098"),   # 13 the lock's flash
    ("a", "#e8a030"),   # 14 lamp: locking
    ("w", "#f4f4ec"),   # 15 shine
]

SHUTTER_PAL = [
    (".", "#ff00ff"),
    ("K", "#2a1810"),   # 1 outline
    ("f", "#5c3420"),   # 2 post shadow
    ("F", "#8c5632"),   # 3 post
    ("h", "#c4884c"),   # 4 post light
    ("p", "#4c3a2c"),   # 5 slat shadow
    ("P", "#7c6650"),   # 6 slat
    ("q", "#ac9474"),   # 7 slat light
    ("d", "#120a08"),   # 8 inside, far
    ("D", "#2c1c14"),   # 9 inside
    ("g", "#58c860"),   # 10 lamp: open
    ("G", "#c8f8b8"),   # 11 lamp glint
    ("r", "#c03028"),   # 12 lamp: locked
    ("R", "#ff9c80"),   # 13 the lock's flash
    ("a", "#d8a040"),   # 14 brass bar, lamp: locking
    ("w", "#fff0d0"),   # 15 shine
]

GOAL_PAL = [
    (".", "#ff00ff"),
    ("K", "#2c1a10"),   # 1 outline
    ("f", "#80561c"),   # 2 gold shadow
    ("F", "#c88c28"),   # 3 gold
    ("h", "#f8d860"),   # 4 gold light
    ("p", "#30205c"),   # 5 panel shadow
    ("P", "#4c3488"),   # 6 panel
    ("q", "#7458b8"),   # 7 panel light
    ("d", "#f0c058"),   # 8 light inside, edge
    ("D", "#fff0b8"),   # 9 light inside
    ("g", "#f8e890"),   # 10 star
    ("G", "#ffffff"),   # 11 star glint
    ("r", "#b04020"),   # 12 (unused bolt)
    ("R", "#ff9c70"),   # 13 (unused flash)
    ("a", "#e89830"),   # 14 star rim
    ("w", "#fffcf0"),   # 15 shine
]

OPENING = [0, 1, 3, 5, 7, 9, 11, 12]   # px each panel has slid by, frames 0-7
BOLT = [3, 6, 9, 12, 15, 18, 21, 21]   # lock bar length, frames 8-15
INNER_LEFT, INNER_RIGHT = 4, 27         # the doorway's columns


def frame_and_lintel(g, h, lamp):
    """Jambs, lintel and threshold of a 32-wide door, h tall; a lamp colour
    (or None) in the middle of the lintel."""
    g.rect(0, 0, 32, h, "F")
    g.vline(1, 1, h - 1, "h")
    g.hline(1, 30, 1, "h")
    g.vline(30, 2, h - 1, "f")
    g.hline(2, 29, 3, "f")
    g.vline(INNER_LEFT - 1, 4, h - 1, "K")
    g.vline(INNER_RIGHT + 1, 4, h - 1, "K")
    g.hline(INNER_LEFT - 1, INNER_RIGHT + 1, 4, "K")
    for x in (2, 29):  # rivets
        g.put(x, 2, "K")
        g.put(x, h // 2, "f")
        g.put(x, h // 2 - 1, "h")
    if lamp:
        g.rect(13, 0, 6, 4, "K")
        g.rect(14, 1, 4, 2, lamp)
        g.put(14, 1, "G" if lamp == "g" else "w")
    else:
        g.hline(14, 17, 2, "h")
        g.hline(14, 17, 1, "w")
    g.vline(0, 0, h - 1, "K")
    g.vline(31, 0, h - 1, "K")
    g.hline(0, 31, 0, "K")


def inside(g, h, bright=False):
    g.rect(INNER_LEFT, 5, INNER_RIGHT - INNER_LEFT + 1, h - 5, "D")
    g.rect(INNER_LEFT, 5, INNER_RIGHT - INNER_LEFT + 1, 3, "d")
    if bright:  # the goal's light: brighter towards the middle
        g.rect(INNER_LEFT + 6, 8, 12, h - 8, "D")
        for y in range(9, h, 4):
            g.hline(14, 17, y, "w")
    else:
        g.hline(INNER_LEFT, INNER_RIGHT, h - 2, "d")
        g.hline(INNER_LEFT, INNER_RIGHT, h - 1, "d")


STAR = [
    ".....aa.....",
    "....agga....",
    "aaaaaggaaaaa",
    ".agggggggga.",
    "..aggGGgga..",
    "..aggaagga..",
    ".agga..agga.",
    ".aa......aa.",
]


def sliding_panels(g, h, slid, emblem=False):
    """Two panels meeting in the middle, each slid `slid` pixels into its
    jamb; the emblem (a star across the seam) slides with its halves."""
    band = 5 + (h - 5) * 9 // 20
    star_x, star_y = 10, band - 7
    for side in (0, 1):
        for col in range(12):
            # col 0 is the panel's outer edge, 11 its meeting edge
            closed_x = INNER_LEFT + col if side == 0 else INNER_RIGHT - col
            x = closed_x - slid if side == 0 else closed_x + slid
            if not INNER_LEFT <= x <= INNER_RIGHT:
                continue
            for y in range(5, h):
                c = "P"
                if y == 5:
                    c = "q"
                elif y == h - 1:
                    c = "p"
                elif y in (band, band + 4):
                    c = "p"
                elif y in (band + 1, band + 5):
                    c = "q"
                if col == 11:
                    c = "K" if side == 1 else "p"
                elif col == 1 and 5 < y < h - 1:
                    c = "q" if side == 0 else "P"
                elif col == 10 and 5 < y < h - 1 and side == 1:
                    c = "q"
                if col == 9 and band + 1 < y < band + 4 and not emblem:
                    c = "h"  # the handle
                if emblem and 0 <= y - star_y < len(STAR) and 0 <= closed_x - star_x < len(STAR[0]):
                    e = STAR[y - star_y][closed_x - star_x]
                    if e != ".":
                        c = e
                g.put(x, y, c)


def bolt(g, h, length, colour):
    y = 5 + (h - 5) * 9 // 20 + 2
    x1 = INNER_RIGHT
    x0 = max(INNER_LEFT, x1 - length + 1)
    g.rect(x0, y - 1, x1 - x0 + 1, 4, "K")
    g.hline(x0 + 1, x1, y, colour)
    g.hline(x0 + 1, x1, y + 1, colour if colour != "a" else "a")
    g.put(x0 + 1, y, "w")


def metal_door(h, frame, lockable, goal=False):
    g = Grid(32, h)
    if frame <= 7:
        lamp = "g" if lockable else None
    elif frame <= 13:
        lamp = "a"
    else:
        lamp = "R" if frame == 15 else "r"
    if goal:
        lamp = None
    frame_and_lintel(g, h, lamp)
    if goal:  # a star on the lintel
        g.rect(13, 0, 6, 4, "K")
        g.hline(14, 17, 1, "g")
        g.hline(15, 16, 2, "G")
        g.hline(14, 17, 2, "a")
    slid = OPENING[frame] if frame <= 7 else 0
    inside(g, h, bright=goal)
    sliding_panels(g, h, slid, emblem=goal)
    if frame >= 8 and lockable:
        bolt(g, h, BOLT[frame - 8], "R" if frame == 15 else ("r" if frame == 14 else "a"))
    return g.rows()


# The shutter rolls up into its lintel: rows of slats hanging from the top.
SHUTTER_UP = [0, 4, 9, 14, 19, 23, 25, 27]


def shutter_door(frame):
    h = 32
    g = Grid(32, h)
    if frame <= 7:
        lamp = "g"
    elif frame <= 13:
        lamp = "a"
    else:
        lamp = "R" if frame == 15 else "r"
    frame_and_lintel(g, h, lamp)
    # an arch over the doorway: the lintel's corners step in
    for x, y in ((INNER_LEFT, 5), (INNER_LEFT + 1, 5), (INNER_LEFT, 6), (INNER_RIGHT, 5), (INNER_RIGHT - 1, 5),
                 (INNER_RIGHT, 6)):
        g.put(x, y, "K")
    inside(g, h)
    up = SHUTTER_UP[frame] if frame <= 7 else 0
    bottom = h - 1 - up  # the shutter's lowest row
    for y in range(5, bottom + 1):
        k = (bottom - y) % 4  # slats counted from the shutter's bottom edge
        c = {0: "p", 1: "P", 2: "q", 3: "P"}[k]
        if y == bottom:
            c = "K"
        g.hline(INNER_LEFT, INNER_RIGHT, y, c)
        if c != "K":
            g.put(INNER_LEFT, y, "p")
            g.put(INNER_RIGHT, y, "p")
    if bottom >= 9:  # the pull ring on the bottom slat
        g.rect(14, bottom - 3, 4, 3, "K")
        g.hline(15, 16, bottom - 2, "a")
    for x, y in ((INNER_LEFT, 5), (INNER_LEFT + 1, 5), (INNER_LEFT, 6), (INNER_RIGHT, 5), (INNER_RIGHT - 1, 5),
                 (INNER_RIGHT, 6)):
        g.put(x, y, "K")
    if frame >= 8:
        bolt(g, h, BOLT[frame - 8], "R" if frame == 15 else ("r" if frame == 14 else "a"))
    return g.rows()


def door_frames(draw):
    labels = ["closed"] + [f"opening {i}" for i in range(1, 7)] + ["overshoot"] + \
             [f"locking {i}" for i in range(1, 7)] + ["locked", "locked, flash"]
    return [(labels[f], draw(f)) for f in range(16)]


# ---------------------------------------------------------------- checkpoint

CHECKPOINT_PAL = [
    (".", "#ff00ff"),
    ("K", "#16202c"),   # 1 outline
    ("s", "#34485c"),   # 2 base shadow
    ("S", "#56708a"),   # 3 base
    ("h", "#90a8c0"),   # 4 base light
    ("m", "#2a3440"),   # 5 pole shadow
    ("M", "#4a5a6c"),   # 6 pole
    ("o", "#1e3a48"),   # 7 lamp, off
    ("O", "#2e5868"),   # 8 lamp, off, lit side
    ("c", "#2890b8"),   # 9 lamp, on
    ("C", "#58d0f0"),   # 10 lamp, bright
    ("w", "#e8fcff"),   # 11 lamp, core
    ("b", "#184860"),   # 12 beam, faint
    ("B", "#3aa8d0"),   # 13 beam
    ("y", "#f0c850"),   # 14 standby spark
    ("e", "#0e1820"),   # 15 pad slot
]

# The same pad in the second character's colours: a violet glow on bronze.
CHECKPOINT_MISSION_PAL = [
    (".", "#ff00ff"),
    ("K", "#24161a"),
    ("s", "#5a3c2c"),
    ("S", "#8a6244"),
    ("h", "#c89a6c"),
    ("m", "#3a2a26"),
    ("M", "#604840"),
    ("o", "#32203c"),
    ("O", "#4c3258"),
    ("c", "#9048c0"),
    ("C", "#c888f0"),
    ("w", "#fbeaff"),
    ("b", "#4a2460"),
    ("B", "#a060d0"),
    ("y", "#f0b050"),
    ("e", "#1c1014"),
]


def checkpoint(lamp, glow=0, beam=0, spark=False):
    """The pad: a round base on the floor, a short pole and a lamp dome.
    lamp: 'off', 'dim', 'on', 'bright'; glow: 0-2 rings of light around the
    dome; beam: rows of light rising from it."""
    g = Grid(32, 32)
    # the base: a flat disc seen from the side, resting on row 31
    g.round_rect(4, 26, 24, 6, 2, "S")
    g.hline(6, 25, 26, "h")
    g.hline(5, 26, 30, "s")
    g.hline(6, 25, 31, "s")
    g.hline(9, 22, 28, "e")  # the slot the light shines from
    g.hline(10, 21, 29, "e")
    # the pole
    g.rect(14, 17, 4, 9, "M")
    g.vline(14, 17, 25, "h")
    g.vline(17, 17, 25, "m")
    # the dome
    body = {"off": ("o", "O"), "dim": ("o", "c"), "on": ("c", "C"), "bright": ("C", "w")}[lamp]
    g.round_rect(11, 9, 10, 9, 3, body[0])
    g.rect(13, 10, 4, 4, body[1])
    if lamp in ("on", "bright"):
        g.put(13, 10, "w")
        g.hline(9, 22, 28, "c" if lamp == "on" else "C")  # the slot glows too
    g.hline(11, 20, 17, "m")
    if spark:
        g.put(19, 11, "y")
    g.outline("K")
    for r in range(glow):
        rr = 7 + 2 * r
        for y in range(0, 24):
            for x in range(32):
                d = ((x + 0.5 - 16) ** 2 + (y + 0.5 - 13) ** 2) ** 0.5
                if rr - 0.7 <= d <= rr + 0.3 and g.get(x, y) == ".":
                    g.put(x, y, "b" if r else "B")
    for i in range(beam):  # a short column of light above the dome
        y = 7 - i * 2
        if y < 0:
            break
        g.hline(15, 16, y, "B" if i < 2 else "b")
        g.hline(15, 16, y - 1, "C" if i == 0 else "b") if y > 0 else None
    return g.rows()


def checkpoint_frames():
    return [
        ("unlit", checkpoint("off")),
        ("unlit, standby blink", checkpoint("off", spark=True)),
        ("lighting 1", checkpoint("dim")),
        ("lighting 2", checkpoint("on", beam=1)),
        ("lighting 3", checkpoint("bright", glow=1, beam=3)),
        ("lighting 4", checkpoint("bright", glow=2, beam=4)),
        ("lighting 5", checkpoint("on", glow=1, beam=2)),
        ("lit 1", checkpoint("on", glow=1)),
        ("lit 2", checkpoint("on", glow=2)),
        ("lit 3", checkpoint("bright", glow=1)),
    ]


# ---------------------------------------------------------------- main

def main():
    write_palette("door_metal", 190, "palDoorMetal",
                  "Metal sliding doors (graphics 230, 236, 237): frame, panels, the dark\n"
                  "inside, the lamp's three colours and the lock's flash.", METAL_PAL)
    write_palette("door_shutter", 191, "palDoorShutter",
                  "The wooden roll-up shutter door (graphic 240).", SHUTTER_PAL)
    write_palette("door_goal", 192, "palDoorGoal",
                  "The goal door (graphic 239): golden frame, violet panels, the light\n"
                  "behind it.", GOAL_PAL)
    write_graphic("door_metal", 237, "32x32", "door_metal",
                  door_frames(lambda f: metal_door(32, f, lockable=False)),
                  "The metal sliding door: two panels part into the jambs. Frames 8-15\n"
                  "(the lock's) are never shown on this unlockable door.")
    write_graphic("door_metal_lock", 236, "32x32", "door_metal",
                  door_frames(lambda f: metal_door(32, f, lockable=True)),
                  "The lockable metal door: its lamp is green while it leads somewhere,\n"
                  "amber while the bolt slides across, red when locked.")
    write_graphic("door_tall", 230, "32x64", "door_metal",
                  door_frames(lambda f: metal_door(64, f, lockable=False)),
                  "The tall metal door, 32 x 64.")
    write_graphic("door_shutter", 240, "32x32", "door_shutter", door_frames(shutter_door),
                  "The wooden shutter door: the shutter rolls up into the lintel; a brass\n"
                  "bar locks it.")
    write_graphic("door_goal", 239, "32x32", "door_goal",
                  door_frames(lambda f: metal_door(32, f, lockable=False, goal=True)),
                  "The goal door: golden frame, a star across its panels, light behind.")
    write_palette("checkpoint", 193, "palCheckpoint",
                  "The checkpoint pad: steel base and pole, a cyan lamp and its light.", CHECKPOINT_PAL)
    write_palette("checkpoint_mission", 194, "palCheckpointMission",
                  "The checkpoint pad in the second character's missions: bronze and violet.",
                  CHECKPOINT_MISSION_PAL)
    write_graphic("checkpoint", 120, "32x32", "checkpoint", checkpoint_frames(),
                  "The checkpoint pad, standing on its strip: 0-1 unlit (with a standby\n"
                  "blink), 2-6 lighting up, 7-9 lit.")
    write_graphic("checkpoint_mission", 121, "32x32", "checkpoint_mission", checkpoint_frames(),
                  "The checkpoint pad of the second character's missions, frames as graphic 120.")


if __name__ == "__main__":
    main()
