#!/usr/bin/env python3
"""Draws the switches and the props their groups drive into text pixel grids
under content/gfx/sprites, and the palette they share (189, switch_steel):

- the floor plate (graphic 86, 16 x 8, palette talk_arrow 27): the left half
  of a 32 x 8 pressure plate on its housing; the game draws the right half
  mirrored beside it. Frames 0-2 at rest, the gold lamp on the pad breathing;
  3-5 pressed down, the lamp flashing while its time runs.
- the on/off plate (graphic 643, 16 x 8): a steel plate with a red lamp, up
  (frame 0) and down with the lamp green (frame 1); mirrored like the floor
  plate.
- the wall target (graphic 637, 16 x 32): the left half of a round target on
  a wall bracket. Frame 0 the hit's white flash, 1-4 the flash fading back to
  dark, 5-8 off (its red ring pulsing), 9-10 on (green, glowing).
- the retractable ledge (graphic 644, 32 x 16): 0 in (only its slot in the
  wall on the left), 1-4 sliding out, 5 out: a steel ledge with a lit top.
- the retractable spikes (graphic 645, 16 x 16): 0 sunk (the slot and the
  tips' glint), 1-4 rising, 5 up; steel shafts with danger-red points.
- the rotating block (graphic 638, 32 x 32, one frame): a heavy riveted
  steel block whose top-left corner is cut at 45 degrees by a mirror face.

Shapes are drawn with the art kit (tools/gfx/artkit), outlined in the
darkest tone, light from the top left. Run once by hand
(/usr/bin/python3 tools/gfx/author_switches.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

# ---------------------------------------------------------------- palette 189

# K outline, d dark steel, m steel, l light steel, L highlight, w white glint,
# R dark red, r danger red, o orange, y amber, G dark green, g green lamp
STEEL = [
    (".", "#ff00ff"),
    ("K", "#14161f"),
    ("d", "#2e3446"),
    ("m", "#4e586e"),
    ("l", "#7c8aa2"),
    ("L", "#bcc8d8"),
    ("w", "#f4f6fa"),
    ("R", "#7a1418"),
    ("r", "#dc2c24"),
    ("o", "#f08a1c"),
    ("y", "#f8d048"),
    ("G", "#1e6a3a"),
    ("g", "#48d070"),
]

# ---------------------------------------------------------------- floor plate

# palette talk_arrow (27): K outline, W white, c cream, s tan, o plum grey,
# g gold, a amber, P deep plum, R light plum grey, d near black.


def plate(pressed, ink):
    """The left half of a pressure plate (column 15 meets its mirror): the
    housing set into the floor (rows 5-7) and the pad on it, up or pressed
    down. `ink` names the legend characters: housing, face (up, pressed),
    body, glint (up, pressed)."""
    g = Grid(16, 8)
    g.hline(1, 15, 5, "K")
    g.hline(1, 15, 6, ink["housing"])
    g.hline(0, 15, 7, "K")
    g.put(0, 6, "K")
    top = 3 if pressed else 1
    g.hline(3, 15, top, "K")
    g.vline(2, top + 1, 5, "K")
    g.hline(3, 15, top + 1, ink["face"][pressed])
    for y in range(top + 2, 5):
        g.hline(3, 15, y, ink["body"])
    g.put(3, top + 1, ink["glint"][pressed])
    return g, top


FLOOR_INK = {"housing": "P", "face": ("c", "R"), "body": "o", "glint": ("W", "c")}
STEEL_INK = {"housing": "d", "face": ("L", "l"), "body": "m", "glint": ("w", "L")}


def floor_plate(pressed, lamp):
    g, top = plate(pressed, FLOOR_INK)
    g.put(1, 6, "d")
    # rivets at the pad's end
    if not pressed:
        g.put(5, 3, "P")
        g.put(5, 4, "R")
    # the lamp in the middle of the face
    g.hline(12, 15, top + 1, lamp)
    g.put(11, top + 1, "K")
    if not pressed:
        g.hline(12, 15, top + 2, "a")
    return g


def floor_plate_frames():
    return [
        ("rest dim", floor_plate(False, "a").rows()),
        ("rest", floor_plate(False, "g").rows()),
        ("rest bright", floor_plate(False, "c").rows()),
        ("pressed", floor_plate(True, "g").rows()),
        ("pressed flash", floor_plate(True, "W").rows()),
        ("pressed dark", floor_plate(True, "a").rows()),
    ]


# ---------------------------------------------------------------- on/off plate


def onoff_plate(down):
    g, top = plate(down, STEEL_INK)
    # hazard stripes on the pad's side
    if not down:
        for x in range(4, 10, 3):
            g.put(x, 3, "y")
            g.put(x + 1, 4, "y")
    # the lamp: red while up, green once pressed
    lamp, lamp_dark = ("g", "G") if down else ("r", "R")
    g.put(11, top + 1, "K")
    g.hline(12, 15, top + 1, lamp)
    if top + 2 < 5:
        g.hline(12, 15, top + 2, lamp_dark)
    return g


# ---------------------------------------------------------------- wall target

TARGET_CX, TARGET_CY = 16.0, 16.0  # the centre, in the 32-wide picture


def target(frame):
    """The left half (columns 0-15) of a 32 x 32 target."""
    g = Grid(32, 32)
    # the bracket: a steel plate bolted to the wall behind the dial
    g.round_rect(4, 2, 24, 28, 3, "d")
    g.round_rect(5, 3, 22, 26, 2, "m")
    g.hline(6, 25, 3, "l")
    g.vline(5, 4, 26, "l")
    for y in (5, 26):
        g.put(7, y, "L")
        g.put(7, y + 1, "K")
    # the dial
    if frame == 0:
        outer, ring, inner, core = "w", "w", "L", "w"
    elif 1 <= frame <= 4:
        fades = [("w", "L", "l", "L"), ("L", "l", "m", "l"), ("l", "m", "d", "m"), ("m", "d", "d", "R")]
        outer, ring, inner, core = fades[frame - 1]
    elif 5 <= frame <= 8:
        outer, ring, inner, core = "d", ("R", "r", "o", "r")[frame - 5], "d", "R"
    else:
        outer, ring, inner, core = "d", "G", "G", "g"
    g.disc(TARGET_CX, TARGET_CY, 11, "K")
    g.disc(TARGET_CX, TARGET_CY, 10, outer)
    g.ring(TARGET_CX, TARGET_CY, 7, 9, ring)
    g.disc(TARGET_CX, TARGET_CY, 6, inner)
    g.disc(TARGET_CX, TARGET_CY, 3, core)
    if 5 <= frame <= 8:
        # off: the red ring pulsing, the bullseye lit
        g.disc(TARGET_CX, TARGET_CY, 2, "r")
        if frame == 7:
            g.ring(TARGET_CX, TARGET_CY, 7.5, 8.5, "y")
    if frame >= 9:
        # on: glowing, brighter on the second frame
        g.disc(TARGET_CX, TARGET_CY, 3 if frame == 9 else 4, "g")
        g.ring(TARGET_CX, TARGET_CY, 7, 8 if frame == 9 else 9, "g")
        g.put(13, 12, "w")
    if frame <= 1:
        # the burst's rays
        for d in range(12, 15):
            g.put(16 - d, 16, "w")
            g.put(16 - d + 2, 16 - d + 2, "L")
    # the glint of the dial's rim, top left
    g.put(10, 9, "L" if frame >= 2 else "w")
    g.put(9, 10, "L" if frame >= 2 else "w")
    return [row[:16] for row in g.rows()]


# ---------------------------------------------------------------- retractables


def ledge(out):
    """The ledge slid `out` pixels of 32 out of the wall on the left."""
    g = Grid(32, 16)
    # the slot in the wall face
    g.rect(0, 2, 3, 9, "K")
    g.vline(0, 2, 10, "d")
    if out > 0:
        w = out
        x0 = 0
        # deck: outline, lit top, steel face, dark underside
        g.hline(x0, x0 + w - 1, 0, "K")
        g.hline(x0, x0 + w - 1, 1, "L")
        g.hline(x0, x0 + w - 1, 2, "l")
        g.hline(x0, x0 + w - 1, 3, "m")
        g.hline(x0, x0 + w - 1, 4, "d")
        g.hline(x0, x0 + w - 1, 5, "K")
        g.vline(x0 + w - 1, 0, 5, "K")
        if w >= 3:
            g.put(x0 + w - 2, 1, "w")
        # a warning stripe at its tip
        if w >= 8:
            g.vline(x0 + w - 4, 2, 3, "y")
            g.vline(x0 + w - 6, 2, 3, "y")
        # the brace under it, from low on the wall up to the deck's middle
        reach = min(w - 3, 18)
        for i in range(reach):
            y = 12 - i * 6 // 18
            g.put(i + 1, y, "m")
            g.put(i + 1, y + 1, "K")
    # the slot's lip
    g.put(2, 2, "l")
    g.put(2, 10, "K")
    return g


def spike_column(g, cx, tip, floor):
    """One spike 8 wide at its foot and 14 high, its point at row `tip`; rows
    from `floor` down are hidden in the slot."""
    for k in range(14):
        y = tip + k
        if y >= floor:
            break
        width = max(1, round((k + 1) * 8 / 14))
        x0 = cx - (width + 1) // 2
        x1 = x0 + width - 1
        for x in range(x0, x1 + 1):
            lit = x < cx
            if k < 6:
                c = ("o" if lit else "r") if k > 1 else "y"
            else:
                c = "L" if lit and x == x0 else "l" if lit else "m"
            g.put(x, y, c)
        g.put(x1 + 1, y, "K" if k < 6 else "d")
        if k >= 6:
            g.put(x1, y, "d")


def spikes(height):
    """A 16 px piece of the row: two spikes risen `height` of 14 pixels out
    of their slot."""
    g = Grid(16, 16)
    floor = 14
    for cx in (4, 12):
        spike_column(g, cx, floor - height, floor)
    g.hline(0, 15, floor, "d")
    g.hline(0, 15, 15, "K")
    if height == 0:
        # sunk: only the points' glint in the slot
        for cx in (4, 12):
            g.put(cx - 1, floor, "r")
            g.put(cx, floor, "R")
    return g


# ---------------------------------------------------------------- rotating block


def rotblock():
    g = Grid(32, 32)
    # the body: the square less the top-left cell's lower-right triangle kept,
    # i.e. cut along the diagonal from (0, 16) to (16, 0)
    g.poly([(0, 16), (16, 0), (32, 0), (32, 32), (0, 32)], "m")
    # shading: lit top and left faces, dark bottom and right
    for x in range(16, 32):
        g.put(x, 1, "L")
        g.put(x, 2, "l")
    for y in range(17, 32):
        g.put(1, y, "l")
    for x in range(1, 31):
        g.put(x, 30, "d")
        g.put(x, 29, "d")
    for y in range(1, 31):
        g.put(30, y, "d")
        g.put(29, y, "d" if y > 2 else "l")
    # the mirror face along the cut: white and light steel bands
    for i in range(16):
        g.put(i, 15 - i, "w")
        g.put(i + 1, 15 - i, "L")
        g.put(i + 2, 15 - i, "l")
    g.outline("K")
    for i in range(16):
        g.put(i, 16 - i, "w")  # keep the face bright to the edge
    # panel lines and rivets
    g.hline(5, 26, 20, "d")
    g.vline(20, 5, 27, "d")
    g.hline(21, 27, 21, "l")
    for x, y in ((24, 5), (26, 26), (5, 26), (12, 24), (25, 14)):
        g.put(x, y, "K")
        g.put(x - 1, y - 1, "L")
    # the outline of the whole square edge
    for x in range(32):
        if g.get(x, 31) != ".":
            g.put(x, 31, "K")
    for y in range(32):
        if g.get(31, y) != ".":
            g.put(31, y, "K")
        if g.get(0, y) != ".":
            g.put(0, y, "K")
    for x in range(16, 32):
        g.put(x, 0, "K")
    return g


def main():
    write_palette("switch_steel", 189, "palSwitchSteel",
                  "The switches' and switch-driven props' steel: outline, four steels and a\n"
                  "white glint, the danger reds and orange, amber for warnings, and the\n"
                  "lamps' greens. Shared by the on/off plate, the wall target, the\n"
                  "retractables, the rotating block and the first slide block.", STEEL)
    write_graphic("floor_switch", 86, "16x8", "talk_arrow", floor_plate_frames(),
                  "The floor switch's plate, left half (the game draws the right half\n"
                  "mirrored): 0-2 at rest, its gold lamp breathing; 3-5 pressed down, the\n"
                  "lamp flashing.")
    write_graphic("onoff_switch", 643, "16x8", "switch_steel",
                  [("up", onoff_plate(False).rows()), ("down", onoff_plate(True).rows())],
                  "The on/off plate, left half (mirrored beside it): up with its red lamp,\n"
                  "down with the lamp green.")
    labels = ["flash", "fade 1", "fade 2", "fade 3", "fade 4", "off 1", "off 2", "off 3", "off 4", "on 1", "on 2"]
    write_graphic("shootable_switch", 637, "16x32", "switch_steel",
                  [(labels[f], target(f)) for f in range(11)],
                  "The wall target, left half (the right half is its mirror): 0 the hit's\n"
                  "flash, 1-4 fading back, 5-8 off with its red ring pulsing, 9-10 on.")
    write_graphic("retractable_platform", 644, "32x16", "switch_steel",
                  [(label, ledge(w).rows()) for label, w in
                   (("in", 0), ("out 1", 6), ("out 2", 14), ("out 3", 22), ("out 4", 28), ("out", 32))],
                  "The retractable ledge coming out of the wall on its left: 0 in, 1-4\n"
                  "sliding out, 5 out (a one-way platform with a lit top).")
    write_graphic("retractable_spikes", 645, "16x16", "switch_steel",
                  [(label, spikes(h).rows()) for label, h in
                   (("sunk", 0), ("rising 1", 3), ("rising 2", 6), ("rising 3", 9), ("rising 4", 12), ("up", 14))],
                  "Retractable spikes, one 16 px piece of the row: 0 sunk, 1-4 rising, 5 up.")
    write_graphic("rotblock", 638, "32x32", "switch_steel", [("block", rotblock().rows())],
                  "The rotating block at rest unturned: riveted steel with its top-left\n"
                  "corner cut by a mirror face (the cells' reflecting slope).")


if __name__ == "__main__":
    run(main)
