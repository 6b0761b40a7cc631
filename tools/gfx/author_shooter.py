#!/usr/bin/env python3
"""Draws the arcade shooter's sprites into text pixel grids under
content/gfx/sprites, all in one palette (319, shooter):

- the ship (879, 64 x 64): frames 0-3 the barrel roll (45 to 180 degrees),
  4-9 the explosion, 10-37 the flight poses (pitch + 7 x bank + 10: pitch 0
  diving .. 3 level .. 6 climbing, bank 0 level .. 3 steep, leaning left);
- its hidden-mode twin (886), the same frames in dark violet and gold with
  two dorsal fins;
- what the ship throws off at a roll (883, 32 x 32): frame 0 the twin boosters of
  the standard ship (drawn twice side by side), frame 1 the twin's collar;
- the parts it breaks into (880 cockpit, 881 wing, 882 engine, 32 x 32, eight
  tumbling frames each) and the gem shards (894, 8 x 8, eight frames);
- the post in three sizes (887 32 x 64; 888 the close-up 64 x 128 as two
  64 x 64 halves; 889 the far 16 x 32), the gem in three sizes (890 32 x 32,
  891 64 x 64, 892 16 x 16, sixteen turning frames each) and the target ring
  (893, 64 x 64, sixteen frames). The posts, gems and ring use colours 1-10
  only: the game repeats colours 0-10 as the base of its fog banks.

The ship is a small model of flat facets drawn by a tiny rasteriser, so the
28 poses and the roll agree with each other. Run once by hand
(/usr/bin/python3 tools/gfx/author_shooter.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, strip, write_graphic, write_palette  # noqa: E402
from artkit import paths  # noqa: E402
from artkit.sheet import anim_line, replace_block  # noqa: E402

PALETTE = [
    (".", "#ff00ff"),
    ("K", "#281840"),   # 1 post outline, the darkest violet
    ("k", "#4c3078"),   # 2 post shadow
    ("p", "#7c60b0"),   # 3 post mid
    ("P", "#b8a0e0"),   # 4 post light
    ("g", "#1080a8"),   # 5 gem dark (its outline)
    ("G", "#38d0e8"),   # 6 gem mid
    ("w", "#d0fff8"),   # 7 gem light, sparkles
    ("r", "#a04010"),   # 8 ring dark (its outline)
    ("o", "#f08820"),   # 9 ring mid, flame
    ("y", "#ffe070"),   # 10 ring light, flame core
    ("h", "#8078a8"),   # 11 hull shadow
    ("m", "#c8c0e8"),   # 12 hull mid
    ("L", "#f8f0ff"),   # 13 hull light, white heat
    ("c", "#203070"),   # 14 canopy
    ("s", "#685878"),   # 15 smoke
]

SHIP_IDS = (879, 886)
ANIMS = {  # id: (kind, entries, what)
    256: ("loop", [(10, 60)], "Shooter ship: flying (the pose is chosen by the code)"),
    258: ("once", [(0, 3), (1, 3), (2, 3), (3, 4)], "Shooter ship: first half of the roll"),
    260: ("once", [(3, 3), (2, 3), (1, 3), (0, 4)], "Shooter ship: second half of the roll (mirrored)"),
    262: ("once", [(4, 3), (5, 3), (6, 4), (7, 4), (8, 5), (9, 6)], "Shooter ship: the explosion"),
    264: ("loop", [(k, 3) for k in range(8)], "Shooter entities: a part of the broken ship tumbling"),
    269: ("loop", [(k, 2) for k in range(8)], "Shooter entities: a gem shard glinting"),
    270: ("loop", [(k, 3) for k in range(16)], "Shooter entities: the gem turning"),
    273: ("loop", [(k, 3) for k in range(16)], "Shooter entities: the target ring's lights running"),
}


# ---------------------------------------------------------------- a tiny rasteriser

def rot(p, roll, pitch, yaw=0.0):
    x, y, z = p
    # yaw about y, pitch about x (nose up for a positive angle), roll about z
    c, s = math.cos(yaw), math.sin(yaw)
    x, z = x * c + z * s, -x * s + z * c
    c, s = math.cos(pitch), math.sin(pitch)
    y, z = y * c + z * s, -y * s + z * c
    c, s = math.cos(roll), math.sin(roll)
    x, y = x * c - y * s, x * s + y * c
    return x, y, z


def normal(a, b, c):
    ux, uy, uz = (b[i] - a[i] for i in range(3))
    vx, vy, vz = (c[i] - a[i] for i in range(3))
    n = (uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx)
    d = math.sqrt(sum(v * v for v in n)) or 1.0
    return tuple(v / d for v in n)


LIGHT = (-0.45, 0.75, -0.48)   # towards the light: up, left and towards the viewer


def render(tris, size, cx, cy, dist, focal):
    """Triangles (three points, material) to a Grid: z-buffered, one tone per
    facet from its lighting; material: (shadow, mid, light) legend."""
    g = Grid(size, size)
    zb = [[1e9] * size for _ in range(size)]
    for (a, b, c), mat in tris:
        n = normal(a, b, c)
        if n[2] > 0:                       # face the viewer (who looks along +z)
            n = tuple(-v for v in n)
        lit = sum(n[i] * LIGHT[i] for i in range(3))
        tone = mat[2] if lit > 0.45 else mat[1] if lit > -0.05 else mat[0]
        pts = []
        for (x, y, z) in (a, b, c):
            k = focal / (z + dist)
            pts.append((cx + x * k, cy - y * k, z))
        (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = pts
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if abs(area) < 1e-6:
            continue
        for py in range(max(0, int(min(y0, y1, y2))), min(size, int(max(y0, y1, y2)) + 2)):
            for px in range(max(0, int(min(x0, x1, x2))), min(size, int(max(x0, x1, x2)) + 2)):
                sx, sy = px + 0.5, py + 0.5
                w0 = ((x1 - sx) * (y2 - sy) - (x2 - sx) * (y1 - sy)) / area
                w1 = ((x2 - sx) * (y0 - sy) - (x0 - sx) * (y2 - sy)) / area
                w2 = 1 - w0 - w1
                if min(w0, w1, w2) < -1e-9:
                    continue
                z = w0 * z0 + w1 * z1 + w2 * z2
                if z < zb[py][px]:
                    zb[py][px] = z
                    g.put(px, py, tone)
    return g


# ---------------------------------------------------------------- the ship

def quad(a, b, c, d, mat):
    return [((a, b, c), mat), ((a, c, d), mat)]


def ship_model(hidden):
    """The ship: x right, y up, z forward (the nose far from the viewer)."""
    hull = ("k", "p", "P") if hidden else ("h", "m", "L")
    wing = ("K", "k", "p") if hidden else ("h", "h", "m")
    trim = ("r", "o", "y") if hidden else ("g", "G", "w")
    glass = ("c", "c", "G") if hidden else ("c", "c", "g")
    nose, top, left, right, bottom = (0, 1, 30), (0, 6, -8), (-6, 1, -10), (6, 1, -10), (0, -4, -10)
    t = []
    t += [((nose, top, left), hull), ((nose, top, right), hull), ((nose, left, bottom), hull),
          ((nose, right, bottom), hull), ((top, left, bottom), hull), ((top, right, bottom), hull)]
    # the canopy on the back, near the front
    t += [(((0, 4.6, 6), (-2.6, 3.2, 0), (2.6, 3.2, 0)), glass), (((-2.6, 3.2, 0), (2.6, 3.2, 0), (0, 6.2, -5)), glass)]
    for sd in (-1, 1):
        root_f, root_b, tip_b, tip_f = (6 * sd * 0.5, 0.5, 12), (6 * sd, 0.5, -9), (29 * sd, -2.5, -12), (27 * sd, -2, -6)
        t += quad(root_f, root_b, tip_b, tip_f, wing)
        # a stripe along the wing's trailing edge
        t += quad((8 * sd, 0.2, -9.5), (28 * sd, -2.3, -11.6), (28.5 * sd, -2.4, -12.6), (8 * sd, 0.1, -10.4), trim)
        # the engine pod under the wing's root
        ex = 9 * sd
        t += quad((ex - 2.5, 1.5, 4), (ex + 2.5, 1.5, 4), (ex + 2.5, 1.5, -11), (ex - 2.5, 1.5, -11), hull)
        t += quad((ex - 2.5, -2.5, 4), (ex + 2.5, -2.5, 4), (ex + 2.5, -2.5, -11), (ex - 2.5, -2.5, -11), hull)
        t += quad((ex + 2.5 * sd, 1.5, 4), (ex + 2.5 * sd, -2.5, 4), (ex + 2.5 * sd, -2.5, -11), (ex + 2.5 * sd, 1.5, -11),
                  hull)
        t += quad((ex - 2.5 * sd, 1.5, 4), (ex - 2.5 * sd, -2.5, 4), (ex - 2.5 * sd, -2.5, -11), (ex - 2.5 * sd, 1.5, -11),
                  hull)
        # the tail fin, and in the hidden ship a second one
        fins = (6.5, 3.5) if hidden else (7.0,)
        for fx in fins:
            t += [(((fx * sd, 1.5, -2), (fx * sd * 1.15, 10, -12), (fx * sd, 1.5, -11)), trim if hidden else hull)]
    return t


def nozzles(hidden):
    return [(9 * sd, -0.5, -11) for sd in (-1, 1)]


SHIP_VIEW = dict(size=64, cx=32, cy=33, dist=62, focal=54)


VIEW_ELEVATION = math.radians(30)   # the camera looks down on the ship from above and behind


def posed(p, roll, pitch):
    return rot(rot(p, roll, pitch), 0.0, VIEW_ELEVATION)


def ship_frame(hidden, roll, pitch, flame=0):
    tris = [(tuple(posed(p, roll, pitch) for p in tri), m) for tri, m in ship_model(hidden)]
    g = render(tris, **SHIP_VIEW)
    g.outline("K")
    v = SHIP_VIEW
    for p in nozzles(hidden):
        x, y, z = posed(p, roll, pitch)
        k = v["focal"] / (z + v["dist"])
        sx, sy = round(v["cx"] + x * k), round(v["cy"] - y * k)
        g.disc(sx, sy, 2 + flame, "G" if not hidden else "o")
        g.disc(sx, sy, 1, "w" if not hidden else "y")
    return g


def explosion_frame(k, hidden):
    """Frames 4-9: a white flash, the fireball swelling, breaking into smoke."""
    rng = random.Random(40 + k)
    g = Grid(64, 64)
    if k == 0:
        base = ship_frame(hidden, 0.0, 0.0)
        g.stamp(base, 0, 0, transparent=".")
        g.disc(32, 34, 9, "y")
        g.disc(32, 34, 6, "L")
        return g
    r = [0, 15, 21, 25, 27, 28][k]
    if k >= 3:
        for _ in range(6 + 3 * k):
            a, d = rng.uniform(0, 2 * math.pi), rng.uniform(0.35, 0.95) * r
            g.disc(round(32 + math.cos(a) * d), round(34 + math.sin(a) * d * 0.8), rng.choice((3, 4, 5)) + k // 2, "s")
    if k == 4:
        # the fireball cooling: it breaks into billows, each still glowing at
        # its heart, the smoke showing through between them
        for i in range(9):
            a, d = i * 2 * math.pi / 9 + rng.uniform(-0.2, 0.2), r * rng.uniform(0.45, 0.62)
            bx, by = round(32 + math.cos(a) * d), round(34 + math.sin(a) * d * 0.85)
            g.disc(bx, by, rng.choice((9, 10, 11)), "r")
            g.disc(bx - 2, by - 2, rng.choice((5, 6)), "o")
            g.disc(bx - 3, by - 3, 2, "y")
        for dx, dy, rr in ((0, 0, 6), (4, 3, 5), (-3, 4, 4)):
            g.disc(32 + dx, 35 + dy, rr, "s")
    elif k <= 4:
        core = [(r, "r"), (r - 4, "o"), (r - 9, "y"), (r - 14, "L")][: 5 - k if k > 1 else 4]
        for rr, c in core:
            if rr > 0:
                for _ in range(1):
                    g.disc(32, 34, rr, c)
        if k == 3:
            # the swollen fireball keeps its volume: hot to the upper left, dark to the lower right
            g.disc(26, 28, 9, "y")
            g.disc(24, 26, 4, "L")
            for dx, dy in ((12, 10), (4, 16), (15, 1)):
                g.disc(32 + dx, 34 + dy, 5, "r")
        for _ in range(10):
            a, d = rng.uniform(0, 2 * math.pi), rng.uniform(0.5, 1.0) * r
            g.disc(round(32 + math.cos(a) * d), round(34 + math.sin(a) * d), rng.choice((2, 3, 4)), "o")
    if k >= 4:
        for _ in range(8):
            a, d = rng.uniform(0, 2 * math.pi), rng.uniform(0.2, 0.7) * r
            g.put(round(32 + math.cos(a) * d), round(34 + math.sin(a) * d), "y" if k == 4 else "o")
    # sparks flying out
    for _ in range(12 - k):
        a = rng.uniform(0, 2 * math.pi)
        d = r + 3 + rng.uniform(0, 4)
        g.put(round(32 + math.cos(a) * d), round(34 + math.sin(a) * d), "y")
    g.outline("K", over={"s"})
    return g


def ship_frames(hidden):
    frames = []
    for k in range(4):
        frames.append((f"roll {45 * (k + 1)}", ship_frame(hidden, -math.radians(45 * (k + 1)), 0.0)))
    for k in range(6):
        frames.append((f"explosion {k}", explosion_frame(k, hidden)))
    for bank in range(4):
        for pitch in range(7):
            frames.append((f"bank {bank} pitch {pitch}",
                           ship_frame(hidden, -math.radians(16 * bank), math.radians(5 * (pitch - 3)))))
    return frames


# ---------------------------------------------------------------- parts of the broken ship

def fragment(kind, k):
    """A part of the broken ship turned by k eighths of a turn, drawn flat."""
    g = Grid(32, 32)
    a = k * math.pi / 4
    if kind == "cockpit":
        body = [(-9, 5), (0, -10), (9, 5), (4, 8), (-4, 8)]
        glass = [(-4, 2), (0, -6), (4, 2)]
        parts = [(body, "m"), (glass, "c")]
    elif kind == "wing":
        parts = [([(-12, -3), (11, -6), (12, -1), (-10, 6)], "m"), ([(-10, 4), (12, -2), (12, 0), (-10, 6)], "G")]
    else:
        parts = [([(-5, -9), (5, -9), (5, 7), (-5, 7)], "h"), ([(-3, 7), (3, 7), (4, 11), (-4, 11)], "s"),
                 ([(-5, -9), (5, -9), (5, -6), (-5, -6)], "m")]
    for pts, c in parts:
        rp = [(16 + x * math.cos(a) - y * math.sin(a), 16 + x * math.sin(a) + y * math.cos(a)) for x, y in pts]
        g.poly(rp, c)
    # a lit edge on the upper left of the main shape
    for y in range(32):
        for x in range(32):
            if g.get(x, y) in ("m", "h") and g.get(x - 1, y) == "." and g.get(x, y - 1) == ".":
                g.put(x, y, "L")
    if kind == "engine":
        hot = [(0, 9)]
        for x, y in hot:
            g.disc(round(16 + x * math.cos(a) - y * math.sin(a)), round(16 + x * math.sin(a) + y * math.cos(a)), 1, "o")
    g.outline("K")
    return g


def shard(k):
    g = Grid(8, 8)
    a = k * math.pi / 8
    pts = [(0, -3.4), (1.6, 0), (0, 3.4), (-1.6, 0)]
    g.poly([(4 + x * math.cos(a) - y * math.sin(a), 4 + x * math.sin(a) + y * math.cos(a)) for x, y in pts], "G")
    g.put(3, 3, "w")
    if k in (0, 4):
        g.put(4, 3, "w")
    if g.get(4, 4) == ".":
        g.put(4, 4, "G")
    g.outline("g")
    return g


def castoff(k):
    g = Grid(32, 32)
    if k == 0:
        # one booster of the pair: a short canister with a fin and its glowing end
        g.round_rect(11, 6, 10, 18, 3, "m")
        g.rect(11, 6, 3, 18, "L")
        g.rect(18, 6, 3, 18, "h")
        g.rect(11, 12, 10, 2, "G")
        g.poly([(20, 18), (26, 24), (20, 24)], "h")
        g.poly([(12, 18), (6, 24), (12, 24)], "m")
        g.disc(16, 25, 3, "o")
        g.disc(16, 25, 1, "y")
    else:
        # the collar of the hidden ship: a gold ring split in two
        g.ring(16, 16, 9, 13, "o")
        g.ring(16, 16, 11, 12, "y")
        g.rect(14, 2, 4, 28, ".")
        g.rect(2, 14, 28, 4, ".")
    g.outline("K")
    return g


# ---------------------------------------------------------------- post, gem, ring

def post(scale):
    """The post: a hexagonal pylon with hazard bands and a lamp on top; its
    foot on the bottom row's fourth line from the bottom (anchor row 60 of 64)."""
    w, h = 32 * scale // 2, 64 * scale // 2
    g = Grid(w, h)
    s = scale / 2
    foot = round(60 * s)
    cx = w / 2
    half = 8 * s
    top = round(8 * s)
    for y in range(top, foot + 1):
        x0, x1 = round(cx - half), round(cx + half) - 1
        g.hline(x0, x1, y, "p")
        g.hline(x0, x0 + max(1, round(3 * s)) - 1, y, "P")
        g.hline(x1 - max(1, round(5 * s)) + 1, x1, y, "k")
    # the foot, wider
    fh = max(1, round(4 * s))
    g.rect(round(cx - half - 2 * s), foot - fh + 1, round(2 * half + 4 * s), fh, "k")
    g.hline(round(cx - half - 2 * s), round(cx + half + 2 * s) - 1, foot - fh + 1, "p")
    # hazard bands
    for band in (0.45, 0.7):
        y0 = round(top + (foot - top) * band)
        bh = max(1, round(5 * s))
        for y in range(y0, y0 + bh):
            for x in range(round(cx - half), round(cx + half)):
                if ((x - y) // max(1, round(3 * s))) % 2 == 0:
                    g.put(x, y, "o" if g.get(x, y) != "k" else "r")
                else:
                    g.put(x, y, "k" if g.get(x, y) == "k" else "K")
    # the cap and its lamp
    g.rect(round(cx - half - s), top - max(1, round(2 * s)), round(2 * half + 2 * s), max(1, round(3 * s)), "P")
    g.disc(round(cx), round(top - 3 * s), max(1, round(3 * s)), "y")
    if scale >= 2:
        g.disc(round(cx - s), round(top - 4 * s), max(1, round(s)), "w")
    g.outline("K")
    return g


def gem(size, k):
    """A bipyramid of six sides turning about its upright axis (sixteen steps
    make one sixth of a turn, so the loop is seamless)."""
    f = size / 32
    tris = []
    top, bottom = (0, 11, 0), (0, -11, 0)
    for i in range(6):
        a0 = 2 * math.pi * i / 6 + (2 * math.pi / 6) * k / 16
        a1 = a0 + 2 * math.pi / 6
        p0 = (8 * math.cos(a0), 1.5, 8 * math.sin(a0))
        p1 = (8 * math.cos(a1), 1.5, 8 * math.sin(a1))
        tris.append(((top, p0, p1), ("g", "G", "w")))
        tris.append(((bottom, p0, p1), ("g", "g", "G")))
    tris = [(tuple(rot(p, 0, math.radians(12)) for p in t), m) for t, m in tris]
    g = render(tris, size=size, cx=size / 2, cy=size / 2, dist=60, focal=60 * f * 1.15)
    g.outline("g")
    if size >= 32:
        sx, sy = round(size * 0.38), round(size * 0.3)
        if k % 8 < 3:
            g.put(sx, sy, "w")
            g.put(sx - 1, sy, "w")
            g.put(sx, sy - 1, "w")
    return g


def ring(k):
    """The target: a gold ring seen face on, its lights running round."""
    g = Grid(64, 64)
    g.ring(32, 32, 23, 30, "o")
    g.ring(32, 32, 28, 30, "r")
    g.ring(32, 32, 23, 24, "y")
    for i in range(8):
        a = 2 * math.pi * (i / 8 + k / 128)
        x, y = 32 + 26.5 * math.cos(a), 32 + 26.5 * math.sin(a)
        g.disc(round(x), round(y), 2, "y" if i % 2 else "w")
    # the inner glow: chevrons pointing through
    for i in range(4):
        a = math.pi / 2 * i + math.pi / 4
        x, y = 32 + 18 * math.cos(a), 32 + 18 * math.sin(a)
        g.put(round(x), round(y), "y")
    g.outline("r")
    return g


# ---------------------------------------------------------------- writing

def main():
    write_palette("shooter", 319, "palShooter",
                  "The arcade shooter's sprites: the post (K k p P), the gem (g G w), the ring and flames\n"
                  "(r o y), the ship's hull (h m L), canopy (c) and smoke (s). Colours 0-10 are the posts',\n"
                  "gems' and ring's, repeated as the base of the fog banks.\n"
                  "Drawn by tools/gfx/author_shooter.py.", PALETTE, use="Shooter ship")
    note = "Drawn by tools/gfx/author_shooter.py."
    write_graphic("shooter_ship", 879, "64x64", "shooter", ship_frames(False),
                  "The shooter's ship: 0-3 the roll, 4-9 the explosion, 10-37 the flight poses.\n" + note)
    write_graphic("shooter_ship_hidden", 886, "64x64", "shooter", ship_frames(True),
                  "The shooter's ship in the hidden mode, frames as graphic 879.\n" + note)
    write_graphic("shooter_castoff", 883, "32x32", "shooter", strip(castoff, 2),
                  "What a rolling ship throws off: 0 a booster (the standard ship's pair), 1 the collar.\n" + note)
    for gid, kind in ((880, "cockpit"), (881, "wing"), (882, "engine")):
        write_graphic(f"shooter_{kind}", gid, "32x32", "shooter", strip(lambda k, kind=kind: fragment(kind, k), 8),
                      f"The ship's {kind} breaking off at a crash, tumbling.\n" + note)
    write_graphic("shooter_shard", 894, "8x8", "shooter", strip(shard, 8),
                  "A shard of a collected gem, glinting.\n" + note)
    big = post(4)
    write_graphic("shooter_post", 887, "32x64", "shooter", [("", post(2))], "The post.\n" + note)
    write_graphic("shooter_post_near", 888, "64x64", "shooter",
                  [("upper", big.crop(0, 0, 64, 64)), ("lower", big.crop(0, 64, 64, 64))],
                  "The post close up: the upper and the lower half of one 64 x 128 picture.\n" + note)
    write_graphic("shooter_post_far", 889, "16x32", "shooter", [("", post(1))], "The post far away.\n" + note)
    for gid, size in ((890, 32), (891, 64), (892, 16)):
        write_graphic(f"shooter_gem_{size}", gid, f"{size}x{size}", "shooter",
                      strip(lambda k, size=size: gem(size, k), 16), "The gem turning.\n" + note)
    write_graphic("shooter_ring", 893, "64x64", "shooter", strip(ring, 16), "The target ring.\n" + note)
    lines = [anim_line(aid, kind, entries) for aid, (kind, entries, _) in sorted(ANIMS.items())]
    replace_block(paths.GFX / "anims.txt", "# The arcade shooter (tools/gfx/author_shooter.py)", lines)


if __name__ == "__main__":
    run(main)
