#!/usr/bin/env python3
"""Draws the dialogue box (both reading directions), its name tag and the
speakers' portraits into text pixel grids under content/gfx.

Run by hand (python3 tools/gfx/author_dialogue.py) after changing a shape, a
colour or a character below; the grids it writes are the sources the build
reads. It rewrites its own files only: the two box pictures, the box palette,
portrait_*.gfx and portrait_*.pal, and the portrait lines of manifest.txt and
anims.txt (between their marker comments)."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import (ANIMS, MANIFEST, PALETTES, SPRITES, Grid, panel, ramp, replace_block, run,  # noqa: E402
                    write_background, write_graphic, write_palette)

BY = "Drawn by tools/gfx/author_dialogue.py."

# ---------------------------------------------------------------- ids

BOX_PALETTE_ID = 373
BOX_IDS = (108, 109)            # left to right, right to left
PORTRAIT_FIRST_GFX = 1200       # graphic 1200 shows no one
PORTRAIT_FIRST_ANIM = 1097      # animation 1097 + e shows expression e
EXPRESSIONS = 5
# Palette ids of the portraits, one per character.
PORTRAIT_PALETTES = list(range(240, 270)) + list(range(325, 355)) + list(range(356, 373))

BLINK_EVERY = 150   # frames an expression is held before a blink
BLINK_FOR = 6

# ---------------------------------------------------------------- the box

# Bank 13 of the backgrounds: the text layers write ink 1 / shadow 2 (lines)
# and 4 / 5 (names); markup colours 3, 5, 6 and 12-15; the panel uses 3 as
# its fill, so a shadow of 3 vanishes into it.
BOX_COLOURS = [
    (".", "#000000"),   # 0 clear
    ("i", "#f8f0d8"),   # 1 ink
    ("s", "#141a30"),   # 2 ink shadow
    ("f", "#323e6a"),   # 3 panel fill
    ("n", "#f8d870"),   # 4 name ink
    ("m", "#40200c"),   # 5 name shadow
    ("g", "#88e080"),   # 6 highlight green
    ("o", "#0a0e1e"),   # 7 outline
    ("l", "#7c8cc8"),   # 8 lit edge
    ("t", "#8a4a2c"),   # 9 tag fill
    ("h", "#c87c50"),   # 10 tag lit edge
    ("w", "#1a2244"),   # 11 portrait well, dark edge of the panel
    ("b", "#78b4f8"),   # 12 highlight blue
    ("d", "#142858"),   # 13 highlight blue shadow
    ("p", "#f890a0"),   # 14 highlight pink
    ("r", "#3c1420"),   # 15 highlight pink shadow
]

PANEL = (0, 13, 239, 47)        # x0, y0, x1, y1 of the panel
TAG_TOP, TAG_BOTTOM = 3, 15


def draw_box(rtl):
    c = Grid(256, 56)
    panel(c, *PANEL, "o", "f", "l", "w", r=3, lit_within=3)
    # A faint rule under the text lines.
    for x in range(PANEL[0] + 6, PANEL[2] - 5, 2):
        c.put(x, 43, "w")
    # Right to left is the mirror of left to right: the frame on the right,
    # the tag to its left, redrawn to the name's width by repeating its
    # fill column (184-191) and moving its end (176-183) leftwards.
    if rtl:
        frame, tag = (194, 3, 229, 38), (176, TAG_TOP, 194, TAG_BOTTOM)
    else:
        frame, tag = (10, 3, 45, 38), (45, TAG_TOP, 63, TAG_BOTTOM)
    # The name tag is a tab on the panel's top edge, beside the portrait: its
    # fill runs into the panel, whose edge stops at the tab's sides.
    tx0, ty0, tx1, _ = tag
    panel(c, tx0, ty0, tx1, PANEL[1] + 4, "o", "t", "h", None, r=2, lit_within=3)
    for y in range(PANEL[1], PANEL[1] + 5):
        for x in range(tx0, tx1 + 1):
            if y <= TAG_BOTTOM and tx0 < x < tx1:
                c.put(x, y, "t")
            elif y > TAG_BOTTOM or y > PANEL[1]:
                c.put(x, y, "l" if y == PANEL[1] + 1 and not (tx0 < x < tx1) else "f")
            else:
                c.put(x, y, "o")
    # The portrait's frame: a lit ring, an outline and the dark well behind it.
    fx0, fy0, fx1, fy1 = frame
    panel(c, fx0, fy0, fx1, fy1, "l", "l", r=2, lit_within=3)
    for y in range(fy0, fy1 + 1):
        for x in range(fx0, fx1 + 1):
            if x == fx1 or y == fy1:
                if c.get(x, y) == "l":
                    c.put(x, y, "w")
    c.box(fx0 + 1, fy0 + 1, fx1 - 1, fy1 - 1, "o")
    c.box(fx0 + 2, fy0 + 2, fx1 - 2, fy1 - 2, "w")
    return c


def write_box():
    write_palette("dialogue_box", BOX_PALETTE_ID, None,
                  "The dialogue box and its name tag (background bank 13; the text colours live here too).",
                  BOX_COLOURS)
    for bid, rtl, name in ((BOX_IDS[0], False, "dialogue_box"), (BOX_IDS[1], True, "dialogue_box_rtl")):
        write_background(name, bid, f"The dialogue box{' for right-to-left text' if rtl else ''}: panel, name tag "
                         f"and portrait frame.\n{BY}", draw_box(rtl), "dialogue_box", 13, 304)


# ---------------------------------------------------------------- portraits

LEGEND = ".oSskOAacWemThxB"


def character_palette(ch):
    skin = ramp(ch["skin"])
    acc = ramp(ch["accent"])
    eye = ch.get("eye", "#1c1420")
    cols = [("#ff00ff"), skin[0], skin[1], skin[2], skin[3], acc[0], acc[1], acc[2], acc[3],
            ch.get("white", "#f8f8f0"), eye, ch.get("mouth", "#6a1828"), "#a8d8ff", "#fff8e0",
            ch.get("extra", "#f08080"), ch.get("dark", "#101018")]
    return list(zip(LEGEND, cols))


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


def inside_poly(x, y, pts):
    px, py = x + 0.5, y + 0.5
    inside = False
    for i in range(len(pts)):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


class Portrait:
    """One 32 x 32 frame drawn in layers: each layer is a mask with a
    material (skin or accent); outlines and shading come last."""

    def __init__(self):
        self.mat = [[None] * 32 for _ in range(32)]     # 'skin', 'acc' or None
        self.layer = [[0] * 32 for _ in range(32)]
        self.top = 0
        self.detail = {}
        self.swap = False  # draw each material in the other's tones
        self.tones = None  # a portrait's own materials: name -> (outline, shadow, mid, lit)

    def shape(self, mat, test):
        self.top += 1
        for y in range(32):
            for x in range(32):
                if test(x, y):
                    self.mat[y][x] = mat
                    self.layer[y][x] = self.top
                    self.detail.pop((x, y), None)

    def ellipse(self, mat, cx, cy, rx, ry):
        self.shape(mat, lambda x, y: inside_ellipse(x, y, cx, cy, rx, ry))

    def box(self, mat, x0, y0, x1, y1, r=0):
        def t(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
                if (x < x0 + r or x > x1 - r) and (y < y0 + r or y > y1 - r):
                    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.5
            return True
        self.shape(mat, t)

    def poly(self, mat, pts):
        self.shape(mat, lambda x, y: inside_poly(x, y, pts))

    def put(self, x, y, c):
        if 0 <= x < 32 and 0 <= y < 32:
            self.detail[(x, y)] = c

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def render(self):
        out = Grid(32, 32)
        tone = self.tones or {"skin": ("o", "S", "s", "k"), "acc": ("O", "A", "a", "c")}
        if self.swap:
            tone = {"skin": tone["acc"], "acc": tone["skin"]}
        for y in range(32):
            for x in range(32):
                m = self.mat[y][x]
                if m is None:
                    continue
                lay = self.layer[y][x]
                o, sh, mid, lit = tone[m]

                def same(dx, dy):
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < 32 and 0 <= ny < 32):
                        return False
                    return self.mat[ny][nx] is not None and (self.layer[ny][nx] <= lay or self.mat[ny][nx] == m)

                def own(dx, dy):
                    nx, ny = x + dx, y + dy
                    return 0 <= nx < 32 and 0 <= ny < 32 and self.layer[ny][nx] == lay

                if not all(same(dx, dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))) \
                        or any(0 <= x + dx < 32 and 0 <= y + dy < 32 and self.layer[y + dy][x + dx] < lay
                               and self.mat[y + dy][x + dx] is not None and self.mat[y + dy][x + dx] != m
                               for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    out.put(x, y, o)
                elif not own(-1, -1) or not own(-2, 0) or not own(0, -2):
                    out.put(x, y, lit)
                elif not own(1, 1) or not own(2, 0) or not own(0, 2):
                    out.put(x, y, sh)
                else:
                    out.put(x, y, mid)
        for (x, y), c in self.detail.items():
            out.put(x, y, c)
        return out


# Expressions: how eyes, brows and mouth are drawn.
NEUTRAL, HAPPY, SAD, ANGRY, SHOCKED, SPECIAL1, SPECIAL2 = range(7)


def eyes(p, ch, expr, blink, cx=16, cy=15, gap=4):
    style = ch.get("eyes", "dots")
    if style == "none":
        return
    lx, rx = cx - gap, cx + gap - 1
    if style == "shut":
        # Eyes closed in thought, lids curved down.
        for ex in (lx, rx):
            p.put(ex - 1, cy, "e"), p.put(ex, cy + 1, "e"), p.put(ex + 1, cy, "e")
        return
    if style == "visor":
        for x in range(cx - gap - 2, cx + gap + 2):
            p.put(x, cy, "e" if blink else ("h" if (x + expr) % 5 == 0 else "T"))
            p.put(x, cy + 1, "e")
        return
    if style == "one":
        if blink:
            p.line(cx - 2, cy, cx + 1, cy, "e")
        else:
            for dx in range(-2, 2):
                for dy in range(-1, 2):
                    p.put(cx + dx, cy + dy, "W")
            p.put(cx - 1 + (1 if expr == SHOCKED else 0), cy, "e")
            p.put(cx, cy, "e")
        return
    for ex in (lx, rx):
        if blink:
            p.put(ex - 1, cy, "e"), p.put(ex, cy, "e"), p.put(ex + 1, cy, "e")
            continue
        if style in ("big", "glasses"):
            lens = ch.get("lens", "W") if style == "glasses" else "W"
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    p.put(ex + dx, cy + dy, lens)
            if expr == SHOCKED:
                p.put(ex, cy, "e")
            else:
                p.put(ex, cy, "e"), p.put(ex, cy + 1, "e"), p.put(ex - 1, cy, "h")
            if style == "glasses":
                for dx in (-2, 2):
                    for dy in (-1, 0, 1):
                        p.put(ex + dx, cy + dy, "O")
                for dx in (-1, 0, 1):
                    p.put(ex + dx, cy - 2, "O"), p.put(ex + dx, cy + 2, "O")
        else:
            if expr == SHOCKED:
                p.put(ex, cy - 1, "W"), p.put(ex, cy, "e"), p.put(ex, cy + 1, "W")
            elif expr == HAPPY:
                p.put(ex - 1, cy + 1, "e"), p.put(ex, cy, "e"), p.put(ex + 1, cy + 1, "e")
            else:
                p.put(ex, cy, "e"), p.put(ex, cy + 1, "e")
    if style == "glasses":
        p.line(lx + 2, cy - 1, rx - 2, cy - 1, "O")
    # Brows.
    if expr == ANGRY:
        p.line(lx - 2, cy - 3, lx + 1, cy - 2, "o"), p.line(rx - 1, cy - 2, rx + 2, cy - 3, "o")
    elif expr == SAD:
        p.line(lx - 1, cy - 2, lx + 1, cy - 3, "o"), p.line(rx - 1, cy - 3, rx + 1, cy - 2, "o")
        if not blink:
            p.put(lx - 1, cy + 2, "T"), p.put(lx - 1, cy + 3, "T"), p.put(rx + 1, cy + 2, "T")
    elif expr == SHOCKED:
        p.line(lx - 1, cy - 3, lx + 1, cy - 3, "o"), p.line(rx - 1, cy - 3, rx + 1, cy - 3, "o")


def mouth(p, ch, expr, cx=16, y=21):
    kind = ch.get("mouthkind", "line")
    if kind == "none":
        return
    if kind == "beak":
        p.line(cx - 2, y - 2, cx + 1, y - 2, "c"), p.line(cx - 1, y - 1, cx, y - 1, "a"), p.put(cx, y, "A")
        if expr in (SHOCKED, ANGRY):
            p.put(cx - 1, y, "m")
        return
    if expr == HAPPY:
        p.line(cx - 3, y - 1, cx - 2, y, "m"), p.line(cx - 1, y, cx + 1, y, "m"), p.line(cx + 2, y, cx + 3, y - 1, "m")
    elif expr == SAD:
        p.line(cx - 2, y + 1, cx - 1, y, "m"), p.put(cx, y, "m"), p.line(cx + 1, y, cx + 2, y + 1, "m")
    elif expr == ANGRY and ch.get("shout"):
        # Shouting: the jaw dropped open, teeth at its corners.
        for dy in (0, 1, 2):
            p.line(cx - 3 + (dy == 2), y - 1 + dy, cx + 3 - (dy == 2), y - 1 + dy, "m")
        p.put(cx - 3, y - 1, "W"), p.put(cx + 3, y - 1, "W")
        return
    elif expr == ANGRY:
        p.line(cx - 3, y, cx + 3, y, "m"), p.line(cx - 2, y + 1, cx + 2, y + 1, "W")
    elif expr == SHOCKED:
        for dx in (-1, 0, 1):
            for dy in (0, 1, 2):
                p.put(cx + dx, y - 1 + dy, "m")
        p.put(cx, y + 1, "B")
    else:
        p.line(cx - 2, y, cx + 2, y, "m")
    if kind == "teeth" and expr != SHOCKED:
        p.put(cx - 2, y + 1, "W"), p.put(cx + 2, y + 1, "W")
    if kind == "mustache":
        p.line(cx - 4, y - 2, cx - 1, y - 2, "O"), p.line(cx, y - 2, cx + 3, y - 2, "O")
        p.put(cx - 4, y - 1, "O"), p.put(cx + 3, y - 1, "O")


def head(p, ch):
    kind = ch.get("head", "round")
    if kind == "round":
        p.ellipse("skin", 16, 15, 10, 10)
    elif kind == "wide":
        p.ellipse("skin", 16, 16, 12.5, 9)
    elif kind == "tall":
        p.ellipse("skin", 16, 14, 8, 11.5)
    elif kind == "square":
        p.box("skin", 7, 5, 24, 24, 3)
    elif kind == "drop":
        p.ellipse("skin", 16, 17, 10, 8.5)
        p.poly("skin", [(9, 13), (16, 1), (23, 13)])
    elif kind == "blob":
        p.ellipse("skin", 16, 18, 12, 9)
        p.ellipse("skin", 16, 12, 8, 7)
    elif kind == "robot":
        p.box("skin", 6, 6, 25, 24, 1)
    elif kind == "screen":
        p.box("acc", 4, 5, 27, 26, 2)
        p.box("skin", 7, 8, 24, 23, 1)
    elif kind == "bell":
        p.poly("skin", [(9, 26), (11, 10), (16, 5), (21, 10), (23, 26)])
        p.box("skin", 6, 23, 25, 27, 2)
    elif kind == "bug":
        p.ellipse("skin", 16, 16, 11, 9)
    elif kind == "snout":
        p.ellipse("skin", 15, 14, 9, 9)
        p.ellipse("skin", 21, 19, 7, 5)
    elif kind == "plant":
        p.ellipse("skin", 11, 16, 6.5, 7)
        p.ellipse("acc", 22, 15, 6.5, 7)


def ears(p, ch):
    kind = ch.get("ears")
    if kind == "round":
        p.ellipse("skin", 6, 9, 3.5, 3.5), p.ellipse("skin", 26, 9, 3.5, 3.5)
    elif kind == "pointy":
        p.poly("skin", [(5, 1), (12, 8), (6, 12)]), p.poly("skin", [(27, 1), (20, 8), (26, 12)])
    elif kind == "long":
        p.ellipse("skin", 5, 16, 3, 8), p.ellipse("skin", 27, 16, 3, 8)
    elif kind == "side":
        p.ellipse("skin", 5, 15, 2.5, 3.5), p.ellipse("skin", 27, 15, 2.5, 3.5)
    elif kind == "antenna":
        p.box("acc", 15, 0, 16, 5)
        p.ellipse("acc", 16, 1.5, 2, 2)
    elif kind == "antennae":
        p.line(11, 6, 8, 1, "O"), p.line(20, 6, 23, 1, "O"), p.put(8, 1, "x"), p.put(23, 1, "x")
    elif kind == "horns":
        p.poly("acc", [(7, 9), (4, 0), (11, 6)]), p.poly("acc", [(25, 9), (28, 0), (21, 6)])
    elif kind == "fins":
        p.poly("acc", [(4, 17), (1, 8), (8, 12)]), p.poly("acc", [(28, 17), (31, 8), (24, 12)])


def hat(p, ch, expr):
    kind = ch.get("hat")
    if kind == "cap":
        p.ellipse("acc", 16, 7, 10, 5.5), p.box("acc", 5, 7, 27, 9)
    elif kind == "helmet":
        p.ellipse("acc", 16, 11, 12, 10)
    elif kind == "crown":
        p.poly("acc", [(8, 9), (8, 2), (12, 6), (16, 1), (20, 6), (24, 2), (24, 9)])
    elif kind == "hood":
        p.ellipse("acc", 16, 12, 13, 12)
    elif kind == "tuft":
        p.poly("acc", [(10, 8), (13, 0), (16, 6), (20, 1), (22, 8)])
    elif kind == "hair":
        p.ellipse("acc", 16, 8, 11, 6)
    elif kind == "longhair":
        p.ellipse("acc", 16, 11, 12, 10), p.box("acc", 4, 11, 27, 26, 3)
    elif kind == "bow":
        p.poly("acc", [(16, 5), (9, 1), (9, 9)]), p.poly("acc", [(16, 5), (23, 1), (23, 9)])
    elif kind == "tophat":
        p.box("acc", 10, 0, 22, 6), p.box("acc", 6, 6, 26, 8)
    elif kind == "bandana":
        p.box("acc", 6, 5, 26, 9, 2), p.poly("acc", [(24, 7), (30, 4), (30, 11)])
    elif kind == "leaf":
        p.poly("acc", [(16, 6), (10, 0), (17, 1)]), p.poly("acc", [(16, 6), (24, 1), (19, 7)])
    elif kind == "spikes":
        p.poly("acc", [(6, 10), (8, 1), (12, 7), (16, 0), (20, 7), (24, 1), (26, 10)])
    elif kind == "party":
        # A striped party cone tipped to one side, a pompom on its point.
        p.poly("acc", [(9, 8), (19, -1), (22, 8)])
        for x, y in ((13, 6), (14, 6), (15, 5), (16, 3), (17, 2), (18, 5), (19, 5), (20, 4)):
            p.put(x, y, "x")
        p.put(19, 0, "h"), p.put(20, 0, "h"), p.put(19, 1, "h")
    elif kind == "cowboy":
        # A high crown with a dent, over a brim wider than the head.
        p.poly("acc", [(9, 8), (10, 2), (15, 2), (16, 3), (17, 2), (22, 2), (23, 8)])
        p.poly("acc", [(1, 9), (5, 6), (27, 6), (31, 9), (27, 11), (5, 11)])


def cut_face(p, ch):
    """Where a hood, long hair or a helmet covers the head, the face is cut out again."""
    kind = ch.get("hat")
    if kind in ("hood", "longhair"):
        p.ellipse("skin", 16, 16, 8, 8.5)
    elif kind == "helmet":
        p.box("skin", 9, 11, 23, 22, 3)


def body(p, ch, expr):
    kind = ch.get("body", "shoulders")
    if kind == "shoulders":
        p.ellipse("acc", 16, 33, 14, 8)
    elif kind == "collar":
        p.ellipse("acc", 16, 34, 12, 8)
        p.poly("skin", [(13, 26), (16, 31), (19, 26)])
    elif kind == "robe":
        p.poly("acc", [(3, 32), (9, 24), (23, 24), (29, 32)])
    elif kind == "base":
        p.box("acc", 6, 27, 25, 31, 1)
    elif kind == "worm":
        # A worm's first rings under the head, as her sprite stands.
        for k, y in enumerate((25, 29, 33)):
            p.ellipse("skin", 16, y, 6.5 + 0.4 * k, 2.6)
    elif kind == "jacket":
        # Crox's spiked jacket as his sprite wears it: wide dark shoulders
        # pointed at the ends, the pale shirt down the middle with its stripe.
        p.ellipse("acc", 16, 34, 13, 8)
        p.poly("acc", [(1, 27), (8, 25), (10, 30), (3, 30)])
        p.poly("acc", [(31, 27), (24, 25), (22, 30), (29, 30)])
        for y in range(26, 32):
            half = 1 + (y - 26) // 2
            for x in range(16 - half, 16 + half):
                p.put(x, y, "x" if y == 29 else "h")
        return
    elif kind == "none":
        return
    if ch.get("arms") == "folded":
        # Arms crossed over the chest: a forearm slanting across the shirt.
        p.poly("skin", [(8, 32), (19, 26), (23, 27), (12, 32)])


def extras(p, ch, expr):
    for e in ch.get("extras", ()):
        if e == "beard":
            p.poly("acc", [(9, 20), (23, 20), (20, 28), (16, 30), (12, 28)])
        elif e == "nose":
            p.put(16, 18, "S"), p.put(15, 18, "k")
        elif e == "bignose":
            p.ellipse("skin", 16, 19, 3, 2.5)
        elif e == "blush":
            p.put(9, 19, "x"), p.put(10, 19, "x"), p.put(22, 19, "x"), p.put(23, 19, "x")
        elif e == "scar":
            p.line(20, 9, 23, 14, "x")
        elif e == "tusks":
            p.put(12, 22, "W"), p.put(12, 23, "W"), p.put(20, 22, "W"), p.put(20, 23, "W")
        elif e == "spots":
            for x, y in ((9, 10), (22, 8), (20, 21), (8, 19)):
                p.put(x, y, "S"), p.put(x + 1, y, "S")
        elif e == "spines":
            # A cactus's ribs down the face and the pale spines along them.
            for x in (11, 21):
                for y in range(12, 25, 4):
                    p.put(x, y, "S")
            for x, y in ((8, 14), (24, 14), (7, 20), (25, 20), (11, 26), (21, 26)):
                p.put(x, y, "k")
        elif e == "halo":
            p.line(11, 1, 21, 1, "x"), p.put(10, 2, "x"), p.put(22, 2, "x")
        elif e == "wings":
            p.poly("acc", [(6, 16), (0, 8), (1, 22)]), p.poly("acc", [(26, 16), (32, 8), (31, 22)])
        elif e == "lights":
            for x in (10, 16, 22):
                p.put(x, 7, "x" if expr == SPECIAL1 else "T")
        elif e == "grille":
            for x in range(10, 23, 2):
                p.put(x, 21, "o"), p.put(x, 22, "o")
        elif e == "clapper":
            p.ellipse("acc", 16, 29, 2.5, 2.5)
        elif e == "stem":
            p.box("acc", 14, 23, 18, 31)
        elif e == "mask":
            p.box("acc", 7, 12, 25, 17, 2)
        elif e == "spear":
            # The guard's spear upright at his side: the shaft, its blade.
            p.line(2, 7, 2, 31, "O"), p.line(3, 7, 3, 31, "h")
            p.put(2, 2, "W"), p.put(2, 3, "W"), p.put(3, 3, "W"), p.put(1, 4, "W"), p.put(2, 4, "W"),
            p.put(3, 4, "W"), p.put(4, 4, "O"), p.put(2, 5, "O"), p.put(3, 5, "O"), p.put(2, 1, "O")
        elif e == "pointing":
            # A hand raised beside his head, one finger pointing the way up.
            p.poly("skin", [(23, 32), (25, 22), (29, 22), (28, 32)])
            p.box("skin", 25, 18, 29, 23, 1)
            p.box("skin", 26, 12, 27, 18)
        elif e == "orb":
            # The glowing orb held before him.
            for x in range(12, 21):
                for y in range(25, 32):
                    d = (x + 0.5 - 16) ** 2 + (y + 0.5 - 29) ** 2
                    if d <= 14:
                        p.put(x, y, "h" if d <= 3 else "W" if d <= 8 else "T")
        elif e == "scroll":
            # The scroll he reads from, held open across his chest.
            for x in range(6, 26):
                for y in range(25, 31):
                    p.put(x, y, "x" if x in (6, 25) else "W")
            for y in (26, 28):
                p.line(9, y, 22 - (y - 26) * 2, y, "T")
        elif e == "earring":
            p.put(6, 19, "h"), p.put(26, 19, "h")
        elif e == "coat":
            # Her captain's coat as her sprite wears it: the closed front
            # and its two brass buttons.
            p.line(16, 26, 16, 31, "O")
            p.put(14, 27, "h"), p.put(14, 30, "h"), p.put(18, 27, "h"), p.put(18, 30, "h")
        elif e == "strap":
            # The bounty hunter's strap over the shoulder to the holster,
            # with its buckle.
            p.line(20, 24, 27, 31, "B"), p.line(21, 24, 28, 31, "B")
            p.put(24, 27, "h"), p.put(25, 28, "h")
        elif e == "can":
            # The watering can he tends his plants with, held up at his
            # side: its body, the handle and the spout, a drop falling.
            for x in range(22, 29):
                for y in range(24, 32):
                    edge = x in (22, 28) or y == 24
                    p.put(x, y, "O" if edge else "c" if x == 23 else "a")
            p.line(24, 22, 26, 22, "O"), p.put(23, 23, "O"), p.put(27, 23, "O")
            p.line(29, 26, 31, 23, "O"), p.line(29, 27, 31, 24, "A")
            p.put(31, 26, "T"), p.put(30, 29, "T")
        elif e == "board":
            # His skateboard, flipped up and held upright at his side as his
            # sprite holds it: the deck, its grip and two wheels.
            for x in range(2, 7):
                for y in range(9, 32):
                    edge = x in (2, 6) or y in (9, 31)
                    p.put(x, y, "B" if edge else "h" if x == 3 else "x")
            for y in (12, 27):
                for dx in (7, 8):
                    p.put(dx, y, "B"), p.put(dx, y + 1, "B")
        elif e == "clipboard":
            # Held up at the lower left: the board, its paper and a ticked list.
            for x in range(3, 11):
                for y in range(23, 32):
                    p.put(x, y, "O" if x in (3, 10) or y == 23 else "W")
            p.line(5, 22, 8, 22, "o")
            for y in (25, 27, 29):
                p.put(5, y, "A"), p.line(7, y, 8, y, "T")
        elif e == "freckles":
            for x, y in ((11, 18), (13, 19), (19, 19), (21, 18)):
                p.put(x, y, "S")
        elif e == "whiskers":
            p.line(4, 18, 9, 19, "o"), p.line(23, 19, 28, 18, "o")
        elif e == "gem":
            p.put(16, 8, "x"), p.put(15, 9, "x"), p.put(16, 9, "h"), p.put(17, 9, "x"), p.put(16, 10, "x")
        elif e == "flower":
            for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
                p.put(24 + dx, 6 + dy, "x")
            p.put(24, 6, "h")


def draw_portrait(ch, expr, blink):
    """Expression `expr` (an index into the character's faces) of a character."""
    p = Portrait()
    variant = ch.get("variants", {}).get(expr, {})
    faces = ch.get("faces", [NEUTRAL])
    ch = dict(ch, **variant)
    face = variant.get("face", faces[expr])
    p.swap = ch.get("swap", False)
    if "tones" in ch:
        p.tones = ch["tones"]
    if "wings" in ch.get("extras", ()):
        extras(p, dict(ch, extras=["wings"]), face)
    body(p, ch, face)
    ears(p, ch)
    if ch.get("hat") in ("hood", "longhair"):
        hat(p, ch, face)
    head(p, ch)
    if ch.get("hat") == "helmet":
        hat(p, ch, face)
    cut_face(p, ch)
    if ch.get("hat") not in ("hood", "longhair", "helmet"):
        hat(p, ch, face)
    extras(p, dict(ch, extras=[e for e in ch.get("extras", ()) if e in ("beard", "bignose", "clapper", "stem", "mask")]), face)
    if ch.get("head") == "plant":
        for cx in (11, 22):
            eyes(p, dict(ch, eyes="dots"), face, blink, cx=cx + 1, cy=15, gap=2)
            mouth(p, ch, face, cx=cx, y=20)
    else:
        eyes(p, ch, face, blink, cy=ch.get("eyey", 15), gap=ch.get("gap", 4))
        if ch.get("sleepy") and not blink:
            # Heavy lids over the upper half of each eye.
            cy, gap = ch.get("eyey", 15), ch.get("gap", 4)
            for ex in (16 - gap, 16 + gap - 1):
                p.line(ex - 1, cy, ex + 1, cy, "o")
        mouth(p, ch, face, y=ch.get("mouthy", 21))
    extras(p, dict(ch, extras=[e for e in ch.get("extras", ()) if e not in ("beard", "bignose", "clapper", "stem", "mask", "wings")]), face)
    return p.render()


# Deduver wears the player sprite's colours (palettes/player.pal): brown
# hair and floppy ears with dark tips, pale skin, the blue jacket and the
# yellow scarf, one dark violet outline. His portrait has these materials of
# its own; the shared eyes and mouths are drawn in his legend.
DEDUVER_COLOURS = [
    (".", "#ff00ff"), ("o", "#2a1b3d"), ("S", "#f2a77a"), ("s", "#ffe2c4"), ("k", "#fff4e6"),
    ("H", "#5e2a36"), ("h", "#a8553a"), ("j", "#c97a52"), ("d", "#2e3c94"), ("b", "#3d7cd6"),
    ("B", "#8fd4f0"), ("y", "#c8782e"), ("Y", "#ffd94a"), ("W", "#ffffff"), ("m", "#6a1828"),
    ("z", "#b0646a"),
]
DEDUVER_TONES = {"skin": ("o", "S", "s", "k"), "hair": ("o", "H", "h", "j"), "acc": ("o", "d", "b", "B"),
                 "scarf": ("o", "y", "Y", "Y")}
# The shared face parts' legend (eye, glint, tear, dark of the mouth) in his.
DEDUVER_FACE = {"e": "o", "h": "W", "T": "B", "B": "o", "O": "o", "x": "z"}


def draw_deduver(expr, blink):
    p = Portrait()
    p.tones = DEDUVER_TONES
    p.ellipse("acc", 16, 32.5, 14, 7.5)                  # the jacket's shoulders
    p.shape("scarf", lambda x, y: inside_ellipse(x, y, 16, 26.5, 8, 2.5)   # the scarf round the neck
            or inside_poly(x, y, [(19, 26), (25, 27), (25, 32), (21, 32)]))
    p.ellipse("hair", 5.5, 17, 3.5, 8.5)                 # the floppy ears
    p.ellipse("hair", 26.5, 17, 3.5, 8.5)
    p.ellipse("skin", 16, 15.5, 10, 9.5)                 # the face
    fringe = [(5, 9), (27, 9), (26, 13), (23, 10), (20, 12), (17, 10), (13, 12), (10, 10), (7, 13)]
    p.shape("hair", lambda x, y: inside_ellipse(x, y, 16, 8, 11, 5.5)   # the hair, a fringe of locks
            or inside_poly(x, y, fringe))
    face = [NEUTRAL, SAD, ANGRY, SHOCKED][expr]
    eyes(p, dict(eyes="big"), face, blink, cy=16, gap=4)
    mouth(p, dict(mouthkind="line"), face, y=22)
    for at, c in list(p.detail.items()):
        p.detail[at] = DEDUVER_FACE.get(c, c)
    p.put(15, 19, "o"), p.put(16, 19, "o"), p.put(16, 20, "z")   # the nose
    for x, y in ((4, 23), (5, 24), (6, 24), (26, 24), (27, 24), (28, 23)):
        p.put(x, y, "H")                                 # the ears' dark tips
    return p.render()


# Crox in the jacket he is given (his speakers 8 and 9): dark where his
# shirt is grey.
CROX_JACKET = dict(body="jacket", tones={"skin": ("o", "S", "s", "k"), "acc": ("B", "B", "O", "A")})

# The temple citizens as their sprites (npc_totummy_citizens) draw them, one
# speaker each: the guard with his spear, trial one's citizen pointing the way
# up, trial two's meditating over his glowing orb, trial three's reading his
# scroll.
TEMPLE_CITIZENS = {0: dict(extras=["mask", "spear"]), 1: dict(extras=["mask", "pointing"]),
                   2: dict(extras=["mask", "orb"], eyes="shut"), 3: dict(extras=["mask", "scroll"], eyey=16)}


# ---- the temple's talking bells, bronze as their sprites (temple_bells)

# Bronze, verdigris and the iron clapper in the portrait palettes' layout:
# outline, shadow, mid and lit bronze; the verdigris ramp; white, eye, mouth;
# the bronze's pale shine, glint; iron and its dark.
BELL_COLOURS = [
    (".", "#ff00ff"), ("o", "#2a1608"), ("S", "#6c3a18"), ("s", "#a8642a"), ("k", "#d89848"),
    ("O", "#17403a"), ("A", "#2e7a68"), ("a", "#72c0a0"), ("c", "#b8e8d0"), ("W", "#fff8e8"),
    ("e", "#180c04"), ("m", "#c04830"), ("T", "#f8d888"), ("h", "#fffcf0"), ("x", "#6a7088"), ("B", "#2c3040"),
]


# Little Ding, the small red bell: his band (and his friend card) red.
DING_COLOURS = [c if c[0] not in "OAac" else (c[0], {"O": "#4a1010", "A": "#a02818", "a": "#d85838", "c": "#f8a080"}[c[0]])
                for c in BELL_COLOURS]


def bell_body(top, bottom, half_top, half_bottom, rim):
    """The bell's outline as a set: a rounded crown, flanks widening to the
    rim, and a lip `rim` rows deep that stands out one pixel each side."""
    cells = set()
    for y in range(top, bottom + 1):
        t = (y - top) / max(bottom - top, 1)
        half = half_top + (half_bottom - half_top) * (t ** 1.3)
        if y < top + 3:
            half = half_top * (0.55 + 0.15 * (y - top))
        if y > bottom - rim:
            half = half_bottom + 1
        for x in range(32):
            if abs(x + 0.5 - 16) <= half:
                cells.add((x, y))
    return cells


def draw_bell(kind, blink):
    """Little Ding (0), Big Dong (1) or Dubnbelle (2) in the dialogue box:
    lit from the left in bands like the sprites, the loop on the crown, the
    clapper showing under the rim and the face on the bronze."""
    g = Grid(32, 32)
    top, bottom, ht, hb = [(6, 25, 5.0, 10.5), (5, 26, 7.0, 14.5), (4, 26, 5.5, 11.5)][kind]
    body = bell_body(top, bottom, ht, hb, 2)
    # The loop it hangs from, and the clapper's ball under the rim.
    for x, y in ((15, top - 3), (16, top - 3), (14, top - 2), (17, top - 2), (14, top - 1), (17, top - 1)):
        g.put(x, y, "o")
    g.put(15, top - 2, "s"), g.put(16, top - 2, "S")
    for x in range(14, 18):
        for y in range(bottom + 1, bottom + 4):
            if (x + 0.5 - 16) ** 2 + (y + 0.5 - (bottom + 2)) ** 2 <= 3.2:
                g.put(x, y, "x" if (x, y) == (15, bottom + 2) else "B")
    rows = {}
    for x, y in body:
        rows.setdefault(y, []).append(x)
    for y, xs in rows.items():
        x0, x1 = min(xs), max(xs)
        width = x1 - x0 + 1
        for x in xs:
            edge = (x - 1, y) not in body or (x + 1, y) not in body or (x, y - 1) not in body or (x, y + 1) not in body
            if edge:
                g.put(x, y, "o")
                continue
            f = (x - x0) / width
            g.put(x, y, "T" if f < 0.18 else "k" if f < 0.45 else "s" if f < 0.7 else "S")
    # The lip: a lit line over a dark one.
    for x in rows[bottom - 1]:
        if g.get(x, bottom - 1) != "o":
            g.put(x, bottom - 1, "k")
    # The band above the lip: Little Ding's red, the others' verdigris.
    if kind in (0, 1, 2):
        band = bottom - 4
        for x in rows[band]:
            if g.get(x, band) != "o":
                g.put(x, band, "a" if x % 5 == 1 else "A")
    if kind == 1:
        for x, y in ((9, 22), (10, 23), (22, 20), (23, 21)):
            g.put(x, y, "A")
    if kind == 2:
        for x in range(12, 21, 2):
            g.put(x, top + 5, "a")
    # The face: eyes three wide and four tall, looking to the middle.
    cy = {0: 14, 1: 14, 2: 13}[kind]
    gap = {0: 3, 1: 5, 2: 4}[kind]
    for side, ex in ((-1, 16 - gap - 1), (1, 16 + gap)):
        if blink:
            g.line(ex - 1, cy + 1, ex + 1, cy + 1, "e")
        else:
            for dx in (-1, 0, 1):
                for dy in range(-1, 3):
                    g.put(ex + dx, cy + dy, "W")
            inner = 1 if side < 0 else -1
            g.put(ex, cy, "e"), g.put(ex + inner, cy, "e"), g.put(ex, cy + 1, "e")
        if kind == 0 and side > 0:
            g.line(ex - 1, cy - 3, ex + 1, cy - 4, "o")                      # the cheeky brow
        if kind == 1:
            g.line(ex - 2, cy - 3 + (side > 0), ex + 2, cy - 3 + (side < 0), "o")   # heavy, slow brows
        if kind == 2:
            # Two moods, one on each face: the lit one cheerful, the dark one cross.
            if side < 0:
                g.put(ex - 1, cy - 2, "o"), g.put(ex, cy - 3, "o"), g.put(ex + 1, cy - 2, "o")
            else:
                g.line(ex - 1, cy - 3, ex + 1, cy - 2, "o")
    my = cy + {0: 5, 1: 6, 2: 6}[kind]
    if kind == 0:
        g.line(14, my, 17, my, "m"), g.put(18, my - 1, "m")            # a smirk
    elif kind == 1:
        g.line(12, my, 19, my, "o")
        for x in range(13, 19):
            g.put(x, my + 1, "m")
        g.put(13, my + 1, "W"), g.put(18, my + 1, "W")                   # his big slow mouth
    else:
        g.line(11, my - 1, 12, my, "m"), g.line(13, my, 15, my, "m")    # smiling on the left
        g.line(17, my, 19, my, "m"), g.line(20, my, 21, my + 1, "m")    # frowning on the right
        for y in range(top + 6, bottom - 5):
            if y % 2 == 0:
                g.put(16, y, "S")                                       # where the two faces meet
    return g


# NuYu as its sprite stands: the oval mirror in its blue frame, the little
# screen face on the glass. Its second portrait (the speaker on low power) is
# the same mirror gone dim: the glass grey, the frame dull, the eye drooping.
NUYU_TONES = {"frame": ("O", "A", "a", "c"), "glass": ("A", "T", "W", "W"), "skin": ("o", "S", "s", "k"),
              "acc": ("O", "A", "a", "c")}
NUYU_DIM = {"W": "S", "T": "S", "k": "S", "s": "S", "c": "A", "a": "A", "A": "O", "h": "S"}


def draw_nuyu(ch, expr, blink):
    low = expr == 1
    p = Portrait()
    p.tones = NUYU_TONES
    p.box("frame", 14, 28, 17, 31)                        # the stand
    p.ellipse("frame", 16, 15.5, 13, 15)                  # the frame
    p.ellipse("glass", 16, 15.5, 10, 12)                  # the glass
    p.box("skin", 11, 9, 20, 20, 1)                       # the screen face on it
    p.box("acc", 15, 5, 16, 8)                            # its antenna
    face = SAD if low else HAPPY
    eyes(p, dict(eyes="one"), face, blink, cx=16, cy=13)
    if low:
        p.line(14, 12, 17, 12, "o")                       # the lid half down
        p.line(14, 18, 17, 18, "m")
    else:
        mouth(p, dict(mouthkind="line"), HAPPY, cx=16, y=18)
        for x, y in ((9, 7), (10, 8), (22, 22)):
            p.put(x, y, "h")                              # the shine on the glass
    g = p.render()
    if low:
        g.replace(NUYU_DIM)
    return g


# ---- the bounty hunters, as their sprites (author_gang.py) draw them, turned
# to face us. Their colours keep the portraits' layout (1-4 the skin, 5-8
# the accent, which the gang's friend card reads from Anna Conda's).

# Mow Man: the slate helmet with its steel visor over the eyes, the brown
# face and thick dark moustache, grass-green hair sticking out under the
# helmet, the slate coat and the bandolier of knives across it.
MOWMAN_COLOURS = [
    (".", "#ff00ff"), ("o", "#4a2418"), ("S", "#8a5040"), ("s", "#c8805a"), ("k", "#f0b890"),
    ("O", "#161a22"), ("A", "#2a2e48"), ("a", "#444a70"), ("c", "#6c74a0"), ("W", "#f8fcff"),
    ("e", "#1c1420"), ("m", "#6a2820"), ("T", "#b4c0cc"), ("h", "#5c6470"), ("x", "#58a838"),
    ("B", "#2a6a28"),
]
MOWMAN_TONES = {"skin": ("o", "S", "s", "k"), "acc": ("O", "A", "a", "c"), "hair": ("B", "B", "x", "x"),
                "visor": ("O", "h", "T", "W"), "strap": ("o", "o", "S", "S")}


def draw_mowman(blink):
    p = Portrait()
    p.tones = MOWMAN_TONES
    p.ellipse("acc", 16, 33, 14.5, 8)                                  # the coat's shoulders
    p.poly("hair", [(3, 20), (7, 12), (10, 15), (9, 21)])              # tufts under the helmet
    p.poly("hair", [(29, 20), (25, 12), (22, 15), (23, 21)])
    p.poly("hair", [(1, 15), (7, 13), (6, 17)])
    p.poly("hair", [(31, 15), (25, 13), (26, 17)])
    p.box("skin", 7, 8, 24, 26, 4)                                     # the face
    p.ellipse("acc", 16, 10, 11.5, 8.5)                                # the helmet's dome
    p.box("acc", 4, 11, 27, 13, 1)                                     # its rim
    p.box("visor", 7, 13, 24, 17, 1)                                   # the visor over the eyes
    p.shape("strap", lambda x, y: inside_ellipse(x, y, 16, 33, 14.5, 8) and abs((x - 7) - (y - 26) * 2.3) <= 1.6)
    g = p.render()
    for x in range(9, 23):
        g.put(x, 14, "W" if x in (9, 10, 11) else "T")                # the visor's shine
    for ex in (11, 20):                                                # the eyes behind the steel
        c = "h" if blink else "O"
        g.put(ex, 15, c), g.put(ex + 1, 15, c)
    g.put(15, 19, "S"), g.put(16, 19, "S"), g.put(15, 18, "k")         # the nose
    for x in range(11, 21):                                            # the moustache, drooping
        g.put(x, 21, "O")
        if 12 <= x <= 19:
            g.put(x, 20, "O")
    g.put(10, 22, "O"), g.put(21, 22, "O"), g.put(10, 23, "O"), g.put(21, 23, "O")
    g.line(14, 23, 17, 23, "m")                                        # the mouth under it
    for x, y in ((10, 28), (14, 30)):                                  # knife handles in the bandolier
        g.put(x, y, "T"), g.put(x, y - 1, "W")
    return g


# Anna Conda: the green snake's head with its crest, yellow eyes slit down
# the middle, the pale jaw, a forked tongue out, the gold stud on the side
# her face sprite hides; her violet wrap and the axe on her shoulder.
ANNACONDA_COLOURS = [
    (".", "#ff00ff"), ("o", "#1a1828"), ("S", "#1e5638"), ("s", "#2e8848"), ("k", "#70c064"),
    ("O", "#24102e"), ("A", "#3a1e52"), ("a", "#6a3a8c"), ("c", "#a46cc2"), ("W", "#e2e0a2"),
    ("e", "#10101c"), ("m", "#d03040"), ("T", "#b4c0d0"), ("h", "#f8fcff"), ("x", "#f8e048"),
    ("B", "#9c6438"),
]
ANNACONDA_TONES = {"skin": ("o", "S", "s", "k"), "acc": ("O", "A", "a", "c"), "belly": ("o", "k", "W", "W"),
                   "steel": ("o", "T", "T", "h"), "wood": ("o", "B", "B", "B")}


def draw_annaconda(blink):
    p = Portrait()
    p.tones = ANNACONDA_TONES
    p.shape("wood", lambda x, y: abs((x - 4) - (31 - y) * 0.2) <= 0.9 and y >= 4)   # the axe's haft
    p.poly("steel", [(0, 2), (6, 4), (9, 9), (3, 12), (0, 10)])                      # its blade
    p.ellipse("acc", 16, 33, 13.5, 8)                                  # the violet wrap
    p.box("skin", 11, 19, 21, 29, 2)                                   # the neck
    p.poly("skin", [(13, 7), (16, 0), (19, 7)])                        # the crest
    p.ellipse("skin", 16, 12.5, 9.5, 7)                                # the head
    p.ellipse("skin", 16, 17.5, 7, 4)                                  # the snout
    g = p.render()
    for y in range(22, 30):                                            # the pale belly down the neck
        for x in range(14, 19):
            if g.get(x, y) != "o":
                g.put(x, y, "W" if x < 18 else "k")
    for x in range(12, 21):                                            # the pale jaw under the grin
        g.put(x, 21, "W" if 13 <= x <= 19 else "k")
    for ex, side in ((11, -1), (21, 1)):
        if blink:
            g.line(ex - 1, 12, ex + 1, 12, "S")
        else:
            for dx in (-1, 0, 1):
                for dy in (0, 1):
                    g.put(ex + dx, 11 + dy, "x")
            g.put(ex, 11, "e"), g.put(ex, 12, "e")                    # slit pupils
        g.line(ex - 2 * side, 9, ex + side, 10, "o")                   # a sly brow
    g.put(14, 16, "o"), g.put(18, 16, "o")                             # the nostrils
    g.line(12, 20, 20, 20, "o"), g.put(11, 19, "o"), g.put(21, 19, "o")  # the grin
    g.put(16, 21, "m"), g.put(16, 22, "m"), g.put(15, 23, "m"), g.put(17, 23, "m")   # the forked tongue
    g.put(25, 14, "x"), g.put(25, 13, "h")                             # the gold stud
    for x, y in ((8, 28), (12, 30), (20, 30), (24, 28)):               # folds of the wrap
        g.put(x, y, "c")
    return g


# Rarevu: the fox's tall ears, his orange fur and pale cheeks, yellow eyes,
# the red war paint scarring one of them, his teal vest and the orange
# knot of his neckerchief.
RAREVU_COLOURS = [
    (".", "#ff00ff"), ("o", "#3a1c10"), ("S", "#7a4824"), ("s", "#b8783a"), ("k", "#e8b070"),
    ("O", "#0c2830"), ("A", "#123c48"), ("a", "#1e6a78"), ("c", "#48a8b0"), ("W", "#f8e8c8"),
    ("e", "#24161a"), ("m", "#6a1828"), ("T", "#f8d030"), ("h", "#fff8f0"), ("x", "#b83020"),
    ("B", "#f06a44"),
]
RAREVU_TONES = {"skin": ("o", "S", "s", "k"), "acc": ("O", "A", "a", "c"), "cream": ("o", "k", "W", "W"),
                "knot": ("o", "x", "B", "B")}


def draw_rarevu(blink):
    p = Portrait()
    p.tones = RAREVU_TONES
    p.ellipse("acc", 16, 33, 14, 8)                                    # the teal vest
    p.poly("cream", [(12, 24), (20, 24), (16, 31)])                    # the pale chest
    p.poly("skin", [(4, 0), (13, 7), (6, 14)])                         # the tall ears
    p.poly("skin", [(28, 0), (19, 7), (26, 14)])
    p.ellipse("skin", 16, 14.5, 10.5, 9)                               # the head
    p.poly("cream", [(6, 17), (12, 15), (16, 17), (20, 15), (26, 17), (21, 24), (16, 26), (11, 24)])
    p.ellipse("knot", 16, 26.5, 2.5, 2)                                # the neckerchief's knot
    g = p.render()
    for ex, ey in ((6, 5), (7, 6), (7, 7), (25, 5), (24, 6), (24, 7)):
        g.put(ex, ey, "o")                                             # the ears' dark insides
    for ex in (11, 20):
        if blink:
            g.line(ex - 1, 13, ex + 1, 13, "o")
        else:
            g.put(ex - 1, 12, "T"), g.put(ex, 12, "T"), g.put(ex + 1, 12, "e")
            g.put(ex - 1, 13, "T"), g.put(ex, 13, "e"), g.put(ex + 1, 13, "e")
            g.put(ex - 1, 11, "o"), g.put(ex + 1, 11, "o")
    for x, y in ((8, 8), (9, 9), (10, 10), (12, 15), (13, 16)):        # the red war paint over his left eye
        g.put(x, y, "x")
    g.put(15, 18, "e"), g.put(16, 18, "e"), g.put(15, 17, "o"), g.put(16, 17, "o")   # the nose
    g.line(13, 20, 18, 20, "m"), g.put(12, 19, "m"), g.put(19, 19, "m")  # the grin
    g.put(14, 21, "h"), g.put(17, 21, "h")                             # two fangs
    return g


# The characters in graphic order after the empty portrait: expressions in
# speaker order (e: 0 neutral, 1 happy, 2 sad, 3 angry, 4 shocked unless a
# character says otherwise with "faces").
C = [
    dict(name="Deduver", faces=[NEUTRAL, SAD, ANGRY, SHOCKED], colours=DEDUVER_COLOURS,
         draw=lambda ch, e, blink: draw_deduver(e, blink)),
    dict(name="Bones", skin="#b8b8c0", accent="#c87830", head="robot", ears="antenna", eyes="visor",
         mouthkind="none", extras=["grille", "lights"], faces=[NEUTRAL, SPECIAL1], extra="#f8e040"),
    dict(name="Crox", skin="#68a848", accent="#8c8c98", head="snout", eyes="dots", mouthkind="teeth",
         faces=[NEUTRAL, NEUTRAL, SAD, ANGRY], variants={1: CROX_JACKET, 2: CROX_JACKET, 3: dict(shout=True)}),
    dict(name="Jeeko", skin="#f0c848", accent="#d05030", head="round", ears="round", eyes="big", extras=["blush"]),
    dict(name="Klik", skin="#58a0c8", accent="#404858", head="tall", ears="pointy", eyes="dots", hat="bandana",
         mouthkind="teeth"),
    dict(name="Planck", skin="#9c6c44", accent="#e8e8f0", head="round", ears="round", eyes="dots",
         extras=["bignose"], mouthkind="line"),
    dict(name="Plestro", skin="#d89060", accent="#f0c020", head="square", hat="helmet", eyes="dots",
         mouthkind="mustache"),
    dict(name="Precise", skin="#c0a8d8", accent="#508070", head="drop", eyes="big", extras=["freckles"]),
    dict(name="Spatchi", skin="#d87868", accent="#f0f0f0", head="wide", hat="tophat", eyes="dots",
         mouthkind="teeth", extras=["scar"]),
    dict(name="Lumsey", skin="#f0d0c0", accent="#e06890", head="round", hat="longhair", eyes="big",
         extras=["blush"], faces=[NEUTRAL, HAPPY, SAD, ANGRY]),
    dict(name="Teeko", skin="#a8d060", accent="#6848a8", head="round", ears="round", hat="bow", eyes="big"),
    dict(name="Tutu", skin="#f8b8c8", accent="#f070b0", head="tall", hat="bow", eyes="big", extras=["blush"]),
    dict(name="Whippy", skin="#d8a868", accent="#d83830", head="snout", ears="long", eyes="big",
         mouthkind="line"),
    dict(name="WhippyMax", skin="#d8a868", accent="#3868d8", head="snout", ears="long", eyes="big",
         extras=["spots"], faces=[HAPPY]),
    dict(name="Rudodir", skin="#b87848", accent="#284878", head="square", hat="cap", eyes="dots",
         extras=["beard"], faces=[NEUTRAL, HAPPY, SAD, ANGRY, SHOCKED]),
    dict(name="Vorore", skin="#8890a8", accent="#305030", head="wide", hat="helmet", eyes="dots",
         mouthkind="teeth"),
    dict(name="Rivev", skin="#f0d8a8", accent="#c06020", head="round", hat="hair", eyes="glasses", lens="T",
         extras=["freckles", "clipboard"]),
    dict(name="Xex", skin="#707888", accent="#882020", head="robot", ears="horns", eyes="one", mouthkind="teeth"),
    dict(name="Professor", skin="#e8c098", accent="#6040a0", head="tall", hat="hair", eyes="glasses",
         extras=["earring"], faces=[NEUTRAL, HAPPY]),
    dict(name="Clunkee", skin="#c89058", accent="#d0a020", head="square", ears="side", hat="cap", eyes="big",
         extras=["nose"]),
    dict(name="Yamo", skin="#58a0f0", accent="#3060c0", head="blob", eyes="big", body="none", mouthy=22),
    dict(name="Mordecai", skin="#c8b078", accent="#705030", head="tall", hat="tophat", eyes="dots",
         extras=["bignose"], mouthkind="mustache"),
    dict(name="Pellow", skin="#f8e8d8", accent="#90c8e0", head="wide", ears="round", eyes="dots",
         extras=["blush"]),
    dict(name="Brannoc", skin="#906040", accent="#308040", head="square", hat="crown", eyes="dots",
         extras=["beard"], mouthkind="mustache"),
    dict(name="Tommy", skin="#f0c0a0", accent="#40a0d0", head="round", hat="cap", eyes="big", extras=["freckles"]),
    dict(name="Chopo", skin="#c08050", accent="#805030", head="wide", hat="bandana", eyes="dots",
         mouthkind="teeth"),
    dict(name="Aelia", skin="#d8a070", accent="#e0c060", head="tall", hat="hood", eyes="big"),
    dict(name="Mamacuda", skin="#6898b0", accent="#a02838", head="snout", ears="fins", hat="tophat", eyes="dots",
         mouthkind="teeth", extras=["coat"]),
    dict(name="Wolfin", skin="#8088a0", accent="#c05028", head="snout", ears="pointy", eyes="dots",
         mouthkind="teeth", extras=["whiskers"], arms="folded"),
    dict(name="Rezid", skin="#b0d0b0", accent="#605870", head="round", ears="antennae", eyes="dots"),
    dict(name="TotummyGuard", skin="#c89860", accent="#d84020", head="square", hat="spikes", eyes="dots",
         extras=["mask"], faces=[NEUTRAL, HAPPY, NEUTRAL, NEUTRAL], variants=TEMPLE_CITIZENS),
    dict(name="Rachael", skin="#f0c8a8", accent="#c02828", head="round", hat="longhair", eyes="big",
         extras=["earring", "strap"], arms="folded"),
    dict(name="Surban", skin="#e0b080", accent="#e08020", head="round", hat="hood", eyes="dots",
         extras=["gem", "can"], mouthkind="line"),
    dict(name="Wilbo", skin="#a0c040", accent="#785030", head="drop", eyes="big", extras=["spots"]),
    dict(name="Chip", skin="#e8d060", accent="#40b0a0", head="bug", ears="antennae", eyes="big"),
    dict(name="Witch", skin="#98c078", accent="#c85088", head="tall", hat="hood", eyes="dots",
         extras=["bignose", "flower"], faces=[NEUTRAL, SPECIAL1, SPECIAL2],
         variants={1: dict(swap=True, hat="longhair", extras=["blush", "flower"], face=HAPPY, eyes="big"),
                   2: dict(ears="horns", hat="spikes", extras=["tusks", "bignose"], face=ANGRY)}),
    dict(name="Ding", colours=DING_COLOURS, draw=lambda ch, e, blink: draw_bell(0, blink)),
    dict(name="Dong", colours=BELL_COLOURS, draw=lambda ch, e, blink: draw_bell(1, blink)),
    dict(name="Dubelle", colours=BELL_COLOURS, draw=lambda ch, e, blink: draw_bell(2, blink)),
    dict(name="StalkStem", skin="#78c050", accent="#e0a040", head="plant", body="base", faces=[NEUTRAL, HAPPY],
         variants={1: dict(swap=True)}),
    dict(name="InfoExe", skin="#50d8e8", accent="#586878", head="screen", eyes="visor", mouthkind="line",
         body="base"),
    dict(name="Gee", skin="#f0e070", accent="#606060", head="round", ears="antennae", eyes="one"),
    dict(name="Sbooch", skin="#f8a878", accent="#f8e8a0", head="blob", eyes="big", extras=["blush"]),
    dict(name="Tuvek", skin="#d8d0c0", accent="#7058a0", head="tall", hat="hood", eyes="dots",
         extras=["beard"]),
    dict(name="NuYu", skin="#e0e8f0", accent="#40c0f0", head="robot", ears="antenna", eyes="one",
         mouthkind="none", extras=["lights"], faces=[NEUTRAL, SPECIAL1], draw=draw_nuyu),
    dict(name="Zookeeper", skin="#e8b888", accent="#508838", head="round", hat="cap", eyes="dots",
         extras=["nose"], faces=[NEUTRAL, HAPPY, SPECIAL1],
         variants={2: dict(accent="#b02830", hat="tophat", face=NEUTRAL)}),
    dict(name="MowMan", colours=MOWMAN_COLOURS, draw=lambda ch, e, blink: draw_mowman(blink)),
    dict(name="AnnaConda", colours=ANNACONDA_COLOURS, draw=lambda ch, e, blink: draw_annaconda(blink)),
    dict(name="Rarevu", colours=RAREVU_COLOURS, draw=lambda ch, e, blink: draw_rarevu(blink)),
    dict(name="CherubGal", skin="#f8d0d8", accent="#f8f8ff", head="round", hat="hair", eyes="big",
         extras=["wings", "halo", "blush"]),
    dict(name="CherubGuy", skin="#d8c8b0", accent="#d0d8e8", head="round", hat="tuft", eyes="dots",
         extras=["wings", "halo"], mouthkind="line"),
    # The prison bot's steel dome with its antenna and red eye slit, the
    # yellow rivets of its chest plate below.
    dict(name="Warden", skin="#56627a", accent="#343c4c", head="round", ears="antenna", eyes="visor",
         mouthkind="none", extras=["lights"], eye="#d03030", extra="#f0c040"),
    dict(name="Petrias", skin="#a8b8c8", accent="#486080", head="tall", hat="crown", eyes="dots",
         extras=["beard"]),
    dict(name="Banban", skin="#f8d848", accent="#905820", head="round", ears="long", eyes="big", extras=["blush"]),
    # Banban's twin, his double but for the party hat and the shirt.
    dict(name="Tootie", skin="#f8d848", accent="#30a8a0", head="round", ears="long", eyes="big", hat="party",
         extras=["blush"]),
    dict(name="Fennor", skin="#e09050", accent="#406070", head="snout", ears="pointy", eyes="dots",
         extras=["whiskers"]),
    dict(name="Intercom", skin="#384850", accent="#909aa8", head="screen", eyes="none", mouthkind="none",
         body="base", extras=["grille", "lights"], faces=[NEUTRAL, SPECIAL1], extra="#f83030"),
    dict(name="Caspen", skin="#74b050", accent="#8c5c30", head="square", hat="cowboy", eyes="dots",
         extras=["spines"]),
    dict(name="Tamsk", skin="#d0a860", accent="#303840", head="square", hat="cap", eyes="dots",
         mouthkind="mustache"),
    dict(name="Velsa", skin="#e8c0b0", accent="#8850c0", head="tall", hat="longhair", eyes="big",
         extras=["gem"]),
    dict(name="Juicy", skin="#f88040", accent="#70c040", head="round", hat="leaf", eyes="big", extras=["blush"]),
    dict(name="Alby", skin="#f0e0c0", accent="#d0c030", head="wide", hat="cap", eyes="dots", extras=["nose"]),
    dict(name="Karl", skin="#d0a080", accent="#e03060", head="round", hat="tuft", eyes="big", extras=["board"]),
    dict(name="BugHero", skin="#40a060", accent="#e02020", head="bug", ears="antennae", eyes="big",
         extras=["mask"]),
    dict(name="Corvel", skin="#a0a0b0", accent="#685088", head="wide", eyes="dots", mouthkind="line",
         extras=["beard"], sleepy=True),
    dict(name="Apo", skin="#c8a0e0", accent="#e0e060", head="blob", ears="antennae", eyes="one"),
    dict(name="Gramma", skin="#e8c8b0", accent="#c0c0d0", head="round", hat="hair", eyes="dots",
         extras=["blush"]),
    dict(name="Harpon", skin="#705040", accent="#a0a0a8", head="square", ears="side", hat="bandana",
         eyes="dots", extras=["scar", "beard"]),
    dict(name="Kitpan", skin="#f0d8b0", accent="#f8f8f8", head="round", ears="pointy", hat="tophat",
         eyes="big", extras=["whiskers"]),
    dict(name="Perchi", skin="#70b8e8", accent="#f0a030", head="round", eyes="big", mouthkind="beak",
         hat="tuft"),
    dict(name="Plug", skin="#e0b040", accent="#505860", head="robot", ears="antenna", eyes="big",
         mouthkind="line"),
    dict(name="Girl", skin="#f0c8a0", accent="#d08030", head="round", hat="hair", eyes="big",
         extras=["freckles"]),
    dict(name="Squirm", skin="#e89098", accent="#b05068", head="drop", eyes="big", body="worm"),
    dict(name="Landlord", skin="#d8b898", accent="#383048", head="wide", hat="tophat", eyes="dots",
         extras=["bignose"], mouthkind="mustache"),
    dict(name="BollyBrain", skin="#f0a0b8", accent="#8890a0", head="blob", eyes="big", extras=["lights"]),
    dict(name="Unknown", skin="#404858", accent="#202430", head="round", hat="hood", eyes="one",
         mouthkind="none", white="#f0e060"),
    dict(name="Council", skin="#c8b070", accent="#582868", head="tall", hat="crown", eyes="visor",
         mouthkind="none", body="robe"),
]


def frames_of(ch):
    draw = ch.get("draw", draw_portrait)
    out = []
    for e in range(len(ch.get("faces", [NEUTRAL]))):
        out += [draw(ch, e, False), draw(ch, e, True)]
    return out


def write_portraits():
    if len(C) > len(PORTRAIT_PALETTES):
        sys.exit("more characters than portrait palette ids")
    for old in list(SPRITES.glob("portrait_*.gfx")) + list(PALETTES.glob("portrait_*.pal")):
        old.unlink()
    manifest_lines = []
    empty = Grid(32, 32)
    entries = [("nobody", {"name": "nobody"}, [empty, empty])]
    entries += [(ch["name"].lower(), ch, frames_of(ch)) for ch in C]
    for index, (name, ch, frames) in enumerate(entries):
        gid = PORTRAIT_FIRST_GFX + index
        pal_name = f"portrait_{entries[max(index, 1)][0]}"
        if index > 0:
            write_palette(pal_name, PORTRAIT_PALETTES[index - 1], None,
                          f"Portrait colours of {ch['name']}.", ch.get("colours") or character_palette(ch))
        write_graphic(f"portrait_{name}", gid, "32x32", pal_name, [("shut" if k % 2 else "", f) for k, f in enumerate(frames)],
                      f"Portrait of {'no one (a speaker without a face)' if index == 0 else ch['name']}: "
                      f"each expression, eyes open then shut.\n{BY}")
        who = "no one" if index == 0 else ch["name"]
        named = " name=gfxPortraitNobody" if index == 0 else ""
        manifest_lines.append(f"gfx {gid} art{named} source=sprites/portrait_{name}.gfx size=32x32 frames={len(frames)} "
                              f"-- Dialogue box: portrait of {who}")
    for e in range(EXPRESSIONS):
        named = f" name=animPortraitExpression{e}"
        manifest_lines.append(f"anim {PORTRAIT_FIRST_ANIM + e} art{named} -- Dialogue box: portrait expression {e} "
                              f"(frame {2 * e}, blinking on frame {2 * e + 1})")
    anim_lines = [f"anim {PORTRAIT_FIRST_ANIM + e} loop {2 * e}:{BLINK_EVERY - 1} {2 * e + 1}:{BLINK_FOR - 1}"
                  for e in range(EXPRESSIONS)]
    replace_block(MANIFEST, "# ---- dialogue portraits", manifest_lines)
    replace_block(ANIMS, "# ---- dialogue portraits", anim_lines)


def mark_boxes_drawn():
    lines = MANIFEST.read_text().split("\n")
    for i, line in enumerate(lines):
        for bid, name, src in ((108, "bgDialogueOverlay", "dialogue_box"), (109, "bgDialogueOverlayRtl", "dialogue_box_rtl")):
            if line.startswith(f"bg {bid} "):
                use = line.partition(" -- ")[2]
                lines[i] = f"bg {bid} art name={name} source=backgrounds/{src}.bg -- {use}"
    MANIFEST.write_text("\n".join(lines))


def main():
    write_box()
    write_portraits()
    mark_boxes_drawn()


if __name__ == "__main__":
    run(main)
