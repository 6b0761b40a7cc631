#!/usr/bin/env python3
"""Draws the friend cards' pictures once into content/gfx/sprites: for each
friend with a picture, a keepsake that tells who they are (the astronomer's
star, the mechanic's wrench, the digger's light bulb ...), 32 x 32 in two frames
(the keepsake bobs by a pixel), in the colours of the friend's portrait, so
the card's picture and portrait share one palette bank. Writes the sprites,
the animations (anims.txt) and the manifest lines of graphics 1100 + id and
animations 49 + id. Run it again after changing a keepsake; the grids are
its output.

Each keepsake is made of filled shapes, each shaded from one ramp of the
portrait's palette: a 1-pixel outline in the ramp's darkest tone, light from
the top left, shade to the bottom right."""
import math
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import ANIMS, MANIFEST, Grid, fill, read_legend, rimmed, run, write_graphic  # noqa: E402
from gfxtool.scenery.friendcards import PORTRAITS  # noqa: E402

# Ramps by palette index (portrait palettes share their layout): outline,
# shade, fill, light.
SKIN = (1, 2, 3, 4)
ACCENT = (5, 6, 7, 8)
METAL = (10, 2, 3, 13)
WHITE = (10, 3, 9, 9)
DARK = (15, 10, 6, 7)
SKY = (10, 6, 12, 9)
RED = (10, 11, 14, 13)
GLINT = 13


# ---------------------------------------------------------------- shapes

def disc(cx, cy, r):
    return {(x, y) for x in range(32) for y in range(32) if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r * 0.6}


def ellipse(cx, cy, rx, ry):
    return {(x, y) for x in range(32) for y in range(32) if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.05}


def rect(x0, y0, x1, y1):
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}


def poly(pts):
    out = set()
    for y in range(32):
        for x in range(32):
            px, py = x + 0.5, y + 0.5
            inside = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            if inside:
                out.add((x, y))
    return out


def thick_line(x0, y0, x1, y1, w):
    out = set()
    n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for k in range(n + 1):
        t = k / n
        out |= disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w / 2)
    return out


def star(cx, cy, r_out, r_in, points=5, turn=-math.pi / 2):
    pts = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = turn + k * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def heart(cx, cy, s):
    out = set()
    for y in range(32):
        for x in range(32):
            dx, dy = (x + 0.5 - cx) / s, -((y + 0.5 - cy) / s)
            if (dx * dx + dy * dy - 1) ** 3 - dx * dx * dy ** 3 <= 0:
                out.add((x, y))
    return out


# ---------------------------------------------------------------- keepsakes

def k_star(p):
    rimmed(p, star(16, 16, 13, 6), ACCENT)
    p.put(12, 11, GLINT)
    rimmed(p, star(26, 5, 4, 2, 4, 0), WHITE)


def k_wrench(p):
    rimmed(p, thick_line(9, 23, 21, 11, 5), METAL)
    head = disc(22, 9, 6) - disc(25, 6, 3) - rect(24, 3, 31, 8)
    rimmed(p, head, METAL)
    rimmed(p, rect(5, 24, 9, 28) & disc(8, 25, 4), ACCENT)


def k_apple(p):
    rimmed(p, disc(12, 18, 8) | disc(20, 18, 8) | disc(16, 21, 9), RED)
    rimmed(p, thick_line(16, 10, 17, 5, 2), SKIN)
    rimmed(p, ellipse(22, 7, 5, 2), ACCENT)
    p.put(11, 15, GLINT)


def k_compass(p):
    rimmed(p, disc(16, 17, 12), METAL)
    rimmed(p, disc(16, 17, 9), WHITE)
    rimmed(p, poly([(16, 9), (19, 17), (16, 25), (13, 17)]) - rect(0, 17, 31, 31), RED)
    rimmed(p, poly([(16, 25), (19, 17), (13, 17)]), DARK)
    rimmed(p, rect(14, 3, 18, 6), METAL)


