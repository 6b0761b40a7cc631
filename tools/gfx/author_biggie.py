#!/usr/bin/env python3
"""Draws the core boss's parts into text pixel grids under content/gfx/sprites,
and their palettes under content/gfx/palettes:

- the veins (graphic 817, 32 x 64, 14 frames, palette biggie_vein): a thick
  sinew hanging from the ceiling to the floor, a pulse of light running down
  it over the fourteen frames;
- the cut vein (graphic 818, 32 x 16, 14 frames): 0-11 the stump left under
  the ceiling, twitching and dripping; 12 and 13 the two heaps of torn sinew
  on the floor;
- the tail spike (graphic 828, 16 x 32, 24 frames, palette biggie_spike):
  twelve pictures of 16 x 64, each as its upper and lower halves: 0-2 a nub
  in its socket breathing, 3 the glowing tip peeking out (the warning), 4-10
  the spike rising, 11 the spike up, a bone-red thorn with a hot tip;
- the small core shard (graphic 184, 32 x 64, 14 frames, palette
  core_shards): 0 standing, 1-8 a glint running up it, 9-13 sinking away;
- the big core shard (graphics 185 and 186, 64 x 64, 13 frames each): the
  upper and the lower layer of one tall crystal (the lower one drawn 16
  pixels left of and 64 under the upper); 0 still, 1-11 a glint sweeping
  down its faces, 12 cracked and glowing under the drill;
- the tail's root and end (graphics 822 and 823, 64 x 64, palette
  biggie_flesh): two segments of the boss's fleshy tail, their walking
  surface along row 17, turned about their centres by the game;
- the face (graphic 821, 64 x 64, 8 frames, palette biggie_flesh): the
  very picture of the level's animated face tiles (idle 0-4 with the eyes
  glowing up and down, hurt 5, firing 6 and 7), so the sprite lies on the
  tiles without a seam;
- the drill hull (graphic 515, 64 x 32, palette drill_hull): the left half
  of a heavy housing hanging above the core, mirrored for the right half;
  and its moving part (graphic 514, 64 x 32, 11 frames): the emitter under
  it, 0-2 its petals opening, 3 and 4 the lens lighting, 5-10 rings of heat
  running down the lens while it drills;
- the flesh palette and its three variants read at fixed places of the
  palette data (glowing under the laser, the hard and the soft hurt flash),
  and the core shards' hot palette.

The flesh keeps the colour order of the level's free background bank (1-5
the skin, 6-10 the raw flesh, 11-13 the glow), so the face's tiles and these
sprites read as one body.

Run once by hand (/usr/bin/python3 tools/gfx/author_biggie.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "levels"))

from artkit import ANIMS, Grid, anim_line, replace_block, run, with_clear, write_graphic, write_palette  # noqa: E402
from artkit.shapes import chunk, edge_of, poly_mask  # noqa: E402
from levelkit.decos import Decorations  # noqa: E402

# ---- palettes

FLESH = [("K", "#3a0f26"), ("d", "#6c1f3e"), ("m", "#a23652"), ("l", "#cc5c6c"), ("L", "#ec9090"),
         ("s", "#4c1a42"), ("S", "#7c2c5e"), ("p", "#aa4a7c"), ("P", "#d27ca2"), ("Q", "#f2b4ca"),
         ("a", "#c88c28"), ("A", "#f0c040"), ("Y", "#fff0a0"), ("k", "#220818"), ("W", "#fff4f0")]


def shifted(colours, towards, amount):
    out = []
    for ch, rgb in colours:
        r, g, b = (int(rgb[i:i + 2], 16) for i in (1, 3, 5))
        tr, tg, tb = towards
        out.append((ch, "#%02x%02x%02x" % (round(r + (tr - r) * amount), round(g + (tg - g) * amount),
                                            round(b + (tb - b) * amount))))
    return out


FLESH_HOT = shifted(FLESH, (255, 150, 40), 0.55)
FLESH_FLASH = shifted(FLESH, (255, 255, 255), 0.8)
FLESH_PALE = shifted(FLESH, (255, 220, 230), 0.45)

VEIN = [("K", "#2c0a26"), ("d", "#5a1640"), ("m", "#8c2a5c"), ("l", "#c04c7c"), ("L", "#ec86a8"),
        ("g", "#ffc0d8"), ("r", "#6a2a1c"), ("R", "#9a4a2c"), ("w", "#fff0f4")]

SPIKE = [("K", "#3e0a12"), ("d", "#861c1c"), ("m", "#cc3a22"), ("l", "#f4782e"), ("t", "#ffd470"),
         ("f", "#6c1f3e"), ("F", "#a23652"), ("G", "#cc5c6c"), ("w", "#fff4d8")]

SHARD_COLD = [("K", "#102028"), ("e", "#207878"), ("E", "#40b8b8"), ("c", "#90f0f0"), ("W", "#e0f8f8"),
              ("v", "#403890"), ("V", "#6060d0"), ("L", "#a0a8f8")]
SHARD_HOT = [("K", "#3a1008"), ("e", "#a43a12"), ("E", "#f07020"), ("c", "#ffc060"), ("W", "#fff8e0"),
             ("v", "#8c1e22"), ("V", "#d04040"), ("L", "#ffa8a0")] + [(c, "#fff8e0") for c in "xyzuoqj"]

HULL = [("K", "#14121e"), ("d", "#3a3c52"), ("m", "#62667e"), ("l", "#9ca2b8"), ("L", "#d4d8e4"),
        ("y", "#c0841c"), ("Y", "#f4c02c"), ("r", "#b02020"), ("R", "#ff4a3a"), ("o", "#ff9a2a"),
        ("h", "#ffe070"), ("W", "#fffbe8"), ("b", "#241c2c"), ("c", "#7a2c1c")]

# ---- the veins


def vein_mask():
    """The sinew: thick at the ceiling and the floor, a little waist between."""
    m = set()
    for y in range(64):
        half = 11 + round(3 * math.cos(y / 63 * 2 * math.pi)) + (1 if y % 9 < 2 else 0)
        cx = 16 + round(1.5 * math.sin(y / 10.0))
        for x in range(cx - half, cx + half):
            if 0 <= x < 32:
                m.add((x, y))
    return m


VEIN_MASK = vein_mask()


def vein(k):
    g = Grid(32, 64)
    pulse = k * 64 / 14  # the pulse's row, running down
    for (x, y) in VEIN_MASK:
        row = [p for p in VEIN_MASK if p[1] == y]
        x0 = min(p[0] for p in row)
        x1 = max(p[0] for p in row)
        t = (x - x0) / max(1, x1 - x0)
        c = "l" if t < 0.3 else "m" if t < 0.7 else "d"
        if abs(y - pulse) < 3 or abs(y - pulse + 64) < 3:
            c = {"l": "L", "m": "l", "d": "m"}[c]
        g.put(x, y, c)
    # the strands twisting round it
    for s in range(3):
        for y in range(64):
            x = 16 + round(9 * math.sin(y / 7.0 + s * 2.1 + k * 0.45))
            if (x, y) in VEIN_MASK and (x + 1, y) in VEIN_MASK:
                g.put(x, y, "d")
                if abs(y - pulse) < 2:
                    g.put(x, y, "g")
    for (x, y) in edge_of(VEIN_MASK):
        if 0 < y < 63:
            g.put(x, y, "K")
    return g


def stump(k):
    """Frames 0-11: what is left under the ceiling, twitching and dripping."""
    g = Grid(32, 16)
    sway = round(1.5 * math.sin(k / 12 * 2 * math.pi))
    m = set()
    for y in range(16):
        half = 12 - y // 2 if y < 12 else 6 - (y - 12)
        for x in range(16 + sway * y // 15 - half, 16 + sway * y // 15 + half):
            if 0 <= x < 32 and half > 0:
                m.add((x, y))
    for (x, y) in m:
        g.put(x, y, "l" if x < 14 + sway else "m" if x < 19 + sway else "d")
    for (x, y) in edge_of(m):
        if y > 0:
            g.put(x, y, "K")
    # the torn end, raw
    for x in range(12 + sway, 21 + sway):
        g.put(x, 11 + (x % 3 == 0), "R")
    drip = (k * 2) % 8
    g.put(17 + sway, 13 + min(drip, 2), "L")
    return g


def rubble(k):
    """Frames 12 and 13: a heap of torn sinew on the floor."""
    g = Grid(32, 16)
    m = set()
    pieces = [(9, 12, 8, 4), (20, 13, 7, 3), (15, 9, 5, 3)] if k == 0 else [(11, 12, 9, 4), (22, 13, 5, 3), (6, 13, 4, 3)]
    for cx, cy, rx, ry in pieces:
        for y in range(16):
            for x in range(32):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    m.add((x, y))
    for (x, y) in m:
        g.put(x, y, "m" if (x + y) % 5 else "R")
    for (x, y) in m:
        if (x - 1, y - 1) not in m:
            g.put(x, y, "l")
    for (x, y) in edge_of(m):
        g.put(x, y, "K")
    return g

# ---- the tail spike


def spike_picture(k):
    """16 x 64: the socket at the bottom, the thorn out of it."""
    g = Grid(16, 64)
    # the socket: a ring of flesh at the bottom
    for y in range(56, 64):
        half = 7 if y > 57 else 6
        for x in range(8 - half, 8 + half):
            g.put(x, y, "F" if y < 59 else "f")
    for x in range(3, 13):
        g.put(x, 56, "G")
    if k <= 2:
        height = 3 + k
    elif k == 3:
        height = 6
    else:
        height = [9, 16, 23, 31, 38, 46, 52, 55][min(k - 4, 7)] if k < 11 else 56
    top = 60 - height
    m = set()
    for y in range(top, 60):
        t = (y - top) / max(1, height)
        half = 1 + t * 5.5
        for x in range(16):
            if abs(x + 0.5 - 8) <= half:
                m.add((x, y))
    for (x, y) in m:
        t = (y - top) / max(1, height)
        g.put(x, y, "l" if x < 7 else "m" if x < 10 else "d")
        if t < 0.18:
            g.put(x, y, "t" if k >= 3 else "l")
    for (x, y) in edge_of(m):
        if y < 59:
            g.put(x, y, "K")
    if k == 3:  # the warning: the tip glows hot
        for (x, y) in m:
            if y < top + 4:
                g.put(x, y, "w" if x in (7, 8) else "t")
    if k == 11:
        g.put(7, top + 1, "w")
    return g


def spike_halves():
    frames = []
    for k in range(12):
        p = spike_picture(k)
        frames.append((f"picture {k} upper", p.crop(0, 0, 16, 32)))
        frames.append((f"picture {k} lower", p.crop(0, 32, 16, 32)))
    return frames

# ---- the core shards


def glint(g, mask, k, count, direction):
    """A band of light crossing the crystal: frame k of count."""
    if k <= 0:
        return
    ys = [y for _, y in mask]
    y0, y1 = min(ys), max(ys)
    pos = y0 + (y1 - y0 + 16) * (k - 1) / max(1, count - 1) - 8
    if direction < 0:
        pos = y1 - (pos - y0)
    for (x, y) in mask:
        d = (y - pos) + (x - 16) * 0.5
        if abs(d) < 1.5:
            g.put(x, y, "W")
        elif abs(d) < 3:
            if g.get(x, y) not in ("K",):
                g.put(x, y, "c")


def small_shard(k):
    g = Grid(32, 64)
    sink = 0 if k < 9 else (k - 8) * 12  # 9..13: sinking in
    pts = [(16, 4 + sink), (25, 20 + sink), (23, 63), (9, 63), (7, 22 + sink)]
    if sink > 0:
        pts = [(x, min(y, 63)) for x, y in pts]
    if k == 13:
        pts = [(16, 58), (21, 63), (11, 63)]
    chunk(g, pts, ["K", "e", "E", "c", "W"])
    m = poly_mask(32, 64, pts)
    # a violet vein inside
    for y in range(min(y for _, y in m) + 6, 60):
        x = 15 + round(2 * math.sin(y / 6.0))
        if (x, y) in m and (x, y) not in edge_of(m):
            g.put(x, y, "V" if y % 7 else "L")
    if 1 <= k <= 8:
        glint(g, m, 9 - k, 8, 1)
    for (x, y) in edge_of(m):
        g.put(x, y, "K")
    return g


# The big crystal in the body's frame (64 x 121, the layers spill past it):
# the left face upright then flaring out at the foot, the right face upright
# down to the recess low on its right.
BIG_PTS = [(44, 1), (63, 14), (64, 90), (49, 106), (49, 121), (3, 121), (3, 112), (20, 81), (20, 16)]


def big_composite(k):
    g = Grid(84, 128)
    chunk(g, BIG_PTS, ["K", "e", "E", "c", "W"])
    m = poly_mask(84, 128, BIG_PTS)
    edge = edge_of(m)
    # facets: the ridge from the crown down, violet depths either side
    for y in range(2, 121):
        rx = 44 - (y - 2) * 0.16
        for x in range(84):
            if (x, y) in m and (x, y) not in edge:
                if abs(x - rx) < 0.8:
                    g.put(x, y, "c")
                elif 60 < y < 110 and abs(x - (rx - 12 + (y - 60) * 0.3)) < 0.8:
                    g.put(x, y, "V")
                elif 30 < y < 100 and x > rx + 8 and (x + y) % 11 == 0:
                    g.put(x, y, "v")
    for y in range(20, 118, 3):
        x = round(30 + 6 * math.sin(y / 9.0))
        if (x, y) in m and (x, y) not in edge:
            g.put(x, y, "L")
    if 1 <= k <= 11:
        glint(g, m, k, 11, 1)
    if k == 12:  # drilled: the crown split open and glowing
        for y in range(1, 30):
            for x in range(30, 64):
                if (x, y) in m and abs(x - 44) < 7 - y * 0.2:
                    g.put(x, y, "W" if abs(x - 44) < 3 else "c")
        for a, b in ((40, 30), (48, 26), (36, 22)):
            for t in range(12):
                g.put(a + (t * (a - 44)) // 8, b + t, "K")
    for (x, y) in edge:
        g.put(x, y, "K")
    return g


def big_layers():
    upper, lower = [], []
    for k in range(13):
        c = big_composite(k)
        upper.append((f"{k}", c.crop(19, 0, 64, 64)))
        lower.append((f"{k}", c.crop(3, 64, 64, 64)))
    return upper, lower

# ---- the tail


def tail_piece(root):
    """A segment of the tail, 64 wide, its back (the walking surface) on
    row 17; the root thick and ridged, the end tapering to a hooked tip on
    the left."""
    g = Grid(64, 64)
    m = set()
    for x in range(64):
        if root:
            depth = 26 + (x * 6) // 63
        else:
            depth = max(3, min(24, 4 + x * 20 // 40))
        top = 17 if root or x > 4 else 17 + (5 - x)
        for y in range(top, min(63, 17 + depth)):
            m.add((x, y))
    if not root:  # the hooked tip curling up at the left
        for y in range(9, 18):
            for x in range(0, 5):
                if (x - 1) ** 2 + (y - 12) ** 2 <= 10 and x <= 3:
                    m.add((x, y))
    for (x, y) in m:
        ys = [yy for (xx, yy) in m if xx == x]
        t = (y - min(ys)) / max(1, max(ys) - min(ys))
        c = "l" if t < 0.2 else "m" if t < 0.55 else "d"
        if t > 0.8:
            c = "s"
        g.put(x, y, c)
        if (x // 7) % 2 == 0 and t > 0.3 and t < 0.75 and (x % 7) == 0:
            g.put(x, y, "S")  # the ridges between the plates
    for x in range(64):
        ys = [y for (xx, y) in m if xx == x]
        if ys and x % 2 == 0:
            g.put(x, min(ys) + 1, "L")  # the light along the back
    for x in range(5, 64, 9):  # raw gaps between plates on the flank
        for y in range(20, 17 + (26 if root else 14)):
            if (x, y) in m and (x, y + 1) in m:
                g.put(x, y, "p" if y % 3 else "P")
    for (x, y) in edge_of(m):
        g.put(x, y, "K")
    return g


def bridge(lit):
    """Half of the bridge's span (the game mirrors it for the other half): a
    steel girder with a brass rail; its lamp red before the fight's last part,
    green from it."""
    g = Grid(32, 32)
    g.rect(0, 18, 32, 6, "m")
    g.hline(0, 31, 18, "l")
    g.hline(0, 31, 23, "d")
    for x in range(2, 32, 6):
        g.line(x, 19, x + 3, 22, "d")
    g.rect(0, 12, 32, 2, "y")
    g.hline(0, 31, 12, "Y")
    for x in range(3, 32, 8):
        g.vline(x, 14, 17, "d")
    g.rect(0, 8, 3, 10, "d")
    g.rect(0, 6, 3, 2, "g" if lit else "r")
    g.outline("K")
    return g


class _FleshFace:
    """The level's face drawing, in the flesh palette: its colours stand in
    the order of the free bank the face's tiles are drawn in."""
    p = {"free": list("KdmlLsSpPQaAY")}


