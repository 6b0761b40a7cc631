#!/usr/bin/env python3
"""Draws, once, the sprite sources of the new game's opening scenes into
content/gfx/sprites and content/gfx/palettes (the grids are the sources
from then on):

- the hero's ship in flight (graphics 517-520, the parked ship's palette
  62): the white hull with the red stripe and the blue canopy, nose to the
  right, seen large; nine frames of its hover, cut into four 64 x 64
  pieces that the scene lays at (0, 0), (64, 0), (16, 64) and (80, 64);
- the friend's crop ship (graphics 521-523): a stubby bronze hull with
  two engine pods and violet lamps, eight frames of its hover, cut into a
  64 x 64 body (522), the 32 x 64 nose with the cockpit (523, its own
  palette) and the 64 x 32 keel (521) at (0, 0), (64, 0) and (24, 64);
- the afterburners (graphic 524): two flickers of the hero's white-hot
  flame, then two of the crop ship's violet one, each pointing left from
  the middle of the right edge.

    python3 tools/gfx/author_opening.py

Rewrites only these files and their palettes."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic, write_palette  # noqa: E402


def cut(g, x, y, w, h):
    return ["".join(g.px[yy][x:x + w]) for yy in range(y, y + h)]


def shade_poly(g, pts, fill):
    g.poly(pts, fill)


# ---------------------------------------------------------------- the hero's ship

# Palette 62 (palShip): K outline, d m l L W hull, r R stripe, c C b B canopy,
# y lamp, o w engine heat.
HERO_BOB = [0, 1, 2, 2, 2, 2, 1, 0, -1]


def hero_frame(n):
    """The ship on a 144 x 128 canvas; the rear nozzle sits about (24, 78)."""
    g = Grid(144, 128)
    dy = HERO_BOB[n]

    def P(pts):
        return [(x, y + dy) for x, y in pts]

    # The tail fin, raked back.
    g.poly(P([(34, 66), (40, 38), (52, 36), (70, 66)]), "l")
    g.poly(P([(40, 62), (44, 40), (50, 39), (48, 62)]), "L")
    g.poly(P([(52, 38), (56, 37), (72, 64), (66, 64)]), "m")
    # The lower wing, behind the hull.
    g.poly(P([(50, 92), (104, 92), (92, 108), (60, 108)]), "m")
    g.poly(P([(58, 104), (92, 104), (90, 108), (60, 108)]), "d")
    # The hull: a long teardrop, nose to the right.
    hull = [(22, 70), (36, 62), (70, 60), (96, 58), (118, 60), (134, 66), (141, 74), (136, 82),
            (118, 90), (80, 96), (40, 96), (26, 90), (20, 80)]
    g.poly(P(hull), "l")
    # Light from the top left: the upper third lit, the belly in shade.
    g.poly(P([(24, 70), (36, 63), (70, 61), (96, 59), (118, 61), (132, 67), (128, 70), (96, 66), (40, 68)]), "L")
    g.poly(P([(40, 64), (96, 61), (100, 63), (42, 66)]), "W")
    g.poly(P([(26, 88), (40, 95), (80, 95), (118, 89), (130, 84), (120, 86), (80, 90), (40, 90)]), "m")
    g.poly(P([(32, 93), (80, 96), (110, 92), (80, 94)]), "d")
    # The red stripe along the side, glinting at the front.
    g.poly(P([(30, 78), (118, 74), (136, 76), (120, 80), (30, 84)]), "r")
    g.poly(P([(96, 75), (118, 74), (134, 76), (118, 77), (96, 77)]), "R")
    # The canopy on top towards the nose.
    g.poly(P([(92, 60), (100, 50), (114, 49), (126, 56), (130, 64), (118, 62), (96, 61)]), "C")
    g.poly(P([(96, 60), (102, 52), (112, 51), (118, 56), (104, 58)]), "b")
    g.poly(P([(102, 53), (108, 52), (104, 56)]), "B")
    g.poly(P([(118, 60), (128, 62), (130, 64), (118, 62)]), "c")
    # The engine pod at the back and its glowing nozzle.
    g.poly(P([(16, 70), (30, 68), (32, 90), (16, 88)]), "m")
    g.poly(P([(16, 70), (30, 68), (30, 72), (16, 74)]), "L")
    g.poly(P([(12, 73), (18, 72), (18, 86), (12, 85)]), "d")
    g.rect(13, 75 + dy, 4, 9, "o")
    g.rect(14, 77 + dy, 2, 5, "w")
    # Panel lines, a lamp and a port hole.
    for x in (56, 78):
        g.vline(x, 64 + dy, 76 + dy, "m")
    g.disc(70, 71 + dy, 2.5, "c")
    g.put(69, 70 + dy, "b")
    lamp = "y" if n % 3 else "w"
    g.rect(132, 72 + dy, 3, 2, lamp)
    g.outline("K")
    return g


def hero_pieces():
    frames = [hero_frame(n) for n in range(9)]
    places = {520: (0, 0), 519: (64, 0), 518: (16, 64), 517: (80, 64)}
    for gid, (x, y) in places.items():
        rows = [(f"hover {n}", cut(g, x, y, 64, 64)) for n, g in enumerate(frames)]
        write_graphic(f"opening_hero_{gid}", gid, "64x64", "ship", rows,
                      f"The hero's ship in flight, the piece at ({x}, {y}) of the whole ship;\n"
                      "nine frames of its hover. Drawn by tools/gfx/author_opening.py.")


# ---------------------------------------------------------------- the crop ship

CROP_PAL = [
    (".", "#ff00ff"),
    ("K", "#2a1810"),   # 1 outline
    ("d", "#5a3a20"),   # 2 bronze, deep
    ("m", "#8a5a30"),   # 3 bronze, shade
    ("l", "#b88048"),   # 4 bronze
    ("L", "#e0b070"),   # 5 bronze, lit
    ("W", "#f8e0a0"),   # 6 highlight
    ("g", "#505868"),   # 7 metal, shade
    ("G", "#8890a0"),   # 8 metal
    ("v", "#6030a0"),   # 9 violet
    ("V", "#a060e0"),   # 10 violet glow
    ("p", "#e0b0ff"),   # 11 violet light
    ("c", "#183050"),   # 12 glass, dark
    ("C", "#2c5c88"),   # 13 glass
    ("B", "#a8e0f0"),   # 14 glass glint
]
# The nose's own palette: the same bronze and glass, no engine colours.
NOSE_PAL = [CROP_PAL[i] for i in (0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14)] + [("y", "#f8d878")]

CROP_BOB = [0, -1, -1, 0, 1, 2, 3, 2]


def crop_frame(n):
    """The crop ship on a 96 x 96 canvas: engines at about (14, 34) and
    (40, 56), nose at the right."""
    g = Grid(96, 96)
    dy = CROP_BOB[n]

    def P(pts):
        return [(x, y + dy) for x, y in pts]

    # The upper engine pod, further away, darker.
    g.poly(P([(12, 28), (40, 24), (44, 40), (12, 40)]), "m")
    g.poly(P([(12, 28), (40, 24), (41, 28), (12, 31)]), "l")
    g.rect(9, 29 + dy, 4, 10, "g")
    # The body: a round-bellied hull.
    body = [(26, 30), (44, 18), (66, 14), (84, 20), (94, 34), (92, 48), (80, 60), (56, 68), (34, 66), (24, 52)]
    g.poly(P(body), "l")
    g.poly(P([(28, 30), (44, 19), (66, 15), (82, 21), (74, 26), (56, 24), (40, 30)]), "L")
    g.poly(P([(46, 20), (64, 17), (60, 20), (48, 22)]), "W")
    g.poly(P([(26, 52), (34, 65), (56, 67), (80, 59), (88, 52), (70, 58), (50, 60), (34, 58)]), "m")
    # A band of violet lamps round the middle.
    g.poly(P([(26, 42), (90, 40), (92, 44), (26, 47)]), "d")
    for k, x in enumerate(range(32, 88, 9)):
        on = (k + n) % 4 != 0
        g.rect(x, 42 + dy, 3, 3, "V" if on else "v")
        if on:
            g.put(x + 1, 43 + dy, "p")
    # The lower engine pod, nearer, brighter.
    g.poly(P([(36, 50), (64, 48), (66, 64), (36, 64)]), "l")
    g.poly(P([(36, 50), (64, 48), (64, 52), (36, 54)]), "L")
    g.poly(P([(36, 60), (66, 60), (66, 64), (36, 64)]), "m")
    g.rect(33, 51 + dy, 4, 12, "g")
    g.rect(34, 53 + dy, 2, 8, "V")
    # The keel fin underneath, with a crop hopper.
    g.poly(P([(40, 64), (76, 62), (70, 84), (48, 84)]), "m")
    g.poly(P([(44, 66), (72, 64), (70, 70), (46, 72)]), "l")
    g.rect(52, 76 + dy, 14, 4, "g")
    g.rect(52, 76 + dy, 14, 1, "G")
    # The cockpit dome towards the nose.
    g.poly(P([(66, 22), (74, 14), (84, 14), (90, 22), (92, 32), (70, 32)]), "C")
    g.poly(P([(70, 22), (76, 16), (82, 16), (78, 22)]), "B")
    g.poly(P([(84, 26), (90, 26), (91, 31), (80, 31)]), "c")
    g.outline("K")
    return g


def crop_pieces():
    frames = [crop_frame(n) for n in range(8)]
    write_palette("opening_crop_ship", 280, "palOpeningCropShip",
                  "The friend's crop ship in flight: bronze, engine metal, violet lamps, glass.", CROP_PAL)
    write_palette("opening_crop_nose", 39, "palOpeningCropNose",
                  "The crop ship's nose with the cockpit: bronze and glass, a lamp.", NOSE_PAL)
    for gid, (x, y, w, h), pal in ((522, (0, 0, 64, 64), "opening_crop_ship"),
                                   (523, (64, 0, 32, 64), "opening_crop_nose"),
                                   (521, (24, 64, 64, 32), "opening_crop_ship")):
        rows = [(f"hover {n}", cut(g, x, y, w, h)) for n, g in enumerate(frames)]
        if pal == "opening_crop_nose":
            rows = [(label, [r.replace("V", "l").replace("p", "L").replace("v", "m") for r in piece])
                    for label, piece in rows]
        write_graphic(f"opening_crop_{gid}", gid, f"{w}x{h}", pal, rows,
                      f"The friend's crop ship in flight, the piece at ({x}, {y}) of the whole ship;\n"
                      "eight frames of its hover. Drawn by tools/gfx/author_opening.py.")


# ---------------------------------------------------------------- the afterburners

BURNER_PAL = [
    (".", "#ff00ff"),
    ("w", "#fff8e8"),   # 1 white heat
    ("y", "#f8d878"),   # 2 yellow
    ("o", "#f8a040"),   # 3 orange
    ("p", "#f0d0ff"),   # 4 violet, white
    ("V", "#b070f0"),   # 5 violet
    ("v", "#6838b0"),   # 6 violet, deep
]


def flame(length, half, tones, wobble):
    """A flame from the middle of the right edge, pointing left: nested
    tapering tongues, the outer one ragged by `wobble`."""
    g = Grid(64, 64)
    cy = 32
    for k, tone in enumerate(tones):
        ln = length * (1 - 0.28 * k)
        h = half * (1 - 0.3 * k)
        for i in range(int(ln)):
            x = 63 - i
            t = i / ln
            r = h * (1 - t) ** 0.8
            if k == 0:
                r += wobble * math.sin(i * 0.9 + length) * (1 - t)
            for y in range(round(cy - r), round(cy + r) + 1):
                g.put(x, y, tone)
    return g


def burners():
    write_palette("opening_burner", 285, "palOpeningBurner",
                  "The opening's afterburners: the hero's white-hot flame and the crop ship's violet one.",
                  BURNER_PAL)
    frames = [("hero, long", flame(46, 10, "oyw", 1.2)), ("hero, short", flame(38, 9, "oyw", 0.8)),
              ("crop ship, long", flame(36, 7, "vVp", 1.0)), ("crop ship, short", flame(28, 6, "vVp", 0.6))]
    write_graphic("opening_burner", 524, "64x64", "opening_burner", [(label, g.rows()) for label, g in frames],
                  "The opening's afterburners, pointing left from the middle of the right edge:\n"
                  "0-1 the hero's flicker, 2-3 the crop ship's. Drawn by tools/gfx/author_opening.py.")


# ---------------------------------------------------------------- the chase

CHASE_HERO_SHIFT = [(0, 0), (0, 0), (0, 0), (1, 1), (2, 1), (3, 2), (2, 2), (1, 1), (0, 1)]
CHASE_CROP_BOB = [0, -1, -2, -3, -3, -2, -2, -1, 0]


def chase_hero(n):
    """The hero's ship from behind and below, nose up and to the right, the
    engine's nozzle at about (44, 56)."""
    g = Grid(80, 64)
    dx, dy = CHASE_HERO_SHIFT[n]

    def P(pts):
        return [(x + dx, y + dy) for x, y in pts]

    # The far wing, in shade, then the hull and the near wing.
    g.poly(P([(52, 26), (70, 14), (74, 18), (58, 32)]), "m")
    g.poly(P([(30, 48), (50, 30), (68, 10), (76, 6), (74, 14), (60, 34), (50, 50), (40, 58)]), "l")
    g.poly(P([(32, 46), (50, 30), (68, 10), (76, 6), (70, 14), (52, 32), (38, 46)]), "L")
    g.poly(P([(40, 58), (50, 50), (60, 34), (62, 38), (52, 54), (44, 60)]), "m")
    g.poly(P([(18, 38), (42, 40), (46, 46), (24, 46)]), "l")
    g.poly(P([(18, 38), (42, 40), (42, 42), (20, 41)]), "W")
    # The red stripe along the spine and the canopy near the nose.
    g.poly(P([(38, 48), (56, 30), (70, 14), (72, 16), (58, 34), (41, 51)]), "r")
    g.poly(P([(60, 22), (68, 12), (72, 12), (66, 22)]), "C")
    g.poly(P([(62, 20), (67, 14), (69, 14)]), "B")
    # The engine pod and its glowing nozzle.
    g.disc(45 + dx, 55 + dy, 7, "d")
    g.disc(45 + dx, 55 + dy, 5, "o")
    g.disc(45 + dx, 55 + dy, 3, "w")
    g.outline("K")
    return g


