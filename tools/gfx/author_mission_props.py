#!/usr/bin/env python3
"""Draws the props of the two-player missions into text pixel grids under
content/gfx/sprites:

- the five power-ups (graphics 1006-1010, 16 x 16, palette pickups_tech):
  a chip the size of a coin turning on its upright axis, each in its own
  colour with its weapon on the face (drill, laser blade, power shot, warp
  bolt, shrink ray); frame 0 face on, 1-2 turning away, 3 edge on, 4-6 the
  back (the face mirrored) turning to face on;
- the pawstar (graphic 1011, the same palette and turn): a gold star with a
  paw pressed into it;
- the drop door's left half (graphic 214, 32 x 32, palette machine; the game
  draws the right half flipped beside it): a hazard-striped steel flap hung on
  a brass hinge at the outer edge, closed 0, dipping 1, lifting 2, swinging
  down 3-6, hanging open 7;
- the double-switch monitor's left lamp (graphic 215, 16 x 16, palette
  machine; the right lamp is its mirror): half a steel housing with one round
  lamp, dark 0, red 1-2, green 3-5;
- the help point (graphic 216, 32 x 32, palette machine): a small terminal on
  a foot, its green screen showing a question mark and a line of text being
  typed, 0-3.

Run once by hand (/usr/bin/python3 tools/gfx/author_mission_props.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import ANIMS, AnimLines, Grid, replace_block, run, write_graphic  # noqa: E402

# palette 207 (pickups_tech): K outline, d m l W steel dark to white, b c C
# blue to pale cyan, r crimson, o amber, y yellow, g green, p violet, P pink,
# n leather brown.
# palette 73 (machine): K outline, n m M W steel dark to light, s S g G green
# dark to light, a A brass, r R red, c dark grey, p cyan.

# The turn: how wide the face shows (1 face on .. 0 edge on), and whether the
# back shows (the face mirrored).
TURN = [(1.0, False), (0.72, False), (0.36, False), (0.0, False), (0.36, True), (0.72, True), (1.0, True)]
TURN_ANIM = [(0, 30), (1, 3), (2, 3), (3, 3), (4, 3), (5, 3), (6, 12), (5, 3), (4, 3), (3, 3), (2, 3), (1, 3)]

# Each chip: its rim (shade, mid, light), the face's ground, and the weapon
# drawn on the face (9 x 9, '.' lets the ground show).
CHIPS = {
    "drill": (("n", "o", "y"), "o", [
        ".nnnnnnn.",
        ".nmmmmmn.",
        ".lWllmmd.",
        "..dWlmd..",
        "..lddmd..",
        "...lWd...",
        "...dlm...",
        "....l....",
        "....d....",
    ]),
    "laser_blade": (("d", "m", "l"), "d", [
        "........C",
        ".......CW",
        "......CWc",
        ".....CWc.",
        "....CWc..",
        "...CWc...",
        ".ooWc....",
        "..no.....",
        ".n..o....",
    ]),
    "power_shot": (("p", "r", "P"), "r", [
        ".........",
        ".....yy..",
        "....yWWy.",
        ".o.yWWWWy",
        "ooyyWWWWy",
        ".o.yyWWyy",
        ".....yyy.",
        ".........",
        ".........",
    ]),
    "warp_bolt": (("b", "c", "C"), "b", [
        "......WW.",
        ".....WW..",
        "....WW...",
        "...WWWWW.",
        ".....WW..",
        "....WW...",
        "...WW....",
        "..WW.....",
        ".CW......",
    ]),
    "shrink_ray": (("p", "P", "W"), "p", [
        "W.......W",
        ".WW...WW.",
        ".WW...WW.",
        "...W.W...",
        "....y....",
        "...W.W...",
        ".WW...WW.",
        ".WW...WW.",
        "W.......W",
    ]),
}

POWERUPS = [  # graphic id, chip, what it gives
    (1006, "drill", "the drill"),
    (1007, "laser_blade", "the laser blade"),
    (1008, "power_shot", "the power shot"),
    (1009, "warp_bolt", "the warp bolt"),
    (1010, "shrink_ray", "the shrink ray"),
]


def chip(name, k):
    """A power-up's chip in turn frame k."""
    (shade, mid, light), ground, face = CHIPS[name]
    w, back = TURN[k]
    g = Grid(16, 16)
    cx, cy, r = 8.0, 8.0, 6.6
    if w == 0.0:
        # edge on: the chip's thickness, lit at the top
        for y in range(16):
            v = (y + 0.5 - cy) / r
            if abs(v) <= 1.0:
                g.put(7, y, light if v < -0.3 else mid)
                g.put(8, y, mid if v < 0.4 else shade)
        g.outline("K")
        return g
    rx = max(1.2, r * w)
    for y in range(16):
        for x in range(16):
            u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / r
            d = u * u + v * v
            if d > 1.0:
                continue
            if d > 0.62:
                # the rim, lit from the top left
                lit = -u * 0.7 - v * 0.7
                g.put(x, y, light if lit > 0.45 else shade if lit < -0.35 else mid)
            else:
                g.put(x, y, ground)
    # the face: the weapon squeezed to the chip's width
    fw = 9 * w
    for fy in range(9):
        for fx in range(9):
            c = face[fy][8 - fx if back else fx]
            if c == ".":
                continue
            x = cx + (fx - 4.5) * w
            # every face column lands on the pixel its centre falls in
            px = math.floor(x + 0.5 * w)
            if fw < 4 and fx % 2:
                continue
            g.put(px, 4 + fy, c)
    # the chip's thickness on the side turned away
    if w < 1.0:
        side = 1 if not back else -1
        for y in range(16):
            v = (y + 0.5 - cy) / r
            if abs(v) < 0.92:
                edge = cx + side * rx * math.sqrt(1 - v * v)
                g.put(math.floor(edge) if side > 0 else math.floor(edge) - 1, y, shade)
    g.outline("K")
    return g


