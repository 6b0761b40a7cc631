#!/usr/bin/env python3
"""Draws the frog family into text pixel grids under content/gfx/sprites, in
palette 238 (frogs, written here): the frog (graphic 767, 43 frames of
32 x 32), the mini frog (graphic 768, its first 28 frames at 16 x 16), the
jet's column and cap (graphics 25 and 26, 32 x 16, 6 frames each) and the
mini jet's (27 and 30, 16 x 8), and the pat-pat heart (graphic 33, 8 x 8,
7 frames, in the player's palette 0).

The frog is drawn facing left (the game mirrors it to face right), a round
green body with a cream belly, two bulging eyes on top of its head and a
folded hind leg, standing on the sprite's bottom row; one pose table drives
both sizes: idle breathing and a blink (0-9), hurt (10-13), spouting with
puffed cheeks (14-16), hopping up, at the top and falling (17-23), turning
to the front and back (24-25), squashed (26) and landing (27), a happy
backward somersault (28-39) and the happy spout (40-42).

Run once by hand (/usr/bin/python3 tools/gfx/author_frog.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

PALETTE = [
    (".", "#ff00ff"),
    ("K", "#1f3b2e"),  # outline
    ("D", "#2f6f48"),  # skin in shade
    ("G", "#4e9d55"),  # skin
    ("L", "#84c964"),  # skin lit
    ("P", "#c8ec8e"),  # skin highlight
    ("c", "#f2ead0"),  # belly
    ("s", "#c9bd93"),  # belly in shade
    ("w", "#fbfbf4"),  # eye white
    ("k", "#23203a"),  # pupil
    ("m", "#d2607a"),  # mouth
    ("b", "#23559e"),  # water, deep
    ("B", "#3b8fe0"),  # water
    ("l", "#7cc9f4"),  # water, lit
    ("f", "#dff6ff"),  # foam
    ("r", "#f2a0a8"),  # blush
]

# A pose: vertical squash of the body about its feet, lift off the ground,
# the legs ('fold', 'stretch', 'tuck', 'reach'), the eyes ('open', 'shut',
# 'happy', 'hurt'), the mouth ('shut', 'open', 'smile', 'puff'), the turn
# (0 side, 1 three-quarter, 2 front), a throat swell, a somersault angle.
BASE = dict(sy=1.0, lift=0.0, legs="fold", eyes="open", mouth="shut", turn=0, throat=0.0, angle=0.0, tilt=0.0)


def pose(**k):
    p = dict(BASE)
    p.update(k)
    return p


def poses():
    out = []
    for i in range(10):  # idle: breathing, a blink at 7-8
        t = math.sin(i / 10 * 2 * math.pi)
        out.append(pose(sy=1.0 + 0.03 * t, throat=0.8 + 0.8 * t, eyes="shut" if i in (7, 8) else "open"))
    out += [pose(sy=0.92, lift=1, eyes="hurt", mouth="open", tilt=-0.12),
            pose(sy=0.95, lift=0, eyes="hurt", mouth="open", tilt=-0.06),
            pose(sy=0.86, eyes="hurt", mouth="open", tilt=0.08),
            pose(sy=0.9, eyes="hurt", mouth="shut", tilt=0.04)]
    out += [pose(sy=0.86, eyes="shut", mouth="puff", throat=2.0),
            pose(sy=0.82, eyes="shut", mouth="puff", throat=2.6),
            pose(sy=0.88, eyes="shut", mouth="puff", throat=2.2)]
    out += [pose(sy=1.12, lift=1, legs="stretch", tilt=-0.1), pose(sy=1.14, lift=2, legs="stretch", tilt=-0.12)]
    out += [pose(sy=1.04, lift=3, legs="tuck"), pose(sy=1.0, lift=3, legs="tuck"), pose(sy=1.0, lift=3, legs="tuck", tilt=0.06)]
    out += [pose(sy=1.04, lift=2, legs="reach", tilt=0.1), pose(sy=1.06, lift=2, legs="reach", tilt=0.12)]
    out += [pose(turn=1), pose(turn=2)]
    out += [pose(sy=0.7, eyes="shut", legs="fold"), pose(sy=0.86, legs="fold")]
    for i in range(12):  # the happy somersault backwards
        a = -2 * math.pi * (i + 1) / 13
        lift = 4 + 7 * math.sin(math.pi * (i + 1) / 13)
        out.append(pose(angle=a, lift=lift, legs="tuck", eyes="happy", mouth="smile", sy=1.0))
    out += [pose(sy=0.88, eyes="happy", mouth="smile", throat=2.0),
            pose(sy=0.84, eyes="happy", mouth="smile", throat=2.6),
            pose(sy=0.9, eyes="happy", mouth="smile", throat=2.2)]
    assert len(out) == 43
    return out


FEET = 31.5
PIVOT = (16.0, 22.0)


def in_ell(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def parts(p):
    """The shapes of a pose in design space (32 x 32, feet on row 31):
    (kind, test(x, y)) drawn in order."""
    turn = p["turn"]
    legs = p["legs"]
    shapes = []
    if turn == 2:
        body = (16, 23, 12.5, 8)
        head = (16, 18.5, 9.5, 6.5)
        eyes = [(10.5, 12.2), (21.5, 12.2)]
    elif turn == 1:
        body = (17, 23, 12, 8)
        head = (12.5, 18.8, 9, 6.5)
        eyes = [(8.5, 12.0), (17.0, 11.8)]
    else:
        body = (18, 22.5, 12, 8)
        head = (10, 19, 8.5, 6.5)
        eyes = [(7.5, 12.2), (13.5, 11.6)]
    # legs, behind the body
    if turn == 2:
        shapes.append(("skin", lambda x, y: in_ell(x, y, 5, 27.5, 3.5, 4) or in_ell(x, y, 27, 27.5, 3.5, 4)))
        shapes.append(("skin", lambda x, y: (2 <= x <= 11 or 21 <= x <= 30) and 29.5 <= y <= 31.5))
    elif legs == "fold":
        shapes.append(("skin", lambda x, y: in_ell(x, y, 25.5, 25.5, 5.5, 5)))
        shapes.append(("skin", lambda x, y: 19 <= x <= 30.5 and 29.2 <= y <= 31.5 and not (x > 29.5 and y < 30)))
        shapes.append(("skin", lambda x, y: in_ell(x, y, 7.5, 28, 2.2, 3.6) or (3 <= x <= 10 and 30 <= y <= 31.5)))
    elif legs == "stretch":
        shapes.append(("skin", lambda x, y: in_ell(x, y, 26, 26, 4.5, 3.5)))
        shapes.append(("skin", lambda x, y: abs((y - 27) - (x - 27) * 1.1) < 1.7 and 26 <= x <= 31 and y <= 31.5))
        shapes.append(("skin", lambda x, y: in_ell(x, y, 7, 27.5, 2, 3.2)))
    elif legs == "tuck":
        shapes.append(("skin", lambda x, y: in_ell(x, y, 24, 26, 5.5, 4.5)))
        shapes.append(("skin", lambda x, y: in_ell(x, y, 9, 27.5, 2.5, 2.5)))
    else:  # reach: legs down and forward for the landing
        shapes.append(("skin", lambda x, y: in_ell(x, y, 24.5, 26.5, 5, 4.5)))
        shapes.append(("skin", lambda x, y: 20 <= x <= 27 and 29.5 <= y <= 31.5))
        shapes.append(("skin", lambda x, y: in_ell(x, y, 6, 28, 2.2, 3.5) or (2 <= x <= 8 and 30.2 <= y <= 31.5)))
    bx, by, brx, bry = body
    hx, hy, hrx, hry = head
    shapes.append(("skin", lambda x, y: in_ell(x, y, bx, by, brx, bry)))
    shapes.append(("skin", lambda x, y: in_ell(x, y, hx, hy, hrx, hry)))
    throat = p["throat"]
    if turn == 2:
        shapes.append(("belly", lambda x, y: in_ell(x, y, 16, 25 - throat * 0.3, 7 + throat * 0.6, 5 + throat * 0.4)))
    else:
        tx = hx - 1 if turn == 0 else hx
        shapes.append(("belly", lambda x, y: in_ell(x, y, tx + 2, hy + 4.5, 6 + throat * 0.7, 2.6 + throat * 0.5)
                       and in_ell(x, y, hx, hy, hrx, hry + 0.6)))
        shapes.append(("belly", lambda x, y: in_ell(x, y, bx - 2, by + 4.5, 9, 3.5) and in_ell(x, y, bx, by, brx, bry)))
    for ex, ey in eyes:
        shapes.append(("skin", (lambda ex, ey: lambda x, y: in_ell(x, y, ex, ey, 3.4, 3.2))(ex, ey)))
    return shapes, eyes, head


def transform(p, x, y):
    """Output sample point (design space) to the upright pose's space."""
    sy, lift = p["sy"], p["lift"]
    # undo the lift and the squash about the feet
    y = y + lift
    y = FEET - (FEET - y) / sy
    ang = p["angle"] + p["tilt"]
    if ang:
        px, py = PIVOT
        py = FEET - (FEET - py) / sy
        dx, dy = x - px, y - py
        c, s = math.cos(-ang), math.sin(-ang)
        x, y = px + dx * c - dy * s, py + dx * s + dy * c
    return x, y


