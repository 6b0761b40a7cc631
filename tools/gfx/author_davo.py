#!/usr/bin/env python3
"""Draws the giant worm of the Wytchberg and the fleshy things inside it into
text pixel grids under content/gfx/sprites, in one fleshy family of two
palettes: the worm's hide (palette 234: a dusky mauve skin, darker plum
bands, a red gum and a dark throat, cream teeth, amber eyes) and its
innards (palette 232: the same plum outline and gum, a wetter pink flesh,
the eye's whites, a teal iris and the pupil).

The worm (palette 234):
- the head's left and right halves (754, 755, 64 x 64, three mouth frames:
  closed, parting, wide): the top of the huge body under the mouth, a thick
  lip ring around the mouth in the middle, an amber eye low on each side,
  the first band of the body below; the halves differ in their warts;
- the jaw (752, 64 x 32, three frames), drawn as a mirrored pair above the
  head: a hooked mandible that meets its twin over the mouth when closed
  and swings out when open, teeth on its inner edge;
- the back jaw (753, 64 x 32, three frames), behind the jaws: the gum and
  the ring of teeth deep in the throat, shown as the jaws part;
- the body ring (756, 64 x 64), the column the head draws down to the
  ground and the middle piece: the left half of a banded cylinder that
  tiles upwards and downwards;
- the tail (757, 64 x 32): the rounded rear end hanging from above, the
  vent in its middle.

The innards (palette 232):
- the gate (747, 64 x 64, six frames): a band of flesh across a shaft,
  closed (0), its pucker opening (1-4) and drawn back to the sides (5);
- the uvula's stalk (748, 32 x 64, three frames): a fleshy stalk hanging
  from its top centre, the eyeball's white socket at its foot 56 px down;
  frames 1 and 2 writhe after a shot;
- the eyeball (749, 16 x 16, six frames): the lids and the white around
  a window the pupil shows through, open (0), closing (1, 2), shut (3),
  wincing after a shot (4, 5);
- the pupil (750, 8 x 8, two frames): the teal iris with its pupil (0),
  shrunk to a dot after a shot (1).

Light from the top left, a one-pixel outline in the darkest plum. Run once
by hand (/usr/bin/python3 tools/gfx/author_davo.py); it rewrites only its
own files, which are the sources from then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

# ---------------------------------------------------------------- palettes

HIDE = [
    (".", "#ff00ff"),
    ("K", "#28101e"),  # outline, plum
    ("d", "#4c2440"),  # skin shadow
    ("m", "#74405c"),  # skin
    ("l", "#a0647a"),  # skin lit
    ("L", "#cc9498"),  # skin shine, warm
    ("B", "#382040"),  # band shadow, cooler
    ("b", "#583858"),  # band
    ("v", "#7c5070"),  # band lit
    ("T", "#180810"),  # throat
    ("g", "#8c2838"),  # gum
    ("G", "#c85060"),  # gum lit
    ("w", "#f0e4c8"),  # tooth
    ("W", "#b8a480"),  # tooth shade
    ("e", "#f0b838"),  # eye
    ("E", "#985820"),  # eye rim
]

INNARDS = [
    (".", "#ff00ff"),
    ("K", "#28101e"),  # outline, plum (the hide's)
    ("d", "#5c1c34"),  # flesh shadow
    ("m", "#8c3450"),  # flesh
    ("l", "#c0586c"),  # flesh lit
    ("L", "#e88c94"),  # flesh shine, warm
    ("g", "#8c2838"),  # gum, wet folds (the hide's)
    ("T", "#180810"),  # dark hole (the hide's throat)
    ("w", "#f4ece0"),  # eye white
    ("W", "#c8b4b0"),  # eye white, shaded
    ("i", "#2c7888"),  # iris
    ("I", "#68b8c0"),  # iris lit
    ("p", "#101018"),  # pupil
    ("s", "#fffcf0"),  # glint
    ("r", "#d04858"),  # blood vessel
    ("v", "#74405c"),  # vein (the hide's skin)
]

LIGHT = (-0.6, -0.8)  # from the top left


def shade(nx, ny, tones, bias=0.0):
    """A tone of the ramp for a surface normal (nx, ny) in the picture plane."""
    v = nx * LIGHT[0] + ny * LIGHT[1] + bias
    if v > 0.55:
        return tones[3]
    if v > 0.15:
        return tones[2]
    if v > -0.35:
        return tones[1]
    return tones[0]


def ellipse_in(x, y, cx, cy, rx, ry):
    return ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


SKIN = ["d", "m", "l", "L"]
BAND = ["B", "b", "v", "v"]
FLESH = ["d", "m", "l", "L"]


def seg_tone(u, v, tones=SKIN):
    """The worm's skin on one bulging ring of its body: u across the body
    (-1 rim .. 0 middle .. 1 rim), v down the ring (0 top .. 1 bottom); lit
    along the middle and on the ring's upper slope."""
    n = math.sqrt(max(0.0, 1 - u * u))
    lit = 0.55 * n + 0.5 * (0.55 - v)
    if lit > 0.72 and abs(u) < 0.3 and v < 0.3:
        return tones[3]
    if lit > 0.45:
        return tones[2]
    if lit > 0.18:
        return tones[1]
    return tones[0]


