#!/usr/bin/env python3
"""Draws the two players' off-screen badges into text pixel grids under
content/gfx/sprites, each 32 x 32 in its player's own palette: the hero's
(palette 0) back 40 and front 39, the robot partner's (palette 140) back
1016 and front 1015.

The back is a round badge in the player's colour with a pointer that turns
toward the player: five frames, straight up (0), up and right (1), right
(2), down and right (3) and straight down (4); the game mirrors them for
the left. The front is the plate drawn over it: the player's face (0), the
face knocked out (1), the digits 9 down to 0 (2 to 11) and the bare plate
(12). Both are centred on pixel (16, 16), so that a mirrored back lies one
pixel to the left and the front follows it there. A dark outline and a pale
plate keep the badge readable over dark and light grounds alike.

Run once by hand (/usr/bin/python3 tools/gfx/author_offscreen_badges.py);
it rewrites only its own files, which are the sources from then on. The
build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic  # noqa: E402

CX, CY = 16.5, 16.5  # the badge's centre: pixel (16, 16)
BODY_R = 10.0
PLATE_R = 7.8
ANGLES = [0, 50, 90, 130, 180]  # the pointer, degrees clockwise from up

# Legends. Palette 0 (the hero): o outline, b d B jacket mid, shadow, light,
# S s z skin light, mid, shadow, h hair, Y yellow, W white, n slate.
# Palette 140 (the robot): o outline, g v G mint mid, shadow, light,
# L M l metal light, mid, dark, J visor, c light blue, A yellow, W white.
HERO = {"mid": "b", "shadow": "d", "light": "B", "tip": "Y", "plate": "W", "ink": "o", "rim": "n"}
ROBOT = {"mid": "g", "shadow": "v", "light": "G", "tip": "A", "plate": "W", "ink": "o", "rim": "l"}

DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
}


def within(x, y, r):
    return (x + 0.5 - CX) ** 2 + (y + 0.5 - CY) ** 2 <= r * r


def back(colours, degrees):
    """The badge and its pointer toward `degrees`."""
    g = Grid(32, 32)
    a = math.radians(degrees)
    ux, uy = math.sin(a), -math.cos(a)  # toward the player
    px_, py_ = -uy, ux  # across the pointer
    tip = (CX + ux * 15.4, CY + uy * 15.4)
    base = 4.0
    left = (CX + ux * base + px_ * 8.0, CY + uy * base + py_ * 8.0)
    right = (CX + ux * base - px_ * 8.0, CY + uy * base - py_ * 8.0)
    g.poly([tip, left, right], colours["mid"])
    g.disc(CX, CY, BODY_R, colours["mid"])
    # shading: lit from the top left, the lower right in shadow
    for y in range(32):
        for x in range(32):
            if g.get(x, y) != colours["mid"]:
                continue
            dx, dy = x + 0.5 - CX, y + 0.5 - CY
            side = (dx + dy) / math.sqrt(2)
            if within(x, y, BODY_R) and side > 5.5:
                g.put(x, y, colours["shadow"])
            elif within(x, y, BODY_R) and side < -6.5:
                g.put(x, y, colours["light"])
    # the pointer's point in the bright accent, so the way reads at a glance
    for y in range(32):
        for x in range(32):
            if g.get(x, y) == ".":
                continue
            d = (x + 0.5 - CX) * ux + (y + 0.5 - CY) * uy
            if d > 11.5:
                g.put(x, y, colours["tip"])
    # a dark ring where the plate sits, so the front always has an edge
    g.outline(colours["ink"])
    return g


def plate(colours, fill):
    g = Grid(32, 32)
    g.disc(CX, CY, PLATE_R, fill)
    g.outline(colours["ink"])
    return g


def hero_face(dead):
    g = plate(HERO, "S")
    # cheek shadow at the lower right
    for y in range(32):
        for x in range(32):
            if g.get(x, y) == "S" and (x + 0.5 - CX) + (y + 0.5 - CY) > 7.5:
                g.put(x, y, "s")
    # hair across the top, a fringe over the brow
    for y in range(32):
        for x in range(32):
            if g.get(x, y) in ("S", "s") and y <= 11:
                g.put(x, y, "h")
    for x in (11, 13, 14, 18, 19, 21):
        g.put(x, 12, "h")
    g.hline(13, 19, 9, "y")  # a lit strand
    if dead:
        for ex in (13, 19):
            for d in (-1, 0, 1):
                g.put(ex + d, 15 + d, "o")
                g.put(ex + d, 15 - d, "o")
        g.hline(14, 18, 20, "z")
        g.put(18, 21, "z")
    else:
        for ex in (13, 19):
            g.box(ex, 14, ex, 16, "o")
            g.put(ex, 14, "W")
        g.hline(14, 18, 20, "z")
        g.put(13, 19, "z")
        g.put(19, 19, "z")
    return g


def robot_face(dead):
    g = plate(ROBOT, "L")
    for y in range(32):
        for x in range(32):
            if g.get(x, y) == "L" and (x + 0.5 - CX) + (y + 0.5 - CY) > 7.5:
                g.put(x, y, "M")
    # the visor band and the antenna stub
    g.box(10, 13, 22, 17, "J")
    g.hline(11, 21, 13, "l")
    g.box(16, 8, 16, 9, "l")
    g.put(16, 9, "A")
    if dead:
        for ex in (13, 19):
            for d in (-1, 0, 1):
                g.put(ex + d, 15 + d, "R")
                g.put(ex + d, 15 - d, "R")
    else:
        for ex in (12, 18):
            g.box(ex, 14, ex + 2, 16, "c")
            g.put(ex, 14, "W")
    g.hline(14, 18, 21, "l")  # the grille
    g.hline(14, 18, 20, "M")
    return g


def digit(colours, ch):
    g = plate(colours, colours["plate"])
    rows = DIGITS[ch]
    x0, y0 = 13, 11  # 6 x 10 pixels, two per font pixel
    for j, row in enumerate(rows):
        for i, c in enumerate(row):
            if c == "#":
                g.box(x0 + 2 * i, y0 + 2 * j, x0 + 2 * i + 1, y0 + 2 * j + 1, colours["ink"])
    return g


def fronts(colours, face):
    frames = [("face", face(False)), ("knocked out", face(True))]
    frames += [(f"digit {d}", digit(colours, str(d))) for d in range(9, -1, -1)]
    frames.append(("blank", plate(colours, colours["plate"])))
    return frames


def backs(colours):
    names = ["up", "up and right", "right", "down and right", "down"]
    return [(n, back(colours, a)) for n, a in zip(names, ANGLES)]


def main():
    write_graphic("offscreen_badge_hero_front", 39, "32x32", "player", fronts(HERO, hero_face),
                  "The hero's off-screen badge, front: face, knocked out, digits 9 to 0, blank.\n"
                  "Drawn by tools/gfx/author_offscreen_badges.py.")
    write_graphic("offscreen_badge_hero_back", 40, "32x32", "player", backs(HERO),
                  "The hero's off-screen badge, back: the pointer up, up-right, right, down-right, down.\n"
                  "Drawn by tools/gfx/author_offscreen_badges.py.")
    write_graphic("offscreen_badge_robot_front", 1015, "32x32", "second_player_00", fronts(ROBOT, robot_face),
                  "The robot partner's off-screen badge, front: face, knocked out, digits 9 to 0, blank.\n"
                  "Drawn by tools/gfx/author_offscreen_badges.py.")
    write_graphic("offscreen_badge_robot_back", 1016, "32x32", "second_player_00", backs(ROBOT),
                  "The robot partner's off-screen badge, back: the pointer up, up-right, right, down-right, down.\n"
                  "Drawn by tools/gfx/author_offscreen_badges.py.")


if __name__ == "__main__":
    run(main)