def forward(p, x, y):
    """Upright pose space to output design space (for features)."""
    ang = p["angle"] + p["tilt"]
    sy, lift = p["sy"], p["lift"]
    if ang:
        px, py = PIVOT
        dx, dy = x - px, y - py
        c, s = math.cos(ang), math.sin(ang)
        x, y = px + dx * c - dy * s, py + dx * s + dy * c
    y = FEET - (FEET - y) * sy
    return x, y - lift


def frog_frame(p, n):
    k = 32 / n
    shapes, eyes, head = parts(p)
    g = Grid(n, n)
    kind = {}
    for oy in range(n):
        for ox in range(n):
            x, y = transform(p, (ox + 0.5) * k, (oy + 0.5) * k)
            for name, test in shapes:
                if test(x, y):
                    kind[(ox, oy)] = name
    mask = set(kind)
    # skin shading, lit from the top left; the belly its own two tones
    for (x, y), name in kind.items():
        lit = (x - 1, y - 1) not in mask or (x, y - 1) not in mask
        shade = (x + 1, y + 1) not in mask or (x, y + 1) not in mask
        if name == "belly":
            g.put(x, y, "s" if shade or kind.get((x, y + 1)) != "belly" else "c")
        else:
            g.put(x, y, "L" if lit else "D" if shade else "G")
    # spots on the back (side views)
    if p["turn"] != 2 and n == 32:
        for sx, sy in ((20, 17), (24, 19), (17, 20), (27, 22)):
            ox, oy = forward(p, sx, sy)
            x, y = int(ox), int(oy)
            if kind.get((x, y)) == "skin":
                g.put(x, y, "D")
    # the highlight on the head
    hx, hy = forward(p, head[0] - 3, head[1] - 3)
    hxi, hyi = int(hx / k), int(hy / k)
    if kind.get((hxi, hyi)) == "skin" and n == 32:
        g.put(hxi, hyi, "P")
    # eyes
    for i, (ex, ey) in enumerate(eyes):
        ox, oy = forward(p, ex, ey)
        cx, cy = ox / k, oy / k
        back = i == 1 and p["turn"] == 0
        eyes_kind = p["eyes"]
        if n == 32:
            r = 2.2
            if eyes_kind == "open":
                for yy in range(int(cy - 3), int(cy + 3)):
                    for xx in range(int(cx - 3), int(cx + 3)):
                        if (xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2 <= r * r:
                            g.put(xx, yy, "w")
                pxc = int(cx - 0.5) if p["turn"] != 2 else int(cx)
                g.put(pxc, int(cy), "k")
                g.put(pxc, int(cy) + 1, "k")
                g.put(pxc - 1 if p["turn"] != 2 else pxc + 1, int(cy), "k")
                g.put(pxc - 1 if p["turn"] != 2 else pxc + 1, int(cy) + 1, "k")
                g.put(int(cx) + 1, int(cy) - 1, "w")
                if back:
                    g.put(int(cx) + 1, int(cy) + 1, "s")
            elif eyes_kind == "shut":
                g.hline(int(cx - 2), int(cx + 1), int(cy + 0.5), "K")
            elif eyes_kind == "happy":
                g.put(int(cx - 2), int(cy + 1), "K")
                g.put(int(cx - 1), int(cy), "K")
                g.put(int(cx), int(cy), "K")
                g.put(int(cx + 1), int(cy + 1), "K")
            else:  # hurt: squeezed shut
                g.put(int(cx - 2), int(cy - 1), "K")
                g.put(int(cx - 1), int(cy), "K")
                g.put(int(cx), int(cy), "K")
                g.put(int(cx + 1), int(cy - 1), "K")
                g.put(int(cx - 1), int(cy + 1), "K")
                g.put(int(cx), int(cy + 1), "K")
        else:
            x0, y0 = int(cx), int(cy)
            if eyes_kind == "open":
                g.put(x0, y0, "w")
                g.put(x0 - 1 if p["turn"] != 2 else x0, y0, "k")
                if p["turn"] == 2:
                    g.put(x0, y0, "k")
                    g.put(x0 + (1 if i == 0 else -1), y0, "w")
            else:
                g.put(x0, y0, "K")
                g.put(x0 - 1, y0, "K")
    # the mouth
    if p["turn"] == 2:
        pts = [(11, 19.5), (13, 20.5), (16, 21), (19, 20.5), (21, 19.5)]
    else:
        hx0 = head[0] - head[2]
        pts = [(hx0 + 1.2, head[1] + 1.0), (hx0 + 3.5, head[1] + 1.6), (hx0 + 6.5, head[1] + 1.8), (hx0 + 8.5, head[1] + 1.2)]
    mouth = p["mouth"]
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        for t in range(5):
            u = t / 4
            ox, oy = forward(p, ax + (bx - ax) * u, ay + (by - ay) * u)
            x, y = int(ox / k), int(oy / k)
            if (x, y) in mask:
                g.put(x, y, "K")
                if mouth == "open" and n == 32 and (x, y + 1) in mask:
                    g.put(x, y + 1, "m")
    if mouth in ("smile", "puff") and n == 32:
        # blush on the cheek
        cx, cy = forward(p, head[0] - (0 if p["turn"] == 2 else 1), head[1] + 0.5)
        for dx in ((-6, 5) if p["turn"] == 2 else (1, 2)):
            x, y = int(cx + dx), int(cy)
            if kind.get((x, y)) in ("skin", "belly"):
                g.put(x, y, "r")
    # outline
    out = Grid(n, n)
    for y in range(n):
        for x in range(n):
            out.put(x, y, g.get(x, y))
    for (x, y) in mask:
        if any((x + dx, y + dy) not in mask for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            if out.get(x, y) not in ("k",):
                out.put(x, y, "K")
    return out


def column(frame, w, h, width):
    """A piece of the jet's column: streaks flowing up, 6 frames to a loop."""
    g = Grid(w, h)
    c = w / 2 - 0.5
    half = width / 2
    for y in range(h):
        wob = 0.6 * math.sin((y + frame * h / 6) * 2 * math.pi / h)
        left, right = int(round(c - half + wob)), int(round(c + half + wob))
        for x in range(left, right + 1):
            rel = (x - left) / max(right - left, 1)
            band = (y * 2 + frame * (h // 3) + int(rel * 5)) % h
            if x in (left, right):
                col = "b"
            elif rel < 0.3:
                col = "l" if band < h // 4 else "B"
            elif rel > 0.75:
                col = "b" if band > h // 2 else "B"
            else:
                col = "f" if band < h // 8 else "l" if band < h // 3 else "B"
            g.put(x, y, col)
    return g


def cap(frame, w, h, width):
    """The foaming top: a scalloped crown of foam spilling over the column,
    spray drops flying off it."""
    g = Grid(w, h)
    c = w / 2 - 0.5
    half = width / 2
    s = h / 16
    for y in range(h):
        for x in range(w):
            dx = x - c
            spread = half * (1.0 + 0.9 * max(0.0, 1 - (y / h) * 1.6))  # wide at the crown, the column's width below
            crown = h * 0.22 + abs(dx) * 0.45 * s - 1.1 * s * math.cos(dx * 1.4 + frame * math.pi / 3)
            if abs(dx) > spread or y < crown:
                continue
            depth = y - crown
            if depth < 1.6 * s:
                col = "f"
            elif depth < 3.2 * s:
                col = "l" if (x + frame) % 3 else "f"
            elif abs(dx) > spread - 1.2:
                col = "b"
            else:
                col = "B" if (x * 2 + y + frame * 2) % 9 else "l"
            g.put(x, y, col)
    for i in range(5):  # spray drops
        a = (frame / 6 + i / 5) % 1.0
        x = int(c + (i - 2) * half * 0.55 * (1 + 1.2 * a))
        y = int(h * 0.2 - h * 0.2 * math.sin(math.pi * a) + 1)
        if 0 <= x < w and 0 <= y < h and g.get(x, y) == ".":
            g.put(x, y, "f" if i % 2 else "l")
    return g


HEART = [
    "........",
    ".oo.oo..",
    "ozzozzo.",
    "oSzzzzo.",
    "ozzzzzo.",
    ".ozzzo..",
    "..ozo...",
    "...o....",
]


def heart(i):
    g = Grid(8, 8)
    if i == 0:  # popping in
        for y, row in enumerate([".....", ".o.o.", "ozozo", ".ozo.", "..o.."]):
            for x, c in enumerate(row):
                if c != ".":
                    g.put(x + 1, y + 2, c)
        return g
    rows = HEART
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c != ".":
                g.put(x, y, c)
    if i in (2, 3):
        g.put(2, 2, "S")
    if i == 4:
        g.put(1, 3, "W")
        g.put(2, 2, "W")
    if i >= 5:  # fading: the fill goes pale, then only the rim
        for y in range(8):
            for x in range(8):
                c = g.get(x, y)
                if c in ("z", "S"):
                    g.put(x, y, "s" if i == 5 else ".")
                if c == "o" and i == 6:
                    g.put(x, y, "z")
    return g


def main():
    write_palette("frogs", 238, "palFrogs",
                  "Palette id 238, the frogs and their jets: a green skin ramp (K outline, D G L lit to P),\n"
                  "cream belly, eye white and pupil, mouth, four waters from deep to foam, a blush.\n"
                  "Written by tools/gfx/author_frog.py.",
                  PALETTE, use="Frog; Mini frog; Zoo frog")
    ps = poses()
    labels = ["idle"] * 10 + ["hurt"] * 4 + ["spout"] * 3 + ["rise"] * 2 + ["apex"] * 3 + ["fall"] * 2 + \
        ["turn"] * 2 + ["squashed", "landing"] + ["happy hop"] * 12 + ["happy spout"] * 3
    write_graphic("frog", 767, "32x32", "frogs", [(labels[i], frog_frame(p, 32)) for i, p in enumerate(ps)],
                  "The frog, facing left: idle 0-9, hurt 10-13, spouting 14-16, hopping 17-23, turning 24-25,\n"
                  "squashed 26, landing 27, the happy somersault 28-39, the happy spout 40-42.\n"
                  "Drawn by tools/gfx/author_frog.py.")
    write_graphic("mini_frog", 768, "16x16", "frogs", [(labels[i], frog_frame(p, 16)) for i, p in enumerate(ps[:28])],
                  "The mini frog: the frog's frames 0-27 at half size. Drawn by tools/gfx/author_frog.py.")
    write_graphic("frog_jet_column", 25, "32x16", "frogs", [(f"flow {i}", column(i, 32, 16, 12)) for i in range(6)],
                  "A piece of the frog's jet: water flowing up, repeated every 16 px.\n"
                  "Drawn by tools/gfx/author_frog.py.")
    write_graphic("frog_jet_cap", 26, "32x16", "frogs", [(f"foam {i}", cap(i, 32, 16, 12)) for i in range(6)],
                  "The foaming top of the frog's jet. Drawn by tools/gfx/author_frog.py.")
    write_graphic("mini_frog_jet_column", 27, "16x8", "frogs", [(f"flow {i}", column(i, 16, 8, 6)) for i in range(6)],
                  "A piece of the mini frog's jet, every 8 px. Drawn by tools/gfx/author_frog.py.")
    write_graphic("mini_frog_jet_cap", 30, "16x8", "frogs", [(f"foam {i}", cap(i, 16, 8, 6)) for i in range(6)],
                  "The top of the mini frog's jet. Drawn by tools/gfx/author_frog.py.")
    write_graphic("patpat_heart", 33, "8x8", "player", [(f"heart {i}", heart(i)) for i in range(7)],
                  "The heart a petted frog shows: popping in, full, a shine, fading.\n"
                  "Drawn by tools/gfx/author_frog.py.")


if __name__ == "__main__":
    run(main)
