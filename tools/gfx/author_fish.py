#!/usr/bin/env python3
"""Draws the twelve fish kinds (graphics 262-273) into text pixel grids
under content/gfx/sprites: each a sheet of fifteen frames, facing right,
centred in its sprite: swimming 0-5 (the tail beating, the body bending
with it), turning 6-8 (three-quarter, head-on, three-quarter from the other
side, so the turn reads the same before and after the sprite's flip),
biting 9-12 (the mouth opens, a dart forward, the snap) and hooked 13-14
(bent hard both ways, the mouth held open on the hook).

The small fish (kinds 0-3), the middle fish (4-7) and the predators (8-11,
bigger, toothed) share one drawing: a tapered body lit from the top left, a
paler belly, fins and tail in their own ramp, the kind's markings (bands,
stripes, spots, spines) and an eye. Three palettes serve them, the ones the
creatures already use (28, 29, 30), so the aquarium's fish share banks with
the zoo's other twins.

Run by hand (/usr/bin/python3 tools/gfx/author_fish.py [--preview DIR]); it
rewrites only its own files (fish_*.gfx)."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic  # noqa: E402

PALETTES = {28: "creatures", 29: "creatures_moss", 30: "creatures_alpha"}

# kind: graphic, sprite size, palette, body length and height (pixels),
# body ramp (outline, dark, mid, light, shine), belly, fin ramp (outline,
# dark, mid, light), markings, tail, snout, teeth, dorsal fin height.
KINDS = [
    dict(name="minnow", gid=262, size=(16, 16), pal=28, length=13, height=6, body="KDGLP", belly="C",
         fins="KDFL", marks=("line", "y"), tail="fork", dorsal=2),
    dict(name="rosefin", gid=265, size=(32, 32), pal=28, length=18, height=10, body="KrRoW", belly="C",
         fins="KRoW", marks=("spots", "W"), tail="fan", dorsal=4),
    dict(name="sunband", gid=270, size=(32, 32), pal=29, length=18, height=11, body="KoeEE", belly="w",
         fins="Kbmp", marks=("bands", "b"), tail="fork", dorsal=4),
    dict(name="deepribbon", gid=271, size=(32, 16), pal=29, length=29, height=5, body="Ksgww", belly="E",
         fins="Krrp", marks=("line", "s"), tail="eel", dorsal=2),
    dict(name="leafback", gid=263, size=(32, 32), pal=28, length=21, height=15, body="KDGLP", belly="y",
         fins="KDFP", marks=("bands", "D"), tail="fan", dorsal=5),
    dict(name="ember", gid=266, size=(32, 32), pal=29, length=22, height=13, body="Kbroo", belly="E",
         fins="Kroe", marks=("spots", "e"), tail="fork", dorsal=5),
    dict(name="lilac needle", gid=273, size=(64, 32), pal=30, length=52, height=10, body="KDGLP", belly="C",
         fins="KGFP", marks=("line", "o"), tail="fork", dorsal=3, snout=9),
    dict(name="plumstripe", gid=267, size=(32, 32), pal=29, length=22, height=12, body="Kbmpp", belly="w",
         fins="Kmpe", marks=("stripes", "e"), tail="fan", dorsal=5),
    dict(name="rosejaw", gid=264, size=(32, 32), pal=28, length=26, height=14, body="KrRoW", belly="C",
         fins="KrRo", marks=("bands", "r"), tail="fork", dorsal=6, teeth=True),
    dict(name="slatehunter", gid=268, size=(64, 32), pal=29, length=56, height=19, body="Ksgww", belly="E",
         fins="Kbom", marks=("back", "s"), tail="fork", dorsal=8, teeth=True),
    dict(name="burrball", gid=269, size=(32, 32), pal=29, length=22, height=19, body="KDMLY", belly="E",
         fins="KMLY", marks=("spines", "e"), tail="fan", dorsal=0, teeth=True),
    dict(name="goldspot", gid=272, size=(64, 32), pal=30, length=54, height=23, body="KDGLP", belly="o",
         fins="KRoo", marks=("spots", "o"), tail="fan", dorsal=7, teeth=True),
]

LIGHT = (-0.6, -0.8)


def half_height(k, u):
    """The body's half height at u (0 tail root .. 1 snout)."""
    h = k["height"] / 2
    if u < 0 or u > 1:
        return 0.0
    shape = math.sin(math.pi * min(1.0, u * 1.15 + 0.05)) ** 0.7
    if k.get("snout") and u > 0.82:
        shape *= max(0.25, 1 - (u - 0.82) * 4.5)
    return h * max(shape, 0.3 if u < 0.2 else 0.0)