def k_mic(p):
    rimmed(p, ellipse(16, 9, 6, 7), METAL)
    rimmed(p, rect(14, 16, 18, 27), ACCENT)
    rimmed(p, rect(9, 27, 23, 29), ACCENT)
    for y in (6, 9, 12):
        fill(p, {(x, y) for x in range(12, 21)}, 2)


def k_brush(p):
    rimmed(p, thick_line(7, 26, 19, 14, 4), SKIN)
    rimmed(p, rect(18, 9, 23, 15) & thick_line(17, 15, 23, 9, 7), METAL)
    rimmed(p, poly([(21, 6), (27, 2), (29, 4), (25, 10)]), ACCENT)
    rimmed(p, disc(8, 8, 3), RED)


def k_gem(p):
    rimmed(p, poly([(8, 12), (12, 6), (20, 6), (24, 12), (16, 27)]), ACCENT)
    fill(p, {(x, 12) for x in range(9, 24)}, 6)
    fill(p, thick_line(13, 7, 11, 11, 1), 8)
    p.put(12, 9, GLINT)
    rimmed(p, star(26, 22, 4, 1, 4, 0), WHITE)


def k_moons(p):
    rimmed(p, disc(13, 14, 10) - disc(18, 10, 9), WHITE)
    rimmed(p, disc(24, 24, 5), ACCENT)
    rimmed(p, star(25, 6, 3, 1, 4, 0), WHITE)


def k_battery(p):
    rimmed(p, rect(7, 9, 25, 27), METAL)
    rimmed(p, rect(12, 5, 20, 9), METAL)
    rimmed(p, rect(10, 18, 22, 24), ACCENT)
    rimmed(p, poly([(17, 11), (12, 19), (16, 19), (14, 25), (21, 16), (17, 16), (19, 11)]), RED)


def k_map(p):
    rimmed(p, poly([(4, 8), (12, 5), (20, 8), (28, 5), (28, 25), (20, 28), (12, 25), (4, 28)]), SKIN)
    fill(p, thick_line(8, 22, 14, 15, 1) | thick_line(14, 15, 21, 18, 1), 10)
    rimmed(p, disc(23, 14, 3), RED)


def k_ball(p):
    rimmed(p, disc(16, 16, 11), ACCENT)
    rimmed(p, disc(16, 16, 11) & (rect(0, 13, 31, 18)), WHITE)
    rimmed(p, disc(16, 16, 3), RED)
    p.put(11, 9, GLINT)


def k_shield(p):
    rimmed(p, poly([(6, 5), (26, 5), (26, 15), (16, 28), (6, 15)]), METAL)
    rimmed(p, poly([(9, 8), (23, 8), (23, 15), (16, 24), (9, 15)]), ACCENT)
    rimmed(p, star(16, 14, 5, 2), WHITE)


def k_scales(p):
    rimmed(p, rect(15, 6, 17, 26), METAL)
    rimmed(p, rect(10, 26, 22, 28), METAL)
    rimmed(p, rect(5, 8, 27, 9), METAL)
    for x in (7, 25):
        rimmed(p, ellipse(x, 17, 5, 2) - rect(0, 0, 31, 16), ACCENT)
        fill(p, thick_line(x, 10, x - 4, 17, 1) | thick_line(x, 10, x + 4, 17, 1), 10)


def k_cup(p):
    rimmed(p, poly([(8, 8), (24, 8), (22, 28), (10, 28)]), SKY)
    rimmed(p, poly([(9, 12), (23, 12), (21, 27), (11, 27)]), ACCENT)
    rimmed(p, thick_line(20, 2, 17, 14, 2), RED)
    rimmed(p, disc(12, 7, 3), RED)


def k_leaf(p):
    rimmed(p, ellipse(16, 14, 8, 12), ACCENT)
    fill(p, thick_line(16, 4, 16, 28, 1), 5)
    rimmed(p, rect(15, 26, 17, 30), SKIN)


def k_tower(p):
    for k, y in enumerate((22, 15, 8)):
        w = 10 - k * 2
        rimmed(p, rect(16 - w, y, 16 + w, y + 6), SKIN if k % 2 == 0 else ACCENT)
    rimmed(p, poly([(16, 1), (21, 8), (11, 8)]), RED)


