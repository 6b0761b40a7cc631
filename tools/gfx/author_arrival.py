#!/usr/bin/env python3
"""Draws the sprites of the two opening scenes that bring the hero to the
outpost planet into text pixel grids under content/gfx/sprites, and their
palettes under content/gfx/palettes:

- the pursuers' fighters (graphic 693, 32 x 32, palette 277), seen from
  behind as they dive at the planet: the leader (frame 0), a wingman further
  off (frame 1) and a wingman banking (frame 2; the scene flips one of them
  upside down for the fourth);
- the hero's ship tearing past close to the view (graphics 694 and 695,
  64 x 32 each, the tail and the nose, palette 279): the white hull with the
  red stripe and the blue canopy of the parked ship, nose to the right, its
  engine flaring and a smoke trail behind;
- the observatory on its peak above the cloud sea (graphic 696, 64 x 64,
  palette 290): the dark brick facade and the ribbed dome with its glowing
  slit, as the outpost's level shows them, the rocky summit under it and
  the cloud tops round its foot;
- the mist round the summit, which parts before the view and lets the
  observatory show (graphic 697, 64 x 64, palette 25, shown
  semi-transparent): a broad bank (frame 0) and a smaller ragged one
  (frame 1);
- the falling ship as a burning streak high in the sky (graphic 698,
  64 x 32, palette 26, semi-transparent): seven frames of the streak
  crossing from the upper left to the lower right, then the far flash
  where it comes down.

Light comes from the top left; the solid shapes have an outline in the
darkest tone of their own ramp, the mist and the streak have none. Run once by hand
(/usr/bin/python3 tools/gfx/author_arrival.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic, write_palette  # noqa: E402


def rot(pts, ang, cx, cy, scale=1.0):
    c, s = math.cos(ang), math.sin(ang)
    return [(cx + scale * (x * c - y * s), cy + scale * (x * s + y * c)) for x, y in pts]


# ---------------------------------------------------------------- fighters

FIGHTER_PAL = [
    (".", "#ff00ff"),
    ("K", "#1a1828"),   # 1 outline
    ("d", "#34324c"),   # 2 hull, shade
    ("m", "#545270"),   # 3 hull
    ("l", "#7c7a98"),   # 4 hull, lit
    ("L", "#aeacc4"),   # 5 highlight
    ("v", "#6a3c7c"),   # 6 fin stripe
    ("V", "#9a5cac"),   # 7 fin stripe, lit
    ("c", "#1c3450"),   # 8 canopy
    ("C", "#4c88b4"),   # 9 canopy glint
    ("o", "#c86030"),   # 10 exhaust rim
    ("y", "#f8b050"),   # 11 exhaust
    ("w", "#fff4d8"),   # 12 exhaust core
]


def fighter(scale, bank):
    """A fighter seen from behind, centred on the frame: swept wings with
    their tips raised, the fuselage's round back with its two exhausts, the
    canopy's top and a twin fin."""
    g = Grid(32, 32)
    cx, cy = 16, 17
    body = [(-3.5, -5), (3.5, -5), (5, 0), (4, 4), (-4, 4), (-5, 0)]
    wing_l = [(-4, -1), (-14, -4), (-14.5, -2), (-4, 3)]
    wing_r = [(x * -1, y) for x, y in wing_l]
    fin_l = [(-3, -4), (-5, -11), (-3.5, -11), (-1.5, -4)]
    fin_r = [(-x, y) for x, y in fin_l]
    for shape, c in ((wing_l, "m"), (wing_r, "d"), (fin_l, "v"), (fin_r, "v"), (body, "m")):
        g.poly(rot(shape, bank, cx, cy, scale), c)
    # Lit upper edges of the left wing and the body; stripe glints on the fins.
    g.poly(rot([(-4, -1), (-14, -4), (-14.3, -3), (-4, 0.5)], bank, cx, cy, scale), "l")
    g.poly(rot([(-3.5, -5), (3.5, -5), (4.2, -2.5), (-4.2, -2.5)], bank, cx, cy, scale), "l")
    g.poly(rot([(-3, -4), (-5, -11), (-4.3, -11), (-2.3, -4)], bank, cx, cy, scale), "V")
    g.poly(rot([(-2, -6), (2, -6), (2.5, -4), (-2.5, -4)], bank, cx, cy, scale), "c")
    px, py = rot([(-1, -5.5)], bank, cx, cy, scale)[0]
    g.put(round(px), round(py), "C")
    # Two exhausts glowing in the back of the body.
    for ex in (-2.2, 2.2):
        x, y = rot([(ex, 1.5)], bank, cx, cy, scale)[0]
        g.disc(x, y, 2.0 * scale, "o")
        g.disc(x, y, 1.4 * scale, "y")
        g.disc(x, y, 0.7 * scale, "w")
    g.outline("K")
    # A highlight on the left wing tip and the body's shoulder.
    for p in ((-13, -3), (-3, -4.2)):
        x, y = rot([p], bank, cx, cy, scale)[0]
        if g.get(round(x), round(y)) in "lm":
            g.put(round(x), round(y), "L")
    return g.rows()