def across(lx):
    """u of a column of the 128-wide body (the left half is x 0..63)."""
    return max(-1.0, min(1.0, (lx + 0.5 - 64) / 60))


def body_ring():
    """The left half (x 0..63 of a 128-wide body) of a banded cylinder 120 px
    wide, tiling vertically: a ring every 32 rows, a groove between them."""
    g = Grid(64, 64)
    for y in range(64):
        k = y % 32
        for x in range(5, 64):
            u = across(x)
            if k == 0:
                c = "B"
            elif k == 1:
                c = "b" if abs(u) < 0.7 else "B"
            else:
                c = seg_tone(u, (k - 2) / 29)
            g.put(x, y, c)
        g.put(4, y, "K")
    # wrinkles and a few warts on the skin
    for (wx, wy) in ((18, 14), (30, 22), (44, 12), (52, 26), (24, 46), (40, 54), (56, 42)):
        g.put(wx, wy, "d")
        g.put(wx + 1, wy, "d")
        g.put(wx, wy - 1, "l")
    for y0 in (24, 56):
        for x in range(10, 58, 12):
            g.put(x, y0, "d")
            g.put(x + 1, y0 + 1, "d")
    return g


def tail():
    """The rear end hanging from above: the banded body rounding off to the
    vent in the middle of its foot (left half)."""
    g = Grid(64, 32)
    for y in range(32):
        for x in range(64):
            # the rounded end: a half ellipse below row 8
            inside = y < 8 or ellipse_in(x, y, 64, 8, 60, 23.5)
            if not inside or x < 4:
                continue
            if y == 0:
                c = "B"
            elif y == 1:
                c = "b" if abs(across(x)) < 0.7 else "B"
            else:
                u = across(x)
                c = seg_tone(u, (y - 2) / 29)
            g.put(x, y, c)
    # the puckered vent at the foot's middle, creases running into it
    for y in range(24, 32):
        for x in range(52, 64):
            if ellipse_in(x, y, 64, 30, 9, 5):
                g.put(x, y, "g")
            if ellipse_in(x, y, 64, 30.5, 5.5, 3):
                g.put(x, y, "T")
    for k, (x0, y0) in enumerate(((40, 18), (46, 14), (54, 12))):
        for t in range(7):
            x = x0 + t * (60 - x0) // 10
            y = y0 + t * (26 - y0) // 7
            if g.get(x, y) not in (".", "T", "g"):
                g.put(x, y, "d")
    g.outline("K")
    # the outline at the body's left rim
    for y in range(32):
        for x in range(64):
            if g.get(x, y) != ".":
                g.put(x, y, "K")
                break
    return g


# ---------------------------------------------------------------- the head


WARTS_LEFT = ((14, 40), (22, 50), (34, 44), (10, 28), (46, 56))
WARTS_RIGHT = ((50, 42), (42, 52), (28, 46), (54, 30), (18, 56), (36, 36))