def k_beetle(p):
    rimmed(p, ellipse(16, 18, 9, 10), ACCENT)
    rimmed(p, disc(16, 7, 4), DARK)
    fill(p, thick_line(16, 10, 16, 27, 1), 5)
    for y in (13, 18, 23):
        fill(p, thick_line(7, y, 3, y + 2, 1) | thick_line(25, y, 29, y + 2, 1), 10)
    p.put(12, 13, GLINT)


def k_axe(p):
    rimmed(p, thick_line(9, 28, 21, 6, 3), SKIN)
    rimmed(p, poly([(17, 5), (27, 2), (29, 12), (21, 13)]), METAL)


def k_bone(p):
    rimmed(p, thick_line(9, 22, 23, 10, 5) | disc(7, 21, 3) | disc(10, 25, 3) | disc(22, 7, 3) | disc(26, 11, 3), WHITE)


def k_note(p):
    rimmed(p, ellipse(10, 24, 5, 4) | ellipse(23, 21, 5, 4), ACCENT)
    rimmed(p, rect(13, 6, 15, 23) | rect(26, 4, 28, 20), ACCENT)
    rimmed(p, poly([(13, 5), (28, 2), (28, 7), (13, 10)]), ACCENT)


def k_fluff(p):
    blob = set()
    for a in range(10):
        ang = a * math.pi / 5
        blob |= disc(16 + 8 * math.cos(ang), 17 + 7 * math.sin(ang), 5)
    rimmed(p, blob | disc(16, 17, 8), WHITE)
    rimmed(p, disc(12, 16, 1) | disc(20, 16, 1), DARK)


def k_carrot(p):
    rimmed(p, poly([(10, 9), (22, 9), (17, 30), (15, 30)]), RED)
    for y in (14, 19, 24):
        fill(p, {(x, y) for x in range(13, 18)}, 11)
    rimmed(p, ellipse(12, 5, 3, 5) | ellipse(20, 5, 3, 5) | ellipse(16, 4, 3, 5), ACCENT)


def k_bulb(p):
    rimmed(p, disc(16, 13, 9), WHITE)
    rimmed(p, rect(12, 21, 20, 27), METAL)
    fill(p, thick_line(14, 13, 16, 17, 1) | thick_line(18, 13, 16, 17, 1), 14)
    for a in range(6):
        ang = -math.pi + a * math.pi / 5
        p.put(int(16 + 13 * math.cos(ang)), int(13 + 12 * math.sin(ang)), GLINT)


def k_sprout(p):
    rimmed(p, poly([(8, 20), (24, 20), (22, 29), (10, 29)]), SKIN)
    rimmed(p, thick_line(16, 20, 16, 10, 2), ACCENT)
    rimmed(p, ellipse(11, 9, 5, 3) | ellipse(21, 7, 5, 3), ACCENT)


def k_cactus_sprout(p):
    # A small cactus of Caspen's kind in a clay pot.
    rimmed(p, poly([(8, 20), (24, 20), (22, 29), (10, 29)]), ACCENT)
    rimmed(p, rect(13, 6, 19, 20) | rect(8, 10, 10, 17) | rect(8, 15, 13, 17) | rect(22, 8, 24, 14)
           | rect(19, 12, 24, 14), SKIN)


def k_potion(p):
    rimmed(p, disc(16, 20, 9), SKY)
    rimmed(p, disc(16, 20, 9) & rect(0, 18, 31, 31), ACCENT)
    rimmed(p, rect(13, 5, 19, 12), SKY)
    rimmed(p, rect(12, 2, 20, 5), SKIN)
    p.put(12, 16, GLINT)


def k_gift(p):
    rimmed(p, rect(6, 13, 26, 28), ACCENT)
    rimmed(p, rect(5, 9, 27, 13), ACCENT)
    rimmed(p, rect(14, 9, 18, 28), RED)
    rimmed(p, ellipse(12, 7, 4, 3) | ellipse(20, 7, 4, 3), RED)


