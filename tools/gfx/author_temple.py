#!/usr/bin/env python3
"""Draws the temple's hazards and puzzle pieces into text pixel grids under
content/gfx/sprites, and their palettes under content/gfx/palettes:

- the clockwork key (graphic 707, 32 x 32, 16 frames, palette clockwork_key):
  an upright brass wind-up key standing in its collar; frames 0-7 its
  butterfly bow turning half a turn about the stem (a turn plays 1..7 then 0
  forwards, 7..1 then 0 backwards), 8-15 the bow at rest with a glint
  running across it;
- the three large temple bells (graphic 760, 64 x 64, 6 frames, palette
  temple_bells): frame 2b is bell b's body with its face, 2b + 1 its clapper;
  each hangs from the top centre of its frame, where the game turns it;
- the three small bells (graphics 764, 766, 765, 16 x 16, 8 frames each, same
  palette): frame 0 at rest, 1-7 one swing, turned about the top centre;
- the fire (graphic 323, 32 x 64, 22 frames, palette fire): 0-10 igniting from
  embers, 11-15 the burning column, 16-21 dying down;
- the geyser (graphics 283 and 284, palette splash): 6 frames of a 32 x 32
  piece of the water column that stacks without a seam, and of its foaming
  32 x 16 top.

Run once by hand (/usr/bin/python3 tools/gfx/author_temple.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic, write_palette  # noqa: E402

# ---------------------------------------------------------------- palettes

KEY_PAL = [
    (".", "#ff00ff"),
    ("K", "#3a2412"),  # outline
    ("d", "#7a4a1c"),  # brass, shade
    ("m", "#b87e2c"),  # brass
    ("l", "#e4bc50"),  # brass, lit
    ("h", "#fff0a8"),  # highlight
    ("s", "#3c4458"),  # steel, shade
    ("S", "#8890a8"),  # steel
    ("w", "#ffffff"),  # glint
    ("b", "#5a3416"),  # back face of the bow
    # the temple door, its code panel and padlock draw in this palette too
    ("x", "#605030"),  # sandstone, shade
    ("y", "#887848"),  # sandstone
    ("z", "#b0a068"),  # sandstone, lit
    ("v", "#1a1008"),  # the dark of a passage
    ("J", "#308c5c"),  # jade
    ("L", "#9cf0c0"),  # jade, glowing
]

BELL_PAL = [
    (".", "#ff00ff"),
    ("K", "#2a1608"),  # outline
    ("d", "#6c3a18"),  # bronze, shade
    ("m", "#a8642a"),  # bronze
    ("l", "#d89848"),  # bronze, lit
    ("h", "#f8d888"),  # highlight
    ("g", "#2e7a68"),  # verdigris
    ("G", "#72c0a0"),  # verdigris, lit
    ("c", "#2c3040"),  # iron
    ("C", "#6a7088"),  # iron, lit
    ("e", "#fff8e8"),  # eye white
    ("p", "#180c04"),  # pupil
    ("r", "#c04830"),  # mouth
]

FIRE_PAL = [
    (".", "#ff00ff"),
    ("K", "#600c08"),  # outline: deep red
    ("r", "#b81810"),  # red
    ("R", "#f03c18"),  # bright red
    ("o", "#f88018"),  # orange
    ("y", "#f8c828"),  # yellow
    ("Y", "#fff090"),  # pale yellow
    ("w", "#fffff0"),  # white heat
    # 8-15: the drillable rock's stone and crystal, which shares the bank
    # (tools/gfx/author_rocks.py)
    ("D", "#1c1a2c"),  # stone outline
    ("S", "#3c3a56"),  # stone shade
    ("g", "#5e5c80"),  # stone
    ("G", "#8a88b0"),  # stone, lit
    ("L", "#bcbad8"),  # stone, lit top
    ("c", "#2a98b0"),  # crystal, shade
    ("C", "#68e0f0"),  # crystal
    ("W", "#e0ffff"),  # crystal glint
]


# ---------------------------------------------------------------- the clockwork key

def key_frame(turn, glint=None):
    """The key with its bow turned by `turn` (0..7: steps of 22.5 degrees)."""
    g = Grid(32, 32)
    cx = 16
    theta = turn * math.pi / 8
    c = math.cos(theta)
    scale = max(abs(c), 0.14)
    front = c >= 0
    # the bow: two rings side by side on a hub, 22 px across when face on
    top, cy = 2, 8
    for y in range(0, 16):
        for x in range(32):
            u = (x + 0.5 - cx) / scale
            v = y + 0.5 - cy
            d1 = math.hypot(u - 5.5, v)
            d2 = math.hypot(u + 5.5, v)
            inside = d1 <= 5.6 or d2 <= 5.6 or (abs(u) <= 3 and abs(v) <= 3)
            hole = (d1 <= 2.0 or d2 <= 2.0) and abs(c) > 0.5
            if inside and not hole and y >= top - 1:
                if not front:
                    col = "b" if v > -2 else "d"
                else:
                    # lit from the top left
                    shade = -u * 0.06 - v * 0.2
                    col = "h" if shade > 1.1 else "l" if shade > -0.2 else "m" if shade > -1.2 else "d"
                g.put(x, y, col)
    # the stem with its ridges, the collar it stands in
    for y in range(14, 27):
        g.put(cx - 2, y, "S")
        g.put(cx - 1, y, "S")
        g.put(cx, y, "s")
        g.put(cx + 1, y, "s")
        if y % 3 == 0:
            g.hline(cx - 2, cx + 1, y, "s")
    g.rect(cx - 5, 26, 10, 5, "m")
    g.hline(cx - 5, cx + 4, 26, "l")
    g.vline(cx - 5, 26, 30, "l")
    g.hline(cx - 4, cx + 4, 30, "d")
    g.vline(cx + 4, 27, 30, "d")
    g.put(cx - 4, 27, "h")
    if glint is not None and front:
        gx = cx - 10 + glint * 3
        for dx, dy, col in ((0, 0, "w"), (1, 0, "h"), (-1, 0, "h"), (0, 1, "h"), (0, -1, "h")):
            if g.get(gx + dx, 6 + dy) not in (".", "K"):
                g.put(gx + dx, 6 + dy, col)
    g.outline("K")
    return g.rows()


def key_frames():
    frames = [(f"turn {k}", key_frame(k)) for k in range(8)]
    frames += [(f"glint {k}", key_frame(0, k)) for k in range(8)]
    return frames


# ---------------------------------------------------------------- the large bells

BELLS = [
    # height, half width at the shoulder, at the lip, eyes' row, style
    dict(h=36, top=6, lip=13, eyes=17, style="ding"),
    dict(h=48, top=9, lip=20, eyes=22, style="dong"),
    dict(h=48, top=7, lip=17, eyes=21, style="belle"),
]


def bell_body(b):
    g = Grid(64, 64)
    cx = 32
    h, top, lip = b["h"], b["top"], b["lip"]
    # the crown loop it hangs from
    g.ring(cx, 3.5, 2.0, 3.6, "m")
    g.put(cx - 1, 1, "l")
    body_top = 6
    for y in range(body_top, h):
        t = (y - body_top) / (h - 1 - body_top)
        # a rounded shoulder, a waist, then the flare to the lip
        w = top + (lip - top) * (t ** 2.2) + 2.5 * math.sin(min(t * 3.2, math.pi / 2))
        if y < body_top + 3:
            w = top * (0.55 + 0.15 * (y - body_top))
        for x in range(64):
            dx = x + 0.5 - cx
            if abs(dx) <= w:
                s = -dx / max(w, 1) - 0.3 * (1 - t)
                col = "h" if s > 0.55 else "l" if s > 0.05 else "m" if s > -0.55 else "d"
                g.put(x, y, col)
    # the lip: a rolled rim
    for y in (h - 3, h - 2):
        for x in range(64):
            if g.get(x, y) != ".":
                g.put(x, y, "l" if y == h - 3 else "d")
    # bands and verdigris
    band = body_top + 4
    for x in range(64):
        if g.get(x, band) != ".":
            g.put(x, band, "d")
        if g.get(x, h - 6) != "." and b["style"] != "ding":
            g.put(x, h - 6, "g" if x % 5 else "G")
    if b["style"] == "dong":
        for x, y in ((20, 38), (21, 39), (43, 36), (44, 37), (45, 38)):
            if g.get(x, y) != ".":
                g.put(x, y, "g")
    if b["style"] == "belle":
        for k in range(-2, 3):  # a little garland
            x = cx + k * 5
            g.put(x, band + 2, "G")
            g.put(x, band + 3, "g")
    # the face: eyes and a mouth
    ey = b["eyes"]
    spread = 4 if b["style"] == "ding" else 6
    for side in (-1, 1):
        ex = cx + side * spread - (1 if side < 0 else 0)
        g.rect(ex - 1, ey - 2, 3, 4, "e")
        g.rect(ex, ey - 1, 1, 2, "p")
        g.put(ex - 1 if side > 0 else ex + 1, ey - 1, "p")
        if b["style"] == "dong":  # heavy brows
            g.hline(ex - 2, ex + 2, ey - 4, "K")
            g.put(ex + 2 * side, ey - 3, "K")
        if b["style"] == "belle":  # lashes
            g.put(ex - 2 if side < 0 else ex + 2, ey - 3, "K")
            g.put(ex, ey - 3, "K")
    my = ey + (4 if b["style"] == "ding" else 6)
    mw = 2 if b["style"] == "ding" else 3
    g.hline(cx - mw, cx + mw - 1, my, "K")
    g.hline(cx - mw + 1, cx + mw - 2, my + 1, "r")
    g.outline("K")
    return g.rows()


def bell_clapper(b):
    g = Grid(64, 64)
    cx = 32
    h = b["h"]
    g.rect(cx - 1, 4, 2, h - 6, "c")
    g.vline(cx - 1, 4, h - 3, "C")
    r = 3.6 if b["style"] == "ding" else 4.6
    g.disc(cx, h + 1, r, "c")
    g.disc(cx - 1, h, r - 2.2, "C")
    g.outline("K")
    return g.rows()


# ---------------------------------------------------------------- the small bells

SMALL = {
    "ding": dict(top=2.5, lip=5.0, h=11, metal=("h", "l", "m", "d")),
    "dong": dict(top=3.0, lip=6.5, h=13, metal=("l", "m", "d", "d")),
    "belle": dict(top=2.5, lip=5.5, h=13, metal=("G", "G", "g", "g")),
}
SWING = [0, 22, 30, 14, -16, -26, -12, 6]  # degrees, frames 0-7


def small_base(kind):
    s = SMALL[kind]
    g = Grid(16, 16)
    cx = 8
    g.ring(cx, 1.5, 0.6, 1.8, "m")
    hi, lit, mid, sh = s["metal"]
    for y in range(3, 3 + s["h"]):
        t = (y - 3) / (s["h"] - 1)
        w = s["top"] + (s["lip"] - s["top"]) * t ** 1.8
        for x in range(16):
            dx = x + 0.5 - cx
            if abs(dx) <= w:
                k = -dx / max(w, 1)
                g.put(x, y, hi if k > 0.5 else lit if k > 0 else mid if k > -0.5 else sh)
    g.disc(cx, 3 + s["h"] + 0.3, 1.3, "c")
    return g


def turned(base, degrees):
    """The grid turned about its top centre (8, 1), nearest pixel."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    g = Grid(16, 16)
    for y in range(16):
        for x in range(16):
            dx, dy = x + 0.5 - 8, y + 0.5 - 1
            u = ca * dx + sa * dy + 8
            v = -sa * dx + ca * dy + 1
            col = base.get(math.floor(u), math.floor(v))
            if col != ".":
                g.put(x, y, col)
    g.outline("K")
    return g.rows()