def head_half(mouth, right):
    """One half of the head (64 x 64): drawn as the left half and turned for
    the right, so that the light stays on the left; mouth 0 closed .. 2 wide."""
    g = Grid(64, 64)
    # the body, as wide as the column, its shoulders rounding to the top
    for y in range(64):
        for x in range(64):
            wx = x if not right else 63 - x          # distance from the outer rim
            lx = x if not right else x + 64          # position across the whole head
            top = 6 + max(0, (14 - wx)) ** 2 // 14 if wx < 14 else 6
            if wx < 4 or y < top:
                continue
            g.put(x, y, seg_tone(across(lx), max(0.0, (y - 6) / 42)))
    # the band below the head
    for y in range(48, 56):
        for x in range(64):
            if g.get(x, y) == ".":
                continue
            lx = x if not right else x + 64
            k = y - 48
            c = "B" if k in (0, 6, 7) else "b" if abs(across(lx)) < 0.7 else "B"
            if 1 <= k <= 5:
                c = seg_tone(across(lx), 0.55 + k * 0.04, BAND)
            g.put(x, y, c)
    # the lip ring around the mouth, across the inner edge at the top
    mouth_rx = (10, 22, 34)[mouth]
    for y in range(0, 24):
        for x in range(64):
            lx = x if not right else x + 64
            if ellipse_in(lx, y, 64, 8, mouth_rx + 14, 13):
                if g.get(x, y) == "." and y < 4:
                    continue
                u = (lx + 0.5 - 64) / (mouth_rx + 14)
                v = (y + 0.5 - 8) / 13
                g.put(x, y, shade(u, v, ["g", "g", "G", "G"], bias=0.1))
    # the mouth's hole in the middle of the lip
    for y in range(0, 16):
        for x in range(64):
            lx = x if not right else x + 64
            if ellipse_in(lx, y, 64, 3, mouth_rx, (2.5, 11, 13)[mouth]):
                g.put(x, y, "T")
    # the amber eye on the side, half sunk in a fold
    ex = 22 if not right else 41
    for y in range(24, 40):
        for x in range(ex - 8, ex + 9):
            if ellipse_in(x, y, ex + 0.5, 32, 7.5, 5.5):
                g.put(x, y, "K")
            if ellipse_in(x, y, ex + 0.5, 32, 6.5, 4.5):
                g.put(x, y, "E")
            if ellipse_in(x, y, ex + 0.5, 32.5, 5.5, 3.5):
                g.put(x, y, "e")
    for y in range(30, 35):
        g.put(ex, y, "T")
        g.put(ex + 1, y, "T")
    g.put(ex - 3, 30, "L")
    g.put(ex - 2, 30, "L")
    # the heavy brow over it
    for x in range(ex - 8, ex + 9):
        for y in (24, 25):
            if g.get(x, y) not in (".",):
                g.put(x, y, "d" if y == 25 else "l")
    # warts: each half its own
    for wx, wy in (WARTS_RIGHT if right else WARTS_LEFT):
        if g.get(wx, wy) not in (".", "K", "B", "T"):
            g.put(wx, wy, "d")
            g.put(wx, wy - 1, "L")
    g.outline("K")
    # the rim where the two halves meet is open: no outline there
    return g