STAR_FACE = [
    "...n.n...",
    ".n.....n.",
    "...nnn...",
    "..nnnnn..",
    "..nn.nn..",
]


def pawstar(k):
    """The pawstar in turn frame k: a gold five-pointed star, a paw in it."""
    w, back = TURN[k]
    g = Grid(16, 16)
    cx, cy = 8.0, 8.4
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = 7.6 if i % 2 == 0 else 3.4
        pts.append((cx + rr * math.cos(a) * max(w, 0.16), cy + rr * math.sin(a)))
    g.poly(pts, "y")
    if w == 0.0:
        g.vline(7, 1, 14, "y")
        g.vline(8, 1, 14, "o")
        g.outline("K")
        return g
    # lit facets: the upper left half of every arm lighter
    for y in range(16):
        for x in range(16):
            if g.get(x, y) != "y":
                continue
            u, v = (x + 0.5 - cx) / max(w, 0.2), y + 0.5 - cy
            # the lower right side of every arm in shade
            if u * 0.6 + v * 0.8 > 2.6 or (g.get(x + 1, y) == "." or g.get(x, y + 1) == "."):
                g.put(x, y, "o")
    if w > 0.5:
        g.put(round(cx - 0.5 * w), 3, "W")
        g.put(round(cx - 3.5 * w), 6, "W")
    for fy, row in enumerate(STAR_FACE):
        for fx in range(9):
            c = row[8 - fx if back else fx]
            if c == "." or (w < 0.5 and fx % 2):
                continue
            g.put(math.floor(cx + (fx - 4.5) * w + 0.5 * w), 5 + fy, c)
    g.outline("K")
    return g


# ---- the drop door's left half (palette machine)

HINGE = (3.0, 3.5)      # the hinge pin's centre in the frame
FLAP_LEN = 29.0         # from the hinge pin to the flap's inner end (x 32 when closed)
FLAP_THICK = 7.0
DOOR_ANGLES = [0, 4, -3, 16, 36, 56, 72, 78]