def chase_crop(n):
    """The crop ship side on, nose right, its engine at the left edge about
    y 34."""
    g = Grid(64, 64)
    dy = CHASE_CROP_BOB[n]

    def P(pts):
        return [(x, y + dy) for x, y in pts]

    g.poly(P([(4, 30), (18, 22), (36, 18), (50, 20), (60, 28), (58, 38), (46, 44), (20, 44), (6, 40)]), "l")
    g.poly(P([(6, 30), (18, 23), (36, 19), (50, 21), (44, 25), (20, 27)]), "L")
    g.poly(P([(8, 40), (20, 43), (46, 43), (56, 38), (44, 40), (20, 39)]), "m")
    g.poly(P([(40, 21), (48, 16), (54, 18), (58, 26), (44, 26)]), "C")
    g.poly(P([(44, 21), (48, 18), (50, 19), (46, 22)]), "B")
    for k, x in enumerate(range(14, 50, 8)):
        g.rect(x, 33 + dy, 2, 2, "V" if (k + n) % 3 else "p")
    g.poly(P([(22, 44), (40, 44), (36, 52), (26, 52)]), "m")
    g.rect(1, 30 + dy, 5, 9, "g")
    g.rect(2, 32 + dy, 2, 5, "V")
    g.outline("K")
    return g


