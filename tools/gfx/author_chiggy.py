#!/usr/bin/env python3
"""Draws the chiggy (graphic 107, 64 x 32, 50 frames) and the mini chiggy
(graphic 24, 32 x 16, the same frames at half size) into content/gfx/sprites,
in the moss creatures' palette 29.

Run by hand (/usr/bin/python3 tools/gfx/author_chiggy.py [--preview DIR])
after changing a pose; it rewrites only its own files, which are the
sources the build reads.

The chiggy is a squat armoured crawler facing left: a high dome of four
overlapping moss-green shell bands with lichen-orange rims, a small plum
head with yellow eyes and white mandibles, two feelers, and six grey legs
under it. Broken, the dome is gone but for a cracked band or two over its
soft plum back. Curled, it is a ball of its bands (the game turns that
frame as it rolls). Its feet stand on row 25 of the big frame."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import Grid, run, write_graphic  # noqa: E402

GROUND = 25


def lit(nx, ny, dark, mid, light, shine=None):
    v = -0.7 * nx - 0.7 * ny
    if shine and v > 0.8:
        return shine
    return light if v > 0.2 else mid if v > -0.5 else dark


class Canvas:
    """The big frame's coordinates scaled by s about the feet's row."""

    def __init__(self, w, h, s, ground):
        self.g = Grid(w, h)
        self.s, self.ground = s, ground

    def at(self, x, y):
        return x * self.s, self.ground - (GROUND - y) * self.s

    def ellipse(self, cx, cy, rx, ry, paint, clip=None):
        (X, Y), RX, RY = self.at(cx, cy), max(rx * self.s, 0.6), max(ry * self.s, 0.6)
        for y in range(math.floor(Y - RY) - 1, math.ceil(Y + RY) + 2):
            for x in range(math.floor(X - RX) - 1, math.ceil(X + RX) + 2):
                nx, ny = (x + 0.5 - X) / RX, (y + 0.5 - Y) / RY
                if nx * nx + ny * ny <= 1 and (clip is None or clip(nx, ny)):
                    self.g.put(x, y, paint(nx, ny))

    def line(self, a, b, c, width=1.0):
        (x0, y0), (x1, y1) = self.at(*a), self.at(*b)
        n = int(max(abs(x1 - x0), abs(y1 - y0), 1)) + 1
        r = max(width * self.s / 2, 0.5)
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dy in range(-1, 2):
                for dx in range(-1, 2):
                    if dx * dx + dy * dy <= r * r:
                        self.g.put(round(x + dx), round(y + dy), c)

    def dot(self, x, y, c, w=1, h=1):
        X, Y = self.at(x, y)
        self.g.rect(round(X), round(Y), max(1, round(w * self.s)), max(1, round(h * self.s)), c)


def shell(nx, ny):
    return lit(nx, ny, "D", "M", "L", "Y")


def soft(nx, ny):
    return lit(nx, ny, "b", "m", "p")


def chiggy(w=64, h=32, s=1.0, ground=GROUND, bob=0.0, broken=False, step=0.0, squash=0.0, curl=0.0,
           eye="open", head=(0.0, 0.0), feelers=0.0, mouth=False, turn=None):
    """One pose. bob lowers the body, step swings the legs (a phase, -1..1),
    squash flattens it (positive) or stretches it up (negative), curl draws
    the head and legs in toward a ball (0..1), turn draws it seen from the
    front (0) or from behind its shoulder (-1, 1)."""
    c = Canvas(w, h, s, ground)
    cx, cy = 32, 16 + bob + squash * 2 + curl * 1.5
    rx, ry = 13 + squash * 1.5 - curl * 2, 9.5 - squash * 1.6 - curl * 0.5
    feet = GROUND
    # legs, three pairs: the far ones darker, behind the body
    for k in range(3):
        lx = cx - 8 + k * 8
        sw = math.sin(step * math.pi + k * 2.1) * 2 * (1 - curl)
        lift = max(0.0, math.cos(step * math.pi + k * 2.1)) * 1.2 * (1 - curl)
        c.line((lx + 1, cy + 4), (lx + 1 + sw * 0.7 + curl * (32 - lx) * 0.3, feet - lift - curl * 5), "K", 2.2)
    # the underside
    c.ellipse(cx, cy + ry * 0.45, rx * 0.92, ry * 0.55, lambda nx, ny: "s")
    # the back: the shell dome or the soft back with its last cracked band
    if broken:
        c.ellipse(cx, cy, rx, ry, soft, clip=lambda nx, ny: ny < 0.55)
        for k in range(4):
            c.dot(cx - 7 + k * 5, cy - ry * 0.55 + (k % 2), "p", 1.5, 1)
        c.ellipse(cx + 5, cy - ry * 0.35, 5.5, ry * 0.75, shell, clip=lambda nx, ny: ny < 0.3 and nx > -0.6)
        c.line((cx + 2, cy - ry * 0.9), (cx + 4, cy - ry * 0.2), "K")
        c.line((cx + 4, cy - ry * 0.2), (cx + 6, cy - ry * 0.6), "K")
    else:
        c.ellipse(cx, cy, rx, ry, shell, clip=lambda nx, ny: ny < 0.55)
        for k in range(1, 4):
            bx = cx - rx + k * rx * 0.5
            c.ellipse(bx, cy - ry * 0.1, 1.2, ry * 0.95, lambda nx, ny: "o" if ny < -0.2 else "D",
                      clip=lambda nx, ny: nx > 0)
    # the head, the mandibles and the feelers
    hx, hy = cx - rx + 1 + head[0] + curl * 6, cy + 2 + head[1] + curl * 2
    if curl < 0.95:
        c.ellipse(hx, hy, 4.2 * (1 - curl * 0.4), 3.6 * (1 - curl * 0.4), soft)
        c.line((hx - 2, hy - 2), (hx - 6 - feelers, hy - 7 + feelers * 2), "m")
        c.line((hx + 1, hy - 3), (hx - 2 - feelers, hy - 8 + feelers), "m")
    c.g.outline("K")
    if curl < 0.95:
        if eye == "open":
            c.dot(hx - 2, hy - 1, "e", 2, 1)
            c.dot(hx - 2, hy - 1, "E", 1, 1)
        elif eye == "squeeze":
            c.dot(hx - 2, hy - 1, "K", 2, 1)
        elif eye == "wide":
            c.dot(hx - 2, hy - 2, "e", 2, 2)
            c.dot(hx - 2, hy - 1, "K", 1, 1)
        c.dot(hx - 4, hy + 1, "w", 1, 1)
        c.dot(hx - 3, hy + 2, "w", 1, 1)
        if mouth:
            c.dot(hx - 3, hy + 1, "r", 1, 1)
    return c.g


def ball(w=64, h=32, s=1.0, ground=GROUND):
    """Rolled up: the bands round a ball centred on the frame, a seam of
    legs on one side (so the turning shows)."""
    c = Canvas(w, h, s, ground)
    cx, cy, r = 32, 16, 11
    c.ellipse(cx, cy, r, r, shell)
    for k in range(-2, 3):
        ang = k * 0.55
        x0, y0 = cx + math.sin(ang) * r, cy - math.cos(ang) * r
        x1, y1 = cx + math.sin(ang) * r * 0.1, cy + math.cos(ang) * r * 0.2
        c.line((x0, y0), (x1 + (x0 - cx) * 0.6, y1 - 4), "o" if k % 2 else "D")
    c.ellipse(cx - 3, cy - 4, 3, 2, lambda nx, ny: "Y")
    c.g.outline("K")
    c.dot(cx + 6, cy + 7, "g", 2, 1)
    c.dot(cx + 8, cy + 5, "g", 1, 2)
    return c.g


def front(broken, s, w, h, ground):
    """Seen from the front (the middle of a turn)."""
    c = Canvas(w, h, s, ground)
    cx, cy = 32, 16
    for lx in (24, 28, 36, 40):
        c.line((lx, cy + 4), (lx + (lx - 32) * 0.3, GROUND), "K", 2.2)
    c.ellipse(cx, cy, 9, 9.5, soft if broken else shell, clip=lambda nx, ny: ny < 0.6)
    if broken:
        c.ellipse(cx + 3, cy - 3, 4, 5, shell, clip=lambda nx, ny: ny < 0.3)
    c.ellipse(cx, cy + 3, 4, 3.4, soft)
    c.line((cx - 2, cy + 1), (cx - 6, cy - 6), "m")
    c.line((cx + 2, cy + 1), (cx + 6, cy - 6), "m")
    c.g.outline("K")
    c.dot(cx - 3, cy + 2, "e", 2, 1)
    c.dot(cx + 2, cy + 2, "e", 2, 1)
    c.dot(cx - 1, cy + 5, "w", 1, 1)
    c.dot(cx + 1, cy + 5, "w", 1, 1)
    return c.g


def frames_of(s, w, h, ground):
    """0-5 idle and 6-11 idle broken, 12-19 walk broken, 20-27 walk, 28-35
    squashed under a rider (broken), 36-38 curling up, 39 the ball, 40-42
    turn broken, 43-45 turn, 46-49 hurt (broken)."""
    d = lambda **kw: chiggy(w=w, h=h, s=s, ground=ground, **kw)  # noqa: E731
    out = []
    for broken in (False, True):
        for i in range(6):
            breath = (0, 0.3, 0.6, 0.6, 0.3, 0)[i]
            out.append((f"idle {'broken ' if broken else ''}{i}",
                        d(bob=breath, broken=broken, feelers=breath * 2, eye="squeeze" if i == 4 else "open")))
    for broken in (True, False):
        for i in range(8):
            out.append((f"walk {'broken ' if broken else ''}{i}",
                        d(step=i / 4, bob=0.4 * abs(math.sin(i / 4 * math.pi)), broken=broken,
                          feelers=math.sin(i / 8 * 2 * math.pi))))
    for i, sq in enumerate((0.6, 1.2, 1.8, 2.2, 2.4, 0.8, -0.6, -1.2)):
        out.append((f"squashed {i}", d(squash=sq, broken=True, eye="squeeze" if sq > 1.5 else "wide", mouth=sq > 1)))
    for i, cu in enumerate((0.35, 0.7, 0.95)):
        out.append((f"curl {i}", d(curl=cu, eye="squeeze")))
    out.append(("ball", ball(w, h, s, ground)))
    for broken in (True, False):
        out.append((f"turn {'broken ' if broken else ''}0", d(broken=broken).flipped()))
        out.append((f"turn {'broken ' if broken else ''}1", front(broken, s, w, h, ground)))
        out.append((f"turn {'broken ' if broken else ''}2", d(broken=broken)))
    out.append(("hurt a 0", d(broken=True, head=(2, 1), bob=0.8, eye="squeeze", mouth=True)))
    out.append(("hurt a 1", d(broken=True, head=(1, 0.5), bob=0.4, eye="squeeze")))
    out.append(("hurt b 0", d(broken=True, head=(1, -2), squash=-0.6, eye="wide", mouth=True, feelers=2)))
    out.append(("hurt b 1", d(broken=True, head=(0.5, -1), squash=-0.3, eye="wide", feelers=1)))
    return out


def main():
    note = "\nDrawn by tools/gfx/author_chiggy.py."
    write_graphic("chiggy", 107, "64x32", "creatures_moss", frames_of(1.0, 64, 32, GROUND),
                  "The chiggy, facing left: " + frames_of.__doc__.replace("\n    ", " ") + note)
    write_graphic("mini_chiggy", 24, "32x16", "creatures_moss", frames_of(0.5, 32, 16, 9.5),
                  "The mini chiggy: the chiggy's frames at half size." + note)


if __name__ == "__main__":
    run(main)