def draw_fighters():
    write_palette("arrival_fighters", 277, "palArrivalFighters",
                  "The pursuers' fighters diving at the outpost planet (graphic 693).", FIGHTER_PAL)
    frames = [("leader", fighter(1.0, 0.0)), ("wingman further off", fighter(0.78, 0.0)),
              ("wingman banking", fighter(0.9, -0.38))]
    write_graphic("arrival_fighters", 693, "32x32", "arrival_fighters", frames,
                  "The pursuers' fighters from behind: the leader, a wingman further off, a wingman banking.")


# ---------------------------------------------------------------- passing ship

SHIP_PAL = [
    (".", "#ff00ff"),
    ("K", "#161a26"),   # 1 outline
    ("d", "#3a4456"),   # 2 hull, deep shade
    ("m", "#6c7c94"),   # 3 hull shade
    ("l", "#98a8c0"),   # 4 hull
    ("L", "#c8d4e4"),   # 5 hull, lit
    ("W", "#eef2f8"),   # 6 highlight
    ("r", "#a83838"),   # 7 stripe
    ("R", "#e87848"),   # 8 stripe glint
    ("c", "#183050"),   # 9 canopy, dark
    ("C", "#2c5c88"),   # 10 canopy
    ("B", "#a8e0f0"),   # 11 canopy glint
    ("s", "#48505c"),   # 12 smoke, dark
    ("S", "#7c8490"),   # 13 smoke
    ("o", "#f8a040"),   # 14 engine heat
    ("w", "#fff8e8"),   # 15 white heat
]


def passing_ship():
    """The whole 128 x 32 picture: the ship over the right two thirds, the
    smoke trail and speed streaks behind it."""
    g = Grid(128, 32)
    rng = random.Random(694)
    # Smoke: puffs thinning to the left, below the exhaust line.
    for i in range(14):
        x = 52 - i * 4 + rng.randrange(-1, 2)
        r = 5.5 - i * 0.3
        y = 17 + rng.randrange(-1, 2) + i * 0.15
        if r > 1:
            g.disc(x, y, r, "s")
            g.disc(x - 0.8, y - 0.8, r * 0.65, "S")
    # Speed streaks.
    for y, x0, x1 in ((6, 20, 60), (9, 4, 40), (25, 12, 50), (28, 30, 62)):
        g.hline(x0, x1, y, "S")
    # Hull: a long wedge, nose right.
    hull = [(54, 12), (96, 9), (118, 13), (124, 17), (118, 21), (92, 24), (56, 24), (50, 19)]
    g.poly(hull, "l")
    g.poly([(54, 12), (96, 9), (118, 13), (120, 15), (54, 15)], "L")
    g.poly([(56, 21), (120, 20), (118, 21), (92, 24), (56, 24)], "m")
    g.hline(57, 90, 23, "d")
    # Stripe along the side.
    g.poly([(56, 17), (116, 17), (112, 19), (56, 19)], "r")
    g.hline(58, 110, 17, "R")
    # Tail fin and engine pod.
    g.poly([(54, 12), (60, 2), (68, 2), (70, 11)], "l")
    g.poly([(58, 6), (61, 2), (68, 2), (68, 4)], "L")
    g.poly([(47, 13), (58, 13), (58, 23), (47, 23)], "m")
    g.rect(47, 13, 11, 2, "l")
    # Canopy.
    g.poly([(88, 10), (100, 5), (110, 8), (114, 13), (92, 13)], "C")
    g.poly([(92, 10), (100, 6), (106, 7), (98, 10)], "B")
    g.hline(92, 113, 13, "c")
    g.outline("K")
    # Engine flare out of the pod.
    g.poly([(46, 14), (36, 16), (30, 18), (36, 20), (46, 22)], "o")
    g.poly([(46, 16), (38, 17), (35, 18), (38, 19), (46, 20)], "w")
    g.put(120, 14, "W")
    g.hline(70, 90, 10, "W")
    return g


