#!/usr/bin/env python3
"""Draws the ensis family into content/gfx/sprites: the ensis (graphic 89,
32 x 32), its alpha (113, the same frames in the alphas' palette 30), the
small forms (90 and 114, 16 x 16, the same frame numbering), the giant
(91, 64 x 64), the egg with its hatching (105, and the top piece 106,
32 x 16) and the zoo's practice dummy (850). Also writes palette 30, the
alphas' colours (index for index the creature palette 28 in darker,
colder skins with a gold crest), and the dummy's palette.

Run by hand (/usr/bin/python3 tools/gfx/author_ensis.py [--preview DIR])
after changing a pose; it rewrites only its own files, which are the
sources the build reads.

The ensis is a squat green hopper facing left: a round body with a cream
belly, a big head with a white eye, a rose blade-shaped crest swept back
from its brow, rose spots down its back, a long hind leg it springs from
and a short front leg. Its feet stand on the last row of its 16 x 24 body
(row 30 of the 32 x 32 frame). Every size is the same drawing: the pose
is stated once in the ensis's own 32 x 32 coordinates and scaled."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import ANIMS, AnimLines, Grid, replace_block, run, write_graphic, write_palette  # noqa: E402

# Palette 30, the alphas': palette 28's places with a slate-violet skin
# ramp, a grey-blue belly, a gold crest and markings, pale eyes.
ALPHA_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#1a1430"),   # 1 outline
    ("D", "#3a2f62"),   # 2 dark skin
    ("G", "#5a4f94"),   # 3 skin
    ("L", "#8478c0"),   # 4 light skin
    ("P", "#b8b0e4"),   # 5 lit skin
    ("r", "#5a3410"),   # 6 crest outline, mouth
    ("C", "#d8d4e8"),   # 7 belly
    ("T", "#9890b0"),   # 8 belly shade
    ("R", "#c08a28"),   # 9 crest, markings
    ("o", "#f0c858"),   # 10 crest lit
    ("F", "#a898d8"),   # 11 tips
    ("S", "#5c3c26"),   # 12 soil
    ("s", "#38241a"),   # 13 dark soil
    ("W", "#f0f0f8"),   # 14 eye
    ("y", "#e8c850"),   # 15 pupil ring
]

# The dummy's palette: sackcloth, stitches and a painted face, 9 colours.
DUMMY_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#3a2414"),   # 1 outline
    ("D", "#7a5430"),   # 2 cloth shade
    ("G", "#a87c48"),   # 3 cloth
    ("L", "#d0a868"),   # 4 cloth lit
    ("P", "#ecd49c"),   # 5 cloth highlight
    ("r", "#6a1c1c"),   # 6 stitches
    ("R", "#b83c30"),   # 7 painted crest
    ("W", "#f4ecd8"),   # 8 painted eye
]
DUMMY_PALETTE_ID = 305

GROUND = 30   # the feet's row in the ensis's own frame


def lit(nx, ny, dark, mid, light, shine=None):
    """Shading lit from the top left."""
    v = -0.7 * nx - 0.7 * ny
    if shine and v > 0.8:
        return shine
    return light if v > 0.2 else mid if v > -0.5 else dark


class Canvas:
    """A frame with the ensis's own coordinates scaled by s about its feet:
    x maps to ox + x * s, y to ground - (GROUND - y) * s."""

    def __init__(self, w, h, s, ox, ground):
        self.g = Grid(w, h)
        self.s, self.ox, self.ground = s, ox, ground

    def at(self, x, y):
        return self.ox + x * self.s, self.ground - (GROUND - y) * self.s

    def ellipse(self, cx, cy, rx, ry, paint):
        """Fills an ellipse; paint(nx, ny) gives each pixel's colour from its
        place in it (-1..1 on each axis)."""
        (X, Y), RX, RY = self.at(cx, cy), rx * self.s, ry * self.s
        for y in range(math.floor(Y - RY) - 1, math.ceil(Y + RY) + 2):
            for x in range(math.floor(X - RX) - 1, math.ceil(X + RX) + 2):
                nx, ny = (x + 0.5 - X) / RX, (y + 0.5 - Y) / RY
                if nx * nx + ny * ny <= 1:
                    self.g.put(x, y, paint(nx, ny))

    def blade(self, root, tip, width, paint):
        """A tapering blade from root to tip, bowed upward."""
        (x0, y0), (x1, y1) = self.at(*root), self.at(*tip)
        n = int(max(abs(x1 - x0), abs(y1 - y0), 1) * 3)
        for i in range(n + 1):
            t = i / n
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t - math.sin(t * math.pi) * 1.2 * self.s
            r = width * self.s * (1 - t * 0.85)
            rr = math.ceil(r) + 1
            for dy in range(-rr, rr + 1):
                for dx in range(-rr, rr + 1):
                    if dx * dx + dy * dy <= r * r + 0.25:
                        self.g.put(round(x + dx), round(y + dy), paint(t, dy / max(r, 0.5)))

    def bar(self, x0, x1, y, c):
        """A row of pixels, as thick as the scale."""
        (X0, Y), (X1, _) = self.at(x0, y), self.at(x1, y)
        for k in range(max(1, round(self.s))):
            self.g.hline(round(X0), round(X1 + self.s - 1), round(Y) + k, c)

    def dot(self, x, y, c, w=1, h=1):
        X, Y = self.at(x, y)
        self.g.rect(round(X), round(Y), max(1, round(w * self.s)), max(1, round(h * self.s)), c)


def skin(nx, ny):
    return lit(nx, ny, "D", "G", "L", "P")


def belly(nx, ny):
    return "C" if -0.7 * nx - 0.7 * ny > -0.6 else "T"


def crest_paint(t, across):
    return "o" if across < -0.2 and t < 0.75 else "R"


def leg(c, hip, foot, width):
    """A leg from the hip down to the foot, lit on its left."""
    (hx, hy), (fx, fy) = hip, foot
    n = 12
    for i in range(n + 1):
        t = i / n
        c.ellipse(hx + (fx - hx) * t, hy + (fy - hy) * t, width * (1 - t * 0.35), width * (1 - t * 0.35), skin)


def ensis(w=32, h=32, s=1.0, ox=0.0, ground=GROUND, dy=0.0, sq=0.0, lean=0.0, hind=(0.0, 0.0), front=(0.0, 0.0),
          crouch=0.0, stretch=0.0, crest=0.0, eye="open", mouth=0, spots=True, tuck=0.0):
    """One pose. dy lowers the body, sq squashes it (wider, flatter), lean
    moves the head forward, hind and front shift the feet (dx, lift),
    crouch folds the legs under a lowered body, stretch lengthens the body
    for a leap, crest raises (+) or flattens (-) the crest, tuck draws the
    feet up in the air."""
    c = Canvas(w, h, s, ox, ground)
    by = 21 + dy + crouch * 3
    bx = 17 - stretch * 0.5
    # the hind leg behind the body
    hfx, hlift = hind
    foot_y = GROUND - hlift - tuck * 4 + max(0.0, crouch - 1) * 0
    leg(c, (bx + 4 + stretch, by + 2), (bx + 5 + hfx + stretch * 3, foot_y - 1), 2.6)
    c.bar(bx + 2 + hfx + stretch * 3, bx + 7 + hfx + stretch * 3, foot_y, "D")
    # the tail
    c.ellipse(bx + 7.5 + stretch, by - 1.5, 1.8, 1.4, skin)
    # the body: skin over a cream belly
    rx, ry = 7 + sq + stretch * 1.5, 6 - sq * 0.8 - stretch * 0.6
    c.ellipse(bx, by, rx, ry, skin)
    c.ellipse(bx - 1, by + ry * 0.45, rx * 0.7, ry * 0.5, belly)
    if spots:
        for k, (sx, sy) in enumerate(((bx + 1, by - ry + 1.6), (bx + 4, by - ry + 2.4), (bx - 2, by - ry + 1.4))):
            c.dot(sx, sy, "R", 1.5 if k == 0 else 1, 1)
    # the front leg
    ffx, flift = front
    ffoot = GROUND - flift - tuck * 3
    leg(c, (bx - 5 - stretch, by + 2), (bx - 6 + ffx - stretch * 2, ffoot - 1), 1.8)
    c.bar(bx - 8 + ffx - stretch * 2, bx - 5 + ffx - stretch * 2, ffoot, "D")
    # the head
    hx, hy = 10 + lean - stretch * 2, by - 4.5 - sq * 0.4
    c.ellipse(hx, hy, 5.4 + sq * 0.3, 4.8 - sq * 0.3, skin)
    c.ellipse(hx - 0.5, hy + 2.6, 3.6, 1.8, belly)          # the throat
    # the crest, swept back from the brow
    c.blade((hx + 1, hy - 3.5), (hx + 11 + stretch * 2, hy - 8 - crest * 2 + stretch * 2), 1.9, crest_paint)
    c.g.outline("K")
    # the eye: white with a dark pupil looking ahead
    ex, ey = hx - 2.5, hy - 1.2
    if eye == "open" or eye == "wide":
        c.dot(ex - 1, ey - (1 if eye == "wide" else 0), "W", 3, 2 + (1 if eye == "wide" else 0))
        c.dot(ex - 1, ey, "K", 1, 2 if eye == "wide" else 1)
    elif eye == "blink":
        c.dot(ex - 1, ey + 1, "K", 3, 1)
    elif eye == "squeeze":
        c.dot(ex - 1, ey, "K", 1, 1)
        c.dot(ex, ey + 0.6, "K", 1, 1)
        c.dot(ex + 1, ey, "K", 1, 1)
    # the mouth
    mx, my = hx - 5, hy + 1.6
    c.dot(mx, my, "r", 2.5, 1)
    if mouth:
        c.dot(mx, my + 1, "r", 2, mouth)
        c.dot(mx + 0.5, my + 1, "W", 1, 1)
    return c.g


# ---------------------------------------------------------------- the ensis's frames

def walk_pose(i, **kw):
    """Eight steps of a hop-walk: the body rises as the hind leg pushes."""
    bob = (0, -1, -1.5, -1, 0, 0.5, 0, 0)[i]
    hind = ((-2, 0), (-1, 0), (0, 1), (1, 2), (2, 1), (1, 0), (0, 0), (-1, 0))[i]
    front = ((2, 1), (1, 2), (0, 1), (-1, 0), (-2, 0), (-1, 0), (0, 0), (1, 0))[i]
    return dict(dict(dy=bob, hind=hind, front=front, crest=(0.3 if bob < -1 else 0)), **kw)


def idle_pose(i):
    breath = (0, 0, 0.3, 0.5, 0.5, 0.3, 0, 0)[i]
    return dict(sq=breath * 0.6, dy=breath, eye="blink" if i == 5 else "open", crest=-breath * 0.4)


HURT = [dict(lean=1.5, dy=0.5, eye="squeeze", mouth=1, crest=-0.5, hind=(1, 0)),
        dict(lean=1, dy=0, eye="squeeze", mouth=1, crest=-0.3),
        dict(lean=2, dy=1, sq=0.8, eye="squeeze", mouth=2, crest=-1, front=(1, 1)),
        dict(lean=1, dy=0.5, sq=0.4, eye="squeeze", mouth=1, crest=-0.6)]
RIDDEN = [dict(sq=1.4, dy=1.5, eye="squeeze", crest=-1.2, mouth=1),
          dict(sq=1.7, dy=2, eye="squeeze", crest=-1.4),
          dict(sq=1.5, dy=1.5, eye="blink", crest=-1.3)]
CROUCH = [dict(crouch=0.4, sq=0.5, crest=0.4, eye="wide", hind=(1, 0)),
          dict(crouch=0.8, sq=1.0, crest=0.8, eye="wide", hind=(1, 0)),
          dict(crouch=1.0, sq=1.2, crest=1.0, eye="wide", hind=(1, 0), mouth=1),
          dict(crouch=1.0, sq=1.1, crest=1.2, eye="wide", hind=(1, 0), dy=-0.4, mouth=1)]
LEAP = [dict(stretch=0.6, dy=-1, hind=(2, 0), front=(-2, 3), crest=0.5, eye="wide", mouth=2),
        dict(stretch=1.0, dy=-2, hind=(3, 2), front=(-3, 5), crest=0.3, eye="wide", mouth=2),
        dict(stretch=1.0, dy=-3, tuck=0.6, hind=(3, 2), front=(-2, 3), crest=-0.2, eye="wide", mouth=1),
        dict(stretch=0.9, dy=-3, tuck=0.8, hind=(2, 2), front=(-2, 3), crest=-0.4, eye="wide", mouth=2)]
SLASHED = dict(eye="squeeze", mouth=2)
# Touching down from a leap: the body squashes on its folded legs and
# springs back up to standing.
LANDING = [dict(sq=1.8, dy=2, crouch=0.6, eye="squeeze", crest=-1.0, hind=(2, 0), front=(-2, 0)),
           dict(sq=1.2, dy=1.2, crouch=0.3, eye="blink", crest=-0.6, hind=(1, 0), front=(-1, 0)),
           dict(sq=0.5, dy=0.4, crest=0.2),
           dict(sq=0.1, dy=0, crest=0.1)]


def frames_of(draw):
    """The ensis's frame list, every size from the same poses (draw(pose)
    renders one): 0-7 walk, 8-15 idle, 16-19 hurt (two flinches), 20-22
    ridden, 23-24 crouching, 25-26 crouched, 27-28 springing, 29-30 in the
    air, 31-38 walking with a load, 39-40 the two halves of a slashed one,
    41-43 the front half and 44-46 the back half turned by one, two and
    three quarters (tumbling), 47-50 landing."""
    out = [(f"walk {i}", draw(walk_pose(i))) for i in range(8)]
    out += [(f"idle {i}", draw(idle_pose(i))) for i in range(8)]
    out += [(f"hurt {i}", draw(kw)) for i, kw in enumerate(HURT)]
    out += [(f"ridden {i}", draw(kw)) for i, kw in enumerate(RIDDEN)]
    out += [(f"crouch {i}", draw(kw)) for i, kw in enumerate(CROUCH)]
    out += [(f"leap {i}", draw(kw)) for i, kw in enumerate(LEAP)]
    out += [(f"carry {i}", draw(walk_pose(i, eye="wide", crest=-0.6, sq=0.3))) for i in range(8)]
    whole = draw(SLASHED)
    front, back = half(whole, True), half(whole, False)
    out += [("slashed front", front), ("slashed back", back)]
    out += [(f"slashed front turned {q}", turned(front, q)) for q in (1, 2, 3)]
    out += [(f"slashed back turned {q}", turned(back, q)) for q in (1, 2, 3)]
    out += [(f"landing {i}", draw(kw)) for i, kw in enumerate(LANDING)]
    return out


def turned(g, quarters):
    """The frame turned by quarter turns clockwise about its centre (the
    slashed halves tumbling)."""
    out = g
    for _ in range(quarters):
        src, out = out, Grid(g.w, g.h)
        for y in range(g.h):
            for x in range(g.w):
                out.put(g.w - 1 - y, x, src.get(x, y))
    return out


def half(g, front):
    """One half of a slashed ensis, its cut a cream seam."""
    out = Grid(g.w, g.h)
    cut = g.w // 2 - 1
    for y in range(g.h):
        for x in range(g.w):
            side = x < cut + (y - g.h * 9 // 16) // 4
            if side == front and g.get(x, y) != ".":
                out.put(x, y, g.get(x, y))
    for y in range(g.h):
        xs = [x for x in range(g.w) if out.get(x, y) != "."]
        if xs:
            out.put(xs[-1] if front else xs[0], y, "C")
    return out


def at_size(w, h, s, ox, ground):
    """A draw(pose) for one size: the pose at scale s."""
    return lambda kw: ensis(w=w, h=h, s=s, ox=ox, ground=ground, **kw)


# ---------------------------------------------------------------- the egg

EGG_BOTTOM = 45   # the egg's last row on the 32 x 48 canvas of egg and top piece


def shell(nx, ny):
    v = -0.7 * nx - 0.7 * ny
    return "W" if v > 0.8 else "C" if v > -0.55 else "T"


def egg_canvas(tilt=0.0, squash=0.0, crack=0, cut=None, cap=None, rise=None, spots=True):
    """The egg on a 32 x 48 canvas (rows 0-15 the top piece, 16-47 the egg's
    own sprite). tilt leans its top, squash flattens it, crack draws that
    many zigzag steps round its top, cut keeps the shell only below that
    row (a broken rim), cap = (lift, dx) draws the shell's top lifted off,
    rise = how far the hatchling has come up out of it."""
    g = Grid(32, 48)
    cx, ry, rx = 16.0, 12.5 - squash, 10.0 + squash * 0.6
    cy = EGG_BOTTOM + 1 - ry

    def egg_shape(into, top_only=False, below=None):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 2, int(cx + rx) + 3):
                ny = (y + 0.5 - cy) / ry
                lean = tilt * (1 - ny) / 2
                nx = (x + 0.5 - cx - lean) / rx
                if nx * nx + ny * ny > 1:
                    continue
                if below is not None and y < below + (1 if (x // 2) % 2 else 0):
                    continue
                c = shell(nx, ny)
                if spots and ((x * 7 + y * 5) % 23 == 0):
                    c = "R" if (x + y) % 2 else "L"
                into.put(x, y, c)

    if rise is not None:
        # the hatchling inside, coming up out of the shell
        hatch = ensis(w=32, h=48, s=1.0, ox=0, ground=EGG_BOTTOM - 2 - rise, eye="wide", crest=0.6,
                      mouth=1 if rise > 6 else 0)
        for y in range(48):          # inside the shell's width until it is out
            for x in range(32):
                if abs(x + 0.5 - cx) < rx - 1 or rise > 6:
                    if hatch.get(x, y) != ".":
                        g.put(x, y, hatch.get(x, y))
    body = Grid(32, 48)
    egg_shape(body, below=cut)
    if cut is not None:
        # the dark inside of the broken rim
        for x in range(32):
            col = [y for y in range(48) if body.get(x, y) != "."]
            if col and rise is None:
                body.put(x, col[0], "S")
                if col[0] + 1 < 48 and body.get(x, col[0] + 1) != ".":
                    body.put(x, col[0] + 1, "s")
    body.outline("r")
    g.stamp(body, 0, 0)
    if crack:
        top = int(cy - ry * 0.35)
        x = int(cx - rx + 3)
        for k in range(crack * 3):
            if x + k > cx + rx - 3:
                break
            g.put(x + k, top + (k % 2) - (1 if abs(x + k - cx) < 4 else 0), "s")
    if cap is not None:
        lift, dx = cap
        piece = Grid(32, 48)
        egg_shape(piece)
        keep = Grid(32, 48)
        for y in range(48):
            for x in range(32):
                if piece.get(x, y) != "." and y < int(cy - ry * 0.35) + (1 if (x // 2) % 2 else 0):
                    keep.put(x, y, piece.get(x, y))
        keep.outline("r")
        g.stamp(keep.shifted(dx, -lift), 0, 0)
    return g


def egg_frames():
    """Graphic 105 (32 x 32) and the top piece 106 (32 x 16) from the same
    canvases: 0 resting, 1-4 wobbling, 5 the empty shell, 6-7 hurt, 8-9 two
    flying bits of shell, 10-22 resting (unused by the animations), 23-28
    hatching (24-28 with the top piece: the cap lifts and flies off, the
    hatchling climbs out)."""
    still = egg_canvas()
    eggs = [("resting", still)]
    eggs += [(f"wobble {i}", egg_canvas(tilt=t)) for i, t in enumerate((-2, -1, 2, 1))]
    eggs.append(("empty shell", egg_canvas(cut=EGG_BOTTOM - 14, spots=True)))
    eggs += [("hurt 0", egg_canvas(squash=1.5, crack=2)), ("hurt 1", egg_canvas(squash=0.5, crack=1, tilt=1))]
    eggs += [("shell bit 0", shell_bit(0)), ("shell bit 1", shell_bit(1))]
    eggs += [(f"unused {i}", still) for i in range(10, 23)]
    hatch = [egg_canvas(crack=2, tilt=-1), egg_canvas(crack=4, cap=(1, 0), rise=0),
             egg_canvas(cap=(4, 1), cut=EGG_BOTTOM - 14, rise=3), egg_canvas(cap=(9, 3), cut=EGG_BOTTOM - 14, rise=7),
             egg_canvas(cap=(15, 6), cut=EGG_BOTTOM - 14, rise=11), egg_canvas(cut=EGG_BOTTOM - 14, rise=14)]
    eggs += [(f"hatching {i}", c) for i, c in enumerate(hatch)]
    bottoms = [(label, c.crop(0, 16, 32, 32)) for label, c in eggs]
    tops = [(f"hatching {i + 1} top", c.crop(0, 0, 32, 16)) for i, c in enumerate(hatch[1:])]
    return bottoms, tops


def shell_bit(k):
    """A curved bit of shell, lit on its outside, turned for the spin."""
    g = Grid(32, 48)
    pts = [(12, 36), (18, 34), (21, 37), (17, 39), (13, 39)] if k == 0 else [(13, 34), (19, 36), (19, 40), (14, 39)]
    g.poly(pts, "C")
    for x, y in pts[:2]:
        g.put(x, y, "W")
    g.outline("r")
    return g


# ---------------------------------------------------------------- the giant

def giant_walk(i):
    """Twelve heavy steps: the body sinks and rises as each leg takes the weight."""
    a = 2 * math.pi * i / 12
    return dict(dy=-1.2 * math.sin(a), hind=(round(2 * math.cos(a)), max(0, round(2 * math.sin(a)))),
                front=(round(-2 * math.cos(a)), max(0, round(-2 * math.sin(a)))), crest=0.2 * math.sin(a),
                mouth=1 if i in (5, 6) else 0)


def giant_idle(i):
    breath = 0.6 * math.sin(math.pi * i / 9)
    return dict(sq=breath * 0.6, dy=breath, eye="blink" if i == 6 else "open", crest=-breath * 0.4, mouth=1)


def giant_frames():
    """The giant's own numbering: 0-11 walk, 12-20 idle, 21-24 hurt, 25-28
    crouch, 29-32 leap, 33-34 landing."""
    draw = at_size(64, 64, 2.0, 0, 62)
    out = [(f"walk {i}", draw(giant_walk(i))) for i in range(12)]
    out += [(f"idle {i}", draw(giant_idle(i))) for i in range(9)]
    out += [(f"hurt {i}", draw(kw)) for i, kw in enumerate(HURT)]
    out += [(f"crouch {i}", draw(kw)) for i, kw in enumerate(CROUCH)]
    out += [(f"leap {i}", draw(kw)) for i, kw in enumerate(LEAP)]
    out += [("landing 0", draw(LANDING[0])), ("landing 1", draw(LANDING[2]))]
    return out


# ---------------------------------------------------------------- the dummy

# The ensis's colours onto the dummy's sackcloth ones.
DUMMY_COLOURS = {"C": "L", "T": "D", "o": "R", "F": "L", "S": "D", "s": "K", "y": "P"}


def dummy(kw):
    """The ensis's pose sewn from sackcloth: patched cloth, a stitched seam
    round its middle and a painted eye."""
    g = ensis(**kw)
    for y in range(g.h):
        for x in range(g.w):
            c = g.get(x, y)
            if c in DUMMY_COLOURS:
                g.put(x, y, DUMMY_COLOURS[c])
    xs = [x for y in range(g.h) for x in range(g.w) if g.get(x, y) not in (".", "K")]
    seam = (min(xs) + max(xs)) // 2 + 2
    for y in range(0, g.h, 2):
        inside = g.get(seam, y) not in (".", "K") and g.get(seam, y - 1) not in (".", "K")
        if inside:
            g.put(seam, y, "r")
    for y in range(g.h):               # the eye's pupil painted red
        for x in range(g.w):
            if g.get(x, y) == "K" and g.get(x - 1, y) == "W" and g.get(x + 1, y) == "W":
                g.put(x, y, "R")
    return g


def dummy_frames():
    """0 in the air, 1-4 flinching, 5 lying where it landed."""
    out = [("airborne", dummy(dict(LEAP[2], mouth=0)))]
    out += [(f"flinch {i}", dummy(dict(kw, mouth=0))) for i, kw in enumerate(HURT)]
    out.append(("resting", dummy(dict(sq=1.0, dy=1, eye="open", crest=-0.8))))
    return out


# ---------------------------------------------------------------- the robot ensis

# The ensis's places in the machines' palette 73: steel for the skin, an
# amber armour plate for the belly, a red fin and lens, grey grilles.
ROBO_COLOURS = {"K": "K", "D": "n", "G": "m", "L": "M", "P": "W", "r": "c", "C": "A", "T": "a",
                "R": "r", "o": "R", "F": "M", "S": "c", "s": "K", "W": "R", "y": "A"}


def robo(g):
    """An ensis frame built of steel: recoloured, with rivets along its back
    plate and a thruster nozzle under its belly."""
    out = Grid(g.w, g.h)
    for y in range(g.h):
        for x in range(g.w):
            c = g.get(x, y)
            out.put(x, y, ROBO_COLOURS.get(c, c))
    # rivets: every third pixel of the steel's lit rim, one row in
    for y in range(1, g.h):
        for x in range(0, g.w, 3):
            if out.get(x, y) == "M" and out.get(x, y - 1) == "W" and (x + y) % 2 == 0:
                out.put(x, y, "n")
    return out


def nozzle_and_flame(g, x, y, length, lit=True):
    """The thruster under the belly at (x, y) (its mouth's left end) and its
    flame pointing down, `length` px long."""
    g.hline(x, x + 3, y, "c")
    g.hline(x - 1, x + 4, y + 1, "K")
    if not lit:
        return
    for k in range(length):
        half = 2 if k < length - 2 else 1
        cx = x + 1.5
        for dx in range(-half, half + 1):
            px = round(cx + dx - 0.5)
            c = "W" if abs(dx) == 0 and k < length - 1 else "A" if abs(dx) < half else "a"
            if 0 <= y + 2 + k < g.h:
                g.put(px, y + 2 + k, c)


def robo_frames(base):
    """The ensis's 51 frames in steel, then the brace (51-54: crouched, the
    thruster sputtering) and the rocket (55-67: shooting up, the flame long
    and flickering), and 68-77 the same rocket's flame dying as it coasts."""
    out = [(label, robo(g)) for label, g in base]
    crouched = [CROUCH[2], CROUCH[3], CROUCH[2], CROUCH[3]]
    for k, kw in enumerate(crouched):
        g = robo(ensis(**kw))
        nozzle_and_flame(g, 14, 29, (1, 2, 1, 2)[k])
        out.append((f"brace {k}", g))
    for k in range(13):
        rise = min(k, 5)
        g = robo(ensis(**dict(LEAP[2], dy=-3 - rise, mouth=2)))
        nozzle_and_flame(g, 14, 23 - rise, 5 + rise // 2 + (k % 3))
        out.append((f"rocket {k}", g))
    for k in range(10):
        g = robo(ensis(**dict(LEAP[3], dy=-6)))
        nozzle_and_flame(g, 14, 20, max(0, 4 - k // 2), lit=k < 8)
        out.append((f"coasting {k}", g))
    assert len(out) == 78
    return out


def robo_anims():
    lines = AnimLines()
    lines.add(372, "loop", [(51 + k, 2) for k in range(4)])
    lines.add(373, "once", [(55 + k, 1) for k in range(13)])
    return [line for _, line in sorted(lines.lines)]


def main():
    write_palette("creatures_alpha", 30, "palCreaturesAlpha",
                  "Palette id 30, the alphas' (the ensis, bawa and yaomo alphas and their\n"
                  "small forms): palette 28's places, index for index, in a slate-violet\n"
                  "skin ramp (K outline, D G L lit to P, F tips), a grey-blue belly (C, T),\n"
                  "a gold crest and markings (r R o), the soil browns, a pale eye and\n"
                  "yellow. Written by tools/gfx/author_ensis.py.", ALPHA_PALETTE)
    frames = frames_of(at_size(32, 32, 1.0, 0, GROUND))
    comment = ("0-7 walking, 8-15 idle, 16-19 hurt (two flinches), 20-22 ridden,\n"
               "23-24 crouching, 25-26 crouched, 27-28 springing, 29-30 in the air,\n"
               "31-38 walking with a load on its back, 39-40 the two halves of a slashed one,\n"
               "41-43 and 44-46 those halves tumbling (turned by quarter turns), 47-50 landing.")
    write_graphic("ensis", 89, "32x32", "creatures", frames, "The ensis: " + comment)
    write_graphic("ensis_alpha", 113, "32x32", "creatures_alpha", frames, "The ensis alpha: " + comment)
    write_graphic("robo_ensis", 299, "32x32", "machine", robo_frames(frames),
                  "The robot ensis, the ensis built of steel in the machines' palette: " + comment +
                  "\n51-54 braced on its lit thruster, 55-67 rocketing up, 68-77 coasting as the flame dies.")
    replace_block(ANIMS, "# The robot ensis (tools/gfx/author_ensis.py)", robo_anims())
    small = frames_of(at_size(16, 16, 0.5, 0, 15))
    write_graphic("mini_ensis", 90, "16x16", "creatures", small, "The mini ensis: " + comment)
    bottoms, tops = egg_frames()
    write_graphic("ensis_egg", 105, "32x32", "creatures", bottoms,
                  "The ensis egg: 0 resting, 1-4 wobbling, 5 the empty shell, 6-7 hurt,\n"
                  "8-9 two bits of shell flying, 10-22 resting (no animation shows them),\n"
                  "23-28 hatching; 24-28 with the top piece of graphic 106 above them.")
    write_graphic("ensis_egg_top", 106, "32x16", "creatures", tops,
                  "The ensis egg's top piece, drawn 16 px above the egg while it hatches\n"
                  "(the egg's frames 24-28): the cap lifts and flies off, the hatchling climbs out.")
    write_graphic("mini_ensis_alpha", 114, "16x16", "creatures_alpha", small, "The mini ensis alpha: " + comment)
    write_graphic("giant_ensis", 91, "64x64", "creatures", giant_frames(),
                  "The giant ensis, the ensis drawn at twice its size: 0-11 walking, 12-20 idle,\n"
                  "21-24 hurt (two flinches), 25-26 crouching, 27-28 crouched, 29-30 springing,\n"
                  "31-32 in the air, 33-34 landing.")
    write_palette("fake_ensis", DUMMY_PALETTE_ID, "palFakeEnsis",
                  "Palette id 305, the zoo's practice dummy: sackcloth browns (K outline,\n"
                  "D G L lit to P), red stitches and paint (r R), a painted white eye.\n"
                  "Written by tools/gfx/author_ensis.py.", DUMMY_PALETTE)
    write_graphic("fake_ensis", 850, "32x32", "fake_ensis", dummy_frames(),
                  "The fake ensis, the zoo's sackcloth practice dummy in the ensis's shape:\n"
                  "0 in the air, 1-4 flinching, 5 lying where it landed.")


if __name__ == "__main__":
    run(main)