def jaw(opening):
    """The left mandible (64 x 32; mirrored for the right): a hooked horn
    rising from the lip, its tip over the mouth when closed."""
    g = Grid(64, 32)
    # the horn's spine from its root on the lip to its tip, by opening
    root = (30, 31)
    tip = ((62, 5), (44, 2), (16, 3))[opening]
    ctrl = ((40, 4), (32, 6), (22, 14))[opening]
    pts = []
    for i in range(41):
        t = i / 40
        x = (1 - t) ** 2 * root[0] + 2 * (1 - t) * t * ctrl[0] + t * t * tip[0]
        y = (1 - t) ** 2 * root[1] + 2 * (1 - t) * t * ctrl[1] + t * t * tip[1]
        pts.append((x, y))
    for i, (sx, sy) in enumerate(pts):
        t = i / 40
        r = 9.5 * (1 - t) + 1.2
        for y in range(int(sy - r) - 1, int(sy + r) + 2):
            for x in range(int(sx - r) - 1, int(sx + r) + 2):
                if 0 <= x < 64 and 0 <= y < 32 and (x + 0.5 - sx) ** 2 + (y + 0.5 - sy) ** 2 <= r * r:
                    nx, ny = (x + 0.5 - sx) / max(r, 1), (y + 0.5 - sy) / max(r, 1)
                    g.put(x, y, shade(nx, ny, SKIN, bias=0.1))
    # teeth along the inner (lower right) edge of the horn
    for i in range(6, 34, 5):
        sx, sy = pts[i]
        t = i / 40
        r = 9.5 * (1 - t) + 1.2
        # the inner side: toward the mouth (right of and below the spine)
        dx, dy = (pts[i + 1][0] - pts[i - 1][0], pts[i + 1][1] - pts[i - 1][1])
        ln = math.hypot(dx, dy) or 1
        nx, ny = dy / ln, -dx / ln  # left normal
        if nx < 0:
            nx, ny = -nx, -ny
        bx, by = sx + nx * (r - 0.5), sy + ny * (r - 0.5)
        for k in range(3):
            x, y = int(bx + nx * k), int(by + ny * k)
            if 0 <= x < 64 and 0 <= y < 32:
                g.put(x, y, "w" if k < 2 else "W")
    g.outline("K")
    return g


def back_jaw(opening):
    """The back of the mouth (64 x 32, the left half): the throat's gum and
    its ring of teeth, seen between the jaws as they part."""
    g = Grid(64, 32)
    if opening == 0:
        # only a sliver of gum behind the closed horns
        for y in range(22, 32):
            for x in range(48, 64):
                if ellipse_in(x, y, 64, 32, 14, 8):
                    g.put(x, y, "g")
        g.outline("K")
        return g
    rx = (0, 30, 48)[opening]
    ry = (0, 16, 22)[opening]
    for y in range(32):
        for x in range(64):
            if ellipse_in(x, y, 64, 32, rx, ry):
                g.put(x, y, "G" if not ellipse_in(x, y, 64, 32, rx - 3, ry - 3) else "g")
            if ellipse_in(x, y, 64, 33, rx - 7, ry - 7):
                g.put(x, y, "T")
    # the teeth around the throat
    for k in range(7):
        a = math.pi * (0.52 + 0.48 * k / 6)
        bx = 64 + math.cos(a) * (rx - 5)
        by = 32 - math.sin(a) * (ry - 5)
        for t in range(3):
            x, y = int(bx + math.cos(a + math.pi) * t * 0.6), int(by + t)
            if 0 <= x < 64 and 0 <= y < 32:
                g.put(x, y, "w" if t < 2 else "W")
    g.outline("K")
    return g


# ---------------------------------------------------------------- the innards


def gate(step):
    """A band of flesh across a shaft (64 x 64; the solid band is rows 16-47):
    closed (0), the pucker opening (1-4), drawn back to the sides (5)."""
    g = Grid(64, 64)
    hole = (0, 7, 15, 22, 27, 64)[step]
    for y in range(64):
        for x in range(64):
            # the band's top is level with the floor its cells continue (row
            # 16); its underside sags a little toward the middle
            sag = 3 * math.cos((x + 0.5 - 32) / 32 * math.pi / 2)
            if y < 16 or y > 47 + sag:
                continue
            if step == 5:
                # drawn back: two folds at the sides
                if 9 < x < 54:
                    continue
            u = (x + 0.5 - 32) / 32
            v = (y + 0.5 - 32) / 18
            g.put(x, y, shade(u * 0.6, v, FLESH, bias=0.15))
    if 0 < step < 5:
        for y in range(64):
            for x in range(64):
                if ellipse_in(x, y, 32, 32, hole, hole * 0.9 + 3):
                    g.put(x, y, ".")
                elif ellipse_in(x, y, 32, 32, hole + 3, hole * 0.9 + 6) and g.get(x, y) != ".":
                    g.put(x, y, "g")
    # folds running into the pucker (closed) or along the drawn-back folds
    if step == 0:
        for k in range(8):
            a = k * math.pi / 4 + 0.3
            for t in range(4, 20):
                x = int(32 + math.cos(a) * t)
                y = int(32 + math.sin(a) * t * 0.8)
                if g.get(x, y) not in (".",):
                    g.put(x, y, "g" if t < 12 else "d")
        for y in range(30, 35):
            for x in range(30, 35):
                if ellipse_in(x, y, 32, 32, 2.5, 2.5):
                    g.put(x, y, "T")
    elif step == 5:
        for x0 in (5, 58):
            for y in range(20, 46, 6):
                g.put(x0, y, "g")
                g.put(x0, y + 1, "g")
    # a lit ridge along the top
    for x in range(64):
        for y in range(64):
            if g.get(x, y) not in (".",):
                if g.get(x, y) in ("m", "l") and y < 19:
                    g.put(x, y, "L" if (x + y) % 9 == 0 else g.get(x, y))
                break
    g.outline("K")
    return g