def k_candle(p):
    rimmed(p, rect(11, 14, 21, 28), WHITE)
    rimmed(p, ellipse(16, 28, 10, 2), METAL)
    rimmed(p, poly([(16, 3), (20, 10), (16, 13), (12, 10)]), RED)
    p.put(16, 9, GLINT)


def k_drum(p):
    rimmed(p, rect(6, 12, 26, 26) | ellipse(16, 26, 10, 3), ACCENT)
    rimmed(p, ellipse(16, 12, 10, 3), WHITE)
    rimmed(p, thick_line(5, 4, 13, 10, 2) | thick_line(27, 4, 19, 10, 2), SKIN)


def k_bell(p):
    rimmed(p, poly([(10, 8), (22, 8), (26, 24), (6, 24)]) | disc(16, 9, 6), ACCENT)
    rimmed(p, disc(16, 26, 3), METAL)
    rimmed(p, rect(15, 1, 17, 4), METAL)


def k_rock(p):
    rimmed(p, disc(16, 18, 10), METAL)
    p.put(12, 13, GLINT)
    rimmed(p, disc(26, 8, 3), METAL)


def k_cookie(p):
    rimmed(p, disc(16, 16, 12), SKIN)
    for x, y in ((11, 11), (19, 10), (14, 18), (22, 19), (10, 22), (17, 24)):
        fill(p, rect(x, y, x + 1, y + 1), 1)


def k_lantern(p):
    rimmed(p, rect(10, 10, 22, 26), METAL)
    rimmed(p, rect(12, 12, 20, 24), WHITE)
    rimmed(p, disc(16, 19, 3), RED)
    rimmed(p, rect(13, 5, 19, 9) | rect(9, 26, 23, 28), METAL)


def k_paw(p):
    rimmed(p, ellipse(16, 21, 8, 7), ACCENT)
    for x, y in ((8, 11), (13, 7), (19, 7), (24, 11)):
        rimmed(p, disc(x, y, 3), ACCENT)


def k_key(p):
    rimmed(p, disc(10, 10, 7) - disc(10, 10, 3), ACCENT)
    rimmed(p, thick_line(14, 14, 26, 26, 3), ACCENT)
    rimmed(p, rect(20, 24, 23, 28) | rect(25, 20, 28, 23), ACCENT)


def k_pot(p):
    rimmed(p, ellipse(16, 20, 12, 9) - rect(0, 0, 31, 13), METAL)
    rimmed(p, ellipse(16, 14, 12, 3), DARK)
    rimmed(p, rect(1, 15, 5, 17) | rect(27, 15, 31, 17), METAL)
    for x in (11, 17, 22):
        fill(p, thick_line(x, 10, x + 1, 3, 1), 9)


def k_spoon(p):
    rimmed(p, ellipse(11, 10, 6, 8), METAL)
    rimmed(p, thick_line(14, 17, 25, 29, 3), METAL)
    p.put(9, 7, GLINT)


def k_pillow(p):
    rimmed(p, ellipse(16, 19, 14, 8), WHITE)
    for x, y, s in ((20, 4, 3), (25, 8, 2)):
        fill(p, rect(x, y, x + s, y) | rect(x, y + s, x + s, y + s) | thick_line(x + s, y, x, y + s, 1), 6)


