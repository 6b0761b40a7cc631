#!/usr/bin/env python3
"""Draws the bawa family into content/gfx/sprites: the bawa (graphic 92,
32 x 32, 35 frames, the creatures' palette 28), the alpha bawa (115, its
first 32 frames in the alphas' palette 30), the mini bawa (93, 16 x 16,
35 frames, palette 28) and the mini alpha (116, 32 frames, palette 30).

The bawa is a plump round flyer facing left: a green body with a cream
belly, a big white eye over a short rose beak, a rose comb of three spikes
on its crown, two broad leaf-shaped wings on its back with pale tips, a
forked tail fin and two small tan claws. Light from the top left. The
body the game collides is 16 x 24 with its centre at (16, 19) of the
frame; the mini's is 12 x 12 about (8, 10) of its 16 x 16 frame, and the
mini is the same drawing at half size.

Frames (the animation table's): patrol 0-5 (an easy wingbeat), wing-up
6-11 (a quick beat, eye narrowed: winding up and bucking), drop 12-13
(wings folding up, nose tipping down) and 14-15 (falling, wings high),
crash 16-18 (squashed flat on the ground), dazed 19-21 (lying, eyes
crossed, wings limp, breathing), hurt 22-23 and 24-25 (eye shut, knocked
back one way, then the other), dive 26-31 (nose down, wings swept back),
sat on 32-34 (dazed and pressed flatter).

Run by hand (/usr/bin/python3 tools/gfx/author_bawa.py [--preview DIR]);
it rewrites only its own files, which are the sources the build reads."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import Grid, run, write_graphic  # noqa: E402


class Pose:
    def __init__(self, dy=0.0, wing=0.0, fold=1.0, squash=1.0, tilt=0.0, eye="open", dx=0.0,
                 feet="down", swept=0.0):
        # dy, dx: the body's offset; wing: the tips' lift (-1 down .. 1 up);
        # fold: 1 spread .. 0 folded; squash: the body's height share; tilt:
        # nose down in radians; swept: wings laid back along the body.
        self.dy, self.wing, self.fold, self.squash, self.tilt = dy, wing, fold, squash, tilt
        self.eye, self.dx, self.feet, self.swept = eye, dx, feet, swept


class Canvas:
    """Draws in the bawa's own 32 x 32 coordinates onto a frame of any scale."""

    def __init__(self, size):
        self.g = Grid(size, size)
        self.s = size / 32
        self.ox, self.oy = (8, 10) if size == 16 else (16, 19)

    def p(self, x, y):
        return self.ox + (x - 16) * self.s, self.oy + (y - 19) * self.s

    def poly(self, pts, c):
        self.g.poly([self.p(x, y) for x, y in pts], c)

    def ellipse(self, x, y, rx, ry, c):
        X, Y = self.p(x, y)
        self.g.ellipse(X, Y, max(rx * self.s, 0.6), max(ry * self.s, 0.6), c)

    def dot(self, x, y, c):
        X, Y = self.p(x, y)
        self.g.put(math.floor(X), math.floor(Y), c)

    def line(self, x0, y0, x1, y1, c):
        a, b = self.p(x0, y0)
        d, e = self.p(x1, y1)
        self.g.line(round(a), round(b), round(d), round(e), c)


def rot(x, y, cx, cy, t):
    c, s = math.cos(t), math.sin(t)
    return cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c


def wing(cv, pose, cx, cy, far):
    """One wing from the shoulder: a broad leaf whose tip rises with the lift."""
    sx, sy = cx + (3 if far else 1), cy - 5 * pose.squash
    span = 12 * pose.fold
    lift = pose.wing * 8
    back = pose.swept * 4
    tip = (sx + span * 0.55 + back, sy - lift - 2 + back * 0.4)
    if far:
        tip = (tip[0] + 2, tip[1] - 1)
    lead = (sx + span * 0.1 + back * 0.5, sy - lift * 0.7 - 3 * pose.fold)
    trail = (sx + span * 0.75 + back, sy - lift * 0.45 + 3)
    root = (sx + 4, sy + 2)
    pts = [(sx, sy), lead, tip, trail, root]
    cv.poly(pts, "D" if far else "G")
    if not far:
        cv.poly([(sx, sy), lead, tip, ((sx + tip[0]) / 2 + 1, (sy + tip[1]) / 2 + 1)], "L")
        cv.line(sx, sy, tip[0], tip[1], "D")
    # the pale tip
    cv.ellipse(tip[0] - 0.5, tip[1] + 0.5, 1.6, 1.2, "F" if not far else "G")