def small_frames(kind):
    base = small_base(kind)
    return [("rest" if i == 0 else f"swing {i}", turned(base, d)) for i, d in enumerate(SWING)]


# ---------------------------------------------------------------- the fire

def flame(height, width, phase, heat=1.0):
    """A column of flame `height` px tall standing on the bottom row, about
    `width` px across at its widest, its tongues at `phase`."""
    g = Grid(32, 64)
    cx = 16
    if height <= 0:
        return g.rows()
    base = 63
    for y in range(64):
        above = base - y
        if above < 0 or above > height:
            continue
        t = above / height  # 0 at the bottom, 1 at the tip
        # wide low down, narrowing to licking tongues
        w = width / 2 * (1 - t ** 1.4) ** 0.7
        wob = 1.6 * math.sin(above * 0.21 + phase) + 0.9 * math.sin(above * 0.47 - phase * 1.7)
        off = wob * t * 1.6
        for x in range(32):
            dx = x + 0.5 - (cx + off)
            if abs(dx) > w:
                continue
            k = abs(dx) / max(w, 0.5)
            core = (1 - k) * (1 - t) * heat
            col = "w" if core > 0.62 else "Y" if core > 0.45 else "y" if core > 0.3 else "o" if core > 0.16 else "R" if core > 0.06 else "r"
            g.put(x, y, col)
    # loose tongues above the column
    for k, (dx, ph) in enumerate(((-5, 0.0), (4, 2.1), (0, 4.2))):
        lift = (math.sin(phase + ph) + 1) * 0.5
        tip = base - height - 2 - int(lift * 6)
        x = cx + dx + int(math.sin(phase * 1.3 + ph) * 1.5)
        if tip > 1 and height > 20:
            for y in range(tip, tip + 4):
                g.put(x, y, "R" if y < tip + 2 else "o")
    g.outline("K")
    return g.rows()