def stalk(writhe):
    """The uvula's stalk (32 x 64), hanging from (16, 0); the white socket of
    the eyeball at (16, 56). writhe 1 and 2: a bulge travels down it."""
    g = Grid(32, 64)
    bulge_at = (None, 18, 34)[writhe]
    for y in range(0, 52):
        half = 7.0 - 4.0 * (y / 52)
        if bulge_at is not None:
            half += 2.5 * math.exp(-((y - bulge_at) / 5.0) ** 2)
        sway = 0 if writhe == 0 else (1.5 if writhe == 1 else -1.5) * math.sin(y / 52 * math.pi)
        cx = 16 + sway
        for x in range(32):
            u = (x + 0.5 - cx) / half
            if abs(u) <= 1:
                g.put(x, y, shade(u, 0.0, FLESH, bias=0.2))
    # a vein down the stalk
    for y in range(4, 46):
        x = int(16 + 2 * math.sin(y / 7.0))
        if g.get(x, y) in ("m", "l"):
            g.put(x, y, "v")
    # the socket: the eye's white behind the lids, at the stalk's foot
    for y in range(46, 64):
        for x in range(32):
            if ellipse_in(x, y, 16, 56, 7.5, 7.5):
                g.put(x, y, "W" if (x - 16) + (y - 56) > 3 else "w")
    g.outline("K")
    return g


def eyeball(k):
    """The eyeball (16 x 16): the lids and white around the window (centre
    (8, 8)) through which the pupil shows: open (0), closing (1, 2), shut (3),
    wincing (4, 5)."""
    g = Grid(16, 16)
    lid = (0, 3, 5, 8, 4, 6)[k]     # how far the upper lid comes down over the window
    for y in range(16):
        for x in range(16):
            if not ellipse_in(x, y, 8, 8, 7.5, 7.5):
                continue
            if ellipse_in(x, y, 8, 8, 4.5, 4.5):
                continue  # the window
            g.put(x, y, "W" if (x - 8) + (y - 8) > 4 else "w")
    # the lids: flesh from the top down to the lid line, a little from below
    for y in range(16):
        for x in range(16):
            if not ellipse_in(x, y, 8, 8, 7.5, 7.5):
                continue
            if y < 4 + lid or y >= 14 - (1 if k >= 4 else 0):
                u = (x + 0.5 - 8) / 7.5
                v = (y + 0.5 - 8) / 7.5
                g.put(x, y, shade(u, v, FLESH, bias=0.2))
    if lid > 0:
        for x in range(16):
            y = 3 + lid
            if 0 <= y < 16 and g.get(x, y) != ".":
                g.put(x, y, "d")
    if k >= 4:
        # bloodshot after the shot
        for (x, y) in ((3, 9), (4, 10), (12, 9), (11, 11), (4, 12)):
            if g.get(x, y) in ("w", "W"):
                g.put(x, y, "r")
    else:
        g.put(5, 5 + lid, "s") if lid < 3 and g.get(5, 5 + lid) in ("w", "W") else None
    g.outline("K")
    return g


