"""Drawing the game's characters as small sprites, in the colours and with the
faces of their dialogue portraits (tools/gfx/author_dialogue.py).

A Figure is a pixel grid drawn in layers: each shape fills a mask with a
material (skin, the accent, a darker accent, white cloth, dark leather, the
extra colour); outlines and shading come last, from the masks, so every
character gets the same rules: a 1-pixel outline in the darkest tone of the
material's own ramp, light from the top left, shadow towards the bottom
right. Details (eyes, mouths, buttons) are single pixels laid over the
shading.

The figure uses the legend of the portrait palettes, so a sprite drawn here
can share its character's portrait palette:

    . clear   o S s k  skin: outline, shadow, mid, light
              O A a c  accent: outline, shadow, mid, light
    W white   e eye    m mouth   T cool shadow of white   h warm light
    x extra   B darkest

`head(fig, ch, ...)` draws a portrait character's head at any scale by
running the portrait's own shape routines through a scaled view, then puts a
face of sprite size on it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import author_dialogue as portraits  # noqa: E402
from artkit import inside_poly, seg_dist  # noqa: E402

# Outline, shadow, mid and light of each material, in portrait legend letters.
TONES = {
    "skin": ("o", "S", "s", "k"),
    "acc": ("O", "A", "a", "c"),
    "deep": ("O", "A", "A", "a"),      # the accent in shade: trousers, a second garment
    "skind": ("o", "S", "S", "s"),     # skin in shade: the far arm, a second creature colour
    "white": ("O", "T", "W", "h"),     # cloth, paper, a chef's hat
    "ink": ("B", "B", "e", "O"),       # boots, belts, dark metal
    "extra": ("o", "x", "x", "h"),     # the character's own extra colour
}


class Figure:
    """A w x h sprite frame drawn in layered material masks."""

    def __init__(self, w, h, tones=None):
        self.w, self.h = w, h
        self.tones = dict(TONES, **(tones or {}))
        self.mat = [[None] * w for _ in range(h)]
        self.layer = [[0] * w for _ in range(h)]
        self.top = 0
        self.apart = set()  # layers outlined against every layer under them
        self.detail = {}
        self.swap = False   # skin and accent trade tones (a look in the other colours)

    # ---- shapes: each call is one layer

    def shape(self, mat, test, clip=None, apart=False):
        self.top += 1
        if apart:
            self.apart.add(self.top)
        for y in range(self.h):
            for x in range(self.w):
                if test(x, y) and (clip is None or clip(x, y)):
                    self.mat[y][x] = mat
                    self.layer[y][x] = self.top
                    self.detail.pop((x, y), None)

    def ellipse(self, mat, cx, cy, rx, ry):
        if rx <= 0 or ry <= 0:
            return
        self.shape(mat, lambda x, y: ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0)

    def box(self, mat, x0, y0, x1, y1, r=0):
        def t(x, y):
            if not (x0 <= x + 0.5 <= x1 + 1 and y0 <= y + 0.5 <= y1 + 1):
                return False
            px, py = x + 0.5, y + 0.5
            for cx, cy in ((x0 + r, y0 + r), (x1 + 1 - r, y0 + r), (x0 + r, y1 + 1 - r), (x1 + 1 - r, y1 + 1 - r)):
                if (px < x0 + r or px > x1 + 1 - r) and (py < y0 + r or py > y1 + 1 - r):
                    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r + 0.25
            return True
        self.shape(mat, t)

    def poly(self, mat, pts):
        self.shape(mat, lambda x, y: inside_poly(pts, x + 0.5, y + 0.5))

    def limb(self, mat, x0, y0, x1, y1, width, apart=False):
        """A thick segment with round ends (an arm, a leg, a stick); `apart`
        outlines it also where it lies over its own material."""
        r = width / 2
        self.shape(mat, lambda x, y: seg_dist(x + 0.5, y + 0.5, (x0, y0), (x1, y1)) ** 2 <= r * r + 0.1, apart=apart)

    def erase(self, test):
        for y in range(self.h):
            for x in range(self.w):
                if test(x, y):
                    self.mat[y][x] = None
                    self.layer[y][x] = 0
                    self.detail.pop((x, y), None)

    # ---- details over the shading

    def put(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.detail[(x, y)] = c

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(int(math.ceil(n)) + 1):
            t = i / max(math.ceil(n), 1)
            self.put(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def material_at(self, x, y):
        return self.mat[y][x] if 0 <= x < self.w and 0 <= y < self.h else None

    # ---- the picture

    def render(self):
        """Rows of legend letters: outlines where a material meets the clear
        or a lower layer of another material; light towards the top left of
        each layer, shadow towards its bottom right."""
        out = [["."] * self.w for _ in range(self.h)]
        tones = dict(self.tones)
        if self.swap:
            tones["skin"], tones["acc"] = self.tones["acc"], self.tones["skin"]
            tones["skind"], tones["deep"] = self.tones["deep"], self.tones["skind"]
        for y in range(self.h):
            for x in range(self.w):
                m = self.mat[y][x]
                if m is None:
                    continue
                lay = self.layer[y][x]
                o, sh, mid, lit = tones[m]

                def edge(dx, dy):
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < self.w and 0 <= ny < self.h):
                        return True
                    nm = self.mat[ny][nx]
                    return nm is None or (self.layer[ny][nx] < lay and (nm != m or lay in self.apart))

                def own(dx, dy):
                    nx, ny = x + dx, y + dy
                    return 0 <= nx < self.w and 0 <= ny < self.h and self.layer[ny][nx] == lay

                if any(edge(dx, dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    out[y][x] = o
                elif not own(-1, -1) or not own(-2, 0) or not own(0, -2):
                    out[y][x] = lit
                elif not own(1, 1) or not own(2, 0) or not own(0, 2):
                    out[y][x] = sh
                else:
                    out[y][x] = mid
        for (x, y), c in self.detail.items():
            out[y][x] = c
        return ["".join(r) for r in out]


class Scaled:
    """The portrait's 32 x 32 drawing space mapped onto part of a figure:
    portrait point (16, 15), the middle of a portrait's head, lands on
    (cx, cy), everything scaled by s (mirrored when flip)."""

    def __init__(self, fig, cx, cy, s, flip=False):
        self.fig, self.cx, self.cy, self.s, self.flip = fig, cx, cy, s, flip

    def x(self, x):
        d = (x - 16) * self.s
        return self.cx - d if self.flip else self.cx + d

    def y(self, y):
        return self.cy + (y - 15) * self.s

    def ellipse(self, mat, cx, cy, rx, ry):
        self.fig.ellipse(mat, self.x(cx), self.y(cy), rx * self.s, ry * self.s)

    def box(self, mat, x0, y0, x1, y1, r=0):
        a, b = sorted((self.x(x0), self.x(x1 + 1)))
        self.fig.poly(mat, rounded_corners(a, self.y(y0), b, self.y(y1 + 1), r * self.s))

    def poly(self, mat, pts):
        self.fig.poly(mat, [(self.x(x), self.y(y)) for x, y in pts])

    def put(self, x, y, c):
        self.fig.put(math.floor(self.x(x + 0.5)), math.floor(self.y(y + 0.5)), c)

    def line(self, x0, y0, x1, y1, c):
        self.fig.line(math.floor(self.x(x0 + 0.5)), math.floor(self.y(y0 + 0.5)),
                      math.floor(self.x(x1 + 0.5)), math.floor(self.y(y1 + 0.5)), c)


def rounded_corners(x0, y0, x1, y1, r):
    """A rectangle (x0, y0)-(x1, y1) with corners cut round, as a polygon."""
    if r < 0.6:
        return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for k in range(4):
            a = math.radians(a0 + k * 30)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------- heads and faces

SHAPE_EXTRAS = ("beard", "bignose", "clapper", "stem", "mask", "wings")


def character(name):
    for ch in portraits.C:
        if ch["name"] == name:
            return ch
    raise KeyError(name)


def head(fig, ch, cx, cy, s, face=None, flip=False, look=-1, hats=True):
    """A portrait character's head centred on (cx, cy) at scale s (1: the
    portrait's size): ears, hat and head from the portrait's own shapes, then
    a face drawn for the sprite's size. `face`: blink, open (talking),
    happy, sad, angry, shocked, asleep; `look`: -1 eyes to the left, 0 ahead,
    1 to the right."""
    face = face or {}
    p = Scaled(fig, cx, cy, s, flip)
    fig.swap = ch.get("swap", False)
    if "wings" in ch.get("extras", ()):
        portraits.extras(p, dict(ch, extras=["wings"]), 0)
    portraits.ears(p, ch)
    if hats and ch.get("hat") in ("hood", "longhair"):
        portraits.hat(p, ch, 0)
    portraits.head(p, ch)
    if hats and ch.get("hat") == "helmet":
        portraits.hat(p, ch, 0)
    if hats:
        portraits.cut_face(p, ch)
    if hats and ch.get("hat") not in ("hood", "longhair", "helmet"):
        portraits.hat(p, ch, 0)
    portraits.extras(p, dict(ch, extras=[e for e in ch.get("extras", ()) if e in SHAPE_EXTRAS and e != "wings"]), 0)
    draw_face(fig, ch, p, face, look)


class Zoom:
    """Puts of a face drawn at `ps` pixels a dot about (ox, oy): the features
    of a large head keep their proportions."""

    def __init__(self, fig, ox, oy, ps):
        self.fig, self.ox, self.oy, self.ps = fig, ox, oy, ps

    def put(self, x, y, c):
        bx = self.ox + (round(x) - self.ox) * self.ps
        by = self.oy + (round(y) - self.oy) * self.ps
        for dy in range(self.ps):
            for dx in range(self.ps):
                self.fig.put(bx + dx, by + dy, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(int(n) + 1):
            self.put(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, c)


def draw_face(fig, ch, p, face, look):
    s = p.s
    ps = 2 if s >= 1.6 else 1
    eyey = ch.get("eyey", 15)
    gap = ch.get("gap", 4)
    ey = math.floor(p.y(eyey + 0.5))
    my = math.floor(p.y(ch.get("mouthy", 21) + 0.5))
    mx = math.floor(p.x(16)) + (look if s < 0.9 else 0)
    z = Zoom(fig, mx, ey, ps) if ps > 1 else fig
    if ps > 1:
        my = ey + round((my - ey) / ps)
    if ch.get("head") == "plant":
        for hx in (11, 22):
            ex = math.floor(p.x(hx + 0.5))
            eyes_at(fig, ch, "dots", ex, ey, max(1, round(2 * s)), face, look)
            mouth_at(fig, ch, ex, math.floor(p.y(20.5)), face, s)
    else:
        half = max(2, round(gap * s / ps))
        eyes_at(z, ch, ch.get("eyes", "dots"), mx, ey, half, face, look)
        mouth_at(z, ch, mx, my, face, s / ps)
    small_extras(fig, ch, p, face)


def eyes_at(fig, ch, style, cx, cy, half, face, look):
    blink = face.get("blink") or face.get("asleep")
    if style == "none":
        return
    if style == "visor":
        for x in range(cx - half - 1, cx + half + 1):
            fig.put(x, cy, "e" if blink else ("h" if x == cx + look else "T"))
        return
    if style == "one":
        if blink:
            fig.line(cx - 1, cy, cx + 1, cy, "e")
        else:
            fig.put(cx - 1, cy, "W"), fig.put(cx, cy, "W"), fig.put(cx + 1, cy, "W")
            fig.put(cx + look, cy, "e")
            fig.put(cx - 1, cy - 1, "W"), fig.put(cx, cy - 1, "W"), fig.put(cx + 1, cy - 1, "W")
            fig.put(cx + look, cy - 1, "e")
        return
    for ex in (cx - half, cx + half - 1):
        if blink:
            fig.put(ex, cy, "e")
            if style in ("big", "glasses"):
                fig.put(ex + 1, cy, "e")
            continue
        if style == "big":
            pupil = ex + (1 if look > 0 else 0)
            fig.put(ex, cy - 1, "W"), fig.put(ex + 1, cy - 1, "W"), fig.put(ex, cy, "W"), fig.put(ex + 1, cy, "W")
            fig.put(pupil, cy, "e"), fig.put(pupil, cy - 1, "e")
            if face.get("shocked"):
                fig.put(pupil, cy - 1, "W")
        elif style == "glasses":
            fig.put(ex, cy, "e"), fig.put(ex + 1, cy, "T")
            fig.put(ex, cy - 1, "O"), fig.put(ex + 1, cy - 1, "O")
        else:
            fig.put(ex + (look if look > 0 else 0), cy, "e")
            if not face.get("happy"):
                fig.put(ex + (look if look > 0 else 0), cy - 1, "e")
    if style == "glasses":
        for x in range(cx - half + 2, cx + half - 1):
            fig.put(x, cy - 1, "O")
    if face.get("angry"):
        fig.put(cx - half - 1, cy - 2, "o"), fig.put(cx - half, cy - 1 - (1 if style == "big" else 0), "o")
        fig.put(cx + half, cy - 2, "o"), fig.put(cx + half - 1, cy - 1 - (1 if style == "big" else 0), "o")


def mouth_at(fig, ch, cx, y, face, s):
    kind = ch.get("mouthkind", "line")
    if kind == "none":
        return
    if kind == "beak":
        fig.put(cx - 1, y - 1, "c"), fig.put(cx, y - 1, "c"), fig.put(cx, y, "A")
        if face.get("open"):
            fig.put(cx - 1, y, "m")
        return
    if kind == "mustache":
        fig.put(cx - 2, y - 1, "O"), fig.put(cx - 1, y - 1, "O"), fig.put(cx, y - 1, "O"), fig.put(cx + 1, y - 1, "O")
    if face.get("open") or face.get("shocked"):
        fig.put(cx - 1, y, "m"), fig.put(cx, y, "m")
        fig.put(cx - 1, y + 1, "B" if s >= 0.8 else "m"), fig.put(cx, y + 1, "m")
    elif face.get("happy"):
        fig.put(cx - 2, y - 1, "m"), fig.put(cx - 1, y, "m"), fig.put(cx, y, "m"), fig.put(cx + 1, y - 1, "m")
    elif face.get("sad"):
        fig.put(cx - 2, y + 1, "m"), fig.put(cx - 1, y, "m"), fig.put(cx, y, "m"), fig.put(cx + 1, y + 1, "m")
    elif face.get("asleep"):
        fig.put(cx, y, "m")
    else:
        fig.put(cx - 1, y, "m"), fig.put(cx, y, "m")
        if s >= 1.2:
            fig.put(cx + 1, y, "m")
    if kind == "teeth" and not face.get("open"):
        fig.put(cx - 1, y + 1, "W"), fig.put(cx, y + 1, "W")


def small_extras(fig, ch, p, face):
    """The portrait's single-pixel extras, placed at sprite size."""
    s = p.s
    for e in ch.get("extras", ()):
        if e == "nose":
            p.put(16, 18, "S")
        elif e == "blush":
            p.put(9, 19, "x"), p.put(22, 19, "x")
        elif e == "freckles":
            p.put(11, 18, "S"), p.put(20, 18, "S")
        elif e == "scar":
            p.line(20, 9, 23, 14, "x")
        elif e == "tusks":
            p.put(12, 22, "W"), p.put(20, 22, "W")
        elif e == "spots":
            p.put(9, 10, "S"), p.put(22, 8, "S"), p.put(8, 19, "S")
        elif e == "halo":
            p.line(11, 1, 21, 1, "x")
        elif e == "lights":
            for x in (10, 16, 22):
                p.put(x, 7, "x" if face.get("open") else "T")
        elif e == "grille":
            for x in range(10, 23, 3):
                p.put(x, 21, "o")
        elif e == "earring":
            p.put(6, 19, "h"), p.put(26, 19, "h")
        elif e == "whiskers":
            p.line(4, 18, 8, 19, "o"), p.line(24, 19, 28, 18, "o")
        elif e == "gem":
            p.put(16, 9, "x")
        elif e == "flower":
            p.put(24, 6, "x"), p.put(25, 6, "h") if s >= 0.8 else None