def face(k):
    g = Grid(64, 64)
    Decorations._deco_face(_FleshFace(), g, 64, 64, k)
    return g


def hull():
    """The left half of the drill's housing (the game mirrors it 12 pixels
    on): a dark steel bell with riveted plates, a hazard band in yellow and
    black, a red warning lamp and the cable hanging from above."""
    g = Grid(64, 32)
    for y in range(32):
        # the bell widens downwards, its right end under the middle
        x0 = max(4, 22 - y)
        for x in range(x0, 64):
            c = "m" if x < 30 else "d" if x < 50 else "m"
            if y < 3:
                c = "d"
            g.put(x, y, c)
        g.put(x0, y, "l")
        g.put(x0 + 1, y, "l" if y > 4 else "m")
    g.rect(44, 0, 8, 3, "K")  # the cable's clamp
    g.rect(46, 0, 4, 3, "m")
    for y in (9, 20):  # plate seams with rivets
        g.hline(max(5, 23 - y), 63, y, "K")
        for x in range(max(8, 26 - y), 64, 7):
            g.put(x, y - 2, "L")
    g.rect(5, 23, 59, 5, "Y")  # the hazard band
    for x in range(5, 64):
        for y in range(23, 28):
            if (x + y) // 4 % 2 == 0:
                g.put(x, y, "b")
    g.hline(5, 63, 22, "y")
    g.hline(5, 63, 28, "y")
    g.rect(5, 29, 59, 3, "d")
    g.disc(30, 14, 3, "r")  # the warning lamp
    g.disc(30, 14, 1, "R")
    g.put(29, 13, "h")
    g.outline("K")
    return g