def chase():
    heroes = [chase_hero(n) for n in range(9)]
    for gid, (x, y, w, h) in ((690, (0, 0, 64, 64)), (691, (64, 0, 16, 32)), (692, (64, 32, 16, 16))):
        rows = [(f"hover {n}", cut(g, x, y, w, h)) for n, g in enumerate(heroes)]
        write_graphic(f"opening_chase_hero_{gid}", gid, f"{w}x{h}", "ship", rows,
                      f"The hero's ship in the chase, the piece at ({x}, {y}); nine hover frames\n"
                      "(animation 889). Drawn by tools/gfx/author_opening.py.")
    rows = [(f"hover {n}", chase_crop(n).rows()) for n in range(9)]
    write_graphic("opening_chase_crop", 689, "64x64", "opening_crop_ship", rows,
                  "The crop ship in the chase; nine hover frames (animation 889).\n"
                  "Drawn by tools/gfx/author_opening.py.")

    def wide(length, half, tones, wobble, nozzle_x):
        """A 64 x 32 flame pointing left from (nozzle_x, 16)."""
        big = flame(length, half, tones, wobble)
        g = Grid(64, 32)
        for y in range(32):
            for x in range(64):
                sx = x + 63 - nozzle_x
                if sx < 64:
                    g.put(x, y, big.get(sx, y + 16))
        return g
    frames = [("hero, long", wide(28, 7, "oyw", 1.0, 32)), ("hero, short", wide(22, 6, "oyw", 0.6, 32)),
              ("crop ship, long", wide(58, 5, "vVp", 0.8, 63)), ("crop ship, short", wide(50, 4, "vVp", 0.5, 63))]
    write_graphic("opening_chase_burner", 525, "64x32", "opening_burner", [(label, g.rows()) for label, g in frames],
                  "The chase's afterburners, pointing left: 0-1 the hero's from (32, 16)\n"
                  "(animation 891), 2-3 the crop ship's from the middle of the right edge,\n"
                  "mostly hidden behind the ship (animation 890). Drawn by tools/gfx/author_opening.py.")


def main():
    hero_pieces()
    crop_pieces()
    burners()
    chase()


if __name__ == "__main__":
    main()