def k_harp(p):
    rimmed(p, thick_line(8, 28, 8, 5, 3) | thick_line(8, 5, 25, 12, 3) | thick_line(8, 28, 25, 28, 3), ACCENT)
    for x in range(11, 25, 3):
        fill(p, thick_line(x, 7 + (x - 8) * 7 // 17, x, 27, 1), 13)


def k_rocket(p):
    rimmed(p, ellipse(16, 14, 6, 12), WHITE)
    rimmed(p, poly([(10, 18), (4, 27), (11, 25)]) | poly([(22, 18), (28, 27), (21, 25)]), RED)
    rimmed(p, disc(16, 12, 3), SKY)
    rimmed(p, poly([(13, 26), (19, 26), (16, 31)]), RED)


def k_heart(p):
    rimmed(p, heart(16, 15, 10), RED)
    p.put(11, 10, GLINT)


def k_bubble(p):
    rimmed(p, ellipse(16, 13, 13, 9) | poly([(9, 19), (7, 29), (15, 21)]), WHITE)
    for x in (10, 16, 22):
        fill(p, disc(x, 13, 1), 10)


def k_book(p):
    rimmed(p, rect(6, 6, 25, 27), ACCENT)
    rimmed(p, rect(9, 8, 24, 25), WHITE)
    rimmed(p, rect(6, 6, 9, 27), ACCENT)
    for y in (12, 16, 20):
        fill(p, {(x, y) for x in range(12, 22)}, 3)


def k_house(p):
    rimmed(p, rect(8, 15, 24, 28), SKIN)
    rimmed(p, poly([(4, 16), (16, 5), (28, 16)]), RED)
    rimmed(p, rect(14, 21, 18, 28), ACCENT)
    rimmed(p, rect(19, 18, 22, 20), SKY)


def k_horn(p):
    rimmed(p, poly([(4, 13), (12, 13), (24, 5), (28, 5), (28, 25), (24, 25), (12, 17), (4, 17)]), ACCENT)
    rimmed(p, ellipse(27, 15, 3, 10), DARK)
    for x, y in ((5, 6), (8, 24)):
        p.put(x, y, GLINT)


def k_sun(p):
    for a in range(8):
        ang = a * math.pi / 4
        rimmed(p, thick_line(16 + 9 * math.cos(ang), 16 + 9 * math.sin(ang),
                          16 + 14 * math.cos(ang), 16 + 14 * math.sin(ang), 2), WHITE)
    rimmed(p, disc(16, 16, 8), RED)
    p.put(13, 12, GLINT)


def k_pan(p):
    rimmed(p, disc(13, 17, 10), DARK)
    rimmed(p, thick_line(21, 12, 30, 5, 3), SKIN)
    rimmed(p, ellipse(13, 16, 5, 3), WHITE)
    rimmed(p, disc(13, 16, 2), ACCENT)


def k_feather(p):
    rimmed(p, poly([(24, 3), (28, 6), (14, 24), (8, 22)]) | ellipse(19, 12, 6, 9), ACCENT)
    fill(p, thick_line(25, 5, 7, 28, 1), 5)


def k_bolt(p):
    rimmed(p, poly([(18, 2), (7, 18), (15, 18), (12, 30), (25, 12), (17, 12), (21, 2)]), ACCENT)


def k_cake(p):
    rimmed(p, rect(6, 16, 26, 28), SKIN)
    rimmed(p, rect(6, 13, 26, 17), WHITE)
    rimmed(p, rect(6, 21, 26, 22), ACCENT)
    rimmed(p, rect(15, 6, 17, 12), WHITE)
    rimmed(p, disc(16, 4, 2), RED)


def k_cloud(p):
    rimmed(p, disc(10, 15, 6) | disc(17, 11, 8) | disc(24, 15, 6) | rect(8, 15, 25, 20), METAL)
    for x in (10, 16, 22):
        fill(p, thick_line(x, 23, x - 2, 28, 1), 12)


def k_flag(p):
    rimmed(p, rect(8, 3, 10, 29), METAL)
    rimmed(p, poly([(11, 4), (27, 9), (11, 15)]), ACCENT)
    rimmed(p, ellipse(9, 29, 5, 2), SKIN)


def k_egg(p):
    rimmed(p, ellipse(16, 17, 9, 12), WHITE)
    for x, y in ((12, 12), (19, 16), (14, 22)):
        fill(p, disc(x, y, 1.5), 7)


def k_atom(p):
    for rot in range(3):
        a = rot * math.pi / 3
        ring = set()
        for k in range(80):
            t = k * 2 * math.pi / 80
            x, y = 12 * math.cos(t), 5 * math.sin(t)
            ring.add((round(16 + x * math.cos(a) - y * math.sin(a)), round(16 + x * math.sin(a) + y * math.cos(a))))
        fill(p, ring, 6)
    rimmed(p, disc(16, 16, 3), RED)


KEEPSAKES = {
    0: ("a star", k_star), 1: ("a wrench", k_wrench), 2: ("an apple for the camp", k_apple), 3: ("a heart", k_heart),
    4: ("a microphone", k_mic), 5: ("a light bulb", k_bulb), 6: ("a pillow", k_pillow), 7: ("two moons", k_moons),
    8: ("a parcel", k_gift), 9: ("a battery", k_battery), 10: ("a candle", k_candle), 11: ("a lantern", k_lantern),
    12: ("a shield", k_shield), 13: ("a toy ball", k_ball), 14: ("a snack", k_apple), 15: ("a frying pan", k_pan),
    16: ("a box of stock", k_gift), 17: ("a flag", k_flag), 18: ("a warning", k_bubble), 19: ("a bone", k_bone),
    20: ("a feather", k_feather), 21: ("a pooki biscuit", k_cookie), 22: ("a high-score star", k_star),
    23: ("a sprout", k_sprout), 24: ("a warning horn", k_horn), 25: ("an herb", k_sprout), 26: ("a game manual", k_book),
    27: ("a potion", k_potion), 28: ("a bounty star", k_star), 29: ("a magic herb", k_sprout), 30: ("a leaf", k_leaf),
    34: ("a shield", k_shield), 35: ("a note", k_note), 36: ("a cookie", k_cookie), 37: ("a cactus sprout", k_cactus_sprout),
    38: ("a paw", k_paw), 39: ("a key", k_key), 40: ("a stew pot", k_pot), 41: ("a spoon", k_spoon),
    42: ("a spark", k_bolt), 43: ("a harp", k_harp), 44: ("a rocket", k_rocket), 45: ("a wrench", k_wrench),
    46: ("a pillow", k_pillow), 47: ("a paintbrush", k_brush), 48: ("a house", k_house), 49: ("a rating star", k_star),
    50: ("a party horn", k_horn), 51: ("a rocket", k_rocket), 52: ("a shield", k_shield), 53: ("a hero's star", k_star),
    54: ("a pan", k_pan), 55: ("a power gem", k_gem), 56: ("a feather", k_feather), 57: ("a lightning bolt", k_bolt),
    59: ("a rock", k_rock), 60: ("a cake", k_cake), 61: ("a rain cloud", k_cloud), 62: ("a flag", k_flag),
    63: ("an orange", k_apple), 64: ("a pirate flag", k_flag), 65: ("a laser spark", k_bolt),
}


ANIMS_HEADING = "# The friend cards' pictures bobbing (tools/gfx/author_friend_pictures.py)\n"


def main():
    manifest = MANIFEST.read_text()
    anims = ANIMS.read_text()
    for friend, (what, draw) in KEEPSAKES.items():
        palette = f"portrait_{PORTRAITS[friend]}"
        p = Grid(32, 32, clear=0)
        draw(p)
        graphic, anim = 1100 + friend, 49 + friend
        name = f"friend_picture_{friend:02d}"
        write_graphic(name, graphic, "32x32", palette, [("", p), ("", p.shifted(0, -1))],
                      f"The friend card's picture of friend {friend}: {what}, in the portrait's colours.\n"
                      "Drawn by tools/gfx/author_friend_pictures.py.", legend=read_legend(palette))
        manifest = re.sub(
            rf"^gfx {graphic} \S+ .*$",
            f"gfx {graphic} art source=sprites/{name}.gfx size=32x32 frames=2 -- "
            f"Friend card popup: the card picture of friend {friend}, {what}",
            manifest, flags=re.M)
        manifest = re.sub(
            rf"^anim {anim} \S+ .*$",
            f"anim {anim} art -- Friend card popup: the card picture of friend {friend} bobbing (frames 0-1)",
            manifest, flags=re.M)
        line = f"anim {anim} loop 0:29 1:29"
        if re.search(rf"^anim {anim} ", anims, flags=re.M):
            anims = re.sub(rf"^anim {anim} .*$", line, anims, flags=re.M)
        else:
            anims = anims.replace(ANIMS_HEADING, ANIMS_HEADING + line + "\n", 1) if ANIMS_HEADING in anims \
                else anims + line + "\n"
    MANIFEST.write_text(manifest)
    ANIMS.write_text(anims)


if __name__ == "__main__":
    run(main)
