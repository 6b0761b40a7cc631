#!/usr/bin/env python3
"""Draws the yaomo family into content/gfx/sprites: the yaomo (graphic 94,
64 x 64, 78 frames, palette 28), the alpha yaomo (117, its first 54 frames
in the alphas' palette 30), and both small forms (95 and 118, 32 x 32, the
same frame numbering drawn at half size).

Run by hand (/usr/bin/python3 tools/gfx/author_yaomo.py [--preview DIR])
after changing a pose; it rewrites only its own files, which are the
sources the build reads.

The yaomo is a stocky, shaggy grazer facing left: a barrel of brown fur
with a moss-green mane down its back, four stumpy legs with dark hooves, a
broad cream ramming plate over its brow with two short hooked horns, a
pink nose, white eyes and a green tuft of a tail. Its hooves stand on the
floor's top row, the row under its 36 x 22 body (row 47 of the frame; the
body's centre is at (32, 36)). Every size is the same drawing: a pose is stated once in the
big frame's coordinates and scaled."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import Grid, run, write_graphic  # noqa: E402

GROUND = 47


def lit(nx, ny, dark, mid, light, shine=None):
    v = -0.7 * nx - 0.7 * ny
    if shine and v > 0.75:
        return shine
    return light if v > 0.25 else mid if v > -0.45 else dark


class Canvas:
    """A frame with the big yaomo's coordinates scaled by s about its feet,
    turned by `tilt` radians about (32, 40) (a crash tumbles it)."""

    def __init__(self, w, h, s, ox, ground, tilt=0.0):
        self.g = Grid(w, h)
        self.s, self.ox, self.ground, self.tilt = s, ox, ground, tilt

    def at(self, x, y):
        if self.tilt:
            c, sn = math.cos(self.tilt), math.sin(self.tilt)
            dx, dy = x - 32, y - 40
            x, y = 32 + dx * c - dy * sn, 40 + dx * sn + dy * c
        return self.ox + x * self.s, self.ground - (GROUND - y) * self.s

    def ellipse(self, cx, cy, rx, ry, paint):
        (X, Y), RX, RY = self.at(cx, cy), max(rx * self.s, 0.6), max(ry * self.s, 0.6)
        for y in range(math.floor(Y - RY) - 1, math.ceil(Y + RY) + 2):
            for x in range(math.floor(X - RX) - 1, math.ceil(X + RX) + 2):
                nx, ny = (x + 0.5 - X) / RX, (y + 0.5 - Y) / RY
                if nx * nx + ny * ny <= 1:
                    self.g.put(x, y, paint(nx, ny))

    def limb(self, top, bottom, width, paint, hoof="s"):
        """A stumpy leg from `top` down to its hoof at `bottom`."""
        (x0, y0), (x1, y1) = self.at(*top), self.at(*bottom)
        r = width * self.s / 2
        # The leg's round end and the outline round it reach past the point
        # it is drawn to: it ends that much higher, so that its last row is
        # the hoof's row, `bottom`.
        y1 -= math.floor(math.sqrt(r * r + 0.3)) + 1
        n = int(max(abs(x1 - x0), abs(y1 - y0), 1) * 2) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            rr = math.ceil(r) + 1
            for dy in range(-rr, rr + 1):
                for dx in range(-rr, rr + 1):
                    if dx * dx + dy * dy <= r * r + 0.3:
                        self.g.put(round(x + dx), round(y + dy), paint(dx / max(r, 0.5), dy / max(r, 0.5)))
        hw = max(1, round(width * self.s / 2))
        self.g.rect(round(x1) - hw, round(y1) - max(0, round(self.s)), hw * 2 + 1, max(1, round(1.6 * self.s)), hoof)

    def dot(self, x, y, c, w=1, h=1):
        X, Y = self.at(x, y)
        self.g.rect(round(X), round(Y), max(1, round(w * self.s)), max(1, round(h * self.s)), c)

    def horn(self, root, tip, width):
        (x0, y0), (x1, y1) = self.at(*root), self.at(*tip)
        n = int(max(abs(x1 - x0), abs(y1 - y0), 1) * 3) + 1
        for i in range(n + 1):
            t = i / n
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t + math.sin(t * math.pi) * 1.5 * self.s
            r = width * self.s * (1 - 0.7 * t) / 2
            for dy in range(-2, 3):
                for dx in range(-2, 3):
                    if dx * dx + dy * dy <= r * r + 0.3:
                        self.g.put(round(x + dx), round(y + dy), "W" if t > 0.6 else "C")


def fur(nx, ny):
    return lit(nx, ny, "s", "S", "T")


def far_fur(nx, ny):
    return "s" if ny > -0.2 else "S"


def mane(nx, ny):
    return lit(nx, ny, "D", "G", "L", "P")


def plate(nx, ny):
    return lit(nx, ny, "T", "C", "W")


def yaomo(w=64, h=64, s=1.0, ox=0.0, ground=GROUND, bob=0.0, stretch=0.0, head=(0.0, 0.0), legs=None,
          squash=0.0, eye="open", tilt=0.0, lying=0.0, mouth=False, tail=0.0, rise=0.0):
    """One pose. bob lowers the body, stretch lengthens it (the charge),
    head moves the head (dx, dy), legs give each leg's hoof shift and lift
    ((dx, lift) for the far front, near front, far back, near back), squash
    flattens the back (a rider), lying folds the legs away under a body on
    the ground, tilt turns the whole picture (the crash), rise lifts the
    whole body off the ground (the crash's bounce)."""
    c = Canvas(w, h, s, ox, ground, tilt)
    legs = legs or ((0, 0), (0, 0), (0, 0), (0, 0))
    by = 34.5 + bob + lying * 6 + squash * 1.5 - rise
    bx = 33 + stretch * 0.8
    rx, ry = 17 + stretch * 1.5 + squash, 8 - squash * 1.2 - stretch * 0.4
    feet = GROUND - rise
    leg_len = (1 - lying) * 1.0
    hx, hy = 15 - stretch * 1.2 + head[0], 35 + bob + head[1] + lying * 5 + squash - rise
    # the far legs, a shade darker, behind the body
    if leg_len > 0.1:
        for (lx, (dx, lift)) in ((bx - 10, legs[0]), (bx + 9, legs[2])):
            c.limb((lx + 1, by + 3), (lx + 1 + dx, feet - lift), 4.2, far_fur)
    # the tail tuft
    c.ellipse(bx + rx - 0.5, by - 5 + tail, 2.6, 2.2, mane)
    # the barrel of fur and its mossy mane
    c.ellipse(bx, by, rx, ry, fur)
    c.ellipse(bx + 1, by + ry * 0.55, rx * 0.72, ry * 0.42, lambda nx, ny: "S" if ny < 0.3 else "s")
    c.ellipse(bx + 1.5, by - ry * 0.62, rx * 0.78, ry * 0.42, mane)
    for k in range(4):
        c.dot(bx - 8 + k * 5 + (k % 2), by - ry * 0.95 + (k % 2) * 0.6, "F" if k % 2 else "L", 1.4, 1)
    # shaggy fringe along the belly
    for k in range(7):
        c.dot(bx - 12 + k * 4, by + ry - 1 + (k % 2) * 0.8, "s", 1, 1.2)
    # the near legs in front
    if leg_len > 0.1:
        for (lx, (dx, lift)) in ((bx - 12, legs[1]), (bx + 7, legs[3])):
            c.limb((lx, by + 4), (lx + dx, feet - lift), 4.8, fur)
    else:
        for lx in (bx - 12, bx + 7):
            c.ellipse(lx, by + ry - 1, 3.2, 1.6, fur)
    # the head, the ramming plate and the horns
    c.ellipse(hx, hy, 8.5, 7.5, fur)
    c.ellipse(hx - 4.5, hy + 3, 4.2, 3.2, lambda nx, ny: "S" if ny < 0 else "s")   # the muzzle
    c.ellipse(hx + 1, hy - 5.2, 7, 3.2, plate)
    c.dot(hx - 3, hy - 7.3, "R", 7, 1)
    c.horn((hx - 4, hy - 4), (hx - 10, hy - 10), 3.2)
    c.horn((hx + 4, hy - 5), (hx + 1, hy - 12), 3.0)
    c.g.outline("K")
    # the face: eye, nose and mouth
    ex, ey = hx - 2.5, hy + 0.2
    if eye in ("open", "wide"):
        c.dot(ex - 1, ey - (1 if eye == "wide" else 0), "W", 3, 2 + (1 if eye == "wide" else 0))
        c.dot(ex - 1, ey + (1 if eye == "wide" else 0), "K", 1, 1)
    elif eye == "angry":
        c.dot(ex - 1, ey, "W", 3, 2)
        c.dot(ex - 1, ey, "K", 1, 1)
        c.dot(ex - 2, ey - 1, "K", 4, 1)
    elif eye == "blink":
        c.dot(ex - 1, ey + 1, "K", 3, 1)
    elif eye == "squeeze":
        c.dot(ex - 1, ey, "K", 1, 1)
        c.dot(ex, ey + 1, "K", 1, 1)
        c.dot(ex + 1, ey, "K", 1, 1)
    elif eye == "dizzy":
        c.dot(ex - 1, ey - 1, "K", 1, 1)
        c.dot(ex + 1, ey - 1, "K", 1, 1)
        c.dot(ex, ey, "K", 1, 1)
        c.dot(ex - 1, ey + 1, "K", 1, 1)
        c.dot(ex + 1, ey + 1, "K", 1, 1)
    c.dot(hx - 9, hy + 2, "o", 2, 2)
    c.dot(hx - 9, hy + 2, "R", 1, 1)
    if mouth:
        c.dot(hx - 7, hy + 5, "r", 3, 1)
    return c.g


# ---------------------------------------------------------------- poses

def walk(i, **kw):
    """Sixteen frames of a plodding walk: two steps, the near and far legs
    crossing, the body dipping as each foot lands."""
    t = i / 16 * 2 * math.pi
    sw = lambda ph: (round(2.5 * math.cos(t + ph), 1), max(0.0, round(2.2 * math.sin(t + ph), 1)))  # noqa: E731
    legs = (sw(0), sw(math.pi), sw(math.pi), sw(0))
    bob = round(0.6 * abs(math.sin(t)), 1)
    return dict(dict(bob=bob, legs=legs, head=(0, bob * 0.5), tail=math.sin(t) * 0.8), **kw)


def idle(i, **kw):
    breath = (0, 0.4, 0.8, 0.8, 0.4, 0)[i]
    return dict(dict(bob=breath, head=(0, breath * 0.6), eye="blink" if i == 4 else "open", tail=breath), **kw)


ALERT = [dict(head=(1, -3), eye="wide", tail=-1),
         dict(head=(0, -2), eye="angry", legs=((0, 0), (-1, 4), (0, 0), (0, 0)), tail=-1.5),
         dict(head=(-1, 2), eye="angry", legs=((0, 0), (1, 0), (0, 0), (0, 0)), bob=0.5),
         dict(head=(-1, 3), eye="angry", legs=((0, 0), (-1, 3), (0, 0), (1, 0)), bob=0.8),
         dict(head=(-2, 3), eye="angry", legs=((1, 0), (1, 0), (0, 0), (1, 0)), bob=1.0, stretch=0.3)]


def charge(i):
    """Eight frames of a gallop: head down behind the plate, body long,
    front and hind pairs reaching and gathering."""
    t = i / 8 * 2 * math.pi
    front = (round(3.5 * math.cos(t), 1), max(0.0, round(3 * math.sin(t), 1)))
    back = (round(3.5 * math.cos(t + math.pi), 1), max(0.0, round(3 * math.sin(t + math.pi), 1)))
    return dict(stretch=1.0, head=(-3, 3 + 0.5 * math.sin(t)), eye="angry", bob=0.4 - 0.6 * math.sin(2 * t),
                legs=(front, (front[0] - 1, front[1]), back, (back[0] + 1, back[1])), tail=-2)


CRASH = [dict(stretch=-0.6, squash=0.8, head=(3, 1), eye="squeeze", tilt=-0.05),
         dict(head=(4, -2), eye="squeeze", tilt=0.22, rise=3, legs=((2, 2), (3, 3), (-1, 2), (0, 3)), mouth=True),
         dict(head=(4, -1), eye="dizzy", tilt=0.35, rise=5, legs=((3, 3), (4, 4), (1, 3), (2, 4)), mouth=True),
         dict(head=(3, 2), eye="dizzy", tilt=0.15, rise=1, legs=((2, 1), (2, 1), (0, 1), (0, 1))),
         dict(head=(2, 3), eye="dizzy", lying=0.8)]


def dazed(i):
    wob = (-1, 0, 1, 0)[i]
    return dict(head=(2 + wob * 0.5, 3.5 + abs(wob) * 0.3), eye="dizzy", lying=0.9, tail=wob, mouth=i % 2 == 0)


HURT_A = [dict(head=(3, 1), bob=1, eye="squeeze", mouth=True, squash=0.4),
          dict(head=(2, 0.5), bob=0.5, eye="squeeze", squash=0.2)]
HURT_B = [dict(head=(2, -3), eye="wide", mouth=True, tail=-1.5, legs=((0, 1), (1, 2), (0, 0), (0, 0))),
          dict(head=(1, -1.5), eye="wide", tail=-1)]
RECOVER = [dict(head=(2, 2), eye="blink", lying=0.5), dict(head=(1, 1), eye="blink", lying=0.2),
           dict(head=(0, 0), eye="open", bob=0.3)]
MOUNT = [dict(squash=1.6, head=(1, 2), eye="squeeze", mouth=True, tail=-1.5),
         dict(squash=1.0, head=(0, 1), eye="wide", tail=-1)]


def turn_frames(draw):
    """The turn, from facing the other way to facing left: the sprite is
    flipped as the turn starts, so the first frame faces right; the middle
    frame looks out of the picture."""
    right = draw(dict(head=(1, 0.5), bob=0.3)).flipped()
    front = front_view(draw)
    left = draw(dict(head=(1, 0.3), bob=0.2))
    return [("turn 0", right), ("turn 1", front), ("turn 2", left)]


def front_view(draw):
    """Facing out of the picture: the plate and horns over a round face,
    the barrel behind, both front legs."""
    probe = draw(dict())
    g = Grid(probe.w, probe.h)
    s = probe.w / 64
    c = Canvas(probe.w, probe.h, s, 0, GROUND * s if s != 1 else GROUND)
    c.g = g
    c.ellipse(32, 36, 14, 9.5, fur)
    c.ellipse(32, 30, 9, 4, mane)
    for lx in (25, 39):
        c.limb((lx, 40), (lx, GROUND), 4.8, fur)
    c.ellipse(32, 36, 8.5, 7.5, fur)
    c.ellipse(32, 39.5, 4.5, 3, lambda nx, ny: "S" if ny < 0 else "s")
    c.ellipse(32, 31.5, 7.5, 3.5, plate)
    c.dot(28.5, 29.5, "R", 7, 1)
    c.horn((27, 31), (21, 25), 3.0)
    c.horn((37, 31), (43, 25), 3.0)
    g.outline("K")
    for ex in (28, 35):
        c.dot(ex, 35, "W", 2, 2)
        c.dot(ex + (1 if ex < 32 else 0), 36, "K", 1, 1)
    c.dot(31, 39, "o", 2, 2)
    return g


def frames_of(draw, ridden=True):
    """0-5 idle, 6-21 walk, 22-26 alert, 27-34 charge, 35-39 crash, 40-43
    dazed, 44-45 hurt A, 46-47 hurt B, 48-50 turn, 51-53 recover; the
    yaomo's own 54-69 ridden walk, 70-71 mount reaction, 72-77 ridden idle."""
    out = [(f"idle {i}", draw(idle(i))) for i in range(6)]
    out += [(f"walk {i}", draw(walk(i))) for i in range(16)]
    out += [(f"alert {i}", draw(kw)) for i, kw in enumerate(ALERT)]
    out += [(f"charge {i}", draw(charge(i))) for i in range(8)]
    out += [(f"crash {i}", draw(kw)) for i, kw in enumerate(CRASH)]
    out += [(f"dazed {i}", draw(dazed(i))) for i in range(4)]
    out += [(f"hurt a {i}", draw(kw)) for i, kw in enumerate(HURT_A)]
    out += [(f"hurt b {i}", draw(kw)) for i, kw in enumerate(HURT_B)]
    out += turn_frames(draw)
    out += [(f"recover {i}", draw(kw)) for i, kw in enumerate(RECOVER)]
    if ridden:
        out += [(f"ridden walk {i}", draw(walk(i, squash=0.8, eye="blink" if i % 8 == 3 else "open"))) for i in range(16)]
        out += [(f"mount {i}", draw(kw)) for i, kw in enumerate(MOUNT)]
        out += [(f"ridden idle {i}", draw(idle(i, squash=0.8))) for i in range(6)]
    return out


def at_size(w, s, ground):
    return lambda kw: yaomo(w=w, h=w, s=s, ox=0, ground=ground, **kw)


def main():
    big = at_size(64, 1.0, GROUND)
    small = at_size(32, 0.5, 24)
    note = "\nDrawn by tools/gfx/author_yaomo.py."
    write_graphic("yaomo", 94, "64x64", "creatures", frames_of(big),
                  "The yaomo, facing left: " + frames_of.__doc__.replace("\n    ", " ") + note)
    write_graphic("yaomo_alpha", 117, "64x64", "creatures_alpha", frames_of(big, ridden=False),
                  "The alpha yaomo: the yaomo's frames 0-53 in the alphas' palette." + note)
    write_graphic("mini_yaomo", 95, "32x32", "creatures", frames_of(small),
                  "The mini yaomo: the yaomo's frames at half size." + note)
    write_graphic("mini_yaomo_alpha", 118, "32x32", "creatures_alpha", frames_of(small, ridden=False),
                  "The mini alpha yaomo: the alpha's frames at half size." + note)


if __name__ == "__main__":
    run(main)