# ---------------------------------------------------------------- bodies

def hand_of(shoulder, angle, length, side=1):
    """Where an arm's hand ends (see arm)."""
    a = math.radians(angle)
    return shoulder[0] + side * math.sin(a) * length, shoulder[1] + math.cos(a) * length


def arm(fig, shoulder, angle, length, mat="acc", hand="skin", width=2.6, far=False, side=1):
    """An arm from the shoulder at an angle (degrees, 0 straight down, 90 out
    sideways, 180 straight up; `side` 1 for the arm on the picture's right,
    -1 on its left), sleeve then hand; returns the hand's centre. A far arm
    is in shade and drawn without an outline of its own over the body."""
    sx, sy = shoulder
    hx, hy = hand_of(shoulder, angle, length, side)
    ex, ey = hand_of(shoulder, angle, length * 0.62, side)
    fig.limb("deep" if far and mat == "acc" else mat, sx, sy, ex, ey, width, apart=not far)
    fig.limb("skind" if far and hand == "skin" else hand, ex, ey, hx, hy, width - 0.4, apart=not far)
    return hx, hy


def legs(fig, cx, hip, feet, gap=2, width=3, mat="deep", shoe="ink", stride=0):
    """Two legs from the hip row to the feet row with shoes."""
    for side in (-1, 1):
        x = cx + side * gap - (0.5 if side < 0 else -0.5)
        fx = x + side * stride
        fig.limb(mat, x, hip, fx, feet - 1.5, width)
    for side in (-1, 1):
        x = cx + side * gap + side * stride
        fig.box(shoe, math.floor(x - width / 2 - (1 if side < 0 else 0)), feet - 1,
                math.floor(x + width / 2 - (0 if side < 0 else -1)) - 1, feet)


def torso(fig, cx, top, bottom, half_top, half_bottom, mat="acc"):
    """A tapered torso (narrower at the shoulders when half_top < half_bottom)."""
    fig.poly(mat, [(cx - half_top, top), (cx + half_top, top), (cx + half_bottom, bottom), (cx - half_bottom, bottom)])
    fig.ellipse(mat, cx, top + 1.5, half_top + 0.5, 2)
