#!/usr/bin/env python3
"""Draws the boss fights' shared effects and projectiles into text pixel
grids under content/gfx/sprites, and their palettes under
content/gfx/palettes:

- the health bar's 8 x 8 pieces (graphic 6, the player's palette): end cap,
  full, half and empty segment. The fill is the player's accent (colours 8
  and 9), so the bar follows the palette the player picked; the empty well
  is the darkest tone (14).
- the daze stars (graphic 191, seven 32 x 32 pictures, palette 41): three
  four-pointed stars circling on a flat ring, the far ones small, one turn
  of the ring's third every seven pictures so the loop has no seam.
- the impact flares (graphics 172, 16 x 32, and 171, 32 x 16, three
  pictures each, the effects palette): the upper half of the flare where a
  beam across meets a wall (the wall on the right, the beam's middle line
  along the bottom), and the left half of the flare where a beam coming down
  meets the floor, the same picture turned. White core, yellow, orange, red
  rays: the danger colours.
- the grenade (graphic 365, 16 x 16, 18 turns and the same 18 flashing red)
  and the homing missile (graphic 366, 32 x 32, four pictures of its flame,
  pointing right; the game turns it), in the second bear's palette, which
  holds his fur, harness and metal too (written by author_bears.py).
- the shade beam's shaft (graphic 5, 32 x 32, the player's palette): a
  column of pale light, brightest in the middle, seamless top to bottom; the
  game draws it translucent and squeezes it sideways.
- the gang's projectiles, each in its thrower's palette: the axe (32 x 32,
  16 pictures of one turn, the head starting on the left and turning through
  the bottom), the boomerang (16 x 16, 12 pictures of one turn about pixel
  (7, 7)) and the knife (32 x 16, tip to the left, four pictures of a glint
  running along the blade). The three palettes also hold the members' own
  ramps: scales, belly and violet cloth; fur, cream and teal cloth; skin,
  slate coat and grass-green hair (the knife thrower's has 15 colours).

Light from the top left, outlines in the darkest tone of each palette.
Run once by hand (/usr/bin/python3 tools/gfx/author_bossfx.py); it rewrites
only its own files. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, inside_poly, run, strip, write_graphic, write_palette  # noqa: E402

VUVI_PALETTE = 108
RAREVU_PALETTE = 134
RIVEZE_PALETTE = 137


def paint(w, h, fn):
    """A grid whose pixel (x, y) is fn(x + 0.5, y + 0.5), or clear for None."""
    g = Grid(w, h)
    for y in range(h):
        for x in range(w):
            c = fn(x + 0.5, y + 0.5)
            if c:
                g.put(x, y, c)
    return g


def lit(nx, ny, ramp):
    """A tone of a dark-to-light ramp for a surface facing (nx, ny) on screen,
    light from the top left."""
    d = (-nx - ny) / math.sqrt(2)
    k = min(len(ramp) - 1, max(0, int((d + 1) / 2 * len(ramp))))
    return ramp[k]


# ---------------------------------------------------------------- health bar

BAR_CAP = [
    "..ooooo.",
    ".oWSnnoo",
    "oSnnnnoH",
    "oSnWnnoH",
    "onnnnnoH",
    "onnnnnoH",
    ".onnnooo",
    "..ooooo.",
]


def bar_segment(left, right):
    """A segment of two units, each filled or empty."""
    rows = ["........", "oooooooo"]
    for r in range(4):
        row = ""
        for filled in (left, right):
            if filled:
                row += ("WYY" if r == 0 else "YYY" if r < 3 else "yyy") + "y"
            else:
                row += ("nHH" if r == 0 else "HHH") + "H"
        rows.append(row)
    return rows + ["oooooooo", "........"]


def health_bar():
    frames = [("cap", BAR_CAP), ("full", bar_segment(True, True)), ("half", bar_segment(True, False)),
              ("empty", bar_segment(False, False))]
    write_graphic("boss_healthbar", 6, "8x8", "player", frames,
                  "The boss health bar (author_bossfx.py): end cap, full, half and empty segment.")


# ---------------------------------------------------------------- daze stars

DAZE_COLOURS = [
    (".", "#ff00ff"),
    ("K", "#6a3018"),  # 1 outline
    ("o", "#e08020"),  # 2 star shade
    ("Y", "#f8d030"),  # 3 star
    ("y", "#fff4a0"),  # 4 star light
    ("W", "#ffffff"),  # 5 glint
    ("p", "#a890e8"),  # 6 the ring's trail
    ("P", "#6850b0"),  # 7 the trail, far side
    ("b", "#a8e0ff"),  # 8 sparkle
]

STAR_BIG = ["...y...", "...Y...", "..yYo..", "yYYWYYo", "..oYo..", "...o...", "...o..."]
STAR_SMALL = ["..y..", ".yYo.", "yYWYo", ".oYo.", "..o.."]


def daze_picture(k):
    cx, cy, rx, ry = 16.0, 16.0, 11.0, 4.5
    turn = k * (2 * math.pi / 3) / 7
    stars = [turn + i * 2 * math.pi / 3 for i in range(3)]
    back, front = Grid(32, 32), Grid(32, 32)
    for a in stars:
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        if math.sin(a) < 0:
            back.stamp(STAR_SMALL, round(x) - 2, round(y) - 2)
        else:
            front.stamp(STAR_BIG, round(x) - 3, round(y) - 3)
    back.outline("K")
    front.outline("K")
    g = Grid(32, 32)
    # the ring: dots trailing behind each star
    for a in stars:
        for t in range(1, 7):
            b = a - t * 0.16
            if t % 2 == 0:
                continue
            g.put(round(cx + rx * math.cos(b)), round(cy + ry * math.sin(b)), "p" if math.sin(b) >= 0 else "P")
    for layer in (back, front):
        for y in range(32):
            for x in range(32):
                if layer.get(x, y) != ".":
                    g.put(x, y, layer.get(x, y))
    # a twinkle that hops round the ring
    a = turn * 3 + math.pi / 3
    g.put(round(cx + (rx + 3) * math.cos(a)), round(cy - 6 + 2 * math.sin(a)), "b")
    return g


def daze_stars():
    write_palette("daze_stars", 41, "palDazeStars", "The daze stars (author_bossfx.py): gold stars, a violet ring.",
                  DAZE_COLOURS)
    write_graphic("daze_stars", 191, "32x32", "daze_stars", strip(daze_picture, 7, lambda k: f"turn {k}"),
                  "The daze stars (author_bossfx.py): seven pictures of the ring turning a third.")


# ---------------------------------------------------------------- impact flares

FLARE_RAYS = [(0.20, (12, 14, 10)), (0.62, (15, 11, 13)), (1.00, (11, 16, 13)), (1.32, (19, 15, 18)),
              (1.52, (14, 20, 17))]  # angle from the beam back towards the wall, lengths in the three pulses


def flare_across(k):
    """16 x 32: the wall on the right (column 15), the beam's middle line
    along the bottom (row 31)."""
    core = (7.0, 8.2, 7.6)[k]

    def px(x, y):
        u, v = 16 - x, 32 - y  # back from the wall, up from the middle line
        heat = 1 - math.hypot(u, v / 1.5) / core
        for angle, lengths in FLARE_RAYS:
            length = lengths[k]
            t = u * math.cos(angle) + v * math.sin(angle)
            off = abs(-u * math.sin(angle) + v * math.cos(angle))
            if 0 <= t < length and off < 0.5 + 1.3 * (1 - t / length):
                heat = max(heat, 0.8 * (1 - t / length))
        for limit, c in ((0.72, "W"), (0.52, "y"), (0.34, "Y"), (0.17, "o"), (0.0, "r")):
            if heat > limit:
                return c
        return None

    g = paint(16, 32, px)
    # sparks thrown back from the wall
    for i, (sx, sy) in enumerate(((6, 21), (3, 14), (9, 9), (2, 25))):
        sx -= k * (1 + i % 2)
        sy -= k
        if 0 <= sx < 16 and 0 <= sy < 32:
            g.put(sx, sy, "y" if (i + k) % 2 else "Y")
    return g


def flares():
    across = [flare_across(k) for k in range(3)]
    write_graphic("impact_flare_across", 172, "16x32", "effects", [(f"pulse {k}", g) for k, g in enumerate(across)],
                  "The flare where a beam across meets a wall (author_bossfx.py): its upper half, the wall on the\n"
                  "right; the game draws it again flipped below.")
    write_graphic("impact_flare_down", 171, "32x16", "effects",
                  [(f"pulse {k}", g.transposed()) for k, g in enumerate(across)],
                  "The flare where a beam coming down meets the floor (author_bossfx.py): its left half, the floor\n"
                  "along the bottom; the game draws it again flipped on the right.")


def rot(x, y, a):
    c, s = math.cos(a), math.sin(a)
    return x * c + y * s, -x * s + y * c


def grenade(k, flash):
    a = k * 2 * math.pi / 18
    body = ("r", "R", "Y") if flash else ("a", "A", "q")

    def px(x, y):
        dx, dy = x - 8, y - 8
        u, v = rot(dx, dy, a)  # the grenade's own frame: fuse up
        if u * u + (v - 1) ** 2 <= 4.7 ** 2:
            if abs(u) < 0.5 or abs(v - 1) < 0.5:
                return body[0]  # grooves
            n = math.hypot(dx, dy) or 1
            tone = lit(dx / n, dy / n, body)
            if dx < -1 and dy < -1 and dx * dx + dy * dy < 9:
                return "W" if flash else body[2]
            return tone
        if -2 <= u < 2 and -5.5 <= v < -3:
            return "s" if u < 0 else "G"  # the fuse cap
        if 1.5 <= u < 3 and -4.5 <= v < 1 and abs(u - 2.2 + (v + 4.5) * 0.12) < 0.8:
            return "G"  # the lever
        if 1.2 <= math.hypot(u + 2.6, v + 4.4) < 2.2:
            return "g"  # the ring
        return None

    g = paint(16, 16, px)
    g.outline("K")
    return g


def missile(k):
    def px(x, y):
        u, v = x - 16, y - 16  # pointing right
        if -9 <= u < 9 and -3 <= v < 3:
            if 3 <= u < 5:
                return "R"  # the band
            return "s" if v < -1.5 else "G" if v < 1.5 else "g"
        if 9 <= u < 14.5 and abs(v) < 3 * (14.5 - u) / 5.5:
            return "R" if v < 0 else "r"
        if -9 <= u < -4 and 2.5 <= abs(v) < 3 + (-(u + 4)) * 0.9:
            return "q" if v < 0 else "A"
        flame = (6.0, 4.5, 7.0, 5.0)[k]
        if -9 - flame <= u < -9 and abs(v) < 2.8 * (u + 9 + flame) / flame:
            depth = (-9 - u) / flame
            return "W" if depth < 0.25 and abs(v) < 1.5 else "Y" if depth < 0.6 else "R"
        return None

    g = paint(32, 32, px)
    g.outline("K", over="sGgRrqA")
    return g


def bear_pieces():
    frames = strip(lambda k: grenade(k, False), 18, lambda k: f"turn {k}")
    frames += strip(lambda k: grenade(k, True), 18, lambda k: f"flash {k}")
    write_graphic("grenade", 365, "16x16", "bear_second", frames,
                  "The grenade (author_bossfx.py): 18 turns, then the same turns flashing red.")
    write_graphic("homing_missile", 366, "32x32", "bear_second", strip(missile, 4, lambda k: f"flame {k}"),
                  "The homing missile (author_bossfx.py), pointing right, its flame flickering.")


# ---------------------------------------------------------------- the shade beam

def shade_beam():
    half = "....zssSSSSWWWWW"
    profile = half + half[::-1]

    def px(x, y):
        x, y = int(x), int(y)
        c = profile[x]
        if c == ".":
            return None
        # faint motes drifting in the light, placed so the tile repeats
        if c == "S" and (x * 7 + y * 3) % 23 == 0:
            return "W"
        if c == "W" and (x + y * 5) % 29 == 0:
            return "S"
        return c

    write_graphic("shade_beam", 5, "32x32", "player", [("shaft", paint(32, 32, px))],
                  "The shade beam's shaft (author_bossfx.py): pale light, drawn translucent and squeezed sideways.")


# ---------------------------------------------------------------- the gang's projectiles

VUVI_COLOURS = [
    (".", "#ff00ff"),
    ("K", "#1a1828"),  # 1 outline
    ("g", "#1e5638"),  # 2 scales, shadow
    ("G", "#2e8848"),  # 3 scales
    ("L", "#70c064"),  # 4 scales, light
    ("c", "#e2e0a2"),  # 5 belly
    ("p", "#3a1e52"),  # 6 cloth, shadow
    ("P", "#6a3a8c"),  # 7 cloth
    ("q", "#a46cc2"),  # 8 cloth, light
    ("Y", "#f8e048"),  # 9 eyes
    ("r", "#d03040"),  # 10 tongue
    ("e", "#566076"),  # 11 steel, shadow
    ("E", "#b4c0d0"),  # 12 steel
    ("W", "#f8fcff"),  # 13 steel edge
    ("w", "#5a3420"),  # 14 wood, shadow
    ("T", "#9c6438"),  # 15 wood
]

RAREVU_COLOURS = [
    (".", "#ff00ff"),
    ("K", "#24161a"),  # 1 outline
    ("f", "#7a4824"),  # 2 fur, shadow
    ("F", "#b8783a"),  # 3 fur
    ("l", "#e8b070"),  # 4 fur, light
    ("c", "#f8e8c8"),  # 5 cream
    ("t", "#123c48"),  # 6 cloth, shadow
    ("C", "#1e6a78"),  # 7 cloth
    ("q", "#48a8b0"),  # 8 cloth, light
    ("Y", "#f8d030"),  # 9 eyes
    ("r", "#b83020"),  # 10 paint, shadow
    ("R", "#f06a44"),  # 11 paint
    ("m", "#8890a0"),  # 12 metal
    ("W", "#fff8f0"),  # 13 white
    ("w", "#6a3a1c"),  # 14 wood, shadow
    ("T", "#b07238"),  # 15 wood
]

RIVEZE_COLOURS = [
    (".", "#ff00ff"),
    ("K", "#161a22"),  # 1 outline
    ("h", "#8a5040"),  # 2 skin, shadow
    ("H", "#c8805a"),  # 3 skin
    ("j", "#f0b890"),  # 4 skin, light
    ("c", "#2a2e48"),  # 5 coat, shadow
    ("C", "#444a70"),  # 6 coat
    ("v", "#6c74a0"),  # 7 coat, light
    ("g", "#2a6a28"),  # 8 hair, shadow
    ("G", "#58a838"),  # 9 hair
    ("Y", "#f0c030"),  # 10 eyes
    ("e", "#5c6470"),  # 11 steel, shadow
    ("E", "#b4c0cc"),  # 12 steel
    ("W", "#f8fcff"),  # 13 steel edge
    ("l", "#6a3a28"),  # 14 leather
]

AXE_HEAD = [(3.0, -5.0), (9.5, -5.0), (9.5, -1.0), (13.0, 4.0), (13.0, 6.5), (1.5, 6.5), (4.0, -1.0)]


def axe(k):
    # The head points left in picture 0 and turns through the bottom, right
    # and top: the spin of an axe thrown to the left.
    a = math.pi - k * math.pi / 8
    du, dv = (math.cos(a), math.sin(a)), (math.sin(a), -math.cos(a))

    def px(x, y):
        dx, dy = x - 16, y - 16
        u, v = dx * du[0] + dy * du[1], dx * dv[0] + dy * dv[1]
        if inside_poly(AXE_HEAD, u, v):
            if v > 5.0:
                return "W"  # the edge
            return "E" if (dx * -1 + dy * -1) > 0 or v > 2.5 else "e"
        if -11 <= u < 11 and -5.2 <= v < -2.6:
            return "T" if v < -3.9 else "w"
        return None

    g = paint(32, 32, px)
    g.outline("K")
    return g


BOOMERANG = [(-0.8, -3.6), (1.2, -3.6), (6.4, 2.0), (5.0, 3.8), (0.2, -0.6), (-4.8, 3.8), (-6.2, 2.0)]


def boomerang(k):
    a = -k * math.pi / 6

    def px(x, y):
        u, v = rot(x - 7.5, y - 7.5, a)
        if not inside_poly(BOOMERANG, u, v):
            return None
        if abs(u) > 4.0:
            return "R" if v < 2.6 else "r"  # painted tips
        if abs(u) > 3.2:
            return "W"
        return "T" if (x - 7.5) + (y - 7.5) < 1 else "w"

    g = paint(16, 16, px)
    g.outline("K")
    return g


def knife(k):
    g = Grid(32, 16)
    # the blade: tip on the left
    g.poly([(3, 8), (8, 6), (20, 6), (20, 10), (8, 10)], "E")
    g.hline(8, 19, 9, "e")
    g.hline(6, 19, 7, "W")
    g.rect(20, 5, 2, 6, "e")   # the guard
    g.rect(22, 7, 6, 2, "l")   # the grip
    g.put(22, 7, "E")
    g.put(28, 7, "e")
    g.put(28, 8, "e")
    # a glint running along the blade
    gx = 17 - k * 4
    for dx, dy in ((0, 0), (1, 0), (0, -1), (0, 1)):
        g.put(gx + dx, 7 + dy, "W")
    g.outline("K")
    # the air it cuts, behind it
    for i, y in enumerate((5, 11, 8)):
        x0 = 30 - (k + i) % 4
        g.put(x0, y, "E")
    return g


def gang_pieces():
    write_palette("gang_axe_thrower", VUVI_PALETTE, "palGangVuviRevur",
                  "The gang's axe thrower and her axe (author_bossfx.py): scales, belly, violet cloth, steel, wood.",
                  VUVI_COLOURS)
    write_palette("gang_boomerang_thrower", RAREVU_PALETTE, "palGangRarevu",
                  "The gang's boomerang thrower and his boomerang (author_bossfx.py): fur, cream, teal cloth, paint,\n"
                  "wood.", RAREVU_COLOURS)
    write_palette("gang_knife_thrower", RIVEZE_PALETTE, "palGangRiveze",
                  "The gang's knife thrower and his knives (author_bossfx.py): skin, slate coat, grass-green hair,\n"
                  "steel, leather. Fifteen colours.", RIVEZE_COLOURS)
    write_graphic("gang_axe", 1580, "32x32", "gang_axe_thrower", strip(axe, 16, lambda k: f"turn {k}"),
                  "The thrown axe (author_bossfx.py): one turn, the head on the left in picture 0.")
    write_graphic("gang_boomerang", 1581, "16x16", "gang_boomerang_thrower",
                  strip(boomerang, 12, lambda k: f"turn {k}"),
                  "The boomerang (author_bossfx.py): one turn about pixel (7, 7).")
    write_graphic("gang_knife", 1582, "32x16", "gang_knife_thrower", strip(knife, 4, lambda k: f"glint {k}"),
                  "The thrown knife (author_bossfx.py), tip to the left, a glint running along it.")


def main():
    health_bar()
    daze_stars()
    flares()
    bear_pieces()
    shade_beam()
    gang_pieces()


if __name__ == "__main__":
    run(main)