def pupil(k):
    """The iris and pupil (8 x 8; centre (3, 4)) on the eye's white, which
    fills the rest: the look (0), shrunk to a dot after a shot (1)."""
    g = Grid(8, 8)
    for y in range(8):
        for x in range(8):
            g.put(x, y, "w")
            if ellipse_in(x, y, 3.5, 4.5, 3.4, 3.4):
                g.put(x, y, "i" if (x + y) > 6 else "I")
            if k == 0 and ellipse_in(x, y, 3.5, 4.5, 1.6, 1.6):
                g.put(x, y, "p")
    if k == 1:
        g.put(3, 4, "p")
    else:
        g.put(2, 3, "s")
    return g


def main():
    write_palette("davo_hide", 234, "palDavoHide",
                  "The giant worm's hide: the plum outline, a dusky mauve skin (d m l L),\n"
                  "its darker bands (B b v), the throat and gum (T g G), the teeth (w W)\n"
                  "and the amber eyes (e E). One family with the innards (palette 232).\n"
                  "Drawn by tools/gfx/author_davo.py.",
                  HIDE, use="Giant worm")
    write_palette("davo_innards", 232, "palDavoInnards",
                  "Inside the giant worm: the hide's plum outline, gum and throat, a wetter\n"
                  "pink flesh (d m l L), the eye's whites (w W s), its teal iris (i I),\n"
                  "the pupil, a blood vessel red and the hide's skin for veins.\n"
                  "Drawn by tools/gfx/author_davo.py.",
                  INNARDS, use="Worm innards")
    note = "\nDrawn by tools/gfx/author_davo.py."
    write_graphic("davo_jaw", 752, "64x32", "davo_hide",
                  [(n, jaw(k)) for k, n in enumerate(("closed", "parting", "wide"))],
                  "The giant worm's left jaw (mirrored for the right): closed, parting, wide." + note)
    write_graphic("davo_back_jaw", 753, "64x32", "davo_hide",
                  [(n, back_jaw(k)) for k, n in enumerate(("closed", "parting", "wide"))],
                  "The giant worm's throat behind the jaws (left half): closed, parting, wide." + note)
    write_graphic("davo_head_left", 754, "64x64", "davo_hide",
                  [(n, head_half(k, False)) for k, n in enumerate(("closed", "parting", "wide"))],
                  "The giant worm's head, left half: mouth closed, parting, wide." + note)
    write_graphic("davo_head_right", 755, "64x64", "davo_hide",
                  [(n, head_half(k, True)) for k, n in enumerate(("closed", "parting", "wide"))],
                  "The giant worm's head, right half: mouth closed, parting, wide." + note)
    write_graphic("davo_body", 756, "64x64", "davo_hide", [("ring", body_ring())],
                  "The giant worm's body, the left half of a banded ring (mirrored for the right)." + note)
    write_graphic("davo_tail", 757, "64x32", "davo_hide", [("end", tail())],
                  "The giant worm's rear end hanging from above, left half, the vent at its foot." + note)
    write_graphic("davo_gate", 747, "64x64", "davo_innards",
                  [(n, gate(k)) for k, n in enumerate(("closed", "opening 1", "opening 2", "opening 3",
                                                       "opening 4", "open"))],
                  "A fleshy gate across a shaft: closed, opening, drawn back to the sides." + note)
    write_graphic("davo_uvula_stalk", 748, "32x64", "davo_innards",
                  [(n, stalk(k)) for k, n in enumerate(("hanging", "writhing 1", "writhing 2"))],
                  "The uvula's stalk hanging from its top centre, the eye's white socket at its foot." + note)
    write_graphic("davo_uvula_eye", 749, "16x16", "davo_innards",
                  [(n, eyeball(k)) for k, n in enumerate(("open", "closing 1", "closing 2", "shut",
                                                          "wincing 1", "wincing 2"))],
                  "The uvula's eyeball: the lids and the white around the pupil's window." + note)
    write_graphic("davo_uvula_pupil", 750, "8x8", "davo_innards",
                  [(n, pupil(k)) for k, n in enumerate(("looking", "shot"))],
                  "The uvula's iris and pupil on the eye's white." + note)


if __name__ == "__main__":
    run(main)