def body(cv, pose):
    cx, cy = 16 + pose.dx, 20 + pose.dy
    sq = pose.squash
    ry = 8.5 * sq
    rx = 8 + (1 - sq) * 5
    # the far wing behind the body
    wing(cv, pose, cx, cy, True)
    # the tail fin, forked, behind to the right
    tx, ty = rot(cx + rx - 1, cy + 1, cx, cy, pose.tilt)
    cv.poly([(tx - 2, ty - 2), (tx + 4, ty - 4), (tx + 2, ty), (tx + 4, ty + 3), (tx - 2, ty + 2)], "D")
    cv.poly([(tx - 1, ty - 1), (tx + 3, ty - 3), (tx + 1, ty)], "G")
    # claws
    if pose.feet == "down":
        for fx in (-2.5, 1.5):
            x, y = rot(cx + fx, cy + ry - 0.5, cx, cy, pose.tilt)
            cv.poly([(x - 1, y - 1), (x + 1.5, y - 1), (x + 1.5, y + 2.5), (x - 1, y + 2.5)], "T")
            cv.dot(x - 1, y + 2, "S")
    # the round body, lit from the top left, with its cream belly
    cv.ellipse(cx, cy, rx, ry, "G")
    cv.ellipse(cx - 1.5, cy - 2 * sq, rx * 0.7, ry * 0.62, "L")
    cv.ellipse(cx - 3, cy - 4 * sq, rx * 0.3, ry * 0.22, "P")
    bx, by = rot(cx - 1, cy + 3.5 * sq, cx, cy, pose.tilt)
    cv.ellipse(bx, by, rx * 0.62, ry * 0.48, "C")
    cv.ellipse(bx + 1.5, by + 1.5 * sq, rx * 0.4, ry * 0.25, "T")
    # rose spots down its back
    for ox, oy in ((4, -3), (6, 0), (3.5, -6)):
        x, y = rot(cx + ox * rx / 8, cy + oy * sq, cx, cy, pose.tilt)
        cv.dot(x, y, "R")
    # the comb on its crown
    for k, (ox, h) in enumerate(((-4, 4), (-1.5, 5), (1, 3.5))):
        x, y = rot(cx + ox, cy - ry + 1, cx, cy, pose.tilt)
        cv.poly([(x - 1.2, y + 1), (x - 0.5 - k * 0.3, y - h * sq), (x + 1.3, y + 1)], "R")
        cv.dot(x - 0.6, y - h * sq * 0.5, "o")
    # beak and eye, toward the front
    bkx, bky = rot(cx - rx + 0.5, cy + 0.5 * sq, cx, cy, pose.tilt)
    cv.poly([(bkx + 1, bky - 2), (bkx - 3, bky), (bkx + 1, bky + 1.5)], "R")
    cv.line(bkx - 2, bky, bkx + 1, bky, "r")
    ex, ey = rot(cx - rx + 4, cy - 3.5 * sq, cx, cy, pose.tilt)
    if pose.eye == "open":
        cv.ellipse(ex, ey, 2.4, 2.4 * max(sq, 0.7), "W")
        cv.dot(ex - 1, ey, "K")
        cv.dot(ex - 1, ey - 1, "K")
        cv.dot(ex - 0.2, ey - 1.4, "y")
    elif pose.eye == "narrow":
        cv.ellipse(ex, ey + 0.5, 2.4, 1.3, "W")
        cv.line(ex - 2.5, ey - 1.5, ex + 2, ey - 0.8, "K")
        cv.dot(ex - 1, ey + 0.5, "K")
    elif pose.eye == "shut":
        cv.line(ex - 2, ey, ex + 2, ey + 0.5, "K")
        cv.line(ex - 2, ey - 1, ex - 1, ey, "K")
    else:  # crossed: dazed
        cv.line(ex - 1.5, ey - 1.5, ex + 1.5, ey + 1.5, "K")
        cv.line(ex - 1.5, ey + 1.5, ex + 1.5, ey - 1.5, "K")
    # the near wing over the back
    wing(cv, pose, cx, cy, False)