def door(k):
    """The flap turned down by DOOR_ANGLES[k] degrees about its hinge."""
    a = math.radians(DOOR_ANGLES[k])
    ca, sa = math.cos(a), math.sin(a)
    hx, hy = HINGE
    g = Grid(32, 32)
    for y in range(32):
        for x in range(32):
            # the pixel's centre in the flap's own frame (s along, t down through it)
            dx, dy = x + 0.5 - hx, y + 0.5 - hy
            s = dx * ca + dy * sa
            t = -dx * sa + dy * ca
            if s < -1.0 or s > FLAP_LEN or t < -2.5 or t > FLAP_THICK - 2.5:
                continue
            if t < -1.0:
                c = "W" if s < FLAP_LEN - 2 else "M"        # the lit top edge
            elif t < 0.5:
                c = "M"
            elif t > FLAP_THICK - 4.0:
                c = "n"                                      # the underside in shade
            else:
                # hazard stripes along the flap's face
                c = "A" if int((s + t * 0.9) // 3) % 2 == 0 else "c"
                if s > FLAP_LEN - 3:
                    c = "m"
            g.put(x, y, c)
    # rivets on the face
    for s in (8.0, 18.0):
        x = hx + s * ca - 2.0 * sa
        y = hy + s * sa + 2.0 * ca
        g.put(math.floor(x), math.floor(y), "W")
    # the hinge: a brass pin in a dark knuckle, drawn over the flap's end
    g.disc(hx, hy, 2.6, "c")
    g.disc(hx - 0.3, hy - 0.3, 1.4, "a")
    g.put(2, 2, "A")
    g.outline("K")
    return g


# ---- the double-switch monitor's left lamp (palette machine)

LAMPS = [  # rim, body, glow: dark, red dim, red, green dim, green, green flaring
    ("c", "n", None),
    ("r", "r", None),
    ("r", "R", "R"),
    ("S", "S", None),
    ("S", "g", "G"),
    ("g", "G", "W"),
]


def lamp(k):
    rim, body, glow = LAMPS[k]
    g = Grid(16, 16)
    # the housing: a steel case with a lit top, open at the right where its mirror joins
    g.round_rect(1, 2, 18, 13, 3, "m")
    g.hline(3, 15, 2, "M")
    g.vline(1, 5, 11, "M")
    g.hline(3, 15, 14, "n")
    g.box(3, 4, 15, 12, "c")
    g.hline(4, 15, 4, "K")
    # the lamp behind its glass
    g.disc(9.5, 8.5, 3.6, rim)
    g.disc(9.5, 8.5, 2.6, body)
    if glow:
        g.disc(9.0, 8.0, 1.4, glow)
        g.put(8, 7, "W")
    else:
        g.put(8, 7, "M" if k == 0 else body)
    # the screws
    g.put(3, 13, "M")
    g.outline("K")
    return g


# ---- the help point (palette machine)

QUESTION = [
    ".GGG.",
    "G...G",
    "....G",
    "...G.",
    "..G..",
    ".....",
    "..G..",
]


def helper(k):
    g = Grid(32, 32)
    # the foot and the post
    g.round_rect(9, 27, 14, 5, 2, "n")
    g.hline(10, 21, 27, "m")
    g.box(13, 21, 18, 27, "m")
    g.vline(13, 21, 26, "M")
    g.vline(18, 21, 26, "n")
    # the terminal: a steel case, its lit top and left, a keyboard ledge
    g.round_rect(3, 2, 26, 20, 3, "m")
    g.hline(5, 26, 2, "W")
    g.vline(3, 5, 18, "M")
    g.hline(5, 26, 21, "n")
    g.vline(28, 5, 18, "n")
    g.box(2, 19, 29, 21, "M")
    g.hline(2, 29, 21, "n")
    for x in range(5, 27, 3):
        g.put(x, 20, "c")
    # the screen
    g.box(6, 5, 25, 16, "s")
    g.hline(6, 25, 5, "K")
    g.vline(6, 5, 16, "K")
    # the question mark, blinking dimmer in frame 3
    ink = "S" if k == 3 else "G"
    for y, row in enumerate(QUESTION):
        for x, c in enumerate(row):
            if c != ".":
                g.put(9 + x, 7 + y, ink)
    # the lines being typed beside it, one more each frame
    for i in range(3):
        n = [3, 6, 9, 9][k] - 3 * i
        if n > 0:
            g.hline(16, 16 + min(n, 7), 8 + 2 * i, "g")
    # the cursor
    if k % 2 == 0:
        g.box(16 + min([3, 6, 9, 9][k] % 8, 7), 14, 17 + min([3, 6, 9, 9][k] % 8, 7), 14, "G")
    # the green power lamp
    g.put(24, 18, "g" if k % 2 else "G")
    g.outline("K")
    return g


def anims():
    al = AnimLines()
    al.add(1124, "loop", [(0, 60)])
    al.add(1125, "loop", [(1, 5), (0, 4), (2, 5), (0, 4)])
    al.add(1126, "once", [(1, 4), (0, 4), (2, 3), (0, 2)])
    al.add(1127, "once", [(3, 3), (4, 3), (5, 3), (6, 3)])
    al.add(1128, "loop", [(7, 6), (6, 8), (7, 60)])
    al.add(1129, "once", [(6, 4), (5, 4), (4, 4), (3, 4), (0, 2)])
    al.add(1130, "loop", [(1, 20), (2, 20)])
    al.add(1131, "loop", [(0, 60)])
    al.add(1132, "loop", [(3, 60)])
    al.add(1133, "loop", [(4, 8), (5, 8)])
    al.add(1134, "loop", TURN_ANIM)
    al.add(1135, "loop", TURN_ANIM)
    al.add(1136, "loop", [(0, 24), (1, 24), (2, 24), (3, 24)])
    return [line for _, line in sorted(al.lines)]


def main():
    for gid, name, what in POWERUPS:
        write_graphic(f"powerup_{name}", gid, "16x16", "pickups_tech",
                      [(f"turn {k}", chip(name, k)) for k in range(len(TURN))],
                      f"Power-ups: the chip that gives {what}, turning (animation 1134).\n"
                      "Drawn by tools/gfx/author_mission_props.py.")
    write_graphic("pawstar", 1011, "16x16", "pickups_tech",
                  [(f"turn {k}", pawstar(k)) for k in range(len(TURN))],
                  "Pawstars: the gold star with a paw in it, turning (animation 1135).\n"
                  "Drawn by tools/gfx/author_mission_props.py.")
    write_graphic("drop_door", 214, "32x32", "machine",
                  [(f"{DOOR_ANGLES[k]} degrees", door(k)) for k in range(len(DOOR_ANGLES))],
                  "Drop door: the left half (the right is drawn flipped), closed 0, dipping 1,\n"
                  "lifting 2, swinging down 3-6, hanging open 7.\n"
                  "Drawn by tools/gfx/author_mission_props.py.")
    write_graphic("switch_monitor_lamp", 215, "16x16", "machine",
                  [(lbl, lamp(k)) for k, lbl in enumerate(
                      ["dark", "red dim", "red", "green dim", "green", "green flaring"])],
                  "Double-switch monitor: the left lamp in its housing (the right is drawn flipped).\n"
                  "Drawn by tools/gfx/author_mission_props.py.")
    write_graphic("help_point", 216, "32x32", "machine",
                  [(f"typing {k}", helper(k)) for k in range(4)],
                  "Help point: the terminal, its screen typing beside a question mark.\n"
                  "Drawn by tools/gfx/author_mission_props.py.")
    replace_block(ANIMS, "# The two-player missions' props (tools/gfx/author_mission_props.py)", anims())


if __name__ == "__main__":
    run(main)
