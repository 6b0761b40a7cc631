#!/usr/bin/env python3
"""Draws the player's parked ship, its dust and the outpost garden's picnic
into text pixel grids under content/gfx/sprites, and their palettes under
content/gfx/palettes:

- the ship (palette 62): the whole ship is drawn once per pose (parked,
  the door sliding open with the canopy lifting, the dip as the hero jumps
  in, the engines waking, the white-hot launch flicker and the pale ghost
  of a ship parked elsewhere) on one canvas around the game's base point,
  and the eight sprite parts are cut from it where the game places them
  (graphics 245-252), so the parts always meet;
- the dust (graphic 261, palette 63): ten frames of the low puff (its
  quarters packed the way the game cuts the 32 x 64 frame: a 16 x 32 side,
  a 32 x 16 crown and a 32 x 32 body) and five of the burst (an upper and a
  lower 32 x 32 cloud);
- the picnic (palette 61): the set (graphic 244: the bare table, laid for
  the picnic, toppled, and laid for two), the food bowl (graphic 242:
  steaming, spinning in the air, landed) and the garden chair (graphic
  243: two turns of 15 frames).

The ship follows the title's ship: white hull with a red stripe, a blue
canopy, the engine pod at the back and the nose to the right. Run once by
hand (/usr/bin/python3 tools/gfx/author_ship.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic, write_palette  # noqa: E402

# ---------------------------------------------------------------- the ship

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
    ("b", "#58a0c8"),   # 11 canopy, lit
    ("B", "#a8e0f0"),   # 12 canopy glint
    ("y", "#f8d878"),   # 13 lamp
    ("o", "#f8a040"),   # 14 engine heat
    ("w", "#fff8e8"),   # 15 white heat
]

# The canvas holds the ship around the game's base point.
BX, BY = 16, 40
CW, CH = 144, 96

# Parts: graphic id, size, offset from the base point (per pose for 4-6).
PARTS = {
    0: (245, (64, 32)),
    1: (246, (32, 32)),
    2: (247, (32, 16)),
    3: (248, (32, 16)),
    4: (249, (8, 16)),
    5: (250, (32, 16)),
    6: (251, (16, 16)),
}
FIXED = {0: (0, 0), 1: (64, 0), 2: (18, -16), 3: (50, -16)}
H = None
POSE_TABLE = [
    [0, 0, 0, 0, 0, H, H, H],
    [1, 1, 1, 1, 0, 0, 0, H],
    [2, 1, 2, 2, 0, 1, 1, H],
    [3, 1, 3, 3, 0, 2, 2, H],
    [4, 2, 4, 4, 1, 3, 3, 0],
    [5, 3, 5, 5, 2, 4, H, H],
    [6, 4, 6, 6, H, H, H, H],
    [7, 5, 7, 7, H, H, H, H],
    [8, 6, 8, 8, H, H, H, H],
    [9, 7, H, H, 3, H, H, H],
    [10, 8, H, H, 3, H, H, H],
    [11, 9, 9, 9, 4, H, 4, H],
]


def part_offset(part, pose):
    if part in FIXED:
        return FIXED[part]
    if part == 4:
        return {4: (96, 16), 5: (96, 24)}.get(pose, (96, 12))
    if part == 5:
        return (0, 32) if pose == 4 else (64, 32) if pose == 5 else (32, -32)
    if part == 6:
        return (32, 32) if pose == 4 else (0, 0) if pose == 11 else (64, -32)
    return (48, 32)


class Ship:
    """Draws on a canvas in base-point coordinates."""

    def __init__(self):
        self.g = Grid(CW, CH)

    def put(self, x, y, c):
        self.g.put(BX + x, BY + y, c)

    def rect(self, x, y, w, h, c):
        self.g.rect(BX + x, BY + y, w, h, c)

    def poly(self, pts, c):
        self.g.poly([(BX + x, BY + y) for x, y in pts], c)

    def disc(self, cx, cy, r, c):
        self.g.disc(BX + cx, BY + cy, r, c)

    def get(self, x, y):
        return self.g.get(BX + x, BY + y)


HULL = [(10, 9), (22, 5), (56, 4), (66, 2), (84, 2), (91, 6), (95, 12), (95, 19), (90, 25), (80, 28),
        (18, 28), (11, 25), (8, 17)]
FIN = [(20, 6), (25, -12), (34, -13), (46, 5)]


def draw_ship(pose):
    s = Ship()
    dy = 2 if pose == 4 else 1 if pose == 5 else 0    # the dip as the hero jumps in
    door = {0: 0, 1: 1, 2: 2, 3: 3, 4: 3, 5: 3}.get(pose, 0)
    lift = {1: 3, 2: 8, 3: 13}.get(pose, 0)          # the canopy rising
    heat = {6: 1, 7: 2, 8: 3, 9: 3, 10: 3}.get(pose, 0)
    hull = [(x, y + (dy if y < 20 else dy // 2)) for x, y in HULL]
    # Landing skids.
    for lx in (20, 70):
        s.rect(lx, 24, 5, 6, "m")
        s.rect(lx, 24, 2, 6, "l")
        s.rect(lx - 4, 29, 13, 2, "d")
        s.rect(lx - 4, 29, 13, 1, "m")
    # The tail fin.
    s.poly([(x, y + dy) for x, y in FIN], "l")
    s.poly([(20, 6 + dy), (25, -12 + dy), (28, -12 + dy), (24, 6 + dy)], "W")
    s.poly([(28, -13 + dy), (34, -13 + dy), (36, -8 + dy), (30, -8 + dy)], "r")
    # The engine pod at the back with its nozzle.
    s.rect(4, 10 + dy, 10, 14, "m")
    s.rect(4, 10 + dy, 10, 2, "L")
    s.rect(4, 22 + dy, 10, 2, "d")
    s.rect(1, 12 + dy, 3, 10, "d")
    s.rect(2, 14 + dy, 2, 6, "c" if heat == 0 else ("o" if heat < 3 else "w"))
    # The hull, lit from the top left.
    s.poly(hull, "l")
    for x in range(6, 97):
        col = [y for y in range(-4, 32) if s.get(x, y) == "l"]
        if not col:
            continue
        t, b = col[0], col[-1]
        for y in range(t, b + 1):
            if y - t < 2:
                s.put(x, y, "W" if x < 60 else "L")
            elif y - t < 6:
                s.put(x, y, "L")
            elif b - y < 2:
                s.put(x, y, "d")
            elif b - y < 6:
                s.put(x, y, "m")
    # The stripe.
    for x in range(12, 92):
        if s.get(x, 18 + dy) in "lLmW":
            s.put(x, 17 + dy, "R")
            s.put(x, 18 + dy, "r")
            s.put(x, 19 + dy, "r")
    # Portholes.
    for px in (30, 40):
        s.disc(px + 0.5, 11.5 + dy, 2.6, "d")
        s.disc(px + 0.5, 11.5 + dy, 1.7, "y" if pose in (1, 2, 3, 4, 5) else "b")
    # The door, sliding back into the hull.
    s.rect(49, 7 + dy, 13, 18, "d")
    if door == 0:
        s.rect(50, 8 + dy, 11, 16, "m")
        s.rect(50, 8 + dy, 11, 1, "L")
        s.rect(55, 15 + dy, 2, 2, "y")
    else:
        open_w = {1: 5, 2: 9, 3: 11}[door]
        s.rect(50, 8 + dy, 11, 16, "c")
        s.rect(50, 20 + dy, 11, 4, "C")
        if door == 3:
            s.rect(52, 10 + dy, 7, 10, "b")   # the cabin's light
        s.rect(50 + open_w, 8 + dy, 11 - open_w, 16, "m")
        s.rect(50 + open_w, 8 + dy, 1, 16, "L")
    # The canopy over the cockpit; lifted while boarding.
    cy = -1 + dy - lift
    s.disc(66, cy + 2, 11.5, "c")
    s.rect(52, cy + 2, 29, 4, ".")
    s.disc(66, cy + 2, 10.5, "C")
    s.rect(54, cy + 2, 25, 4, ".")
    for y in range(cy - 9, cy + 2):
        for x in range(56, 77):
            if s.get(x, y) == "C" and (x - 56) + (y - cy + 9) * 1.4 < 11:
                s.put(x, y, "b")
    for k in range(5):
        s.put(59 + k, cy - 6 + k // 2, "B")
    if lift:
        # The hinge arms and the cockpit's seat seen below the glass.
        s.rect(58, cy + 2, 2, lift + 1, "d")
        s.rect(72, cy + 2, 2, lift + 1, "d")
        s.rect(62, 0 + dy, 8, 2, "o")
    s.rect(54, 1 + dy, 25, 1, "d")
    # Engine heat along the belly while taking off.
    if heat:
        for x in range(16, 86, 10):
            s.rect(x, 26 + dy, 4, 2, "o" if heat < 2 else "y")
            if heat >= 2:
                s.rect(x + 1, 27 + dy, 2, 1, "w")
    s.g.outline("K")
    # The nose lamp on its bracket (part 4), swinging as the ship dips.
    ly = {4: 22, 5: 28}.get(pose, 17)
    s.rect(95, 14 + dy, 2, 2, "d")
    s.rect(97, 15 + dy, 1, max(ly - 15 - dy, 1), "d")
    s.disc(99.5, ly + 0.5, 2.2, "K")
    s.disc(99.5, ly + 0.5, 1.5, "y")
    s.put(99, ly - 1, "w")
    # Steam puffs from under the hull as it dips (parts 5, 6 and 7).
    if pose == 4:
        for cx, cy2, r in ((12, 36, 5), (24, 38, 6), (40, 37, 5), (56, 35, 4), (72, 35, 4), (88, 35, 4),
                           (100, 25, 3.5), (106, 26, 3)):
            s.disc(cx, cy2, r, "L")
            s.disc(cx - 1, cy2 - 1, r - 1.6, "W")
    if pose == 5:
        for cx, cy2, r in ((70, 38, 5), (84, 40, 4.5)):
            s.disc(cx, cy2, r, "L")
            s.disc(cx - 1, cy2 - 1, r - 1.6, "W")
    return s


def launch(pose):
    """The white-hot flicker of the launch: the hull alone, streaking."""
    s = draw_ship(8)
    g = s.g
    hot = {"K": "o" if pose == 9 else "y", "d": "y", "m": "W", "l": "w", "L": "w", "W": "w", "r": "o", "R": "y",
           "c": "b", "C": "B", "b": "w", "B": "w", "y": "w", "o": "w"}
    g.replace(hot)
    # Speed lines trailing behind.
    for k, y in enumerate((8, 14, 20, 26)):
        x0 = 2 + (k * 5 + (3 if pose == 10 else 0)) % 9
        for x in range(x0, x0 + 10):
            if s.get(x, y) == ".":
                s.put(x, y, "B" if pose == 9 else "b")
    s.disc(100, 16, 4 if pose == 9 else 3, "w")
    return s


def ghost():
    """A ship parked elsewhere: a pale outline of it."""
    s = draw_ship(0)
    s.g.replace({"K": "C", "d": "C", "m": "b", "l": "b", "L": "B", "W": "B", "r": "b", "R": "B", "c": "C",
                 "C": "b", "b": "B", "y": "B", "o": "B"})
    # The interior faded out: every other lit pixel cleared.
    for y in range(CH):
        for x in range(CW):
            if s.g.px[y][x] in "bB" and (x + y) % 2 == 0 and not edge(s.g, x, y):
                s.g.px[y][x] = "."
    # A sparkle at the tail (part 6 in this pose).
    for d in range(-3, 4):
        s.put(5 + d, 5, "w" if abs(d) < 2 else "B")
        s.put(5, 5 + d, "w" if abs(d) < 2 else "B")
    return s


def edge(g, x, y):
    return any(g.get(x + dx, y + dy) == "." for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def cut(s, x, y, w, h):
    return ["".join(s.g.get(BX + x + i, BY + y + j) for i in range(w)) for j in range(h)]


def ship():
    poses = [launch(p) if p in (9, 10) else ghost() if p == 11 else draw_ship(p) for p in range(12)]
    frames = {part: {} for part in range(8)}
    for pose, row in enumerate(POSE_TABLE):
        for part in range(7):
            f = row[part]
            if f is None or f in frames[part]:
                continue
            w, h = PARTS[part][1]
            ox, oy = part_offset(part, pose)
            frames[part][f] = (f"pose {pose}", cut(poses[pose], ox, oy, w, h))
    # Ship part 7: four 16 x 8 pieces, three side by side under the hull and one
    # by the nose (the game draws the third piece there again).
    p4 = poses[4]
    strip = [("under rear", cut(p4, 48, 32, 16, 8)), ("under middle", cut(p4, 64, 32, 16, 8)),
             ("under front", cut(p4, 80, 32, 16, 8)), ("spare", cut(p4, 94, 21, 16, 8))]
    names = {0: "ship_hull_rear", 1: "ship_hull_front", 2: "ship_cabin_rear", 3: "ship_cabin_front",
             4: "ship_nose_lamp", 5: "ship_extra_wide", 6: "ship_extra_small"}
    notes = {0: "the hull's rear 64 x 32 (engine, fin root, portholes, door)",
             1: "the hull's front 32 x 32 (nose)",
             2: "the fin over the hull, 32 x 16",
             3: "the canopy over the cockpit, 32 x 16",
             4: "the nose lamp on its bracket, 8 x 16",
             5: "the lifted canopy while boarding, or the steam under the hull as it dips, 32 x 16",
             6: "the lifted canopy's front, the steam, or the ghost's sparkle, 16 x 16"}
    sizes = {0: "64x32", 1: "32x32", 2: "32x16", 3: "32x16", 4: "8x16", 5: "32x16", 6: "16x16"}
    for part in range(7):
        fr = [frames[part][k] for k in sorted(frames[part])]
        assert sorted(frames[part]) == list(range(len(fr))), (part, sorted(frames[part]))
        write_graphic(names[part], PARTS[part][0], sizes[part], "ship", fr,
                      f"The player's ship, part {part}: {notes[part]}. Cut from the whole ship drawn per pose\n"
                      "by tools/gfx/author_ship.py.")
    write_graphic("ship_steam", 252, "16x8", "ship", strip,
                  "The player's ship, part 7: the steam under the hull as it dips, four 16 x 8 pieces.")
    write_palette("ship", 62, "palShip",
                  "The player's ship (and the broken ship): white hull, red stripe, blue canopy, lamp and engine heat.",
                  SHIP_PAL)
    return poses


# ---------------------------------------------------------------- the dust

DUST_PAL = [("d", "#8a7a6a"), ("m", "#b8a890"), ("l", "#dccfb8"), ("W", "#f4ecdc"), ("K", "#5a4c44")]


def cloud(w, h, blobs, shade_dy=2):
    """Soft puffs: discs in the light tone, shaded at the bottom right."""
    g = Grid(w, h)
    for cx, cy, r in blobs:
        g.disc(cx, cy, r, "m")
    for cx, cy, r in blobs:
        if r > 2:
            g.disc(cx - 1, cy - 1, r - 1.5, "l")
    for cx, cy, r in blobs:
        if r > 3.5:
            g.disc(cx - 2, cy - 2, r * 0.45, "W")
    for y in range(h):
        for x in range(w):
            if g.get(x, y) != "." and g.get(x, y + shade_dy) == "." and y + shade_dy < h + 3:
                g.put(x, y, "d")
    return g


def pack_puff(side, crown, body):
    """The 32 x 64 frame the game cuts: tiles 0-7 read as a 16 x 32 side,
    8-15 a 32 x 16 crown, 16-31 a 32 x 32 body."""
    out = Grid(32, 64)
    for k in range(8):
        tx, ty = (k % 4) * 8, (k // 4) * 8            # where tile k sits in the 32 x 64 frame
        sx, sy = (k % 2) * 8, (k // 2) * 8            # where the 16 x 32 side reads it
        for j in range(8):
            for i in range(8):
                out.put(tx + i, ty + j, side.get(sx + i, sy + j))
    for j in range(16):
        for i in range(32):
            out.put(i, 16 + j, crown.get(i, j))
    for j in range(32):
        for i in range(32):
            out.put(i, 32 + j, body.get(i, j))
    return out.rows()


def puff_frame(t):
    """The right half of the low cloud, 48 wide and 48 high from its top
    centre, at time t (0..9): billowing out, then thinning away."""
    grow = min(1.0, 0.35 + t * 0.16)
    fade = max(0.0, (t - 5) / 5)
    half = Grid(48, 48)
    blobs = [(4, 34, 12), (16, 36, 11), (28, 39, 9), (38, 41, 6.5), (8, 22, 9), (20, 26, 7)]
    for cx, cy, r in blobs:
        rr = r * grow * (1 - 0.45 * fade)
        if rr >= 1.5:
            half.disc(cx + t * 0.8 * (cx / 40), cy - t * 0.4, rr, "m")
    for cx, cy, r in blobs:
        rr = r * grow * (1 - 0.45 * fade) - 1.6
        if rr >= 1:
            half.disc(cx - 1 + t * 0.8 * (cx / 40), cy - 1 - t * 0.4, rr, "l")
    for cx, cy, r in blobs[:3]:
        rr = r * grow * 0.4 * (1 - fade)
        if rr >= 1:
            half.disc(cx - 2, cy - 3 - t * 0.4, rr, "W")
    for y in range(48):
        for x in range(48):
            if half.get(x, y) != "." and half.get(x, y + 2) == "." and y < 47:
                half.put(x, y, "d")
    if fade > 0.4:
        # Thinning: holes open in the cloud.
        for y in range(48):
            for x in range(48):
                if half.get(x, y) in "dm" and (x * 7 + y * 3 + t) % 5 < int(fade * 4):
                    half.put(x, y, ".")
    crown = Grid(32, 16)
    body = Grid(32, 32)
    side = Grid(16, 32)
    for y in range(48):
        for x in range(48):
            c = half.get(x, y)
            if x < 32 and y < 16:
                crown.put(x, y, c)
            elif x < 32:
                body.put(x, y - 16, c)
            elif y >= 16:
                side.put(x - 32, y - 16, c)
    return pack_puff(side, crown, body)


def burst_frame(t):
    """Frames 10-14: the upper cloud (tiles 0-15) and the lower one (16-31),
    each 32 x 32, growing out and breaking up."""
    r = [9, 13, 14, 12, 9][t]
    holes = [0, 0, 1, 2, 3][t]
    top = cloud(32, 32, [(16, 16, r), (10, 20, r * 0.6), (22, 12, r * 0.6)])
    low = cloud(32, 32, [(16, 18, r * 0.9), (8, 22, r * 0.7), (24, 22, r * 0.7), (16, 26, r * 0.6)])
    for g in (top, low):
        for y in range(32):
            for x in range(32):
                if g.get(x, y) != "." and holes and (x * 5 + y * 11 + t) % 6 < holes:
                    g.put(x, y, ".")
    return top.rows() + low.rows()


def dust():
    frames = [(f"puff {t}", puff_frame(t)) for t in range(10)]
    frames += [(f"burst {t}", burst_frame(t)) for t in range(5)]
    write_graphic("ship_dust", 261, "32x64", "ship_dust", frames,
                  "The big dust cloud of arrivals and departures. Frames 0-9: the low puff, packed as the\n"
                  "game cuts it (tiles 0-7 a 16 x 32 side, 8-15 a 32 x 16 crown, 16-31 a 32 x 32 body);\n"
                  "frames 10-14: the burst, an upper and a lower 32 x 32 cloud.")
    write_palette("ship_dust", 63, "palShipDust", "The ship's dust: warm greys of dry earth.",
                  [(".", "#ff00ff"), DUST_PAL[4]] + DUST_PAL[:4])


# ---------------------------------------------------------------- the picnic

PICNIC_PAL = [
    ("K", "#2a1c1c"),   # 1 outline
    ("w", "#6a4228"),   # 2 wood, shade
    ("W", "#9a6838"),   # 3 wood
    ("h", "#c89858"),   # 4 wood, lit
    ("t", "#e8e0d0"),   # 5 cloth
    ("T", "#f8f4ec"),   # 6 cloth, lit
    ("r", "#b83c3c"),   # 7 check red
    ("g", "#6a8c4c"),   # 8 leaf / food green
    ("o", "#e89c3c"),   # 9 orange
    ("y", "#f8d878"),   # 10 yellow
    ("b", "#4c6c9c"),   # 11 bowl blue
    ("B", "#8cb0d8"),   # 12 bowl lit
    ("s", "#d8d8e0"),   # 13 steam
    ("m", "#8c5c4c"),   # 14 food brown
    ("S", "#9c9ca8"),   # 15 steel
]


def table(laid=0, toppled=False):
    g = Grid(64, 32)
    if toppled:
        # The table on its side, the cloth spilled, things rolled off.
        g.rect(14, 18, 36, 6, "W")
        g.rect(14, 18, 36, 1, "h")
        g.rect(14, 23, 36, 1, "w")
        for lx in (18, 42):
            g.poly([(lx, 24), (lx + 3, 24), (lx + 10, 31), (lx + 7, 31)], "W")
        g.poly([(8, 26), (30, 25), (40, 31), (4, 31)], "t")
        for x in range(8, 36, 4):
            g.rect(x, 28, 2, 2, "r")
        g.disc(48, 29, 2.5, "o")
        g.disc(55, 30, 2, "g")
        g.rect(2, 29, 4, 2, "y")
    else:
        # Legs, the top, the cloth and what is on it.
        for lx in (10, 50):
            g.rect(lx, 16, 4, 15, "W")
            g.rect(lx, 16, 1, 15, "h")
            g.rect(lx + 3, 16, 1, 15, "w")
        g.rect(6, 12, 52, 5, "W")
        g.rect(6, 12, 52, 1, "h")
        g.rect(6, 16, 52, 1, "w")
        if laid:
            g.rect(4, 10, 56, 6, "t")
            g.rect(4, 10, 56, 1, "T")
            for x in range(4, 60, 6):
                g.rect(x, 11, 3, 2, "r")
                g.rect(x + 3, 13, 3, 2, "r")
            g.poly([(4, 16), (10, 16), (8, 21), (4, 21)], "t")
            g.poly([(54, 16), (60, 16), (60, 21), (56, 21)], "t")
            # A cake, cups and fruit.
            g.rect(24, 5, 12, 5, "y")
            g.rect(24, 5, 12, 1, "T")
            g.rect(29, 2, 2, 3, "r")
            for cx in ((12, 48) if laid == 2 else (14,)):
                g.rect(cx, 6, 4, 4, "B")
                g.rect(cx, 6, 4, 1, "T")
            g.disc(42, 8, 2.2, "o")
            g.disc(45, 8.5, 1.8, "g")
    g.outline("K")
    return g.rows()


def bowl(angle=None, landed=False, steam=0):
    g = Grid(16, 16)
    if landed:
        # Upside down, the food under it.
        g.rect(3, 12, 10, 2, "m")
        g.poly([(3, 12), (13, 12), (11, 7), (5, 7)], "b")
        g.rect(5, 7, 6, 1, "B")
    elif angle is None:
        g.poly([(2, 9), (14, 9), (12, 14), (4, 14)], "b")
        g.rect(3, 9, 10, 1, "B")
        g.rect(4, 8, 8, 1, "m")
        g.rect(5, 7, 6, 1, "g")
        for k in range(3):
            x = 5 + k * 3
            y0 = 5 - (steam + k) % 3
            g.put(x + (steam + k) % 2, y0, "s")
            g.put(x, y0 - 1, "s")
    else:
        c, s = math.cos(angle), math.sin(angle)
        pts = [(-6, -1), (6, -1), (4, 4), (-4, 4)]
        g.poly([(8 + x * c - y * s, 8 + x * s + y * c) for x, y in pts], "b")
        for k in range(-5, 6):
            g.put(round(8 + k * c + 1.5 * s), round(8 + k * s - 1.5 * c), "B")
    g.outline("K")
    return g.rows()


def chair(angle):
    g = Grid(32, 32)
    c, s = math.cos(angle), math.sin(angle)

    def tf(pts):
        return [(16 + x * c - y * s, 16 + x * s + y * c) for x, y in pts]

    g.poly(tf([(-7, -11), (-3, -11), (-3, 2), (-7, 2)]), "W")        # the back
    g.poly(tf([(-7, -11), (-5, -11), (-5, 2), (-7, 2)]), "h")
    g.poly(tf([(-7, 0), (8, 0), (8, 3), (-7, 3)]), "W")              # the seat
    g.poly(tf([(-7, 0), (8, 0), (8, 1), (-7, 1)]), "h")
    g.poly(tf([(-6, 3), (-4, 3), (-5, 11), (-7, 11)]), "w")           # the legs
    g.poly(tf([(5, 3), (7, 3), (8, 11), (6, 11)]), "w")
    for k in range(3):
        g.poly(tf([(-6, -9 + k * 4), (-4, -9 + k * 4), (-4, -8 + k * 4), (-6, -8 + k * 4)]), "r")
    g.outline("K")
    return g.rows()


def picnic():
    write_graphic("garden_picnic", 244, "64x32", "garden", [
        ("bare table", table()), ("laid for the picnic", table(1)), ("toppled", table(toppled=True)),
        ("laid for two", table(2))],
        "The outpost garden's picnic set: the bare table, laid, toppled by the ship's take-off, laid for two.")
    fr = [(f"steaming {k}", bowl(steam=k)) for k in range(6)]
    fr += [(f"spinning {k}", bowl(angle=k * 2 * math.pi / 16)) for k in range(16)]
    fr += [("landed", bowl(landed=True))]
    write_graphic("garden_bowl", 242, "16x16", "garden", fr,
                  "The picnic's food bowl: 0-5 steaming, 6-21 spinning through the air, 22 landed upside down.")
    fr = [(f"turn a {k}", chair(k * 2 * math.pi / 15)) for k in range(15)]
    fr += [(f"turn b {k}", chair(-k * 2 * math.pi / 15 + 0.3)) for k in range(15)]
    write_graphic("garden_chair", 243, "32x32", "garden", fr,
                  "The picnic's garden chair thrown through the air: 0-14 one way round, 15-29 the other.")
    write_palette("garden", 61, "palGarden", "The outpost garden's picnic: wood, a checked cloth, food and a blue bowl.",
                  [(".", "#ff00ff")] + PICNIC_PAL)


def main():
    ship()
    dust()
    picnic()


if __name__ == "__main__":
    main()