def frame(size, pose):
    cv = Canvas(size)
    body(cv, pose)
    cv.g.outline("K")
    return cv.g


def poses():
    out = []
    # patrol: an easy wingbeat with a gentle bob
    for k in range(6):
        t = k / 6 * 2 * math.pi
        out.append((f"patrol {k}", Pose(dy=-math.sin(t) * 0.8, wing=math.cos(t))))
    # wing-up: a quick, hard beat, the eye narrowed, claws drawn up
    for k in range(6):
        t = k / 6 * 2 * math.pi
        out.append((f"wing-up {k}", Pose(wing=math.cos(t) * 1.1, fold=0.9, eye="narrow", feet="up",
                                         dy=-0.6)))
    # drop: the wings fold up, the nose tips down; then falling
    out.append(("drop 0", Pose(wing=0.9, fold=0.8, tilt=-0.15, eye="narrow", feet="up", dy=-1)))
    out.append(("drop 1", Pose(wing=1.1, fold=0.6, tilt=-0.3, eye="open", feet="up")))
    out.append(("fall 0", Pose(wing=1.2, fold=0.5, tilt=-0.35, feet="up", dy=0.5)))
    out.append(("fall 1", Pose(wing=1.0, fold=0.55, tilt=-0.3, feet="up", dy=0.5)))
    # the crash: squashed flat on the ground, bouncing back a little
    out.append(("crash 0", Pose(squash=0.55, wing=-0.4, fold=1.05, eye="shut", dy=4.2, feet="none")))
    out.append(("crash 1", Pose(squash=0.7, wing=-0.2, fold=1.0, eye="crossed", dy=3.0, feet="none")))
    out.append(("crash 2", Pose(squash=0.62, wing=-0.5, fold=1.0, eye="crossed", dy=3.6, feet="none")))
    # dazed: lying, wings limp, breathing
    for k, b in enumerate((0.62, 0.66, 0.64)):
        out.append((f"dazed {k}", Pose(squash=b, wing=-0.55, fold=1.0, eye="crossed", dy=3.6 + (0.64 - b) * 8,
                                       feet="none")))
    # hurt: knocked back one way, then the other
    for which in (0, 1):
        for step in (0, 1):
            d = (1 if which == 0 else -1) * (1 + step)
            out.append((f"hurt {which} {step}", Pose(dx=d, tilt=0.2 * d / 2, wing=0.6 - step, fold=0.8,
                                                     eye="shut")))
    # dive: nose down, wings swept back, a quick shiver
    for k in range(6):
        out.append((f"dive {k}", Pose(tilt=-0.55, wing=0.4 + 0.2 * math.cos(k * math.pi / 3), fold=0.7,
                                      swept=1.0, eye="narrow", feet="up", dx=(k % 2) * 0.6)))
    # sat on: dazed and pressed flatter under a rider
    for k, b in enumerate((0.55, 0.5, 0.53)):
        out.append((f"sat on {k}", Pose(squash=b, wing=-0.7, fold=1.05, eye="crossed", dy=4.2 + (0.55 - b) * 8,
                                        feet="none")))
    return out


def main():
    ps = poses()
    big = [(label, frame(32, p)) for label, p in ps]
    small = [(label, frame(16, p)) for label, p in ps]
    write_graphic("bawa", 92, "32x32", "creatures", big,
                  "The bawa: patrol 0-5, wing-up 6-11, drop 12-15, crash 16-18, dazed 19-21,\n"
                  "hurt 22-25, dive 26-31, sat on 32-34. Drawn by tools/gfx/author_bawa.py.")
    write_graphic("bawa_alpha", 115, "32x32", "creatures_alpha", big[:32],
                  "The alpha bawa: the bawa's frames 0-31 in the alphas' colours.\n"
                  "Drawn by tools/gfx/author_bawa.py.")
    write_graphic("mini_bawa", 93, "16x16", "creatures", small,
                  "The mini bawa: the bawa's frames at half size.\nDrawn by tools/gfx/author_bawa.py.")
    write_graphic("mini_bawa_alpha", 116, "16x16", "creatures_alpha", small[:32],
                  "The mini alpha bawa: the mini bawa's frames 0-31 in the alphas' colours.\n"
                  "Drawn by tools/gfx/author_bawa.py.")


if __name__ == "__main__":
    run(main)
