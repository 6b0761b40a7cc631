#!/usr/bin/env python3
"""Draws the snapper (graphics 99 and 101, 32 x 32) and the mini snapper
(graphics 100 and 102, 16 x 16) into text pixel grids under
content/gfx/sprites, in the creatures' palette 28 (palettes/creatures.pal),
and writes the chain's animation lines (840-853) into content/gfx/anims.txt.

The snapper is a caterpillar of round green segments with pale bellies,
a rose spot like a fallen petal on each back and stubby dark feet. The head
is the largest segment, with a yellow eye, two rose-tipped feelers and a
wide mouth lined with white teeth. Hidden, it wears the flower's buried
frames; every sheet shares one numbering of poses, the head's and the
body's side by side:

  0-5 coming out of a soil heap    6-11 walking        12-16 rearing up
  17-19 roaring                    20-24 running angry 25-28 turning (calm, angry)
  29-32 hurt (two ways)            33-34 walking       35-40 a segment growing a face
                                                         (calm, angry) as it becomes the head

The mini sheets are the same poses drawn at half the size, feet on the
frame's bottom row.

Run by hand (/usr/bin/python3 tools/gfx/author_snapper.py [--preview DIR]);
it rewrites only its own files, which are the sources from then on. The
build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic  # noqa: E402
from artkit.sheet import anim_line, replace_block  # noqa: E402

ANIMS = Path(__file__).resolve().parents[2] / "content" / "gfx" / "anims.txt"
FRAMES = 41


def lit(nx, ny, dark, mid, light, shine=None):
    v = -0.7 * nx - 0.7 * ny
    if shine and v > 0.8:
        return shine
    return light if v > 0.25 else mid if v > -0.45 else dark


def blob(g, cx, cy, rx, ry, paint):
    for y in range(math.floor(cy - ry) - 1, math.ceil(cy + ry) + 2):
        for x in range(math.floor(cx - rx) - 1, math.ceil(cx + rx) + 2):
            nx, ny = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if nx * nx + ny * ny <= 1:
                g.put(x, y, paint(nx, ny))


class Pose:
    """How a frame poses the segment: its offset and stretch, its feet, its
    face."""

    def __init__(self, dx=0.0, dy=0.0, sx=1.0, sy=1.0, step=0, rise=1.0, mouth=0, angry=False,
                 eyes="open", face=1.0, front=False, pale=False, heap=0.0):
        self.dx, self.dy, self.sx, self.sy = dx, dy, sx, sy
        self.step, self.rise, self.mouth, self.angry = step, rise, mouth, angry
        self.eyes, self.face, self.front, self.pale, self.heap = eyes, face, front, pale, heap


def poses():
    p = []
    for k in range(6):                                   # 0-5 out of the ground
        p.append(Pose(rise=(k + 1) / 6, heap=1 - k / 5, step=k % 2))
    walk_bob = [0, -1, -1, 0, 0, -1]
    for k in range(6):                                   # 6-11 walking
        p.append(Pose(dy=walk_bob[k], step=k % 4, sx=1.0 + 0.04 * (k % 2), sy=1.0 - 0.04 * (k % 2)))
    for k, r in enumerate((0.25, 0.5, 0.75, 0.9, 1.0)):  # 12-16 rearing up
        p.append(Pose(dy=-4 * r, sx=1 - 0.15 * r, sy=1 + 0.22 * r, mouth=round(3 * r), angry=True))
    for k in range(3):                                   # 17-19 roaring
        p.append(Pose(dx=(-1, 0, 1)[k], dy=-4, sx=0.85, sy=1.22, mouth=4, angry=True))
    for k in range(5):                                   # 20-24 running
        p.append(Pose(dy=(0, -1, -2, -1, 0)[k], sx=1.1, sy=0.92, step=k % 4, mouth=2, angry=True))
    for k, w in enumerate((0.7, 0.5)):                   # 25-26 turning, calm
        p.append(Pose(sx=w, front=True))
    for k, w in enumerate((0.7, 0.5)):                   # 27-28 turning, angry
        p.append(Pose(sx=w, front=True, angry=True, mouth=2))
    p.append(Pose(sx=1.15, sy=0.82, eyes="shut", pale=True))            # 29-30 hurt, squashed
    p.append(Pose(dx=-1, sx=1.08, sy=0.9, eyes="shut"))
    p.append(Pose(dy=-2, sx=0.88, sy=1.15, eyes="cross", mouth=3, pale=True))  # 31-32 hurt, jolted
    p.append(Pose(dy=-1, sx=0.93, sy=1.08, eyes="cross", mouth=2))
    p.append(Pose(step=1))                                # 33-34 walking
    p.append(Pose(dy=-1, step=3))
    for k in range(3):                                   # 35-37 growing a face
        p.append(Pose(face=(k + 1) / 3, dy=-(k % 2), step=k % 4))
    for k in range(3):                                   # 38-40 growing an angry face
        p.append(Pose(face=(k + 1) / 3, dy=-1 - (k % 2), sy=1 + 0.08 * k, mouth=k, angry=True))
    assert len(p) == FRAMES
    return p


def feet(g, f, pose, cx, ground, rx):
    """Two pairs of stubby feet under the segment, stepping in turn."""
    if pose.rise < 1 or pose.front:
        return
    for i, fx in enumerate((cx - rx * 0.45, cx + rx * 0.35)):
        lift = 1 if (pose.step + i * 2) % 4 in (1, 2) else 0
        x = round(fx + (1 if (pose.step + i) % 2 else 0) * f)
        for y in range(round(ground - 2 * f - lift), round(ground - lift)):
            g.put(x, y, "K")
            if f >= 1:
                g.put(x + 1, y, "D")


def segment(size, pose, head):
    f = size / 32
    g = Grid(size, size)
    ground = size - 2 * f if size == 32 else size - 1
    rx = (12.2 if head else 11.2) * f * pose.sx
    ry = (9.8 if head else 8.6) * f * pose.sy
    cx = size / 2 + pose.dx * f
    cy = ground - ry - 1.6 * f + pose.dy * f
    sink = (1 - pose.rise) * (2 * ry + 2 * f)
    cy += sink
    body = Grid(size, size)
    light = "P" if pose.pale else "L"
    mid = "L" if pose.pale else "G"

    def skin(nx, ny):
        if ny > 0.55 and abs(nx) < 0.85:
            return "T" if ny > 0.8 else "C"          # the pale belly
        return lit(nx, ny, "D", mid, light, "P")

    blob(body, cx, cy, rx, ry, skin)
    if not pose.front and not (head and pose.face >= 1):
        # the rose spot on the back, lit on its upper left
        blob(body, cx - 1.5 * f, cy - ry * 0.45, max(1.2, 3.2 * f * pose.sx), max(1.0, 2.2 * f),
             lambda nx, ny: "o" if -nx - ny > 0.7 else "R")
    body.outline("K")
    feet(body, f, pose, cx, ground, rx)
    if head or pose.face < 1:
        face(body, f, pose, cx, cy, rx, ry, head)
    g.stamp(body, 0, 0)
    if pose.heap > 0:
        heap(g, f, size, ground, pose.heap)
    # nothing below the ground while it comes out
    if pose.rise < 1:
        for y in range(math.ceil(ground), size):
            for x in range(size):
                if g.get(x, y) not in ("S", "s", "."):
                    g.put(x, y, ".")
    return g


def face(g, f, pose, cx, cy, rx, ry, head):
    """The head's face toward the right (the front when turning): a yellow
    eye with a dark pupil, two feelers, a mouth `mouth` rows high."""
    amount = pose.face if not head else (1.0 if pose.face >= 1 else pose.face)
    if not head and pose.face >= 1:
        return
    if amount <= 0:
        return
    ex = cx + (0 if pose.front else rx * 0.42)
    ey = cy - ry * 0.35
    big = f >= 1
    # feelers, growing with the face
    if amount > 0.4:
        reach = (7 if big else 3.5) * min(1, amount)
        for side in ((-1, 1) if pose.front else (-0.2, 0.45)):
            bx, by = cx + side * rx * 0.5, cy - ry * 0.8
            tx, ty = bx + side * 3 * f + (2 * f if not pose.front else 0), by - reach
            g.line(round(bx), round(by), round(tx), round(ty), "K")
            g.put(round(tx), round(ty), "R")
            if big:
                g.put(round(tx) + 1, round(ty), "o")
                g.put(round(tx), round(ty) - 1, "o")
    if amount < 0.5:
        g.put(round(ex), round(ey), "K")           # a closed eye, a bud of a face
        return
    for side in ((-1, 1) if pose.front else (0,)):
        x, y = round(ex + side * rx * 0.35), round(ey)
        if pose.eyes == "shut":
            g.hline(x - (1 if big else 0), x + 1, y, "K")
        elif pose.eyes == "cross":
            g.put(x, y, "K")
            if big:
                g.put(x + 1, y + 1, "K")
                g.put(x + 1, y - 1, "K")
                g.put(x - 1, y + 1, "K")
                g.put(x - 1, y - 1, "K")
        else:
            if big:
                g.box(x - 1, y - 1, x + 1, y + 1, "y")
                g.put(x + 1, y, "K")
                g.put(x + 1, y + 1, "K")
                g.put(x - 1, y - 1, "W")
            else:
                g.put(x, y, "y")
                g.put(x + 1, y, "K")
        if pose.angry and pose.eyes == "open":
            g.line(x - (2 if big else 1), y - (2 if big else 1), x + (2 if big else 1), y - 1, "K")
    # the mouth: a plum gap with teeth along its edges
    mx0 = round(cx + (-rx * 0.35 if pose.front else rx * 0.15))
    mx1 = round(cx + (rx * 0.35 if pose.front else rx * 0.92))
    my = round(cy + ry * 0.25)
    if pose.mouth <= 0 or not big and pose.mouth < 2:
        g.hline(mx0, mx1, my, "K")
        return
    rows = max(1, round(pose.mouth * f))
    for y in range(my - rows // 2, my - rows // 2 + rows + 1):
        g.hline(mx0, mx1, y, "r")
    if big:
        for x in range(mx0, mx1 + 1, 2):
            g.put(x, my - rows // 2, "W")
            g.put(x + 1, my - rows // 2 + rows, "W")
    g.hline(mx0, mx1, my - rows // 2 - 1, "K")
    g.hline(mx0, mx1, my - rows // 2 + rows + 1, "K")


def heap(g, f, size, ground, amount):
    """The soil it breaks out of, falling away as it comes up."""
    top = ground - (5 * f + 1) * amount
    cx = size / 2
    blob(g, cx, ground + 0.5, 10 * f * (0.5 + 0.5 * amount), ground + 0.5 - top,
         lambda nx, ny: lit(nx, ny, "s", "S", "T"))
    if amount > 0.6 and f >= 1:
        # the last of the flower's leaves it hid under
        g.line(round(cx - 9), round(top + 1), round(cx - 4), round(top + 3), "F")
        g.line(round(cx + 9), round(top + 1), round(cx + 4), round(top + 3), "F")
    for x in range(size):
        for y in range(math.ceil(ground) + 1, size):
            g.put(x, y, ".")


def sheet(size, head):
    return [("", segment(size, pose, head)) for pose in poses()]


def main():
    note = "Drawn by tools/gfx/author_snapper.py."
    write_graphic("snapper_head", 99, "32x32", "creatures", sheet(32, True),
                  "The snapper's head: out of the ground, walking, rearing, roaring, running, turning, hurt,\n"
                  "and a segment growing a face as it becomes the head (35-40).\n" + note)
    write_graphic("snapper_body", 101, "32x32", "creatures", sheet(32, False),
                  "A snapper's body segment, in the head's poses.\n" + note)
    write_graphic("mini_snapper_head", 100, "16x16", "creatures", sheet(16, True),
                  "The mini snapper's head, the snapper's poses at half the size.\n" + note)
    write_graphic("mini_snapper_body", 102, "16x16", "creatures", sheet(16, False),
                  "A mini snapper's segment, the snapper's poses at half the size.\n" + note)
    replace_block(ANIMS, "# The snapper and the mini snapper (tools/gfx/author_snapper.py)", [
        anim_line(840, "once", [(k, 3) for k in range(6)]),
        anim_line(842, "loop", [(k, 4) for k in range(6, 12)]),
        anim_line(843, "once", [(12, 4), (13, 4), (14, 1), (15, 1), (16, 1)]),
        anim_line(844, "loop", [(17, 1), (18, 1), (19, 1)]),
        anim_line(845, "loop", [(k, 1) for k in range(20, 25)]),
        anim_line(846, "once", [(25, 1), (26, 1), (26, 1), (25, 1)]),
        anim_line(847, "once", [(27, 1), (28, 1), (28, 1), (27, 1)]),
        anim_line(848, "loop", [(29, 3), (30, 3)]),
        anim_line(849, "loop", [(31, 3), (32, 3)]),
        anim_line(852, "once", [(35, 4), (36, 4), (37, 4), (9, 4), (10, 4), (11, 4)]),
        anim_line(853, "once", [(38, 4), (39, 3), (40, 2), (22, 1), (23, 1), (24, 1)]),
    ])


if __name__ == "__main__":
    run(main)