def hull_part(k):
    """The emitter under the hull: a lens ring between two clamps. 0-2 the
    petals part; 3 and 4 the lens lights; 5-10 heat rings run down it."""
    g = Grid(64, 32)
    open_by = min(k, 3)
    g.rect(22, 0, 20, 6, "d")  # the neck
    g.hline(22, 41, 0, "l")
    g.ellipse(32, 12, 13, 7, "m")  # the lens housing
    g.ellipse(32, 12, 10, 5, "K")
    lens = "c" if k < 3 else "r" if k == 3 else "o"
    g.ellipse(32, 13, 8 - (3 - open_by), 4 - (3 - open_by) // 2, lens)
    if k >= 5:
        ring = (k - 5) % 6
        for i, c in enumerate(("W", "h", "o")):
            r = (ring + i * 2) % 6
            g.ellipse(32, 14 + r, max(1, 7 - r), 1, c)
        g.disc(32, 13, 2, "W")
    for side in (-1, 1):  # the petals, folding back as it opens
        sx = 32 + side * (4 + open_by * 3)
        for i in range(6):
            x = sx + side * (i // 2)
            g.vline(x, 16 + i, 24 - open_by * 2 + i // 2, "l" if i < 2 else "m")
        g.put(sx, 15, "L")
    for side in (-1, 1):  # the clamps
        cx = 32 + side * 17
        g.rect(cx - 3, 4, 6, 10, "d")
        g.vline(cx - 3 if side < 0 else cx + 2, 4, 13, "l")
        g.put(cx, 6, "Y")
        g.put(cx, 11, "Y")
    g.outline("K")
    return g


def owned_by(path, owner):
    """Names the part a reserved palette id is drawn for (after its name line)."""
    lines = path.read_text().split("\n")
    if any(line.startswith("use ") for line in lines):
        return
    at = next(i for i, line in enumerate(lines) if line.startswith("name "))
    lines.insert(at + 1, f"use {owner}")
    path.write_text("\n".join(lines))


def anims():
    return [
        "# The core boss's parts (tools/gfx/author_biggie.py)",
        anim_line(961, "once", [(0, 3), (1, 3), (2, 3)]),
        anim_line(963, "loop", [(k, 2) for k in range(5, 11)]),
        anim_line(1030, "loop", [(k, 6) for k in range(5)]),
        anim_line(1031, "loop", [(5, 0)]),
        anim_line(1032, "loop", [(6, 1), (7, 1)]),
        anim_line(1033, "loop", [(0, 0)]),
        anim_line(1034, "once", [(k, 2) for k in range(1, 12)]),
        anim_line(1035, "loop", [(12, 0)]),
        anim_line(1036, "loop", [(0, 0)]),
        anim_line(1037, "once", [(k, 1) for k in range(1, 9)]),
        anim_line(1038, "once", [(k, 1) for k in range(9, 14)]),
        anim_line(1039, "loop", [(0, 3), (1, 3), (2, 3), (1, 3)]),
        anim_line(1040, "loop", [(3, 3), (2, 3)]),
        anim_line(1041, "once", [(k, 1) for k in range(4, 11)]),
        anim_line(1042, "loop", [(11, 0)]),
        anim_line(1043, "once", [(k, 1) for k in range(10, 3, -1)]),
        anim_line(1044, "loop", [(k, 4) for k in range(14)]),
    ]


def main():
    write_palette("biggie_flesh", 59, "palBiggieFlesh",
                  "The core boss's flesh: 1-5 skin, 6-10 raw flesh, 11-13 glow, 14 deep shade, 15 shine\n"
                  "(the order of the level's free bank, where the system copies it).", with_clear(FLESH))
    write_palette("biggie_flesh_hot", 68, "palBiggieFleshHot", "The flesh glowing under its own laser.",
                  with_clear(FLESH_HOT))
    write_palette("biggie_flesh_flash", 89, "palBiggieFleshFlash", "The flesh's hard hurt flash.",
                  with_clear(FLESH_FLASH))
    write_palette("biggie_flesh_pale", 94, "palBiggieFleshPale", "The flesh's soft hurt flash.",
                  with_clear(FLESH_PALE))
    write_palette("core_shards_hot", 125, "palCoreShardsHot", "The core shards heated by the drill.",
                  with_clear(SHARD_HOT))
    for path in (write_palette("biggie_vein", 281, "palBiggieVein", "The core boss's veins: sinew, its pulse, torn flesh.",
                               with_clear(VEIN)),
                 write_palette("biggie_spike", 286, "palBiggieSpike",
                               "The tail spikes: red thorns with a hot tip, in flesh.", with_clear(SPIKE))):
        owned_by(path, "Core boss veins and tail spikes")
    write_graphic("biggie_vein", 817, "32x64", "biggie_vein", [(f"{k}", vein(k)) for k in range(14)],
                  "The core boss's vein: a pulse running down it.\nDrawn by tools/gfx/author_biggie.py.")
    write_graphic("biggie_vein_cut", 818, "32x16", "biggie_vein",
                  [(f"stump {k}", stump(k)) for k in range(12)] + [("rubble left", rubble(0)),
                                                                   ("rubble right", rubble(1))],
                  "The cut vein: the stump (0-11) and the torn sinew on the floor (12, 13).\n"
                  "Drawn by tools/gfx/author_biggie.py.")
    write_graphic("biggie_spike", 828, "16x32", "biggie_spike", spike_halves(),
                  "The tail spike: twelve pictures of 16 x 64 as upper and lower halves (sunk 0-2,\n"
                  "warning 3, rising 4-10, up 11). Drawn by tools/gfx/author_biggie.py.")
    write_graphic("biggie_shard_small", 184, "32x64", "core_shards", [(f"{k}", small_shard(k)) for k in range(14)],
                  "The small core shard: standing 0, glint 1-8, sinking 9-13.\nDrawn by tools/gfx/author_biggie.py.")
    upper, lower = big_layers()
    write_graphic("biggie_shard_upper", 185, "64x64", "core_shards", upper,
                  "The big core shard's upper layer: still 0, glint 1-11, drilled 12.\n"
                  "Drawn by tools/gfx/author_biggie.py.")
    write_graphic("biggie_shard_lower", 186, "64x64", "core_shards", lower,
                  "The big core shard's lower layer, drawn with the upper one's frame.\n"
                  "Drawn by tools/gfx/author_biggie.py.")
    write_graphic("biggie_tail_root", 822, "64x64", "biggie_flesh", [("root", tail_piece(True))],
                  "The core boss's tail: its root piece.\nDrawn by tools/gfx/author_biggie.py.")
    write_graphic("biggie_tail_end", 823, "64x64", "biggie_flesh", [("end", tail_piece(False))],
                  "The core boss's tail: its end piece.\nDrawn by tools/gfx/author_biggie.py.")
    write_graphic("biggie_bridge", 138, "32x32", "drill", [("lamp red", bridge(False)), ("lamp green", bridge(True))],
                  "Half of the core boss's bridge, mirrored for the other half: before the fight's last part\n"
                  "and from it. Drawn by tools/gfx/author_biggie.py.")
    write_graphic("biggie_face", 821, "64x64", "biggie_flesh", [(f"{k}", face(k)) for k in range(8)],
                  "The core boss's face, as the level's animated face tiles show it: idle 0-4, hurt 5,\n"
                  "firing 6 and 7. Drawn by tools/gfx/author_biggie.py.")
    owned_by(write_palette("drill_hull", 158, "palDrillHull",
                           "The drill hull above the core: dark steel, a hazard band, a red lamp, the beam's heat.",
                           with_clear(HULL)), "Laser-drill hull of the core-boss level")
    write_graphic("drill_hull", 515, "64x32", "drill_hull", [("left half", hull())],
                  "The left half of the drill hull above the core (mirrored for the right).\n"
                  "Drawn by tools/gfx/author_biggie.py.")
    write_graphic("drill_hull_emitter", 514, "64x32", "drill_hull", [(f"{k}", hull_part(k)) for k in range(11)],
                  "The drill's emitter under its hull: opening 0-2, lighting 3 and 4, drilling 5-10.\n"
                  "Drawn by tools/gfx/author_biggie.py.")
    replace_block(ANIMS, "# The core boss's parts (tools/gfx/author_biggie.py)", anims()[1:])


if __name__ == "__main__":
    run(main)