def draw_passing_ship():
    write_palette("arrival_ship", 279, "palArrivalShip",
                  "The hero's ship tearing past the view (graphics 694 and 695).", SHIP_PAL)
    rows = passing_ship().rows()
    tail = [r[:64] for r in rows]
    nose = [r[64:] for r in rows]
    write_graphic("arrival_ship_tail", 694, "64x32", "arrival_ship", [("tail and smoke", tail)],
                  "The hero's ship tearing past: the tail, the engine's flare and the smoke (left half).")
    write_graphic("arrival_ship_nose", 695, "64x32", "arrival_ship", [("cabin and nose", nose)],
                  "The hero's ship tearing past: the cabin and the nose (right half).")


# ---------------------------------------------------------------- observatory

OBSERVATORY_PAL = [
    (".", "#ff00ff"),
    ("K", "#201c28"),   # 1 outline
    ("b", "#383040"),   # 2 brick, shade
    ("B", "#504858"),   # 3 brick
    ("h", "#706878"),   # 4 brick, lit
    ("H", "#989098"),   # 5 dome rib, highlight
    ("r", "#503c38"),   # 6 rock, shade
    ("R", "#785840"),   # 7 rock
    ("q", "#a07850"),   # 8 rock, lit
    ("g", "#305830"),   # 9 grass
    ("G", "#68a050"),   # 10 grass, lit
    ("y", "#f0b060"),   # 11 lamp light
    ("o", "#c87840"),   # 12 lamp light, deep
    ("w", "#d0e8f0"),   # 13 cloud
    ("W", "#f4fbff"),   # 14 cloud, lit
    ("s", "#a0c0d8"),   # 15 cloud, shade
]


