#!/usr/bin/env python3
"""Draws the level props' sprites into text pixel grids under
content/gfx/sprites, and their palettes under content/gfx/palettes:

- the doors, 16 frames each (0 closed, 1-7 opening with a small overshoot
  on 7, 8-15 the lock bar sliding in, 14 locked, 15 the lock's flash):
  the metal sliding door (graphic 237) and its lockable twin with a lamp
  (236), the tall metal door (230, 32 x 64), the wooden roll-up shutter
  (240, lockable) and the goal door with its golden frame (239);
- the checkpoint pad in both looks (120, and 121 for the second
  character's missions): unlit with its standby blink, lighting up, lit;
- the item and new-app popups' panel (backgrounds 114, and 115 without the
  hint that the pause key shows the item in the handheld) in the menu
  windows' colours, and the new-app popup's picture (177): the handheld
  with a new app dropping onto its screen.

Shapes are drawn with the primitives of author_pda.py, outlined in the
darkest tone of their own ramp, light from the top left. Run once by hand
(/usr/bin/python3 tools/gfx/author_props.py); it rewrites only its own files,
which are the sources from then on. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, panel, run, write_background, write_graphic, write_palette  # noqa: E402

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


# ---------------------------------------------------------------- the popups

# Layout of the panel's map (256 x 160; the layer shows it at (40, y)):
# the title's text region, the name's, where the picture's cells go (its
# last column at column 23 from row 4), and the sprites the popup puts over
# it (the advance button, the confirm and pause key icons).
TITLE_REGION = (61, 34, 127, 49)
NAME_REGION = (68, 96, 167, 109)
PICTURE_WELL = (140, 28, 195, 83)
PAUSE_ICON = (86, 58)
WINDOW = (32, 24, 207, 127)


def popup_panel(hint):
    c = Grid(256, 160)
    x0, y0, x1, y1 = WINDOW
    panel(c, x0, y0, x1, y1, "o", "f", "l", "w", r=4)
    # The title's tab.
    tx0, ty0, tx1, ty1 = TITLE_REGION
    panel(c, tx0 - 8, ty0 - 5, tx1 + 6, ty1 + 4, "o", "t", "h", "m", r=3)
    # The well the picture sits in, with a faint star field.
    wx0, wy0, wx1, wy1 = PICTURE_WELL
    panel(c, wx0, wy0, wx1, wy1, "o", "e", None, "w", r=3)
    for x, y in ((146, 34), (188, 40), (150, 76), (184, 74), (166, 31)):
        c.put(x, y, "p")
    # Sparkles beside the well: something new.
    for cx, cy, n in ((134, 36, 2), (201, 62, 1), (137, 78, 1)):
        c.put(cx, cy, "n")
        for d in range(1, n + 1):
            for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)):
                c.put(cx + dx, cy + dy, "n" if d < n else "h")
    # The name's plate, a light label the name is written on in dark ink.
    nx0, ny0, nx1, ny1 = NAME_REGION
    panel(c, nx0 - 6, ny0 - 3, nx1 + 4, ny1 + 3, "o", "i", None, "a", r=3)
    if hint:
        # After the pause key's icon: an arrow into a small handheld.
        px, py = PAUSE_ICON
        for i in range(3):
            c.vline(px + 19 + i, py + 5 + i, py + 10 - i, "a")
        hx, hy = px + 24, py + 1
        panel(c, hx, hy, hx + 11, hy + 14, "o", "l", None, None, r=2)
        c.box(hx + 2, hy + 2, hx + 9, hy + 7, "e")
        c.hline(hx + 3, hx + 8, hy + 4, "a")
        c.put(hx + 3, hy + 10, "n")
        c.put(hx + 8, hy + 10, "n")
    return c


def write_popup_background(name, bid, comment, canvas):
    write_background(name, bid, comment + "\nDrawn by tools/gfx/author_props.py. Regions: the title, then the name.",
                     canvas, "menu_window", 13, 304, blankfirst=True, regions=[TITLE_REGION, NAME_REGION])


NEWAPP_PAL = [
    (".", "#000000"),
    ("K", "#1a1430"),   # 1 outline
    ("b", "#3c3468"),   # 2 body shadow
    ("B", "#5e54a0"),   # 3 body
    ("h", "#9088d8"),   # 4 body light
    ("s", "#123a40"),   # 5 screen, dark
    ("S", "#1e6670"),   # 6 screen
    ("g", "#52d0c0"),   # 7 glow
    ("G", "#c8fff0"),   # 8 glow, bright
    ("y", "#f8d058"),   # 9 the new app, gold
    ("Y", "#b8862c"),   # 10 gold shade
    ("w", "#ffffff"),   # 11 shine
    ("r", "#e85a70"),   # 12 buttons
    ("R", "#9a2e48"),   # 13 buttons shade
    ("d", "#10162c"),   # 14 speaker holes; the panel's well behind the picture
    ("p", "#7a6ec0"),   # 15 sparkle
]


def newapp_picture():
    """A 48 x 48 picture at the right end of a 256 x 48 picture: the
    handheld, a gold app square dropping onto its screen, sparkles."""
    c = Grid(256, 48)
    ox = 256 - 48
    panel(c, ox + 6, 10, ox + 41, 45, "K", "B", "h", "b", r=5)
    panel(c, ox + 10, 14, ox + 37, 33, "K", "S", None, "s", r=2)
    for x in range(ox + 12, ox + 36, 4):
        c.put(x, 16, "s")
    c.hline(ox + 12, ox + 35, 31, "g")  # the tray the app lands on
    # the app: a gold square with a bright edge, half into the screen
    panel(c, ox + 17, 4, ox + 30, 17, "K", "y", "w", "Y", r=2)
    c.box(ox + 21, 8, ox + 26, 13, "Y")
    c.box(ox + 22, 9, ox + 25, 12, "w")
    # its trail
    for x in (ox + 19, ox + 24, ox + 28):
        c.vline(x, 19, 22, "G")
        c.put(x, 23, "g")
    # buttons and speaker
    panel(c, ox + 11, 37, ox + 17, 43, "K", "r", None, "R", r=2)
    panel(c, ox + 30, 37, ox + 36, 43, "K", "r", None, "R", r=2)
    for x in (ox + 21, ox + 24, ox + 27):
        c.put(x, 40, "d")
    # sparkles
    for cx, cy in ((ox + 3, 8), (ox + 44, 12), (ox + 2, 30)):
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            c.put(cx + dx, cy + dy, "p" if (dx, dy) != (0, 0) else "G")
    return c


def write_newapp_picture():
    picture = newapp_picture()
    # The cells the popup lays over its panel are opaque: their clear pixels
    # take the well's colour, so no hole shows the level behind the panel.
    for ty in range(picture.h // 8):
        for tx in range(picture.w // 8):
            cells = [(tx * 8 + c, ty * 8 + r) for r in range(8) for c in range(8)]
            if any(picture.get(x, y) != "." for x, y in cells):
                for x, y in cells:
                    if picture.get(x, y) == ".":
                        picture.put(x, y, "d")
    write_background("pk_newapp", 177, "The new-app popup's picture: the handheld with a new app dropping onto\n"
                     "its screen, 48 x 48 at the right end of the picture (the popup writes the\n"
                     "picture's cells right-aligned, its blank cells left out).\n"
                     "Drawn by tools/gfx/author_props.py.", picture, "pk_newapp", 14, 0, blankfirst=True)


# ---------------------------------------------------------------- main

def main():
    write_palette("door_metal", 78, "palDoorMetal",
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
    write_palette("checkpoint", 79, "palCheckpoint",
                  "The checkpoint pad: steel base and pole, a cyan lamp and its light.", CHECKPOINT_PAL)
    write_palette("checkpoint_mission", 194, "palCheckpointMission",
                  "The checkpoint pad in the second character's missions: bronze and violet.",
                  CHECKPOINT_MISSION_PAL)
    write_graphic("checkpoint", 120, "32x32", "checkpoint", checkpoint_frames(),
                  "The checkpoint pad, standing on its strip: 0-1 unlit (with a standby\n"
                  "blink), 2-6 lighting up, 7-9 lit.")
    write_popup_background("item_popup", 114,
                           "The item and new-app popups' panel: the title's tab, the picture's well,\n"
                           "the name's plate and the hint that the pause key shows it in the handheld.",
                           popup_panel(hint=True))
    write_popup_background("item_popup_nostart", 115,
                           "The item popup's panel in the second character's missions, where the pause\n"
                           "key does not open the handheld: no hint.", popup_panel(hint=False))
    write_palette("pk_newapp", 53, "palPkNewapp", "The new-app popup's picture (background bank 14).",
                  NEWAPP_PAL)
    write_newapp_picture()
    write_graphic("checkpoint_mission", 121, "32x32", "checkpoint_mission", checkpoint_frames(),
                  "The checkpoint pad of the second character's missions, frames as graphic 120.")


if __name__ == "__main__":
    run(main)