def fish_frame(k, phase, view, thrash=1.0):
    """One frame: phase 0..1 of the tail beat; view 1 side-on, 0.55
    three-quarter, 0.22 head-on; mirrored when negative; thrash scales the
    body's bend (a hooked fish fights)."""
    w, h = k["size"]
    g = Grid(w, h)
    cx, cy = w / 2, h / 2
    scale = abs(view)
    mirror = view < 0
    length = k["length"]
    tail_len = max(3.0, length * (0.22 if k["tail"] != "eel" else 0.12))
    body_len = length - tail_len
    swing = math.sin(phase * 2 * math.pi)
    bend = swing * (1.6 if length > 20 else 0.9) * thrash
    mats = {}

    def to_u(x):
        # body: u 0 at the tail root .. 1 at the snout, facing right
        xs = (x + 0.5 - cx) / scale
        if mirror:
            xs = -xs
        return (xs + length / 2 - tail_len) / body_len

    for y in range(h):
        for x in range(w):
            u = to_u(x)
            yc = y + 0.5 - cy
            off = bend * (1 - u) ** 2 if u < 1 else 0
            hh = half_height(k, u)
            if hh > 0 and abs(yc - off) <= hh:
                mats[(x, y)] = "belly" if (yc - off) > hh * 0.35 and u > 0.15 else "body"
                continue
            # tail, behind the root
            t = -u * body_len / tail_len
            if 0 <= t <= 1:
                spread = k["height"] * (0.2 + 0.35 * t) if k["tail"] != "eel" else k["height"] * 0.4 * (1 - t)
                tip = bend + swing * 2.2 * t
                if k["tail"] == "fork" and t > 0.55 and abs(yc - tip) < spread * (t - 0.55) * 1.6:
                    continue
                if abs(yc - tip) <= spread:
                    mats[(x, y)] = "fin"
                    continue
            # the dorsal fin over the back, the belly fin under it
            d = k.get("dorsal", 0)
            if d and 0.3 < u < 0.7:
                top = -half_height(k, u) + 1
                rise = d * math.sin(math.pi * (u - 0.3) / 0.4) * (0.9 + 0.1 * swing)
                if top - rise <= yc < top:
                    mats[(x, y)] = "fin"
                    continue
            if d and 0.35 < u < 0.55:
                bottom = half_height(k, u) - 1
                drop = d * 0.45 * math.sin(math.pi * (u - 0.35) / 0.2)
                if bottom < yc <= bottom + drop:
                    mats[(x, y)] = "fin"
    if not mats:
        return g
    body = set(p for p, m in mats.items() if m in ("body", "belly"))
    fin = set(p for p, m in mats.items() if m == "fin")
    allp = body | fin
    xs = [x for x, _ in body] or [cx]
    ys = [y for _, y in body] or [cy]
    bx, by = (min(xs) + max(xs) + 1) / 2, (min(ys) + max(ys) + 1) / 2
    r = max(max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) / 2
    o, dark, mid, light, shine = k["body"]
    fo, fd, fm, fl = k["fins"]
    for (x, y), m in mats.items():
        edge = any((x + a, y + b) not in allp for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        if m == "fin":
            inner = any((x + a, y + b) not in fin and (x + a, y + b) not in body for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            g.put(x, y, fo if inner else (fl if (x + y) % 3 == 0 else fm))
            continue
        if edge:
            g.put(x, y, o)
            continue
        v = ((x + 0.5 - bx) * LIGHT[0] + (y + 0.5 - by) * LIGHT[1]) / max(r, 1)
        if m == "belly":
            g.put(x, y, k["belly"] if v > -0.45 else mid)
        else:
            g.put(x, y, light if v > 0.35 else dark if v < -0.3 else mid)
    # fins meeting the body keep a seam of the fin's dark
    for (x, y) in fin:
        if any((x + a, y + b) in body for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            g.put(x, y, fd)
    markings(g, k, body, to_u, cx, cy, bend, scale)
    face(g, k, body, to_u, cx, cy, scale, mirror)
    return g


def markings(g, k, body, to_u, cx, cy, bend, scale):
    kind, c = k["marks"]
    o = k["body"][0]
    inner = [(x, y) for (x, y) in body if g.get(x, y) != o]
    for (x, y) in inner:
        u = to_u(x)
        yc = y + 0.5 - cy - bend * (1 - u) ** 2
        hh = half_height(k, u)
        if hh <= 0:
            continue
        rel = yc / hh
        if kind == "line" and abs(rel + 0.05) < 0.5 / max(hh, 1) + 0.08 and 0.15 < u < 0.85:
            g.put(x, y, c)
        elif kind == "bands" and scale > 0.5 and 0.2 < u < 0.8 and int(u * 10) % 3 == 0 and rel < 0.6:
            g.put(x, y, c)
        elif kind == "stripes" and 0.1 < u < 0.85 and abs(rel + 0.3) < 0.16:
            g.put(x, y, c)
        elif kind == "spots" and 0.15 < u < 0.8 and rel < 0.4 and (x * 7 + y * 5) % 11 == 0:
            g.put(x, y, c)
        elif kind == "back" and rel < -0.55 and 0.1 < u < 0.9:
            g.put(x, y, c)
        elif kind == "spines" and (x * 3 + y * 5) % 9 == 0 and rel < 0.5:
            g.put(x, y, c)
    if kind == "spines":
        # short spines standing off the outline
        for (x, y) in list(body):
            if g.get(x, y) == o and (x + 2 * y) % 5 == 0:
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy) or 1
                sx, sy = round(x + dx / d * 1.6), round(y + dy / d * 1.6)
                if 0 <= sx < g.w and 0 <= sy < g.h and g.get(sx, sy) == ".":
                    g.put(sx, sy, c)


def face(g, k, body, to_u, cx, cy, scale, mirror):
    """The eye near the snout, and the teeth of the predators."""
    o = k["body"][0]
    white = "W" if k["pal"] in (28, 30) else "w"
    pts = sorted(body, key=lambda p: to_u(p[0]))
    if not pts:
        return
    front = max(to_u(x) for x, _ in body)
    head = [(x, y) for (x, y) in body if to_u(x) > front - 0.2 and g.get(x, y) != o]
    if not head:
        return
    ys = [y for _, y in head]
    top = min(ys)
    eye_y = top + max(1, round((max(ys) - top) * 0.3))
    row = [x for x, y in head if y == eye_y]
    if not row:
        return
    ex = (min(row) + max(row)) // 2 if scale < 0.5 else (min(row) + 1 if mirror else max(row) - 1)
    if k["length"] > 20:
        g.put(ex, eye_y, white)
        g.put(ex + (-1 if mirror else 1) if scale >= 0.5 else ex, eye_y, o)
        if scale < 0.5:
            g.put(ex - 2, eye_y, white), g.put(ex + 2, eye_y, white)
            g.put(ex - 2, eye_y + 1, o), g.put(ex + 2, eye_y + 1, o)
    else:
        g.put(ex, eye_y, o)
    if k.get("teeth") and scale >= 0.5:
        mouth_y = eye_y + max(2, round(k["height"] * 0.22))
        mrow = [x for x, y in body if y == mouth_y]
        if mrow:
            tip = min(mrow) if mirror else max(mrow)
            step = 1 if mirror else -1
            for i in range(1, 5):
                g.put(tip + step * i, mouth_y, o if i == 4 else (white if i % 2 else o))
    g.outline(o)


def open_mouth(g, k, gape):
    """Cuts a wedge `gape` pixels high into the snout (facing right) and
    rims it in the outline's colour."""
    if gape <= 0:
        return g
    o = k["body"][0]
    drawn = [(x, y) for y in range(g.h) for x in range(g.w) if g.get(x, y) != "."]
    if not drawn:
        return g
    tip = max(x for x, _ in drawn)
    col = [y for x, y in drawn if x == tip]
    mouth_y = round(sum(col) / len(col)) + max(1, round(k["height"] * 0.12))
    depth = max(2, min(5, round(k["length"] * 0.12)))
    cut = set()
    for d in range(depth + 1):
        half = gape * d / depth
        for y in range(g.h):
            if abs(y - mouth_y) <= half:
                cut.add((tip - depth + d, y))
    for x, y in cut:
        if 0 <= x < g.w and 0 <= y < g.h:
            g.put(x, y, ".")
    for x, y in drawn:
        if (x, y) not in cut and g.get(x, y) not in (".", o):
            if any((x + a, y + b) in cut for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                g.put(x, y, o)
    return g


def lunged(g, dx):
    """The frame moved dx pixels toward the snout (right)."""
    return g.shifted(dx, 0) if dx else g


def frames(k):
    out = [(f"swim {i}", fish_frame(k, i / 6, 1.0)) for i in range(6)]
    out += [("turn", fish_frame(k, 0.0, 0.55)), ("head-on", fish_frame(k, 0.0, 0.34)), ("turn", fish_frame(k, 0.0, -0.55))]
    # the nibble: the mouth opens, the fish darts in and snaps shut
    big = 2 if k["height"] > 12 else 1
    for i, (phase, gape, dx) in enumerate([(0.0, 1, 0), (0.17, 1 + big, 1), (0.33, 0, 2), (0.5, big, 1)]):
        out.append((f"bite {i}", lunged(open_mouth(fish_frame(k, phase, 1.0), k, gape), dx)))
    # hooked: bent hard one way, then the other, the mouth held open
    for i, phase in enumerate((0.25, 0.75)):
        out.append((f"hooked {i}", open_mouth(fish_frame(k, phase, 1.0, 2.2), k, big)))
    return out


def main():
    for n, k in enumerate(KINDS):
        w, h = k["size"]
        write_graphic(f"fish_{k['name'].replace(' ', '_')}", k["gid"], f"{w}x{h}", PALETTES[k["pal"]], frames(k),
                      f"Fish kind {n}, the {k['name']}: swimming 0-5, turning 6-8, biting 9-12, hooked 13-14.\nDrawn by tools/gfx/author_fish.py.")


if __name__ == "__main__":
    run(main)