def observatory():
    """The observatory as the outpost's level shows it (a facade of dark
    bricks, the ribbed dome with the telescope's glowing slit) on a rocky
    summit with a grassy cap, the cloud tops round its foot."""
    g = Grid(64, 64)
    # The summit: a steep rock cone with a grassy cap.
    g.poly([(14, 64), (22, 40), (26, 35), (40, 35), (44, 40), (52, 64)], "R")
    g.poly([(14, 64), (22, 40), (26, 35), (30, 35), (24, 46), (20, 64)], "q")
    g.poly([(40, 35), (44, 40), (52, 64), (44, 64), (42, 44)], "r")
    for x0, y0, x1, y1 in ((28, 44, 25, 52), (36, 42, 38, 50), (32, 50, 30, 58)):
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for k in range(steps + 1):
            g.put(round(x0 + (x1 - x0) * k / steps), round(y0 + (y1 - y0) * k / steps), "r")
    g.poly([(24, 37), (26, 34), (40, 34), (43, 37), (40, 39), (26, 39)], "g")
    g.hline(26, 40, 34, "G")
    # The building: brick courses, a door and two lit windows.
    g.rect(25, 21, 16, 14, "B")
    g.rect(25, 21, 2, 14, "h")
    g.rect(39, 21, 2, 14, "b")
    for y in range(23, 35, 3):
        g.hline(25, 40, y, "b")
        for x in range(25 + (y // 3 % 2) * 2, 41, 4):
            g.put(x, y - 1, "b")
    g.rect(31, 29, 4, 6, "K")
    g.rect(32, 30, 2, 5, "b")
    g.rect(27, 25, 3, 3, "y")
    g.rect(36, 25, 3, 3, "y")
    g.put(29, 27, "o")
    g.put(38, 27, "o")
    g.rect(24, 20, 18, 2, "h")
    # The dome: ribs, lit on the left, and the telescope's slit aglow.
    for y in range(10, 20):
        half = math.sqrt(max(0.0, 100 - (y - 20) ** 2))
        for x in range(round(33 - half), round(33 + half)):
            c = "B" if x >= 33 else "h"
            if (x - 33) % 5 == 0:
                c = "H" if x < 33 else "h"
            g.put(x, y, c)
    g.rect(35, 11, 2, 9, "y")
    g.put(35, 11, "o")
    g.put(33, 9, "H")
    g.outline("K")
    # Cloud tops round the summit's foot.
    for cx, cy, r in ((6, 60, 7), (16, 57, 6), (25, 60, 6), (36, 58, 7), (47, 59, 6), (57, 61, 7)):
        g.disc(cx, cy + 1, r, "s")
        g.disc(cx - 1, cy, r - 1, "w")
        g.disc(cx - 2, cy - 1, max(1, r - 4), "W")
    g.rect(0, 62, 64, 2, "s")
    return g.rows()


def draw_observatory():
    write_palette("arrival_observatory", 290, "palArrivalObservatory",
                  "The observatory on its summit above the cloud sea (graphic 696).", OBSERVATORY_PAL)
    write_graphic("arrival_observatory", 696, "64x64", "arrival_observatory", [("on the summit", observatory())],
                  "The observatory on its summit, the cloud tops round its foot.")


# ---------------------------------------------------------------- mist

MIST_PAL = [
    (".", "#ff00ff"),
    ("a", "#98b0c8"),   # 1 thin edge
    ("b", "#b8cce0"),   # 2
    ("c", "#d0e0f0"),   # 3
    ("d", "#e8f0f8"),   # 4
    ("e", "#f8fcff"),   # 5 thick heart
]


def puff(seed, lobes, size, flat):
    """A bank of mist: overlapping flattened lobes, thickest at the heart and
    thinning to a soft edge; its lobes bulge upwards as clouds do."""
    g = Grid(64, 64)
    rng = random.Random(seed)
    blobs = [(32 + rng.uniform(-1, 1) * size * 0.42, 34 + rng.uniform(-0.7, 0.5) * size * 0.35,
              size * rng.uniform(0.42, 0.62)) for _ in range(lobes)]
    for tone, shrink in (("a", 1.0), ("b", 0.84), ("c", 0.66), ("d", 0.48), ("e", 0.3)):
        for x, y, r in blobs:
            rr = r * shrink
            for yy in range(64):
                for xx in range(64):
                    if ((xx + 0.5 - x) / rr) ** 2 + ((yy + 0.5 - y + (1 - shrink) * 3) / (rr * flat)) ** 2 <= 1:
                        g.put(xx, yy, tone)
    return g.rows()


def draw_mist():
    write_palette("arrival_mist", 25, "palArrivalMist",
                  "The mist round the summit that parts before the view (graphic 697, shown semi-transparent).",
                  MIST_PAL)
    write_graphic("arrival_mist", 697, "64x64", "arrival_mist",
                  [("broad bank", puff(697, 7, 31, 0.72)), ("ragged bank", puff(699, 5, 27, 0.8))],
                  "The mist round the summit: a broad bank and a smaller ragged one.")


# ---------------------------------------------------------------- streak

STREAK_PAL = [
    (".", "#ff00ff"),
    ("a", "#603020"),   # 1 trail, faint
    ("b", "#a04828"),   # 2 trail
    ("c", "#e07838"),   # 3 flame
    ("d", "#f8b858"),   # 4 flame, bright
    ("e", "#fff0c0"),   # 5 head
    ("f", "#ffffff"),   # 6 head core
]


def streak(k):
    """Frames 0-6: the burning ship crossing the frame from the upper left
    to the lower right, its trail growing behind it and its flame's tongues
    shifting; frame 7: the far flash where it comes down."""
    g = Grid(64, 32)
    rng = random.Random(698 + k)
    if k == 7:
        cx, cy = 52, 24
        for tone, r in (("a", 7), ("b", 5.5), ("c", 4), ("d", 2.6), ("e", 1.6)):
            g.disc(cx, cy, r, tone)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            for d in range(6, 11):
                g.put(cx + dx * d, cy + round(dy * d * 0.6), "c" if d > 8 else "d")
        g.put(cx, cy, "f")
        return g.rows()
    t = k / 6
    hx, hy = 12 + 40 * t, 5 + 19 * t
    dx, dy = -0.92, -0.43
    length = 10 + 34 * t
    for tone, width, reach in (("a", 3.4, 1.0), ("b", 2.5, 0.78), ("c", 1.8, 0.52), ("d", 1.2, 0.3)):
        for i in range(int(length * reach)):
            u = i / max(1, length)
            wob = math.sin(i * 0.7 + k * 1.6) * 0.5 * u
            r = width * (0.35 + 0.65 * (1 - u)) + wob
            g.disc(hx + dx * i, hy + dy * i, max(0.6, r), tone)
    g.disc(hx, hy, 2.6, "e")
    g.disc(hx + 0.4, hy + 0.2, 1.3, "f")
    for _ in range(3):
        i = rng.uniform(4, max(5, length - 4))
        side = rng.choice((-1, 1)) * rng.uniform(3, 6)
        g.put(round(hx + dx * i - dy * side), round(hy + dy * i + dx * side), rng.choice("cd"))
    return g.rows()


def draw_streak():
    write_palette("arrival_streak", 26, "palArrivalStreak",
                  "The falling ship's streak high in the sky (graphic 698, shown semi-transparent).", STREAK_PAL)
    write_graphic("arrival_streak", 698, "64x32", "arrival_streak",
                  [(f"falling {k}", streak(k)) for k in range(7)] + [("the far flash", streak(7))],
                  "The falling ship as a burning streak crossing the frame (0-6), then its far flash (7).")


if __name__ == "__main__":
    draw_fighters()
    draw_passing_ship()
    draw_observatory()
    draw_mist()
    draw_streak()
