#!/usr/bin/env python3
"""Draws the xeno, the dark planet's great predator, as a rig
(content/gfx/sprites/xeno.rig): body parts drawn here once, composed by the
build into 42 frames of a 96 x 64 picture facing right, cut into graphic 863
(columns 0-63) and graphic 864 (columns 64-95), palette 315 (xeno.pal).

A long, low, six-spined hunter of violet-black chitin lit along its back in
rose, its tail ending in a barb, its wedge head carrying two glowing eyes
and a jaw of bone-white teeth: a hard silhouette that its eyes and rim light
keep readable in the dark. Frames: idle 0-15 (it breathes, its tail sways,
it blinks once), turn 16-19, run 20-27 (a gallop), jump 28-29, apex 30-32,
fall 33-34, land 35-37, sinking 38-41 (thrashing, head thrown up, jaws open).

The rig marks two sockets of the head, so the game's tables come from the
same data that draws the frames: `hbox` (top-left of the 26 x 19 head box
that hurts the player: XenoHeadOffset) and `eye` (the eye's glow:
XenoEyeOffset).

Run once by hand (/usr/bin/python3 tools/gfx/author_xeno.py --preview DIR);
it rewrites only its own files, which are the sources from then on. The
build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_palette  # noqa: E402
from artkit import paths  # noqa: E402

RIG = paths.GFX / "sprites" / "xeno.rig"

# palette 315, from the planet's family: K outline, a b c chitin dark to
# light, d the rose rim light, s S the spine plates, t bone (teeth, claws),
# m the mouth, e E the eye's glow and core, w the barb's glow.
COLOURS = [
    (".", "#ff00ff"), ("K", "#100818"), ("a", "#201430"), ("b", "#302048"), ("c", "#483060"),
    ("d", "#a86870"), ("s", "#603438"), ("S", "#a86870"), ("t", "#d0c8b8"), ("m", "#802838"),
    ("e", "#f05048"), ("E", "#fff0c8"), ("w", "#80e0d0"),
]
FAR = "ba cb dc Ss tS"


class Part:
    def __init__(self, name, grid, anchor, sockets=None):
        self.name, self.grid, self.anchor, self.sockets = name, grid, anchor, sockets or {}


PARTS = {}


def part(name, grid, anchor, **sockets):
    PARTS[name] = Part(name, grid, anchor, sockets)


def thick_line(g, x0, y0, x1, y1, r, c):
    n = max(int(math.hypot(x1 - x0, y1 - y0) * 2), 1)
    for i in range(n + 1):
        t = i / n
        g.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, c)


# ---- torso

def torso():
    g = Grid(48, 24)
    g.ellipse(23, 13, 21, 7.5, "b")      # the long body
    g.disc(35, 11, 8, "b")               # the shoulder hump
    g.ellipse(10, 12, 8, 6, "b")         # the haunch
    g.ellipse(23, 17, 17, 3.5, "a")      # the belly in shadow
    g.ellipse(10, 15, 6, 3, "a")
    g.ellipse(35, 16, 6, 3, "a")
    for x in range(4, 44):               # the rose rim along the back
        for y in range(24):
            if g.get(x, y) != ".":
                g.put(x, y, "d" if x < 40 else "c")
                if g.get(x, y + 1) == "b":
                    g.put(x, y + 1, "c")
                break
    # six spine plates, tallest over the shoulders
    for k, x in enumerate((8, 14, 20, 26, 32, 38)):
        top = [g_top(g, x), 0][0]
        h = (2, 3, 3, 4, 5, 4)[k]
        g.poly([(x - 2, top + 1), (x + 1, top - h), (x + 2, top + 1)], "s")
        g.put(x, top - h + 1, "S")
        g.put(x + 1, top - h + 1, "S")
    g.outline("K")
    part("torso", g, (10, 13), hip=(10, 13), shoulder=(35, 14), neck=(43, 9), tailroot=(3, 11))


def g_top(g, x):
    for y in range(g.h):
        if g.get(x, y) not in (".",):
            return y
    return g.h


# ---- head: a wedge skull, crest swept back, the eye under the brow

def head_grid(open_jaw):
    g = Grid(30, 22)
    # crest and skull
    g.poly([(0, 8), (5, 3), (11, 2), (17, 4), (25, 8), (28, 10), (25, 12), (12, 13), (2, 13)], "b")
    g.poly([(3, 5), (9, 0), (13, 2), (8, 5)], "s")       # the crest spike
    g.line(6, 3, 16, 3, "d")                              # lit brow
    g.line(17, 4, 25, 7, "c")
    if open_jaw:
        g.poly([(6, 13), (25, 12), (23, 19), (17, 20), (8, 16)], "m")
        g.poly([(8, 15), (21, 19), (17, 21), (7, 18)], "a")     # the dropped jaw
        for x in range(10, 25, 3):
            g.put(x, 13, "t")                             # upper teeth
        for x in range(11, 20, 3):
            g.put(x, 17 + (x - 11) // 6, "t")             # lower teeth
    else:
        g.poly([(6, 13), (25, 12), (21, 15), (8, 16)], "a")     # the closed jaw
        for x in range(12, 25, 3):
            g.put(x, 13, "t")
    g.outline("K")
    return g


def eye(g, x, y, shut=False):
    if shut:
        g.put(x, y + 1, "e")
        g.put(x + 1, y + 1, "e")
        return
    g.rect(x, y, 3, 2, "e")
    g.put(x + 1, y, "E")


def heads():
    for name, open_jaw, shut in (("head", False, False), ("head_blink", False, True), ("head_open", True, False)):
        g = head_grid(open_jaw)
        eye(g, 14, 6, shut)
        part(name, g, (1, 10), eye=(15, 7), hbox=(2, -2))
    # thrown up: the head turned 35 degrees up about the neck
    for name, deg in (("head_up", -35), ("head_back", -55)):
        src = head_grid(True)
        eye(src, 14, 6)
        g, pts = turned(src, (1, 10), deg, {"eye": (15, 7), "hbox": (2, -2)})
        part(name, g, pts["anchor"], eye=pts["eye"], hbox=pts["hbox"])


def turned(src, pivot, deg, points, pad=8):
    """The grid turned about pivot by deg (negative: counter-clockwise on
    screen, the snout up), on a canvas padded on every side; returns the
    grid and the moved points (the pivot as 'anchor')."""
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    w, h = src.w + 2 * pad, src.h + 2 * pad
    g = Grid(w, h)
    px, py = pivot[0] + pad, pivot[1] + pad
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - px, y + 0.5 - py
            sx = ca * dx + sa * dy + px - pad
            sy = -sa * dx + ca * dy + py - pad
            v = src.get(int(math.floor(sx)), int(math.floor(sy))) if 0 <= sx < src.w and 0 <= sy < src.h else "."
            if v != ".":
                g.put(x, y, v)

    def move(p):
        dx, dy = p[0] + pad - px, p[1] + pad - py
        return (round(px + ca * dx - sa * dy), round(py + sa * dx + ca * dy))
    out = {k: move(v) for k, v in points.items()}
    out["anchor"] = (px, py)
    return g, out


# ---- tail: a tapering sweep ending in a glowing barb

def tails():
    for k, (lift, curl) in enumerate(((0, 0), (-3, 2), (-5, 4), (-2, -2), (3, 3), (-8, 6))):
        g = Grid(30, 26)
        root = (27, 12)
        pts = []
        for i in range(31):
            t = i / 30
            x = root[0] - 22 * t
            y = root[1] + (lift * t + curl * math.sin(t * math.pi * 1.5)) + 6 * t * t
            pts.append((x, y))
        for i, (x, y) in enumerate(pts):
            r = 2.6 - 2.0 * i / 30
            g.disc(x, y, max(r, 0.8), "b")
        for i, (x, y) in enumerate(pts[:-4]):
            g.put(round(x), round(y - max(2.6 - 2.0 * i / 30, 0.8)) , "d" if i % 4 else "c")
        bx, by = pts[-1]
        g.poly([(bx + 1, by - 3), (bx - 4, by), (bx + 1, by + 2)], "S")
        g.put(round(bx) - 1, round(by), "w")
        g.outline("K")
        part(f"tail{k}", g, root)


# ---- legs: thigh, shin and a clawed foot, angles from straight down
# (positive: forward)

def leg_grid(a1, a2, a3, front):
    g = Grid(40, 36)
    j = (20, 4)
    l1, l2, l3 = (9, 10, 5) if front else (10, 9, 6)
    r1, r2 = (2.6, 1.6) if front else (3.2, 1.7)
    k = (j[0] + l1 * math.sin(math.radians(a1)), j[1] + l1 * math.cos(math.radians(a1)))
    an = (k[0] + l2 * math.sin(math.radians(a2)), k[1] + l2 * math.cos(math.radians(a2)))
    f = (an[0] + l3 * math.sin(math.radians(a3)), an[1] + l3 * math.cos(math.radians(a3)))
    thick_line(g, *j, *k, r1, "b")
    thick_line(g, *k, *an, r2, "b")
    thick_line(g, *an, *f, 1.1, "a")
    g.disc(j[0], j[1], r1 + 0.6, "b")
    g.put(round(j[0]) - 1, round(j[1]) - 2, "c")
    g.put(round(k[0]) - 1, round(k[1]) - 1, "c")
    # claws off the foot's tip, pointing along it
    dx, dy = math.sin(math.radians(a3 + 60)), math.cos(math.radians(a3 + 60))
    g.line(round(f[0]), round(f[1]), round(f[0] + 2 * dx), round(f[1] + 2 * dy), "t")
    g.put(round(f[0]) + 1, round(f[1]), "t")
    g.outline("K")
    return g


LEGS = {}


def leg(front, a1, a2, a3):
    key = ("f" if front else "h", a1, a2, a3)
    if key not in LEGS:
        name = f"{key[0]}leg{len([k for k in LEGS if k[0] == key[0]])}"
        LEGS[key] = name
        part(name, leg_grid(a1, a2, a3, front), (20, 4))
    return LEGS[key]


# stance: (front a1, a2, a3), (hind a1, a2, a3)
STAND_F = (-8, 10, 70)
STAND_H = (30, -35, 60)
CROUCH_F = (-30, 35, 80)
CROUCH_H = (60, -60, 70)
TUCK_F = (-60, 40, 100)
TUCK_H = (80, -10, 120)
REACH_F = (40, 10, 60)
REACH_H = (-10, -20, 50)
# the gallop, eight phases: (near front, far front, near hind, far hind)
GALLOP = [
    ((40, 0, 60), (20, 10, 70), (-20, -10, 40), (0, -30, 50)),
    ((20, 10, 70), (0, 15, 70), (0, -30, 50), (20, -40, 60)),
    ((0, 15, 70), (-25, 30, 80), (20, -40, 60), (45, -50, 70)),
    ((-25, 30, 80), (-50, 45, 90), (45, -50, 70), (70, -40, 90)),
    ((-50, 45, 90), (-20, 60, 110), (70, -40, 90), (40, 10, 110)),
    ((-20, 60, 110), (20, 40, 90), (40, 10, 110), (-5, 0, 80)),
    ((20, 40, 90), (40, 0, 60), (-5, 0, 80), (-20, -10, 40)),
    ((40, 0, 60), (30, 5, 65), (-20, -10, 40), (-10, -20, 45)),
]
GALLOP_BOB = [0, -1, -2, -2, -1, 0, 1, 1]


# ---- poses: one a frame

POSES = []


def pose(label, torso_at, head="head", tail="tail0", legs=None, head_off=(0, 0), tilt=0):
    """Lines of a pose: far legs, the tail, the torso, the head, near legs.
    legs: (near front, far front, near hind, far hind) angle triples."""
    nf, ff, nh, fh = legs or (STAND_F, (STAND_F[0] + 8, STAND_F[1], STAND_F[2]), STAND_H,
                             (STAND_H[0] - 8, STAND_H[1], STAND_H[2]))
    x, y = torso_at
    lines = [
        f"  hindfar {leg(False, *fh)} > torso.hip +2,0 far",
        f"  frontfar {leg(True, *ff)} > torso.shoulder +2,0 far",
        f"  tail {tail} > torso.tailroot",
        f"  torso torso @ {x},{y}",
        f"  head {head} > torso.neck +{head_off[0]},{head_off[1]}".replace("+-", "+-"),
        f"  hind {leg(False, *nh)} > torso.hip",
        f"  front {leg(True, *nf)} > torso.shoulder",
    ]
    POSES.append((label, lines))


def offset(dx, dy):
    return f"{dx},{dy}"


def build_poses():
    base = (33, 36)   # the hip: the torso's anchor, feet on row 59
    # idle 0-15: a slow breath, the tail swaying, one blink
    breath = [0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, -1, -1, -1, -1, 0]
    sway = [0, 0, 1, 1, 2, 2, 1, 1, 0, 0, 3, 3, 4, 4, 3, 3]
    for k in range(16):
        pose(f"idle{k}", (base[0], base[1] + breath[k]), head="head_blink" if k in (9, 10) else "head",
             tail=f"tail{sway[k]}", head_off=(0, breath[k]))
    # turn 16-19: gathered up, the head drawn in low, then out again
    turn = [((base[0] + 2, base[1] + 2), (-3, 3), CROUCH_F, CROUCH_H),
            ((base[0] + 4, base[1] + 3), (-8, 5), CROUCH_F, CROUCH_H),
            ((base[0] + 2, base[1] + 2), (-4, 3), CROUCH_F, STAND_H),
            ((base[0], base[1] + 1), (-1, 1), STAND_F, STAND_H)]
    for k, (at, hoff, f, h) in enumerate(turn):
        pose(f"turn{k}", at, head="head", tail=f"tail{(2, 5, 2, 1)[k]}", head_off=hoff,
             legs=(f, (f[0] + 6, f[1], f[2]), h, (h[0] - 6, h[1], h[2])))
    # run 20-27: the gallop
    for k in range(8):
        pose(f"run{k}", (base[0], base[1] + GALLOP_BOB[k] - 1), head="head_open" if k in (2, 3) else "head",
             tail=f"tail{(3, 3, 0, 0, 5, 5, 1, 1)[k]}", head_off=(1, GALLOP_BOB[k] // 2), legs=GALLOP[k])
    # jump 28-29: stretched out, jaws open, legs tucked
    for k in range(2):
        pose(f"jump{k}", (base[0], base[1] - 6), head="head_open", tail=f"tail{(5, 2)[k]}", head_off=(2, -1),
             legs=(TUCK_F, (TUCK_F[0] + 10, TUCK_F[1], TUCK_F[2]), TUCK_H, (TUCK_H[0] - 10, TUCK_H[1], TUCK_H[2])))
    # apex 30-32: the legs swing forward to reach
    for k in range(3):
        t = (k + 1) / 3
        f = tuple(round(TUCK_F[i] + (REACH_F[i] - TUCK_F[i]) * t) for i in range(3))
        h = tuple(round(TUCK_H[i] + (REACH_H[i] - TUCK_H[i]) * t) for i in range(3))
        pose(f"apex{k}", (base[0], base[1] - 6), head="head_open" if k == 0 else "head", tail=f"tail{(2, 1, 0)[k]}",
             head_off=(2, -1 + k), legs=(f, (f[0] + 8, f[1], f[2]), h, (h[0] - 8, h[1], h[2])))
    # fall 33-34: reaching down, head up
    for k in range(2):
        pose(f"fall{k}", (base[0], base[1] - 5), head="head", tail=f"tail{(4, 3)[k]}", head_off=(1, -2),
             legs=(REACH_F, (REACH_F[0] - 10, REACH_F[1], REACH_F[2]), REACH_H, (REACH_H[0] + 10, REACH_H[1], REACH_H[2])))
    # land 35-37: the crouch taking the weight, then up
    for k, drop in enumerate((4, 3, 1)):
        f = CROUCH_F if k < 2 else STAND_F
        h = CROUCH_H if k < 2 else STAND_H
        pose(f"land{k}", (base[0], base[1] + drop), head="head", tail=f"tail{(4, 0, 0)[k]}", head_off=(0, drop // 2),
             legs=(f, (f[0] + 8, f[1], f[2]), h, (h[0] - 8, h[1], h[2])))
    # sinking 38-41: thrashing in the acid, head thrown up, claws up
    sink = [("head_up", (-40, 30, 120), 5), ("head_up", (-70, 40, 140), 2),
            ("head_back", (-90, 30, 150), 5), ("head_back", (-60, 50, 130), 2)]
    for k, (head, f, tail) in enumerate(sink):
        pose(f"sink{k}", (base[0] + 1, base[1] + 3 + (k % 2)), head=head, tail=f"tail{tail}", head_off=(-2, -2),
             legs=(f, (f[0] + 20, f[1], f[2]), CROUCH_H, (CROUCH_H[0] - 10, CROUCH_H[1], CROUCH_H[2])))


def write_rig():
    text = ["# The xeno (graphics 863 and 864): composed by the build from the parts below.",
            "# Drawn by tools/gfx/author_xeno.py, which rewrites this file; edit the author, not this.",
            "rig 863", "size 64x64", "picture 96x64", "split 864 32x64 at 64,0", "palette xeno", f"far {FAR}",
            "mark hbox XenoHeadOffset", "mark eye XenoEyeOffset", ""]
    for p in PARTS.values():
        sockets = " ".join(f"{k}={v[0]},{v[1]}" for k, v in p.sockets.items())
        text.append(f"part {p.name} {p.grid.w}x{p.grid.h} anchor {p.anchor[0]},{p.anchor[1]}"
                    + (f" {sockets}" if sockets else ""))
        text += p.grid.rows()
        text.append("")
    for label, lines in POSES:
        text.append(f"pose {label}")
        text += lines
    text.append("")
    for k, (label, _) in enumerate(POSES):
        text.append(f"frame {k} {label}")
    RIG.write_text("\n".join(text) + "\n", encoding="utf-8")


def main():
    torso()
    heads()
    tails()
    build_poses()
    write_palette("xeno", 315, "", "The xeno: violet-black chitin, rose rim light and plates, bone teeth,\n"
                  "glowing eyes (tools/gfx/author_xeno.py).", COLOURS, use="Xeno; Zoo xeno")
    write_rig()
    if "--preview" in sys.argv:
        preview(Path(sys.argv[sys.argv.index("--preview") + 1]))


def preview(out):
    """The composed frames at 1x and 3x on a dark and a pale ground, with the
    head box and the eye marked on the 3x sheet."""
    sys.path.insert(0, str(Path(__file__).resolve().parent))
    from gfxtool import rig as rigtool, sources
    from artkit import preview as pv  # noqa: F401
    pals = {p.name: p for p in (sources.read_palette(f) for f in paths.PALETTES.glob("*.pal"))}
    sheet = rigtool.read_rig(RIG, pals)
    out.mkdir(parents=True, exist_ok=True)
    import struct
    import zlib
    cols = [int(c[1][1:], 16) for c in COLOURS]
    n = len(sheet.graphic.frames)
    per = 6
    scale = 3
    W, H = 96 * per * scale, 64 * ((n + per - 1) // per) * scale
    img = bytearray(W * H * 3)
    for f in range(n):
        ox, oy = (f % per) * 96 * scale, (f // per) * 64 * scale
        main, extra = sheet.graphic.frames[f], sheet.splits[864].frames[f]
        hx, hy = sheet.marks["XenoHeadOffset"][f]
        ex, ey = sheet.marks["XenoEyeOffset"][f]
        for y in range(64):
            for x in range(96):
                v = main[y * 64 + x] if x < 64 else extra[y * 32 + x - 64]
                rgb = cols[v] if v else (0x282038 if (f // per + f) % 2 else 0x302844)
                if not v and (hx <= x < hx + 26 and hy <= y < hy + 19) and (x in (hx, hx + 25) or y in (hy, hy + 18)):
                    rgb = 0x60a060
                if (x, y) == (ex, ey):
                    rgb = 0xffff00
                for dy in range(scale):
                    for dx in range(scale):
                        i = ((oy + y * scale + dy) * W + ox + x * scale + dx) * 3
                        img[i:i + 3] = bytes(((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255))
    raw = b"".join(b"\0" + bytes(img[y * W * 3:(y + 1) * W * 3]) for y in range(H))

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    (out / "xeno_3x.png").write_bytes(png)


if __name__ == "__main__":
    run(main)