def embers(n, phase):
    g = Grid(32, 64)
    for k in range(n):
        x = 9 + (k * 7 + int(phase * 3)) % 14
        y = 62 - (k * 5 + int(phase * 4)) % 9
        g.put(x, y, "y" if k % 2 else "o")
        g.put(x, y + 1, "r")
    g.outline("K")
    return g.rows()


def fire_frames():
    frames = []
    # igniting: embers, then a flame that climbs to full height
    for i in range(11):
        if i < 2:
            frames.append((f"igniting {i}", embers(3 + i * 2, i)))
        else:
            t = (i - 1) / 10
            frames.append((f"igniting {i}", flame(int(8 + 52 * t ** 0.9), 8 + 12 * t, i * 1.3, 0.7 + 0.3 * t)))
    for i in range(5):
        frames.append((f"burning {i}", flame(60 - (i % 2) * 3, 20 + (i % 3 - 1), i * 1.25 * math.pi / 2.5 + 0.4)))
    for i in range(6):
        t = 1 - (i + 1) / 7
        if i < 5:
            frames.append((f"dying {i}", flame(int(8 + 48 * t), 8 + 11 * t, i * 1.7 + 2, 0.5 + 0.5 * t)))
        else:
            frames.append((f"dying {i}", embers(4, i)))
    return frames


# ---------------------------------------------------------------- the geyser

def column_frame(k):
    """A piece of rising water: its edges and streaks wave with a period of
    32 rows, so pieces stack without a seam; frame k moves them up."""
    g = Grid(32, 32)
    for y in range(32):
        p = 2 * math.pi * (y / 32 + k / 6)
        left = 3 + 1.2 * math.sin(p)
        right = 28 + 1.2 * math.sin(p + 2.0)
        for x in range(32):
            if left <= x + 0.5 <= right:
                u = (x + 0.5 - left) / (right - left)
                col = "B"
                if u < 0.12 or u > 0.9:
                    col = "b"
                elif abs(u - 0.3 - 0.06 * math.sin(p * 2)) < 0.05:
                    col = "c"
                elif abs(u - 0.62 - 0.05 * math.sin(p + 1)) < 0.035 and math.sin(p * 2 + 1) > -0.3:
                    col = "W"
                g.put(x, y, col)
    return g.rows()


def top_frame(k):
    g = Grid(32, 16)
    ph = k / 6 * 2 * math.pi
    # the column continues under the foam
    col = column_frame(k)
    for y in range(16):
        for x in range(32):
            if col[y][x] != "." and y >= 8:
                g.put(x, y, col[y][x])
    # a dome of foam
    for x in range(32):
        h = 7 + 2.2 * math.sin(x * 0.55 + ph) + 1.5 * math.sin(x * 1.3 - ph * 2)
        d = abs(x + 0.5 - 16) / 16
        h *= 1 - d ** 3
        for y in range(16):
            depth = 11 - y
            if 0 <= depth <= h and 2 <= x <= 29:
                g.put(x, y, "W" if depth > h - 2.5 else "c" if depth > 1 else "B")
    # drops flung up
    for i in range(4):
        x = 6 + i * 7 + int(2 * math.sin(ph + i))
        y = int(3 - 2 * math.sin(ph + i * 1.7))
        if 0 <= y < 16:
            g.put(x, y, "W")
            g.put(x, y + 1, "c")
    return g.rows()


def main():
    write_palette("clockwork_key", 220, "palClockworkKey",
                  "The clockwork key: brass with a steel stem, the bow's back face darker; after them the\n"
                  "temple door's sandstone, the dark behind it and the code lights' jade.", KEY_PAL)
    write_graphic("clockwork_key", 707, "32x32", "clockwork_key", key_frames(),
                  "The clockwork key: 0-7 the bow turning half a turn, 8-15 a glint running over it at rest.")
    write_palette("temple_bells", 237, "palTempleBells",
                  "The temple bells: bronze with verdigris, iron clappers, the faces' eyes and mouths.", BELL_PAL)
    frames = []
    for i, b in enumerate(BELLS):
        frames.append((f"bell {i}", bell_body(b)))
        frames.append((f"clapper {i}", bell_clapper(b)))
    write_graphic("temple_bells", 760, "64x64", "temple_bells", frames,
                  "The large temple bells: frame 2b bell b's body, 2b + 1 its clapper; each hangs from the top centre.")
    for name, gid in (("ding", 764), ("belle", 765), ("dong", 766)):
        write_graphic(f"small_bell_{name}", gid, "16x16", "temple_bells", small_frames(name),
                      f"A small bell of the {name} kind: at rest, then one swing about its top centre.")
    write_palette("fire", 76, "palFire",
                  "Fire: the danger reds, orange and yellow up to white heat; 8-15 the drillable rock's "
                  "stone and crystal.", FIRE_PAL)
    write_graphic("fire", 323, "32x64", "fire", fire_frames(),
                  "Fire: 0-10 igniting from embers, 11-15 burning, 16-21 dying down.")
    write_graphic("geyser_column", 283, "32x32", "splash", [(f"flow {k}", column_frame(k)) for k in range(6)],
                  "The geyser's water column: a 32 x 32 piece that stacks without a seam, 6 frames of rising water.")
    write_graphic("geyser_top", 284, "32x16", "splash", [(f"foam {k}", top_frame(k)) for k in range(6)],
                  "The geyser's foaming top over the column, 6 frames.")


if __name__ == "__main__":
    main()
